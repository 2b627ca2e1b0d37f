// The macro table's drawn paths: a path started at an origin, lines and curves relative to it, and its end,
// which makes a drawing of it. A step that fails leaves the path as it was, open, so the macro can go on or
// end it again.
#include "objects/objmacros.h"
#include "app/window.h"
#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drawing.h"
#include "plat/stubs/qvshell.h"

namespace {

// Folds a null document, one without an object holder and one without a render context into a
// single nullptr, so each entry below tests rc once.
struct RenderContext *rcOf(struct CTAppData *ad) { return ad && ad->ad_ObjectHolder ? ad->ad_Render : nullptr; }

// what a failed step puts back
struct PathMark {
    // pb_Words is not among the saved fields, so if a step gave the buffer other storage, putBack
    // leaves that storage in place and only takes the length, the current point and the bounds
    // back.
    WORD length;
    LONG x, y, minX, minY, maxX, maxY;
    UWORD empty;
};

PathMark mark(const struct PathBuffer *p) {
    return {p->pb_Length, p->pb_X, p->pb_Y, p->pb_MinX, p->pb_MinY, p->pb_MaxX, p->pb_MaxY, p->pb_BoundsEmpty};
}

void putBack(struct PathBuffer *p, const PathMark &m) {
    p->pb_Length = m.length;
    p->pb_X = m.x;
    p->pb_Y = m.y;
    p->pb_MinX = m.minX;
    p->pb_MinY = m.minY;
    p->pb_MaxX = m.maxX;
    p->pb_MaxY = m.maxY;
    p->pb_BoundsEmpty = m.empty;
}

// dx and dy are written only when both offsets are in range; a false answer leaves them unset, so
// callers must return without reading them.
bool relative(struct RenderContext *rc, LONG x, LONG y, LONG *dx, LONG *dy) {
    // Subtracted in 64 bits, because x at the top of the LONG range less a negative origin would
    // overflow a LONG. The range test then makes the narrowing below lossless.
    const long long rx = (long long)x - rc->rc_MacroOriginX, ry = (long long)y - rc->rc_MacroOriginY;
    if (rx < -MFT_COORD_LIMIT || rx > MFT_COORD_LIMIT || ry < -MFT_COORD_LIMIT || ry > MFT_COORD_LIMIT) return false;
    *dx = LONG(rx);
    *dy = LONG(ry);
    return true;
}

} // namespace

extern "C" BOOL mft_StartPath(struct CTAppData *ad, LONG x, LONG y) {
    struct RenderContext *rc = rcOf(ad);
    // A refused origin returns before anything is touched, so a path already open stays open and
    // whole.
    if (!rc || x < -MFT_COORD_LIMIT || x > MFT_COORD_LIMIT || y < -MFT_COORD_LIMIT || y > MFT_COORD_LIMIT)
        return FALSE;
    struct PathBuffer *p = &rc->rc_MacroPath;
    // The buffer is made on first use and then kept for later paths, which only empty it.
    if (!p->pb_Words && !path_InitBuffer(rc, p)) return FALSE;
    path_Empty(p);
    rc->rc_MacroOriginX = x;
    rc->rc_MacroOriginY = y;
    rc->rc_MacroSegments = 0;
    // Marked closed until the first point is in, so a failing path_MoveTo leaves no half-started
    // path for the other entries to extend.
    rc->rc_MacroPathOpen = 0;
    // Points are stored relative to the origin: with a start at 100,200, a line to 130,180 is kept
    // as 30,-20. mft_EndPath hands the origin over as the drawing's left and top.
    if (!path_MoveTo(rc, p, 0, 0)) return FALSE;
    rc->rc_MacroPathOpen = 1;
    return TRUE;
}

extern "C" BOOL mft_PathLineTo(struct CTAppData *ad, LONG x, LONG y) {
    struct RenderContext *rc = rcOf(ad);
    LONG dx, dy;
    if (!rc || !rc->rc_MacroPathOpen || !relative(rc, x, y, &dx, &dy)) return FALSE;
    const PathMark m = mark(&rc->rc_MacroPath);
    if (!path_LineTo(rc, &rc->rc_MacroPath, dx, dy)) {
        putBack(&rc->rc_MacroPath, m);
        return FALSE;
    }
    // Counted only after success, since mft_EndPath takes a count of 0 as an empty path and
    // refuses it.
    ++rc->rc_MacroSegments;
    return TRUE;
}

extern "C" BOOL mft_PathCurveTo(struct CTAppData *ad, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3) {
    struct RenderContext *rc = rcOf(ad);
    LONG p[6];
    // All three points are converted before the path is touched, so one out of range refuses the
    // whole curve.
    if (!rc || !rc->rc_MacroPathOpen || !relative(rc, x1, y1, &p[0], &p[1]) || !relative(rc, x2, y2, &p[2], &p[3]) ||
        !relative(rc, x3, y3, &p[4], &p[5]))
        return FALSE;
    const PathMark m = mark(&rc->rc_MacroPath);
    if (!path_CurveToP(rc, &rc->rc_MacroPath, p)) {
        putBack(&rc->rc_MacroPath, m);
        return FALSE;
    }
    ++rc->rc_MacroSegments;
    return TRUE;
}

extern "C" ULONG mft_EndPath(struct CTAppData *ad, WORD close) {
    struct RenderContext *rc = rcOf(ad);
    // a path with nothing after its start would make a drawing no one can see
    if (!rc || !rc->rc_MacroPathOpen || !rc->rc_MacroSegments) return 0;
    struct PathBuffer *p = &rc->rc_MacroPath;
    // Taken before the closing line is added, so when making the object fails that line goes too
    // and a second try does not add it twice.
    const PathMark m = mark(p);
    bool ok = true;
    // The current point is relative to the start, so 0,0 means the path is already back there and
    // needs no closing line.
    if (close && (p->pb_X || p->pb_Y)) ok = path_LineTo(rc, p, 0, 0);
    ok = ok && path_Close(rc, p);
    struct DocObject *o = nullptr;
    if (ok) {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},
                                       {DOBA_Left, IPTR(SIPTR(rc->rc_MacroOriginX))},
                                       {DOBA_Top, IPTR(SIPTR(rc->rc_MacroOriginY))},
                                       {DRAWA_Path, IPTR(p)},
                                       {DRAWA_Closed, IPTR(close ? 1 : 0)},
                                       {TAG_DONE, 0}};
        o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(DRAW_CLASS),
                                                            const_cast<struct TagItem *>(tags)));
    }
    if (!o) {
        putBack(p, m);
        return 0;
    }
    mft_AddToPage(ad, o);
    // Cleared only once the drawing exists; from here lines and curves are refused until
    // mft_StartPath runs again.
    rc->rc_MacroPathOpen = 0;
    return o->do_ID;
}
