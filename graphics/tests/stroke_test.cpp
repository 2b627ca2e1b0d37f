// The stroker on a one-plane bitmap: pens by weight and resolution, strokes pixel by pixel, clipping to the
// band, the pen cache, paths of several figures, and lines far outside.
#include "raster_fixture.h"

#include "graphics/stroke.h"

#include <cmath>

namespace {

using render_test::RasterFixture;

class Stroke : public RasterFixture {
protected:
    void SetUp() override {
        RasterFixture::SetUp();
        NewList(reinterpret_cast<struct List *>(&rc_.rc_PenShapes));
    }
    void TearDown() override {
        stroke_FreePenShapes(&rc_);
        RasterFixture::TearDown();
    }
    struct PenShape *Pen(WORD width) {
        struct PenShape *ps = stroke_PenShape(&rc_, width);
        EXPECT_NE(ps, nullptr);
        return ps;
    }
    static std::vector<LONG> Widths(const struct PenShape *ps) {
        return std::vector<LONG>(ps->ps_Rows, ps->ps_Rows + ps->ps_Radius + 1);
    }
    // one line in pixels through a context on the clip at the origin
    void Line(WORD width, LONG x0, LONG y0, LONG x1, LONG y1, struct Rect32 clip = {0, 0, W, H},
              struct GeoPoint origin = {0, 0}) {
        struct StrokeCtx ctx;
        stroke_Begin(&ctx, Pen(width), 1, &rp_, &clip, &origin);
        stroke_Line(&ctx, x0, y0, x1, y1);
    }
    void Draw(WORD width, struct Rect32 clip = {0, 0, W, H}, struct GeoPoint origin = {0, 0}) {
        stroke_DrawPath(Pen(width), Path()->pb_Words, Path()->pb_Length, 1, &rp_, &clip, &origin);
    }
    LONG Stamp(const struct PenShape *ps) {   // the pixels of one stamp
        LONG n = ps->ps_Rows[0];
        for (LONG i = 1; i <= ps->ps_Radius; i++) n += 2 * ps->ps_Rows[i];
        return n;
    }
};

TEST_F(Stroke, PensByWeightAndResolution) {
    const struct {
        WORD width, dpi;
        std::vector<LONG> rows;
    } exact[] = {{0, 72, {1}},       {10, 72, {1}},          {10, 300, {4, 4, 2}}, {20, 72, {2, 1}},
                 {60, 72, {6, 6, 4, 2}}, {40, 300, {17, 17, 17, 17, 15, 13, 11, 9, 5}}};
    for (const auto &c : exact) {
        rc_.rc_XRes = rc_.rc_YRes = c.dpi;
        stroke_FreePenShapes(&rc_);
        EXPECT_EQ(Widths(Pen(c.width)), c.rows) << c.width << " at " << c.dpi;
    }
    for (WORD dpi : {72, 300}) {
        rc_.rc_XRes = rc_.rc_YRes = dpi;
        stroke_FreePenShapes(&rc_);
        for (WORD width : {5, 10, 15, 20, 40, 60, 80, 100, 120, 240, 720}) {
            const struct PenShape *ps = Pen(width);
            ASSERT_NE(ps, nullptr);
            const LONG pixels = geo_MulDivRound(width, dpi, 720);
            EXPECT_EQ(ps->ps_Radius, geo_MulDivRound(width * 4, dpi, 720) >> 3) << width;
            EXPECT_LE(std::abs(ps->ps_Rows[0] - pixels), 1) << width << " at " << dpi;
            for (LONG i = 0; i <= ps->ps_Radius; i++) {
                EXPECT_GE(ps->ps_Rows[i], 1);
                // symmetric about the centre: one parity (an even pen's rim rows of 1 excepted)
                if (ps->ps_Rows[i] != 1) {
                    EXPECT_EQ(ps->ps_Rows[i] & 1, ps->ps_Rows[0] & 1) << width;
                }
                if (i) {
                    EXPECT_LE(ps->ps_Rows[i], ps->ps_Rows[i - 1]);
                }
                // round: near the chord of a circle half a pixel wider than the pen (the arc is a cubic)
                const double R = pixels / 2.0 + 0.5, chord = 2 * std::sqrt(std::max(0.0, R * R - double(i * i)));
                if (i < ps->ps_Radius) {
                    EXPECT_NEAR(ps->ps_Rows[i], chord, 3.0 + pixels / 10.0) << width << " at " << dpi << " row " << i;
                }
            }
        }
    }
}

TEST_F(Stroke, LinesPixelByPixel) {
    Line(10, 10, 5, 30, 5);   // weight 10 at 72 dpi: a one-pixel pen
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 21);
    EXPECT_EQ(Count(10, 5, 30, 5), 21);
    Clear();
    Line(10, 20, 30, 20, 10);   // vertical, drawn upward
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 21);
    EXPECT_EQ(Count(20, 10, 20, 30), 21);
    Clear();
    Line(10, 40, 40, 50, 50);   // diagonal
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 11);
    for (LONG k = 0; k <= 10; k++) EXPECT_TRUE(Set(40 + k, 40 + k)) << k;
    Clear();
    Line(10, 0, 0, 9, 3);   // shallow: one pixel per column, rows rounded
    EXPECT_EQ(Rows(0, 0, 9, 3), (std::vector<std::string>{"##........", "..###.....", ".....###..", "........##"}));
    // a thick pen: every pen row spans the line and the pen's half width beyond both ends
    Clear();
    const struct PenShape *ps = Pen(60);   // rows 6, 6, 4, 2
    Line(60, 20, 30, 50, 30);
    EXPECT_EQ(Rows(14, 26, 56, 34), (std::vector<std::string>{
        "...........................................",
        ".....################################......",
        "....##################################.....",
        "...####################################....",
        "...####################################....",
        "...####################################....",
        "....##################################.....",
        ".....################################......",
        "..........................................."}));
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), Stamp(ps) + 30 * 7);
}

TEST_F(Stroke, ALoneMoveIsOneStamp) {
    ASSERT_TRUE(path_MoveTo(&rc_, Path(), 40 * 8 + 3, 20 * 8 + 5));
    End();
    Draw(60);   // the pen is made here: the path in the render context's buffer stays
    const struct PenShape *ps = Pen(60);
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), Stamp(ps));
    EXPECT_EQ(Rows(35, 16, 44, 24), (std::vector<std::string>{"..........", "....##....", "...####...", "..######..",
                                                              "..######..", "..######..", "...####...", "....##....",
                                                              ".........."}));
}

TEST_F(Stroke, EveryFigureOfAPathIsDrawnToItsEnd) {
    ASSERT_TRUE(path_MoveTo(&rc_, Path(), 10 * 8, 10 * 8));
    ASSERT_TRUE(path_LineTo(&rc_, Path(), 60 * 8, 10 * 8));
    ASSERT_TRUE(path_MoveTo(&rc_, Path(), 10 * 8, 30 * 8));
    ASSERT_TRUE(path_LineTo(&rc_, Path(), 60 * 8, 30 * 8));
    ASSERT_TRUE(path_LineTo(&rc_, Path(), 60 * 8, 50 * 8));
    End();
    Draw(10);
    EXPECT_EQ(Count(10, 10, 60, 10), 51) << "the first figure's only run";
    EXPECT_EQ(Count(10, 30, 60, 30), 51);
    EXPECT_EQ(Count(60, 30, 60, 50), 21);
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 51 + 51 + 20);
    // a path whose words end early still draws what it has
    Clear();
    Path()->pb_Length -= 3;   // the last line and the end word lost
    Draw(10);
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 51 + 51);
}

TEST_F(Stroke, OnlyTheClipsRowsAndColumnsAreDrawn) {
    const struct PenShape *ps = Pen(60);   // radius 3
    const struct Rect32 clip = {10, 40, 40, 20};   // columns 10..49, rows 40..59 of the document ...
    const struct GeoPoint at = {10, 40};         // ... drawn where they are
    Line(60, 0, 36, 100, 36, clip, at);          // four rows above: beyond the radius
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 0);
    Line(60, 0, 37, 100, 37, clip, at);          // three rows above: its lowest pen row shows
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 40);
    EXPECT_EQ(Count(10, 40, 49, 40), 40);
    Clear();
    Line(60, 30, 0, 30, 200, clip, at);          // a vertical through it: cut to the clip on all sides
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 20 * ps->ps_Rows[0]);
    EXPECT_EQ(Count(0, 0, W - 1, 39) + Count(0, 60, W - 1, H - 1), 0);
    // the same line in a band drawn at the top of a buffer
    Clear();
    Line(60, 30, 0, 30, 200, clip, {0, 0});
    EXPECT_EQ(Count(0, 0, 39, 19), 20 * ps->ps_Rows[0]);
    EXPECT_EQ(Count(0, 20, W - 1, H - 1), 0);
}

TEST_F(Stroke, LinesFromFarAwayCostWhatShows) {
    // pixels near the ends of the range: only those in the clip are walked, the same as the whole line's
    ASSERT_TRUE(path_MoveTo(&rc_, Path(), -0x3FFFFFF8, -0x3FFFFFF8));
    ASSERT_TRUE(path_LineTo(&rc_, Path(), 0x3FFFFFF8, 0x3FFFFFF8));
    ASSERT_TRUE(path_MoveTo(&rc_, Path(), -0x7FFFFFF0, 20 * 8));
    ASSERT_TRUE(path_LineTo(&rc_, Path(), 0x7FFFFFF0, 20 * 8));
    End();
    Draw(10);
    for (LONG k = 0; k < H; k++) EXPECT_TRUE(Set(k, k)) << k;
    EXPECT_EQ(Count(0, 20, W - 1, 20), W);
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), H + W - 1);
    Clear();
    rc_ResetPath(&rc_);
    ASSERT_TRUE(path_MoveTo(&rc_, Path(), -0x7FFFFFF0, -0x7FFFFFF0));
    ASSERT_TRUE(path_CurveTo(&rc_, Path(), 0x7FFFFFF0, -0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0));
    End();
    Draw(10);
    EXPECT_GT(Count(0, 0, W - 1, H - 1), 0);
}

TEST_F(Stroke, PensAreKeptUntilTheResolutionChanges) {
    const IPTR before = Live();
    struct PenShape *a = Pen(40), *b = Pen(60);
    EXPECT_EQ(Pen(40), a);
    EXPECT_EQ(reinterpret_cast<struct Node *>(rc_.rc_PenShapes.mlh_Head), reinterpret_cast<struct Node *>(&b->ps_Node))
        << "the newest first";
    const WORD r72 = a->ps_Radius;
    stroke_FreePenShapes(&rc_);
    EXPECT_EQ(Live(), before + 3) << "the edge table (record, rows, first chunk) stays";
    rc_.rc_XRes = rc_.rc_YRes = 300;
    struct PenShape *c = Pen(40);
    EXPECT_EQ(c->ps_Radius, geo_MulDivRound(160, 300, 720) >> 3);
    EXPECT_GT(c->ps_Radius, r72);
    // a pen that cannot be had is none
    rc_.rc_FailAlloc = 1;
    EXPECT_EQ(stroke_PenShape(&rc_, 77), nullptr);
    rc_.rc_FailAlloc = 0;
    EXPECT_EQ(Pen(77)->ps_Width, 77);
}

} // namespace
