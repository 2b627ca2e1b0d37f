// The pointer tool's hit tests at the press: an activated object tests itself; then the selected objects,
// front to back (with Alt the walk goes on to the back-most selected hit, and the next walk starts behind it,
// so repeated Alt-clicks cycle through a stack); then, with the pointer or crop tool, every object of the page;
// otherwise the current tool's pending object (a new object, or the pointer tool's rubber band).
#include "objects/pointer.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/rcontext.h"
#include "pending/objects.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "pending/styles.h"
#include "styles/guides.h"

#include "plat/stubs/qvshell.h"

namespace {

constexpr QUAD kReach = 8;   // beyond the 3-pixel probe and the 7 handles grow by

struct Probe {
    struct RenderContext *rc;
    struct DragState *drag;
    struct dobHitTest msg;
    ULONG page;
    bool stories;   // only story frames count

    // every class answers a hit only within its device rectangle grown by the probe: the walk over a page's
    // objects asks only those
    LONG test(struct DocObject *o) {
        if (!(o->do_Flags & DOBF_PENDING)) {
            const struct Rect32 &r = o->do_DevRect;
            const QUAD x = msg.dh_Dev.x, y = msg.dh_Dev.y;
            if (x < QUAD(r.x) - kReach || x >= QUAD(r.x) + r.w + kReach || y < QUAD(r.y) - kReach ||
                y >= QUAD(r.y) + r.h + kReach)
                return 0;
        }
        return LONG(DoShellMethodA(o, &msg));
    }
    bool counts(struct DocObject *o) const { return !stories || dob_Get(o, DOBA_Type) == OT_STORY; }
};

Probe probeOf(struct RenderContext *rc, struct DragState *drag, bool stories) {
    Probe p = {rc, drag, {DOBM_HITTEST, {drag->ds_Transform.oldX, drag->ds_Transform.oldY}, drag->ds_Start},
               rc_CurrentPage(rc), stories};
    return p;
}

struct ObjectHolder *holderOf(struct RenderContext *rc) {
    return rc->rc_Document ? static_cast<struct ObjectHolder *>(rc->rc_Document->ad_ObjectHolder) : nullptr;
}

struct DocObject *prev(struct MinNode *n) {
    struct MinNode *p = n->mln_Pred;
    return p && p->mln_Pred ? reinterpret_cast<struct DocObject *>(p) : nullptr;
}
struct DocObject *last(struct MinList *list) {
    struct MinNode *n = list->mlh_TailPred;
    return n->mln_Pred ? reinterpret_cast<struct DocObject *>(n) : nullptr;
}

// Steps 1 and 2: the activated object, then the selected ones from the front. *remembered is the back-most
// selected hit while Alt is held; *sawSelected whether a counted selected object was met.
struct DocObject *hitSelected(Probe &p, struct MinList *list, UWORD qualifier, LONG *handle,
                              struct DocObject **remembered, bool *sawSelected) {
    for (struct DocObject *o = last(list); o; o = prev(&o->do_Link)) {
        if (!(o->do_Flags & DOBF_SELECTED) || !p.counts(o)) continue;
        *sawSelected = true;
        const LONG h = p.test(o);
        if (!h) continue;
        if (!(qualifier & PTRQ_ALT)) {
            *handle = h;
            return o;
        }
        *remembered = o;
        *handle = h;
    }
    return nullptr;
}

// Step 5: the page's objects from behind the remembered one (or from the front), then, when an object was
// remembered and nothing met, once more from the front.
struct DocObject *hitPage(Probe &p, struct MinList *list, struct DocObject *remembered, LONG *handle) {
    for (int pass = 0; pass < 2; ++pass) {
        struct DocObject *from = pass == 0 && remembered ? prev(&remembered->do_Link) : last(list);
        for (struct DocObject *o = from; o; o = prev(&o->do_Link)) {
            if (o->do_Page != p.page || !p.counts(o)) continue;
            if (const LONG h = p.test(o)) {
                *handle = h;
                return o;
            }
        }
        if (!remembered) break;
    }
    return nullptr;
}

APTR pendingHit(Probe &p, LONG *handle) {
    auto *o = static_cast<struct DocObject *>(gob_app_NewToolObject(p.rc->rc_Document));
    if (!o) return nullptr;
    *handle = p.test(o);
    return o;
}

} // namespace

APTR ptr_HitObject(struct RenderContext *rc, struct DragState *drag, LONG *handle, UWORD qualifier) {
    LONG dummy = 0;
    if (!handle) handle = &dummy;
    *handle = 0;
    if (!rc || !drag) return nullptr;
    Probe p = probeOf(rc, drag, false);
    if (drag->ds_Object) {
        const LONG h = p.test(drag->ds_Object);
        if (!h) return nullptr;
        *handle = h;
        return drag->ds_Object;
    }
    struct ObjectHolder *h = holderOf(rc);
    struct MinList *list = h ? h->doh_currentlist : nullptr;
    struct DocObject *remembered = nullptr;
    bool saw = false;
    if (list)
        if (struct DocObject *o = hitSelected(p, list, qualifier, handle, &remembered, &saw)) return o;
    const bool pointerTools = (rc->rc_Flags & (RC_POINTERTOOL | RC_CROPTOOL)) != 0;
    if (!pointerTools) return pendingHit(p, handle);
    if (sg_HitGuide(rc->rc_Document, p.msg.dh_Doc.x, p.msg.dh_Doc.y)) return nullptr;   // the guide is dragged
    if (list)
        if (struct DocObject *o = hitPage(p, list, remembered, handle)) return o;
    *handle = 0;
    return pendingHit(p, handle);
}

APTR ptr_HitStory(struct RenderContext *rc, struct DragState *drag, LONG *handle, UWORD qualifier) {
    LONG dummy = 0;
    if (!handle) handle = &dummy;
    *handle = 0;
    if (!rc || !drag) return nullptr;
    Probe p = probeOf(rc, drag, true);
    if (drag->ds_Object) {
        const LONG h = p.test(drag->ds_Object);
        if (!h) return nullptr;
        *handle = h;
        return drag->ds_Object;
    }
    struct ObjectHolder *h = holderOf(rc);
    struct MinList *list = h ? h->doh_currentlist : nullptr;
    struct DocObject *remembered = nullptr;
    bool saw = false;
    if (list) {
        if (struct DocObject *o = hitSelected(p, list, qualifier, handle, &remembered, &saw)) return o;
        if (struct DocObject *o = hitPage(p, list, remembered, handle)) return o;
    }
    *handle = 0;
    if (saw) gob_app_DeselectAll(rc->rc_Document);
    return (qualifier & PTRQ_LALT) ? pendingHit(p, handle) : nullptr;
}
