// The end of a drag: the objects apply their new geometry; a rubber band selects what it encloses (or, for the
// text tool, leaves the rectangle of a new text frame); a drawing tool's new object is kept when the pointer
// moved far enough (or its class asked for it) and joins the page selected.
#include "objects/pointer.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/rcontext.h"
#include "objects/select.h"
#include "objects/settings.h"

#include "plat/stubs/qvshell.h"

#include <cstdint>

namespace {

constexpr LONG kShortDrag = 7;

IPTR send(APTR o, APTR msg) { return DoShellMethodA(o, msg); }

// The device rectangle without the run-around distance an object keeps round it.
struct Rect32 withoutWrap(struct RenderContext *rc, struct DocObject *o) {
    struct Rect32 r = o->do_DevRect;
    if (dob_Get(o, DOBA_WrapMode)) {
        const int64_t d = LONG(dob_Get(o, DOBA_WrapDistance));
        const LONG dx = LONG(d * rc->rc_XRes / 720), dy = LONG(d * rc->rc_YRes / 720);
        r.x += dx;
        r.y += dy;
        r.w -= 2 * dx;
        r.h -= 2 * dy;
    }
    return r;
}

void selectEnclosed(struct RenderContext *rc, struct MinList *list, const struct Rect32 &band) {
    const ULONG page = rc_CurrentPage(rc);
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (o->do_Page != page) continue;
        const struct Rect32 r = withoutWrap(rc, o);
        if (geo_RectContainsRect(&band, &r)) gob_app_SelectObject(rc->rc_Document, o, 3);
    }
}

} // namespace

void ptr_EndDrag(struct RenderContext *rc, struct DragState *drag, UWORD, LONG) {
    struct DocObject *o = drag ? drag->ds_Object : nullptr;
    if (!o) return;
    struct CTAppData *ad = rc->rc_Document;
    auto *holder = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    struct MinList *list = holder ? holder->doh_currentlist : nullptr;
    const bool pending = o->do_Flags & DOBF_PENDING;
    if (!pending) ptr_AddDamage(drag, &o->do_Rect);
    if (!(o->do_Flags & DOBF_LOCKED)) {
        struct dobDrag end = {DOBM_DRAGEND, drag};
        send(o, &end);
        if (drag->ds_Object && drag->ds_Object != o) {
            // the class put another object in its place (a shape drawn as a drawing)
            struct DocObject *n = drag->ds_Object;
            o->do_Flags |= DOBF_DISPOSE;
            if (!pending && list) {
                struct dobInsert ins = {DOBM_INSERT, list, &o->do_Link};
                send(n, &ins);
                struct ShellMsg rem = {DOBM_REMOVE};
                send(o, &rem);
            }
            if (pending) {
                n->do_Flags |= DOBF_PENDING;
                if (holder && holder->doh_PendingObject == o) holder->doh_PendingObject = n;
            }
            if (holder && holder->doh_ActiveObject == o) holder->doh_ActiveObject = n;
            o = n;
        }
    }
    ptr_AddDamage(drag, &o->do_Rect);
    if (pending && (o->do_Flags & DOBF_RUBBERBAND)) {
        drag->ds_Object = nullptr;
        struct Rect32 band = o->do_DevRect;
        geo_NormaliseRect(&band);
        if (!(o->do_Flags & DOBF_FRAMEBAND)) {
            if (list) selectEnclosed(rc, list, band);
        } else {
            drag->ds_Start = {band.x, band.y};
            drag->ds_Delta = {band.w, band.h};
        }
        gob_app_UpdateToolFlags(ad);
        return;
    }
    if (pending) {
        const LONG dx = drag->ds_Delta.x, dy = drag->ds_Delta.y;
        // a drawing whose entry left it without points would be invisible and could not be hit
        const bool empty = dob_Get(o, DOBA_Type) == OT_DRAW && !dob_Get(o, DRAWA_Points);
        if (!empty && ((drag->ds_Flags & DSF_ACCEPT) || dx > kShortDrag || dx < -kShortDrag || dy > kShortDrag ||
                       dy < -kShortDrag)) {
            drag->ds_Flags &= UWORD(~DSF_ACCEPT);
            if (holder) holder->doh_PendingObject = nullptr;
            o->do_Flags &= UWORD(~(DOBF_PENDING | DOBF_CONSTRAINED | DOBF_RUBBERBAND | DOBF_FRAMEBAND));
            rc_ApplyDefaults(rc, o, 0);
            gob_app_UpdateToolFlags(ad);
            if (holder) holder->doh_ActiveObject = o;
            o->do_Flags |= DOBF_SELECTED;
        }
    }
    if (!list) return;
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *other = reinterpret_cast<struct DocObject *>(n);
        if (other == o || !(other->do_Flags & DOBF_SELECTED) || (other->do_Flags & DOBF_LOCKED)) continue;
        ptr_AddDamage(drag, &other->do_Rect);
        struct dobDrag end = {DOBM_DRAGEND, drag};
        send(other, &end);
        ptr_AddDamage(drag, &other->do_Rect);
    }
}
