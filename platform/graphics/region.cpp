// Regions: disjoint rectangle lists. Nodes hold coordinates relative to the region's bounds.
#include "graphics/gfx_state.h"
#include "layers/layers_internal.h"

#include <algorithm>
#include <new>
#include <vector>

namespace rt::gfx {

std::vector<IRect> regionRects(const Region *r) {
    std::vector<IRect> out;
    if (!r) return out;
    for (const RegionRectangle *n = r->RegionRectangle; n; n = n->Next)
        out.push_back({r->bounds.MinX + n->bounds.MinX, r->bounds.MinY + n->bounds.MinY, r->bounds.MinX + n->bounds.MaxX,
                       r->bounds.MinY + n->bounds.MaxY});
    return out;
}

namespace {

using Rects = std::vector<IRect>;

// Appends what is left of a outside b, as at most four disjoint pieces: full-width strips above
// and below the overlap, then left and right parts limited to its rows. Taking 3..5 by 3..5 out of
// 0..9 by 0..9 leaves rows 0..2, rows 6..9, and columns 0..2 and 6..9 of rows 3..5. When b covers
// a, nothing is appended.
void subtract(const IRect &a, const IRect &b, Rects &out) {
    const IRect i = intersect(a, b);
    if (i.empty()) {
        out.push_back(a);
        return;
    }
    if (a.y0 < i.y0) out.push_back({a.x0, a.y0, a.x1, i.y0 - 1});
    if (i.y1 < a.y1) out.push_back({a.x0, i.y1 + 1, a.x1, a.y1});
    if (a.x0 < i.x0) out.push_back({a.x0, i.y0, i.x0 - 1, i.y1});
    if (i.x1 < a.x1) out.push_back({i.x1 + 1, i.y0, a.x1, i.y1});
}

// Each round cuts one rectangle of b out of all that survived the rounds before, so the result
// lies outside every one of them.
Rects minus(const Rects &a, const Rects &b) {
    Rects cur = a;
    for (const IRect &r : b) {
        Rects next;
        for (const IRect &x : cur) subtract(x, r, next);
        cur.swap(next);
    }
    return cur;
}

// Adds only the part of b that a lacks. Plain concatenation would store shared pixels twice and
// break the rule that a region's rectangles are disjoint.
Rects unite(const Rects &a, const Rects &b) {
    Rects out = a;
    Rects extra = minus(b, a);
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

Rects meet(const Rects &a, const Rects &b) {
    Rects out;
    for (const IRect &x : a)
        for (const IRect &y : b) {
            const IRect i = intersect(x, y);
            if (!i.empty()) out.push_back(i);
        }
    return out;
}

void freeNodes(Region *r) {
    RegionRectangle *n = r->RegionRectangle;
    // Next is read before the delete, since the node is gone afterwards.
    while (n) {
        RegionRectangle *next = n->Next;
        delete n;
        n = next;
    }
    r->RegionRectangle = nullptr;
}

IRect fromRect(const Rectangle *r) { return {r->MinX, r->MinY, r->MaxX, r->MaxY}; }

// Joins neighbours with a common edge, so that repeated additions (damage lists) stay short.
Rects coalesce(Rects v) {
    bool merged = true;
    // The search starts over after each join, because a grown rectangle may now fit one that was
    // passed earlier. Each join removes one entry, so the loop ends.
    while (merged) {
        merged = false;
        for (size_t i = 0; i < v.size() && !merged; ++i)
            for (size_t j = 0; j < v.size() && !merged; ++j) {
                if (i == j) continue;
                IRect &a = v[i];
                const IRect &b = v[j];
                if (a.x0 == b.x0 && a.x1 == b.x1 && b.y0 == a.y1 + 1) {
                    a.y1 = b.y1;
                    merged = true;
                } else if (a.y0 == b.y0 && a.y1 == b.y1 && b.x0 == a.x1 + 1) {
                    a.x1 = b.x1;
                    merged = true;
                }
                // The erase invalidates a and b; merged ends both loops before either is used
                // again.
                if (merged) v.erase(v.begin() + static_cast<long>(j));
            }
    }
    return v;
}

bool store(Region *r, const Rects &input) {
    const Rects rects = coalesce(input);
    // Allocate first, so that a failure leaves the region as it was.
    IRect b{0, 0, -1, -1};
    bool any = false;
    for (const IRect &x : rects) {
        if (x.empty()) continue;
        if (!any) b = x;
        else b = {std::min(b.x0, x.x0), std::min(b.y0, x.y0), std::max(b.x1, x.x1), std::max(b.y1, x.y1)};
        any = true;
    }
    RegionRectangle *head = nullptr, *tail = nullptr;
    for (const IRect &x : rects) {
        if (x.empty()) continue;
        RegionRectangle *n = new (std::nothrow) RegionRectangle;
        if (!n) {
            while (head) {
                RegionRectangle *next = head->Next;
                delete head;
                head = next;
            }
            return false;
        }
        n->Next = nullptr;
        n->Prev = tail;
        // Nodes are relative to the new bounds, so b must be complete before the first node is
        // built.
        n->bounds = {WORD(x.x0 - b.x0), WORD(x.y0 - b.y0), WORD(x.x1 - b.x0), WORD(x.y1 - b.y0)};
        if (tail) tail->Next = n;
        else head = n;
        tail = n;
    }
    freeNodes(r);
    r->RegionRectangle = head;
    // The bounds are inclusive, so all zeros would still describe one pixel. An empty region is
    // told by its null list.
    r->bounds = any ? Rectangle{WORD(b.x0), WORD(b.y0), WORD(b.x1), WORD(b.y1)} : Rectangle{0, 0, 0, 0};
    rt::layers::regionChanged(r);
    return true;
}

} // namespace
} // namespace rt::gfx

using namespace rt::gfx;

extern "C" {

struct Region *NewRegion(void) {
    Region *r = new (std::nothrow) Region;
    if (r) *r = Region{{0, 0, 0, 0}, nullptr};
    return r;
}

void DisposeRegion(struct Region *r) {
    if (!r) return;
    freeNodes(r);
    rt::layers::regionDisposed(r);
    delete r;
}

void ClearRegion(struct Region *r) {
    if (!r) return;
    store(r, {});
}

BOOL OrRectRegion(struct Region *r, const struct Rectangle *rect) {
    if (!r || !rect) return FALSE;
    const IRect x = fromRect(rect);
    if (x.empty()) return TRUE;
    return store(r, unite(regionRects(r), {x}));
}

void AndRectRegion(struct Region *r, const struct Rectangle *rect) {
    if (!r || !rect) return;
    // An inverted rectangle meets nothing and so empties the region, whereas ClearRectRegion
    // leaves the area unchanged for one.
    store(r, meet(regionRects(r), {fromRect(rect)}));
}

BOOL XorRectRegion(struct Region *r, const struct Rectangle *rect) {
    if (!r || !rect) return FALSE;
    const IRect x = fromRect(rect);
    if (x.empty()) return TRUE;
    const Rects cur = regionRects(r);
    // The two differences lie on opposite sides of the overlap, so joining them keeps the list
    // disjoint. A region 0..9 wide with 5..14 applied on the same rows keeps 0..4 and gains
    // 10..14.
    Rects out = minus(cur, {x});
    Rects add = minus({x}, cur);
    out.insert(out.end(), add.begin(), add.end());
    return store(r, out);
}

BOOL ClearRectRegion(struct Region *r, const struct Rectangle *rect) {
    if (!r || !rect) return FALSE;
    return store(r, minus(regionRects(r), {fromRect(rect)}));
}

BOOL OrRegionRegion(const struct Region *src, struct Region *dst) {
    if (!src || !dst) return FALSE;
    return store(dst, unite(regionRects(dst), regionRects(src)));
}

BOOL AndRegionRegion(const struct Region *src, struct Region *dst) {
    if (!src || !dst) return FALSE;
    return store(dst, meet(regionRects(dst), regionRects(src)));
}

BOOL XorRegionRegion(const struct Region *src, struct Region *dst) {
    if (!src || !dst) return FALSE;
    // Both lists are copied before dst is rewritten, so src and dst may be the same region; the
    // result is then empty.
    const Rects a = regionRects(dst), b = regionRects(src);
    Rects out = minus(a, b);
    Rects add = minus(b, a);
    out.insert(out.end(), add.begin(), add.end());
    return store(dst, out);
}

} // extern "C"
