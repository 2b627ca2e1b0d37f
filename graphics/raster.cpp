// The edge table and the scanline fill: outline crossings per pixel row from pool chunks, filled with the
// non-zero winding rule one span at a time, or measured on a band for text wrap.
#include "graphics/raster.h"
#include "graphics/render.h"

#include "bezsplit.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {
constexpr int64_t kMaxRows = 1 << 22;    // a table taller than this is not had (4 M rows of heads)

int64_t rowsOf(LONG top, LONG bottom) {
    const int64_t n = int64_t(bottom) - top + 1;
    return n < 1 ? 1 : n;
}

struct EdgeChunk *newChunk(struct EdgeTable *t) {
    const ULONG cap = ULONG(2 * rowsOf(t->et_Top, t->et_Bottom) + 8);
    const ULONG bytes = ULONG(offsetof(struct EdgeChunk, ec_Nodes) + sizeof(struct EdgeNode) * size_t(cap));
    auto *c = static_cast<struct EdgeChunk *>(rc_Alloc(t->et_Render, bytes, 0));
    if (!c) return nullptr;
    c->ec_Render = t->et_Render;
    c->ec_Capacity = cap;
    c->ec_Free = c->ec_Nodes + cap - 1;
    return c;
}

void freeChunk(struct EdgeChunk *c) {
    rc_Free(c->ec_Render, c, ULONG(offsetof(struct EdgeChunk, ec_Nodes) + sizeof(struct EdgeNode) * c->ec_Capacity));
}

LONG lastRow(const struct EdgeTable *t) { return t->et_Bottom; }   // below the top: no rows
} // namespace

struct EdgeTable *ras_NewEdgeTable(struct RenderContext *rc, LONG top, LONG bottom) {
    const int64_t rows = rowsOf(top, bottom);
    if (rows > kMaxRows) return nullptr;
    auto *t = static_cast<struct EdgeTable *>(rc_Alloc(rc, sizeof(struct EdgeTable), RCMEM_CLEAR));
    if (!t) return nullptr;
    t->et_Render = rc;
    t->et_Top = top;
    t->et_Bottom = bottom;
    NewList(reinterpret_cast<struct List *>(&t->et_Chunks));
    t->et_Rows = static_cast<struct EdgeNode **>(rc_Alloc(rc, ULONG(rows * sizeof(APTR)), RCMEM_CLEAR));
    struct EdgeChunk *c = t->et_Rows ? newChunk(t) : nullptr;
    if (!c) {
        rc_Free(rc, t->et_Rows, ULONG(rows * sizeof(APTR)));
        rc_Free(rc, t, sizeof(struct EdgeTable));
        return nullptr;
    }
    t->et_RowCapacity = ULONG(rows);
    AddTail(reinterpret_cast<struct List *>(&t->et_Chunks), reinterpret_cast<struct Node *>(&c->ec_Node));
    return t;
}

BOOL ras_ResetEdges(struct EdgeTable *t, LONG top, LONG bottom) {
    ras_FreeEdges(t);
    const int64_t rows = rowsOf(top, bottom);
    if (rows > kMaxRows) return FALSE;
    if (rows > int64_t(t->et_RowCapacity)) {
        auto *heads = static_cast<struct EdgeNode **>(rc_Alloc(t->et_Render, ULONG(rows * sizeof(APTR)), RCMEM_CLEAR));
        if (!heads) return FALSE;
        rc_Free(t->et_Render, t->et_Rows, ULONG(t->et_RowCapacity * sizeof(APTR)));
        t->et_Rows = heads;
        t->et_RowCapacity = ULONG(rows);
    }
    t->et_Top = top;
    t->et_Bottom = bottom;
    return TRUE;
}

void ras_FreeEdges(struct EdgeTable *t) {
    if (!t) return;
    auto *list = reinterpret_cast<struct List *>(&t->et_Chunks);
    struct Node *first = list->lh_Head;
    if (first->ln_Succ) {
        while (first->ln_Succ->ln_Succ) {   // every chunk but the first
            struct Node *n = RemTail(list);
            freeChunk(reinterpret_cast<struct EdgeChunk *>(n));
        }
        auto *c = reinterpret_cast<struct EdgeChunk *>(first);
        c->ec_Free = c->ec_Nodes + c->ec_Capacity - 1;
    }
    memset(t->et_Rows, 0, size_t(rowsOf(t->et_Top, t->et_Bottom)) * sizeof(APTR));
    t->et_Lost = FALSE;
}

void ras_FreeEdgeTable(struct EdgeTable *t) {
    if (!t) return;
    auto *list = reinterpret_cast<struct List *>(&t->et_Chunks);
    while (struct Node *n = RemHead(list)) freeChunk(reinterpret_cast<struct EdgeChunk *>(n));
    rc_Free(t->et_Render, t->et_Rows, ULONG(t->et_RowCapacity * sizeof(APTR)));
    rc_Free(t->et_Render, t, sizeof(struct EdgeTable));
}

struct EdgeNode *ras_AllocEdge(struct EdgeTable *t) {
    auto *list = reinterpret_cast<struct List *>(&t->et_Chunks);
    auto *c = reinterpret_cast<struct EdgeChunk *>(list->lh_TailPred);
    if (list->lh_TailPred == reinterpret_cast<struct Node *>(list) || c->ec_Free < c->ec_Nodes) {
        c = newChunk(t);
        if (!c) return nullptr;
        AddTail(list, reinterpret_cast<struct Node *>(&c->ec_Node));
    }
    return c->ec_Free--;
}

void ras_InsertEdge(struct EdgeTable *t, LONG x, LONG row, LONG dir) {
    if (row < t->et_Top || row > lastRow(t)) return;
    struct EdgeNode *n = ras_AllocEdge(t);
    if (!n) {   // the row would lose a crossing: the whole table is marked and drawn from by nobody
        t->et_Lost = TRUE;
        return;
    }
    n->en_X = WORD(x < -32768 ? -32768 : x > 32767 ? 32767 : x);
    n->en_Dir = WORD(dir);
    struct EdgeNode **at = &t->et_Rows[row - t->et_Top];
    while (*at && (*at)->en_X <= n->en_X) at = &(*at)->en_Next;
    n->en_Next = *at;
    *at = n;
}

void ras_AddEdgeLine(struct EdgeTable *t, LONG x0, LONG y0, LONG x1, LONG y1) {
    LONG dir = 1;
    if (y1 < y0) {
        LONG s = x0; x0 = x1; x1 = s;
        s = y0; y0 = y1; y1 = s;
        dir = -1;
    }
    const int64_t first = y0 >> 3, end = y1 >> 3;   // rows first .. end - 1 get a node each
    const int64_t top = t->et_Top, bottom = lastRow(t);
    if (first > bottom || end <= top || end == first) return;
    const int64_t f = x0 >> 3, e = x1 >> 3;
    const int64_t h = e > f ? 1 : e < f ? -1 : 0;
    const int64_t g = 2 * (e > f ? e - f : f - e), l = 2 * (end - first);
    // Only the table's rows are walked: the error terms of the step-by-step walk are taken to each row in closed
    // form, so a segment of any length costs its rows in the table and gives the nodes the full walk gives.
    const int64_t qFrom = top > first ? top - first : 0;
    const int64_t qTo = (end - 1 < bottom ? end - 1 : bottom) - first;
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    if (l < g) {
        // more columns than rows: the node of row q is the column where the error first reaches 0 after q rows
        const int64_t err0 = l - g / 2;
        for (int64_t q = qFrom; q <= qTo; q++) {
            int64_t j = -floorDiv(err0 - q * g, l);   // ceil((q g - err0) / l)
            if (j < 0) j = 0;
            if (j >= g / 2) break;
            ras_InsertEdge(t, LONG(f + j * h), LONG(first + q), dir);
        }
    } else {
        // a column step after every row whose error is not negative
        for (int64_t q = qFrom; q <= qTo; q++) {
            const int64_t s = floorDiv(q * g - l / 2, l) + 1;
            ras_InsertEdge(t, LONG(f + s * h), LONG(first + q), dir);
        }
    }
}

void ras_AddEdgeShort(struct EdgeTable *t, LONG x0, LONG y0, LONG x1, LONG y1) {
    if ((y0 >> 3) == (y1 >> 3)) return;
    if (y1 < y0) ras_InsertEdge(t, x1 >> 3, y1 >> 3, -1);
    else ras_InsertEdge(t, x0 >> 3, y0 >> 3, 1);
}

namespace {
void bezier(struct EdgeTable *t, LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3, int depth) {
    LONG lo = y0, hi = y0;
    for (LONG y : {y1, y2, y3}) {
        if (y < lo) lo = y;
        if (y > hi) hi = y;
    }
    // nodes go to the upper row of each crossing: a piece within one row, or wholly above or below the rows,
    // gives none
    if ((lo >> 3) == (hi >> 3) || (hi >> 3) <= t->et_Top || (lo >> 3) > lastRow(t)) return;
    if (bez_split::ShortLegs(x0, y0, x1, y1, x2, y2, x3, y3)) {
        ras_AddEdgeShort(t, x0, y0, x1, y1);
        ras_AddEdgeShort(t, x1, y1, x2, y2);
        ras_AddEdgeShort(t, x2, y2, x3, y3);
        return;
    }
    if (depth >= bez_split::kMaxDepth) {
        ras_AddEdgeLine(t, x0, y0, x3, y3);
        return;
    }
    bez_split::Halve(x0, y0, x1, y1, x2, y2, x3, y3,
                     [&](LONG ax, LONG ay, LONG bx, LONG by, LONG cx, LONG cy, LONG dx, LONG dy) {
                         bezier(t, ax, ay, bx, by, cx, cy, dx, dy, depth + 1);
                     });
}
} // namespace

void ras_AddEdgeBezier(struct EdgeTable *t, LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3,
                       LONG y3) {
    bezier(t, x0, y0, x1, y1, x2, y2, x3, y3, 0);
}

void path_ToEdges(struct RenderContext *, struct EdgeTable *t, const UWORD *words, LONG count) {
    struct PathCursor cur;
    struct PathStep st;
    path_StartWalk(&cur, words, count);
    for (;;) {
        path_NextStep(&cur, &st);
        switch (st.ps_Command) {
        case PATH_LINE: ras_AddEdgeLine(t, st.ps_X0, st.ps_Y0, st.ps_P[0], st.ps_P[1]); break;
        case PATH_CURVE:
            ras_AddEdgeBezier(t, st.ps_X0, st.ps_Y0, st.ps_P[0], st.ps_P[1], st.ps_P[2], st.ps_P[3], st.ps_P[4],
                              st.ps_P[5]);
            break;
        case PATH_MOVE: break;
        default: return;
        }
    }
}

namespace {
// A span is one row of pixels in the pen, as a solid JAM1 line would draw it; a one-row RectFill with no area
// pattern draws the same pixels at a fraction of a line's cost per pixel.
void spanSetup(struct RastPort *rp, ULONG pen) {
    SetDrMd(rp, JAM1);
    SetDrPt(rp, 0xFFFF);
    SetAPen(rp, pen);
}
} // namespace

void ras_FillSpans(struct EdgeTable *t, struct RastPort *rp, const struct Rect32 *clip,
                   const struct GeoPoint *origin) {
    if (!t || !rp || t->et_Lost || clip->w <= 0 || clip->h <= 0) return;
    const int64_t from = clip->y > t->et_Top ? clip->y : t->et_Top;
    const int64_t clipLast = int64_t(clip->y) + clip->h - 1;
    const int64_t to = clipLast < lastRow(t) ? clipLast : lastRow(t);
    bool ready = false;
    const UWORD *pattern = rp->AreaPtrn;
    for (int64_t r = from; r <= to; r++) {
        const struct EdgeNode *n = t->et_Rows[r - t->et_Top];
        if (!n) continue;
        const LONG y = LONG(origin->y + (r - clip->y));
        // pixels s .. e - 1 are inside (the winding left of them not 0); a region is drawn when the next one
        // does not touch it, so the pieces of a self-overlapping outline go out as one span
        LONG w = 0, s = 0, e = 0;
        auto draw = [&]() {
            if (e <= s) return;
            if (!ready) {
                spanSetup(rp, t->et_FillPen);
                rp->AreaPtrn = nullptr;
                ready = true;
            }
            RectFill(rp, origin->x + s, y, origin->x + e - 1, y);
        };
        for (; n; n = n->en_Next) {
            LONG x = LONG(n->en_X) - clip->x;
            if (x > 0) {
                if (x > clip->w) x = clip->w;
                if (w == 0) {
                    if (x > e) {
                        draw();
                        s = e = x;
                    }
                } else if (x > e) {
                    e = x;
                }
                if (x >= clip->w) break;
            }
            w += n->en_Dir;
        }
        draw();
    }
    rp->AreaPtrn = pattern;
}

void ras_FillSpan(struct RastPort *rp, ULONG pen, LONG y, LONG x0, LONG x1) {
    if (x1 <= x0) return;
    spanSetup(rp, pen);
    const UWORD *pattern = rp->AreaPtrn;
    rp->AreaPtrn = nullptr;
    RectFill(rp, x0, y, x1 - 1, y);
    rp->AreaPtrn = pattern;
}

BOOL ras_PathExtent(struct RenderContext *rc, const UWORD *words, LONG count, struct Rect32 *band) {
    const LONG y = band->y, h = band->h;
    band->x = -1;
    band->w = 0;
    struct EdgeTable *t = rc_EdgeTableFor(rc, band);
    if (!t) return FALSE;
    path_ToEdges(rc, t, words, count);
    BOOL met = FALSE;
    LONG least = 0, greatest = 0;
    if (!t->et_Lost)
        for (int64_t r = y; r < int64_t(y) + h && r <= lastRow(t); r++) {
            const struct EdgeNode *n = t->et_Rows[r - t->et_Top];
            if (!n) continue;
            const struct EdgeNode *last = n;
            while (last->en_Next) last = last->en_Next;
            if (!met || n->en_X < least) least = n->en_X;
            if (!met || last->en_X > greatest) greatest = last->en_X;
            met = TRUE;
        }
    if (met) {
        band->x = least;
        band->w = greatest - least;
    }
    ras_FreeEdges(t);
    return met;
}

struct EdgeTable *rc_EdgeTable(struct RenderContext *rc, LONG top, LONG bottom) {
    if (rc->rc_EdgeTable && ras_ResetEdges(rc->rc_EdgeTable, top, bottom)) return rc->rc_EdgeTable;
    rc_FreeEdgeTable(rc);
    rc->rc_EdgeTable = ras_NewEdgeTable(rc, top, bottom);
    return rc->rc_EdgeTable;
}

struct EdgeTable *rc_EdgeTableFor(struct RenderContext *rc, const struct Rect32 *area) {
    const int64_t end = int64_t(area->y) + area->h;
    return rc_EdgeTable(rc, area->y, LONG(end > INT32_MAX ? INT32_MAX : end));
}

void rc_FreeEdgeTable(struct RenderContext *rc) {
    if (!rc || !rc->rc_EdgeTable) return;
    ras_FreeEdgeTable(rc->rc_EdgeTable);
    rc->rc_EdgeTable = nullptr;
}
