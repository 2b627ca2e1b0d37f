// CMD_QUIT from one of two windows: the broadcast's answer comes back although the sender's own window is one
// of those told to shut down, both windows close and the program ends.
#include "appfixture/program.h"

#include "app/dispatch.h"
#include "app/winproc.h"

#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

class Quit : public sb_test::ProgramFixture {};

TEST_F(Quit, FromOneOfTwoWindowsEndsTheProgram) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    sb_test::ChildResult second = RunChild({});   // an empty second window of the same application
    ASSERT_EQ(second.status, 0);
    ASSERT_TRUE(WaitForWindows(2));
    ASSERT_NE(QvShellBase, nullptr);   // the program's, shared in-process
    struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
    ASSERT_NE(reply, nullptr);
    // as the tool-window process sends a command to a window
    struct qvIPCM *m = SendIPCMsg(nullptr, reply, Windows()[0]->wc_IPCPort, IPCCMD_RUNCOMMAND, CMD_QUIT, 0, 0, 0);
    ASSERT_NE(m, nullptr);
    WaitPort(reply);
    GetMsg(reply);
    FreeIPCMsg(m);
    DeleteIPCPort(reply);
    EXPECT_EQ(Join(), 0);
    EXPECT_TRUE(Windows().empty());
}

// Every command but Quit and Close reaches a real window by IPC, as the tool-window process sends them, with no
// arguments and every requester answered Cancel: the window takes them all (New opens a second window) and the
// program still ends in order.
TEST_F(Quit, EveryCommandReachesARealWindow) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct rt_ReqAnswer cancel = {};
    cancel.ra_Kind = RQK_ANY;
    cancel.ra_Button = -1;
    for (int i = 0; i < 256; ++i) rt_ReqScriptPush(&cancel);   // the undo question comes for every refused step
    struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
    ASSERT_NE(reply, nullptr);
    struct WinContext *wc = Windows()[0];
    for (ULONG n = 0; n < CMD_COUNT; ++n) {
        if (n == CMD_QUIT || n == CMD_CLOSE) continue;
        struct qvIPCM *m = SendIPCMsg(nullptr, reply, wc->wc_IPCPort, IPCCMD_RUNCOMMAND, n, 0, 0, 0);
        ASSERT_NE(m, nullptr);
        WaitPort(reply);
        GetMsg(reply);
        FreeIPCMsg(m);
    }
    DeleteIPCPort(reply);
    // they run at the window's next attention
    size_t ran = 0;
    for (int i = 0; i < 500 && (ran = Calls().Count("cmd_Dispatch")) < CMD_COUNT - 2; ++i) Delay(1);
    EXPECT_GE(ran, size_t(CMD_COUNT - 2));
    EXPECT_TRUE(WaitForWindows(2));   // CMD_NEW opened a second, empty window
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(End(), 0);
    rt_ReqScriptClear();
}
