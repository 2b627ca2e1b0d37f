// Paths: the grammar, volumes and assigns, case-insensitive Latin-1 lookup, name escapes, roots.
#include "fixture.h"

#include "dos/names.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class PathTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        MkdirHost(home + "/docs");
        MkdirHost(home + "/docs/sub");
        MkdirHost(home + "/fonts");
        // x.library exists in both Libs directories and y.library only in the one of SYS:, so the
        // result of a LIBS: lookup shows which directory was searched first.
        WriteHost(prog + "/Libs/x.library", "prog");
        WriteHost(sys + "/Libs/x.library", "sys");
        WriteHost(sys + "/Libs/y.library", "sys");
        // The literal is split before the "e" because a hex escape takes every hex digit that
        // follows it, and "e" is one.
        WriteHost(home + "/Gr\xc3\xbc\xc3\x9f" "e", "utf-8 name");
    }
};

struct PathCase {
    const char *cd;      // current directory for the lookup
    const char *path;
    const char *name;    // NameFromLock of the result, or NULL when the lock must fail
    LONG err;            // IoErr when it fails
};

TEST_F(PathTest, PathTableResolvesOrFails) {
    // Each leading slash goes up one level: from Home:docs/sub, "//Fonts/" climbs to Home:, finds
    // fonts in another case and ignores the trailing slash. In "docs//fonts" the second slash
    // climbs back out of docs. Names in the result use the host's spelling, not that of the
    // request.
    const PathCase cases[] = {
        {"Home:", "PROGDIR:Libs/x.library", "SYS:Scribora/Libs/x.library", 0},
        {"Home:", "LIBS:x.library", "SYS:Scribora/Libs/x.library", 0},   // PROGDIR:Libs comes first
        {"Home:", "LIBS:y.library", "SYS:Libs/y.library", 0},
        {"Home:docs/sub", "/", "Home:docs", 0},
        {"Home:docs/sub", "//", "Home:", 0},
        {"Home:docs/sub", ":", "Home:", 0},
        {"Home:docs/sub", ":docs", "Home:docs", 0},
        {"Home:docs/sub", "//Fonts/", "Home:fonts", 0},
        {"Home:", "Fonts/", "Home:fonts", 0},
        {"Home:", "docs//fonts", "Home:fonts", 0},
        {"Home:", "home:DOCS/Sub", "Home:docs/sub", 0},
        {"Home:", "", "Home:", 0},
        {"Home:", "ram:", "RAM Disk:", 0},
        {"Home:", "RAM DISK:Clipboards", "RAM Disk:Clipboards", 0},
        {"Home:", "Gr\xfc\xdf" "e", "Home:Gr\xfc\xdf" "e", 0},       // ISO-8859-1 finds the UTF-8 host name
        {"Home:", "GR\xdc\xdf" "E", "Home:Gr\xfc\xdf" "e", 0},       // through the Latin-1 case table
        {"Home:", "Nowhere:x", nullptr, ERROR_OBJECT_NOT_FOUND},
        {"Home:", "Home:missing", nullptr, ERROR_OBJECT_NOT_FOUND},
        {"Home:", "missing/deeper", nullptr, ERROR_OBJECT_NOT_FOUND},
        {"Home:", "Home:/", nullptr, ERROR_OBJECT_NOT_FOUND},        // no parent above a volume root
        {"Home:", "Home:a:b", nullptr, ERROR_INVALID_COMPONENT_NAME},
        {"Home:", "docs/x:y", nullptr, ERROR_INVALID_COMPONENT_NAME},
        {"Home:", "docs/../docs", nullptr, ERROR_INVALID_COMPONENT_NAME},
        {"Home:", "Gr\xfc\xdf" "e/x", nullptr, ERROR_OBJECT_WRONG_TYPE},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(std::string(c.cd) + " + \"" + c.path + "\"");
        BPTR cd = Lock(c.cd, SHARED_LOCK);
        ASSERT_NE(cd, 0u);
        BPTR old = CurrentDir(cd);
        // Cleared so that the error checked below comes from this lookup and not from an earlier
        // row.
        SetIoErr(0);
        BPTR l = Lock(c.path, SHARED_LOCK);
        if (c.name) {
            EXPECT_NE(l, 0u) << IoErr();
            if (l) {
                EXPECT_EQ(NameOf(l), c.name);
            }
        } else {
            EXPECT_EQ(l, 0u);
            EXPECT_EQ(IoErr(), c.err);
        }
        UnLock(l);
        // CurrentDir(old) returns the row's own lock, which is released only once it is no longer
        // the current directory.
        UnLock(CurrentDir(old));
    }
}

TEST_F(PathTest, OverlongComponentIsMalformed) {
    // A component of 300 characters must be reported as malformed, not as a name that was not
    // found.
    std::string path = "Home:" + std::string(300, 'a');
    EXPECT_EQ(Lock(path.c_str(), SHARED_LOCK), 0u);
    EXPECT_EQ(IoErr(), ERROR_INVALID_COMPONENT_NAME);
    EXPECT_EQ(Lock(nullptr, SHARED_LOCK), 0u);
}

TEST_F(PathTest, RootHasVolumeNameAndNoParent) {
    for (const char *vol : {"Home:", "SYS:", "RAM:"}) {
        SCOPED_TRACE(vol);
        BPTR l = Lock(vol, SHARED_LOCK);
        ASSERT_NE(l, 0u);
        struct FileInfoBlock fib;
        ASSERT_TRUE(Examine(l, &fib));
        EXPECT_GT(fib.fib_DirEntryType, 0);
        // A root reports the volume name without its colon. RAM: is another spelling of the volume
        // "RAM Disk", so the real name is expected there.
        std::string want(vol);
        want.pop_back();
        if (want == "RAM") want = "RAM Disk";
        EXPECT_STREQ(fib.fib_FileName, want.c_str());
        EXPECT_EQ(ParentDir(l), 0u);
        UnLock(l);
    }
}

// Full path by walking Examine and ParentDir, as the program builds one.
TEST_F(PathTest, ExamineAndParentDirSpellTheFullPath) {
    BPTR l = Lock("Home:docs/sub", SHARED_LOCK);
    ASSERT_NE(l, 0u);
    std::string path;
    // The path grows from its end: "sub", then "docs/sub", then "Home/docs/sub". ParentDir gives 0
    // at the volume root, which ends the loop.
    while (l) {
        struct FileInfoBlock fib;
        ASSERT_TRUE(Examine(l, &fib));
        path = path.empty() ? fib.fib_FileName : std::string(fib.fib_FileName) + "/" + path;
        // The parent is taken while the child's lock is still held; only then is the child
        // released.
        BPTR p = ParentDir(l);
        UnLock(l);
        l = p;
    }
    // The first slash follows the volume name and becomes the colon. A path without a slash would
    // be a bare volume, which gets the colon at its end.
    size_t slash = path.find('/');
    path = slash == std::string::npos ? path + ":" : path.replace(slash, 1, ":");
    EXPECT_EQ(path, "Home:docs/sub");
}

TEST_F(PathTest, HomeRoundTripsBetweenHostAndPlatform) {
    char buf[512];
    ASSERT_TRUE(rt_PlatformPath((home + "/docs/sub").c_str(), buf, sizeof buf));
    EXPECT_STREQ(buf, "Home:docs/sub");
    ASSERT_TRUE(rt_PlatformPath((home + "/docs/new.sb").c_str(), buf, sizeof buf));   // need not exist
    EXPECT_STREQ(buf, "Home:docs/new.sb");
    // The host path comes back in the spelling on disk, "docs", although the request says "DOCS".
    ASSERT_TRUE(rt_HostPath("Home:DOCS/sub", buf, sizeof buf));
    EXPECT_EQ(std::string(buf), home + "/docs/sub");
    ASSERT_TRUE(rt_PlatformPath(root.c_str(), buf, sizeof buf));
    // The sysroot's top lies above home, so it is named through Host:, whose root is "/". The
    // leading slash is dropped because the colon takes its place.
    EXPECT_EQ(std::string(buf), "Host:" + root.substr(1));

    BPTR l = Lock("Home:docs", SHARED_LOCK);
    ASSERT_TRUE(rt_HostPathFromLock(l, buf, sizeof buf));
    EXPECT_EQ(std::string(buf), home + "/docs");
    // cut to the buffer with a terminator
    char small[6];
    // Six bytes take five characters of "Home:docs" and the terminator. The cut name is still
    // written, but the call returns false.
    EXPECT_FALSE(NameFromLock(l, small, sizeof small));
    EXPECT_STREQ(small, "Home:");
    UnLock(l);
}

TEST_F(PathTest, HostNamesLatin1CannotCarryRoundTripThroughExNext) {
    // The names cover bytes that are not UTF-8, a colon, a character outside Latin-1, a control
    // character and a lead byte without its continuation, next to one name that converts plainly.
    const std::vector<std::string> hostNames = {"bad\xff\xfe" "name", "a:b", "euro\xe2\x82\xac", "del\x7f", "Gr\xc3\xbc\xc3\x9f" "e",
                                                "\xc3(lone"};
    MkdirHost(home + "/odd");
    for (auto &n : hostNames) WriteHost(home + "/odd/" + n, n);
    BPTR dir = Lock("Home:odd", SHARED_LOCK);
    ASSERT_NE(dir, 0u);
    struct FileInfoBlock fib;
    ASSERT_TRUE(Examine(dir, &fib));
    std::vector<std::string> seen;
    while (ExNext(dir, &fib)) {
        EXPECT_LT(fib.fib_DirEntryType, 0);
        // The name ExNext reports must work as a path component again and lead to the same host
        // file, whatever escapes it contains.
        std::string path = std::string("Home:odd/") + fib.fib_FileName;
        BPTR l = Lock(path.c_str(), SHARED_LOCK);
        ASSERT_NE(l, 0u) << path;
        char host[512];
        ASSERT_TRUE(rt_HostPathFromLock(l, host, sizeof host));
        // Cuts home and the five characters of "/odd/", which leaves the bare host name.
        seen.push_back(std::string(host).substr(home.size() + 5));
        UnLock(l);
    }
    // Shows that the loop ended because the directory was used up and not through another error.
    EXPECT_EQ(IoErr(), ERROR_NO_MORE_ENTRIES);
    UnLock(dir);
    // Both lists are sorted because a host directory is read in no fixed order.
    std::vector<std::string> want = hostNames;
    std::sort(want.begin(), want.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, want);
}

TEST(NameEscape, EveryHostByteStringRoundTrips) {
    // A fixed seed makes each run try the same names, so a failure can be repeated.
    unsigned seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        std::string host;
        // Lengths run from 1 to 12, so an escape can fall at the start, in the middle or at the
        // end of a name.
        int len = 1 + i % 12;
        for (int k = 0; k < len; ++k) {
            seed = seed * 1103515245 + 12345;
            char c = char((seed >> 16) & 0xFF);
            // A slash and a zero byte cannot occur in a host name, so both are replaced.
            if (c == '/' || c == 0) c = '\x7f';
            host += c;
        }
        ASSERT_EQ(rt::dos::Latin1ToHost(rt::dos::HostToLatin1(host)), host);
    }
    EXPECT_EQ(rt::dos::Latin1ToHost("Gr\xfc\xdf" "e"), "Gr\xc3\xbc\xc3\x9f" "e");
}

// Each half first looks for the name and fails, so that anything remembered about the directory by
// then is out of date. The lookup after the write must find the new entry, in a case that differs
// from the host's.
TEST_F(PathTest, LookupSeesNewNamesInOtherCase) {
    // the layer's own write
    ASSERT_EQ(Lock("Home:docs/Report", SHARED_LOCK), 0u);
    BPTR fh = Open("Home:docs/Report", MODE_NEWFILE);
    ASSERT_NE(fh, 0u);
    Close(fh);
    BPTR l = Lock("Home:docs/REPORT", SHARED_LOCK);
    EXPECT_NE(l, 0u);
    UnLock(l);
    // someone else's write: the directory's mtime changes
    ASSERT_EQ(Lock("Home:docs/Outside", SHARED_LOCK), 0u);
    // WriteHost goes past the layer, which gets no call that could tell it about the new file.
    WriteHost(home + "/docs/Outside", "x");
    l = Lock("Home:docs/OUTSIDE", SHARED_LOCK);
    EXPECT_NE(l, 0u);
    UnLock(l);
}

TEST_F(PathTest, NilOpensAndLosesWrites) {
    BPTR fh = Open("nil:", MODE_OLDFILE);
    ASSERT_NE(fh, 0u);
    char buf[8];
    // Reading finds the end of the file at once, while writing reports the full count although
    // nothing is kept.
    EXPECT_EQ(Read(fh, buf, sizeof buf), 0);
    EXPECT_EQ(FGetC(fh), -1);
    EXPECT_EQ(Write(fh, "abc", 3), 3);
    EXPECT_EQ(FPuts(fh, "text"), 0);
    char name[16];
    EXPECT_TRUE(NameFromFH(fh, name, sizeof name));
    EXPECT_STREQ(name, "NIL:");
    EXPECT_EQ(Close(fh), DOSTRUE);
    // NIL: can be opened as a stream but is no object in a volume, so it cannot be locked.
    EXPECT_EQ(Lock("NIL:", SHARED_LOCK), 0u);
    fh = Open("CONSOLE:", MODE_NEWFILE);
    ASSERT_NE(fh, 0u);
    EXPECT_TRUE(NameFromFH(fh, name, sizeof name));
    EXPECT_STREQ(name, "CONSOLE:");
    EXPECT_EQ(Close(fh), DOSTRUE);
}

TEST_F(PathTest, LockZeroIsTheBootVolume) {
    EXPECT_EQ(NameOf(0), "SYS:");
    struct FileInfoBlock fib;
    ASSERT_TRUE(Examine(0, &fib));
    EXPECT_STREQ(fib.fib_FileName, "SYS");
    EXPECT_EQ(ParentDir(0), 0u);
    // The old directory is kept and put back at the end, because the process needs its own lock
    // again.
    BPTR old = CurrentDir(0);   // a process without a directory resolves names on SYS:
    BPTR l = Lock("Libs/y.library", SHARED_LOCK);
    EXPECT_EQ(NameOf(l), "SYS:Libs/y.library");
    UnLock(l);
    CurrentDir(old);
}

TEST_F(PathTest, AssignsFollowTheCalls) {
    BPTR docs = Lock("Home:docs", SHARED_LOCK);
    ASSERT_TRUE(AssignLock("Work", docs));   // the assign owns the lock now
    BPTR l = Lock("work:sub", SHARED_LOCK);
    EXPECT_EQ(NameOf(l), "Home:docs/sub");
    UnLock(l);
    ASSERT_TRUE(AssignAdd("Work", Lock("Home:fonts", SHARED_LOCK)));
    // The file exists only in the second directory, so the lookup has to go on after missing it in
    // docs.
    WriteHost(home + "/fonts/only-here", "");
    l = Lock("Work:only-here", SHARED_LOCK);
    EXPECT_EQ(NameOf(l), "Home:fonts/only-here");
    UnLock(l);
    ASSERT_TRUE(AssignPath("Later", "Home:docs/sub"));
    l = Lock("Later:", SHARED_LOCK);
    EXPECT_EQ(NameOf(l), "Home:docs/sub");
    UnLock(l);
    // A zero lock removes the assign together with its directories, and the name is then unknown.
    EXPECT_TRUE(AssignLock("Work", 0));
    EXPECT_EQ(Lock("Work:", SHARED_LOCK), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
    BPTR d = Lock("Home:docs", SHARED_LOCK);
    // The refused call does not take the lock over, so it is still released here.
    EXPECT_FALSE(AssignLock("Home", d));   // volumes are not assigns
    UnLock(d);
}

using BootEnvTest = DosTest;

TEST_F(BootEnvTest, UserAssignsAndEnvSeededFromEnvarc) {
    // The directories, files and variables must be in place before Reboot, because assigns and
    // ENV: are set up during boot.
    MkdirHost(root + "/work");
    MkdirHost(root + "/docs");
    MkdirHost(root + "/clips");
    MkdirHost(config);
    MkdirHost(config + "/scribora");
    MkdirHost(config + "/scribora/envarc");
    MkdirHost(config + "/scribora/envarc/Sys");
    // Only the first line makes an assign: the second has no "=" and the third names a relative
    // directory. Both are skipped without failing the boot.
    WriteHost(config + "/scribora/envarc/Sys/assigns", "Docs=" + root + "/docs\nbroken line\nRel=relative\n");
    WriteHost(config + "/scribora/envarc/Scribora.prefs", "prefs");
    // The variable separates its pairs with semicolons, the file with line ends. "Home" is
    // included to collide with a volume.
    setenv("SCRIBORA_ASSIGN", ("Work=" + root + "/work;Home=" + root + ";CLIPS=" + root + "/clips").c_str(), 1);
    Reboot();
    BPTR l = Lock("Work:", SHARED_LOCK);
    // The directory lies outside Home:, so its lock is named through Host: and not through the
    // assign.
    EXPECT_EQ(NameOf(l), "Host:" + root.substr(1) + "/work");
    UnLock(l);
    l = Lock("CLIPS:", SHARED_LOCK);   // a user assign replaces a built-in one
    EXPECT_EQ(NameOf(l), "Host:" + root.substr(1) + "/clips");
    UnLock(l);
    l = Lock("DOCS:", SHARED_LOCK);
    EXPECT_NE(l, 0u);
    UnLock(l);
    EXPECT_EQ(Lock("Rel:", SHARED_LOCK), 0u);
    l = Lock("Home:", SHARED_LOCK);   // a user assign never hides a volume
    EXPECT_EQ(NameOf(l), "Home:");
    UnLock(l);
    BPTR fh = Open("ENV:Scribora.prefs", MODE_OLDFILE);
    ASSERT_NE(fh, 0u);
    char buf[16] = {};
    EXPECT_EQ(Read(fh, buf, sizeof buf), 5);
    Close(fh);
    // The copy lies in the runtime directory: boot filled ENV: from envarc, and the file there is
    // untouched.
    EXPECT_EQ(ReadHost(runtime + "/scribora/env/Scribora.prefs"), "prefs");
    struct stat st;
    ASSERT_EQ(stat((runtime + "/scribora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(BootEnvTest, FallbackRuntimeDirMustBePrivate) {
    // Without this variable boot falls back to a directory in the temporary directory, with the
    // effective user id in its name.
    unsetenv("XDG_RUNTIME_DIR");
    std::string fallback = tmp + "/scribora-" + std::to_string(geteuid());
    std::string elsewhere = root + "/elsewhere";
    MkdirHost(elsewhere);
    // The link leads to a directory of the same user, yet the link itself must be refused. RAM:
    // and T: then do not exist, as both live in the runtime directory.
    ASSERT_EQ(symlink(elsewhere.c_str(), fallback.c_str()), 0);
    Reboot();
    EXPECT_EQ(Lock("RAM:", SHARED_LOCK), 0u);
    EXPECT_EQ(Lock("T:", SHARED_LOCK), 0u);
    char dir[512];
    EXPECT_FALSE(rt_RuntimeDir(dir, sizeof dir));
    // rmdir succeeds only on an empty directory, which makes it the test for stray files.
    EXPECT_EQ(rmdir(elsewhere.c_str()), 0) << "the runtime wrote into the link's target";

    ASSERT_EQ(unlink(fallback.c_str()), 0);
    ASSERT_EQ(mkdir(fallback.c_str(), 0755), 0);
    // mkdir's mode is reduced by the umask, so chmod sets the loose mode for certain.
    chmod(fallback.c_str(), 0755);
    Reboot();
    EXPECT_EQ(Lock("RAM:", SHARED_LOCK), 0u);

    // The same directory is accepted once its mode is 0700; nothing else changes between the two
    // boots.
    chmod(fallback.c_str(), 0700);
    Reboot();
    BPTR l = Lock("T:", SHARED_LOCK);
    char host[512];
    ASSERT_TRUE(rt_HostPathFromLock(l, host, sizeof host));
    EXPECT_EQ(std::string(host), fallback + "/t");
    UnLock(l);
    ASSERT_TRUE(rt_RuntimeDir(dir, sizeof dir));
    EXPECT_EQ(std::string(dir), fallback);
}

struct ArgCase {
    std::string in, out;
};

TEST_F(BootEnvTest, ArgvHostPathsBecomeVolumePaths) {
    WriteHost(home + "/existing.txt", "");
    MkdirHost(home + "/docs");
    // Arguments with a host prefix are converted, also behind "-d" or "--dir=". A bare name is
    // converted only if it exists in the working directory, so "notthere.txt" stays. A colon
    // leaves the argument alone, even in "/tmp/a:b".
    const std::vector<ArgCase> cases = {
        {home + "/d.sb", "Home:d.sb"},
        {"./rel.txt", "Home:rel.txt"},
        {"../home/docs", "Home:docs"},
        {"~/docs", "Home:docs"},
        {"~", "Home:"},
        {"-d" + home + "/docs", "-dHome:docs"},
        {"--dir=" + home, "--dir=Home:"},
        {"existing.txt", "Home:existing.txt"},
        {"notthere.txt", "notthere.txt"},
        {"Work:x.sb", "Work:x.sb"},
        {"/tmp/a:b", "/tmp/a:b"},
        {"-v", "-v"},
        {"", ""},
    };
    std::vector<std::string> storage;
    std::vector<char *> argv;
    // All strings are stored before the first pointer is taken, because a growing vector moves its
    // strings and would leave earlier pointers dangling.
    for (auto &c : cases) storage.push_back(c.in);
    for (auto &s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    Reboot(int(cases.size()), argv.data());
    // Boot replaces pointers in argv and leaves storage alone, so the result is read from argv.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(std::string(argv[i]), cases[i].out) << cases[i].in;
    rt_Shutdown();   // frees the converted strings while argv still exists
}

TEST_F(PathTest, MainProcessHasHostCwdAndCommandPath) {
    // Reading the directory sets it to 0 for a moment; it is put back right after the check.
    BPTR cd = CurrentDir(0);
    EXPECT_EQ(NameOf(cd), "Home:");
    CurrentDir(cd);
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    // pr_CLI and cli_CommandDir hold BPTRs, which BADDR must turn into addresses before use.
    auto *cli = static_cast<struct CommandLineInterface *>(BADDR(me->pr_CLI));
    ASSERT_NE(cli, nullptr);
    auto *pn = static_cast<struct PathNode *>(BADDR(cli->cli_CommandDir));
    ASSERT_NE(pn, nullptr);   // $PATH names at least one directory
    struct FileInfoBlock fib;
    EXPECT_TRUE(Examine(pn->pn_Lock, &fib));
    EXPECT_GT(fib.fib_DirEntryType, 0);
}

} // namespace
