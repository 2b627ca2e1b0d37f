// CMD_QUIT from one of two windows: the broadcast's answer comes back although the sender's own window is one
// of those told to shut down, both windows close and the program ends.
#include "appfixture/program.h"

#include "app/dispatch.h"
#include "app/winproc.h"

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
