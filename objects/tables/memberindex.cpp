// A list's members copied into one array, rebuilt whenever the place count has moved since it was built.
#include "objects/memberindex.h"

#include "objects/docobject.h"

#include "graphics/render.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<UQUAD> places{1};   // an index built at 0 is never current
// This count is separate from the place count, so raising it does not cause an index to be
// rebuilt.
std::atomic<UQUAD> looks{1};

// Members taller than this are not kept by their tops: one of them would widen every look-up's window.
constexpr LONG kTall = 2880;

} // namespace

// The structure and its five arrays share one allocation. The order arrays hold subscripts into
// mi_Places, which follows the list, so comparing two subscripts compares list positions.
struct MemberIndex {
    struct RenderContext *mi_Render;   // whose pool holds it
    ULONG                 mi_Size;
    UQUAD                 mi_Count;    // the place count it was built at
    struct MinList       *mi_List;
    ULONG                 mi_Room;     // entries each array has room for
    ULONG                 mi_Members;  // the list's members, in mi_Places
    ULONG                 mi_ByTop;    // kept inside their rectangles and not too tall: by top
    ULONG                 mi_Others;   // the rest that can do anything to a line, in list order
    LONG                  mi_Tallest;  // the largest height among the ones by top
    struct MemberPlace   *mi_Places;
    ULONG                *mi_TopOrder;     // places by top
    ULONG                *mi_OtherOrder;   // places in list order
    // This array and mi_Answer are working space that every look-up overwrites.
    ULONG                *mi_Near;         // a look-up's places by top, then in list order
    struct DocObject    **mi_Answer;
};

extern "C" UQUAD dob_PlaceCount(void) { return places.load(std::memory_order_relaxed); }

extern "C" void dob_PlaceChanged(void) { places.fetch_add(1, std::memory_order_relaxed); }

extern "C" UQUAD dob_LookCount(void) { return looks.load(std::memory_order_relaxed); }

extern "C" void dob_LookChanged(void) { looks.fetch_add(1, std::memory_order_relaxed); }

namespace {
bool same(const struct Rect32 &a, const struct Rect32 &b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
} // namespace

// Setting rectangles through these functions keeps the indexes honest: a direct write would leave
// an old copy in use. An equal rectangle leaves the count alone and so saves a rebuild.
extern "C" void dob_SetRect(struct DocObject *o, const struct Rect32 *r) {
    if (same(o->do_Rect, *r)) return;
    o->do_Rect = *r;
    dob_PlaceChanged();
}

extern "C" void dob_SetDevRect(struct DocObject *o, const struct Rect32 *r) {
    if (same(o->do_DevRect, *r)) return;
    o->do_DevRect = *r;
    dob_PlaceChanged();
}

// The origin moves up and left by out while the size gains grow, so an even border needs grow to
// be twice out: x 100, w 50, out 2 and grow 4 give x 98, w 54. Without a render context the
// rectangle is taken as it stands.
extern "C" void dob_SetDevRectFrom(struct DocObject *o, const struct Rect32 *r, LONG out, LONG grow) {
    struct Rect32 dev = *r;
    if (struct RenderContext *rc = dob_Render(o)) rc_DocToDevice(rc, &dev);
    dev.x -= out;
    dev.y -= out;
    dev.w += grow;
    dev.h += grow;
    dob_SetDevRect(o, &dev);
}

extern "C" void dob_SetPage(struct DocObject *o, ULONG page) {
    if (o->do_Page == page) return;
    o->do_Page = page;
    dob_PlaceChanged();
}

namespace {

// One block holds everything, so one free releases it. The arrays containing pointers come before
// the ULONG ones, which keeps each suitably aligned.
struct MemberIndex *make(struct RenderContext *rc, ULONG room) {
    const ULONG size = sizeof(struct MemberIndex) +
                       room * (sizeof(struct MemberPlace) + 3 * sizeof(ULONG) + sizeof(struct DocObject *));
    auto *x = static_cast<struct MemberIndex *>(rc_Alloc(rc, size, RCMEM_CLEAR));
    if (!x) return nullptr;
    x->mi_Render = rc;
    x->mi_Size = size;
    x->mi_Room = room;
    x->mi_Places = reinterpret_cast<struct MemberPlace *>(x + 1);
    x->mi_Answer = reinterpret_cast<struct DocObject **>(x->mi_Places + room);
    x->mi_TopOrder = reinterpret_cast<ULONG *>(x->mi_Answer + room);
    x->mi_OtherOrder = x->mi_TopOrder + room;
    x->mi_Near = x->mi_OtherOrder + room;
    return x;
}

// The members are copied in list order, then sorted into those that can be searched by top and
// those that must be tested one by one. The old block is reused if it has room.
bool build(struct MemberIndex **index, struct RenderContext *rc, struct MinList *list, MemberReach reachOf) {
    ULONG n = 0;
    for (struct MinNode *m = list->mlh_Head; m->mln_Succ; m = m->mln_Succ) ++n;
    struct MemberIndex *x = *index;
    if (!x || x->mi_Room < n) {
        dobidx_Free(index);
        // The spare quarter plus 8 lets a list grow without a new block each time: 100 members get
        // room for 133. If this fails, the index has already been freed and is NULL.
        x = make(rc, n + n / 4 + 8);
        if (!x) return false;
        *index = x;
    }
    ULONG k = 0, byTop = 0, others = 0;
    LONG tallest = 0;
    for (struct MinNode *node = list->mlh_Head; node->mln_Succ; node = node->mln_Succ, ++k) {
        auto *m = reinterpret_cast<struct DocObject *>(node);
        struct MemberPlace &p = x->mi_Places[k];
        p.mp_Rect = m->do_Rect;
        p.mp_DevRect = m->do_DevRect;
        const LONG y = p.mp_DevRect.y, h = p.mp_DevRect.h;
        // Top and bottom are inclusive rows, also for negative heights: y 10 with h 5 covers 10 to
        // 14, and with h -5 covers 6 to 10. A height of 0 gives 1 to 0, an empty range. QUAD keeps
        // the sums from overflowing.
        p.mp_DevTop = h > 0 ? y : h < 0 ? QUAD(y) + h + 1 : 1;
        p.mp_DevBottom = h > 0 ? QUAD(y) + h - 1 : h < 0 ? y : 0;
        p.mp_Member = m;
        p.mp_Deleted = dob_IsDeleted(m);
        p.mp_Reach = reachOf(m);
        p.mp_Pad = 0;
        // Such members keep their entry in mi_Places but enter neither order, so dobidx_Near
        // cannot return them.
        if (p.mp_Deleted || p.mp_Reach == DOBIDX_NEVER) continue;
        if (p.mp_Reach == DOBIDX_INRECT && p.mp_Rect.h <= kTall) {
            x->mi_TopOrder[byTop++] = k;
            tallest = std::max(tallest, p.mp_Rect.h);
        } else {
            x->mi_OtherOrder[others++] = k;
        }
    }
    const struct MemberPlace *pl = x->mi_Places;
    // dobidx_Near searches this order by halving, so it must ascend by top.
    std::stable_sort(x->mi_TopOrder, x->mi_TopOrder + byTop,
                     [pl](ULONG a, ULONG b) { return pl[a].mp_Rect.y < pl[b].mp_Rect.y; });
    x->mi_Members = n;
    x->mi_ByTop = byTop;
    x->mi_Others = others;
    x->mi_Tallest = tallest;
    x->mi_List = list;
    // Only this count and the list pointer decide whether the index is current. The answers of
    // reachOf and the deleted flags are frozen until the next rebuild, so a change in them needs
    // dob_PlaceChanged.
    x->mi_Count = dob_PlaceCount();
    return true;
}

struct MemberIndex *current(struct MemberIndex **index, struct RenderContext *rc, struct MinList *list,
                            MemberReach reachOf) {
    struct MemberIndex *x = *index;
    if (x && x->mi_Count == dob_PlaceCount() && x->mi_List == list) return x;
    // A missing render context matters only when a rebuild is due; an index that is still current
    // is returned without one.
    if (!rc || !build(index, rc, list, reachOf)) return nullptr;
    return *index;
}

} // namespace

// The array has every member, deleted ones included, and belongs to the index: it holds until the
// next rebuild or free. On NULL the count is not written.
extern "C" const struct MemberPlace *dobidx_Places(struct MemberIndex **index, struct RenderContext *rc,
                                                   struct MinList *list, MemberReach reachOf, LONG *count) {
    struct MemberIndex *x = current(index, rc, list, reachOf);
    if (!x) return nullptr;
    *count = LONG(x->mi_Members);
    return x->mi_Places;
}

// The result is in list order, as if the whole list had been walked, though the members kept by
// top are narrowed down by a search first. It stays valid only until the next look-up on the same
// index.
extern "C" struct DocObject *const *dobidx_Near(struct MemberIndex **index, struct RenderContext *rc,
                                                struct MinList *list, MemberReach reachOf, const struct Rect32 *near,
                                                LONG *count) {
    struct MemberIndex *x = current(index, rc, list, reachOf);
    if (!x) return nullptr;
    const struct MemberPlace *pl = x->mi_Places;
    // A member may start above the area and still reach into it, by at most the tallest height.
    // With y 1000, h 20 and a tallest of 300, tops from 700 to 1020 are considered.
    const QUAD from = QUAD(near->y) - x->mi_Tallest, bottom = QUAD(near->y) + near->h;
    const ULONG *e = std::lower_bound(x->mi_TopOrder, x->mi_TopOrder + x->mi_ByTop, from,
                                      [pl](ULONG a, QUAD y) { return pl[a].mp_Rect.y < y; });
    ULONG found = 0;
    // The window compares tops only, so each candidate still has to pass the full rectangle test.
    for (const ULONG *end = x->mi_TopOrder + x->mi_ByTop; e < end && pl[*e].mp_Rect.y <= bottom; ++e)
        if (dobidx_Meets(&pl[*e].mp_Rect, near)) x->mi_Near[found++] = *e;
    // Sorting the subscripts turns the order by top back into list order, which the merge below
    // depends on.
    std::sort(x->mi_Near, x->mi_Near + found);
    // merged with the others by their places in the list
    const ULONG *a = x->mi_Near, *aEnd = a + found;
    const ULONG *b = x->mi_OtherOrder, *bEnd = b + x->mi_Others;
    // Members that always count skip the rectangle test; the others here, such as the too tall
    // ones, must meet the area.
    auto asked = [&](ULONG i) { return pl[i].mp_Reach == DOBIDX_ALWAYS || dobidx_Meets(&pl[i].mp_Rect, near); };
    LONG k = 0;
    for (;;) {
        while (b < bEnd && !asked(*b)) ++b;
        if (a == aEnd && b == bEnd) break;
        // The smaller subscript goes first: 2 and 7 from the search with 4 from the others give 2,
        // 4, 7. A member is in at most one of the two orders, so there are no ties and mi_Answer
        // has room enough.
        const bool fromNear = b == bEnd || (a < aEnd && *a < *b);
        x->mi_Answer[k++] = pl[fromNear ? *a++ : *b++].mp_Member;
    }
    *count = k;
    return x->mi_Answer;
}

// The block goes back to the context it came from, with the size recorded at allocation. Clearing
// the pointer makes a second call harmless, and the next look-up builds afresh.
extern "C" void dobidx_Free(struct MemberIndex **index) {
    if (*index) rc_Free((*index)->mi_Render, *index, (*index)->mi_Size);
    *index = nullptr;
}
