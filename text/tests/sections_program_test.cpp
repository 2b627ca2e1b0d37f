// A real document window's section text edits: the body and its two master pages as the window set-up makes
// them, and the edit gadget following the window's size.
#include "appfixture/program.h"
#include "appfixture/tabstrip.h"
#include "testkit/input.h"

#include "app/window.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/teda.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

namespace {

class WindowSections : public sb_test::ProgramFixture {};

TEST_F(WindowSections, TheBodyAndItsMastersAndTheEditGadget) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    rt_test::Settle();
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct Section *sec = ad->ad_CurSection;
    ASSERT_NE(sec, nullptr);
    struct te *body = sec->sec_main, *right = sec->sec_rmast, *left = sec->sec_lmast;
    ASSERT_TRUE(body && right && left);
    EXPECT_EQ(ad->ad_CurTE, body);
    EXPECT_EQ(body->te_Owner, right);
    EXPECT_EQ(body->te_LMaster, left);
    for (struct te *m : {right, left}) {
        EXPECT_EQ(m->te_Body, body);
        EXPECT_EQ(m->teColumns, 1);
        EXPECT_EQ(m->teHdrMargin, 0);
        EXPECT_EQ(m->teFtrMargin, 0);
        EXPECT_EQ(m->te_Active, 0);
    }
    for (struct te *t : {body, right, left}) {
        EXPECT_EQ(t->te_CaretFrom.cvals, &body->cvals);
        EXPECT_GT(t->te_XDpi, 0);
        EXPECT_EQ(t->te_CaretFrom.Para, reinterpret_cast<struct TextPara *>(t->te_Paras.mlh_Head));
    }
    EXPECT_EQ(body->te_Active, 1);
    // the edit gadget covers the text view, and follows it when the window is made smaller
    const struct Gadget *g = &ad->ad_TEData->td_Gadget;
    auto covers = [&](const char *what) {
        EXPECT_EQ(g->LeftEdge, body->teRect[0]) << what;
        EXPECT_EQ(g->TopEdge, body->teRect[1]) << what;
        EXPECT_EQ(g->Width, body->teRect[2] - body->teRect[0] + 1) << what;
        EXPECT_EQ(g->Height, body->teRect[3] - body->teRect[1] + 1) << what;
        EXPECT_GT(g->Width, 100) << what;
    };
    // the text view is what the tab strip leaves inside the room it is handed
    const struct PageTabs *tabs = sb_test::TabStrip(ad);
    ASSERT_NE(tabs, nullptr);
    auto inStrip = [&](const char *what) {
        const struct WinBox view = sb_test::StripView(tabs);
        EXPECT_EQ(g->LeftEdge, view.wb_Left) << what;
        EXPECT_EQ(g->TopEdge, view.wb_Top) << what;
        EXPECT_EQ(g->LeftEdge + g->Width - 1, view.wb_Right) << what;
        EXPECT_EQ(g->TopEdge + g->Height - 1, view.wb_Bottom) << what;
    };
    covers("opened");
    inStrip("opened");
    const WORD roomW = WORD(tabs->pt_Box.wb_Right - tabs->pt_Box.wb_Left + 1);
    const WORD roomH = WORD(tabs->pt_Box.wb_Bottom - tabs->pt_Box.wb_Top + 1);
    SizeWindow(wc->wc_Window, -200, -150);
    rt_test::Settle();
    covers("made smaller");
    EXPECT_EQ(tabs->pt_Box.wb_Right - tabs->pt_Box.wb_Left + 1, roomW - 200);
    EXPECT_EQ(tabs->pt_Box.wb_Bottom - tabs->pt_Box.wb_Top + 1, roomH - 150);
    inStrip("made smaller");
    EXPECT_EQ(End(), 0);
}

} // namespace
