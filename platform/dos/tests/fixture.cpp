#include "fixture.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int removeEntry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }
} // namespace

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

void DosTest::Prepare() {
    char cwd[4096];
    savedCwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    char tmpl[] = "/tmp/sbdos.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    char *real = realpath(tmpl, nullptr);
    root = real;
    free(real);
    home = root + "/home";
    sys = root + "/sys";
    prog = sys + "/Scribora";
    config = root + "/config";
    runtime = root + "/run";
    tmp = root + "/tmp";
    for (const std::string &d : {home, sys, sys + "/Libs", sys + "/Fonts", sys + "/Locale", prog, prog + "/Libs",
                                 config, runtime, tmp})
        MkdirHost(d);
    setenv("SCRIBORA_SYS", sys.c_str(), 1);
    setenv("SCRIBORA_PROGDIR", prog.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("TZ", "EST5", 1);   // a zone without summer time, away from UTC: local-time slips show
    unsetenv("SCRIBORA_ASSIGN");
    ASSERT_EQ(chdir(home.c_str()), 0);
}

void DosTest::Boot(int argc, char **argv) {
    ASSERT_EQ(rt_Boot(argc, argv), 0);
    booted_ = true;
}

void DosTest::SetUp() {
    Prepare();
    Boot();
}

void DosTest::TearDown() {
    if (booted_) rt_Shutdown();
    if (!savedCwd_.empty() && chdir(savedCwd_.c_str()) != 0) {}
    if (!root.empty()) nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}
