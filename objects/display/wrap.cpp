// Run-around: a line's free span narrowed around the objects of its page layer (the members of the layer's
// view), with the render context's one-answer cache; how far down the current page's objects reach.
#include "objects/wrap.h"

#include "objects/docobject.h"
#include "objects/group.h"
#include "objects/memberindex.h"

#include "app/window.h"
#include "graphics/render.h"
#include "text/te.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

namespace {

APTR viewOf(struct CTAppData *ad, ULONG code) {
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    return h && h->doh_view_ht ? ht_Lookup(h->doh_view_ht, code) : nullptr;
}

} // namespace

// left and right carry the question in and the answer out. The result is 1 when the view's handler
// returned nonzero; otherwise both edges stay as they came.
WORD gob_app_WrapSpan(struct te *te, LONG y, LONG height, LONG *left, LONG *right) {
    rt_ReportCall("gob_app_WrapSpan", 0, IPTR(te), IPTR(y), IPTR(height));
    struct CTAppData *ad = te ? te_AppData(te) : nullptr;
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc) return 0;
    const ULONG code = rc_PageCodeOfTe(rc, te);
    struct WrapSpanCache &c = rc->rc_WrapCache;
    // Compares the question as it was asked, with the edges not yet narrowed. The objects' places
    // are not compared, so a change to them needs wsc_Valid cleared, as emptyCaches and
    // gob_app_SetResolution do.
    if (c.wsc_Valid && c.wsc_PageCode == code && c.wsc_Y == y && c.wsc_Height == height && c.wsc_Left == *left &&
        c.wsc_Right == *right) {
        *left = c.wsc_AnsLeft;
        *right = c.wsc_AnsRight;
        return WORD(c.wsc_Result);
    }
    // The question is saved now because the edges may be overwritten below.
    c.wsc_PageCode = code;
    c.wsc_Y = y;
    c.wsc_Height = height;
    c.wsc_Left = *left;
    c.wsc_Right = *right;
    WORD result = 0;
    if (APTR view = viewOf(ad, code)) {
        // The rectangle takes a width, not a right edge: 100 to 500 is passed as 400.
        struct dobWrapSpan msg = {DOBM_WRAPSPAN, {*left, y, *right - *left, height}, *left, *right};
        if (DoShellMethodA(view, &msg)) {
            result = 1;
            *left = LONG(msg.dw_Left);
            *right = LONG(msg.dw_Right);
        }
    }
    // Saved for result 0 too, so a line with nothing to run around is also answered from the cache
    // next time.
    c.wsc_AnsLeft = *left;
    c.wsc_AnsRight = *right;
    c.wsc_Result = UWORD(result);
    c.wsc_Valid = 1;
    return result;
}

// Returns the lowest bottom edge among the objects that reach down to y and meet the columns from
// left to right, or 0 when there are none. It also moves right out to the furthest edge of those
// objects.
LONG gob_app_WrapBottom(struct CTAppData *ad, LONG y, LONG left, LONG *right) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    auto *view = rc ? static_cast<struct DocObject *>(viewOf(ad, rc_CurrentPage(rc))) : nullptr;
    auto *members = view ? reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members)) : nullptr;
    if (!members) return 0;
    // Member rectangles are relative to the view, so its origin is added before comparing.
    const LONG ox = LONG(dob_Get(view, DOBA_Left)), oy = LONG(dob_Get(view, DOBA_Top));
    LONG bottom = 0;
    // Kept because *right grows during the walk; testing against the grown value would make the
    // result depend on the objects' order.
    const LONG r0 = *right;
    auto consider = [&](const struct Rect32 &r) {
        const LONG x0 = r.x + ox, x1 = x0 + r.w, b = r.y + oy + r.h;
        // Touching counts as meeting. With left 100 and right 300, an object from 250 to 350 moves
        // *right to 350, but one starting at 320 is still refused, since 320 > 300.
        if (b < y || x1 < left || x0 > r0) return;
        if (b > bottom) bottom = b;
        if (x1 > *right) *right = x1;
    };
    LONG count = 0;
    // The view's table of places is used when there is one, else the member list; deleted objects
    // are passed over in both.
    if (const struct MemberPlace *p = dobgroup_Places(view, &count)) {
        for (LONG i = 0; i < count; ++i)
            if (!p[i].mp_Deleted) consider(p[i].mp_Rect);
        return bottom;
    }
    for (struct MinNode *n = members->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (!dob_IsDeleted(o)) consider(o->do_Rect);
    }
    return bottom;
}
