// The old files a save meets, as one table for every writer: a file of mode 0600 (of another owner where the
// tests run as root), a link into another drawer, a dangling link, a file of two hard links. Each is saved
// plainly, with a backup where the writer keeps one, and with the first and the second rename failing. After
// a save the links are as they were and lead to the new bytes, the mode and owner are the old file's, a
// backup holds the old bytes with the old mode; after a failed one everything is as it was; never is a
// temporary left.
//
//     rt_test::ReplaceTable t{host, "SYS:rt", "doc.sb", [&](const std::string &name, bool backup) {...}, true};
//     t.Run();
#pragma once

#include "plat/dos.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rt_test {

struct ReplaceTable {
    std::string host;       // a scratch host directory, emptied of the table's drawers first
    std::string platform;   // the same directory as a platform name ("SYS:rt")
    std::string leaf;       // the file's name ("doc.sb", "Scribora.prefs", "doc.sb.info")
    std::function<bool(const std::string &name, bool backup)> save;   // true when the save went through
    bool backups = false;   // the writer keeps "<name>.bak" when asked

    static std::string Read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
    }
    static void Write(const std::string &path, const std::string &bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::set<std::string> Entries(const std::string &dir) {
        std::set<std::string> out;
        if (DIR *d = opendir(dir.c_str())) {
            while (struct dirent *e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
            closedir(d);
        }
        return out;
    }

    enum Kind { Mode0600, LinkAway, Dangling, HardLink };

    void Run() {
        const std::string w = host + "/w", o = host + "/o", ref = host + "/ref";
        const bool root = geteuid() == 0;
        const std::string old = "the old bytes\n";
        // what the writer writes, saved once where nothing was
        for (const std::string &d : {w, o, ref}) std::filesystem::remove_all(d);
        ASSERT_EQ(mkdir(ref.c_str(), 0755), 0);
        ASSERT_TRUE(save(platform + "/ref/" + leaf, false));
        const std::string fresh = Read(ref + "/" + leaf);
        ASSERT_NE(fresh, "(none)");
        ASSERT_NE(fresh, old);
        struct Case {
            const char *what;
            Kind kind;
        } cases[] = {{"a file of mode 0600", Mode0600}, {"a link into another drawer", LinkAway},
                     {"a dangling link", Dangling}, {"a file of two hard links", HardLink}};
        for (const Case &c : cases)
            for (bool backup : {false, true}) {
                if (backup && !backups) continue;
                for (ULONG fault : {0u, 1u, 2u}) {
                    SCOPED_TRACE(std::string(c.what) + (backup ? ", -B" : "") +
                                 (fault ? ", rename " + std::to_string(fault) + " fails" : ""));
                    std::filesystem::remove_all(w);
                    std::filesystem::remove_all(o);
                    ASSERT_EQ(mkdir(w.c_str(), 0755), 0);
                    ASSERT_EQ(mkdir(o.c_str(), 0755), 0);
                    const std::string name = w + "/" + leaf, away = o + "/" + leaf, twin = o + "/twin";
                    // the file the save lands in, and the other names of the drawers
                    std::string real = name;
                    std::set<std::string> inW = {leaf}, inO;
                    mode_t mode = 0600;
                    bool hadOld = true;
                    switch (c.kind) {
                    case Mode0600: Write(name, old); break;
                    case LinkAway:
                        Write(away, old);
                        mode = 0640;
                        real = away;
                        inO = {leaf};
                        break;
                    case Dangling:
                        real = away;
                        inO = {};
                        hadOld = false;
                        break;
                    case HardLink:
                        Write(twin, old);
                        ASSERT_EQ(link(twin.c_str(), name.c_str()), 0);
                        inO = {"twin"};
                        break;
                    }
                    if (c.kind == LinkAway || c.kind == Dangling) {
                        ASSERT_EQ(symlink(("../o/" + leaf).c_str(), name.c_str()), 0);
                    }
                    struct stat before {};
                    if (hadOld) {
                        ASSERT_EQ(chmod(real.c_str(), mode), 0);
                        if (root) {
                            ASSERT_EQ(chown(real.c_str(), 4321, 4322), 0);
                        }
                        ASSERT_EQ(stat(real.c_str(), &before), 0);
                    }

                    const ULONG renames = 1 + (backup && hadOld ? 1 : 0);
                    if (fault) rt_SetFileFault(RT_FAULT_RENAME, fault);
                    const bool ok = save(platform + "/w/" + leaf, backup);
                    rt_SetFileFault(0, 0);
                    const bool shouldFail = fault && fault <= renames;
                    EXPECT_EQ(ok, !shouldFail);

                    // the links stay links, leading where they led
                    struct stat ls {};
                    ASSERT_EQ(lstat(name.c_str(), &ls), 0);
                    if (c.kind == LinkAway || c.kind == Dangling) {
                        EXPECT_TRUE(S_ISLNK(ls.st_mode)) << "the link was replaced by a file";
                        char text[256] = {0};
                        EXPECT_GT(readlink(name.c_str(), text, sizeof text - 1), 0);
                        EXPECT_EQ(std::string(text), "../o/" + leaf);
                    } else {
                        EXPECT_TRUE(S_ISREG(ls.st_mode));
                    }
                    const std::string bak = real + ".bak";
                    const bool bakMade = backup && hadOld && (!shouldFail || fault > 1);
                    if (bakMade) (real == away ? inO : inW).insert(leaf + ".bak");
                    if (ok && c.kind == Dangling) inO.insert(leaf);
                    EXPECT_EQ(Entries(w), inW) << "a temporary or a stray file is left";
                    EXPECT_EQ(Entries(o), inO) << "a temporary or a stray file is left";

                    if (!hadOld) {
                        EXPECT_EQ(Read(real), ok ? fresh : std::string("(none)"));
                        continue;
                    }
                    EXPECT_EQ(Read(real), ok ? fresh : old);
                    struct stat after {};
                    ASSERT_EQ(stat(real.c_str(), &after), 0);
                    EXPECT_EQ(after.st_mode & 07777, mode) << std::oct << (after.st_mode & 07777);
                    if (root) {
                        EXPECT_EQ(after.st_uid, 4321u);
                        EXPECT_EQ(after.st_gid, 4322u);
                    }
                    if (c.kind == HardLink) {
                        EXPECT_EQ(after.st_ino, before.st_ino) << "the hard link was split";
                        EXPECT_EQ(after.st_nlink, 2u);
                        EXPECT_EQ(Read(twin), ok ? fresh : old);
                    }
                    if (bakMade) {
                        EXPECT_EQ(Read(bak), old);
                        struct stat bs {};
                        ASSERT_EQ(stat(bak.c_str(), &bs), 0);
                        EXPECT_EQ(bs.st_mode & 07777, mode) << "the backup's mode";
                        if (root) {
                            EXPECT_EQ(bs.st_uid, 4321u);
                        }
                    }
                }
            }
        for (const std::string &d : {w, o, ref}) std::filesystem::remove_all(d);
    }
};

} // namespace rt_test
