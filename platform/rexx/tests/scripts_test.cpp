// Scripts talking to windows: how a line is split, RC and RESULT, lines refused, many scripts at once,
// reads of the standard input, shutdown.
#include "rexx_fixture.h"

#include "plat/boot.h"

#include <dirent.h>

#include <chrono>
#include <fstream>
#include <thread>

using rexx_test::RexxFixture;
using rexx_test::TestWindow;

namespace {

class RexxScripts : public RexxFixture {};

struct LineCase {
    const char *script;      // REXX text sending one command
    const char *name, *args; // what the hook sees (name NULL: the hook is never called)
    const char *said;        // what `say rc` / `say result` print after it
};

TEST_F(RexxScripts, LinesAreSplitAtTheFirstBlankOrTabAndRcAndResultComeBack) {
    const LineCase cases[] = {
        {"'   ECHO a'", "ECHO", "a", "0 [a]"},                                 // leading blanks
        {"'ECHO' || '09'x || 'a  b'", "ECHO", "a  b", "0 [a  b]"},            // a tab, blanks kept
        {"'ECHO   x  '", "ECHO", "  x  ", "0 [  x  ]"},                        // one separator only
        {"''", "", "", "0 RESULT"},                                            // an empty line
        {"'RC 5'", "RC", "5", "5 RESULT"},
        {"'RC 10'", "RC", "10", "10 RESULT"},
        {"'RC 20'", "RC", "20", "20 RESULT"},
        {"'RC 100'", "RC", "100", "100 RESULT"},
        {"'RC 200'", "RC", "200", "200 RESULT"},
        {"'BIGRC'", "BIGRC", "", "5 RESULT"},                                  // the low 16 bits
        {"'RESULTRC 10 partly'", "RESULTRC", "10 partly", "10 partly"},        // RESULT with RC 10
        {"'ECHO' copies('x', 70000)", nullptr, nullptr, "20 RESULT"},           // too long
        {"'ECHO a' || '00'x || 'b'", nullptr, nullptr, "20 RESULT"},          // a NUL
    };
    TestWindow &w = Open();
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.script);
        const size_t before = w.count();
        // RESULT set by an earlier command must not survive one that leaves none
        ASSERT_TRUE(RunLine(w, std::string("'RESULT stale'; ") + c.script + "; say rc result"));
        ASSERT_EQ(w.count(), before + (c.name ? 2 : 1));
        if (c.name) {
            EXPECT_EQ(w.last().name, c.name);
            EXPECT_EQ(w.last().args, c.args);
            EXPECT_TRUE(w.last().resultWasClear);
        }
        auto said = Said(w);
        ASSERT_GE(said.size(), 2u);
        EXPECT_EQ(said[said.size() - 2], c.said);
    }
}

// The host frees each RESULT block it copied: a script that polls does not grow the window's pool.
TEST_F(RexxScripts, PollingForResultsDoesNotGrowTheWindowsPool) {
    TestWindow &w = Open();
    ASSERT_TRUE(RunLine(w, "'ECHO warm'"));
    const IPTR before = MEMPOOL_LIVE_BLOCKS(&w.wc->wc_GUI.gui_Pool);
    ASSERT_TRUE(RunLine(w, "do 200; 'STATUS portname'; end"));
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&w.wc->wc_GUI.gui_Pool), before);
    EXPECT_EQ(w.wc->wc_MacroResult, nullptr);
}

TEST_F(RexxScripts, AnUnknownPortAnswers20AndAnotherWindowsPortIsReached) {
    TestWindow &a = Open();
    TestWindow &b = Open();
    ASSERT_TRUE(RunLine(a, "address 'Scribo.9' 'RC 0'; say rc; address 'Scribo.2' 'ECHO hi'; say rc result"));
    auto said = Said(a);
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said[said.size() - 3], "20");
    EXPECT_EQ(said[said.size() - 2], "0 [hi]");
    EXPECT_EQ(a.count(), 0u);
    EXPECT_EQ(b.count(), 1u);
}

// Two windows, four scripts each, 200 commands each, all at once: every reply goes to its own command.
TEST_F(RexxScripts, ManyScriptsAtOnceLoseOrCrossNoReply) {
    TestWindow &a = Open();
    TestWindow &b = Open();
    for (int s = 0; s < 8; ++s) {
        TestWindow &w = s % 2 ? b : a;
        const std::string other = s % 2 ? "Scribo.1" : "Scribo.2";
        const std::string id = std::to_string(s);
        // every fourth command goes to the other window; each checks its own echo
        const std::string script =
            "bad = 0; do i = 1 to 200; t = '" + id + "-' || i; "
            "if i // 4 = 0 then address '" + other + "' 'ECHO' t; else 'ECHO' t; "
            "if rc <> 0 | result <> '[' || t || ']' then bad = bad + 1; end; say 'script " + id + " bad' bad";
        ASSERT_TRUE(SendARexxCommand(w.host, script.c_str(), REXXF_COMMANDLINE));
    }
    ASSERT_TRUE(WaitFor([&] { return Debug().Count(" bad ") == 8; }, 30000));
    for (int s = 0; s < 8; ++s) EXPECT_TRUE(Debug().Contains("script " + std::to_string(s) + " bad 0")) << s;
    EXPECT_EQ(a.count() + b.count(), 1600u);
}

TEST_F(RexxScripts, ReadsOfTheStandardInputAnswerNothingAtOnce) {
    TestWindow &w = Open();
    ASSERT_TRUE(RunLine(w, "say '<' || linein() || '>'; pull x; say '<' || x || '>'; say '<' || charin() || '>'"));
    auto said = Said(w);
    ASSERT_GE(said.size(), 4u);
    EXPECT_EQ(said[said.size() - 4], "<>");
    EXPECT_EQ(said[said.size() - 3], "<>");
    EXPECT_EQ(said[said.size() - 2], "<>");
}

int threadsNamed(const char *name) {
    int n = 0;
    if (DIR *d = opendir("/proc/self/task")) {
        while (struct dirent *e = readdir(d)) {
            std::ifstream in(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string comm;
            if (std::getline(in, comm) && comm == name) ++n;
        }
        closedir(d);
    }
    return n;
}

// rt_Shutdown halts a script that never ends and waits for it, within its bound, and no thread is left.
TEST_F(RexxScripts, ShutdownHaltsAScriptThatNeverEnds) {
    struct ARexxHost *host = CreateARexxHost("Scribo", 0);   // a host nobody deletes
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(SendARexxCommand(host, "say 'looping'; do forever; nop; end", REXXF_COMMANDLINE));
    ASSERT_TRUE(WaitFor([&] { return Debug().Contains("looping"); }));
    EXPECT_EQ(threadsNamed("ARexx script"), 1);
    const auto start = std::chrono::steady_clock::now();
    CloseLibrary(&QvShellBase->qb_Library);
    QvShellBase = nullptr;
    rt_Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(threadsNamed("ARexx script"), 0);
}

} // namespace
