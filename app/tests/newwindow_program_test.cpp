// New windows through the running program: CMD_NEW from a window opens a second, empty one without a flash;
// every window keeps the one macro table and starts with the macro library's words clear.
#include "appfixture/program.h"

#include "app/dispatch.h"
#include "app/macrotable.h"
#include "app/wincmds.h"
#include "app/window.h"
#include "app/winproc.h"

#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/reqscript.h"

#include <cstring>
#include <fstream>
#include <string>
#include "plat/stubs/qvshell.h"

class NewWindow : public sb_test::ProgramFixture {};

TEST_F(NewWindow, NewOpensASecondWindowWithTheSameMacroTable) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *first = Windows()[0];
    const ULONG beeps = rt_BeepCount(first->wc_Window->WScreen);
    struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
    ASSERT_NE(reply, nullptr);
    // as the menu's New reaches the window: queued, run at its next attention
    struct qvIPCM *m = SendIPCMsg(nullptr, reply, first->wc_IPCPort, IPCCMD_RUNCOMMAND, CMD_NEW, 0, 0, 0);
    ASSERT_NE(m, nullptr);
    WaitPort(reply);
    GetMsg(reply);
    FreeIPCMsg(m);
    DeleteIPCPort(reply);
    ASSERT_TRUE(WaitForWindows(2));
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(rt_BeepCount(first->wc_Window->WScreen), beeps);
    for (struct WinContext *wc : Windows()) {
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        EXPECT_EQ(ad->ad_MacroFuncs, &MacroFunctionTable);
        EXPECT_EQ(ad->ad_Qualifiers, 0);
        EXPECT_EQ(ad->ad_MacroFlags, 0);
    }
    EXPECT_EQ(End(), 0);
}

// A document named on the command line opens into the first window by its lock: a file name of 47 characters
// reaches the reader with its path, one of 48 never does, and the window is left with an empty document.
TEST_F(NewWindow, AStartDocumentsNameKeepsItsLimit) {
    for (size_t n : {size_t(47), size_t(48)}) {
        SCOPED_TRACE(n);
        const std::string name(n, 'd');
        { std::ofstream(HomeDir() + "/" + name) << "text"; }
        Calls().Clear();
        if (n == 47) AnswerEasy("Save changes made to document?", 1);   // the text came in as a changed document
        Start({"-W", "Home:" + name});
        ASSERT_TRUE(WaitForWindows(1));
        EXPECT_EQ(Calls().Count("cmd_OpenByName"), 1u);
        EXPECT_EQ(Calls().Count("ctf_OpenDocPath"), n == 47 ? 1u : 0u);
        auto *ad = static_cast<struct CTAppData *>(Windows()[0]->wc_Data);
        const std::string path = ad->DocPath;
        if (n == 47) {
            ASSERT_GT(path.size(), n);
            EXPECT_EQ(path.substr(path.size() - n), name);
            EXPECT_TRUE(path[path.size() - n - 1] == ':' || path[path.size() - n - 1] == '/') << path;
        }
        EXPECT_EQ(ad->DocName[0], 0);   // a plain text comes in untitled; the failed open leaves an empty document
        EXPECT_EQ(End(), 0);
    }
}

// A new window for a document takes a duplicate of the lock: the caller's own stays usable; an empty one too.
TEST_F(NewWindow, ANewWindowProcessTakesADuplicateOfTheLock) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    { std::ofstream(HomeDir() + "/letter.txt") << "Dear reader"; }
    struct WinContext caller = {};
    caller.wc_App = Windows()[0]->wc_App;   // as the first window asks
    const BPTR lock = Lock("Home:letter.txt", SHARED_LOCK);
    ASSERT_NE(lock, 0u);
    Calls().Clear();
    EXPECT_EQ(cmd_NewWindow(&caller, lock, 0), 1);
    for (int i = 0; i < 500 && Calls().Count("cmd_OpenByName") == 0; ++i) Delay(1);
    EXPECT_EQ(Calls().Count("cmd_OpenByName"), 1u);   // the new window opens the document by its lock
    struct FileInfoBlock fib = {};
    EXPECT_TRUE(Examine(lock, &fib));   // still ours
    UnLock(lock);
    EXPECT_EQ(cmd_NewWindow(&caller, 0, 0), 1);
    EXPECT_TRUE(WaitForWindows(2));
    // asked for: a cancel opens nothing; a chosen file goes to a new window
    ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Open Document\"\n  cancel\nend\n"
                                 "answer file \"Open Document\"\n  file \"Home:letter.txt\"\nend\n"));
    Calls().Clear();
    EXPECT_EQ(cmd_NewWindow(&caller, BPTR(-1), 0), 0);
    EXPECT_EQ(cmd_NewWindow(&caller, BPTR(-1), 0), 1);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    for (int i = 0; i < 500 && Calls().Count("cmd_OpenByName") == 0; ++i) Delay(1);
    EXPECT_EQ(Calls().Count("cmd_OpenByName"), 1u);
    EXPECT_EQ(End(), 0);
}

// A script that stops with an error is reported through the window's error call: two lines, the numbers.
TEST_F(NewWindow, AFailingScriptsErrorIsReported) {
    { std::ofstream(HomeDir() + "/bad.rexx") << "/* */\nsay 1 +\n"; }
    ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Select ARexx Script\"\n  file \"Home:bad.rexx\"\nend\n"));
    struct rt_ReqAnswer ok = {};
    ok.ra_Kind = RQK_EASY;
    std::strcpy(ok.ra_Match, "An ARexx error has occurred.\nError number: 64 Severity: 20");   // a syntax error
    rt_ReqScriptPush(&ok);
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
    ASSERT_NE(reply, nullptr);
    Calls().Clear();
    struct qvIPCM *m = SendIPCMsg(nullptr, reply, Windows()[0]->wc_IPCPort, IPCCMD_RUNCOMMAND, CMD_RUNMACRO, 0, 0, 0);
    ASSERT_NE(m, nullptr);
    WaitPort(reply);
    GetMsg(reply);
    FreeIPCMsg(m);
    DeleteIPCPort(reply);
    for (int i = 0; i < 500 && rt_ReqScriptPending() > 0; ++i) Delay(1);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Calls().Count("ctm_doMacro"), 1u);
    EXPECT_EQ(End(), 0);
}
