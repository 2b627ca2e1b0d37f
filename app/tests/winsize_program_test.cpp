// A document window of the running program changing size: its gadgets come off and go back once each, the
// layout and the text view follow the new size, and the text is still typed into.
#include "appfixture/program.h"
#include "appfixture/tabstrip.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/attach.h"
#include "app/window.h"
#include "plat/intuition.h"
#include "text/te.h"
#include "text/teda.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class ProgramSize : public sb_test::ProgramFixture {
protected:
    static std::map<const struct Gadget *, int> Gadgets(struct Window *w) {
        rt_test::Settle();
        std::map<const struct Gadget *, int> seen;
        for (struct Gadget *g = w->FirstGadget; g; g = g->NextGadget) seen[g]++;
        return seen;
    }
};

TEST_F(ProgramSize, ASmallerWindowKeepsItsGadgetsOnceAndLaysItsTextOut) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Window *w = wc->wc_Window;
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    const auto before = Gadgets(w);
    const UWORD attached = ad->ad_Attached;
    EXPECT_TRUE(attached & ATTACH_EDIT);
    EXPECT_EQ(before.at(&ad->ad_TEData->td_Gadget), 1);
    const struct PageTabs *tabs = sb_test::TabStrip(ad);
    ASSERT_NE(tabs, nullptr);
    const struct WinBox room = tabs->pt_Box;   // what the tab strip is handed: the edit area before its part

    ChangeWindowBox(w, w->LeftEdge, w->TopEdge, w->Width - 200, w->Height - 150);
    const auto after = Gadgets(w);
    EXPECT_EQ(after, before);   // the same gadgets, each once, no placeholder left
    EXPECT_EQ(ad->ad_Attached, attached);
    EXPECT_EQ(ad->ad_WinState & WINSTATE_SIZEPREPARED, 0);
    EXPECT_EQ(ad->ad_Banded, 0);
    EXPECT_FALSE(sb_test::StaysBusy(ad));
    EXPECT_EQ(tabs->pt_Box.wb_Right, room.wb_Right - 200);
    EXPECT_EQ(tabs->pt_Box.wb_Bottom, room.wb_Bottom - 150);
    const struct WinBox view = sb_test::StripView(tabs), &edit = ad->ad_Layout.dl_EditBox;
    EXPECT_EQ(edit.wb_Left, view.wb_Left);
    EXPECT_EQ(edit.wb_Top, view.wb_Top);
    EXPECT_EQ(edit.wb_Right, view.wb_Right);
    EXPECT_EQ(edit.wb_Bottom, view.wb_Bottom);
    const struct Gadget &g = ad->ad_TEData->td_Gadget;
    EXPECT_EQ(g.LeftEdge + g.Width - 1, ad->ad_Layout.dl_EditBox.wb_Right);
    EXPECT_EQ(ad->ad_CurTE->teRect[3], ad->ad_Layout.dl_EditBox.wb_Bottom);

    ASSERT_TRUE(rt_test::TypeText("x"));
    rt_test::Settle();
    struct TextPara *p = reinterpret_cast<struct TextPara *>(ad->ad_CurTE->te_Paras.mlh_Head);
    EXPECT_EQ(TP_CHARS(p), 1);
    EXPECT_EQ(End(), 0);
}

} // namespace
