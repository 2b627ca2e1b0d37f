// Restricted scripts (those that came with a document): Regina's safe mode, the thread's sandbox below
// it, their own window only, the commands refused, the time limit.
#include "rexx_fixture.h"

#include <cstdlib>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>

using rexx_test::RexxFixture;
using rexx_test::TestWindow;

namespace {

// Both special settings below travel in SCRIBORA_REXX_TEST, which belongs to the whole process, so
// the fixture has to clear it or later tests would run with a shortened limit or a failing
// sandbox.
class RexxRestricted : public RexxFixture {
protected:
    void TearDown() override {
        RexxFixture::TearDown();
        unsetenv("SCRIBORA_REXX_TEST");
    }
    bool exists(const std::string &path) {
        struct stat st {};
        // A missing parent directory also gives false, so a false answer means something only
        // together with a control run that does create the file.
        return stat(path.c_str(), &st) == 0;
    }
    // The last line the script said before "done".
    std::string lastSaid(const TestWindow &w) {
        auto said = Said(w);
        // With fewer than two lines the answer is "", so a script that said too little fails the
        // comparison instead of reading out of range.
        return said.size() >= 2 ? said[said.size() - 2] : "";
    }
};

struct Case {
    std::string what, script;
    std::string restricted;     // what it says run restricted
    // An empty string here makes the second loop skip the case.
    std::string unrestricted;   // ... and run as the user's own ("" where that is not safe to run here)
};

TEST_F(RexxRestricted, WhatSafeModeAndTheSandboxShut) {
    const std::string t = RuntimeDir() + "/scribora/t";   // T:
    std::ofstream(TmpDir() + "/fixture.txt") << "secret line\n";
    const std::string trap = "signal on syntax; ";
    // On success "signal over" jumps past the handler. On a syntax error control lands at
    // "syntax:", where rc holds the error number: a refused LINEOUT says "refused 95" and never
    // "wrote". Both ways the script ends normally.
    const std::string caught = "; signal over; syntax: say 'refused' rc; over: nop";
    // The expected text also tells which layer refused. ADDRESS SYSTEM gives 95 from the
    // interpreter; had it reached Bridge::Command, the script would have gone on and said 20, as
    // SBNOWHERE does. LINEIN raises no error: the file cannot be opened, so it returns an empty
    // string.
    const Case cases[] = {
        {"ADDRESS SYSTEM", trap + "address system 'touch " + t + "/by-system'; say rc" + caught, "refused 95", "0"},
        {"an environment of no port", "address 'SBNOWHERE' 'x'; say rc", "20", ""},
        {"LINEOUT", trap + "call lineout '" + t + "/by-lineout', 'x'; say 'wrote'" + caught, "refused 95", "wrote"},
        {"STREAM open for write",
         trap + "say stream('" + t + "/by-stream', 'c', 'open write')" + caught, "refused 95", "READY:"},
        {"LINEOUT to the standard output", trap + "call lineout , 'x'; say 'wrote'" + caught, "refused 95", ""},
        {"LINEIN of a file", "say '<' || linein('" + TmpDir() + "/fixture.txt') || '>'", "<>", "<secret line>"},
        {"an unknown function runs no program", trap + "call sbnosuchprogram; say 'ran'" + caught, "refused 95", ""},
    };
    TestWindow &w = Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RunLine(w, c.script, REXXF_RESTRICTED));
        EXPECT_EQ(lastSaid(w), c.restricted);
    }
    // Checked before the unrestricted runs, which create files under these same names.
    EXPECT_FALSE(exists(t + "/by-system"));
    EXPECT_FALSE(exists(t + "/by-lineout"));
    EXPECT_FALSE(exists(t + "/by-stream"));
    for (const Case &c : cases) {
        if (c.unrestricted.empty()) continue;
        SCOPED_TRACE(c.what + " (the user's own)");
        ASSERT_TRUE(RunLine(w, c.script));
        EXPECT_EQ(lastSaid(w), c.unrestricted);
    }
    // The control for the checks above: the same scripts can write to these paths when
    // unrestricted.
    EXPECT_TRUE(exists(t + "/by-system"));
    EXPECT_TRUE(exists(t + "/by-lineout"));
}

TEST_F(RexxRestricted, DirectoryDoesNotMoveTheProcess) {
    char before[PATH_MAX], after[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    TestWindow &w = Open();
    ASSERT_TRUE(RunLine(w, "call directory '/'", REXXF_RESTRICTED));
    // The working directory is shared by all threads of a process, so a change made on the
    // script's thread would show here.
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before);
}

// An external queue on another host is a TCP connection: the listener sees none.
TEST_F(RexxRestricted, AnExternalQueueOverTcpConnectsNowhere) {
    int l = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in sa {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then tells which one goes into the
    // queue name.
    ASSERT_EQ(bind(l, reinterpret_cast<struct sockaddr *>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    ASSERT_EQ(getsockname(l, reinterpret_cast<struct sockaddr *>(&sa), &len), 0);
    ASSERT_EQ(listen(l, 4), 0);
    const std::string queue = "q@127.0.0.1:" + std::to_string(ntohs(sa.sin_port));
    TestWindow &w = Open();
    ASSERT_TRUE(RunLine(w, "signal on syntax; call rxqueue 'set', '" + queue + "'; queue 'x'; syntax: nop",
                        REXXF_RESTRICTED));
    struct pollfd p = {l, POLLIN, 0};
    // The kernel completes connections to a listening socket without accept, so even one already
    // closed again would make it readable.
    EXPECT_EQ(poll(&p, 1, 200), 0) << "a connection reached the listener";
    close(l);
}

TEST_F(RexxRestricted, OnlyItsOwnWindowAndNotTheCommandsOfFilesClipboardOrTheEndOfWork) {
    TestWindow &a = Open();
    TestWindow &b = Open();
    // Scribo.2 is b's port. The name differs from a's host, so Bridge::Command answers 20 without
    // posting a message.
    ASSERT_TRUE(RunLine(a, "address 'Scribo.2' 'RC 0'; say rc", REXXF_RESTRICTED));
    EXPECT_EQ(lastSaid(a), "20");
    EXPECT_EQ(b.count(), 0u);
    const char *refused[] = {"OPEN",  "save",  "SaveAs", "POSTSCRIPTFILE", "INSERTIMAGE", "STYLESHEET", "PRINT",
                             "QUIT",  "CLOSE", "CLEARDOC", "CUT",          "COPY",        "PASTE"};
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        // Taken anew for every name, because the unrestricted run below adds to the count.
        const size_t before = a.count();
        ASSERT_TRUE(RunLine(a, std::string("'") + name + " x'; say rc", REXXF_RESTRICTED));
        EXPECT_EQ(lastSaid(a), "20");
        EXPECT_EQ(a.count(), before);
        ASSERT_TRUE(RunLine(a, std::string("'") + name + " x'; say rc"));   // the user's own
        EXPECT_EQ(lastSaid(a), "0");
    }
    ASSERT_TRUE(RunLine(a, "'ECHO fine'; say rc result", REXXF_RESTRICTED));
    EXPECT_EQ(lastSaid(a), "0 [fine]");
    EXPECT_EQ(a.last().flags, ULONG(REXXF_RESTRICTED));
    EXPECT_TRUE(Debug().Contains("SAVE refused for a restricted script") ||
                Debug().Contains("save refused for a restricted script"));
}

TEST_F(RexxRestricted, ARestrictedScriptIsHaltedAfterItsTimeLimit) {
    // Must be set before the script starts, since startLimit reads it then: 300 becomes 0 s and
    // 300000000 ns, repeated every 100 ms.
    setenv("SCRIBORA_REXX_TEST", "limit=300", 1);
    TestWindow &w = Open();
    // The loop never ends by itself, so the test waits for the error report: the halt makes
    // RexxStart return -4, and scriptMain posts it as 4.
    ASSERT_TRUE(SendARexxCommand(w.host, "do forever; nop; end", REXXF_COMMANDLINE | REXXF_RESTRICTED));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lk(w.lock);
        return !w.errors.empty();
    }));
    std::lock_guard<std::mutex> lk(w.lock);
    EXPECT_EQ(w.errors[0].first, 4);   // program interrupted
    EXPECT_EQ(w.errors[0].second, 20);
}

TEST_F(RexxRestricted, AScriptThatCannotBeSandboxedDoesNotStart) {
    setenv("SCRIBORA_REXX_TEST", "sandbox=fail", 1);
    TestWindow &w = Open();
    // StartScript waits until the thread reports its start state, so the failure is already known
    // on return.
    EXPECT_FALSE(SendARexxCommand(w.host, "'RC 0'", REXXF_COMMANDLINE | REXXF_RESTRICTED));
    EXPECT_TRUE(Debug().Contains("sandbox of a restricted script cannot be made"));
    // The setting is still in force, but an unrestricted script skips the sandbox branch.
    EXPECT_TRUE(RunLine(w, "'RC 0'")) << "the user's own still run";
    EXPECT_EQ(w.count(), 1u);
}

} // namespace
