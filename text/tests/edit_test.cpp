// The text edit: column geometry, unit conversion, indent clamping and line spacing.
#include "text_fixture.h"

#include "plat/graphics.h"

using namespace txt_test;

class Edit : public TextFixture {};

// Of the 10800 units between the margins, three columns take 3 * 3360 = 10080, leaving 720 for two
// gutters of 360. The second column thus starts at 720 + 3360 + 360 = 4440.
TEST_F(Edit, Columns) {
    Geometry g;
    g.pageWidth = 12240;
    g.columns = 3;
    struct te *te = MakeTE(g);
    const WORD left[3] = {720, 4440, 8160}, right[3] = {4080, 7800, 11520};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(te->te_ColWidth[i], 3360);
        EXPECT_EQ(te->te_ColLeft[i], left[i]);
        EXPECT_EQ(te->te_ColRight[i], right[i]);
        EXPECT_EQ(te->te_ColLeftPix[i], left[i] / 10);   // 72 dpi: ten units a pixel, view left 0
    }
    g.columns = 1;
    struct te *one = MakeTE(g);
    EXPECT_EQ(one->te_ColWidth[0], 10800);   // the gutter is ignored
    EXPECT_EQ(one->te_ColRight[0], 11520);
}

// The header pushes the inner top down, 720 + 360 = 1080, and the footer lifts the inner bottom,
// 7200 - 240 = 6960; the outer band stays as it was.
TEST_F(Edit, BandsAndUnits) {
    Geometry g;
    g.header = 360;
    g.footer = 240;
    struct te *te = MakeTE(g);
    EXPECT_EQ(te->teBodyTop, 720);
    EXPECT_EQ(te->teBodyBot, 7200);
    EXPECT_EQ(te->teBodyTop2, 1080);
    EXPECT_EQ(te->teBodyBot2, 6960);
    EXPECT_EQ(te->tePageHtSPix, 792);
    EXPECT_EQ(tei_DocYToPixel(te, 3 * 7920 + 100), 3 * 792 + 10);
    EXPECT_EQ(tei_PixelToDocY(te, 100), 1000);
    te->te_PageHeight = 0;
    EXPECT_EQ(tei_DocYToPixel(te, 500), 50);   // no pages: everything on page 0
}

// Out-of-range indents fall back to 0 rather than to the nearest limit: the right one, a unit
// wider than the column, does not become the column width. A first-line indent of exactly the
// column width is still accepted.
TEST_F(Edit, ClampParaMargins) {
    struct te *te = MakeTE();
    const LONG width = te->te_ColWidth[0];
    struct TextPara *p = AddText(te, "x");
    p->tpLeft = -10;
    p->tpRight = width + 1;
    p->tpFirst = width;
    tei_ClampParaMargins(te);
    EXPECT_EQ(p->tpLeft, 0);
    EXPECT_EQ(p->tpRight, 0);
    EXPECT_EQ(p->tpFirst, width);
}

TEST_F(Edit, SpacingHeight) {
    struct te *te = MakeTE();
    struct TextPara *p = AddText(te, "x");
    const UWORD kinds[4] = {TPF_SINGLE, TPF_ONEHALF, TPF_DOUBLE, TPF_VARIABLE};
    // Single is 12 units per point of size and variable 10. One-and-a-half and double exceed
    // single at size 10 only; at 24 all three give 288.
    const LONG at10[4] = {120, 180, 240, 100}, at24[4] = {288, 288, 288, 240};
    for (int i = 0; i < 4; ++i) {
        p->tpFlags = UWORD(TPF_LEFT | kinds[i]);
        EXPECT_EQ(tei_SpacingHeight(te, 10, p), at10[i]) << i;
        EXPECT_EQ(tei_SpacingHeight(te, 24, p), at24[i]) << i;
    }
}

TEST_F(Edit, CreationDefaults) {
    struct te *te = MakeTE();
    EXPECT_EQ(te->te_CaretMode, 2);
    EXPECT_EQ(te->te_DrawMode, 2);
    EXPECT_EQ(te->te_Layout, 1);
    EXPECT_EQ(te->te_DPI.os_XRes, 720);
    // The total height is reached through a pointer into the window context, so a write through it
    // changes the window's value.
    EXPECT_EQ(te->teTotHtPtr, &wc_.wc_TotalHeight);
    // An empty exec list's head points at the tail node, whose successor is null.
    EXPECT_EQ(te->te_Paras.mlh_Head->mln_Succ, nullptr);
}

// Every area redraw ends with the object handles: one call per redraw.
constexpr const char *kRedrawn = "gob_app_DrawSelection";

TEST_F(Edit, RedrawFromLineBelowTheViewDrawsNothing) {
    struct te *te = MakeTE();
    AddText(te, "a");
    ASSERT_TRUE(tei_Relayout(te));
    struct TextLine *l = Lines(te)[0];
    // The line is moved by hand after the layout: 23760 units is pixel 2376. Back at 720 it is
    // pixel 72, in view, and redraws once.
    l->tlYOff = 7920 * 3;   // far below the 400-pixel view
    Calls().Clear();
    tei_RedrawFromLine(te, l);
    EXPECT_EQ(Calls().Count(kRedrawn), 0u);
    l->tlYOff = 720;
    tei_RedrawFromLine(te, l);
    EXPECT_EQ(Calls().Count(kRedrawn), 1u);
}

// Scrolling needs a real raster port to move pixels in, so a one-plane bitmap stands behind the
// 600 by 400 view.
TEST_F(Edit, ScrollRedrawsTheUncoveredBand) {
    struct te *te = MakeTE();
    struct BitMap *bm = AllocBitMap(640, 480, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    te->te_RastPort = &rp;
    wc_.wc_VisibleWidth = 600;
    wc_.wc_VisibleHeight = 400;
    struct {
        LONG dx, dy;
        // A scroll along one axis uncovers one band in either direction, a diagonal one two.
        // Moving by the full height, 400, or beyond the width, 700 against 600, leaves nothing to
        // keep and takes a single redraw.
        size_t draws;
    } cases[] = {{0, 400, 1}, {0, 10, 1}, {0, -10, 1}, {5, 10, 2}, {700, 0, 1}};
    for (const auto &c : cases) {
        Calls().Clear();
        tei_ScrollRect(te, -1, -1, c.dx, c.dy);
        EXPECT_EQ(Calls().Count(kRedrawn), c.draws) << c.dx << "," << c.dy;
    }
    // The raster port is a local of this test, so the text edit must let go of it before it is
    // gone.
    te->te_RastPort = nullptr;
    DeinitRastPort(&rp);
    FreeBitMap(bm);
}
