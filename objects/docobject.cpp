// "docobject.dob", the root of the document objects: its record, attributes, list and id methods, device
// geometry, writing and broadcasts. Run-around, hits, handles, drags, activation and undo states have files
// of their own.
#include "docroot.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/holder.h"
#include "objects/memberindex.h"
#include "objects/objrecord.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "objects/settings.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace dob {

// Switches on the method id of each message sent to the object, with the instance data located
// through the class first. Attribute changes run through set, which stores the rectangle once,
// drops the cached outline and derives the device rectangle again. Render context and holder are
// both reached through do_Document, so an object without a document gets no name copy, outline or
// id entry. The outline is built on first request and kept until a flush. At disposal the object's
// links, the pointers to it and its memory go before the superclass runs.
struct DocObject *self(struct ShellClass *cl, APTR object) {
    return static_cast<struct DocObject *>(SHELL_INST_DATA(cl, object));
}
IPTR super(struct ShellClass *cl, APTR object, APTR message) { return DoShellSuperMethodA(cl, object, message); }
IPTR send(APTR object, APTR message) { return DoShellMethodA(object, message); }

// Null both without a render context and when the context holds no drag, so callers test the
// result before using it.
struct DragState *dragOf(const struct DocObject *o) {
    struct RenderContext *rc = dob_Render(o);
    return rc ? static_cast<struct DragState *>(rc->rc_DragState) : nullptr;
}

// The result is cached in do_Outline and stays the object's own. A failure caches nothing, so the
// next call tries again. A rectangle at 10,20 of 100 by 50 gives the corners 10,20, 110,20, 110,70
// and 10,70 before rotation.
struct PointArray *outline(struct DocObject *o) {
    if (o->do_Outline) return o->do_Outline;
    struct RenderContext *rc = dob_Render(o);
    if (!rc) return nullptr;
    // the object itself answers, so a subclass's rectangle and rotation apply
    struct Rect32 r = {};
    // A full 64-bit place, because get stores single values through a UQUAD pointer. It starts at
    // zero since the root's own get does not answer DOBA_Rotation, and zero then means unrotated.
    UQUAD rotation = 0;
    const struct TagItem tags[] = {{DOBA_Rect, IPTR(&r)}, {DOBA_Rotation, IPTR(&rotation)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    send(o, &get);
    struct PointArray *pa = rc_NewPointArray(rc, 4);
    if (!pa) return nullptr;
    struct GeoPoint *p = pa->pa_Doc;
    p[0] = {r.x, r.y};
    p[1] = {r.x + r.w, r.y};
    p[2] = {r.x + r.w, r.y + r.h};
    p[3] = {r.x, r.y + r.h};
    const LONG angle = LONG(QUAD(rotation));
    if (angle) {
        // Set up with r.x and r.y, the same point as p[0]. The corners are turned in place, before
        // the array is cached.
        const struct GeoRotation rot = {r.x, r.y, geo_Cos(angle), geo_Sin(angle)};
        geo_RotatePointsCS(p, 4, &rot, 12);
    }
    o->do_Outline = pa;
    return pa;
}

namespace {

struct ObjectHolder *holderOf(const struct DocObject *o) { return dob_Holder(o); }

// Works from the stored do_Rect, so set calls it only after dob_SetRect.
void recomputeDevice(struct DocObject *o) {
    dob_SetDevRectFrom(o, &o->do_Rect, 0, 0);
}

// The object keeps a copy of its own, so the caller's string need not outlive the call. A null
// name only frees the old copy, which is how a flush at level -1 uses it.
void setName(struct DocObject *o, CONST_STRPTR name) {
    struct RenderContext *rc = dob_Render(o);
    // The size is worked out again from the string, so a held name must keep its length: "Logo" is
    // taken and given back as 5 bytes.
    if (o->do_Name && rc) rc_Free(rc, o->do_Name, ULONG(std::strlen(o->do_Name) + 1));
    o->do_Name = nullptr;
    if (!name || !rc) return;
    const ULONG size = ULONG(std::strlen(name) + 1);
    if (auto *copy = static_cast<STRPTR>(rc_Alloc(rc, size, 0))) {   // without memory it stays unnamed
        std::memcpy(copy, name, size);
        o->do_Name = copy;
    }
}

// Id 0 stands for no entry with the holder. Going from 5 to 0 takes the link out and adds none,
// while going from 0 to 7 adds one with nothing to unlink.
void setId(struct DocObject *o, ULONG id) {
    if (o->do_ID) idh_Unlink(&o->do_IdLink);
    o->do_ID = id;
    struct ObjectHolder *h = holderOf(o);
    if (id && h) doh_AddId(h, &o->do_IdLink);
}

// Geometry tags are gathered in r, which starts as the present rectangle, so a lone DOBA_Left of
// 30 turns 10,20,100,50 into 30,20,100,50. Tags apply in list order: a later DOBA_Rect replaces an
// earlier DOBA_Left.
void set(struct DocObject *o, struct TagItem *tags) {
    dob_LookChanged();
    // the document first, wherever it stands: names, ids and the device rectangle need its render context
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor))
        if (t->ti_Tag == DOBA_Document) o->do_Document = reinterpret_cast<struct CTAppData *>(t->ti_Data);
    // NextTagEntry has moved the cursor to the end of the list, so the second pass must start
    // over.
    cursor = tags;
    struct Rect32 r = o->do_Rect;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        switch (t->ti_Tag) {
        case DOBA_Document: o->do_Document = reinterpret_cast<struct CTAppData *>(t->ti_Data); break;
        case DOBA_ID: setId(o, ULONG(t->ti_Data)); break;
        case DOBA_Page: dob_SetPage(o, ULONG(t->ti_Data)); break;
        case DOBA_Name: setName(o, reinterpret_cast<CONST_STRPTR>(t->ti_Data)); break;
        case DOBA_Left: r.x = LONG(t->ti_Data); break;
        case DOBA_Top: r.y = LONG(t->ti_Data); break;
        case DOBA_Width: r.w = LONG(t->ti_Data); break;
        case DOBA_Height: r.h = LONG(t->ti_Data); break;
        case DOBA_Rect:
            // A null pointer leaves r as gathered so far.
            if (t->ti_Data) r = *reinterpret_cast<const struct Rect32 *>(t->ti_Data);
            break;
        case DOBA_Locked:
            o->do_Flags = UWORD(t->ti_Data ? o->do_Flags | DOBF_LOCKED : o->do_Flags & ~DOBF_LOCKED);
            break;
        default: break;   // the subclass's
        }
    }
    // The new rectangle must be stored first, because the device rectangle is derived from it.
    // Level 4 is the lowest that drops the outline, and it leaves the name alone.
    dob_SetRect(o, &r);
    docobject_FlushCache(o, 4);
    recomputeDevice(o);
}

// Answers 1 only if each tag with a place to store was known here. An unknown tag leaves its place
// untouched and turns the answer to 0, but the remaining tags are still served.
IPTR get(struct DocObject *o, struct TagItem *tags) {
    IPTR all = 1;
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        auto *store = reinterpret_cast<UQUAD *>(t->ti_Data);
        if (!store) continue;
        switch (t->ti_Tag) {
        case DOBA_ID: *store = o->do_ID; break;
        case DOBA_Page: *store = o->do_Page; break;
        case DOBA_Name: *store = UQUAD(IPTR(o->do_Name)); break;
        // Widened as signed first, so a left edge of -5 still reads as -5 from the 64-bit place.
        case DOBA_Left: *store = UQUAD(QUAD(o->do_Rect.x)); break;
        case DOBA_Top: *store = UQUAD(QUAD(o->do_Rect.y)); break;
        case DOBA_Width: *store = UQUAD(QUAD(o->do_Rect.w)); break;
        case DOBA_Height: *store = UQUAD(QUAD(o->do_Rect.h)); break;
        // This one needs room for a whole Rect32, so dob_Get, with its single 64-bit value, cannot
        // ask for it.
        case DOBA_Rect: std::memcpy(store, &o->do_Rect, sizeof(struct Rect32)); break;
        case DOBA_Locked: *store = (o->do_Flags & DOBF_LOCKED) ? 1 : 0; break;
        // Asking can allocate the outline. The pointer handed out is good only until the next
        // flush, and each set makes one.
        case DOBA_Outline: *store = UQUAD(IPTR(outline(o))); break;
        default: all = 0; break;
        }
    }
    return all;
}

// Whoever disposes an object clears what names it: the holder's active and pending object, the drag's object.
void forget(struct DocObject *o) {
    // Pointers are cleared only where they name this object, so disposing another one leaves the
    // active object and the drag alone.
    if (struct ObjectHolder *h = holderOf(o)) {
        if (h->doh_ActiveObject == o) h->doh_ActiveObject = nullptr;
        if (h->doh_PendingObject == o) h->doh_PendingObject = nullptr;
    }
    if (struct DragState *drag = dragOf(o))
        if (drag->ds_Object == o) drag->ds_Object = nullptr;
}

// The counter is the caller's and is raised before use, so it has to start at 0 for the first
// object to be stored as 1.
IPTR write(struct DocObject *o, struct dobWrite *msg) {
    // a document stores ids 1, 2, 3 ... in writing order; the ids in memory stay as they are
    const ULONG stored = msg->dw_Mode == DOBWRITE_DOCUMENT && msg->dw_Counter ? ++*msg->dw_Counter : o->do_ID;
    return IPTR(gob_app_WriteGinf(msg->dw_IFF, o, stored));
}

// Changes the id in memory, unlike write. With the counter at 41, an object of id 7 becomes 42 and
// the map gets 7 to 42; the map entry is made first, while do_ID still holds the old id.
IPTR assignId(struct DocObject *o, struct dobAssignId *msg) {
    const ULONG id = ++*msg->da_Counter;
    if (msg->da_Map) ht_Insert(msg->da_Map, o->do_ID, reinterpret_cast<APTR>(IPTR(id)));
    const struct TagItem tags[] = {{DOBA_ID, id}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
    return 0;
}

} // namespace
} // namespace dob

using namespace dob;

struct RenderContext *dob_Render(const struct DocObject *o) {
    return o && o->do_Document ? o->do_Document->ad_Render : nullptr;
}

struct ObjectHolder *dob_Holder(const struct DocObject *o) {
    return o && o->do_Document ? static_cast<struct ObjectHolder *>(o->do_Document->ad_ObjectHolder) : nullptr;
}

// An attribute the object does not answer comes back as 0, the same as a real zero. Callers use
// this to ask any object for GRPA_Members and take null as having none.
IPTR dob_Get(APTR object, ULONG attr) {
    UQUAD value = 0;
    const struct TagItem tags[] = {{attr, IPTR(&value)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    DoShellMethodA(object, &get);
    return IPTR(value);
}

void docobject_FlushCache(struct DocObject *o, LONG level) {
    dob_LookChanged();
    // The comparison is unsigned, so -1 becomes the largest ULONG and drops the outline too;
    // levels 0 to 3 keep it.
    if (ULONG(level) > 3 && o->do_Outline) {
        rc_FreePointArray(dob_Render(o), o->do_Outline);
        o->do_Outline = nullptr;
    }
    if (level == -1) setName(o, nullptr);
}

IPTR docobject_DoMethod(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *msg = static_cast<struct ShellMsg *>(message);
    // Handled before self is used on the object, because the instance data exists only once the
    // superclass has made it. If that fails, nothing is set and 0 goes back.
    if (msg->MethodID == OM_NEW) {
        const IPTR made = super(cl, object, message);
        if (made) set(self(cl, reinterpret_cast<APTR>(made)), static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return made;
    }
    struct DocObject *o = self(cl, object);
    switch (msg->MethodID) {
    case OM_DISPOSE:
        // The first three steps still need the instance data, and forget and the flush also need
        // do_Document, so the superclass comes last.
        if (o->do_ID) idh_Unlink(&o->do_IdLink);
        forget(o);
        docobject_FlushCache(o, -1);
        return super(cl, object, message);
    case OM_SET: set(o, static_cast<struct ShellOpSet *>(message)->ops_AttrList); return 0;
    case OM_GET: return get(o, static_cast<struct ShellOpGet *>(message)->opg_AttrList);
    case DOBM_ADDHEAD: dob_ListAddHead(static_cast<struct dobList *>(message)->dl_List, o); return 0;
    case DOBM_ADDTAIL: dob_ListAddTail(static_cast<struct dobList *>(message)->dl_List, o); return 0;
    case DOBM_INSERT: {
        auto *m = static_cast<struct dobInsert *>(message);
        dob_ListInsert(m->di_List, o, m->di_Pred);
        return 0;
    }
    case DOBM_REMOVE: dob_ListRemove(o); return 0;
    case DOBM_SETDEVICE: recomputeDevice(o); return 0;
    case DOBM_WRITE: return write(o, static_cast<struct dobWrite *>(message));
    case DOBM_ASSIGNID: return assignId(o, static_cast<struct dobAssignId *>(message));
    case DOBM_WRAPSPAN: return wrapSpan(o, static_cast<struct dobWrapSpan *>(message));
    case DOBM_CONTOURSPAN: return contourSpan(o, static_cast<struct dobContourSpan *>(message));
    case DOBM_HITTEST: return hitTest(o, static_cast<struct dobHitTest *>(message));
    case DOBM_SETPOINTER: {
        auto *m = static_cast<struct dobSetPointer *>(message);
        return IPTR(ptr_SetPointer(o, m->dp_Window, LONG(m->dp_Handle)));
    }
    case DOBM_ACTIVATE: return activate(o, static_cast<struct dobActivate *>(message));
    case DOBM_HANDLEINPUT: return handleInput(o, static_cast<struct dobActivate *>(message));
    case DOBM_DEACTIVATE: return deactivate(o, static_cast<struct dobActivate *>(message));
    case DOBM_DRAWHANDLES: return drawHandles(o, static_cast<struct dobDrawHandles *>(message));
    case DOBM_DRAGSTART: return dragStart(o, static_cast<struct dobDragStart *>(message));
    case DOBM_DRAGMOVE: return dragMove(o, static_cast<struct dobDrag *>(message));
    case DOBM_DRAWDRAG: return drawDrag(o, static_cast<struct dobDrawHandles *>(message));
    case DOBM_DRAGEND: return dragEnd(o, static_cast<struct dobDrag *>(message));
    case DOBM_SAVESTATE: return saveState(cl, o, static_cast<struct dobState *>(message));
    case DOBM_SKIPSTATE: return skipState(cl, o, static_cast<struct dobState *>(message));
    case DOBM_EXCHANGESTATE: return exchangeState(cl, o, static_cast<struct dobState *>(message));
    case DOBM_FREESTATE: return freeState(cl, o, static_cast<struct dobState *>(message));
    case DOBM_NEWSTATE: return newState(o, static_cast<struct dobState *>(message));
    case DOBM_CHECKSTATE: return checkState(o, static_cast<struct dobState *>(message));
    case DOBM_RESTORESTATE: return restoreState(o, static_cast<struct dobState *>(message));
    case DOBM_DISPOSESTATE: return disposeState(o, static_cast<struct dobState *>(message));
    // The message inside goes back to the object from the top, so a subclass's own method gets it
    // before the root does.
    case DOBM_BROADCAST: return send(object, DOB_EMBEDDED(message));
    case DOBM_BROADCASTPTR: return send(object, static_cast<struct dobBroadcastPtr *>(message)->db_Message);
    default: return super(cl, object, message);
    }
}
