// The gateway to the holder's active object: its rotation and editing state, a table's selection and its
// prepared messages, damage around what it is sent, its text entered and left, text changes told to the table
// or story a text edit belongs to, and the cell highlights of selected tables.
#include "objects/objdoc.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/holder.h"
#include "objects/pointer.h"
#include "text/te.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

namespace {

// Forwards requests to the object the holder names as active, looked up afresh at each call.
// Queries read one attribute and answer 0 when nothing is active. General messages and table
// deletions go through sendDamaged, which reports the object's rectangle to the drag state on both
// sides of the call. Text changes go either to the active object or to a story, depending on a
// flag. Only the redraw of highlights works on the holder's current list instead.
struct DocObject *active(struct CTAppData *ad) {
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    return h ? h->doh_ActiveObject : nullptr;
}

bool isTable(APTR o) { return o && dob_Get(o, DOBA_Type) == OT_TABLE; }
bool isStory(APTR o) { return o && dob_Get(o, DOBA_Type) == OT_STORY; }

struct DragState *dragOf(struct CTAppData *ad) {
    return ad && ad->ad_Render ? static_cast<struct DragState *>(ad->ad_Render->rc_DragState) : nullptr;
}

// Three words after the method id, the layout of the table and story messages sent here.
struct Msg3 {
    // Has to come first, since a dispatcher reads the method id from the start of a message before
    // it knows the layout.
    ULONG MethodID;
    IPTR  m_A, m_B, m_C;
};

// The caller's buffer is itself the place to store, so the answer is written straight into it and
// must fit. With no active object the buffer keeps what it held.
void getInto(struct DocObject *o, ULONG attr, APTR message) {
    if (!o || !message) return;
    const struct TagItem tags[] = {{attr, IPTR(message)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    DoShellMethodA(o, &get);
}

// The message to the object with its rectangle damaged before and after; the drag's flags cleared first when asked.
IPTR sendDamaged(struct CTAppData *ad, struct DocObject *o, APTR message, bool clearFlags) {
    struct DragState *drag = dragOf(ad);
    if (drag && clearFlags) drag->ds_Flags = 0;
    // Both rectangles are needed because the message may resize the object. If a table shrinks
    // from 200 high to 150, only this first call covers the strip it gives up; if it grows, only
    // the second covers the new part.
    if (drag) ptr_AddDamage(drag, &o->do_Rect);
    // The object must survive the message, as its rectangle is read again afterwards.
    const IPTR r = DoShellMethodA(o, message);
    if (drag) ptr_AddDamage(drag, &o->do_Rect);
    return r;
}

} // namespace

LONG gob_app_ActiveRotation(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    // Goes through SIPTR so that a negative angle keeps its sign.
    return o ? LONG(SIPTR(dob_Get(o, DOBA_Rotation))) : 0;
}

LONG gob_app_IsTableActive(struct CTAppData *ad) { return isTable(active(ad)) ? 1 : 0; }

LONG gob_app_ActiveIsEditing(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    return o ? LONG(dob_Get(o, DOBA_Editing)) : 0;
}

// There is no check for a table here or in the next two queries: an attribute the active object
// does not answer reads as 0.
LONG gob_app_TableAttr10(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    return o ? LONG(dob_Get(o, THGA_CellEditing)) : 0;
}

LONG gob_app_TableAttrC(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    return o ? LONG(dob_Get(o, THGA_RowsSelected)) : 0;
}

LONG gob_app_TableAttrD(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    return o ? LONG(dob_Get(o, THGA_ColumnsSelected)) : 0;
}

// The condition binds as a whole before the ?:, so either count being nonzero gives 1.
LONG gob_app_TableSelection(struct CTAppData *ad) { return gob_app_TableAttrC(ad) || gob_app_TableAttrD(ad) ? 1 : 0; }

void gob_app_GetInsertRowsMsg(struct CTAppData *ad, APTR message) { getInto(active(ad), THGA_InsertRowsMsg, message); }
void gob_app_GetInsertColumnsMsg(struct CTAppData *ad, APTR message) {
    getInto(active(ad), THGA_InsertColumnsMsg, message);
}

IPTR gob_app_ActiveDoMethod(struct CTAppData *ad, APTR message) {
    struct DocObject *o = active(ad);
    return o && message ? sendDamaged(ad, o, message, true) : 0;
}

IPTR gob_app_TableDeleteSelection(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    if (!isTable(o)) return 0;
    struct Msg3 msg = {THINGM_DELETESELECTION, 0, 0, 0};
    return sendDamaged(ad, o, &msg, true);
}

// Unlike deleting the selection, this leaves the drag's flags as they are.
IPTR gob_app_TableDelete(struct CTAppData *ad, LONG first, LONG count, BOOL rows) {
    struct DocObject *o = active(ad);
    if (!isTable(o)) return 0;
    struct Msg3 msg = {rows ? ULONG(THINGM_DELETEROWS) : ULONG(THINGM_DELETECOLUMNS), IPTR(first), IPTR(count), 0};
    return sendDamaged(ad, o, &msg, false);
}

LONG gob_app_DrawEditRect(struct CTAppData *ad, const WORD *rect) {
    struct DocObject *o = active(ad);
    if (!o || !rect) return 0;
    // Other kinds of object answer 1 without being sent anything, which keeps them apart from the
    // 0 for no active object or no rectangle.
    if (!isTable(o) && !isStory(o)) return 1;
    // The incoming corners are inclusive, hence the + 1: left 10, top 20, right 19, bottom 24
    // gives 10 by 5.
    struct dobTextRect msg = {DOBM_DRAWTEXTRECT, {rect[0], rect[1], LONG(rect[2]) - rect[0] + 1, LONG(rect[3]) - rect[1] + 1}};
    return LONG(DoShellMethodA(o, &msg));
}

struct te *gob_app_EnterActiveText(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    if (!o) return nullptr;
    struct ShellMsg msg = {DOBM_ENTERTEXT};
    return reinterpret_cast<struct te *>(DoShellMethodA(o, &msg));
}

void gob_app_LeaveActiveText(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    if (!o) return;
    struct ShellMsg msg = {DOBM_LEAVETEXT};
    DoShellMethodA(o, &msg);
}

// The change is passed on as the text engine gives it.
LONG gob_app_TextChanged(struct te *te, LONG change) {
    rt_ReportCall("gob_app_TextChanged", 0, IPTR(te), IPTR(change), 0);
    if (!te) return 0;
    if (te->te_Flags & TEF_CELL) {
        // The cell case does not go by te_Story: the active object found through the te's document
        // gets the message, and without one the change is dropped.
        struct DocObject *o = active(te_AppData(te));
        if (!o) return 0;
        struct Msg3 msg = {THINGM_TEXTCHANGED, IPTR(-1), IPTR(change), 0};
        return LONG(DoShellMethodA(o, &msg));
    }
    if (!te->te_Story) return 0;
    struct Msg3 msg = {STORYM_TEXTCHANGED, IPTR(-1), IPTR(change), 0};
    return LONG(DoShellMethodA(te->te_Story, &msg));
}

void gob_app_RedrawSelection(struct CTAppData *ad) {
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!h || !rc || !h->doh_currentlist) return;
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        // A table with a cell being edited is left out, and its flag below is not flipped either.
        if (!(o->do_Flags & DOBF_SELECTED) || !isTable(o) || dob_Get(o, THGA_CellEditing)) continue;
        // The two empty members are filled by the calls below, which must come before the message
        // is sent. The drag state may be null here.
        struct dobDrawHandles msg = {DOBM_DRAWHANDLES, dragOf(ad), rc->rc_XorRP, {}, {}};
        rc_VisibleRect(rc, &msg.dh_Visible);
        rc_ViewOrigin(rc, &msg.dh_Origin);
        DoShellMethodA(o, &msg);
        // Flipped once for each draw, so it keeps step with XOR drawing, where a second pass takes
        // the highlight off again. Drawing without the flip, or the reverse, would leave the flag
        // contradicting the screen.
        o->do_Flags = UWORD(o->do_Flags ^ DOBF_HIGHLIGHT);
    }
}
