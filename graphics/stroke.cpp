// The thick-line stroker: pens as row widths built by the rasteriser itself, paths walked pixel by pixel with
// horizontal and vertical runs merged, each run stamped with one span per pen row.
#include "graphics/stroke.h"
#include "graphics/raster.h"
#include "graphics/render.h"

#include "bezsplit.h"

#include <algorithm>
#include <cstdint>

namespace {
LONG clampLong(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : LONG(v); }
using bez_split::Abs;
} // namespace

struct PenShape *stroke_BuildPenShape(struct RenderContext *rc, WORD width) {
    const LONG w = width > 0 ? width : 0;
    const LONG r = geo_MulDivRound(w * 4, rc->rc_YRes, 720) >> 3;
    auto *shape = static_cast<struct PenShape *>(rc_Alloc(rc, sizeof(struct PenShape), RCMEM_CLEAR));
    if (!shape) return nullptr;
    shape->ps_Width = width;
    shape->ps_Radius = WORD(r);
    shape->ps_Rows = static_cast<LONG *>(rc_Alloc(rc, ULONG(r + 1) * sizeof(LONG), RCMEM_CLEAR));
    if (!shape->ps_Rows) {
        rc_Free(rc, shape, sizeof(struct PenShape));
        return nullptr;
    }
    // A quarter ellipse whose x radius is the pen's full width and whose y radius its half width: on row i its
    // x is the chord of the round pen i rows from the centre.
    const LONG X = geo_MulDivRound(w, rc->rc_XRes, 720) * 8 + 7;
    const LONG Y = ((geo_MulDivRound(w, rc->rc_YRes, 720) * 4) | 7) + 4;
    const LONG kx = geo_MulDivRound(X, 37, 67), ky = geo_MulDivRound(Y, 37, 67);
    // a path of its own: a caller's path in the render context's buffer survives a pen made on the way
    struct PathBuffer path = {};
    struct EdgeTable *t = nullptr;
    if (path_MoveTo(rc, &path, X, 0) && path_CurveTo(rc, &path, X, ky, kx, Y, 0, Y) && path_Close(rc, &path))
        t = rc_EdgeTable(rc, 0, Y >> 3);
    if (t) path_ToEdges(rc, t, path.pb_Words, path.pb_Length);
    path_FreeBuffer(rc, &path);
    if (!t || t->et_Lost) {
        stroke_FreePenShape(rc, shape);
        return nullptr;
    }
    for (LONG i = 0; i <= r; i++) {
        const struct EdgeNode *n = i <= t->et_Bottom ? t->et_Rows[i] : nullptr;
        shape->ps_Rows[i] = n ? n->en_X : 0;
    }
    // the same parity on every row keeps the pen symmetric about its centre column; parity first, so an even
    // pen's rows of 0 become 1
    const bool odd = shape->ps_Rows[0] & 1;
    for (LONG i = 0; i <= r; i++) {
        shape->ps_Rows[i] = odd ? (shape->ps_Rows[i] | 1) : (shape->ps_Rows[i] & ~1);
        if (shape->ps_Rows[i] == 0) shape->ps_Rows[i] = 1;
    }
    return shape;
}

struct PenShape *stroke_PenShape(struct RenderContext *rc, WORD width) {
    auto *list = reinterpret_cast<struct List *>(&rc->rc_PenShapes);
    for (struct Node *n = list->lh_Head; n->ln_Succ; n = n->ln_Succ)
        if (reinterpret_cast<struct PenShape *>(n)->ps_Width == width) return reinterpret_cast<struct PenShape *>(n);
    struct PenShape *shape = stroke_BuildPenShape(rc, width);
    if (shape) AddHead(list, reinterpret_cast<struct Node *>(&shape->ps_Node));
    return shape;
}

void stroke_FreePenShape(struct RenderContext *rc, struct PenShape *shape) {
    if (!shape) return;
    rc_Free(rc, shape->ps_Rows, ULONG(shape->ps_Radius + 1) * sizeof(LONG));
    rc_Free(rc, shape, sizeof(struct PenShape));
}

void stroke_FreePenShapes(struct RenderContext *rc) {
    if (!rc) return;
    auto *list = reinterpret_cast<struct List *>(&rc->rc_PenShapes);
    if (!list->lh_Head) return;   // never made
    while (struct Node *n = RemHead(list)) stroke_FreePenShape(rc, reinterpret_cast<struct PenShape *>(n));
}

struct StrokeCtx *stroke_Begin(struct StrokeCtx *ctx, struct PenShape *shape, ULONG pen, struct RastPort *rp,
                               const struct Rect32 *clip, const struct GeoPoint *origin) {
    *ctx = {};
    ctx->sc_Flags = STROKE_NOPIXEL;   // a path that does not start with a move starts a stroke of its own
    ctx->sc_RP = rp;
    ctx->sc_Shape = shape;
    ctx->sc_Pen = pen;
    const LONG r = shape ? shape->ps_Radius : 0;
    ctx->sc_OffX = clampLong((int64_t(origin->x) - clip->x) * 8);
    ctx->sc_OffY = clampLong((int64_t(origin->y) - clip->y) * 8);
    ctx->sc_ClipTop = origin->y;
    ctx->sc_ClipBottom = clampLong(int64_t(origin->y) + clip->h);
    ctx->sc_Top = clampLong(int64_t(origin->y) - r);
    ctx->sc_Bottom = clampLong(int64_t(ctx->sc_ClipBottom) + r);
    ctx->sc_Left = origin->x;
    ctx->sc_Right = clampLong(int64_t(origin->x) + clip->w);
    return ctx;
}

namespace {
// Spans are rows of pixels in the pen as a solid JAM1 line draws them, filled as one-row rectangles (the same
// pixels, far cheaper per pixel) with no area pattern.
void drawSpans(struct StrokeCtx *ctx, const struct StrokeSpan *spans, int n) {
    struct RastPort *rp = ctx->sc_RP;
    const UWORD *pattern = rp->AreaPtrn;
    SetAPen(rp, ctx->sc_Pen);
    SetDrMd(rp, JAM1);
    SetDrPt(rp, 0xFFFF);
    rp->AreaPtrn = nullptr;
    for (int i = 0; i < n; i++) RectFill(rp, spans[i].ss_X0, spans[i].ss_Row, spans[i].ss_X1, spans[i].ss_Row);
    rp->AreaPtrn = pattern;
}

// The stamps of neighbouring pixels overlap row by row: a span is held in its row's slot while the next spans of
// that row touch it, so a diagonal stretch draws one span per row instead of one per pixel and pen row. The
// pixels are the same, drawn later (one pen, JAM1: the order does not matter).
void emit(struct StrokeCtx *ctx, LONG x0, LONG x1, LONG row) {
    const int k = int(ULONG(row) % STROKE_SPANSLOTS);
    struct StrokeSpan &s = ctx->sc_Spans[k];
    const ULONG bit = 1UL << k;
    if (ctx->sc_SpanLive & bit) {
        if (s.ss_Row == row && x0 <= s.ss_X1 + 1 && x1 >= s.ss_X0 - 1) {
            s.ss_X0 = std::min(s.ss_X0, x0);
            s.ss_X1 = std::max(s.ss_X1, x1);
            return;
        }
        drawSpans(ctx, &s, 1);
    }
    s = {row, x0, x1};
    ctx->sc_SpanLive |= bit;
}

void drawHeld(struct StrokeCtx *ctx) {
    struct StrokeSpan held[STROKE_SPANSLOTS];
    int n = 0;
    for (int k = 0; k < STROKE_SPANSLOTS; k++)
        if (ctx->sc_SpanLive & (1UL << k)) held[n++] = ctx->sc_Spans[k];
    ctx->sc_SpanLive = 0;
    if (n) drawSpans(ctx, held, n);
}

// One pen stamp over the pixels x .. x + length of row y: the span of each pen row, cut to the clip.
void stamp(struct StrokeCtx *ctx, LONG x, LONG y, LONG length) {
    const struct PenShape *ps = ctx->sc_Shape;
    // only the pen rows that land on the clip's rows: rows y - i and y + i within ClipTop .. ClipBottom - 1
    const int64_t r = ps->ps_Radius, top = ctx->sc_ClipTop, bottom = ctx->sc_ClipBottom;
    const int64_t upFrom = std::max<int64_t>(0, int64_t(y) - bottom + 1), upTo = std::min<int64_t>(r, int64_t(y) - top);
    const int64_t downFrom = std::max<int64_t>(1, top - int64_t(y)), downTo = std::min<int64_t>(r, bottom - 1 - int64_t(y));
    const bool up = upFrom <= upTo, down = downFrom <= downTo;
    if (!up && !down) return;
    const int64_t from = !up ? downFrom : !down ? upFrom : std::min(upFrom, downFrom);
    const int64_t to = !up ? downTo : !down ? upTo : std::max(upTo, downTo);
    for (int64_t i = from; i <= to; i++) {
        const int64_t e = ps->ps_Rows[i];
        int64_t x0 = int64_t(x) - (e >> 1), x1 = int64_t(x) + length + ((e + 1) >> 1) - 1;
        if (x1 < ctx->sc_Left || x0 > ctx->sc_Right - 1) continue;
        if (x0 < ctx->sc_Left) x0 = ctx->sc_Left;
        if (x1 > ctx->sc_Right - 1) x1 = ctx->sc_Right - 1;
        for (int side = 0; side < (i ? 2 : 1); side++) {
            const int64_t row = side ? int64_t(y) + i : int64_t(y) - i;
            if (row < ctx->sc_ClipTop || row >= ctx->sc_ClipBottom) continue;
            emit(ctx, LONG(x0), LONG(x1), LONG(row));
        }
    }
}

void flush(struct StrokeCtx *ctx) {
    if (ctx->sc_RunY == 0) {
        const LONG left = ctx->sc_RunX < 0 ? ctx->sc_X + ctx->sc_RunX : ctx->sc_X;
        stamp(ctx, left, ctx->sc_Y, ctx->sc_RunX < 0 ? -ctx->sc_RunX : ctx->sc_RunX);
        return;
    }
    // a vertical run: the full pen at both ends, between them the pen's widest row
    const LONG x = ctx->sc_X, step = ctx->sc_RunY > 0 ? 1 : -1;
    stamp(ctx, x, ctx->sc_Y, 0);
    const int64_t e = ctx->sc_Shape->ps_Rows[0];
    int64_t x0 = int64_t(x) - (e >> 1), x1 = int64_t(x) + ((e + 1) >> 1) - 1;
    if (x0 < ctx->sc_Left) x0 = ctx->sc_Left;
    if (x1 > ctx->sc_Right - 1) x1 = ctx->sc_Right - 1;
    if (x0 <= x1)
        for (LONG y = ctx->sc_Y + step; y != ctx->sc_Y + ctx->sc_RunY; y += step) {
            if (y < ctx->sc_ClipTop || y >= ctx->sc_ClipBottom) continue;
            emit(ctx, LONG(x0), LONG(x1), y);
        }
    stamp(ctx, x, ctx->sc_Y + ctx->sc_RunY, 0);
}

// The columns and rows whose pixels can leave a mark in the clip.
struct MarkWindow {
    int64_t xlo, xhi, ylo, yhi;
};
MarkWindow windowOf(const struct StrokeCtx *ctx) {
    const int64_t e = ctx->sc_Shape ? ctx->sc_Shape->ps_Rows[0] : 1;
    const int64_t r = ctx->sc_Shape ? ctx->sc_Shape->ps_Radius : 0;
    return {int64_t(ctx->sc_Left) - e, int64_t(ctx->sc_Right) + e, int64_t(ctx->sc_ClipTop) - r - 1,
            int64_t(ctx->sc_ClipBottom) + r + 1};
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// The steps k of a line's major axis (0 .. n) whose minor offset m(k) = floor((2 k d + n) / 2n) lies in lo .. hi.
void minorRange(int64_t n, int64_t d, int64_t lo, int64_t hi, int64_t &kFrom, int64_t &kTo) {
    if (d == 0) {
        if (lo > 0 || hi < 0) kFrom = 1, kTo = 0;
        return;
    }
    kFrom = std::max(kFrom, ceilDiv((2 * lo - 1) * n, 2 * d));
    kTo = std::min(kTo, ceilDiv((2 * hi + 1) * n, 2 * d) - 1);
}

// The steps whose major coordinate a0 + s k lies in lo .. hi.
void majorRange(int64_t a0, int64_t s, int64_t lo, int64_t hi, int64_t &kFrom, int64_t &kTo) {
    if (s > 0) {
        kFrom = std::max(kFrom, lo - a0);
        kTo = std::min(kTo, hi - a0);
    } else if (s < 0) {
        kFrom = std::max(kFrom, a0 - hi);
        kTo = std::min(kTo, a0 - lo);
    } else if (a0 < lo || a0 > hi) {
        kFrom = 1, kTo = 0;
    }
}
} // namespace

void stroke_Finish(struct StrokeCtx *ctx) {
    if (!(ctx->sc_Flags & STROKE_NOPIXEL)) {
        stroke_Plot(ctx, ctx->sc_X + 1, ctx->sc_Y + 1);   // breaks any run: the pending one is drawn
        ctx->sc_Flags |= STROKE_NOPIXEL;                    // and this pixel never is
    }
    if (ctx->sc_SpanLive) drawHeld(ctx);
}

void stroke_Plot(struct StrokeCtx *ctx, LONG x, LONG y) {
    if (ctx->sc_Flags & STROKE_NOPIXEL) {
        ctx->sc_Flags &= ~STROKE_NOPIXEL;
        ctx->sc_X = x;
        ctx->sc_Y = y;
        ctx->sc_RunX = ctx->sc_RunY = 0;
        return;
    }
    if (x == ctx->sc_X && y == ctx->sc_Y) return;
    if (y == ctx->sc_Y && ctx->sc_RunY == 0) {
        ctx->sc_RunX += x > ctx->sc_X ? -1 : 1;
        ctx->sc_X = x;
        return;
    }
    if (x == ctx->sc_X && ctx->sc_RunX == 0) {
        ctx->sc_RunY += y > ctx->sc_Y ? -1 : 1;
        ctx->sc_Y = y;
        return;
    }
    if (ctx->sc_Shape) flush(ctx);
    ctx->sc_X = x;
    ctx->sc_Y = y;
    ctx->sc_RunX = ctx->sc_RunY = 0;
}

void stroke_StampRun(struct StrokeCtx *ctx, LONG x, LONG length) {
    if (ctx->sc_Shape) stamp(ctx, x, ctx->sc_Y, length);
}

void stroke_AddLine(struct StrokeCtx *ctx, LONG x0, LONG y0, LONG x1, LONG y1) {
    const LONG px0 = x0 >> 3, py0 = y0 >> 3, px1 = x1 >> 3, py1 = y1 >> 3;
    if ((py0 > ctx->sc_Bottom && py1 > ctx->sc_Bottom) || (py0 < ctx->sc_Top && py1 < ctx->sc_Top)) {
        stroke_Finish(ctx);
        return;
    }
    // The pixels of the line are k = 0 .. n along its major axis with the minor offset rounded; only those whose
    // stamp can reach the clip are plotted (the others leave no mark), so a line of any length costs what shows.
    const int64_t dx = Abs(int64_t(px1) - px0), dy = Abs(int64_t(py1) - py0);
    const int64_t sx = px1 > px0 ? 1 : px1 < px0 ? -1 : 0, sy = py1 > py0 ? 1 : py1 < py0 ? -1 : 0;
    const bool xMajor = dx >= dy;
    const int64_t n = xMajor ? dx : dy, d = xMajor ? dy : dx;
    const MarkWindow win = windowOf(ctx);
    int64_t kFrom = 0, kTo = n;
    if (xMajor) {
        majorRange(px0, sx, win.xlo, win.xhi, kFrom, kTo);
        if (sy >= 0) minorRange(n, d, win.ylo - py0, win.yhi - py0, kFrom, kTo);
        else minorRange(n, d, py0 - win.yhi, py0 - win.ylo, kFrom, kTo);
    } else {
        majorRange(py0, sy, win.ylo, win.yhi, kFrom, kTo);
        if (sx >= 0) minorRange(n, d, win.xlo - px0, win.xhi - px0, kFrom, kTo);
        else minorRange(n, d, px0 - win.xhi, px0 - win.xlo, kFrom, kTo);
    }
    if (kFrom > kTo) {
        stroke_Finish(ctx);
        return;
    }
    if (kFrom > 0) stroke_Finish(ctx);   // pixels passed over: the stroke starts again where it shows
    for (int64_t k = kFrom; k <= kTo; k++) {
        const int64_t m = n ? floorDiv(2 * k * d + n, 2 * n) : 0;
        const int64_t x = xMajor ? px0 + sx * k : px0 + sx * m;
        const int64_t y = xMajor ? py0 + sy * m : py0 + sy * k;
        stroke_Plot(ctx, LONG(x), LONG(y));
    }
    if (kTo < n) stroke_Finish(ctx);
}

namespace {
void bezier(struct StrokeCtx *ctx, const MarkWindow &win, LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3,
            LONG y3, int depth) {
    const LONG xs[4] = {x0 >> 3, x1 >> 3, x2 >> 3, x3 >> 3}, ys[4] = {y0 >> 3, y1 >> 3, y2 >> 3, y3 >> 3};
    LONG xlo = xs[0], xhi = xs[0], ylo = ys[0], yhi = ys[0];
    for (int i = 1; i < 4; i++) {
        xlo = std::min(xlo, xs[i]), xhi = std::max(xhi, xs[i]);
        ylo = std::min(ylo, ys[i]), yhi = std::max(yhi, ys[i]);
    }
    // a piece whose hull leaves no mark in the clip is passed over (its points are in the hull)
    if (xhi < win.xlo || xlo > win.xhi || yhi < win.ylo || ylo > win.yhi) {
        stroke_Finish(ctx);
        return;
    }
    if (bez_split::ShortLegs(x0, y0, x1, y1, x2, y2, x3, y3)) {
        for (int i = 0; i < 4; i++) stroke_Plot(ctx, xs[i], ys[i]);
        return;
    }
    if (depth >= bez_split::kMaxDepth) {
        stroke_AddLine(ctx, x0, y0, x3, y3);
        return;
    }
    bez_split::Halve(x0, y0, x1, y1, x2, y2, x3, y3,
                     [&](LONG ax, LONG ay, LONG bx, LONG by, LONG cx, LONG cy, LONG dx, LONG dy) {
                         bezier(ctx, win, ax, ay, bx, by, cx, cy, dx, dy, depth + 1);
                     });
}
} // namespace

void stroke_AddBezier(struct StrokeCtx *ctx, LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3) {
    bezier(ctx, windowOf(ctx), x0, y0, x1, y1, x2, y2, x3, y3, 0);
}

void stroke_WalkPath(struct StrokeCtx *ctx, const UWORD *words, LONG count) {
    struct PathCursor cur;
    struct PathStep st;
    path_StartWalk(&cur, words, count);
    auto X = [ctx](LONG v) { return clampLong(int64_t(v) + ctx->sc_OffX); };
    auto Y = [ctx](LONG v) { return clampLong(int64_t(v) + ctx->sc_OffY); };
    for (;;) {
        path_NextStep(&cur, &st);
        switch (st.ps_Command) {
        case PATH_MOVE:
            // the stroke in progress is drawn first: a path of several figures keeps every figure's last piece
            stroke_Finish(ctx);
            ctx->sc_Flags &= ~STROKE_NOPIXEL;
            ctx->sc_X = X(st.ps_P[0]) >> 3;
            ctx->sc_Y = Y(st.ps_P[1]) >> 3;
            ctx->sc_RunX = ctx->sc_RunY = 0;
            break;
        case PATH_LINE: stroke_AddLine(ctx, X(st.ps_X0), Y(st.ps_Y0), X(st.ps_P[0]), Y(st.ps_P[1])); break;
        case PATH_CURVE:
            stroke_AddBezier(ctx, X(st.ps_X0), Y(st.ps_Y0), X(st.ps_P[0]), Y(st.ps_P[1]), X(st.ps_P[2]),
                             Y(st.ps_P[3]), X(st.ps_P[4]), Y(st.ps_P[5]));
            break;
        default:
            stroke_Finish(ctx);
            return;
        }
    }
}

void stroke_DrawPath(struct PenShape *shape, const UWORD *words, LONG count, ULONG pen, struct RastPort *rp,
                     const struct Rect32 *clip, const struct GeoPoint *origin) {
    if (!shape || !rp) return;
    struct StrokeCtx ctx;
    stroke_Begin(&ctx, shape, pen, rp, clip, origin);
    stroke_WalkPath(&ctx, words, count);
}

void stroke_Line(struct StrokeCtx *ctx, LONG x0, LONG y0, LONG x1, LONG y1) {
    auto E = [](LONG v, LONG off) { return clampLong(int64_t(v) * 8 + off); };
    ctx->sc_Flags |= STROKE_NOPIXEL;
    stroke_AddLine(ctx, E(x0, ctx->sc_OffX), E(y0, ctx->sc_OffY), E(x1, ctx->sc_OffX), E(y1, ctx->sc_OffY));
    stroke_Finish(ctx);
}

void stroke_Bezier(struct StrokeCtx *ctx, LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3) {
    auto E = [](LONG v, LONG off) { return clampLong(int64_t(v) * 8 + off); };
    const LONG ox = ctx->sc_OffX, oy = ctx->sc_OffY;
    ctx->sc_Flags |= STROKE_NOPIXEL;
    stroke_AddBezier(ctx, E(x0, ox), E(y0, oy), E(x1, ox), E(y1, oy), E(x2, ox), E(y2, oy), E(x3, ox), E(y3, oy));
    stroke_Finish(ctx);
}
