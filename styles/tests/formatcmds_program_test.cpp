// The tab-stop, ruler and Type Specs commands on the program's real window: Set Tab (209) puts a stop in the
// caret's paragraph, Copy and Paste Ruler (20, 21) carry the format over a selection, and the saved document's
// TABS chunks hold what the paragraphs hold; Type Specs (182) on the selected text sets the size typed alone.
#include "appfixture/program.h"
#include "../../app/tests/program_helpers.h"
#include "testengine/testfonts.h"
#include "testkit/input.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "text/edit.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sb_test::SendWindowCommand;

class FormatCommands : public sb_test::ProgramFixture {
protected:
    void PrepareSysroot() override {
        ProgramFixture::PrepareSysroot();
        gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Square");
    }
    void Script(const std::string &text) { ASSERT_TRUE(rt_ReqScriptLoad(text.c_str())); }
    static struct CTAppData *Data(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }
    static std::vector<struct TextPara *> Paras(struct WinContext *wc) {
        std::vector<struct TextPara *> v;
        for (struct MinNode *n = Data(wc)->ad_CurTE->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ)
            v.push_back(reinterpret_cast<struct TextPara *>(n));
        return v;
    }
    static void Command(struct WinContext *wc, ULONG command, IPTR a1, IPTR a2) {
        struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
        ASSERT_NE(reply, nullptr);
        struct qvIPCM *m = SendIPCMsg(nullptr, reply, wc->wc_IPCPort, IPCCMD_RUNCOMMAND, command, a1, a2, 0);
        ASSERT_NE(m, nullptr);
        WaitPort(reply);
        GetMsg(reply);
        FreeIPCMsg(m);
        DeleteIPCPort(reply);
        rt_test::Settle();
    }
    // The TABS chunks of a saved document in order: kind and position of each.
    std::vector<std::pair<LONG, LONG>> Tabs(const std::string &name) {
        std::ifstream in(HomeDir() + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string b = s.str();
        auto u16 = [&](size_t at) { return LONG((UBYTE(b[at]) << 8) | UBYTE(b[at + 1])); };
        std::vector<std::pair<LONG, LONG>> out;
        for (size_t at = b.find("TABS"); at != std::string::npos && at + 16 <= b.size(); at = b.find("TABS", at + 4))
            out.push_back({u16(at + 8), (u16(at + 12) << 16) | u16(at + 14)});
        return out;
    }
};

TEST_F(FormatCommands, SetTabAndTheRulerClipReachTheSavedDocument) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    rt_test::Settle();
    struct WinContext *wc = Windows()[0];
    ASSERT_TRUE(rt_test::TypeText("one\ntwo\nthree"));
    rt_test::Settle();
    ASSERT_EQ(Paras(wc).size(), 3u);
    // the caret in the last paragraph: a right stop at 1 inch, a centred one at 2, the first again refused
    Command(wc, CMD_SETTAB, 1440, 10);
    Command(wc, CMD_SETTAB, 720, 9);
    Command(wc, CMD_SETTAB, 720, 8);
    struct TextPara *last = Paras(wc)[2];
    ASSERT_EQ(TS_COUNT(last), 2);
    EXPECT_EQ(TS_ARRAY(last)[0].ts_Pos, 720);
    EXPECT_EQ(TS_ARRAY(last)[0].ts_Kind, TABK_RIGHT);
    EXPECT_EQ(TS_ARRAY(last)[1].ts_Kind, TABK_CENTER);
    // its ruler copied, then pasted over the whole text: every paragraph has both stops
    SendWindowCommand(wc, CMD_COPYRULER);
    SendWindowCommand(wc, CMD_SELECTALL);
    SendWindowCommand(wc, CMD_PASTERULER);
    for (struct TextPara *p : Paras(wc)) EXPECT_EQ(TS_COUNT(p), 2);

    Script("answer file \"Save a document\"\n  file \"Home:tabs.sb\"\nend\n");
    SendWindowCommand(wc, CMD_SAVEAS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    const std::vector<std::pair<LONG, LONG>> stops = Tabs("tabs.sb");
    const std::vector<std::pair<LONG, LONG>> three = {{TABK_RIGHT, 720}, {TABK_CENTER, 1440}, {TABK_RIGHT, 720},
                                                      {TABK_CENTER, 1440}, {TABK_RIGHT, 720}, {TABK_CENTER, 1440}};
    EXPECT_EQ(stops, three);
    EXPECT_EQ(End(), 0);
}

// Type Specs from command 182 at the caret: the dialog opens on the format there, and the size typed alone
// goes to what is typed next ("Hello" keeps its own); cancelled, nothing changes.
TEST_F(FormatCommands, TypeSpecsSetsWhatWasChanged) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    rt_test::Settle();
    struct WinContext *wc = Windows()[0];
    static const char kFont[] = "SYS:TestFonts/Square.font";
    SendWindowCommand(wc, CMD_FONT, IPTR(kFont));
    ASSERT_TRUE(rt_test::TypeText("Hello"));
    rt_test::Settle();
    struct TextPara *p = Paras(wc)[0];
    ASSERT_EQ(TA_COUNT(p), 1);
    const struct TextAttr before = TA_ARRAY(p)[0];
    Script("answer modal \"Type Specs\"\n  set 7.0 \"30\"\n  press cancel\nend\n");
    SendWindowCommand(wc, CMD_TYPESPECS);
    Script("answer modal \"Type Specs\"\n  expect 4 text \"Square.font\"\n  expect 12 value 0\n  set 7.0 \"24\"\n"
           "  press ok\nend\n");
    SendWindowCommand(wc, CMD_TYPESPECS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    ASSERT_TRUE(rt_test::TypeText("abc"));
    rt_test::Settle();
    ASSERT_EQ(TA_COUNT(p), 2);
    const struct TextAttr hello = TA_ARRAY(p)[0], typed = TA_ARRAY(p)[1];
    EXPECT_EQ(hello.FSize, before.FSize);
    EXPECT_EQ(typed.Len, 3);
    EXPECT_EQ(typed.FSize, 24);
    EXPECT_EQ(typed.FontID, before.FontID);
    EXPECT_EQ(typed.Leading, before.Leading);
    EXPECT_EQ(typed.Style, before.Style);
    EXPECT_EQ(End(), 0);
}

} // namespace
