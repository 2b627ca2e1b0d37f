// The section dialogs in a real document window: Section Setup (command 42) titled by the current section,
// its Use applied to the section and its body; Easy Page Number (282) writing the masters' footer.
#include "appfixture/program.h"
#include "../../../app/tests/program_helpers.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "sections/section.h"
#include "text/te.h"

#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SectionDialogsProgram : public sb_test::ProgramFixture {
protected:
    void Answer(const std::string &script) {
        ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(script.c_str())));
    }
    void Send(struct WinContext *wc, ULONG command) {
        sb_test::SendWindowCommand(wc, command);
        rt_test::Settle();
    }
};

TEST_F(SectionDialogsProgram, SettingsAndEasyPageNumberReachTheSection) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    rt_test::Settle();
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct Section *sec = ad->ad_CurSection;
    ASSERT_NE(sec, nullptr);
    const std::string name = sec->sec_Name;
    // the bottom margin made 2 inches: the section and its body take it, the document is modified
    Answer("answer modal \"" + name + "\"\n  set 4 \"2\"\n  press 2 1\n");
    Send(wc, CMD_SECTIONSETUP);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(+sec->sec_Prefs.se_Bottom, 1440);
    EXPECT_EQ(sec->sec_main->teBotMargin, 1440);
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_MODIFIED);
    // the page number at the right of the footer: both masters end with a page-number field, the body's
    // footer band is the line's height
    Answer("answer modal \"Easy Page Number\"\n  choose 4 2\n  press 2 1\n");
    Send(wc, CMD_EASYPAGENUMBER);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    for (struct te *master : {sec->sec_rmast, sec->sec_lmast}) {
        auto *last = reinterpret_cast<struct TextPara *>(master->te_Paras.mlh_TailPred);
        ASSERT_TRUE(last && last->tp_Node.mln_Pred);
        EXPECT_EQ(TA_ARRAY(last)[TA_COUNT(last) - 1].Mode, TAM_PAGE);
    }
    const WORD footer = sec->sec_Prefs.se_Footer;
    EXPECT_GT(footer, 0);
    EXPECT_EQ(sec->sec_main->teFtrMargin, footer);
}

} // namespace
