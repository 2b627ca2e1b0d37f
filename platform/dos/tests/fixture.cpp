/*
 * Sets up the directory names, host working directory and environment that the dos tests start
 * from, and lets tests write and read host files directly to prepare or check what the layer does.
 * PrepareSysroot remembers the old working directory and moves to home; TearDown moves back once
 * the base fixture has torn down.
 */
#include "fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

void DosTest::WriteHost(const std::string &hostPath, const std::string &content) const {
    std::ofstream out(hostPath, std::ios::binary);
    out << content;
}

std::string DosTest::ReadHost(const std::string &hostPath) const {
    std::ifstream in(hostPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void DosTest::MkdirHost(const std::string &hostPath) const { mkdir(hostPath.c_str(), 0700); }

std::string DosTest::NameOf(BPTR lock) const {
    char buf[512];
    if (!NameFromLock(lock, buf, sizeof buf)) return "<" + std::to_string(IoErr()) + ">";
    return buf;
}

void DosTest::PrepareSysroot() {
    auto real = [](const std::string &p) {
        char *r = realpath(p.c_str(), nullptr);
        std::string s = r ? r : p;
        free(r);
        return s;
    };
    // The root is made canonical because tests compare paths built from it with paths the layer
    // has resolved; a link in it would break them.
    root = real(Root());
    home = root + "/home";
    sys = root + "/sys";
    prog = sys + "/Scribora";
    config = home + "/.config";
    runtime = root + "/run";
    tmp = root + "/tmp";
    MkdirHost(home);
    char cwd[4096];
    savedCwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_EQ(chdir(home.c_str()), 0);
    unsetenv("SCRIBORA_ASSIGN");
}

void DosTest::Reboot(int argc, char **argv) {
    rt_Shutdown();
    ASSERT_EQ(rt_Boot(argc, argv), 0);
}

void DosTest::TearDown() {
    SysrootFixture::TearDown();
    unsetenv("SCRIBORA_ASSIGN");
    if (!savedCwd_.empty() && chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "chdir back";
}
