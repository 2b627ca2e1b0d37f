// A list's members by their tops, rebuilt whenever the place count has moved since it was built.
#include "objects/memberindex.h"

#include "objects/docobject.h"

#include "graphics/render.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<UQUAD> places{1};   // an index built at 0 is never current

// Members taller than this are not kept by their tops: one of them would widen every look-up's window.
constexpr LONG kTall = 2880;

struct Entry {
    LONG              top;
    LONG              height;
    ULONG             order;   // the place in the list
    struct DocObject *member;
};

} // namespace

struct MemberIndex {
    struct RenderContext *mi_Render;   // whose pool holds it
    ULONG             mi_Size;
    UQUAD             mi_Count;    // the place count it was built at
    struct MinList   *mi_List;
    ULONG             mi_Room;     // entries each array has room for
    ULONG             mi_ByTop;    // entries kept by their rectangles, by top
    ULONG             mi_Others;   // entries asked whatever their place, in list order, after those
    LONG              mi_Tallest;  // the largest height among the ones by top
    Entry            *mi_Entries;
    Entry            *mi_Near;     // a look-up's members by top, then by order
    struct DocObject **mi_Answer;
};

extern "C" UQUAD dob_PlaceCount(void) { return places.load(std::memory_order_relaxed); }

extern "C" void dob_PlaceChanged(void) { places.fetch_add(1, std::memory_order_relaxed); }

extern "C" void dob_SetRect(struct DocObject *o, const struct Rect32 *r) {
    const struct Rect32 &was = o->do_Rect;
    if (was.x == r->x && was.y == r->y && was.w == r->w && was.h == r->h) return;
    o->do_Rect = *r;
    dob_PlaceChanged();
}

namespace {

struct MemberIndex *make(struct RenderContext *rc, ULONG room) {
    const ULONG size = sizeof(struct MemberIndex) + room * (2 * sizeof(Entry) + sizeof(struct DocObject *));
    auto *x = static_cast<struct MemberIndex *>(rc_Alloc(rc, size, RCMEM_CLEAR));
    if (!x) return nullptr;
    x->mi_Render = rc;
    x->mi_Size = size;
    x->mi_Room = room;
    x->mi_Entries = reinterpret_cast<Entry *>(x + 1);
    x->mi_Near = x->mi_Entries + room;
    x->mi_Answer = reinterpret_cast<struct DocObject **>(x->mi_Near + room);
    return x;
}

bool build(struct MemberIndex **index, struct RenderContext *rc, struct MinList *list, MemberInRect inRect) {
    ULONG n = 0;
    for (struct MinNode *m = list->mlh_Head; m->mln_Succ; m = m->mln_Succ) ++n;
    struct MemberIndex *x = *index;
    if (!x || x->mi_Room < n) {
        dobidx_Free(index);
        x = make(rc, n + n / 4 + 8);
        if (!x) return false;
        *index = x;
    }
    // by top from the front of the array, the others from its end backwards, then turned round
    ULONG byTop = 0, others = 0, order = 0;
    LONG tallest = 0;
    for (struct MinNode *node = list->mlh_Head; node->mln_Succ; node = node->mln_Succ, ++order) {
        auto *m = reinterpret_cast<struct DocObject *>(node);
        const Entry e = {m->do_Rect.y, m->do_Rect.h, order, m};
        if (inRect(m) && m->do_Rect.h <= kTall) {
            x->mi_Entries[byTop++] = e;
            tallest = std::max(tallest, e.height);
        } else {
            x->mi_Entries[n - 1 - others++] = e;
        }
    }
    std::sort(x->mi_Entries, x->mi_Entries + byTop, [](const Entry &a, const Entry &b) { return a.top < b.top; });
    std::reverse(x->mi_Entries + byTop, x->mi_Entries + n);
    x->mi_ByTop = byTop;
    x->mi_Others = others;
    x->mi_Tallest = tallest;
    x->mi_List = list;
    x->mi_Count = dob_PlaceCount();
    return true;
}

} // namespace

extern "C" struct DocObject *const *dobidx_Near(struct MemberIndex **index, struct RenderContext *rc,
                                                struct MinList *list, MemberInRect inRect, LONG top, LONG bottom,
                                                MemberAsked asked, const void *data, LONG *count) {
    struct MemberIndex *x = *index;
    if (!x || x->mi_Count != dob_PlaceCount() || x->mi_List != list) {
        if (!build(index, rc, list, inRect)) return nullptr;
        x = *index;
    }
    const QUAD from = QUAD(top) - x->mi_Tallest;
    const Entry *e = std::lower_bound(x->mi_Entries, x->mi_Entries + x->mi_ByTop, from,
                                      [](const Entry &a, QUAD y) { return a.top < y; });
    ULONG near = 0;
    for (const Entry *end = x->mi_Entries + x->mi_ByTop; e < end && e->top <= bottom; ++e)
        if (QUAD(e->top) + e->height >= top && asked(e->member, data)) x->mi_Near[near++] = *e;
    std::sort(x->mi_Near, x->mi_Near + near, [](const Entry &a, const Entry &b) { return a.order < b.order; });
    // merged with the others by their places in the list
    const Entry *a = x->mi_Near, *aEnd = a + near;
    const Entry *b = x->mi_Entries + x->mi_ByTop, *bEnd = b + x->mi_Others;
    LONG k = 0;
    for (;;) {
        while (b < bEnd && !asked(b->member, data)) ++b;
        if (a == aEnd && b == bEnd) break;
        const bool fromNear = b == bEnd || (a < aEnd && a->order < b->order);
        x->mi_Answer[k++] = (fromNear ? a++ : b++)->member;
    }
    *count = k;
    return x->mi_Answer;
}

extern "C" void dobidx_Free(struct MemberIndex **index) {
    if (*index) rc_Free((*index)->mi_Render, *index, (*index)->mi_Size);
    *index = nullptr;
}
