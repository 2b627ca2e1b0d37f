// Integer geometry: the rounding and scaling rules, rectangles with negative sizes, the line clipper, point
// lists and the whole-degree trigonometry.
#include "graphics/geo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// The half is added with a plus sign whatever the sign of the product, and the division then
// truncates toward zero, so negative values do not go to the nearest: -1000 * 1 / 720 becomes
// (-1000 + 360) / 720 = 0, though the quotient is about -1.39. For positive values, 1 * 720 / 300
// becomes (720 + 150) / 300 = 2.
TEST(Geo, MulDivRoundAddsTheHalfBeforeTruncating) {
    struct Case {
        LONG a, b, c, want;
    } cases[] = {
        {1, 720, 300, 2},      {-1000, 1, 720, 0}, {-1000, 1, 300, -2}, {7200, 300, 720, 3000},
        {3000, 720, 300, 7200}, {1, 1, 0, 0},       // an unset resolution gives 0, not a trap
        {3000000, 2400, 720, 10000000},             // past the 32-bit product
    };
    for (const Case &c : cases) EXPECT_EQ(geo_MulDivRound(c.a, c.b, c.c), c.want) << c.a << " " << c.b << " " << c.c;
}

// b and c are halved together, which keeps their ratio, until a * b fits 32 bits. For 100000 *
// 100000 / 200000 two halvings give 100000 * 25000 = 2500000000, which fits, and dividing by 50000
// yields 50000.
TEST(Geo, MulDivScaledHalvesTheRatioUntilTheProductFits) {
    EXPECT_EQ(geo_MulDivScaled(100000, 100000, 200000), 50000u);
    EXPECT_EQ(geo_MulDivScaled(0, 5, 7), 0u);
    EXPECT_EQ(geo_MulDivScaled(5, 0, 7), 0u);
    EXPECT_EQ(geo_MulDivScaled(0xFFFFFFFFu, 1234, 1234), 0xFFFFFFFFu);
    EXPECT_EQ(geo_MulDivScaled(640, 3, 2), 960u);
    EXPECT_EQ(geo_MulDivScaled(0xFFFFFFFFu, 3, 1), 0xFFFFFFFFu);   // the divisor halves to 0: the largest size
}

TEST(Geo, ISqrtIsTheFloorOfTheRoot) {
    const ULONG ns[] = {0, 1, 2, 3, 4, 15, 16, 17, 99, 100, 65535, 65536, 0xFFFFFFFFu};
    for (ULONG n : ns) {
        const ULONG r = geo_ISqrt(n);
        // Together the two checks pin the floor: r * r <= n < (r + 1) * (r + 1). They need 64-bit
        // products, because for 0xFFFFFFFF the root is 65535 and 65536 squared no longer fits 32
        // bits.
        EXPECT_LE(uint64_t(r) * r, n) << n;
        EXPECT_GT(uint64_t(r + 1) * (r + 1), n) << n;
    }
    EXPECT_EQ(geo_ISqrt(15), 3u);
    EXPECT_EQ(geo_ISqrt(16), 4u);
}

// Here a negative size counts back from the origin pixel and includes it: x 5 with w -10 covers
// -4..5, which meets 0..9 in 0..5, hence width 6. geo_UnionRect and geo_NormaliseRect treat the
// origin of a negative rectangle as an excluded end, so the two readings differ by one pixel.
TEST(Geo, IntersectRectTakesNegativeSizesAsTheirRange) {
    struct Case {
        Rect32 a, b;
        bool meets;
        Rect32 want;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, -10, -10}, true, {0, 0, 6, 6}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {}},
        {{0, 0, 10, 10}, {9, 9, 5, 5}, true, {9, 9, 1, 1}},
        {{0, 0, 10, 10}, {2, 2, 0, 5}, false, {}},   // a zero size never intersects
        {{0, 0, 10, 10}, {0, 20, 10, 10}, false, {}},
        {{-5, -5, -10, -10}, {-20, -20, 8, 8}, true, {-14, -14, 2, 2}},
    };
    for (const Case &c : cases) {
        // 77 appears in no expected rectangle, so finding it after a miss shows that x was not
        // stored.
        Rect32 out = {77, 77, 77, 77};
        EXPECT_EQ(bool(geo_IntersectRect(&c.a, &c.b, &out)), c.meets);
        if (c.meets) {
            EXPECT_EQ(out.x, c.want.x);
            EXPECT_EQ(out.y, c.want.y);
            EXPECT_EQ(out.w, c.want.w);
            EXPECT_EQ(out.h, c.want.h);
        } else {
            EXPECT_EQ(out.x, 77);   // untouched
        }
    }
}

TEST(Geo, RectangleOperations) {
    Rect32 r = {10, 10, 20, 20};
    // The amount is the total growth of a side, not the growth at either edge. The size changes by
    // the full amount and the origin by half of it, truncated toward zero: with -3 the width goes
    // 20 to 17 and x goes 10 to 11.
    geo_InflateRect(&r, -3);
    EXPECT_EQ(r.x, 11);
    EXPECT_EQ(r.y, 11);
    EXPECT_EQ(r.w, 17);
    EXPECT_EQ(r.h, 17);
    Rect32 copy;
    // The source stays as it was and the destination pointer is returned, so the call can be used
    // inside an expression. With +4, x goes 11 to 9 and the width 17 to 21.
    EXPECT_EQ(geo_InflatedCopy(&copy, &r, 4), &copy);
    EXPECT_EQ(copy.x, 9);
    EXPECT_EQ(copy.w, 21);
    EXPECT_EQ(r.w, 17);

    Rect32 u = {0, 0, 10, 10};
    const Rect32 neg = {20, 5, -5, -10};   // covers 15..20 and -5..5, end exclusive
    // The result spans the outermost edges of both: x from 0 to 20 gives width 20, y from -5 to 10
    // gives height 15.
    geo_UnionRect(&u, &neg);
    EXPECT_EQ(u.x, 0);
    EXPECT_EQ(u.y, -5);
    EXPECT_EQ(u.w, 20);
    EXPECT_EQ(u.h, 15);

    Rect32 n = {10, 10, -4, -6};
    // The origin moves by the negative size and the size changes sign: 10 - 4 = 6 with width 4.
    geo_NormaliseRect(&n);
    EXPECT_EQ(n.x, 6);
    EXPECT_EQ(n.y, 4);
    EXPECT_EQ(n.w, 4);
    EXPECT_EQ(n.h, 6);

    const Rect32 outer = {0, 0, 10, 10}, inner = {2, 2, 8, 8}, past = {2, 2, 9, 8};
    // A shared edge still counts as contained: inner ends at 2 + 8 = 10, just like outer, while
    // past ends at 2 + 9 = 11.
    EXPECT_TRUE(geo_RectContainsRect(&outer, &inner));
    EXPECT_TRUE(geo_RectContainsRect(&outer, &outer));
    EXPECT_FALSE(geo_RectContainsRect(&outer, &past));

    const GeoPoint in = {0, 9}, right = {10, 5}, below = {5, 10};
    EXPECT_TRUE(geo_RectContainsPoint(&outer, &in));
    EXPECT_FALSE(geo_RectContainsPoint(&outer, &right));   // right and bottom edges excluded
    EXPECT_FALSE(geo_RectContainsPoint(&outer, &below));

    EXPECT_EQ(geo_OutCode(&outer, -1, 5), GEO_OUT_LEFT);
    // The codes are bits that combine at a corner. Coordinate 10 is already outside because the
    // last pixel of a rectangle 10 wide is 9.
    EXPECT_EQ(geo_OutCode(&outer, 10, 10), GEO_OUT_RIGHT | GEO_OUT_BOTTOM);
    EXPECT_EQ(geo_OutCode(&outer, 5, -1), GEO_OUT_TOP);
    EXPECT_EQ(geo_OutCode(&outer, 9, 9), 0);
}

// In a line the w and h fields are the signed distance to the end point, not a pixel count, so a
// line clipped to pixels 0..9 has w 9. Direction survives clipping: the upward line from y 15 to
// -5 becomes y 9 with h -9. The line past a corner runs from (-5, 3) to (3, -5); its ends lie
// beyond different edges, so it takes real clipping to find that nothing remains.
TEST(Geo, ClipLine) {
    const Rect32 clip = {0, 0, 10, 10};
    struct Case {
        const char *what;
        Rect32 line;
        bool kept;
        Rect32 want;
    } cases[] = {
        {"inside", {1, 1, 5, 3}, true, {1, 1, 5, 3}},
        {"wholly left", {-10, 2, 5, 5}, false, {}},
        {"wholly below", {2, 12, 5, 5}, false, {}},
        {"across horizontally", {-5, 4, 20, 0}, true, {0, 4, 9, 0}},
        {"across vertically, upwards", {3, 15, 0, -20}, true, {3, 9, 0, -9}},
        {"from inside out of the right edge", {5, 5, 10, 0}, true, {5, 5, 4, 0}},
        {"diagonal through two edges", {-5, -5, 20, 20}, true, {0, 0, 9, 9}},
        {"past a corner, outside only", {-5, 3, 8, -8}, false, {}},
    };
    for (const Case &c : cases) {
        Rect32 out = {};
        EXPECT_EQ(bool(geo_ClipLine(&clip, &c.line, &out)), c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(out.x, c.want.x) << c.what;
            EXPECT_EQ(out.y, c.want.y) << c.what;
            EXPECT_EQ(out.w, c.want.w) << c.what;
            EXPECT_EQ(out.h, c.want.h) << c.what;
        }
    }
}

TEST(Geo, BoundAndHitTests) {
    const GeoPoint pts[] = {{5, 7}, {-3, 2}, {8, -1}};
    Rect32 b;
    // The size is the distance between the extreme points: 8 - (-3) = 11 across and 7 - (-1) = 8
    // down. A single point would therefore give a size of 0.
    geo_BoundPoints(pts, 3, &b);
    EXPECT_EQ(b.x, -3);
    EXPECT_EQ(b.y, -1);
    EXPECT_EQ(b.w, 11);   // no +1
    EXPECT_EQ(b.h, 8);
    // Nonzero values are put in first so that the 0 expected below must come from the call.
    b = {1, 1, 1, 1};
    geo_BoundPoints(pts, 0, &b);   // no points: empty, nothing read
    EXPECT_EQ(b.w, 0);

    const Rect32 r = {7, -2, 3, 3};
    // The index counts from 1, which leaves 0 free to mean no hit. The rectangle covers x 7..9 and
    // y -2..0, so the third point (8, -1) matches.
    EXPECT_EQ(geo_PointInRectIndex(pts, 3, &r), 3);
    const Rect32 none = {100, 100, 5, 5};
    EXPECT_EQ(geo_PointInRectIndex(pts, 3, &none), 0);

    // square edges: 1 top (0,0)-(10,0), 2 right, 3 bottom, 4 closing left
    const GeoPoint sq[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Rect32 leftMid = {-1, 4, 3, 3}, rightMid = {9, 4, 3, 3};
    // Edge n starts at point n, and the last edge returns to the first point. Edge 4 has its
    // middle at (0, 5), inside x -1..1 and y 4..6; edge 2 has its middle at (10, 5).
    EXPECT_EQ(geo_EdgeMidInRectIndex(sq, 4, &leftMid), 4);
    EXPECT_EQ(geo_EdgeMidInRectIndex(sq, 4, &rightMid), 2);
}

// The same half-open rule holds vertically: a point on the top edge is in and one on the bottom
// edge is out. Polygons that share an edge thus do not both claim a point on it.
TEST(Geo, PointInPolygonCountsTheLeftEdgeInAndTheRightEdgeOut) {
    const GeoPoint sq[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        GeoPoint p;
        bool in;
    } cases[] = {{{0, 5}, true}, {{10, 5}, false}, {{5, 5}, true}, {{-1, 5}, false}, {{5, 10}, false}, {{5, 0}, true}};
    for (const Case &c : cases) EXPECT_EQ(bool(geo_PointInPolygon(sq, 4, &c.p)), c.in) << c.p.x << "," << c.p.y;

    const GeoPoint tri[] = {{0, 0}, {20, 10}, {0, 20}};
    // On row 3 the upper slope has reached x = 2 * 3 = 6, so x 15 lies outside, while on row 10
    // the triangle extends to x 20.
    const GeoPoint inside = {5, 10}, outside = {15, 3};
    EXPECT_TRUE(geo_PointInPolygon(tri, 3, &inside));
    EXPECT_FALSE(geo_PointInPolygon(tri, 3, &outside));
    const GeoPoint a = {0, 0}, b = {0, 10}, p = {3, 10};
    EXPECT_EQ(geo_EdgeSide(&a, &b, &p), 0);   // the lower end is outside the half-open range
}

TEST(Geo, PolygonBandExtent) {
    const GeoPoint tri[] = {{0, 0}, {20, 10}, {0, 20}};
    // The rectangle is both input and output: y and h choose the rows, x and w receive the extent.
    // When no row meets the polygon the call returns false with x -1 and w 0.
    Rect32 r = {0, 4, 0, 3};   // rows 4..6
    ASSERT_TRUE(geo_PolygonBandExtent(tri, 3, &r));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 12);   // the sloped edge reaches x 12 on row 6
    r = {0, 30, 0, 5};
    EXPECT_FALSE(geo_PolygonBandExtent(tri, 3, &r));
    EXPECT_EQ(r.x, -1);
    EXPECT_EQ(r.w, 0);
}

TEST(Geo, RotationsAndDragTransforms) {
    GeoPoint p[] = {{10, 0}, {0, 10}};
    // The fields are the centre x and y, then cosine and sine scaled by 4096, which is also the
    // divisor passed to the call. The point (10, 0) becomes (10 * cos, 10 * sin) = (0, 10).
    const GeoRotation quarter = {0, 0, 0, 4096};   // 90 degrees
    geo_RotatePoints(p, 2, &quarter, 4096);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[0].y, 10);
    EXPECT_EQ(p[1].x, -10);
    EXPECT_EQ(p[1].y, 0);

    // 30 degrees about (100, 100) with rounding: (110, 100) -> (108.66, 105) -> (109, 105)
    GeoPoint q[] = {{110, 100}};
    const GeoRotation thirty = {100, 100, geo_Cos(30), geo_Sin(30)};
    // The last argument is a shift, not a divisor: 12 bits divide by the same 4096. Truncation
    // instead of rounding would leave x at 108.
    geo_RotatePointsCS(q, 1, &thirty, 12);
    EXPECT_EQ(q[0].x, 109);
    EXPECT_EQ(q[0].y, 105);

    GeoPoint m[] = {{1, 2}, {3, 4}};
    GeoTransform tf = {};
    tf.mode = GEO_TF_MOVE;
    tf.oldX = 10;
    tf.oldY = 10;
    tf.newX = 15;
    tf.newY = 7;
    // Moving adds new minus old, here (5, -3), so (3, 4) becomes (8, 1). The result 0 means the
    // mode was carried out.
    EXPECT_EQ(geo_TransformPoints(m, 2, &tf), 0);
    EXPECT_EQ(m[1].x, 8);
    EXPECT_EQ(m[1].y, 1);

    GeoPoint s[] = {{20, 30}};
    tf = {};
    tf.mode = GEO_TF_RESIZE;
    tf.anchorX = 10;
    tf.anchorY = 10;
    tf.oldX = 30;
    // Distances from the anchor scale by (new - anchor) / (old - anchor): x becomes 10 + 10 * 40 /
    // 20 = 30. For y that divisor would be 0, so y keeps its 30 despite newY 99.
    tf.oldY = 10;   // an axis at the anchor is left alone
    tf.newX = 50;
    tf.newY = 99;
    EXPECT_EQ(geo_TransformPoints(s, 1, &tf), 0);
    EXPECT_EQ(s[0].x, 30);
    EXPECT_EQ(s[0].y, 30);

    GeoPoint r[] = {{110, 100}};
    tf = {};
    tf.mode = GEO_TF_ROTATE;
    tf.anchorX = 100;
    tf.anchorY = 100;
    tf.cos = geo_Cos(90);
    tf.sin = geo_Sin(90);
    EXPECT_EQ(geo_TransformPoints(r, 1, &tf), 0);
    EXPECT_EQ(r[0].x, 100);
    EXPECT_EQ(r[0].y, 110);

    GeoPoint keep[] = {{4, 5}};
    // A mode that is not known returns 1 and leaves the points alone, even though the rest of tf
    // still holds a valid rotation.
    tf.mode = 4;
    EXPECT_EQ(geo_TransformPoints(keep, 1, &tf), 1);
    EXPECT_EQ(keep[0].x, 4);
    EXPECT_EQ(keep[0].y, 5);
}

TEST(Geo, SineTableAndAngles) {
    // The table holds one quarter wave, 0 to 90 degrees inclusive, scaled by 4096 and rounded to
    // nearest; other angles must be folded into it.
    for (int i = 0; i <= 90; ++i)
        EXPECT_EQ(geo_SineTable[i], std::lround(4096 * std::sin(i * M_PI / 180))) << i;
    struct Case {
        LONG a;
        WORD sin;
    } sines[] = {{30, 2048}, {210, -2048}, {-90, -4096}, {360, 0}, {150, 2048}, {720 + 90, 4096}, {65536 + 30, 2048}};
    // Just the low 16 bits of the angle count: 65536 + 30 gives the sine of 30, whereas 65566
    // reduced by full turns would be 46 degrees. Angles that fit 16 bits wrap normally, as 810
    // does to 90.
    for (const Case &c : sines) EXPECT_EQ(geo_Sin(c.a), c.sin) << c.a;
    EXPECT_EQ(geo_Cos(0), 4096);
    EXPECT_EQ(geo_Cos(180), -4096);
    // The result lies in 0..359 for negative input too, where a plain C remainder would keep the
    // minus sign.
    EXPECT_EQ(geo_NormAngle(-360), 0);
    EXPECT_EQ(geo_NormAngle(-1), 359);
    EXPECT_EQ(geo_NormAngle(725), 5);
}

// Degrees run from +dx toward +dy, so (0, 7) is 90 and (0, -5) is 270, and the zero vector gives
// 0. Accuracy depends on length: (100, 100) gives 45 but (1, 1) gives 89, and both results are
// pinned here. INT_MIN + 1 is the most negative value whose magnitude still fits a LONG.
TEST(Geo, Atan2) {
    struct Case {
        LONG dx, dy, deg;
    } cases[] = {
        {100, 100, 45},  {3, 4, 53},        {-1, 0, 180},          {0, -5, 270},         {100, -100, 315},
        {-100, -100, 225}, {0, 0, 0},       {1, 1, 89},            {0, 7, 90},           {5, 0, 0},
        {-100, 100, 135}, {10, -1, 354},
        // long vectors: the squares no longer fit 32 bits
        {100000, 100000, 45}, {-60000, 80000, 127}, {2000000000, -2000000000, 315}, {INT_MIN + 1, 0, 180},
    };
    for (const Case &c : cases) EXPECT_EQ(geo_Atan2(c.dx, c.dy), c.deg) << c.dx << "," << c.dy;
}

} // namespace
