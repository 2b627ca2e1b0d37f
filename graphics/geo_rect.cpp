// Rectangles whose sizes may be negative, outcodes and the one-pass line clipper.
#include "graphics/geo.h"

#include <algorithm>
#include <cstdint>

namespace {

// The covered range lo..hi (inclusive) of one axis; false for a zero size.
bool geo_Range(LONG pos, LONG size, int64_t &lo, int64_t &hi) {
    // lo and hi are left unset here, so a caller must test the result before reading them.
    if (size == 0) return false;
    if (size > 0) {
        lo = pos;
        hi = int64_t(pos) + size - 1;
    } else {
        // A negative size runs backward from pos, which is itself covered: pos 10 with size -3
        // covers 8..10, and with size 3 covers 10..12.
        lo = int64_t(pos) + size + 1;
        hi = pos;
    }
    return true;
}

} // namespace

// Accepts sizes of either sign and gives back positive ones. out is written only on success and
// after both inputs are read, so it may be one of them.
BOOL geo_IntersectRect(const struct Rect32 *a, const struct Rect32 *b, struct Rect32 *out) {
    int64_t ay0, ay1, by0, by1, ax0, ax1, bx0, bx1;
    if (!geo_Range(a->y, a->h, ay0, ay1) || !geo_Range(b->y, b->h, by0, by1)) return FALSE;
    const int64_t y0 = std::max(ay0, by0), y1 = std::min(ay1, by1);
    if (y0 > y1) return FALSE;
    if (!geo_Range(a->x, a->w, ax0, ax1) || !geo_Range(b->x, b->w, bx0, bx1)) return FALSE;
    const int64_t x0 = std::max(ax0, bx0), x1 = std::min(ax1, bx1);
    if (x0 > x1) return FALSE;
    out->x = LONG(x0);
    out->y = LONG(y0);
    // The ends are inclusive, hence the + 1: 8..10 and 10..12 share one column, x 10 with w 1.
    out->w = LONG(x1 - x0 + 1);
    out->h = LONG(y1 - y0 + 1);
    return TRUE;
}

// b may have negative sizes, since its edges are put in order first; a must not. With a at 0, w 10
// and b at 20, w -5, b spans 15 to 20 and a becomes x 0, w 20. An empty b still stretches a to its
// position.
void geo_UnionRect(struct Rect32 *a, const struct Rect32 *b) {
    const int64_t bx0 = std::min<int64_t>(b->x, int64_t(b->x) + b->w), bx1 = std::max<int64_t>(b->x, int64_t(b->x) + b->w);
    const int64_t by0 = std::min<int64_t>(b->y, int64_t(b->y) + b->h), by1 = std::max<int64_t>(b->y, int64_t(b->y) + b->h);
    const int64_t x0 = std::min<int64_t>(a->x, bx0), x1 = std::max<int64_t>(int64_t(a->x) + a->w, bx1);
    const int64_t y0 = std::min<int64_t>(a->y, by0), y1 = std::max<int64_t>(int64_t(a->y) + a->h, by1);
    a->x = LONG(x0);
    a->y = LONG(y0);
    a->w = LONG(x1 - x0);
    a->h = LONG(y1 - y0);
}

// n is the total growth of each axis, not the growth per side. An odd n puts the extra unit at the
// right and bottom: 3 moves x by 1 to the left and the right edge by 2.
void geo_InflateRect(struct Rect32 *r, LONG n) {
    r->w += n;
    r->h += n;
    r->x -= n / 2;
    r->y -= n / 2;
}

struct Rect32 *geo_InflatedCopy(struct Rect32 *out, const struct Rect32 *r, LONG n) {
    *out = *r;
    geo_InflateRect(out, n);
    return out;
}

// Touching edges count as contained, so a rectangle contains itself. Sizes are expected to be
// non-negative.
BOOL geo_RectContainsRect(const struct Rect32 *outer, const struct Rect32 *inner) {
    return inner->y >= outer->y && int64_t(inner->y) + inner->h <= int64_t(outer->y) + outer->h &&
           inner->x >= outer->x && int64_t(inner->x) + inner->w <= int64_t(outer->x) + outer->w;
}

// The right and bottom edges are outside: x 10 with w 5 holds 10 to 14. Zero or negative sizes
// hold no point.
BOOL geo_RectContainsPoint(const struct Rect32 *r, const struct GeoPoint *p) {
    return r->x <= p->x && p->x < int64_t(r->x) + r->w && r->y <= p->y && p->y < int64_t(r->y) + r->h;
}

void geo_NormaliseRect(struct Rect32 *r) {
    if (r->w < 0) {
        // x must move while w is still negative: x 10, w -3 becomes x 7, w 3.
        r->x += r->w;
        r->w = -r->w;
    }
    if (r->h < 0) {
        r->y += r->h;
        r->h = -r->h;
    }
}

// 0 means inside. Two codes with a common bit mean that both points lie beyond the same side.
UBYTE geo_OutCode(const struct Rect32 *r, LONG x, LONG y) {
    UBYTE c = 0;
    if (x < r->x) c |= GEO_OUT_LEFT;
    if (x >= int64_t(r->x) + r->w) c |= GEO_OUT_RIGHT;
    if (y < r->y) c |= GEO_OUT_TOP;
    if (y >= int64_t(r->y) + r->h) c |= GEO_OUT_BOTTOM;
    return c;
}

// x, y is the start of the line and w, h the signed step to its end. The result keeps that form
// and direction, and out is untouched on FALSE.
BOOL geo_ClipLine(const struct Rect32 *clip, const struct Rect32 *line, struct Rect32 *out) {
    const int64_t x0 = line->x, y0 = line->y, dx = line->w, dy = line->h;
    int64_t sx = x0, sy = y0, ex = x0 + dx, ey = y0 + dy;
    const auto code = [clip](int64_t x, int64_t y) {
        UBYTE c = 0;
        if (x < clip->x) c |= GEO_OUT_LEFT;
        if (x >= int64_t(clip->x) + clip->w) c |= GEO_OUT_RIGHT;
        if (y < clip->y) c |= GEO_OUT_TOP;
        if (y >= int64_t(clip->y) + clip->h) c |= GEO_OUT_BOTTOM;
        return c;
    };
    const UBYTE c0 = code(sx, sy), c1 = code(ex, ey);
    // Both ends lie beyond one same side, so no part can be inside. After this each side has at
    // most one end beyond it.
    if (c0 & c1) return FALSE;
    if (!(c0 | c1)) {
        *out = *line;
        return TRUE;
    }
    const int64_t left = clip->x, right = int64_t(clip->x) + clip->w - 1;
    const int64_t top = clip->y, bottom = int64_t(clip->y) + clip->h - 1;
    const UBYTE c = c0 | c1;
    // Crossings not needed lie just outside, so that the span tests below skip them.
    int64_t xTop = left - 1, xBottom = left - 1, yLeft = top - 1, yRight = top - 1;
    // With the clip's top at 0, a line from (0,-5) with steps 10, 10 crosses at x = 0 + 5 * 10 /
    // 10 = 5.
    if (c & GEO_OUT_TOP) xTop = (dx == 0 || dy == 0) ? x0 : x0 + (top - y0) * dx / dy;
    if (c & GEO_OUT_BOTTOM) xBottom = (dx == 0 || dy == 0) ? x0 : x0 + (bottom - y0) * dx / dy;
    if (c & GEO_OUT_LEFT) yLeft = (dy == 0 || dx == 0) ? y0 : y0 + (left - x0) * dy / dx;
    if (c & GEO_OUT_RIGHT) yRight = (dy == 0 || dx == 0) ? y0 : y0 + (right - x0) * dy / dx;

    const auto apply = [&](UBYTE bit, int64_t x, int64_t y) {
        // Only one end can carry the bit, so if it is not the start it is the end that moves to
        // the crossing.
        if (c0 & bit) {
            sx = x;
            sy = y;
        } else {
            ex = x;
            ey = y;
        }
    };
    if (xTop >= left && xTop <= right) apply(GEO_OUT_TOP, xTop, top);
    if (xBottom >= left && xBottom <= right) apply(GEO_OUT_BOTTOM, xBottom, bottom);
    if (yLeft >= top && yLeft <= bottom) apply(GEO_OUT_LEFT, left, yLeft);
    if (yRight >= top && yRight <= bottom) apply(GEO_OUT_RIGHT, right, yRight);

    const auto inside = [&](int64_t x, int64_t y) { return x >= left && x <= right && y >= top && y <= bottom; };
    // A line can pass a corner without touching the clip. With a clip of 0..9, (-8,5) to (5,-8)
    // crosses both borders at -3, no end is moved, and it is refused here.
    if (!inside(sx, sy) || !inside(ex, ey)) return FALSE;
    out->x = LONG(sx);
    out->y = LONG(sy);
    out->w = LONG(ex - sx);
    out->h = LONG(ey - sy);
    return TRUE;
}
