// Hosts and ports: names, sockets, the window's side of a command, error reports, teardown.
#include "rexx_fixture.h"

#include "testkit/input.h"


#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

using rexx_test::RexxFixture;
using rexx_test::TestWindow;

namespace {

class RexxHost : public RexxFixture {
protected:
    std::string socketOf(const std::string &port) { return RuntimeDir() + "/scribora/rexx/" + port; }
};

TEST_F(RexxHost, PortsTakeTheFirstFreeNumberAndGiveItBackWhenTheWindowCloses) {
    TestWindow &a = Open();
    TestWindow &b = Open();
    EXPECT_EQ(a.port, "Scribo.1");
    EXPECT_EQ(b.port, "Scribo.2");
    Forbid();
    EXPECT_NE(FindPort("Scribo.1"), nullptr);
    Permit();
    Close(a);
    Forbid();
    EXPECT_EQ(FindPort("Scribo.1"), nullptr);
    Permit();
    struct stat st {};
    EXPECT_NE(lstat(socketOf("Scribo.1").c_str(), &st), 0) << "the socket goes with the port";
    TestWindow &c = Open();
    EXPECT_EQ(c.port, "Scribo.1");
}

TEST_F(RexxHost, SocketsAre0600InA0700DirectoryAndAStaleOneIsReplaced) {
    // a socket nobody accepts on, left by a program that died
    ASSERT_EQ(mkdir((RuntimeDir() + "/scribora/rexx").c_str(), 0700), 0);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un sa {};
    sa.sun_family = AF_UNIX;
    std::strcpy(sa.sun_path, socketOf("Scribo.1").c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<struct sockaddr *>(&sa), sizeof sa), 0);
    close(fd);
    // one that accepts: another instance holds Scribo.2
    int live = socket(AF_UNIX, SOCK_STREAM, 0);
    std::strcpy(sa.sun_path, socketOf("Scribo.2").c_str());
    ASSERT_EQ(bind(live, reinterpret_cast<struct sockaddr *>(&sa), sizeof sa), 0);
    ASSERT_EQ(listen(live, 4), 0);

    TestWindow &a = Open();
    TestWindow &b = Open();
    EXPECT_EQ(a.port, "Scribo.1");
    EXPECT_EQ(b.port, "Scribo.3");
    struct stat st {};
    ASSERT_EQ(lstat((RuntimeDir() + "/scribora/rexx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const char *p : {"Scribo.1", "Scribo.3"}) {
        ASSERT_EQ(lstat(socketOf(p).c_str(), &st), 0) << p;
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
    close(live);
}

// The stage's acceptance, on the window's side: the name as written, an empty argument string, RC 0.
TEST_F(RexxHost, AScriptCommandReachesTheHookAndItsRcComesBack) {
    TestWindow &w = Open();
    ASSERT_TRUE(RunLine(w, "wintofront; say rc"));
    ASSERT_EQ(w.count(), 1u);
    EXPECT_EQ(w.last().name, "WINTOFRONT");
    EXPECT_EQ(w.last().args, "");
    EXPECT_EQ(w.last().flags, 0u);
    auto said = Said(w);
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[said.size() - 2], "0");
}

TEST_F(RexxHost, ASyntaxErrorIsReportedOnceOnTheWindowsProcess) {
    TestWindow &w = Open();
    ASSERT_TRUE(SendARexxCommand(w.host, "say 'x'; say 1 +", REXXF_COMMANDLINE));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lk(w.lock);
        return !w.errors.empty();
    }));
    rt_WaitTimeout(0, 100000);
    std::lock_guard<std::mutex> lk(w.lock);
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_EQ(w.errors[0].first, 64);   // Regina's number for an error found while parsing
    EXPECT_EQ(w.errors[0].second, 20);
    EXPECT_EQ(w.errorsElsewhere.load(), 0);
}

TEST_F(RexxHost, AScriptThatEndsWithARcReportsNothing) {
    TestWindow &w = Open();
    ASSERT_TRUE(SendARexxCommand(w.host, "say 'end'; exit 5", REXXF_COMMANDLINE));
    ASSERT_TRUE(WaitFor([&] { return Debug().Contains("[REXX] " + w.port + ": end"); }));
    rt_WaitTimeout(0, 100000);
    std::lock_guard<std::mutex> lk(w.lock);
    EXPECT_TRUE(w.errors.empty());
}

TEST_F(RexxHost, AScriptFileIsReadByTheHostAndParseSourceNamesIt) {
    std::ofstream(HomeDir() + "/macro.rexx") << "/* a macro */\nparse source . . name\nsay name\n'RC 7'\nsay rc\n";
    TestWindow &w = Open();
    ASSERT_TRUE(SendARexxCommand(w.host, "Home:macro.rexx", 0));
    ASSERT_TRUE(WaitFor([&] { return Debug().Contains("[REXX] " + w.port + ": 7"); }));
    EXPECT_TRUE(Debug().Contains("[REXX] " + w.port + ": Home:macro.rexx"));
    EXPECT_FALSE(SendARexxCommand(w.host, "Home:missing.rexx", 0)) << "a script that cannot start";
}

// A script file that is no regular file, or larger than 1 MiB, is refused before it runs, restricted or not;
// none of them hangs or fills the memory of the window that asked.
TEST_F(RexxHost, OnlyARegularFileOfAtMostAMebibyteIsReadAsAScript) {
    const std::string home = HomeDir();
    ASSERT_EQ(mkfifo((home + "/fifo.rexx").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (home + "/zero.rexx").c_str()), 0);
    ASSERT_EQ(mkdir((home + "/dir.rexx").c_str(), 0700), 0);
    std::ofstream(home + "/big.rexx") << "say 'big'\n/*" << std::string(1 << 20, ' ') << "*/\n";
    TestWindow &w = Open();
    for (ULONG flags : {ULONG(0), ULONG(REXXF_RESTRICTED)})
        for (const char *name : {"Home:fifo.rexx", "Home:zero.rexx", "Home:dir.rexx", "Home:big.rexx"})
            EXPECT_FALSE(SendARexxCommand(w.host, name, flags)) << name << " " << flags;
    rt_WaitTimeout(0, 100000);
    EXPECT_FALSE(Debug().Contains("[REXX] " + w.port + ": big"));
}

// The window closes while a script's command waits in its queue: the command answers RC 20, the script
// ends (halted) and nothing hangs.
TEST_F(RexxHost, DeletingTheHostWhileAScriptWaitsAnswers20) {
    TestWindow &w = Open();
    ASSERT_TRUE(SendARexxCommand(w.host, "'ENDLOOP 300'", REXXF_COMMANDLINE));
    ASSERT_TRUE(WaitFor([&] { return w.count() == 1; }));
    ASSERT_TRUE(SendARexxCommand(w.host, "signal on halt; 'RC 2'; say 'after' rc; exit; halt: say 'halted' rc",
                                 REXXF_COMMANDLINE));
    ASSERT_TRUE(WaitFor([&] { return w.finished.load(); }));
    ASSERT_TRUE(WaitFor([&] {
        return Debug().Contains("[REXX] Scribo.1: halted 20") || Debug().Contains("[REXX] Scribo.1: after 20");
    }));
    EXPECT_EQ(w.count(), 1u) << "the queued command never reached the window";
}

// Scripts that never stop sending keep the port full; the window still sees its CTRL-C and closes, and
// the host halts them.
TEST_F(RexxHost, AStreamOfCommandsDoesNotKeepTheWindowFromClosing) {
    TestWindow &w = Open();
    w.holdInHook = 5;   // much longer than a script needs for its next command
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SendARexxCommand(w.host, "do forever; 'RC 0'; end", REXXF_COMMANDLINE));
    ASSERT_TRUE(WaitFor([&] { return w.count() > 10; }));
    Close(w);
}

// A modal requester runs its own loop: the window's commands wait on the port until it has ended.
TEST_F(RexxHost, CommandsWaitWhileTheWindowRunsAModalRequester) {
    TestWindow &w = Open();
    w.modalOnKey = true;
    ASSERT_TRUE(rt_test::TypeText("a"));
    ASSERT_TRUE(WaitFor([&] { return w.inModal.load(); }));
    ASSERT_TRUE(RunLine(w, "'RC 3'; say rc"));
    EXPECT_EQ(w.servedInModal.load(), 0);
    EXPECT_EQ(w.count(), 1u);
    EXPECT_FALSE(w.inModal.load());
}

} // namespace
