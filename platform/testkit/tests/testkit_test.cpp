// The test kit: every test's own tree and environment, also across parallel test processes; the debug
// capture; the watchdog.
#include "testkit/filefault.h"
#include "testkit/fixture.h"
#include "testkit/input.h"

#include "plat/intuition.h"
#include "plat/timer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

std::string env(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

bool under(const std::string &path, const std::string &root) {
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

std::string readFile(const std::string &path) {
    std::ifstream in(path);
    std::string s;
    std::getline(in, s);
    return s;
}

class Testkit : public rt_test::SysrootFixture {};

// What must never happen fails any test that makes the layer say it, not only a lock-order test: a Permit
// without its Forbid, and each of the other lines as the layer writes them; other lines do not.
rt_test::DebugLog *g_log;

TEST_F(Testkit, TheLayersNeverLinesFailTheTest) {
    g_log = &Debug();
    Permit();   // no Forbid before it
    EXPECT_NONFATAL_FAILURE(g_log->FailOnNeverLines(), "exec: Permit without Forbid");
    Debug().Clear();
    for (const char *line : {"lock order: intuition after layers (Forbid held)",
                             "intuition: the intuition lock released by a task that does not hold it; ignored",
                             "layers: UnlockLayer by a task that does not hold a layer's lock; ignored",
                             "[REQ] unscripted modal \"Open\""}) {
        rt_Debug("%s\n", line);
        EXPECT_NONFATAL_FAILURE(g_log->FailOnNeverLines(), line);
        Debug().Clear();
    }
    rt_Debug("exec: a harmless line about lock order\n");
    g_log->FailOnNeverLines();
    Debug().Clear();
}

TEST_F(Testkit, EachTestHasItsOwnTreeAndEnvironment) {
    EXPECT_EQ(env("XDG_RUNTIME_DIR"), RuntimeDir());
    for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR", "HOME", "XDG_CONFIG_HOME", "SCRIBORA_SYS", "SCRIBORA_PROGDIR"})
        EXPECT_TRUE(under(env(name), Root())) << name << "=" << env(name);
    EXPECT_EQ(env("SCRIBORA_SYS"), SysDir());
    EXPECT_EQ(env("SCRIBORA_PROGDIR"), ProgDir());

    // The runtime directory is private and short enough for "<dir>/scribora/<name>.sock" (107 bytes).
    struct stat st {};
    ASSERT_EQ(::lstat(RuntimeDir().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_LT(RuntimeDir().size() + std::strlen("/scribora/") + 32, 107u);

    // Libs are links into the build's trees inside directories of the test's own; Fonts are one shared tree.
    EXPECT_FALSE(fs::is_symlink(SysDir() + "/Libs"));
    EXPECT_FALSE(fs::is_symlink(ProgDir() + "/Libs"));
    for (const auto &[mine, build] : {std::pair{SysDir(), std::string(SB_SYSROOT)}, {ProgDir(), std::string(SB_PROGDIR)}}) {
        std::error_code ec;
        for (const auto &e : fs::directory_iterator(build + "/Libs", ec))
            EXPECT_TRUE(fs::exists(mine + "/Libs/" + e.path().filename().string())) << e.path();
        EXPECT_TRUE(fs::is_symlink(mine + "/Fonts"));
        EXPECT_TRUE(fs::equivalent(mine + "/Fonts", build + "/Fonts"));
    }

    // Local time is never UTC: winter and summer offsets of the fixed zone.
    auto offsetAt = [](int month) {
        struct tm t {};
        t.tm_year = 2026 - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = 15;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        time_t s = ::mktime(&t);
        struct tm out {};
        ::localtime_r(&s, &out);
        return out.tm_gmtoff;
    };
    EXPECT_EQ(offsetAt(1), 3600);
    EXPECT_EQ(offsetAt(7), 7200);
}

// Started twice in parallel by ParallelTestProcessesNeverShareTheirTree; skipped when run on its own.
TEST_F(Testkit, ChildReportsItsTree) {
    const std::string report = env("SB_TESTKIT_REPORT"), peer = env("SB_TESTKIT_PEER");
    if (report.empty()) GTEST_SKIP() << "only run by ParallelTestProcessesNeverShareTheirTree";
    // dos makes its per-user directory (RAM:, ENV:, T:) at boot; nothing else may be there yet
    for (const auto &e : fs::directory_iterator(RuntimeDir())) ASSERT_EQ(e.path().filename(), "scribora");
    ASSERT_TRUE(::mkdir((RuntimeDir() + "/scribora").c_str(), 0700) == 0 || errno == EEXIST);
    std::ofstream(RuntimeDir() + "/scribora/instance") << ::getpid();
    std::ofstream(report + ".tmp") << RuntimeDir() << "\n";
    fs::rename(report + ".tmp", report);
    // Both processes are alive at once from here on; the bound only keeps a broken run from hanging.
    for (int i = 0; i < 6000 && !fs::exists(peer); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(peer));
    EXPECT_NE(readFile(peer), RuntimeDir());
    for (const auto &e : fs::recursive_directory_iterator(RuntimeDir())) {   // nothing of the peer's
        if (e.path().filename() == "instance") {
            EXPECT_EQ(readFile(e.path().string()), std::to_string(::getpid()));
        }
    }
    EXPECT_EQ(readFile(RuntimeDir() + "/scribora/instance"), std::to_string(::getpid()));
}

TEST(TestkitProcesses, ParallelTestProcessesNeverShareTheirTree) {
    char dirTemplate[] = "/tmp/sbt-par-XXXXXX";
    ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    const std::string reports[2] = {dir + "/a", dir + "/b"};
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> envs;
        for (char **e = environ; *e; ++e)
            if (std::strncmp(*e, "SB_TESTKIT_", 11) != 0) envs.emplace_back(*e);
        envs.push_back("SB_TESTKIT_REPORT=" + reports[i]);
        envs.push_back("SB_TESTKIT_PEER=" + reports[1 - i]);
        std::vector<char *> envp;
        for (auto &s : envs) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=Testkit.ChildReportsItsTree";
        char *argv[] = {self.data(), filter.data(), nullptr};
        ASSERT_EQ(::posix_spawn(&pids[i], self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    const std::string a = readFile(reports[0]), b = readFile(reports[1]);
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_FALSE(fs::exists(a)) << "a test's tree outlives it";
    EXPECT_FALSE(fs::exists(b)) << "a test's tree outlives it";
    fs::remove_all(dir);
}

TEST_F(Testkit, DebugOutputIsCapturedLineByLine) {
    Debug().Clear();
    rt_Debug("[Scribora] %s()\n", "m_Open");
    rt_Debug("two\nlines\n");
    rt_Debug("[Scribora] %s()\n", "m_Close");
    EXPECT_EQ(Debug().Lines(), (std::vector<std::string>{"[Scribora] m_Open()", "two", "lines", "[Scribora] m_Close()"}));
    EXPECT_EQ(Debug().Count("[Scribora]"), 2u);
    EXPECT_TRUE(Debug().Contains("m_Close"));
    EXPECT_FALSE(Debug().Contains("m_Quit"));
    Debug().Clear();
    EXPECT_TRUE(Debug().Lines().empty());
}

// The call log keeps the callee, the three words as passed and a copy of each string taken at the call.
TEST_F(Testkit, CallLogRecordsCalleeWordsAndCopiesOfStrings) {
    char word[] = "abc";
    EXPECT_TRUE(rt_ReportCall("sc_isword", RT_CALL_STR1, IPTR(word), IPTR(LONG(-3)), 7));
    word[0] = 'x';   // changed after the call: the log kept what was passed
    EXPECT_TRUE(rt_ReportCall("rq_EasyRequest", RT_CALL_STR2 | RT_CALL_STR3, 1, IPTR("Title"), 0));
    std::thread([] { rt_ReportCall("sc_isword", 0, 2, 0, 0); }).join();

    ASSERT_EQ(Calls().Size(), 3u);
    const std::vector<rt_test::Call> isword = Calls().Of("sc_isword");
    ASSERT_EQ(isword.size(), 2u);
    EXPECT_EQ(isword[0].text[0], "abc");
    EXPECT_EQ(LONG(isword[0].args[1]), -3);
    EXPECT_EQ(isword[0].args[2], 7u);
    EXPECT_EQ(isword[1].args[0], 2u);
    EXPECT_EQ(isword[1].text[0], "");   // not a string: the word only
    const rt_test::Call request = Calls().All()[1];
    EXPECT_EQ(request.callee, "rq_EasyRequest");
    EXPECT_EQ(request.text[1], "Title");
    EXPECT_EQ(request.args[2], 0u);   // a NULL string stays a null word
    EXPECT_EQ(Calls().Count("rq_EasyRequest"), 1u);
    EXPECT_EQ(Calls().Count("sc_is"), 0u);   // by whole name

    Calls().Clear();
    EXPECT_EQ(Calls().Size(), 0u);
    Calls().Stop();   // without a log a report is refused and kept nowhere
    EXPECT_FALSE(rt_ReportCall("sc_isword", 0, 0, 0, 0));
    Calls().Start();
    EXPECT_EQ(Calls().Size(), 0u);
}

TEST_F(Testkit, WatchdogEndsAWaitThatWouldHang) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetWatchdogMillis(100);
    EXPECT_DEATH(Wait(1ul << 30), "testkit watchdog: task '.*' waited for 0x40000000");
}

TEST_F(Testkit, FrozenClockStandsAndMovesOnlyByHand) {
    rt_test::Clock::Freeze({2026, 12, 21, 9, 30}, 250000);
    struct TimeVal a {}, b {};
    GetSysTime(&a);
    EXPECT_EQ(a.tv_secs, rt_test::SecondsSince1978({2026, 12, 21, 9, 30}));
    EXPECT_EQ(a.tv_micro, 250000u);
    rt_test::Clock::Advance(90, 800000);
    GetSysTime(&b);
    EXPECT_EQ(b.tv_secs, a.tv_secs + 91);
    EXPECT_EQ(b.tv_micro, 50000u);
}

TEST_F(Testkit, FileFaultFailsTheNthWriteOnce) {
    BPTR fh = Open("T:fault", MODE_NEWFILE);
    ASSERT_NE(fh, 0u);
    rt_test::FileFault::FailWrite(2);
    EXPECT_EQ(Write(fh, "a", 1), 1);
    EXPECT_EQ(Write(fh, "b", 1), -1);
    EXPECT_EQ(Write(fh, "c", 1), 1);
    rt_test::FileFault::FailClose();
    EXPECT_FALSE(Close(fh));
}

// A window's process as the program has one: its window, a port of its own for commands other processes post
// to it, and a timer request; it counts what it has handled. A command can be one it hands on to a second
// process, without a window, whose work takes a while, and waits for that one's answer.
struct Command {
    struct Message msg;
    bool handOn;
};

struct WindowProcess {
    std::atomic<int> commands {0}, picks {0}, timers {0};
    struct Window *window = nullptr;
    struct MsgPort *commandPort = nullptr, *helperPort = nullptr;
    struct Task *tester = nullptr;
    LONG readySignal = -1;
    struct Command quit {}, quitHelper {};

    // the second process: each message is 50 ms of work, then its answer
    static void helperMain(APTR arg) {
        auto *self = static_cast<WindowProcess *>(arg);
        self->helperPort = CreateMsgPort();
        Signal(self->tester, 1UL << self->readySignal);
        if (!self->helperPort) return;
        for (bool quit = false; !quit;) {
            WaitPort(self->helperPort);
            while (struct Message *m = GetMsg(self->helperPort)) {
                if (m == &self->quitHelper.msg) {
                    quit = true;   // answered last: the test's record goes once it has the answer
                    continue;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ReplyMsg(m);
            }
        }
        DeleteMsgPort(self->helperPort);
        ReplyMsg(&self->quitHelper.msg);
    }

    void handOn(struct MsgPort *answers) {
        struct Message work {};
        work.mn_ReplyPort = answers;
        work.mn_Length = sizeof work;
        PutMsg(helperPort, &work);
        while (GetMsg(answers) != &work) WaitPort(answers);
    }

    static void main(APTR arg) {
        auto *self = static_cast<WindowProcess *>(arg);
        const struct TagItem tags[] = {{WA_Left, 20},           {WA_Top, 20},        {WA_InnerWidth, 120},
                                       {WA_InnerHeight, 60},    {WA_IDCMP, IDCMP_MENUPICK}, {TAG_DONE, 0}};
        self->window = OpenWindowTagList(nullptr, tags);
        self->commandPort = CreateMsgPort();
        struct MsgPort *answers = CreateMsgPort();
        struct MsgPort *timerPort = CreateMsgPort();
        auto *timer = reinterpret_cast<struct TimeRequest *>(CreateIORequest(timerPort, sizeof(struct TimeRequest)));
        const bool timerOpen = timer && OpenDevice(TIMERNAME, UNIT_MICROHZ, &timer->tr_node, 0) == 0;
        if (timerOpen) {   // due a millisecond on
            timer->tr_node.io_Command = TR_ADDREQUEST;
            timer->tr_time = {0, 1000};
            SendIO(&timer->tr_node);
        }
        Signal(self->tester, 1UL << self->readySignal);
        if (!self->window || !self->commandPort || !answers || !timerOpen) return;
        const ULONG windowSig = 1UL << self->window->UserPort->mp_SigBit,
                    commandSig = 1UL << self->commandPort->mp_SigBit, timerSig = 1UL << timerPort->mp_SigBit;
        for (bool quit = false; !quit;) {
            const ULONG got = Wait(windowSig | commandSig | timerSig);
            if (got & windowSig)
                while (auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(self->window->UserPort))) {
                    if (im->Class == IDCMP_MENUPICK) self->picks++;
                    ReplyMsg(&im->ExecMessage);
                }
            if (got & commandSig)
                while (auto *c = reinterpret_cast<struct Command *>(GetMsg(self->commandPort))) {
                    if (c == &self->quit) {
                        quit = true;   // answered last, as the second process's
                        continue;
                    }
                    if (c->handOn) self->handOn(answers);
                    self->commands++;
                    ReplyMsg(&c->msg);
                }
            if ((got & timerSig) && CheckIO(&timer->tr_node)) {
                WaitIO(&timer->tr_node);
                self->timers++;
            }
        }
        if (!CheckIO(&timer->tr_node)) AbortIO(&timer->tr_node);
        WaitIO(&timer->tr_node);
        CloseDevice(&timer->tr_node);
        DeleteIORequest(&timer->tr_node);
        DeleteMsgPort(timerPort);
        DeleteMsgPort(answers);
        DeleteMsgPort(self->commandPort);
        CloseWindow(self->window);
        ReplyMsg(&self->quit.msg);
    }
};

class TestkitSettle : public rt_test::SysrootFixture {};

// Settle returns once what was posted before it has been handled, by whatever way it went: a command put on
// a port of the window's process that is not its window port, one that process hands on to a second process
// and waits for, a timer request the frozen clock made due, a menu pick. Each is posted inside Forbid, where
// the process's wake-up waits until the lock goes, and Settle is called there: the process has been told but
// has not run yet when Settle first looks, as on a loaded machine, and it can only run once Settle waits.
TEST_F(TestkitSettle, WhatWasPostedBeforeSettleHasRunWhenItReturns) {
    rt_test::Clock::Freeze({2026, 12, 28, 9, 0});
    WindowProcess wp;
    wp.tester = FindTask(nullptr);
    wp.readySignal = AllocSignal(-1);
    ASSERT_GE(wp.readySignal, 0);
    struct MsgPort *replies = CreateMsgPort();
    ASSERT_NE(replies, nullptr);
    ASSERT_NE(rt_CreateProcess("second process", &WindowProcess::helperMain, &wp, 0), nullptr);
    Wait(1UL << wp.readySignal);
    ASSERT_NE(wp.helperPort, nullptr);
    ASSERT_NE(rt_CreateProcess("window process", &WindowProcess::main, &wp, 0), nullptr);
    Wait(1UL << wp.readySignal);
    ASSERT_NE(wp.window, nullptr);
    ASSERT_NE(wp.commandPort, nullptr);
    rt_test::Settle();

    struct Command command {}, handed {};
    for (struct Command *c : {&command, &handed, &wp.quit, &wp.quitHelper}) {
        c->msg.mn_ReplyPort = replies;
        c->msg.mn_Length = sizeof *c;
    }
    handed.handOn = true;
    const struct {
        const char *what;
        std::function<void()> post;
        std::atomic<int> &handled;
    } cases[] = {
        {"a command on the process's own port", [&] { PutMsg(wp.commandPort, &command.msg); }, wp.commands},
        {"a command handed on to a second process", [&] { PutMsg(wp.commandPort, &handed.msg); }, wp.commands},
        {"a timer request come due", [] { rt_test::Clock::Advance(0, 1000); }, wp.timers},
        {"a menu pick", [&] { ASSERT_TRUE(rt_test::PostMenuPick(wp.window, MENUNULL)); }, wp.picks},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = c.handled.load();
        Forbid();
        c.post();
        rt_test::Settle();
        const int after = c.handled.load();
        Permit();
        EXPECT_EQ(after, before + 1);
    }
    EXPECT_EQ(GetMsg(replies), &command.msg);
    EXPECT_EQ(GetMsg(replies), &handed.msg);

    PutMsg(wp.commandPort, &wp.quit.msg);
    PutMsg(wp.helperPort, &wp.quitHelper.msg);
    for (int answers = 0; answers < 2;) {
        WaitPort(replies);
        while (GetMsg(replies)) ++answers;
    }
    DeleteMsgPort(replies);
    FreeSignal(wp.readySignal);
}

TEST(TestkitClock, DatesCountFrom1978InLocalTime) {
    EXPECT_EQ(rt_test::SecondsSince1978({1978, 1, 1}), 0u);
    EXPECT_EQ(rt_test::SecondsSince1978({1978, 1, 2, 0, 0, 1}), 86401u);
    EXPECT_EQ(rt_test::SecondsSince1978({1980, 3, 1}), (365u + 365u + 31u + 29u) * 86400u);   // 1980 leaps
    EXPECT_EQ(rt_test::SecondsSince1978({2026, 12, 21, 9, 30}), 17886u * 86400u + 9u * 3600u + 30u * 60u);
}

} // namespace
