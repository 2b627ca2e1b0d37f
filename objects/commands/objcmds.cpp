// The Arrange commands on the selection of the holder's current list: turn about the active object's centre,
// group, ungroup, and nudge with the cursor keys. Each redraws what it changed.
#include "objects/objdoc.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/objundo.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "objects/settings.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

namespace {

// A non-null holder also proves ad non-null, so callers that have tested the holder may use ad
// without a test of its own.
struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}

struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// The union of the selected objects' rectangles of the list (those passing `take`), and how many there were.
template <class Take> LONG selected(struct MinList *list, struct Rect32 *u, Take take) {
    LONG n = 0;
    for (struct MinNode *m = list->mlh_Head; m->mln_Succ; m = m->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(m);
        // The selected bit is tested first, so take is asked about selected objects only.
        if (!(o->do_Flags & DOBF_SELECTED) || !take(o)) continue;
        // The first hit is copied rather than united, so whatever the caller had in *u never
        // enters the union. With no hit *u is left untouched and only the count tells.
        if (n++ == 0) *u = o->do_Rect;
        else geo_UnionRect(u, &o->do_Rect);
    }
    return n;
}

// Left and top go in one attribute call, so the object's class carries out the move; do_Rect is
// not written here.
void setPlace(APTR o, LONG x, LONG y) {
    const struct TagItem tags[] = {{DOBA_Left, IPTR(x)}, {DOBA_Top, IPTR(y)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
}

} // namespace

// Fills the shared drag state as a rotating drag about the pivot, then lets ptr_DragMove and
// ptr_EndDrag do the turning. Returns the number of selected objects, or 0 when there is no active
// object, drag state, current list or usable outline.
LONG gob_app_RotateSelection(struct CTAppData *ad, LONG angle) {
    rt_ReportCall("gob_app_RotateSelection", 0, IPTR(ad), IPTR(angle), 0);
    struct ObjectHolder *h = holderOf(ad);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    struct DocObject *active = h ? h->doh_ActiveObject : nullptr;
    auto *drag = rc ? static_cast<struct DragState *>(rc->rc_DragState) : nullptr;
    if (!active || !drag || !h->doh_currentlist) return 0;
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(active, DOBA_Outline));
    if (!pa || pa->pa_Count < 2) return 0;
    // the pivot: a line's midpoint, else the middle of the first and third corner
    const struct GeoPoint &a = pa->pa_Doc[0], &b = pa->pa_Doc[pa->pa_Count == 2 ? 1 : 2];
    // For corners (100,200) and (300,400) the pivot is (200,300). Only the active object decides
    // it; the other selected objects turn about the same point.
    const struct GeoPoint pivot = {(a.x + b.x) >> 1, (a.y + b.y) >> 1};
    drag->ds_Object = active;
    drag->ds_Transform = {};
    drag->ds_Transform.mode = DTM_ROTATE;
    drag->ds_Transform.angle = WORD(angle);
    drag->ds_Transform.anchorX = pivot.x;
    drag->ds_Transform.anchorY = pivot.y;
    drag->ds_Transform.cos = geo_Cos(angle);
    drag->ds_Transform.sin = geo_Sin(angle);
    // The old places are measured before anything turns, because they have to be redrawn as well
    // as the new ones.
    struct Rect32 u = {};
    const LONG n = selected(h->doh_currentlist, &u, [](struct DocObject *) { return true; });
    // The undo step must record the objects before they turn; when it is refused nothing is moved.
    if (gundo_BeginObjectChange(ad)) {
        ptr_DragMove(h->doh_currentlist, drag);
        ptr_EndDrag(rc, drag, 0, 0);
        struct Rect32 after = {};
        // A wide flat bar turned upright covers rows it did not cover before, so the redraw needs
        // the union of both extents.
        if (selected(h->doh_currentlist, &after, [](struct DocObject *) { return true; })) geo_UnionRect(&u, &after);
    }
    // Other commands use the same drag state through the render context, so neither the object nor
    // the rotation may stay behind in it.
    drag->ds_Object = nullptr;
    drag->ds_Transform = {};
    if (n) rc_RedrawBand(rc, u.y, u.y + u.h, 1, u.x);
    return n;
}

// Replaces the selected groupable objects by one group at the end of the current list. Returns 1
// when a group was made, and 0 with fewer than two such objects or when the group cannot be
// created; the list is then unchanged, since members are taken out only after the group exists.
LONG gob_app_GroupSelection(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    struct ObjectHolder *h = holderOf(ad);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!h || !rc || !h->doh_currentlist) return 0;
    struct MinList *list = h->doh_currentlist;
    // The same test serves the count and the loop below, so GRPA_MemberCount agrees with the
    // number of members added.
    auto groupable = [](struct DocObject *o) { return !(o->do_Flags & DOBF_NOGROUP); };
    struct Rect32 u = {};
    const LONG n = selected(list, &u, groupable);
    if (n < 2) return 0;
    // The centre of the union, rounded down: x 100 and width 51 give 100 + 25 = 125.
    const LONG cx = u.x + (u.w >> 1), cy = u.y + (u.h >> 1);
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},
                                   {DOBA_Page, rc_CurrentPage(rc)},
                                   {DOBA_ID, ++h->doh_LastID},
                                   {GRPA_MemberCount, IPTR(n)},
                                   {TAG_DONE, 0}};
    APTR group = NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(DOBGROUP_CLASS), tags);
    if (!group) return 0;
    // The successor is read before the object leaves the list, since joining the group relinks its
    // node.
    for (struct MinNode *m = list->mlh_Head, *next; (next = m->mln_Succ); m = next) {
        auto *o = reinterpret_cast<struct DocObject *>(m);
        if (!(o->do_Flags & DOBF_SELECTED) || !groupable(o)) continue;
        struct ShellMsg remove = {DOBM_REMOVE};
        DoShellMethodA(o, &remove);
        // Members are placed relative to the group's centre: left 100 with the centre at 150
        // becomes -50.
        setPlace(o, LONG(dob_Get(o, DOBA_Left)) - cx, LONG(dob_Get(o, DOBA_Top)) - cy);
        struct dobMember add = {DOBM_ADDMEMBER, o};
        DoShellMethodA(group, &add);
    }
    setPlace(group, cx, cy);
    struct dobList tail = {DOBM_ADDTAIL, list};
    DoShellMethodA(group, &tail);
    // Flags 0 adds the group to the selection without clearing the rest, so a selected object that
    // could not be grouped stays selected. No handles are drawn here; the full redraw follows.
    gob_app_SelectObject(ad, group, 0);
    rc_RedrawAll(rc);
    return 1;
}

// Offers DOBM_UNGROUP to each selected object and redraws only if at least one answered non-zero.
// Returns 1 in that case, else 0.
LONG gob_app_UngroupSelection(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !h->doh_currentlist) return 0;
    IPTR any = 0;
    // the successor is taken first: members put behind a dissolved group are not visited
    for (struct MinNode *m = h->doh_currentlist->mlh_Head, *next; (next = m->mln_Succ); m = next) {
        auto *o = reinterpret_cast<struct DocObject *>(m);
        if (!(o->do_Flags & DOBF_SELECTED)) continue;
        struct ShellMsg ungroup = {DOBM_UNGROUP};
        any |= DoShellMethodA(o, &ungroup);
    }
    if (!any) return 0;
    rc_RedrawAll(ad->ad_Render);
    return 1;
}

void gob_app_NudgeSelection(struct WinContext *wc, LONG code, UWORD qualifier) {
    struct CTAppData *ad = dataOf(wc);
    struct ObjectHolder *h = holderOf(ad);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    auto *drag = rc ? static_cast<struct DragState *>(rc->rc_DragState) : nullptr;
    if (!h || !drag || !h->doh_currentlist) return;
    // Forgets damage left by an earlier operation, so the band redrawn at the end belongs to this
    // nudge.
    drag->ds_Flags = 0;
    if (!gundo_BeginObjectChange(ad)) return;
    // 0x0008 is tested first, so with both kinds of qualifier set the step is 10 pixels and not 5.
    const LONG pixels = (qualifier & 0x0008) ? 10 : (qualifier & 0x0003) ? 5 : 1;
    const bool vertical = code == 0x4C || code == 0x4D;
    // Turns screen pixels into document units, 720 to the inch, with the resolution of the axis
    // moved along: 5 pixels at 300 give 12 units, 1 pixel at 100 gives 7.2, rounded to 7.
    const LONG step = geo_MulDivRound(pixels, 720, vertical ? rc->rc_YRes : rc->rc_XRes);
    LONG dx = 0, dy = 0;
    switch (code) {
    case 0x4C: dy = -step; break;
    case 0x4D: dy = step; break;
    case 0x4E: dx = step; break;
    case 0x4F: dx = -step; break;
    default: return;
    }
    bool moved = false;
    for (struct MinNode *m = h->doh_currentlist->mlh_Head; m->mln_Succ; m = m->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(m);
        // Locked objects stay where they are even while selected.
        if (!(o->do_Flags & DOBF_SELECTED) || (o->do_Flags & DOBF_LOCKED)) continue;
        // Damage is added before and after the move, so both the place left and the place taken
        // are redrawn.
        ptr_AddDamage(drag, &o->do_Rect);
        setPlace(o, LONG(dob_Get(o, DOBA_Left)) + dx, LONG(dob_Get(o, DOBA_Top)) + dy);
        ptr_AddDamage(drag, &o->do_Rect);
        moved = true;
    }
    if (moved) {
        const struct Rect32 &d = drag->ds_Damage;
        rc_RedrawBand(rc, d.y, d.y + d.h, 1, d.x);
    }
}
