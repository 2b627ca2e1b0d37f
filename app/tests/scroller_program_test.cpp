// A person at the vertical scroller of a new document's window: dragging its knob moves the view, the text
// edit and the scroller agree on the top, and when typing brings the caret back into view the knob follows.
#include "appfixture/program.h"
#include "testkit/input.h"

#include "app/window.h"
#include "plat/intuition.h"
#include "text/te.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class ProgramScroller : public sb_test::ProgramFixture {};

TEST_F(ProgramScroller, DraggingTheKnobMovesTheViewAndTypingBringsTheKnobBack) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct Window *w = wc->wc_Window;
    struct ShellScroller *s = wc->wc_VScroller;
    ASSERT_NE(s, nullptr);
    ASSERT_NE(ad->ad_CurTE, nullptr);
    // more lines than the view shows: the view follows the caret down
    ASSERT_TRUE(rt_test::TypeText(std::string(80, '\n').c_str()));
    rt_test::Settle();
    struct te *te = ad->ad_CurTE;
    ASSERT_GT(*te->teTotHtPtr, *te->teDspHtPtr);
    const LONG bottom = *te->teTopValPtr;
    ASSERT_GT(bottom, 0);
    EXPECT_EQ(*s->ss_Top, bottom);
    EXPECT_EQ(s->ss_UserData, te);

    // the knob inside the gadget's frame (2 pixels in, at least 4 high); the gadget sits in the right border,
    // placed and sized relative to the window
    const struct Gadget &g = s->ss_Gadget;
    const LONG gx = w->Width - 1 + g.LeftEdge + g.Width / 2;
    const LONG gTop = g.TopEdge + 2, gH = w->Height - 1 + g.Height - 4;
    const LONG knobH = std::max<LONG>(LONG(ULONG(gH) * s->ss_Prop.VertBody / MAXBODY), 4);
    const LONG knobTop = gTop + LONG(ULONG(gH - knobH) * s->ss_Prop.VertPot / MAXPOT);
    ASSERT_GT(knobTop, gTop);   // not at the top: the view is scrolled down
    rt_test::Drag(w->LeftEdge + gx, w->TopEdge + knobTop + knobH / 2, w->LeftEdge + gx, w->TopEdge + gTop - 20);
    rt_test::Settle();
    EXPECT_EQ(*te->teTopValPtr, 0);
    EXPECT_EQ(*s->ss_Top, 0);
    EXPECT_EQ(s->ss_Prop.VertPot, 0);

    // typing brings the caret's line back into view; the knob goes with it
    ASSERT_TRUE(rt_test::TypeText("x"));
    rt_test::Settle();
    EXPECT_GT(*te->teTopValPtr, 0);
    EXPECT_EQ(*s->ss_Top, *te->teTopValPtr);
    EXPECT_GT(s->ss_Prop.VertPot, 0);
    EXPECT_EQ(End(), 0);
}

}  // namespace
