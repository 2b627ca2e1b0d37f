// "dobgroup.dob": members kept relative to the group's origin; most methods go on to the members with the area,
// clip or line shifted into their coordinates and back.
#include "../docroot.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/drawing.h"
#include "objects/group.h"
#include "objects/handles.h"
#include "objects/line.h"
#include "objects/memberindex.h"
#include "objects/registry.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "objects/txtbox.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

using dob::send;
using dob::super;

// Treats a list of objects as one object whose rectangle and device origin are derived by
// recompute from the members' rectangles and the group's origin. Calls enter at dobgroup_DoMethod;
// drawing, printing, dragging and text wrap alter the caller's message for the members and put it
// back before returning, because the caller goes on using it. Undo nests: the group's state holds
// a list of states the members made themselves. Text wrap asks the members through an index that
// can be done without when memory is short. A change of origin or members must end in recompute,
// or rectangle and outline lag behind.
constexpr ULONG kGroupPart = 16;   // the member states' list, then the origin

// The link must stay the first field, as list nodes are cast straight to this type. The member is
// borrowed, and freeState still sends to it, so it has to outlive the state.
struct MemberState {
    struct MinNode      ms_Link;
    APTR                ms_Member;
    struct ObjectState *ms_State;
};

struct GroupData *dataOf(struct ShellClass *cl, APTR o) {
    return static_cast<struct GroupData *>(SHELL_INST_DATA(cl, o));
}
// The end marker of a list has no successor, so an empty list yields null here.
struct DocObject *first(struct MinList *l) {
    struct MinNode *n = l->mlh_Head;
    return n->mln_Succ ? reinterpret_cast<struct DocObject *>(n) : nullptr;
}
// Null both at the end of the list and for an object that is not linked anywhere.
struct DocObject *next(struct DocObject *m) {
    struct MinNode *n = m->do_Link.mln_Succ;
    return n && n->mln_Succ ? reinterpret_cast<struct DocObject *>(n) : nullptr;
}
// Does not unlink; an object still on a list has to be removed first.
void dispose(APTR o) {
    struct ShellMsg m = {OM_DISPOSE};
    DoShellMethodA(o, &m);
}

void recompute(struct DocObject *o, struct GroupData *g) {
    struct RenderContext *rc = dob_Render(o);
    // Without a render context 720 makes device and document units the same.
    const LONG xres = rc ? rc->rc_XRes : 720, yres = rc ? rc->rc_YRes : 720;
    // An origin of 1440 at 300 dpi lies at pixel 600.
    g->gd_DevOrigin = {geo_MulDivRound(g->gd_Origin.x, xres, 720), geo_MulDivRound(g->gd_Origin.y, yres, 720)};
    struct Rect32 r;
    // An empty group still gets a rectangle, one unit square at its origin, so that it does not
    // vanish from intersection tests.
    if (!dobgroup_MemberBounds(&g->gd_Members, &r)) {
        r = {0, 0, 1, 1};
    }
    r.x += g->gd_Origin.x;
    r.y += g->gd_Origin.y;
    dob_SetRect(o, &r);
    dob_SetDevRectFrom(o, &r, 0, 0);
    // The cached outline copies its corners from the rectangle just replaced, so it has to go.
    docobject_FlushCache(o, 4);
}

void set(struct DocObject *o, struct GroupData *g, struct TagItem *tags) {
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        switch (t->ti_Tag) {
        case DOBA_Left: g->gd_Origin.x = LONG(t->ti_Data); break;
        case DOBA_Top: g->gd_Origin.y = LONG(t->ti_Data); break;
        // Merely stores the number; the member list is not touched.
        case GRPA_MemberCount: g->gd_MemberCount = LONG(t->ti_Data); break;
        default: break;
        }
    }
    // Runs even when no tag matched, so setting any attribute also brings the rectangle up to date
    // with the members.
    recompute(o, g);
}

// The five-point outline: the corners in the root's order, then the origin; another cached count is rebuilt.
struct PointArray *outline(struct DocObject *o, struct GroupData *g) {
    struct RenderContext *rc = dob_Render(o);
    if (o->do_Outline && o->do_Outline->pa_Count != 5) {
        rc_FreePointArray(rc, o->do_Outline);
        o->do_Outline = nullptr;
    }
    if (o->do_Outline || !rc) return o->do_Outline;
    struct PointArray *pa = rc_NewPointArray(rc, 5);
    // Nothing is cached on failure, so the next call tries again.
    if (!pa) return nullptr;
    const struct Rect32 &r = o->do_Rect;
    struct GeoPoint *p = pa->pa_Doc;
    p[0] = {r.x, r.y};
    p[1] = {r.x + r.w, r.y};
    p[2] = {r.x + r.w, r.y + r.h};
    p[3] = {r.x, r.y + r.h};
    // With the origin among the points, a drag transforms it along with the corners, and drawDrag
    // can read the shift for the members from it.
    p[4] = g->gd_Origin;
    o->do_Outline = pa;
    return pa;
}

// Runs after the root has answered, so the values stored here replace the root's.
IPTR get(struct DocObject *o, struct GroupData *g, struct TagItem *tags) {
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        auto *store = reinterpret_cast<UQUAD *>(t->ti_Data);
        if (!store) continue;
        switch (t->ti_Tag) {
        case DOBA_Left: *store = UQUAD(QUAD(g->gd_Origin.x)); break;
        case DOBA_Top: *store = UQUAD(QUAD(g->gd_Origin.y)); break;
        // Two 32-bit numbers share the 64-bit store, width first.
        case DOBA_Size: {
            const LONG pair[2] = {o->do_Rect.w, o->do_Rect.h};
            std::memcpy(store, pair, sizeof pair);
            break;
        }
        case DOBA_Outline: *store = UQUAD(IPTR(outline(o, g))); break;
        case DOBA_SettingsKind: *store = UQUAD(QUAD(SK_GROUP)); break;
        case DOBA_Type: *store = OT_GROUP; break;
        // Hands out the live list, not a copy.
        case GRPA_Members: *store = UQUAD(IPTR(&g->gd_Members)); break;
        case GRPA_MemberCount: *store = UQUAD(QUAD(g->gd_MemberCount)); break;
        default: break;
        }
    }
    return 1;
}

IPTR write(struct ShellClass *cl, struct DocObject *o, struct GroupData *g, struct dobWrite *msg) {
    // deleted members stay out of the file: the count is what is written
    LONG count = 0;
    for (struct DocObject *m = first(&g->gd_Members); m; m = next(m))
        if (!dob_IsDeleted(m)) ++count;
    // Set before the root writes, so the count is right by the time the group's own data goes out.
    // With five members of which two are deleted it becomes 3, and it keeps that value afterwards.
    g->gd_MemberCount = count;
    // The group precedes its members in the file, and the first error from either ends the
    // writing.
    if (IPTR r = super(cl, o, msg)) return r;
    for (struct DocObject *m = first(&g->gd_Members); m; m = next(m))
        if (!dob_IsDeleted(m))
            if (IPTR r = send(m, msg)) return r;
    return 0;
}

IPTR draw(struct GroupData *g, struct dobDraw *msg) {
    struct Rect32 &area = msg->dd_Area;
    // Shifts add up in nested groups: with device origins at 100 and 40, an area at 500 reaches
    // the inner members at 360.
    area.x -= g->gd_DevOrigin.x;
    area.y -= g->gd_DevOrigin.y;
    struct Rect32 meet;
    // The intersection is a mere test; members get the whole shifted area, not the overlap.
    for (struct DocObject *m = first(&g->gd_Members); m; m = next(m))
        if (!dob_IsDeleted(m) && geo_IntersectRect(&m->do_DevRect, &area, &meet)) send(m, msg);
    area.x += g->gd_DevOrigin.x;
    area.y += g->gd_DevOrigin.y;
    return 0;
}

// Printing leaves deleted members off the paper.
IPTR print(struct GroupData *g, APTR msg, struct Rect32 &clip) {
    // The clip is in document units, so it goes with gd_Origin and do_Rect where draw uses the
    // device pair. It must refer into the message itself, or the members would see it unshifted.
    clip.x -= g->gd_Origin.x;
    clip.y -= g->gd_Origin.y;
    struct Rect32 meet;
    for (struct DocObject *m = first(&g->gd_Members); m; m = next(m))
        if (!dob_IsDeleted(m) && geo_IntersectRect(&m->do_Rect, &clip, &meet)) send(m, msg);
    clip.x += g->gd_Origin.x;
    clip.y += g->gd_Origin.y;
    return 0;
}

IPTR dragMove(struct ShellClass *cl, struct DocObject *o, struct GroupData *g, struct dobDrag *msg) {
    // The five points must be cached before the root runs, so that it works on them and not on an
    // outline of its own.
    outline(o, g);
    const IPTR r = super(cl, o, msg);
    struct DragState *drag = msg->dd_Drag;
    if (!drag) return r;
    struct GeoTransform &tf = drag->ds_Transform;
    // Saved after the root has run, so anything it changed in the transform survives the restoring
    // below.
    const struct GeoTransform saved = tf;
    if (tf.mode == DTM_MOVE) {
        // Equal old and new points make a movement of zero for the members.
        tf.oldX = tf.newX;   // members keep their places relative to the origin
        tf.oldY = tf.newY;
    } else {
        // Makes the anchor the zero point without changing the ratio: anchor 100, old 150 and new
        // 200 become 0, 50 and 100, still a factor of two.
        tf.oldX -= tf.anchorX;   // members turn and scale about the origin
        tf.oldY -= tf.anchorY;
        tf.newX -= tf.anchorX;
        tf.newY -= tf.anchorY;
        tf.anchorX = tf.anchorY = 0;
    }
    dobgroup_Forward(&g->gd_Members, msg);
    // The drag state outlives this message, and dragEnd needs the real anchor and points.
    tf = saved;
    return r;
}

IPTR drawDrag(struct DocObject *o, struct GroupData *g, struct dobDrawHandles *msg) {
    struct PointArray *pa = outline(o, g);
    if (!pa) return 0;
    const struct GeoPoint *p = rc_ScalePoints(dob_Render(o), pa);
    // The frame uses the four corners; the fifth point is no part of it.
    hdl_DrawPolyline(p, 4, msg->dh_RPort, &msg->dh_Visible, &msg->dh_Origin, TRUE);
    // Taken as a copy, so the same amount is added back whatever the members do to the scaled
    // points.
    const struct GeoPoint shift = p[4];
    msg->dh_Visible.x -= shift.x;
    msg->dh_Visible.y -= shift.y;
    dobgroup_Forward(&g->gd_Members, msg);
    msg->dh_Visible.x += shift.x;
    msg->dh_Visible.y += shift.y;
    return 0;
}

IPTR dragEnd(struct DocObject *o, struct GroupData *g, struct dobDrag *msg) {
    struct DragState *drag = msg->dd_Drag;
    if (!drag) return 0;
    const struct GeoTransform &tf = drag->ds_Transform;
    // In a plain move the members keep their relative places, so moving the origin is enough and
    // they hear nothing.
    if (tf.mode != DTM_MOVE) {
        struct GeoTransform &mtf = drag->ds_Transform;
        const struct GeoTransform saved = mtf;
        mtf.oldX -= mtf.anchorX;
        mtf.oldY -= mtf.anchorY;
        mtf.newX -= mtf.anchorX;
        mtf.newY -= mtf.anchorY;
        mtf.anchorX = mtf.anchorY = 0;
        dobgroup_Forward(&g->gd_Members, msg);
        // tf and mtf are the same object, so the restoring must come before the origin is
        // transformed with it.
        mtf = saved;
    }
    // the origin goes where the transform takes it (the outline's fifth point)
    struct GeoPoint origin = g->gd_Origin;
    geo_TransformPoints(&origin, 1, &tf);
    const struct TagItem tags[] = {{DOBA_Left, IPTR(origin.x)}, {DOBA_Top, IPTR(origin.y)}, {TAG_DONE, 0}};
    // Setting the attributes runs recompute, which has to follow the members' own drag end to see
    // their new rectangles.
    SetShellAttrsA(o, tags);
    return 0;
}

// ---- undo states: the group's part is the list of its members' states and the origin ----

IPTR saveState(struct ShellClass *cl, struct DocObject *o, struct GroupData *g, struct dobState *msg) {
    // The root's part comes first in the stream; skipping, exchanging and freeing read in the same
    // order.
    if (IPTR r = super(cl, o, msg)) return r;
    struct RenderContext *rc = dob_Render(o);
    auto *list = static_cast<struct MinList *>(rc_Alloc(rc, sizeof(struct MinList), RCMEM_CLEAR));
    if (!list) return 1;
    NewList(reinterpret_cast<struct List *>(list));
    // Bytes 0 to 7 are for the list pointer, bytes 8 to 15 for the origin's two 32-bit numbers.
    UBYTE part[kGroupPart];
    std::memcpy(part, &list, sizeof list);
    std::memcpy(part + 8, &g->gd_Origin, 8);
    // On failure the list is still empty, so freeing its header is enough.
    if (!AppendDataStream(&msg->ds_State->os_Stream, part, kGroupPart)) {
        rc_Free(rc, list, sizeof(struct MinList));
        return 1;
    }
    // The stream already knows the list by its address, so nodes added now are found later.
    // Deleted members get a state too.
    for (struct DocObject *m = first(&g->gd_Members); m; m = next(m)) {
        auto *node = static_cast<struct MemberState *>(rc_Alloc(rc, sizeof(struct MemberState), RCMEM_CLEAR));
        if (!node) continue;   // that member's changes are not undone
        node->ms_Member = m;
        struct dobState ns = {DOBM_NEWSTATE, msg->ds_Mode, nullptr};
        node->ms_State = reinterpret_cast<struct ObjectState *>(send(m, &ns));
        AddTail(reinterpret_cast<struct List *>(list), reinterpret_cast<struct Node *>(node));
    }
    return 0;
}

// Copied byte by byte, as a position in the stream need not be aligned for a pointer.
struct MinList *storedList(APTR part) {
    struct MinList *list;
    std::memcpy(&list, part, sizeof list);
    return list;
}

// Visits the members recorded when the state was saved, in that order, not those the group holds
// now.
IPTR eachMember(APTR part, ULONG method, IPTR mode) {
    struct MinList *list = storedList(part);
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *node = reinterpret_cast<struct MemberState *>(n);
        struct dobState m = {method, mode, node->ms_State};
        send(node->ms_Member, &m);
    }
    return 0;
}

IPTR skipState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    const IPTR r = super(cl, o, msg);
    APTR part = dob_StatePart(msg->ds_State, kGroupPart);
    if (!part) return 1;
    eachMember(part, DOBM_CHECKSTATE, msg->ds_Mode);
    // Moves past the group's part so that whatever reads on starts behind it.
    dob_StateSkip(msg->ds_State, kGroupPart);
    return r;
}

IPTR exchangeState(struct ShellClass *cl, struct DocObject *o, struct GroupData *g, struct dobState *msg) {
    const IPTR r = super(cl, o, msg);
    auto *part = static_cast<UBYTE *>(dob_StatePart(msg->ds_State, kGroupPart));
    if (!part) return 1;
    struct GeoPoint stored;
    std::memcpy(&stored, part + 8, 8);
    // A swap, so the same state serves undo and redo: with 100 stored and 250 current, the group
    // ends at 100 and the state holds 250 for the next exchange.
    std::memcpy(part + 8, &g->gd_Origin, 8);
    g->gd_Origin = stored;
    eachMember(part, DOBM_RESTORESTATE, msg->ds_Mode);
    // Comes after the members have taken back their old places, because the rectangle is their
    // union.
    recompute(o, g);
    dob_StateSkip(msg->ds_State, kGroupPart);
    return r;
}

IPTR freeState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    const IPTR r = super(cl, o, msg);
    APTR part = dob_StatePart(msg->ds_State, kGroupPart);
    // A missing part leaves nothing to free, so this is not reported as a failure as it is when
    // skipping or exchanging.
    if (!part) return r;
    struct RenderContext *rc = dob_Render(o);
    struct MinList *list = storedList(part);
    // The member frees its own state before the node that points to it goes, and the list header
    // goes last. The stream still holds the header's old address, so the part must not be read
    // again.
    while (struct Node *n = RemTail(reinterpret_cast<struct List *>(list))) {
        auto *node = reinterpret_cast<struct MemberState *>(n);
        struct dobState m = {DOBM_DISPOSESTATE, msg->ds_Mode, node->ms_State};
        send(node->ms_Member, &m);
        rc_Free(rc, node, sizeof(struct MemberState));
    }
    rc_Free(rc, list, sizeof(struct MinList));
    dob_StateSkip(msg->ds_State, kGroupPart);
    return r;
}

IPTR ungroup(struct ShellClass *cl, struct DocObject *o, struct GroupData *g) {
    struct ObjectHolder *h = dob_Holder(o);
    const bool selected = (o->do_Flags & DOBF_SELECTED) != 0;
    // Walking from the tail and inserting behind the group keeps the order: for A, B, C first C
    // goes in, then B before it, then A. The walk ends at the list header, which has no
    // predecessor.
    struct MinNode *n = g->gd_Members.mlh_TailPred;
    while (n->mln_Pred) {
        auto *m = reinterpret_cast<struct DocObject *>(n);
        // Stepped before the removal, which changes the member's links.
        n = n->mln_Pred;
        struct ShellMsg rem = {DOBM_REMOVE};
        send(m, &rem);
        if (h) {
            struct dobInsert ins = {DOBM_INSERT, h->doh_currentlist, &o->do_Link};
            send(m, &ins);
        }
        // From relative to page coordinates: a member at 30 in a group at 400 lands at 430.
        const LONG left = LONG(dob_Get(m, DOBA_Left)) + g->gd_Origin.x;
        const LONG top = LONG(dob_Get(m, DOBA_Top)) + g->gd_Origin.y;
        const struct TagItem tags[] = {{DOBA_Left, IPTR(left)}, {DOBA_Top, IPTR(top)},
                                       {DOBA_Page, o->do_Page}, {TAG_DONE, 0}};
        SetShellAttrsA(m, tags);
        // The members inherit the group's selection; otherwise a selected flag left over on a
        // member is cleared.
        if (selected) gob_app_SelectObject(o->do_Document, m, 1);
        else m->do_Flags = UWORD(m->do_Flags & ~DOBF_SELECTED);
    }
    // The group leaves its list last, since the members were inserted by its link.
    struct ShellMsg rem = {DOBM_REMOVE};
    send(o, &rem);
    (void)cl;
    // The member list is empty by now, so disposing of the group does not take the members with
    // it. The object is gone after this call.
    dispose(o);
    return 1;
}

} // namespace

// Returns the number of members and leaves out untouched when there are none, so callers must
// check for 0. Deleted members are included.
LONG dobgroup_MemberBounds(struct MinList *list, struct Rect32 *out) {
    LONG count = 0;
    for (struct DocObject *m = first(list); m; m = next(m)) {
        // The first rectangle is copied, not united with a blank one, which would pull the bounds
        // to the zero point.
        if (count++) geo_UnionRect(out, &m->do_Rect);
        else *out = m->do_Rect;
    }
    return count;
}

// The answers are combined by OR, so one nonzero answer shows. The successor is read after the
// send, so a message must not make a member unlink itself.
IPTR dobgroup_Forward(struct MinList *list, APTR message) {
    IPTR r = 0;
    for (struct DocObject *m = first(list); m; m = next(m)) r |= send(m, message);
    return r;
}

// Used for releasing pens in the opposite order to obtaining them.
IPTR dobgroup_ForwardReverse(struct MinList *list, APTR message) {
    IPTR r = 0;
    for (struct MinNode *n = list->mlh_TailPred; n->mln_Pred; n = n->mln_Pred) r |= send(n, message);
    return r;
}

namespace {

// What a member can run text around, read from its own fields: nothing for a line, shape, drawing or text block
// that does not wrap; for a wrapping line, shape or drawing, and for a group, nothing outside its rectangle
// (grown by twice the distance when it wraps; a group's is the union of its members). A line that misses that
// rectangle by more than a rounding margin is narrowed by none of them, so they are not asked. A text block that
// wraps, and every other class, is always asked.
UBYTE reachOf(const struct DocObject *m) {
    // Classes are compared exactly, so the private data is read as a given type just when it is
    // that type; a class derived from one of these falls through to being asked.
    const struct ShellClass *cl = SHELL_OBJECT_CLASS(m);
    APTR data = SHELL_INST_DATA(cl, m);
    auto wraps = [](bool on) { return UBYTE(on ? DOBIDX_INRECT : DOBIDX_NEVER); };
    // A group has no wrap field of its own to look at; its members decide.
    if (cl == gob_Classes[GOB_GROUP]) return DOBIDX_INRECT;
    if (cl == gob_Classes[GOB_LINE]) return wraps(static_cast<struct LineData *>(data)->ld_WrapMode != 0);
    if (cl == gob_Classes[GOB_BOX] || cl == gob_Classes[GOB_ELLIPSE])
        return wraps(static_cast<struct ShapeData *>(data)->sd_WrapMode != 0);
    if (cl == gob_Classes[GOB_DRAW]) return wraps(static_cast<struct DrawData *>(data)->dr_WrapMode != 0);
    if (cl == gob_Classes[GOB_TXTBOX])
        return static_cast<struct TxtBoxData *>(data)->tb_WrapMode ? DOBIDX_ALWAYS : DOBIDX_NEVER;
    return DOBIDX_ALWAYS;
}

// A member the line is to be asked of: not deleted, within reach (the walk without an index).
bool asked(const struct DocObject *m, const struct Rect32 &near) {
    if (dob_IsDeleted(m)) return false;
    switch (reachOf(m)) {
    case DOBIDX_NEVER: return false;
    case DOBIDX_ALWAYS: return true;
    default: return dobidx_Meets(&m->do_Rect, &near);
    }
}

} // namespace

IPTR dobgroup_WrapMembers(APTR group, const struct GeoPoint *origin, struct dobWrapSpan *msg) {
    struct GroupData *g = dataOf(gob_Classes[GOB_GROUP], group);
    msg->dw_Line.x -= origin->x;
    msg->dw_Line.y -= origin->y;
    msg->dw_Left -= origin->x;
    msg->dw_Right -= origin->x;
    struct Rect32 near;
    // Made after the shift, so it compares with the members' relative rectangles; 16 units is the
    // rounding margin.
    geo_InflatedCopy(&near, &msg->dw_Line, 16);
    IPTR result = 0;
    LONG count = 0;
    if (struct DocObject *const *m = dobidx_Near(&g->gd_Index, dob_Render(static_cast<struct DocObject *>(group)),
                                                 &g->gd_Members, reachOf, &near, &count)) {
        // Members narrow left and right in the shared message as they answer, so the walk stops
        // once no width is left.
        for (LONG i = 0; i < count && msg->dw_Left < msg->dw_Right; ++i)
            if (send(m[i], msg)) result = 1;
    } else {   // no memory for the index: every member
        for (struct DocObject *m = first(&g->gd_Members); m && msg->dw_Left < msg->dw_Right; m = next(m))
            if (asked(m, near) && send(m, msg)) result = 1;
    }
    msg->dw_Line.x += origin->x;
    msg->dw_Line.y += origin->y;
    // Adding the shift back keeps the narrowing: with the origin at 400, a left edge of 410 goes
    // in as 10, a member pushes it to 90, and the caller gets 490.
    msg->dw_Left += origin->x;
    msg->dw_Right += origin->x;
    return result;
}

// Uses the same index and the same reachOf as the wrap walk, so both judge the members alike.
const struct MemberPlace *dobgroup_Places(APTR group, LONG *count) {
    struct GroupData *g = dataOf(gob_Classes[GOB_GROUP], group);
    return dobidx_Places(&g->gd_Index, dob_Render(static_cast<struct DocObject *>(group)), &g->gd_Members, reachOf,
                         count);
}

struct ShellClass *dobgroup_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(DOBGROUP_CLASS, DOCOBJECT_CLASS, sizeof(struct GroupData), dobgroup_DoMethod, base);
}

IPTR dobgroup_DoMethod(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *msg = static_cast<struct ShellMsg *>(message);
    // Handled apart because there is no instance yet: the group's data exists once the root has
    // made the object.
    if (msg->MethodID == OM_NEW) {
        const IPTR made = super(cl, object, message);
        if (!made) return 0;
        auto *o = reinterpret_cast<struct DocObject *>(made);
        struct GroupData *g = dataOf(cl, o);
        o->do_Flags = UWORD(o->do_Flags | DOBF_TURNS);
        // The list must be valid before the attributes are set, since that ends in a walk over the
        // members.
        NewList(reinterpret_cast<struct List *>(&g->gd_Members));
        set(o, g, static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return made;
    }
    auto *o = static_cast<struct DocObject *>(object);
    struct GroupData *g = dataOf(cl, object);
    switch (msg->MethodID) {
    case OM_DISPOSE: {
        // Starts again from the head each time, as the member just handled is off the list and
        // gone.
        while (struct DocObject *m = first(&g->gd_Members)) {
            dob_ListRemove(m);
            dispose(m);
        }
        dobidx_Free(&g->gd_Index);
        // The root comes last because it gives up the memory that holds the list and the index.
        return super(cl, object, message);
    }
    case OM_SET:
        super(cl, object, message);
        set(o, g, static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return 0;
    case OM_GET: {
        struct TagItem *tags = static_cast<struct ShellOpGet *>(message)->opg_AttrList;
        if (FindTagItem(DOBA_Outline, tags)) outline(o, g);   // the root answers from the cache: five points
        super(cl, object, message);
        return get(o, g, tags);
    }
    case DOBM_SETDEVICE:
        // Members take the new device first; recompute then builds on their rectangles and the new
        // resolution.
        dobgroup_Forward(&g->gd_Members, message);
        super(cl, object, message);
        recompute(o, g);
        return 0;
    case DOBM_WRITE: return write(cl, o, g, static_cast<struct dobWrite *>(message));
    case DOBM_FLUSHCACHE:
        docobject_FlushCache(o, LONG(static_cast<struct dobFlushCache *>(message)->df_Level));
        return dobgroup_Forward(&g->gd_Members, message);
    case DOBM_OBTAINPENS: return dobgroup_Forward(&g->gd_Members, message);
    case DOBM_RELEASEPENS: return dobgroup_ForwardReverse(&g->gd_Members, message);
    case DOBM_DRAW: return draw(g, static_cast<struct dobDraw *>(message));
    case DOBM_PRINTPS: return print(g, message, static_cast<struct dobPrintPS *>(message)->dp_Clip);
    case DOBM_PRINTPDF: return print(g, message, static_cast<struct dobPrintPDF *>(message)->dp_Clip);
    case DOBM_WRAPSPAN: {
        auto *m = static_cast<struct dobWrapSpan *>(message);
        struct Rect32 meet;
        // Tested in the caller's coordinates, before any shift; a line that misses the group costs
        // its members nothing.
        if (!geo_IntersectRect(&o->do_Rect, &m->dw_Line, &meet)) return 0;
        return dobgroup_WrapMembers(o, &g->gd_Origin, m);
    }
    case DOBM_DRAGMOVE: return dragMove(cl, o, g, static_cast<struct dobDrag *>(message));
    case DOBM_DRAWDRAG: return drawDrag(o, g, static_cast<struct dobDrawHandles *>(message));
    case DOBM_DRAGEND: return dragEnd(o, g, static_cast<struct dobDrag *>(message));
    case DOBM_SAVESTATE: return saveState(cl, o, g, static_cast<struct dobState *>(message));
    case DOBM_SKIPSTATE: return skipState(cl, o, static_cast<struct dobState *>(message));
    case DOBM_EXCHANGESTATE: return exchangeState(cl, o, g, static_cast<struct dobState *>(message));
    case DOBM_FREESTATE: return freeState(cl, o, static_cast<struct dobState *>(message));
    case DOBM_ADDMEMBER: {
        // The member links itself in, with its coordinates taken as relative to the group. The
        // rectangle takes it in at the next recompute, such as the one after setting an attribute.
        struct dobList add = {DOBM_ADDTAIL, &g->gd_Members};
        return send(static_cast<struct dobMember *>(message)->dm_Object, &add);
    }
    case DOBM_UNGROUP: return ungroup(cl, o, g);
    // The group counts as a receiver too, and its own answer is combined with those of the
    // members.
    case DOBM_BROADCAST:
    case DOBM_BROADCASTPTR: return dobgroup_Forward(&g->gd_Members, message) | super(cl, object, message);
    default: return super(cl, object, message);
    }
}
