// The test kit's fixture: a fresh tree and environment per test, the debug capture and the watchdog.
#include "testkit/fixture.h"

#include "plat/boot.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#ifndef SB_SYSROOT
#error "SB_SYSROOT (the build's SYS:) must be defined"
#endif
#ifndef SB_PROGDIR
#error "SB_PROGDIR (the build's PROGDIR:) must be defined"
#endif

namespace fs = std::filesystem;

namespace rt_test {

// ---- the debug log ------------------------------------------------------------------------------------

void DebugLog::capture(const char *line, void *data) {
    auto *self = static_cast<DebugLog *>(data);
    std::lock_guard<std::mutex> g(self->mutex_);
    self->lines_.emplace_back(line);
}

void DebugLog::Start() { rt_SetDebugCapture(&DebugLog::capture, this); }
void DebugLog::Stop() { rt_SetDebugCapture(nullptr, nullptr); }

std::vector<std::string> DebugLog::Lines() const {
    std::lock_guard<std::mutex> g(mutex_);
    return lines_;
}

bool DebugLog::Contains(std::string_view part) const { return Count(part) > 0; }

size_t DebugLog::Count(std::string_view part) const {
    std::lock_guard<std::mutex> g(mutex_);
    size_t n = 0;
    for (const std::string &l : lines_)
        if (l.find(part) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> DebugLog::RequesterDump() const {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string &l : Lines()) {
        const bool head = l.starts_with("requester ");
        if (head) {
            out.clear();
            in = true;
        }
        if (in && (head || l.starts_with("  "))) out.push_back(l);
        else in = false;
    }
    return out;
}

void DebugLog::Clear() {
    std::lock_guard<std::mutex> g(mutex_);
    lines_.clear();
}

// In test mode a requester nobody scripted ends at once as cancelled, and a scripted answer that went wrong
// says so; the layer says what must never happen (a lock taken out of order, a Permit without its Forbid, a
// lock let go by a task that does not hold it). Each of those lines fails the test.
void DebugLog::FailOnNeverLines() const {
    static const char *const kNever[] = {"[REQ] unscripted", "[REQ] failed", "lock order: ", "exec: Permit without Forbid",
                                         "lock released by a task that does not hold it", "by a task that does not hold"};
    for (const std::string &l : Lines())
        for (const char *never : kNever)
            if (l.find(never) != std::string::npos) {
                ADD_FAILURE() << l;
                break;
            }
}

// ---- the fixture --------------------------------------------------------------------------------------

namespace {

std::string envOr(const char *name, const char *fallback) {
    const char *v = std::getenv(name);
    return v && *v ? v : fallback;
}

// A short base: socket paths under the runtime directory must stay below 107 bytes.
std::string tempBase() {
    const char *t = std::getenv("TMPDIR");
    if (t && *t == '/' && std::strlen(t) <= 40 && ::access(t, W_OK) == 0) return t;
    return "/tmp";
}

void makeDir(const std::string &path, mode_t mode) {
    std::error_code ec;
    fs::create_directories(path, ec);
    ASSERT_FALSE(ec) << path << ": " << ec.message();
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// dir/ gets a link to every entry of `from` (a missing `from` leaves dir empty). Links, not one link to the
// directory, so that a test may add its own files without touching the build tree.
void linkEntries(const std::string &from, const std::string &dir) {
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(from, ec)) {
        fs::path target = dir / e.path().filename();
        fs::create_symlink(e.path(), target, ec);
        ASSERT_FALSE(ec) << target << ": " << ec.message();
    }
}

// dir/ gets the directories of `from` as directories of its own and a link to every file, so that a test may
// add files anywhere below without touching the build tree.
void mirrorTree(const std::string &from, const std::string &dir) {
    makeDir(dir, 0755);
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(from, ec)) {
        const std::string target = dir + "/" + e.path().filename().string();
        if (e.is_directory(ec)) {
            ASSERT_NO_FATAL_FAILURE(mirrorTree(e.path().string(), target));
            continue;
        }
        fs::create_symlink(e.path(), target, ec);
        ASSERT_FALSE(ec) << target << ": " << ec.message();
    }
}

void linkTree(const std::string &from, const std::string &link) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
        makeDir(link, 0755);
        return;
    }
    fs::create_directory_symlink(from, link, ec);
    ASSERT_FALSE(ec) << link << ": " << ec.message();
}

} // namespace

void SysrootFixture::setEnv(const char *name, const std::string &value) {
    const char *old = std::getenv(name);
    savedEnv_.push_back({name, {old != nullptr, old ? old : ""}});
    ::setenv(name, value.c_str(), 1);
}

void SysrootFixture::restoreEnv() {
    for (auto it = savedEnv_.rbegin(); it != savedEnv_.rend(); ++it) {
        if (it->second.first)
            ::setenv(it->first.c_str(), it->second.second.c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
    savedEnv_.clear();
    ::tzset();
}

void SysrootFixture::SetUp() {
    std::string tmpl = tempBase() + "/sbt-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << "mkdtemp " << tmpl;
    root_ = tmpl;
    sys_ = root_ + "/sys";
    prog_ = sys_ + "/Scribora";
    run_ = root_ + "/run";
    tmp_ = root_ + "/tmp";
    home_ = root_ + "/home";

    const std::string buildSys = envOr("SB_SYSROOT", SB_SYSROOT);
    const std::string buildProg = envOr("SB_PROGDIR", SB_PROGDIR);
    ASSERT_NO_FATAL_FAILURE(makeDir(sys_ + "/Libs", 0755));
    ASSERT_NO_FATAL_FAILURE(linkEntries(buildSys + "/Libs", sys_ + "/Libs"));
    ASSERT_NO_FATAL_FAILURE(linkTree(buildSys + "/Fonts", sys_ + "/Fonts"));
    ASSERT_NO_FATAL_FAILURE(linkTree(buildSys + "/Locale", sys_ + "/Locale"));
    ASSERT_NO_FATAL_FAILURE(mirrorTree(buildSys + "/Prefs", sys_ + "/Prefs"));
    ASSERT_NO_FATAL_FAILURE(mirrorTree(buildProg + "/Catalogs", prog_ + "/Catalogs"));
    ASSERT_NO_FATAL_FAILURE(mirrorTree(buildProg + "/SBFiles", prog_ + "/SBFiles"));
    ASSERT_NO_FATAL_FAILURE(makeDir(prog_ + "/Libs", 0755));
    ASSERT_NO_FATAL_FAILURE(linkEntries(buildProg + "/Libs", prog_ + "/Libs"));
    ASSERT_NO_FATAL_FAILURE(linkTree(buildProg + "/Fonts", prog_ + "/Fonts"));
    ASSERT_NO_FATAL_FAILURE(linkTree(buildProg + "/SBSpell", prog_ + "/SBSpell"));
    ASSERT_NO_FATAL_FAILURE(makeDir(run_, 0700));
    ASSERT_NO_FATAL_FAILURE(makeDir(tmp_, 0700));
    ASSERT_NO_FATAL_FAILURE(makeDir(home_ + "/.config", 0700));

    setEnv("XDG_RUNTIME_DIR", run_);
    setEnv("TMPDIR", tmp_);
    setEnv("HOME", home_);
    setEnv("XDG_CONFIG_HOME", home_ + "/.config");
    setEnv("SCRIBORA_SYS", sys_);
    setEnv("SCRIBORA_PROGDIR", prog_);
    setEnv("SCRIBORA_TEST", "1");
    setEnv("TZ", kTimeZone);
    ::tzset();

    ASSERT_NO_FATAL_FAILURE(PrepareSysroot());

    debug_.Start();   // before boot, so that boot's own lines are seen
    calls_.Start();
    ASSERT_EQ(rt_Boot(0, nullptr), 0) << "rt_Boot failed";
    booted_ = true;
    SetWatchdogMillis(kWatchdogMillis);
}

// The watchdog runs on the thread whose Wait overran. The dump takes the exec lock, which a stuck task may
// hold, so it gets a bounded moment on a thread of its own; then the test binary ends (CI never hangs).
void SysrootFixture::watchdogFired(struct Task *task, ULONG mask, void *data) {
    auto *self = static_cast<SysrootFixture *>(data);
    DebugLog *log = &self->debug_;
    const char *name = task && task->tc_Node.ln_Name ? task->tc_Node.ln_Name : "?";
    // a device's own task waits for work as long as nobody sends it any (input.device all through a test with
    // the clock frozen): an idle server is no hang, and a client waiting on a stuck device still fires
    const std::string_view own(name);
    if (own.size() > 7 && own.substr(own.size() - 7) == ".device") return;
    std::fprintf(stderr, "testkit watchdog: task '%s' waited for 0x%08x longer than the watchdog allows\n", name,
                 static_cast<unsigned>(mask));
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([done] {
        rt_DumpTasks();
        done->store(true);
    }).detach();
    for (int i = 0; i < 200 && !done->load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done->load()) std::fprintf(stderr, "testkit watchdog: the task dump did not get the exec lock\n");
    for (const std::string &l : log->Lines()) std::fprintf(stderr, "  debug: %s\n", l.c_str());
    ADD_FAILURE() << "watchdog: task '" << name << "' waited too long";
    std::error_code ec;
    fs::remove_all(self->root_, ec);   // the test binary ends here: TearDown will not run
    std::fflush(stderr);
    std::fflush(stdout);
    std::abort();
}

std::string SysrootFixture::OwnFontsDrawer() {
    namespace fs = std::filesystem;
    const std::string fonts = sys_ + "/Fonts";
    if (fs::is_symlink(fonts)) {
        const fs::path shared = fs::read_symlink(fonts);
        fs::remove(fonts);
        fs::create_directory(fonts);
        for (auto &e : fs::directory_iterator(shared))
            fs::create_symlink(e.path(), fonts + "/" + e.path().filename().string());
    }
    return fonts;
}

void SysrootFixture::SetWatchdogMillis(ULONG millis) {
    rt_SetWaitWatchdog(millis, millis ? &SysrootFixture::watchdogFired : nullptr, this);
}

void SysrootFixture::TearDown() {
    if (booted_) rt_Shutdown();
    booted_ = false;
    calls_.Stop();
    debug_.Stop();
    debug_.FailOnNeverLines();
    if (HasFailure()) {
        for (const std::string &l : debug_.Lines()) std::fprintf(stderr, "  debug: %s\n", l.c_str());
        for (const Call &c : calls_.All())
            std::fprintf(stderr, "  call: %s(0x%lx, 0x%lx, 0x%lx)\n", c.callee.c_str(), static_cast<unsigned long>(c.args[0]),
                         static_cast<unsigned long>(c.args[1]), static_cast<unsigned long>(c.args[2]));
    }
    restoreEnv();
    if (!root_.empty()) {
        std::error_code ec;
        fs::remove_all(root_, ec);   // links are removed, never followed
        EXPECT_FALSE(ec) << "removing " << root_ << ": " << ec.message();
    }
}

} // namespace rt_test
