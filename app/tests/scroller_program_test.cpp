// A person at the vertical scroller of a new document's window: dragging its knob moves the view, the text
// edit and the scroller agree on the top, and when typing brings the caret back into view the knob follows.
#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/window.h"
#include "plat/intuition.h"
#include "plat/keymap.h"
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

class ZoomScroll : public sb_test::ProgramFixture {
protected:
    static void Key(UWORD raw, UWORD qual = 0) {
        rt_test::KeyDown(raw, qual);
        rt_test::KeyUp(raw, qual);
    }
    static void ControlKey(UWORD raw) {
        rt_test::KeyDown(RAWKEY_CONTROL);
        Key(raw, IEQUALIFIER_CONTROL);
        rt_test::KeyUp(RAWKEY_CONTROL);
        rt_test::Settle();
    }
    // The offsets lie inside the document (0 when it fits the view) and the scrollers show them.
    static void ExpectInside(struct WinContext *wc, struct te *te) {
        const LONG maxLeft = std::max<LONG>(*te->teTotWdPtr - *te->teDspWdPtr, 0);
        const LONG maxTop = std::max<LONG>(*te->teTotHtPtr - *te->teDspHtPtr, 0);
        EXPECT_GE(*te->teLftValPtr, 0);
        EXPECT_LE(*te->teLftValPtr, maxLeft);
        EXPECT_GE(*te->teTopValPtr, 0);
        EXPECT_LE(*te->teTopValPtr, maxTop);
        EXPECT_EQ(*wc->wc_HScroller->ss_Top, *te->teLftValPtr);
        EXPECT_EQ(*wc->wc_VScroller->ss_Top, *te->teTopValPtr);
        if (maxLeft == 0) EXPECT_EQ(wc->wc_HScroller->ss_Prop.HorizPot, 0);
        if (maxTop == 0) EXPECT_EQ(wc->wc_VScroller->ss_Prop.VertPot, 0);
    }
};

// Zoomed in to 400 %, at the document's bottom right, Control-0: the view is inside the document at the
// standard size: the page's left part is shown, its right edge where the page's width puts it, the outside
// beyond it; zooming out from the bottom leaves the top reachable. The horizontal scroller fills the bottom
// border, and the wheel and Page Up/Down move the view.
TEST_F(ZoomScroll, AZoomKeepsTheViewInsideTheDocument) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct Window *w = wc->wc_Window;
    ASSERT_TRUE(rt_test::TypeText((std::string(60, '\n') + "end").c_str()));
    rt_test::Settle();
    struct te *te = ad->ad_CurTE;
    ASSERT_NE(wc->wc_HScroller, nullptr);
    // the horizontal scroller in the bottom border: a pixel of frame above and below
    const struct Gadget &hg = wc->wc_HScroller->ss_Gadget;
    EXPECT_EQ(hg.TopEdge, 2 - w->BorderBottom);
    EXPECT_EQ(hg.Height, w->BorderBottom - 2);

    // at 400 %, the view at the document's bottom right
    auto toBottomRight = [&] {
        sb_test::SendWindowCommand(wc, 294, 80);
        ControlKey(RAWKEY_END);   // Control-End: the text's end, the view at the bottom
        ASSERT_GT(*te->teTopValPtr, 0);
        // the horizontal knob dragged to the right end
        struct ShellScroller *s = wc->wc_HScroller;
        const LONG gx = hg.LeftEdge + 2, gw = w->Width + hg.Width - 4, gy = w->Height - 1 + hg.TopEdge + hg.Height / 2;
        const LONG kw = std::max<LONG>(LONG(ULONG(gw) * s->ss_Prop.HorizBody / MAXBODY), 6);
        const LONG kx = gx + LONG(ULONG(gw - kw) * s->ss_Prop.HorizPot / MAXPOT);
        rt_test::Drag(w->LeftEdge + kx + kw / 2, w->TopEdge + gy, w->LeftEdge + w->Width + 40, w->TopEdge + gy);
        rt_test::Settle();
        ASSERT_GT(*te->teLftValPtr, 0);
        ExpectInside(wc, te);
    };
    toBottomRight();
    ControlKey(0x0A);   // Control-0: the standard size
    ExpectInside(wc, te);
    EXPECT_EQ(*te->teLftValPtr, 0) << "the page fits the view";

    // out to 25 % from the bottom right: the whole page in the view, its edges where its width puts them
    toBottomRight();
    sb_test::SendWindowCommand(wc, 294, 5);
    ExpectInside(wc, te);
    EXPECT_EQ(*te->teLftValPtr, 0);
    struct RastPort *rp = w->RPort;
    const LONG midY = (te->teRect[1] + te->teRect[3]) / 2;
    // beside the page at the window's right: the view's background
    const LONG pageRight = te->teRect[0] + te->tePageWdSPix - 1;
    const LONG beside = w->Width - w->BorderRight - 4;
    ASSERT_LT(pageRight + 2, beside);
    const ULONG outside = sb_test::PixelAt(rp, beside, midY);
    EXPECT_NE(sb_test::PixelAt(rp, te->teRect[0] + 2, midY), outside) << "the page is cut at its left";
    EXPECT_NE(sb_test::PixelAt(rp, pageRight - 2, midY), outside);
    EXPECT_EQ(sb_test::PixelAt(rp, pageRight + 2, midY), outside) << "a band beside the page";

    // the wheel three lines a notch, Page Up and Down a view's height, from the standard size's top
    sb_test::SendWindowCommand(wc, 294, 20);
    ControlKey(RAWKEY_HOME);
    const LONG top0 = *te->teTopValPtr;
    Key(NM_WHEEL_DOWN);
    rt_test::Settle();
    EXPECT_GT(*te->teTopValPtr, top0);
    Key(NM_WHEEL_UP);
    rt_test::Settle();
    EXPECT_EQ(*te->teTopValPtr, top0);
    struct TextLine *first = te->te_CaretFrom.Line;
    Key(RAWKEY_PAGEDOWN);
    rt_test::Settle();
    EXPECT_EQ(*te->teTopValPtr, top0 + std::min<LONG>(*te->teDspHtPtr, *te->teTotHtPtr - *te->teDspHtPtr - top0));
    EXPECT_NE(te->te_CaretFrom.Line, first) << "the caret went with the view";
    EXPECT_EQ(*wc->wc_VScroller->ss_Top, *te->teTopValPtr);
    Key(RAWKEY_PAGEUP);
    rt_test::Settle();
    EXPECT_EQ(*te->teTopValPtr, top0);
    EXPECT_EQ(te->te_CaretFrom.Line, first);
    Key(RAWKEY_END);
    rt_test::Settle();
    EXPECT_EQ(te->te_CaretFrom.Para, reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head)) << "End: the line's end";
    EXPECT_EQ(sb_test::BodyText(ad), std::string(60, '|') + "end") << "no key typed text";
    EXPECT_EQ(End(), 0);
}

}  // namespace
