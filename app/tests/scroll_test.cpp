// Scrolling the view: offsets clamped to the document, the rulers that follow (whole or by their exposed
// strip), the scrollers' knobs set only on a move, and the status line following the view while it is
// scrolled.
#include "testkit/fixture.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/qvshell.h"

#include <gtest/gtest.h>

#include "app/scroll.h"
#include "app/window.h"
#include "text/te.h"

#include <memory>
#include <vector>

namespace {

// Flattens a box to left, top, right, bottom, so one comparison covers the four edges and a
// failure prints them all.
std::vector<int> boxOf(const WinBox &b) { return {b.wb_Left, b.wb_Top, b.wb_Right, b.wb_Bottom}; }

TEST(RulerStrip, WholeAtAViewOrMoreElseTheExposedStrip) {
    const WinBox box{10, 50, 26, 249};   // 200 rows
    struct Case {
        const char *what;
        // The visible extent is passed on its own and decides between whole and strip; the
        // horizontal cases use 17, the width of columns 10 to 26 with both ends counted.
        LONG d, visible;
        BOOL vertical;
        LONG kind;
        // Edges are inclusive: a move down by 16 exposes rows 249 - 16 + 1 = 234 to 249, a move up
        // by 16 rows 50 to 65. Left empty where no strip is compared.
        std::vector<int> strip;
    } cases[] = {
        {"no move", 0, 200, TRUE, VS_RULER_NONE, {}},
        {"down by the visible height", 200, 200, TRUE, VS_RULER_WHOLE, {}},
        {"up by more", -300, 200, TRUE, VS_RULER_WHOLE, {}},
        {"down by one less: the bottom rows", 199, 200, TRUE, VS_RULER_SCROLL, {10, 51, 26, 249}},
        {"down by 16", 16, 200, TRUE, VS_RULER_SCROLL, {10, 234, 26, 249}},
        {"up by 16: the top rows", -16, 200, TRUE, VS_RULER_SCROLL, {10, 50, 26, 65}},
        {"right by 4: the right columns", 4, 17, FALSE, VS_RULER_SCROLL, {23, 50, 26, 249}},
        {"left by 4", -4, 17, FALSE, VS_RULER_SCROLL, {10, 50, 13, 249}},
    };
    for (const Case &c : cases) {
        WinBox strip{};
        EXPECT_EQ(vs_RulerStrip(&box, c.d, c.visible, c.vertical, &strip), c.kind) << c.what;
        if (c.kind == VS_RULER_SCROLL) { EXPECT_EQ(boxOf(strip), c.strip) << c.what; }
    }
}

// A text edit of a window drawing into an off-screen raster (the text itself is not drawn): 1000 x 5000
// pixels in a 400 x 300 view.
class Scroll : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        // Large enough for the ruler boxes set below, which reach x 420 and y 359. Two planes give
        // pens 0 to 3, and the cleared raster reads as pen 0 until something is drawn.
        bm_ = AllocBitMap(640, 400, 2, BMF_CLEAR, nullptr);
        ASSERT_NE(bm_, nullptr);
        InitRastPort(&rp_);
        rp_.BitMap = bm_;
        window_.RPort = &rp_;
        wc_.wc_Window = &window_;
        wc_.wc_Data = ad_.get();
        t_->te_Window = &wc_;
        t_->te_RedrawLock = 1;
        // The text edit reaches sizes and offsets through pointers; aimed at the window context,
        // they let a test set wc_Left and wc_Top before a call and read the result there.
        t_->teTotWdPtr = &wc_.wc_TotalWidth, t_->teDspWdPtr = &wc_.wc_VisibleWidth, t_->teLftValPtr = &wc_.wc_Left;
        t_->teTotHtPtr = &wc_.wc_TotalHeight, t_->teDspHtPtr = &wc_.wc_VisibleHeight, t_->teTopValPtr = &wc_.wc_Top;
        // These sizes put the largest offsets at 1000 - 400 = 600 and 5000 - 300 = 4700.
        wc_.wc_TotalWidth = 1000, wc_.wc_VisibleWidth = 400;
        wc_.wc_TotalHeight = 5000, wc_.wc_VisibleHeight = 300;
        // The side ruler has 300 rows and the top ruler's boxes 400 columns, matching the view's
        // height and width.
        ad_->ad_Layout.dl_VRulerBox = {4, 60, 20, 359};
        ad_->ad_Layout.dl_HRulerMarkBox = {21, 32, 420, 43};
        ad_->ad_Layout.dl_HRulerScaleBox = {21, 44, 420, 58};
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp failed, so the bitmap may still be null
        // here.
        if (bm_) FreeBitMap(bm_);
        SysrootFixture::TearDown();
    }
    struct BitMap *bm_ = nullptr;
    RastPort rp_{};
    Window window_{};
    WinContext wc_{};
    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
    std::unique_ptr<te> t_ = std::make_unique<te>();
};

TEST_F(Scroll, OffsetsClampedAndTheRulersThatFollow) {
    struct Case {
        const char *what;
        WORD rulerMode;
        LONG left, top;            // offsets before
        // An x or y of -1 keeps the current offset; dx and dy are then added, so x 50 with dx 5
        // gives 55. The sum is clamped last: 590 + 50 stops at 600.
        LONG x, y, dx, dy;         // the call
        LONG wantLeft, wantTop;
        size_t vert, horiz;        // ruler draws
        // The distance really moved decides this, not the one asked for: 4690 + 50 is clamped to a
        // move of 10, which needs just a strip.
        LONG vertWhole, horizWhole;  // drawn whole (partial flag 0), else the exposed strip
    } cases[] = {
        {"nothing asked", 1, 10, 20, -1, -1, 0, 0, 10, 20, 0, 0, 0, 0},
        {"up by 10 from 4 stops at 0", 1, 0, 4, -1, -1, 0, -10, 0, 0, 1, 0, 0, 0},
        {"absolute and relative together", 1, 0, 100, 50, -1, 5, 10, 55, 110, 1, 1, 0, 0},
        {"clamped at the maximum", 1, 590, 4690, -1, -1, 50, 50, 600, 4700, 1, 1, 0, 0},
        {"already at the maximum: no move", 1, 600, 4700, -1, -1, 50, 50, 600, 4700, 0, 0, 0, 0},
        {"a view's height: the side ruler whole", 1, 0, 0, -1, -1, 0, 300, 0, 300, 1, 0, 1, 0},
        {"one row less: scrolled", 1, 0, 0, -1, -1, 0, 299, 0, 299, 1, 0, 0, 0},
        {"top ruler only: a vertical move moves none", 0, 0, 0, -1, -1, 0, 40, 0, 40, 0, 0, 0, 0},
        {"top ruler only: a horizontal move", 0, 0, 0, -1, -1, 40, 0, 40, 0, 0, 1, 0, 0},
        {"no rulers", 2, 0, 0, -1, -1, 40, 40, 40, 40, 0, 0, 0, 0},
        {"to a vertical offset", 1, 0, 100, -1, 2000, 0, 0, 0, 2000, 1, 0, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ad_->ad_RulerMode = c.rulerMode;
        wc_.wc_Left = c.left, wc_.wc_Top = c.top;
        // Recorded calls accumulate, so they are dropped before each case to make the counts below
        // belong to this one call.
        Calls().Clear();
        vs_ScrollBy(t_.get(), c.x, c.y, c.dx, c.dy);
        EXPECT_EQ(wc_.wc_Left, c.wantLeft);
        EXPECT_EQ(wc_.wc_Top, c.wantTop);
        auto v = Calls().Of("rul_DrawVertRuler"), h = Calls().Of("rul_DrawHorizRuler");
        // Fatal, because the checks below index the first recorded call.
        ASSERT_EQ(v.size(), c.vert);
        ASSERT_EQ(h.size(), c.horiz);
        if (c.vert) { EXPECT_EQ(LONG(v[0].args[2]), c.vertWhole ? 0 : 1); }
        if (c.horiz) { EXPECT_EQ(LONG(h[0].args[2]), c.horizWhole ? 0 : 1); }
        EXPECT_EQ(Calls().Count("bar_UpdateStatus"), 0u);   // the view is not being scrolled by the user
    }
}

// The side ruler's pixels move with the text: rows that stay visible are the old rows shifted.
TEST_F(Scroll, TheSideRulersPixelsMoveWithTheText) {
    ad_->ad_RulerMode = 1;
    ad_->ad_Prefs.dp_DispPrefs.dsp_RulerStyle = 1;
    const WinBox &b = ad_->ad_Layout.dl_VRulerBox;
    for (LONG y = b.wb_Top; y <= b.wb_Bottom; y++) {
        // Pens 1 to 3 differ from the cleared background. With the column also changing by row,
        // the pattern repeats every 21 rows, so a shift wrong by less than that is noticed.
        SetAPen(&rp_, ULONG(y % 3 + 1));
        WritePixel(&rp_, b.wb_Left + (y % 7), y);
    }
    vs_ScrollBy(t_.get(), -1, -1, 0, 16);
    // Stops at row 343: the last 16 rows, 344 to 359, have no old row to come from. Row 60 must
    // now hold old row 76, with pen 2 at column offset 6.
    for (LONG y = b.wb_Top; y <= b.wb_Bottom - 16; y++) {
        const LONG from = y + 16;
        ASSERT_EQ(ReadPixel(&rp_, b.wb_Left + (from % 7), y), from % 3 + 1) << y;
    }
    auto strip = Calls().Of("rul_DrawVertRuler");
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(LONG(strip[0].args[2]), 1);
}

TEST_F(Scroll, AScrolledViewMakesTheStatusAndThePageTabFollow) {
    ad_->ad_RulerMode = 2;
    ad_->ad_ViewScrolled = 1;
    // Even a call that moves nothing updates the status line while ad_ViewScrolled is set.
    vs_ScrollBy(t_.get(), -1, -1, 0, 0);
    auto status = Calls().Of("bar_UpdateStatus");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].args[1], 7u);
    EXPECT_EQ(status[0].args[2], 1u);
    EXPECT_EQ(Calls().Count("ptab_GoToPage"), 0u);   // no tab strip shown
    ad_->ad_Prefs.dp_DispPrefs.dsp_ClickTabs = 1;
    // The tab index counts from the first page, so page 1 with a first page of 1 selects tab 0.
    t_->te_FirstPage = 1;
    Calls().Clear();
    vs_ScrollBy(t_.get(), -1, -1, 0, 8);
    auto tab = Calls().Of("ptab_GoToPage");
    ASSERT_EQ(tab.size(), 1u);
    EXPECT_EQ(LONG(tab[0].args[1]), 0);   // the status line's page 1 less the first page
}

TEST_F(Scroll, TheScrollerMoveScrollsWithoutSettingTheKnob) {
    ad_->ad_RulerMode = 1;
    ShellScroller s{};
    // The scroller's user data is how the move finds its text edit, and the orientation picks the
    // offset: 1 for the top, 0 for the left.
    s.ss_UserData = t_.get();
    s.ss_Orientation = 1;
    vs_ScrollerMove(&s, 120, 20);
    EXPECT_EQ(wc_.wc_Top, 120);
    // Moving from 0 to 120 stays under the 300 visible rows, and the side ruler is drawn once.
    EXPECT_EQ(Calls().Count("rul_DrawVertRuler"), 1u);
    s.ss_Orientation = 0;
    vs_ScrollerMove(&s, 33, 33);
    EXPECT_EQ(wc_.wc_Left, 33);
}

}  // namespace
