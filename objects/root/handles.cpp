// Selection handles and drag outlines, drawn into a complement-mode RastPort clipped to the visible area, and
// the hit tests that turn a pointer into a handle code (a 7 x 7 probe around it).
#include "objects/handles.h"

#include "plat/graphics.h"

namespace {

// Three pixels on each side of the pointer: for x 10 the probe covers 7 to 13.
struct Rect32 probeAt(const struct GeoPoint *p) { return {p->x - 3, p->y - 3, 7, 7}; }

void line(LONG x0, LONG y0, LONG x1, LONG y1, struct RastPort *rp, const struct Rect32 *clip,
          const struct GeoPoint *origin) {
    // Here the rectangle holds a start point and a signed run, so a line going left or up has a
    // negative w or h.
    const struct Rect32 seg = {x0, y0, x1 - x0, y1 - y0};
    struct Rect32 part;
    if (!geo_ClipLine(clip, &seg, &part)) return;
    // The clip's top left corner lands on origin in the RastPort. With clip x 100 and origin x 20,
    // a point at 130 is drawn at 50.
    const LONG dx = origin->x - clip->x, dy = origin->y - clip->y;
    Move(rp, part.x + dx, part.y + dy);
    Draw(rp, part.x + part.w + dx, part.y + part.h + dy);
}

// Both tables follow the order of the corner points: entry i of kEdges is the edge from corner i
// to the next one, so corners passed in another order would get the wrong codes.
const LONG kCorners[4] = {HDL_TOPLEFT, HDL_TOPRIGHT, HDL_BOTRIGHT, HDL_BOTLEFT};
const LONG kEdges[4] = {HDL_TOP, HDL_RIGHT, HDL_BOTTOM, HDL_LEFT};

} // namespace

void hdl_DrawBox(LONG x, LONG y, LONG w, LONG h, struct RastPort *rp, const struct Rect32 *clip,
                 const struct GeoPoint *origin) {
    const struct Rect32 box = {x, y, w, h};
    struct Rect32 part;
    if (!rp || !geo_IntersectRect(&box, clip, &part)) return;
    const LONG left = origin->x + part.x - clip->x, top = origin->y + part.y - clip->y;
    // RectFill includes its far corner, hence the -1: a box at 10 of width 5 fills 10 to 14. In
    // complement mode, drawing the same box again removes it.
    RectFill(rp, left, top, left + part.w - 1, top + part.h - 1);
}

void hdl_DrawHandles(const struct GeoPoint *points, LONG count, struct RastPort *rp, const struct Rect32 *clip,
                     const struct GeoPoint *origin) {
    for (LONG i = 0; i < count; ++i) hdl_DrawBox(points[i].x - 2, points[i].y - 2, 5, 5, rp, clip, origin);
}

void hdl_DrawEdgeHandles(const struct GeoPoint *points, LONG count, struct RastPort *rp, const struct Rect32 *clip,
                         const struct GeoPoint *origin) {
    for (LONG i = 0; i < count; ++i) {
        // The modulo closes the shape: with four points the last edge runs from point 3 back to
        // point 0.
        const struct GeoPoint &a = points[i], &b = points[(i + 1) % count];
        hdl_DrawBox(((a.x + b.x) >> 1) - 2, ((a.y + b.y) >> 1) - 2, 5, 5, rp, clip, origin);
    }
}

// The box lies midway between the first two points passed; the others are not read.
void hdl_DrawCentreHandle(const struct GeoPoint *corners, struct RastPort *rp, const struct Rect32 *clip,
                          const struct GeoPoint *origin) {
    hdl_DrawBox(((corners[0].x + corners[1].x) >> 1) - 2, ((corners[0].y + corners[1].y) >> 1) - 2, 5, 5, rp, clip,
                origin);
}

void hdl_DrawPolyline(const struct GeoPoint *points, LONG count, struct RastPort *rp, const struct Rect32 *clip,
                      const struct GeoPoint *origin, BOOL closed) {
    if (!rp || count < 2) return;
    for (LONG i = 0; i + 1 < count; ++i) line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, rp, clip, origin);
    if (closed) line(points[count - 1].x, points[count - 1].y, points[0].x, points[0].y, rp, clip, origin);
}

void hdl_DrawFrame(const struct GeoPoint *p, struct RastPort *rp, const struct Rect32 *clip,
                   const struct GeoPoint *origin) {
    hdl_DrawPolyline(p, 4, rp, clip, origin, TRUE);
    // hdl_DrawPolyline returns quietly without a RastPort, but line does not test for one, so the
    // diagonals need their own check.
    if (!rp) return;
    line(p[0].x, p[0].y, p[2].x, p[2].y, rp, clip, origin);
    line(p[1].x, p[1].y, p[3].x, p[3].y, rp, clip, origin);
}

LONG hdl_HitHandle(const struct GeoPoint *corners, const struct GeoPoint *pointer, HdlEdgeTest edges) {
    const struct Rect32 probe = probeAt(pointer);
    // Corners are tried before edges and edges before the inside, so on a tiny object where
    // several match, the corner wins. The index counts from 1, with 0 for no hit.
    if (LONG i = geo_PointInRectIndex(corners, 4, &probe)) return kCorners[i - 1];
    // A caller may supply its own edge test; null picks the test on edge midpoints. The mask keeps
    // the index inside the table, so an answer of 5 means the first edge again.
    if (LONG e = (edges ? edges : geo_EdgeMidInRectIndex)(corners, 4, &probe)) return kEdges[(e - 1) & 3];
    return geo_PointInPolygon(corners, 4, pointer) ? HDL_INSIDE : HDL_NONE;
}

LONG hdl_HitLine(LONG x, LONG y, LONG dx, LONG dy, const struct GeoPoint *pointer) {
    const struct Rect32 probe = probeAt(pointer);
    const struct GeoPoint end = {x + dx, y + dy}, start = {x, y};
    if (geo_RectContainsPoint(&probe, &end)) return HDL_LINEEND;   // the end wins when both are in
    if (geo_RectContainsPoint(&probe, &start)) return HDL_LINESTART;
    const struct Rect32 seg = {x, y, dx, dy};
    struct Rect32 part;
    // Any stretch of the line inside the probe counts, so a thin line can be hit from up to three
    // pixels away.
    return geo_ClipLine(&probe, &seg, &part) ? HDL_INSIDE : HDL_NONE;
}

LONG hdl_HitPoints(const struct GeoPoint *points, LONG count, const struct GeoPoint *pointer) {
    const struct Rect32 probe = probeAt(pointer);
    // Points are numbered from HDL_POINT: a hit on the third gives HDL_POINT + 2.
    if (LONG i = geo_PointInRectIndex(points, count, &probe)) return HDL_POINT + i - 1;
    return geo_PointInPolygon(points, count, pointer) ? HDL_INSIDE : HDL_NONE;
}
