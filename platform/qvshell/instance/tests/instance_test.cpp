// The instance, processes and IPC of qvshell.library, in one OS process: launches and the window count,
// broadcasts, the end of a run, IPC ports, the application list's lock file and the instance socket.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common.h"
#include "plat/intuition.h"
#include "instance/wire.h"
#include "testkit/fixture.h"

struct QvShellBase *QvShellBase = nullptr;

namespace {

using probe::g;
namespace wire = qvs::wire;

int threadCount() {
    int n = 0;
    if (DIR *d = opendir("/proc/self/task")) {
        while (struct dirent *e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

// Threads end a moment after their task left exec's list; wait for the kernel to agree (bounded).
bool threadsBackTo(int n) {
    for (int i = 0; i < 500; ++i) {
        if (threadCount() <= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class Instance : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        g.~Counters();
        new (&g) probe::Counters();
    }
    void TearDown() override {
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }

    // main's part up to RunShellApp: the instance, holding its lock, as the program leaves it.
    struct ShellApp *NewInstance(bool add = true) {
        port_ = CreateIPCPort(nullptr, 0, 0);
        IPTR key = LockShellList(SHELLLIST_APPS);
        struct ShellApp *app = FindShellApp("Scribora");
        EXPECT_EQ(app, nullptr);
        app = CreateShellApp("Scribora", "Scribora_Process", port_, reinterpret_cast<APTR>(probe::WindowEntry));
        if (app && add) {
            EXPECT_TRUE(AddShellApp(app));
        }
        if (app) LockShellApp(app);
        UnlockShellList(key);
        return app;
    }
    void Launch(struct ShellApp *app, void (*entry)(), IPTR data = 0) {
        ASSERT_NE(SendIPCMsg(&app->sa_LaunchBlock, port_, port_, IPCCMD_LAUNCH, UQUAD(entry), data, 0, 0), nullptr);
    }
    void OpenWindow(struct ShellApp *app, BPTR doc = 0) {
        ASSERT_NE(SendIPCMsg(&app->sa_LaunchBlock, port_, port_, IPCCMD_OPENWINDOW, doc, 0, 0, 0), nullptr);
    }
    std::string SocketPath() const { return RuntimeDir() + "/scribora/Scribora.sock"; }

    struct MsgPort *port_ = nullptr;
};

// ---- launches, the window count and the end of a run --------------------------------------------

// A window that broadcasts SHUTDOWN while it is a target gets its reply at once and then closes on its
// own copy; the tool-window server ends before RunShellApp returns; main's document went to the window.
TEST_F(Instance, ShutdownBroadcastFromATargetEndsTheRunWithTheToolServerGone) {
    std::fclose(std::fopen((HomeDir() + "/a.sb").c_str(), "w"));
    BPTR doc = Lock("Home:a.sb", SHARED_LOCK);
    ASSERT_NE(doc, 0);
    g.broadcastAt = 1;
    struct ShellApp *app = NewInstance();
    ASSERT_NE(app, nullptr);
    Launch(app, probe::ToolEntry);
    OpenWindow(app, doc);
    app->sa_LaunchBlock.sa_WindowCount++;

    LONG taken = RunShellApp(app);
    EXPECT_TRUE(g.toolEnded.load());
    EXPECT_NE(taken, 0);                        // the window took main's document lock
    EXPECT_EQ(g.windowUnlocks.load(), 1);
    EXPECT_EQ(g.broadcastResult.load(), 0);     // replied before it was forwarded
    EXPECT_EQ(g.hookCalls.load(), 1);           // the window's; the server filled none
    EXPECT_EQ(g.quitBroadcasts.load(), 1);
    EXPECT_EQ(g.windowsEnded.load(), 1);
    EXPECT_EQ(app->sa_LaunchBlock.sa_WindowCount, 0);
    EXPECT_EQ(app->sa_Lock.ss_NestCount, 0);    // main's level was released
    DeleteShellApp(app);
    BPTR x = Lock("Home:a.sb", EXCLUSIVE_LOCK);  // nothing of this process holds the document any more
    EXPECT_NE(x, 0);
    UnLock(x);
}

unsigned g_seed;

struct ShellApp *g_app;

// Asks for 10 more windows the way a window command does (IPCCMD_LAUNCH at the window entry), then closes
// every window once all 20 are up, in an order of the seed, from a process of its own.
void closeWindows() {
    struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
    for (int i = 0; i < 10; ++i) {
        struct qvIPCM *m = SendIPCMsg(&g_app->sa_LaunchBlock, reply, g_app->sa_Port, IPCCMD_LAUNCH,
                                      UQUAD(probe::WindowEntry), 0, 0, 0);
        WaitPort(reply);
        GetMsg(reply);
        if (m->im_Res1 != 0) g.wrongKinds++;
        FreeIPCMsg(m);
    }
    for (int i = 0; i < 2000 && g.windowsOpened.load() < 20; ++i) rt_WaitTimeout(0, 2000);
    std::vector<struct MsgPort *> ports;
    Forbid();
    ports.assign(g.ports, g.ports + g.portCount);
    Permit();
    std::shuffle(ports.begin(), ports.end(), std::mt19937(g_seed));
    for (struct MsgPort *p : ports) {
        if (!SendIPCMsg(nullptr, reply, p, IPCCMD_SHUTDOWN, 0, 0, 0, 0)) continue;
        WaitPort(reply);
        FreeIPCMsg(reinterpret_cast<struct qvIPCM *>(GetMsg(reply)));
    }
    DeleteIPCPort(reply);
}

// 20 windows (10 asked for by main, 10 by IPCCMD_LAUNCH), closed from another process in random order: the
// count comes back to 0, every window and the tool server have ended, and no thread of the run is left.
TEST_F(Instance, TwentyWindowsClosedInRandomOrder) {
    int baseline = threadCount();
    struct ShellApp *app = NewInstance();
    ASSERT_NE(app, nullptr);
    Launch(app, probe::ToolEntry);
    for (int i = 0; i < 10; ++i) OpenWindow(app);
    app->sa_LaunchBlock.sa_WindowCount++;   // main counts its first window only
    g_app = app;

    g_seed = std::random_device {}();
    SCOPED_TRACE(g_seed);
    ASSERT_NE(StartProcess("closer", 0, reinterpret_cast<APTR>(closeWindows), 0), nullptr);

    RunShellApp(app);
    EXPECT_EQ(g.windowsOpened.load(), 20);
    EXPECT_EQ(g.windowsEnded.load(), 20);
    EXPECT_EQ(g.windowSequences.load(), (1ULL << 20) - 1);   // 1 to 20
    EXPECT_EQ(g.wrongKinds.load(), 0);
    EXPECT_TRUE(g.toolEnded.load());
    EXPECT_EQ(app->sa_LaunchBlock.sa_WindowCount, 0);
    DeleteShellApp(app);
    EXPECT_TRUE(threadsBackTo(baseline)) << threadCount() << " threads, " << baseline << " before";
}

// A process that ends without taking its LaunchMsg: the request is answered "not taken", main keeps its
// lock, and the run still ends.
TEST_F(Instance, AWindowThatNeverTakesItsLaunchLeavesTheLockWithMain) {
    std::fclose(std::fopen((HomeDir() + "/b.sb").c_str(), "w"));
    BPTR doc = Lock("Home:b.sb", SHARED_LOCK);
    struct ShellApp *app = NewInstance(false);
    ASSERT_NE(app, nullptr);
    app->sa_LaunchEntry = reinterpret_cast<APTR>(probe::CarelessEntry);
    OpenWindow(app, doc);
    app->sa_LaunchBlock.sa_WindowCount++;
    EXPECT_EQ(RunShellApp(app), 0);
    EXPECT_EQ(app->sa_LaunchBlock.sa_WindowCount, 0);
    EXPECT_TRUE(Debug().Contains("ended without taking its LaunchMsg"));
    DeleteShellApp(app);
    UnLock(doc);   // still main's
}

// Without a window entry no process can start: main's request is answered 1 and its count taken back.
TEST_F(Instance, ALaunchThatCannotStartIsAnsweredAndUncounted) {
    struct ShellApp *app = NewInstance(false);
    ASSERT_NE(app, nullptr);
    app->sa_LaunchEntry = nullptr;
    OpenWindow(app);
    app->sa_LaunchBlock.sa_WindowCount++;
    EXPECT_EQ(RunShellApp(app), 0);
    EXPECT_EQ(app->sa_LaunchBlock.sa_WindowCount, 0);
    EXPECT_TRUE(Debug().Contains("no process for a launch"));
    DeleteShellApp(app);
}

TEST_F(Instance, NoWindowAskedForEndsAtOnce) {
    struct ShellApp *app = NewInstance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(RunShellApp(app), 0);
    EXPECT_EQ(app->sa_Lock.ss_NestCount, 0);
    DeleteShellApp(app);
}

// What the program leaves to DeleteShellApp: the free hook runs with the record, requests still queued on
// the port are answered "not done", the program's own screen is closed and the public-screen signal freed.
TEST_F(Instance, DeleteShellAppTakesWhatTheProgramLeftToIt) {
    struct ShellApp *app = NewInstance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(RunShellApp(app), 0);
    static struct ShellApp *freedWith;
    freedWith = nullptr;
    app->sa_FreeShared = [](struct ShellApp *a) { freedWith = a; };
    struct TagItem st[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 3}, {SA_PubName, IPTR("ScriboraPubScreen")},
                           {TAG_DONE, 0}};
    struct Screen *screen = OpenScreenTagList(nullptr, st);
    ASSERT_NE(screen, nullptr);
    PubScreenStatus(screen, 0);
    app->sa_Screen = screen;
    app->sa_Flags |= SAF_OWNSCREEN;
    app->sa_PubSigBit = AllocSignal(-1);
    ASSERT_GE(app->sa_PubSigBit, 0);
    LONG bit = app->sa_PubSigBit;
    struct MsgPort *mine = CreateIPCPort(nullptr, 0, 0);
    ASSERT_NE(SendIPCMsg(nullptr, mine, app->sa_Port, IPCCMD_OPENWINDOW, 0, 0, 0, 0), nullptr);

    DeleteShellApp(app);
    EXPECT_EQ(freedWith, app);
    auto *back = reinterpret_cast<struct qvIPCM *>(GetMsg(mine));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->im_Res1, 1);
    FreeIPCMsg(back);
    DeleteIPCPort(mine);
    EXPECT_EQ(LockPubScreen("ScriboraPubScreen"), nullptr);
    EXPECT_EQ(AllocSignal(bit), bit);   // free again
    FreeSignal(bit);
}

// ---- ports, messages, processes -------------------------------------------------------------------

TEST_F(Instance, MessagesAndPorts) {
    struct MsgPort *mine = CreateIPCPort(nullptr, 0, 0);
    struct MsgPort *other = CreateIPCPort(nullptr, 0, 0);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(SendIPCMsg(nullptr, mine, nullptr, 1, 0, 0, 0, 0), nullptr);   // no destination

    struct qvIPCM *m = SendIPCMsg(nullptr, mine, other, 77, 1, 2, 3, 0x123456789ULL);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->im_Message.mn_Node.ln_Name, "qvIPCM");
    EXPECT_EQ(m->im_Message.mn_ReplyPort, mine);
    EXPECT_EQ(m->im_Arg3, 0x123456789ULL);
    // what is still queued when a port goes is answered "not done"
    DeleteIPCPort(other);
    struct qvIPCM *back = reinterpret_cast<struct qvIPCM *>(GetMsg(mine));
    ASSERT_EQ(back, m);
    EXPECT_EQ(back->im_Message.mn_Node.ln_Type, NT_REPLYMSG);
    EXPECT_EQ(back->im_Res1, 1);
    FreeIPCMsg(back);
    DeleteIPCPort(mine);

    struct Message plain {};
    FreeIPCMsg(reinterpret_cast<struct qvIPCM *>(&plain));   // not one of ours: logged, left alone
    EXPECT_TRUE(Debug().Contains("is not a message of SendIPCMsg"));
}

// StartProcess returns with the process's own port usable: a message put there at once is read.
TEST_F(Instance, StartProcessReturnsWithItsPort) {
    static struct MsgPort *reply;
    reply = CreateMsgPort();
    auto entry = [] {
        auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
        WaitPort(&me->pr_MsgPort);
        ReplyMsg(GetMsg(&me->pr_MsgPort));
    };
    static void (*fn)() = entry;
    struct Process *p = StartProcess("Scribora_Speller.001", 0, reinterpret_cast<APTR>(fn), 81920);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->pr_Task.tc_Node.ln_Name, "Scribora_Speller.001");
    struct Message m {};
    m.mn_ReplyPort = reply;
    PutMsg(&p->pr_MsgPort, &m);
    EXPECT_EQ(WaitPort(reply), &m);
    GetMsg(reply);
    DeleteMsgPort(reply);
    EXPECT_EQ(StartProcess("none", 0, nullptr, 0), nullptr);
}

// ---- the application list and its lock file -------------------------------------------------------

TEST_F(Instance, ApplicationListHoldsTheLockFileWhileLockedAndNests) {
    std::string file = RuntimeDir() + "/scribora/apps.lock";
    auto othersCanLock = [&] {
        int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) close(fd);
        return free;
    };
    IPTR outer = LockShellList(SHELLLIST_APPS);
    EXPECT_EQ(outer, IPTR(SHELLLIST_APPS));
    IPTR inner = LockShellList(SHELLLIST_APPS);
    EXPECT_FALSE(othersCanLock());
    UnlockShellList(inner);
    EXPECT_FALSE(othersCanLock());
    UnlockShellList(outer);
    EXPECT_TRUE(othersCanLock());
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// ---- the instance socket ----------------------------------------------------------------------------

int connectTo(const std::string &path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un sa {};
    sa.sun_family = AF_UNIX;
    std::strncpy(sa.sun_path, path.c_str(), sizeof sa.sun_path - 1);
    if (connect(fd, reinterpret_cast<struct sockaddr *>(&sa), sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(Instance, AddShellAppListensOnAPrivateSocketAndReplacesAStaleOne) {
    // a socket file nobody accepts on, as a crashed instance leaves it
    {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        struct sockaddr_un sa {};
        sa.sun_family = AF_UNIX;
        std::strncpy(sa.sun_path, SocketPath().c_str(), sizeof sa.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<struct sockaddr *>(&sa), sizeof sa), 0);
        close(fd);
    }
    EXPECT_EQ(FindShellApp("Scribora"), nullptr);   // the stale socket is no instance
    struct ShellApp *app = NewInstance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(FindShellApp("Scribora"), app);       // in this process, the record itself
    struct stat st {};
    ASSERT_EQ(lstat(SocketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((RuntimeDir() + "/scribora").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    int fd = connectTo(SocketPath());
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    struct ShellApp *twin = CreateShellApp("Scribora", "x", nullptr, nullptr);
    EXPECT_FALSE(AddShellApp(twin));   // one of a name per process
    DeleteShellApp(twin);
    EXPECT_EQ(RunShellApp(app), 0);
    EXPECT_LT(connectTo(SocketPath()), 0);   // the run stopped accepting before it returned
    DeleteShellApp(app);
    EXPECT_NE(lstat(SocketPath().c_str(), &st), 0);
}

// A stand-in for a running instance in another process: it answers each request with `answer`, or closes
// the connection unanswered when `answer` is negative, and keeps what it was sent.
class FakeInstance {
public:
    FakeInstance(const std::string &path, int64_t answer) : answer_(answer) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        struct sockaddr_un sa {};
        sa.sun_family = AF_UNIX;
        std::strncpy(sa.sun_path, path.c_str(), sizeof sa.sun_path - 1);
        ok_ = bind(fd_, reinterpret_cast<struct sockaddr *>(&sa), sizeof sa) == 0 && listen(fd_, 4) == 0;
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeInstance() { stop(); }
    void stop() {
        if (!thread_.joinable()) return;
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        close(fd_);
    }
    bool ok() const { return ok_; }
    std::vector<wire::Request> received;   // read after stop()

private:
    void serve() {
        for (;;) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            uint8_t h[wire::kHeaderSize];
            wire::Request r;
            uint32_t n = 0;
            if (wire::ReadFull(c, h, sizeof h, 5000) && wire::ParseHeader(h, r, n, nullptr)) {
                std::string p(n, '\0');
                if (n) wire::ReadFull(c, p.data(), n, 5000);
                r.path = p;
                received.push_back(r);
                uint8_t a[wire::kReplySize];
                wire::EncodeReply(answer_, a);
                if (answer_ >= 0) wire::WriteFull(c, a, sizeof a);
            }
            close(c);
        }
    }
    int fd_ = -1;
    bool ok_ = false;
    int64_t answer_;
    std::thread thread_;
};

// A second start's side: the proxy sends the document as its canonical host path, and releases the
// caller's lock only when the running instance took the document; a connection closed unanswered gives
// a non-zero result and the caller keeps its lock.
TEST_F(Instance, TheProxyReleasesTheCallersLockOnlyWhenTheInstanceTookIt) {
    std::fclose(std::fopen((HomeDir() + "/d.sb").c_str(), "w"));
    char canon[4096];
    ASSERT_NE(realpath((HomeDir() + "/d.sb").c_str(), canon), nullptr);
    auto heldHere = [] {
        BPTR x = Lock("Home:d.sb", EXCLUSIVE_LOCK);
        UnLock(x);
        return x == 0;
    };
    struct MsgPort *mine = CreateIPCPort(nullptr, 0, 0);
    auto ask = [&](struct ShellApp *proxy, BPTR doc) {
        struct qvIPCM *m = SendIPCMsg(&proxy->sa_LaunchBlock, mine, proxy->sa_Port, IPCCMD_OPENWINDOW, doc, 0, 0, 0);
        EXPECT_NE(m, nullptr);
        if (!m) return QUAD(-1);
        WaitPort(mine);
        GetMsg(mine);
        QUAD res = m->im_Res1;
        FreeIPCMsg(m);
        return res;
    };
    for (int64_t answer : {int64_t(-1), int64_t(0)}) {
        SCOPED_TRACE(answer);
        unlink(SocketPath().c_str());
        FakeInstance other(SocketPath(), answer);
        ASSERT_TRUE(other.ok());
        struct ShellApp *proxy = FindShellApp("Scribora");
        ASSERT_NE(proxy, nullptr);
        EXPECT_NE(proxy->sa_Port, nullptr);
        LockShellApp(proxy);     // harmless on a proxy
        UnlockShellApp(proxy);
        BPTR doc = Lock("Home:d.sb", SHARED_LOCK);
        ASSERT_NE(doc, 0);
        QUAD res = ask(proxy, doc);
        DeleteShellApp(proxy);
        other.stop();
        if (answer < 0) {
            EXPECT_NE(res, 0);
            EXPECT_TRUE(heldHere());   // still the caller's, to release itself
            UnLock(doc);
        } else {
            EXPECT_EQ(res, 0);
            EXPECT_FALSE(heldHere());  // released once, by the proxy
        }
        ASSERT_EQ(other.received.size(), 1u);
        EXPECT_EQ(other.received[0].command, ULONG(IPCCMD_OPENWINDOW));
        EXPECT_EQ(other.received[0].flags, wire::kFlagPath);
        EXPECT_EQ(other.received[0].words[0], 0u);   // no lock word crosses
        EXPECT_EQ(other.received[0].path, canon);
    }
    // the instance gone altogether: FindShellApp finds nothing
    EXPECT_EQ(FindShellApp("Scribora"), nullptr);
    DeleteIPCPort(mine);
}

// A document request from the socket: the listener locks the path here, posts the request to the
// application port and answers with the result.
TEST_F(Instance, ADocumentRequestFromTheSocketReachesTheApplicationPort) {
    std::fclose(std::fopen((HomeDir() + "/c.sb").c_str(), "w"));
    char canon[4096];
    ASSERT_NE(realpath((HomeDir() + "/c.sb").c_str(), canon), nullptr);
    struct ShellApp *app = NewInstance();
    ASSERT_NE(app, nullptr);
    int fd = connectTo(SocketPath());
    ASSERT_GE(fd, 0);
    wire::Request r;
    r.command = IPCCMD_OPENWINDOW;
    r.flags = wire::kFlagPath;
    r.path = canon;
    auto frame = wire::EncodeRequest(r);
    ASSERT_TRUE(wire::WriteFull(fd, frame.data(), frame.size()));

    auto *m = reinterpret_cast<struct qvIPCM *>(WaitPort(port_));
    GetMsg(port_);
    ASSERT_EQ(m->im_Command, ULONG(IPCCMD_OPENWINDOW));
    char host[4096];
    ASSERT_TRUE(rt_HostPathFromLock(BPTR(m->im_Arg0), host, sizeof host));
    EXPECT_STREQ(host, canon);
    UnLock(BPTR(m->im_Arg0));   // taken
    m->im_Res1 = 0;
    ReplyMsg(&m->im_Message);

    uint8_t answer[wire::kReplySize];
    int64_t result = -1;
    ASSERT_TRUE(wire::ReadFull(fd, answer, sizeof answer, 5000));
    ASSERT_TRUE(wire::ParseReply(answer, sizeof answer, result));
    EXPECT_EQ(result, 0);
    close(fd);
    EXPECT_EQ(RunShellApp(app), 0);
    DeleteShellApp(app);
}

// Whatever does not parse is dropped and logged, and nothing reaches the application port; a well-formed
// request for anything but a document is refused.
TEST_F(Instance, SocketMessagesThatDoNotParseAreDropped) {
    struct ShellApp *app = NewInstance();
    ASSERT_NE(app, nullptr);
    wire::Request ok;
    ok.command = IPCCMD_OPENWINDOW;
    ok.flags = wire::kFlagPath;
    ok.path = "/tmp";
    auto good = wire::EncodeRequest(ok);
    auto with = [&](size_t at, uint8_t v) {
        auto f = good;
        f[at] = v;
        return f;
    };
    auto withPath = [&](const std::string &p) {
        wire::Request r = ok;
        r.path = p;
        return wire::EncodeRequest(r);
    };
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *why;
    } cases[] = {
        {"garbage", {'h', 'e', 'l', 'l', 'o', '\n'}, "incomplete message"},
        {"magic", with(0, 'X'), "bad magic"},
        {"version", with(4, 9), "unknown version"},
        {"flags", with(12, 3), "unknown flags"},
        {"huge path", with(50, 0x10), "path too long"},
        {"path without flag", with(12, 0), "path and flag disagree"},
        {"relative", withPath("tmp/x"), "relative path"},
        {"dots", withPath("/tmp/../etc"), "dot part in path"},
        {"empty part", withPath("/tmp//x"), "empty path part"},
        {"NUL", withPath(std::string("/tmp/a\0b", 8)), "NUL in path"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 2), "incomplete message"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Debug().Clear();
        int fd = connectTo(SocketPath());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(wire::WriteFull(fd, c.bytes.data(), c.bytes.size()));
        shutdown(fd, SHUT_WR);
        uint8_t b;
        EXPECT_LE(read(fd, &b, 1), 0);   // closed (or reset, with bytes unread) without an answer
        close(fd);
        EXPECT_TRUE(Debug().Contains(std::string("message dropped: ") + c.why)) << Debug().Lines().size();
        EXPECT_EQ(GetMsg(port_), nullptr);
    }
    wire::Request launch;
    launch.command = IPCCMD_LAUNCH;
    launch.words[0] = 0x401000;
    auto frame = wire::EncodeRequest(launch);
    int fd = connectTo(SocketPath());
    ASSERT_TRUE(wire::WriteFull(fd, frame.data(), frame.size()));
    uint8_t answer[wire::kReplySize];
    int64_t result = 0;
    ASSERT_TRUE(wire::ReadFull(fd, answer, sizeof answer, 5000));
    ASSERT_TRUE(wire::ParseReply(answer, sizeof answer, result));
    EXPECT_EQ(result, 1);
    close(fd);
    EXPECT_TRUE(Debug().Contains("command 4 refused"));
    EXPECT_EQ(GetMsg(port_), nullptr);
    EXPECT_EQ(RunShellApp(app), 0);
    DeleteShellApp(app);
}

TEST(InstanceWire, PeerUidIsChecked) {
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    EXPECT_TRUE(wire::PeerIsUser(sv[0], geteuid()));
    EXPECT_FALSE(wire::PeerIsUser(sv[0], geteuid() + 1));
    close(sv[0]);
    close(sv[1]);
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    EXPECT_FALSE(wire::PeerIsUser(pipefd[0], geteuid()));   // not a socket
    close(pipefd[0]);
    close(pipefd[1]);
}

TEST(InstanceWire, UnixSocketsBindConnectAndRefuseWhatDoesNotFit) {
    char dir[] = "/tmp/qvwireXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/s.sock";
    errno = 0;
    EXPECT_LT(wire::ConnectUnix(path), 0);   // nobody there yet
    EXPECT_EQ(errno, ENOENT);
    int l = wire::BindUnix(path, SOCK_NONBLOCK);
    ASSERT_GE(l, 0);
    EXPECT_TRUE(fcntl(l, F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(fcntl(l, F_GETFD) & FD_CLOEXEC);
    ASSERT_EQ(listen(l, 1), 0);
    EXPECT_LT(wire::BindUnix(path), 0);   // taken
    EXPECT_EQ(errno, EADDRINUSE);
    int c = wire::ConnectUnix(path);
    ASSERT_GE(c, 0);
    EXPECT_TRUE(wire::PeerIsUser(c, geteuid()));
    close(c);
    close(l);
    unlink(path.c_str());
    rmdir(dir);
    for (size_t n : {size_t(108), size_t(300)}) {   // sun_path holds 107 bytes and the NUL
        errno = 0;
        EXPECT_LT(wire::ConnectUnix("/" + std::string(n - 1, 'd')), 0) << n;
        EXPECT_EQ(errno, ENAMETOOLONG) << n;
        EXPECT_LT(wire::BindUnix("/" + std::string(n - 1, 'd')), 0) << n;
        EXPECT_EQ(errno, ENAMETOOLONG) << n;
    }
}

TEST(InstanceWire, SocketPathsFitAndNamesArePlain) {
    std::string out;
    const char *why = nullptr;
    EXPECT_TRUE(wire::SocketPath("/run/user/1000/scribora", "Scribora", out, &why));
    EXPECT_EQ(out, "/run/user/1000/scribora/Scribora.sock");
    EXPECT_TRUE(wire::SocketPath("/" + std::string(92, 'd'), "Scribora", out, &why));    // 107 bytes
    EXPECT_EQ(out.size(), 107u);
    EXPECT_FALSE(wire::SocketPath("/" + std::string(93, 'd'), "Scribora", out, &why));   // 108
    EXPECT_STREQ(why, "socket path longer than 107 bytes");
    for (const char *bad : {"", "../x", "a/b", ".hidden", "sp ace"}) EXPECT_FALSE(wire::SocketPath("/d", bad, out, &why)) << bad;
}

} // namespace
