// The pointer tool's feedback: the damage a drag leaves, the ruler marks of the dragged outline, the outlines in
// complement mode and their moves, the rectangle a drag spans, and the pointer's shape and colours over handles.
#include "objects/pointer.h"

#include "app/pointer.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "text/mouse.h"

#include "plat/stubs/qvshell.h"

namespace {

// ptr_BeginPress saves these two pens, the line pen first, and ptr_RestorePointer puts them back
// by the same numbers, so both files must agree on them.
constexpr WORD kPenFill = 17, kPenLine = 18;
constexpr LONG kNoMark = -1;

IPTR send(APTR o, APTR msg) { return DoShellMethodA(o, msg); }

struct MinList *currentList(struct RenderContext *rc) {
    struct CTAppData *ad = rc ? rc->rc_Document : nullptr;
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    return h ? h->doh_currentlist : nullptr;
}

// 720 document units make one inch: x = 360 at an rc_XRes of 96 lands on 360 * 96 / 720 = 48. A
// null point becomes a pair of kNoMark, which mark() leaves out.
struct GeoPoint toDevice(struct RenderContext *rc, const struct GeoPoint *p) {
    if (!p) return {kNoMark, kNoMark};
    return {geo_MulDivRound(p->x, rc->rc_XRes, 720), geo_MulDivRound(p->y, rc->rc_YRes, 720)};
}

void mark(struct RenderContext *rc, const struct GeoPoint &p) {
    if (p.x >= 0 || p.y >= 0) rc_DrawRulerMarks(rc, p.x, p.y);
}

void setColour(struct WinContext *wc, struct RenderContext *rc, WORD pen, LONG colour) {
    tms_SetPenRGB(wc, 2, pen, 0, rc_Colour12(rc, colour));
}

} // namespace

void ptr_AddDamage(struct DragState *drag, const struct Rect32 *rect) {
    if (!drag || !rect) return;
    // ds_Damage counts only while DSF_DAMAGE is set: the first rectangle replaces what an earlier
    // press left, later ones widen it. ptr_BeginPress empties it by clearing the flags.
    if (drag->ds_Flags & DSF_DAMAGE) {
        geo_UnionRect(&drag->ds_Damage, rect);
        return;
    }
    drag->ds_Damage = *rect;
    geo_NormaliseRect(&drag->ds_Damage);
    drag->ds_Flags |= DSF_DAMAGE;
}

// Each mark is toggled once: the old marks of the points being replaced go, the new ones come, a mark that
// stays where it was is left alone, and two points on one line of a ruler share its mark.
void ptr_DrawOutline(struct RenderContext *rc, struct DragState *drag, const struct GeoPoint *first,
                     const struct GeoPoint *second) {
    if (!rc || !drag) return;
    // Two null points take the marks of both away; a single null point leaves that point's marks
    // as they are.
    const bool both = !first && !second;
    struct GeoPoint old1 = {kNoMark, kNoMark}, old2 = {kNoMark, kNoMark};
    if (both || first) old1 = drag->ds_Marks[0];
    if (both || second) old2 = drag->ds_Marks[1];
    struct GeoPoint new1 = toDevice(rc, first), new2 = toDevice(rc, second);
    // Stored before the shared coordinates are blanked below, so the next call finds the full
    // position of each point.
    if (both || first) drag->ds_Marks[0] = new1;
    if (both || second) drag->ds_Marks[1] = new2;
    // Toggling a mark twice would undo it. Old points (48, 30) and (48, 90) become (48, 30) and
    // (-1, 90), so the mark at 48 is toggled once and both y marks still go.
    if (old1.x == old2.x) old2.x = kNoMark;
    if (old1.y == old2.y) old2.y = kNoMark;
    if (new1.x == new2.x) new2.x = kNoMark;
    if (new1.y == new2.y) new2.y = kNoMark;
    if (old1.x == new1.x && old1.y == new1.y) old1 = new1 = {kNoMark, kNoMark};
    if (old2.x == new2.x && old2.y == new2.y) old2 = new2 = {kNoMark, kNoMark};
    mark(rc, old1);
    mark(rc, old2);
    mark(rc, new1);
    mark(rc, new2);
}

// rc_XorRP draws in complement mode, so a second call with nothing changed in between erases the
// first. ptr_HandleTool keeps track in ds_FeedbackHidden of which of the two is due.
void ptr_DrawDrag(struct RenderContext *rc, struct DragState *drag) {
    struct DocObject *o = drag ? drag->ds_Object : nullptr;
    if (!o || !rc->rc_XorRP) return;
    struct dobDrawHandles m = {DOBM_DRAWDRAG, drag, rc->rc_XorRP, {}, {}};
    rc_VisibleRect(rc, &m.dh_Visible);
    rc_ViewOrigin(rc, &m.dh_Origin);
    send(o, &m);
    if (o->do_Flags & DOBF_PENDING) return;
    struct MinList *list = currentList(rc);
    if (!list) return;
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *other = reinterpret_cast<struct DocObject *>(n);
        // The dragged object was drawn above; a second time would erase it.
        if (other != o && (other->do_Flags & DOBF_SELECTED)) send(other, &m);
    }
}

void ptr_DragMove(struct MinList *list, struct DragState *drag) {
    struct DocObject *o = drag ? drag->ds_Object : nullptr;
    if (!o) return;
    struct dobDrag m = {DOBM_DRAGMOVE, drag};
    auto move = [&](struct DocObject *obj) {
        // a locked object shows the feedback where it stands
        const UBYTE mode = drag->ds_Transform.mode;
        if (obj->do_Flags & DOBF_LOCKED) drag->ds_Transform.mode = DTM_NONE;
        send(obj, &m);
        // All the objects share ds_Transform, so the mode goes back before the next one reads it.
        drag->ds_Transform.mode = mode;
    };
    move(o);
    if (!list) return;
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *other = reinterpret_cast<struct DocObject *>(n);
        if (other != o && (other->do_Flags & DOBF_SELECTED)) move(other);
    }
}

// Gives two corners, not a position and size, and leaves them unsorted: a start of (100, 50) and a
// delta of (-30, 20) give 100, 50, 70, 70. Without a drag state all four are zero.
void ptr_DragRect(struct WinContext *wc, LONG *rect) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    auto *drag = rc ? static_cast<struct DragState *>(rc->rc_DragState) : nullptr;
    if (!drag) {
        rect[0] = rect[1] = rect[2] = rect[3] = 0;
        return;
    }
    rect[0] = drag->ds_Start.x;
    rect[1] = drag->ds_Start.y;
    rect[2] = drag->ds_Start.x + drag->ds_Delta.x;
    rect[3] = drag->ds_Start.y + drag->ds_Delta.y;
}

// Colours are set first, by settings kind, then the handle chooses the shape. The answer is 0 for
// a handle listed in the switch and 1 for any other.
LONG ptr_SetPointer(APTR object, struct WinContext *wc, LONG handle) {
    auto *o = static_cast<struct DocObject *>(object);
    struct RenderContext *rc = dob_Render(o);
    const LONG weight = LONG(dob_Get(o, DOBA_LineWeight)), line = LONG(dob_Get(o, DOBA_LineColour));
    const LONG fill = LONG(dob_Get(o, DOBA_FillColour)), filled = LONG(dob_Get(o, DOBA_Filled));
    const LONG kind = LONG(dob_Get(o, DOBA_SettingsKind));
    if (kind == SK_LINE) {
        setColour(wc, rc, handle == HDL_INSIDE ? kPenFill : kPenLine, line);
    } else if (handle == HDL_INSIDE) {
        if (kind == SK_TEXTBLOCK) {
            setColour(wc, rc, kPenFill, line);
        } else {
            // The inside shape is chosen here and not in the switch, so lines and text blocks keep
            // the current pointer there.
            ms_SetPointer(wc, 4);
            if (weight) setColour(wc, rc, kPenLine, line);
            // An unfilled object shows white: 0xFFF is the full value in all three 4-bit
            // components.
            if (filled) setColour(wc, rc, kPenFill, fill);
            else tms_SetPenRGB(wc, 2, kPenFill, 0, 0xFFF);
        }
    }
    switch (handle) {
    case HDL_TOPLEFT:
    case HDL_BOTRIGHT: ms_SetPointer(wc, 9); return 0;
    case HDL_TOPRIGHT:
    case HDL_BOTLEFT: ms_SetPointer(wc, 10); return 0;
    case HDL_TOP:
    case HDL_BOTTOM: ms_SetPointer(wc, 7); return 0;
    case HDL_LEFT:
    case HDL_RIGHT: ms_SetPointer(wc, 8); return 0;
    case HDL_LINESTART:
    case HDL_LINEEND: ms_SetPointer(wc, 6); return 0;
    case HDL_INSIDE: return 0;
    default: return 1;
    }
}

void ptr_RestorePointer(struct WinContext *wc, struct DragState *drag) {
    // DSF_COLOURS lets this work once per press, though ptr_HandleTool calls it at each move and
    // at the release; without the test, colours that were not saved for this press would be
    // written.
    if (!drag || !(drag->ds_Flags & DSF_COLOURS)) return;
    if (drag->ds_Handle == HDL_INSIDE) ms_SetPointer(wc, PTR_NORMAL);
    tms_SetPenRGB(wc, 2, kPenLine, 0, drag->ds_SavedColours[0]);
    tms_SetPenRGB(wc, 2, kPenFill, 0, drag->ds_SavedColours[1]);
    drag->ds_Flags &= UWORD(~DSF_COLOURS);
}
