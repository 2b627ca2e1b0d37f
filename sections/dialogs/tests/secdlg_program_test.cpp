// The section dialogs in a real document window: Section Setup (command 42) titled by the current section,
// its Use applied to the section and its body; Easy Page Number (282) writing the masters' footer.
#include "appfixture/program.h"
#include "../../../app/tests/program_helpers.h"

#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/window.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/teda.h"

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

// The rows of the page's foot and those of a band higher up, at the page's centre in the body view: whether
// they hold anything but paper.
struct PageRows {
    bool foot = false, high = false;
};
PageRows InkAtCentre(struct WinContext *wc, struct te *body, struct te *master) {
    rt_test::Settle();
    struct RastPort *rp = wc->wc_Window->RPort;
    const LONG top = body->teRect[1] - *body->teTopValPtr, left = body->teRect[0] - *body->teLftValPtr;
    const LONG centre = left + body->tePageWdSPix / 2;
    const ULONG paper = sb_test::PixelAt(rp, left + 3, top + 3);
    auto ink = [&](LONG docTop, LONG docBottom) {
        for (LONG y = top + tei_DocYToPixel(body, docTop); y <= top + tei_DocYToPixel(body, docBottom); y++)
            for (LONG x = centre - 12; x <= centre + 12; x++)
                if (sb_test::PixelAt(rp, x, y) != paper) return true;
        return false;
    };
    // the footer's line: above the bottom margin by the line's height
    auto *last = reinterpret_cast<struct TextPara *>(master->te_Paras.mlh_TailPred);
    const LONG lineHt = TA_COUNT(last) > 0 ? TA_ARRAY(last)[0].FSize * 12 : 144;
    const LONG foot = master->te_PageHeight - master->teBotMargin;
    return {ink(foot - lineHt, foot), ink(master->teTopMargin + 200, foot - lineHt - 360)};
}

// Easy Page Number, Footer, Centre: the number stands on the master page's footer line at the bottom margin
// and shows there on the body's page, nothing of it higher up; the body text stays; saved and opened again it
// is there again.
TEST_F(SectionDialogsProgram, EasyPageNumberPutsTheNumberAtThePageFoot) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_TRUE(rt_test::TypeText("One\ntwo\nthree\nfour\nfive\nsix"));
    sb_test::SendWindowCommand(wc, 294, 5);   // 25 %: the whole page in the view
    struct Section *sec = ad->ad_CurSection;
    Answer("answer modal \"Easy Page Number\"\n  press 2 1\n");
    Send(wc, CMD_EASYPAGENUMBER);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    const WORD insertIn = ad->ad_Prefs.dp_PNPrefs.pn_InsertIn, position = ad->ad_Prefs.dp_PNPrefs.pn_Position;
    EXPECT_EQ(insertIn, 1) << "the footer";
    EXPECT_EQ(position, 1) << "the centre";
    EXPECT_EQ(sb_test::BodyText(ad), "One|two|three|four|five|six");
    // the footer's line ends at the bottom margin
    struct te *master = sec->sec_rmast;
    auto *last = reinterpret_cast<struct TextPara *>(master->te_Paras.mlh_TailPred);
    ASSERT_EQ(TA_ARRAY(last)[TA_COUNT(last) - 1].Mode, TAM_PAGE);
    auto *line = reinterpret_cast<struct TextLine *>(master->te_Lines.mlh_TailPred);
    const LONG foot = master->te_PageHeight - master->teBotMargin;
    EXPECT_LE(line->tlYOff + line->tlLineHt, foot);
    EXPECT_GT(line->tlYOff + line->tlLineHt, foot - 60) << "the footer stands above the page's foot";
    PageRows rows = InkAtCentre(wc, sec->sec_main, master);
    EXPECT_TRUE(rows.foot) << "no number at the page's foot";
    EXPECT_FALSE(rows.high) << "the number stands in the body";

    static const char kPath[] = "Home:numbered.sb";
    sb_test::SendWindowCommand(wc, CMD_SAVETARGET, IPTR(kPath));
    EXPECT_EQ(End(), 0);
    Start({"-W", kPath});
    ASSERT_TRUE(WaitForWindows(1));
    wc = Windows()[0];
    ad = static_cast<struct CTAppData *>(wc->wc_Data);
    sb_test::SendWindowCommand(wc, 294, 5);
    EXPECT_EQ(sb_test::BodyText(ad), "One|two|three|four|five|six");
    rows = InkAtCentre(wc, ad->ad_CurSection->sec_main, ad->ad_CurSection->sec_rmast);
    EXPECT_TRUE(rows.foot) << "no number at the page's foot after opening";
    EXPECT_FALSE(rows.high);
    EXPECT_EQ(End(), 0);
}

} // namespace
