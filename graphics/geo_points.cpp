// Point lists: bounds, rotations, drag transforms, hit tests, even-odd polygons and a polygon's extent on a band.
#include "graphics/geo.h"

#include <algorithm>
#include <cstdint>

// Works on point arrays that the caller owns and keeps no state between calls. The transform
// routine does moves and resizes itself and hands turns to the fixed-point rotation. Rotation and
// resizing multiply in 64 bits before dividing or shifting back. Polygons are closed by taking the
// next index modulo the count, so the last point joins the first. The polygon test adds up the
// verdicts of the edge test, and the band extent sends each edge through the line clipper.
void geo_BoundPoints(const struct GeoPoint *points, LONG count, struct Rect32 *out) {
    if (count < 1) {   // no points: an empty rectangle rather than a read of points[0]
        *out = {0, 0, 0, 0};
        return;
    }
    LONG x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (LONG i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    *out = {x0, y0, x1 - x0, y1 - y0};
}

// cos and sin are scaled by divisor. Each product is divided on its own and truncated toward zero,
// so a result can differ by a unit from the rounded version below.
void geo_RotatePoints(struct GeoPoint *points, LONG count, const struct GeoRotation *rot, LONG divisor) {
    if (divisor == 0) return;
    for (LONG i = 0; i < count; ++i) {
        // Both offsets are taken before either coordinate is stored, because the new y also
        // depends on the old x.
        const int64_t dx = int64_t(points[i].x) - rot->cx, dy = int64_t(points[i].y) - rot->cy;
        points[i].x = LONG(dx * rot->cos / divisor + rot->cx - dy * rot->sin / divisor);
        points[i].y = LONG(dx * rot->sin / divisor + dy * rot->cos / divisor + rot->cy);
    }
}

void geo_RotatePointsCS(struct GeoPoint *points, LONG count, const struct GeoRotation *rot, LONG shift) {
    // The rounding shifts by shift - 1, which must not be negative.
    if (shift < 1 || shift > 62) return;
    for (LONG i = 0; i < count; ++i) {
        const int64_t dx = int64_t(points[i].x) - rot->cx, dy = int64_t(points[i].y) - rot->cy;
        const int64_t x = dx * rot->cos - dy * rot->sin, y = dx * rot->sin + dy * rot->cos;
        // Rounds to nearest, halves upward. With shift 12, 6144 (1.5) gives 3, then 4, then 2,
        // while -6144 gives -3, then -2, then -1.
        points[i].x = LONG((((x >> (shift - 1)) + 1) >> 1) + rot->cx);
        points[i].y = LONG((((y >> (shift - 1)) + 1) >> 1) + rot->cy);
    }
}

LONG geo_TransformPoints(struct GeoPoint *points, LONG count, const struct GeoTransform *tf) {
    switch (tf->mode) {
    case GEO_TF_MOVE: {
        const LONG dx = tf->newX - tf->oldX, dy = tf->newY - tf->oldY;
        for (LONG i = 0; i < count; ++i) {
            points[i].x += dx;
            points[i].y += dy;
        }
        return 0;
    }
    case GEO_TF_RESIZE: {
        const int64_t ox = int64_t(tf->oldX) - tf->anchorX, oy = int64_t(tf->oldY) - tf->anchorY;
        const int64_t nx = int64_t(tf->newX) - tf->anchorX, ny = int64_t(tf->newY) - tf->anchorY;
        for (LONG i = 0; i < count; ++i) {
            // Scales the distance from the anchor by new over old: anchor 100, old 200, new 250
            // takes 140 to 40 * 150 / 100 + 100 = 160. A drag that began level with the anchor has
            // no ratio, so that axis stays put.
            if (ox != 0) points[i].x = LONG((points[i].x - int64_t(tf->anchorX)) * nx / ox + tf->anchorX);
            if (oy != 0) points[i].y = LONG((points[i].y - int64_t(tf->anchorY)) * ny / oy + tf->anchorY);
        }
        return 0;
    }
    case GEO_TF_ROTATE: {
        const struct GeoRotation rot = {tf->anchorX, tf->anchorY, tf->cos, tf->sin};
        // The shift of 12 means that tf->cos and tf->sin are in 1/4096, the scale of
        // geo_SineTable.
        geo_RotatePointsCS(points, count, &rot, 12);
        return 0;
    }
    default:
        return 1;
    }
}

// The result counts from 1, so that 0 can mean no hit; the first match in list order wins.
LONG geo_PointInRectIndex(const struct GeoPoint *points, LONG count, const struct Rect32 *r) {
    for (LONG i = 0; i < count; ++i)
        if (geo_RectContainsPoint(r, &points[i])) return i + 1;
    return 0;
}

LONG geo_EdgeMidInRectIndex(const struct GeoPoint *points, LONG count, const struct Rect32 *r) {
    for (LONG i = 1; i <= count && count > 1; ++i) {
        const struct GeoPoint &a = points[i - 1], &b = points[i % count];
        // The shift rounds down for negative sums too: -3 and 0 give -2.
        const struct GeoPoint mid = {LONG((int64_t(a.x) + b.x) >> 1), LONG((int64_t(a.y) + b.y) >> 1)};
        if (geo_RectContainsPoint(r, &mid)) return i;
    }
    return 0;
}

LONG geo_EdgeSide(const struct GeoPoint *a, const struct GeoPoint *b, const struct GeoPoint *p) {
    // The upper end counts and the lower does not, so a corner shared by two edges running on
    // downward is counted once. Horizontal edges always leave here, which keeps the division below
    // from meeting zero.
    if (p->y < std::min(a->y, b->y) || p->y >= std::max(a->y, b->y)) return 0;
    if (p->x >= std::max(a->x, b->x)) return 1;
    if (p->x < std::min(a->x, b->x)) return -1;
    // For an edge from (0,0) to (10,4) and p at (5,2), the crossing is 10 * 2 / 4 = 5, and p on it
    // counts as right of it.
    const int64_t cross = a->x + (int64_t(b->x) - a->x) * (int64_t(p->y) - a->y) / (int64_t(b->y) - a->y);
    return p->x >= cross ? 1 : -1;
}

BOOL geo_PointInPolygon(const struct GeoPoint *points, LONG count, const struct GeoPoint *p) {
    LONG crossings = 0;
    for (LONG i = 0; i < count; ++i)
        if (geo_EdgeSide(&points[i], &points[(i + 1) % count], p) == 1) ++crossings;
    // In a square from 0 to 10, the point (5,5) has only the left edge at or left of it: one
    // crossing, so inside.
    return (crossings & 1) != 0;
}

BOOL geo_PolygonBandExtent(const struct GeoPoint *points, LONG count, struct Rect32 *r) {
    // Only y and h of r are input. The band's x range is made wide enough that in practice just
    // the rows cut an edge.
    const struct Rect32 band = {-0x40000000, r->y, 0x7FFFFFFF, r->h};
    bool met = false;
    int64_t lo = 0, hi = 0;
    for (LONG i = 0; i < count; ++i) {
        const struct GeoPoint &a = points[i], &b = points[(i + 1) % count];
        const struct Rect32 line = {a.x, a.y, LONG(int64_t(b.x) - a.x), LONG(int64_t(b.y) - a.y)};
        struct Rect32 piece;
        if (!geo_ClipLine(&band, &line, &piece)) continue;
        // Pieces run either way: both of their ends count.
        const int64_t p0 = std::min<int64_t>(piece.x, int64_t(piece.x) + piece.w);
        const int64_t p1 = std::max<int64_t>(piece.x, int64_t(piece.x) + piece.w);
        lo = met ? std::min(lo, p0) : p0;
        hi = met ? std::max(hi, p1) : p1;
        met = true;
    }
    if (!met) {
        // x = -1 with w = 0 marks a band that no edge meets; y and h stay as given.
        r->x = -1;
        r->w = 0;
        return FALSE;
    }
    r->x = LONG(lo);
    // The width is the distance between the outermost ends, not a pixel count: 3 and 8 give 5.
    r->w = LONG(hi - lo);
    return TRUE;
}
