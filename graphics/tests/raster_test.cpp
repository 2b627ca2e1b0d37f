// The edge table and the scanline fill on a one-plane bitmap: crossings per row, exact pixels, the non-zero
// rule, clipping, band extents, the table kept between fills, and a table that lost nodes.
#include "raster_fixture.h"

#include <cstdint>
#include <map>
#include <tuple>

namespace {

using NodeList = std::vector<std::pair<int, int>>;
using render_test::RasterFixture;
class Raster : public RasterFixture {
protected:
    // the crossings of a table row as (x, direction)
    static std::vector<std::pair<int, int>> Nodes(const struct EdgeTable *t, LONG row) {
        std::vector<std::pair<int, int>> out;
        for (const struct EdgeNode *n = t->et_Rows[row - t->et_Top]; n; n = n->en_Next) out.push_back({n->en_X, n->en_Dir});
        return out;
    }
};

// The segment walk one step at a time, every row of the segment, keeping the nodes that fall in top..bottom.
std::map<LONG, std::vector<std::pair<int, int>>> StepWalk(LONG x0, LONG y0, LONG x1, LONG y1, LONG top, LONG bottom) {
    std::map<LONG, std::vector<std::pair<int, int>>> out;
    int dir = 1;
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    int64_t row = y0 >> 3;
    const int64_t end = y1 >> 3;
    int64_t f = x0 >> 3;
    const int64_t e = x1 >> 3, h = e > f ? 1 : e < f ? -1 : 0;
    const int64_t g = 2 * (e > f ? e - f : f - e), l = 2 * (end - row);
    auto put = [&](int64_t x, int64_t r) {
        if (r >= top && r <= bottom) out[LONG(r)].push_back({int(x), dir});
    };
    if (l < g) {
        int64_t err = l - g / 2;
        while (f != e) {
            if (err >= 0) {
                put(f, row);
                if (row + 1 == end) break;
                err -= g;
                row++;
            }
            err += l;
            f += h;
        }
    } else {
        int64_t err = g - l / 2, x = f;
        while (row != end) {
            put(x, row);
            row++;
            if (err >= 0) x += h;
            err = g + (err < 0 ? err : err - l);
        }
    }
    return out;
}

TEST_F(Raster, SegmentsCrossTheRowsTheyLeave) {
    struct EdgeTable *t = rc_EdgeTable(&rc_, 0, 20);
    ASSERT_NE(t, nullptr);
    ras_AddEdgeLine(t, 8, 20, 200, 23);   // horizontal within row 2
    for (LONG r = 0; r <= 20; r++) EXPECT_TRUE(Nodes(t, r).empty()) << r;
    ras_AddEdgeLine(t, 24, 16, 24, 40);   // down from row 2 to row 5: rows 2, 3 and 4
    ras_AddEdgeLine(t, 80, 47, 80, 16);   // up from row 5 to row 2
    for (LONG r = 0; r <= 20; r++) {
        const bool in = r >= 2 && r <= 4;
        EXPECT_EQ(Nodes(t, r), in ? (NodeList{{3, 1}, {10, -1}}) : NodeList()) << r;
    }
    ras_FreeEdges(t);
    ras_AddEdgeShort(t, 10, 7, 14, 9);    // from row 0 into row 1: one node in row 0
    ras_AddEdgeShort(t, 30, 9, 26, 10);   // within row 1: none
    ras_AddEdgeShort(t, 50, 17, 45, 15);  // up from row 2 into row 1: in row 1 at the upper end
    EXPECT_EQ(Nodes(t, 0), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(Nodes(t, 1), (std::vector<std::pair<int, int>>{{5, -1}}));
    EXPECT_TRUE(Nodes(t, 2).empty());
}

TEST_F(Raster, OnlyTheTablesRowsAreWalkedWithTheSameNodes) {
    uint64_t seed = 12345;
    auto next = [&](LONG range) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return LONG(int64_t(seed >> 33) % (2 * int64_t(range) + 1) - range);
    };
    const struct {
        LONG top, bottom, range;
    } tables[] = {{0, 40, 400}, {-10, 3, 300}, {25, 60, 500}, {0, 0, 200}, {5, 9, 4000}, {-3, 30, 60}};
    for (const auto &tb : tables) {
        struct EdgeTable *t = rc_EdgeTable(&rc_, tb.top, tb.bottom);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 400; i++) {
            const LONG x0 = next(tb.range), y0 = next(tb.range), x1 = next(tb.range), y1 = next(tb.range);
            ras_AddEdgeLine(t, x0, y0, x1, y1);
            const auto want = StepWalk(x0, y0, x1, y1, tb.top, tb.bottom);
            for (LONG r = tb.top; r <= tb.bottom; r++) {
                const auto it = want.find(r);
                ASSERT_EQ(Nodes(t, r), it == want.end() ? NodeList() : it->second)
                    << x0 << "," << y0 << " - " << x1 << "," << y1 << " row " << r;
            }
            ras_FreeEdges(t);
        }
    }
    // coordinates near the ends of the range cost only the table's rows
    struct EdgeTable *t = rc_EdgeTable(&rc_, 0, 63);
    ras_AddEdgeLine(t, -0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0);
    ras_AddEdgeLine(t, 0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0);
    ras_AddEdgeLine(t, -0x7FFFFFF0, 0, 0x7FFFFFF0, 400);
    ras_AddEdgeBezier(t, -0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFF0, -0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0,
                      0x7FFFFFF0);
    for (LONG r = 0; r < 50; r++) EXPECT_GE(Nodes(t, r).size(), 3u) << r;
    ras_FreeEdges(t);
}

TEST_F(Raster, AQuadFillsItsPixelsExactly) {
    Quad(4, 4, 580, 580);
    End();
    Fill({0, 0, W, H});
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 72 * 72);
    EXPECT_EQ(Count(0, 0, 71, 71), 72 * 72);
    // the same outline the other way round fills the same pixels
    Clear();
    rc_ResetPath(&rc_);
    Quad(4, 4, 580, 580, true);
    End();
    Fill({0, 0, W, H});
    EXPECT_EQ(Count(0, 0, 71, 71), 72 * 72);
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 72 * 72);
}

TEST_F(Raster, NestedFiguresByTheirDirection) {
    for (bool reverse : {false, true}) {
        Clear();
        rc_ResetPath(&rc_);
        Quad(0, 0, 160, 160);
        Quad(40, 40, 120, 120, reverse);
        End();
        Fill({0, 0, W, H});
        EXPECT_EQ(Rows(0, 0, 20, 20)[10], reverse ? "#####..........#####." : "####################.") << reverse;
        EXPECT_EQ(Count(0, 0, W - 1, H - 1), reverse ? 400 - 100 : 400);
    }
}

TEST_F(Raster, SpansAreCutToTheClipAndPlacedAtTheOrigin) {
    Quad(0, 0, 800, 400);   // pixels 0..99, rows 0..49
    End();
    Fill({10, 20, 20, 10}, {50, 40});   // columns 10..29 of rows 20..29 at (50, 40)
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 200);
    EXPECT_EQ(Count(50, 40, 69, 49), 200);
    // a shape that starts left of the clip runs from the clip's left edge; the clip's right edge ends it
    Clear();
    rc_ResetPath(&rc_);
    Quad(-80, 0, 120, 80);   // pixels -10..14
    End();
    Fill({-5, 0, 10, 10}, {0, 0});
    EXPECT_EQ(Rows(0, 0, 12, 0)[0], "##########...");
}

TEST_F(Raster, TheTablesLastRowIsFilled) {
    Quad(0, 0, 80, 800);   // rows 0..99
    End();
    struct EdgeTable *t = rc_EdgeTable(&rc_, 0, 5);
    ASSERT_NE(t, nullptr);
    t->et_FillPen = 1;
    path_ToEdges(&rc_, t, Path()->pb_Words, Path()->pb_Length);
    const struct Rect32 clip = {0, 0, W, 10};
    const struct GeoPoint at = {0, 0};
    ras_FillSpans(t, &rp_, &clip, &at);
    ras_FreeEdges(t);
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 6 * 10);
    EXPECT_EQ(Count(0, 5, 9, 5), 10);
}

TEST_F(Raster, ASelfIntersectingStarByTheNonZeroRule) {
    // a pentagram in one figure: its centre is wound twice and filled
    const struct GeoPoint star[5] = {{400, 40}, {635, 724}, {20, 300}, {780, 300}, {165, 724}};
    ASSERT_TRUE(path_MoveTo(&rc_, Path(), star[0].x, star[0].y));
    for (int i = 1; i <= 5; i++) ASSERT_TRUE(path_LineTo(&rc_, Path(), star[i % 5].x, star[i % 5].y));
    End();
    Fill({0, 0, W, H});
    EXPECT_TRUE(Set(50, 50));    // the centre
    EXPECT_TRUE(Set(50, 10));    // the top point
    EXPECT_TRUE(Set(10, 38));    // the left point
    EXPECT_FALSE(Set(50, 88));   // between the two lower points
    EXPECT_FALSE(Set(15, 70));
}

TEST_F(Raster, ExtentOnABandOfRows) {
    // a triangle: apex at (40, 0), base from (0, 40) to (80, 40) pixels
    ASSERT_TRUE(path_MoveTo(&rc_, Path(), 320, 0));
    ASSERT_TRUE(path_LineTo(&rc_, Path(), 640, 320));
    ASSERT_TRUE(path_LineTo(&rc_, Path(), 0, 320));
    ASSERT_TRUE(path_LineTo(&rc_, Path(), 320, 0));
    End();
    const struct {
        LONG y, h;
        BOOL met;
        LONG x, w;
    } cases[] = {{0, 10, TRUE, 31, 18}, {20, 5, TRUE, 16, 48}, {35, 20, TRUE, 1, 78}, {41, 10, FALSE, -1, 0},
                 {-20, 10, FALSE, -1, 0}, {-5, 6, TRUE, 40, 0}};
    for (const auto &c : cases) {
        struct Rect32 band = {123, c.y, 456, c.h};
        EXPECT_EQ(ras_PathExtent(&rc_, Path()->pb_Words, Path()->pb_Length, &band), c.met) << c.y;
        EXPECT_EQ(band.x, c.x) << c.y;
        EXPECT_EQ(band.w, c.w) << c.y;
        EXPECT_EQ(band.y, c.y);
    }
}

TEST_F(Raster, TheTableIsKeptBetweenFills) {
    Quad(0, 0, 400, 400);
    End();
    Fill({0, 0, W, H});
    const IPTR live = Live();
    struct EdgeTable *t = rc_.rc_EdgeTable;
    for (int i = 0; i < 3; i++) Fill({0, 10 * i, W, 40});
    EXPECT_EQ(Live(), live);   // nothing allocated: rows and the first chunk kept
    EXPECT_EQ(rc_.rc_EdgeTable, t);
    // a taller table gets a larger row array, one block for the other
    ASSERT_NE(rc_EdgeTable(&rc_, 0, 1000), nullptr);
    EXPECT_EQ(Live(), live);
    ras_FreeEdges(rc_.rc_EdgeTable);
    // when neither the rows nor a new table can be had, none is cached
    rc_.rc_FailAlloc = 1;
    EXPECT_EQ(rc_EdgeTable(&rc_, 0, 5000), nullptr);
    EXPECT_EQ(rc_.rc_EdgeTable, nullptr);
    EXPECT_EQ(Live(), live - 3);   // rows, chunk and table gone
    struct Rect32 band = {0, 0, 10, 10};
    EXPECT_FALSE(ras_PathExtent(&rc_, Path()->pb_Words, Path()->pb_Length, &band));
    EXPECT_EQ(band.x, -1);
    rc_.rc_FailAlloc = 0;
    // the rows could not be made larger: the old table goes, a new one is made
    ASSERT_NE(rc_EdgeTable(&rc_, 0, 10), nullptr);
    rc_.rc_FailAlloc = 2;
    ASSERT_NE(rc_EdgeTable(&rc_, 0, 50), nullptr);
    EXPECT_EQ(rc_.rc_EdgeTable->et_RowCapacity, 51u);
    rc_.rc_FailAlloc = 0;
    // an area's table covers its end row; an area reaching past 32 bits ends at the last row there is
    const struct Rect32 areas[] = {{0, 7, W, 20}, {0, INT32_MAX - 4, W, 100}};
    const LONG bottoms[] = {27, INT32_MAX};
    for (int i = 0; i < 2; i++) {
        struct EdgeTable *e = rc_EdgeTableFor(&rc_, &areas[i]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->et_Top, areas[i].y);
        EXPECT_EQ(e->et_Bottom, bottoms[i]);
    }
}

TEST_F(Raster, ATableThatLostNodesDrawsNothing) {
    // ten rectangles over rows 0..3 need 80 nodes; the table's first chunk holds 16 and no second is had
    for (int i = 0; i < 10; i++) Quad(8 * i, 0, 8 * i + 200, 32);
    End();
    struct EdgeTable *t = rc_EdgeTable(&rc_, 0, 3);
    ASSERT_NE(t, nullptr);
    t->et_FillPen = 1;
    rc_.rc_FailAlloc = 1;
    path_ToEdges(&rc_, t, Path()->pb_Words, Path()->pb_Length);
    EXPECT_TRUE(t->et_Lost);
    const struct Rect32 clip = {0, 0, W, 4};
    const struct GeoPoint at = {0, 0};
    ras_FillSpans(t, &rp_, &clip, &at);
    rc_.rc_FailAlloc = 0;
    EXPECT_EQ(Count(0, 0, W - 1, H - 1), 0) << "no row runs to the clip's edge";
    ras_FreeEdges(t);
    EXPECT_FALSE(t->et_Lost);
    rc_.rc_FailAlloc = 1;
    struct Rect32 band = {0, 0, 10, 3};   // rows 0..3: the table as it is
    EXPECT_FALSE(ras_PathExtent(&rc_, Path()->pb_Words, Path()->pb_Length, &band));
    rc_.rc_FailAlloc = 0;
    EXPECT_EQ(band.w, 0);
    EXPECT_FALSE(rc_.rc_EdgeTable->et_Lost);
    Fill(clip);   // with memory the same path fills
    EXPECT_EQ(Count(0, 0, 33, 3), 34 * 4);
    EXPECT_EQ(Count(34, 0, W - 1, H - 1), 0);
}

} // namespace
