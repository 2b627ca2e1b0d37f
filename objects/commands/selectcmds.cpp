// What acts on the selection without the mouse: deleting (kept in the list for the undo step), locking,
// restacking; the views of a deleted section; the damage a change leaves behind.
#include "objects/select.h"

#include "../docroot.h"
#include "objects/memberindex.h"

#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/objundo.h"
#include "objects/pointer.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

namespace {

struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}
struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }
struct DocObject *objectOf(struct MinNode *n) { return reinterpret_cast<struct DocObject *>(n); }
// Null when the document, its render context or the drag state is missing.
struct DragState *dragOf(struct CTAppData *ad) {
    return ad && ad->ad_Render ? static_cast<struct DragState *>(ad->ad_Render->rc_DragState) : nullptr;
}

// Sends the same message that draws the handles; in complement mode the second drawing removes
// them. Call it only while the object's handles are on the screen.
void eraseHandles(struct RenderContext *rc, APTR object) {
    if (!rc || !rc->rc_XorRP) return;
    struct dobDrawHandles m = {DOBM_DRAWHANDLES, static_cast<struct DragState *>(rc->rc_DragState), rc->rc_XorRP,
                               {}, {}};
    rc_VisibleRect(rc, &m.dh_Visible);
    rc_ViewOrigin(rc, &m.dh_Origin);
    DoShellMethodA(object, &m);
}

// Sets DOBA_Locked to the given value on each selected object, whatever it was before. The
// selection itself does not change.
void setLocked(struct WinContext *wc, IPTR locked) {
    struct ObjectHolder *h = holderOf(dataOf(wc));
    if (!h || !h->doh_currentlist) return;
    const struct TagItem tags[] = {{DOBA_Locked, locked}, {TAG_DONE, 0}};
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if (objectOf(n)->do_Flags & DOBF_SELECTED) SetShellAttrsA(objectOf(n), tags);
}

// The selected objects out of the list into moved, in list order; whether there were any.
bool takeSelected(struct MinList *list, struct MinList *moved) {
    // The caller passes an uninitialised list header, so it is made a valid empty list before
    // anything is added.
    NewList(reinterpret_cast<struct List *>(moved));
    // The successor is read first, because moving the object to the other list overwrites its
    // links.
    for (struct MinNode *n = list->mlh_Head, *next; (next = n->mln_Succ) != nullptr; n = next) {
        if (!(objectOf(n)->do_Flags & DOBF_SELECTED)) continue;
        dob_ListRemove(objectOf(n));
        dob_ListAddTail(moved, objectOf(n));
    }
    return !IsMinListEmpty(moved);
}

// Moves the selected objects to one end of the current list, keeping their order among themselves.
// With A B C D and B, D selected, front gives A C B D and back gives B D A C. Returns 0 when
// nothing is selected.
LONG restack(struct WinContext *wc, bool front) {
    struct CTAppData *ad = dataOf(wc);
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !h->doh_currentlist) return 0;
    struct MinList moved;
    if (!takeSelected(h->doh_currentlist, &moved)) return 0;
    struct MinList *list = h->doh_currentlist;
    // Taking from the head and adding at the tail keeps the order. Towards the back both ends are
    // swapped: D is put at the head first, then B before it. Either loop empties moved, whose
    // header lives on this stack frame.
    if (front) {
        while (struct DocObject *o = dob_ListRemHead(&moved)) dob_ListAddTail(list, o);
    } else {
        while (struct DocObject *o = dob_ListRemTail(&moved)) dob_ListAddHead(list, o);
    }
    if (ad->ad_Render) rc_RedrawAll(ad->ad_Render);
    return 1;
}

} // namespace

// Tells whether damage has been collected since the flags were last cleared. band may be null when
// only the answer matters, and it is not written when the answer is FALSE.
BOOL gob_app_DamageArea(struct CTAppData *ad, struct Rect32 *band) {
    struct DragState *drag = dragOf(ad);
    if (!drag || !(drag->ds_Flags & DSF_DAMAGE)) return FALSE;
    if (band) *band = drag->ds_Damage;
    return TRUE;
}

// Does nothing without an active object, even if others are selected. The objects are only marked
// deleted and stay linked, so the undo step can bring them back.
void gob_app_DeleteSelection(struct CTAppData *ad) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !h->doh_ActiveObject || !h->doh_currentlist) return;
    struct DocObject *active = h->doh_ActiveObject;
    h->doh_ActiveObject = nullptr;
    struct DragState *drag = dragOf(ad);
    // Starts a fresh damage area, so the redraw at the end covers this deletion alone.
    if (drag) drag->ds_Flags = 0;
    // Has to run while the objects are still selected and on their page, since the step picks them
    // by the selected bit and saves that state.
    if (!gundo_BeginObjectDelete(ad)) {
        h->doh_ActiveObject = active;   // declined: the selection stays as it was
        return;
    }
    bool reflow = false;
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        struct DocObject *o = objectOf(n);
        if (!(o->do_Flags & DOBF_SELECTED)) continue;
        ptr_AddDamage(drag, &o->do_Rect);
        // The handles go while the object still has its place and its selected bit; once the bit
        // is cleared, nothing would tell that they are on the screen.
        eraseHandles(ad->ad_Render, o);
        if ((o->do_Flags & DOBF_SELECTED) && (o->do_Flags & DOBF_EDITING)) {
            struct ShellMsg end = {DOBM_ENDEDIT};
            DoShellMethodA(o, &end);
        }
        o->do_Flags &= UWORD(~DOBF_SELECTED);
        // The page code alone marks the deletion. The node is not unlinked, so the loop can go on
        // through its successor.
        dob_SetPage(o, DOB_PAGE_DELETED);
        struct ShellMsg invalidate = {STORYM_INVALIDATE};
        if (DoShellMethodA(o, &invalidate)) reflow = true;
    }
    // Reflow waits until every selected object has been marked deleted, so it does not run while
    // some of them still count as present.
    if (reflow) {
        for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            // The selected bits are gone by now, so the deleted page code is what identifies the
            // objects here.
            if (!dob_IsDeleted(objectOf(n))) continue;
            struct ShellMsg all = {STORYM_REFLOWALL};
            DoShellMethodA(objectOf(n), &all);
        }
    }
    // Stays unset unless gob_app_DamageArea answers TRUE, and is read only then.
    struct Rect32 d;
    if (ad->ad_Render && gob_app_DamageArea(ad, &d)) rc_RedrawBand(ad->ad_Render, d.y, d.y + d.h, 1, d.x);
}

void gob_app_DeletePageViews(struct CTAppData *ad, WORD type, WORD number) {
    rt_ReportCall("gob_app_DeletePageViews", 0, IPTR(ad), IPTR(type), IPTR(number));
    struct ObjectHolder *h = holderOf(ad);
    if (!h) return;
    // The low byte is masked off on both sides, so every view of the section matches: codes ending
    // in 01 and 02 with the same upper three bytes give the same key.
    const ULONG key = DOB_PAGECODE(type, number, 0) & 0xFFFFFF00UL;
    struct MinList *top = &h->doh_top_object_list;
    // The successor is read first, since a matching view is disposed within the loop.
    for (struct MinNode *n = top->mlh_Head, *next; (next = n->mln_Succ) != nullptr; n = next) {
        if ((ULONG(dob_Get(n, VIEWA_PageCode)) & 0xFFFFFF00UL) != key) continue;
        if (h->doh_currentlist == reinterpret_cast<struct MinList *>(dob_Get(n, GRPA_Members))) {
            // the view being edited: its activation ends first, and the holder goes back to the top list
            if (ad->ad_Handlers) hl_NotifyKind(ad->ad_Handlers, 0);
            // The current list may already be the top list after the notification. If it still is
            // the view's member list it must be changed here, because that list goes away with the
            // view.
            if (h->doh_currentlist != top) h->doh_currentlist = top;
            h->doh_ActiveObject = nullptr;
        }
        // Unlinked before it is disposed, so the top list never holds a dead node.
        struct ShellMsg remove = {DOBM_REMOVE};
        DoShellMethodA(n, &remove);
        struct ShellMsg dispose = {OM_DISPOSE};
        DoShellMethodA(n, &dispose);
    }
}

void gob_app_LockSelection(struct WinContext *window) { setLocked(window, 1); }
void gob_app_UnlockSelection(struct WinContext *window) { setLocked(window, 0); }
LONG gob_app_SelectionToFront(struct WinContext *window) { return restack(window, true); }
LONG gob_app_SelectionToBack(struct WinContext *window) { return restack(window, false); }
