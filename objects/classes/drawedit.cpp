// "draw.dob" under the pointer: hit tests on vertices and inside the polygon they span, a handle on every
// point, vertex and whole-drawing drags, the polygon entry of a drawing being made, and the undo states with
// their own copy of the point data.
//
// Vertex codes are 0x100 + the outline's element index, element 0 the origin: 0x101 is the first point.
#include "drawint.h"

#include "../docroot.h"

#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/drag.h"
#include "objects/handles.h"
#include "objects/holder.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "objects/settings.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace drawcls {

using dob::super;

namespace {

bool pending(const struct DocObject *o) { return (o->do_Flags & DOBF_PENDING) != 0; }

// The element a vertex code names, or -1 when it names none of the outline's.
LONG elementOf(LONG handle, const struct PointArray *pa) {
    const LONG i = handle - HDL_POINT;
    return i >= 0 && i < LONG(pa->pa_Count) ? i : -1;
}

bool inside(const struct Rect32 &r, const struct GeoPoint &p) {
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

// The working copy of the outline: its document points as the drag moves them.
struct GeoPoint *working(struct DocObject *o, struct DrawData *d, struct PointArray *pa, struct DragState *drag) {
    struct GeoPoint *p = rc_CopyPoints(pa);
    const struct GeoTransform &tf = drag->ds_Transform;
    if (drag->ds_Object == o && tf.mode == DTM_NONE) {
        const LONG e = elementOf(drag->ds_Handle, pa);
        const struct GeoPoint target = {tf.newX, tf.newY};
        if (pending(o)) {
            if (e >= 0) p[e] = target;
        } else if (e > 0 && drag->ds_Handle > HDL_POINT) {
            p[e] = target;
            if (e == 1 && (d->dr_Flags & DRAWF_CLOSED)) p[pa->pa_Count - 1] = target;   // the figure stays closed
        }
    } else {
        geo_TransformPoints(p, pa->pa_Count, &tf);
    }
    return p;
}

LONG distance(LONG a, LONG b) {
    const QUAD d = QUAD(a) - b;
    return d < 0 ? LONG(-d > 0x7FFFFFFF ? 0x7FFFFFFF : -d) : LONG(d > 0x7FFFFFFF ? 0x7FFFFFFF : d);
}

// Closing the polygon: the point data from the entered vertices, each a line from the one before, the last
// back on the first.
void closePolygon(struct DocObject *o, struct DrawData *d, struct PointArray *pa) {
    struct RenderContext *rc = dob_Render(o);
    const UWORD last = pa->pa_Count - 1;
    pa->pa_Doc[last] = pa->pa_Doc[0];
    d->dr_Flags |= DRAWF_CLOSED;
    struct DataStream s;
    InitDataStream(&rc->rc_Pool, &s);
    bool ok = draw_AddMove(&s, 0, 0);
    for (UWORD i = 1; ok && i <= last; ++i)
        ok = draw_AddLine(&s, LONG(ULONG(pa->pa_Doc[i].x) - ULONG(pa->pa_Doc[i - 1].x)),
                          LONG(ULONG(pa->pa_Doc[i].y) - ULONG(pa->pa_Doc[i - 1].y)));
    ok = ok && draw_AddEnd(&s);
    installStream(o, d, &s, ok);
    flushCache(o, d, 4);
    updateBounds(o, d);
}

// An entry that ends without closing: open point data through the vertices placed (the one following the
// pointer is not one); fewer than two leave the drawing without points, and no object is made of it.
void openPolygon(struct DocObject *o, struct DrawData *d, struct PointArray *pa) {
    const UWORD placed = pa->pa_Count > 0 ? UWORD(pa->pa_Count - 1) : 0;
    if (placed < 2) return;
    struct RenderContext *rc = dob_Render(o);
    struct DataStream s;
    InitDataStream(&rc->rc_Pool, &s);
    bool ok = draw_AddMove(&s, 0, 0);
    for (UWORD i = 1; ok && i < placed; ++i)
        ok = draw_AddLine(&s, LONG(ULONG(pa->pa_Doc[i].x) - ULONG(pa->pa_Doc[i - 1].x)),
                          LONG(ULONG(pa->pa_Doc[i].y) - ULONG(pa->pa_Doc[i - 1].y)));
    ok = ok && draw_AddEnd(&s);
    installStream(o, d, &s, ok);
}

// One more vertex: the placed one at the target, the new one following the pointer from there.
void addVertex(struct DocObject *o, struct PointArray *pa, struct DragState *drag) {
    struct RenderContext *rc = dob_Render(o);
    if (pa->pa_Count >= DRAW_MAXPOINTS + 1) return;
    struct PointArray *more = rc_NewPointArray(rc, UWORD(pa->pa_Count + 1));
    if (!more) return;
    const struct GeoPoint target = {drag->ds_Transform.newX, drag->ds_Transform.newY};
    pa->pa_Doc[pa->pa_Count - 1] = target;
    std::memcpy(more->pa_Doc, pa->pa_Doc, sizeof(struct GeoPoint) * pa->pa_Count);
    more->pa_Doc[pa->pa_Count] = target;
    ++drag->ds_Handle;
    rc_FreePointArray(rc, pa);
    rc_CopyPoints(more);
    more->pa_Flags |= DRAW_PA_OWN;
    o->do_Outline = more;
}

} // namespace

IPTR hitTest(struct DocObject *o, struct DrawData *d, struct dobHitTest *msg) {
    if (pending(o)) return HDL_POINT + 1;
    const struct GeoPoint &pt = msg->dh_Dev;
    if (!inside(o->do_DevRect, pt)) return 0;
    struct PointArray *pa = outline(o, d);
    if (!pa) return 0;
    rc_CopyPoints(pa);
    const struct GeoPoint *p = rc_ScalePoints(dob_Render(o), pa);
    const struct Rect32 probe = {pt.x - 3, pt.y - 3, 7, 7};
    for (UWORD i = 1; i < pa->pa_Count; ++i)
        if (inside(probe, p[i])) return HDL_POINT + i;
    return geo_PointInPolygon(p + 1, pa->pa_Count - 1, &pt) ? HDL_INSIDE : 0;
}

IPTR drawHandles(struct DocObject *o, struct DrawData *d, struct dobDrawHandles *msg) {
    struct Rect32 grown, meet;
    geo_InflatedCopy(&grown, &o->do_DevRect, 7);
    if (!geo_IntersectRect(&grown, &msg->dh_Visible, &meet)) return 0;
    struct PointArray *pa = outline(o, d);
    if (!pa) return 0;
    rc_CopyPoints(pa);
    const struct GeoPoint *p = rc_ScalePoints(dob_Render(o), pa);
    LONG count = pa->pa_Count - 1;
    if ((d->dr_Flags & DRAWF_CLOSED) && count > 1) --count;   // the last repeats the first
    hdl_DrawHandles(p + 1, count, msg->dh_RPort, &msg->dh_Visible, &msg->dh_Origin);
    return 0;
}

IPTR dragStart(struct ShellClass *cl, struct DocObject *o, struct DrawData *d, struct dobDragStart *msg) {
    const IPTR root = super(cl, o, msg);
    if (root == 0) return 0;
    struct DragState *drag = msg->ds_Drag;
    struct PointArray *pa = outline(o, d);
    if (!drag || !pa) return root;
    const UWORD qualifier = msg->ds_Event ? msg->ds_Event->Qualifier : 0;
    const LONG handle = drag->ds_Handle >= HDL_POINT ? drag->ds_Handle - 1 : drag->ds_Handle;
    return IPTR(hdl_BeginPathTransform(o, pa->pa_Doc + 1, pa->pa_Count - 1, &drag->ds_Transform, handle, qualifier));
}

IPTR dragMove(struct DocObject *o, struct DrawData *d, struct dobDrag *msg) {
    struct DragState *drag = msg->dd_Drag;
    struct PointArray *pa = outline(o, d);
    if (!drag || !pa) return 0;
    const struct GeoPoint *p = working(o, d, pa, drag);
    const LONG e = elementOf(drag->ds_Handle, pa);
    if (drag->ds_Object == o && drag->ds_Handle > HDL_POINT && e > 0)
        ptr_DrawOutline(dob_Render(o), drag, &p[e - 1], &p[e]);
    return 0;
}

IPTR drawDrag(struct DocObject *o, struct DrawData *d, struct dobDrawHandles *msg) {
    struct PointArray *pa = outline(o, d);
    if (!pa) return 0;
    const struct GeoPoint *p = rc_ScalePoints(dob_Render(o), pa);
    const LONG from = pending(o) ? 0 : 1;
    hdl_DrawPolyline(p + from, pa->pa_Count - from, msg->dh_RPort, &msg->dh_Visible, &msg->dh_Origin, FALSE);
    return 0;
}

// The drawn feedback leaves the device copy in pixels: the end takes the working points afresh.
IPTR dragEnd(struct DocObject *o, struct DrawData *d, struct dobDrag *msg) {
    struct PointArray *pa = outline(o, d);
    if (pending(o) && pa && !d->dr_Points && !(d->dr_Flags & DRAWF_CLOSED)) openPolygon(o, d, pa);
    if (!pending(o) && pa && msg->dd_Drag) {
        if (d->dr_Points) {
            struct GeoPoint *p = working(o, d, pa, msg->dd_Drag);
            const struct GeoPoint origin = p[0];
            for (UWORD i = 1; i < pa->pa_Count; ++i)
                p[i] = {LONG(ULONG(p[i].x) - ULONG(origin.x)), LONG(ULONG(p[i].y) - ULONG(origin.y))};
            draw_EncodePoints(d->dr_Points, p + 1, pa->pa_Count - 1u);
            const struct TagItem tags[] = {{DOBA_Left, IPTR(origin.x)}, {DOBA_Top, IPTR(origin.y)}, {TAG_DONE, 0}};
            SetShellAttrsA(o, tags);
        }
    }
    flushCache(o, d, 4);
    updateBounds(o, d);
    return 0;
}

IPTR handleInput(struct ShellClass *cl, struct DocObject *o, struct DrawData *d, struct dobActivate *msg) {
    struct WinHandlerMsg *wm = msg->da_Msg;
    if (!pending(o) || !wm || !wm->wm_Event || wm->wm_Event->we_Type != WEV_IDCMP || !wm->wm_Event->we_Message)
        return super(cl, o, msg);
    auto *im = static_cast<struct IntuiMessage *>(wm->wm_Event->we_Message);
    auto *data = msg->da_Handler ? static_cast<struct ObjectHandlerData *>(msg->da_Handler->wh_Data) : nullptr;
    const bool tracking = data && data->ohd_Input && (data->ohd_Input->pis_State & PIS_TRACKING);
    if (im->Class != IDCMP_GADGETUP || !tracking) {
        if (im->Class == IDCMP_RAWKEY) return IPTR(-1);
        return super(cl, o, msg);
    }
    struct DragState *drag = dob::dragOf(o);
    struct PointArray *pa = drag ? outline(o, d) : nullptr;
    if (!pa) return super(cl, o, msg);
    struct GeoTransform &tf = drag->ds_Transform;
    const LONG dx = distance(pa->pa_Doc[0].x, tf.newX), dy = distance(pa->pa_Doc[0].y, tf.newY);
    if (dx < 45 && dy < 45 && drag->ds_Handle > HDL_POINT + 1) {
        closePolygon(o, d, pa);
        tf.newX = tf.oldX + 1;
        drag->ds_Flags |= DSF_ACCEPT;
        return super(cl, o, msg);
    }
    // a second release on the vertex just placed (a double click) ends the entry: the drawing through the
    // vertices placed is made at once, and the tool's next press starts a new one
    const struct GeoPoint &placed = pa->pa_Doc[pa->pa_Count > 1 ? pa->pa_Count - 2 : 0];
    if (drag->ds_Handle > HDL_POINT + 1 && distance(placed.x, tf.newX) < 45 && distance(placed.y, tf.newY) < 45) {
        openPolygon(o, d, pa);
        flushCache(o, d, 4);
        updateBounds(o, d);
        tf.newX = tf.oldX + 1;
        drag->ds_Flags |= DSF_ACCEPT;
        return super(cl, o, msg);
    }
    if (dx > 44 || dy > 44) {
        struct WinHandlerList *list = o->do_Document ? o->do_Document->ad_Handlers : nullptr;
        ptr_HandleTool(list ? list->hl_Window : nullptr, data, nullptr);   // the feedback hidden first
        addVertex(o, pa, drag);
    }
    return IPTR(-1);
}

IPTR saveState(struct ShellClass *cl, struct DocObject *o, struct DrawData *d, struct dobState *msg) {
    if (IPTR r = super(cl, o, msg)) return r;
    struct RenderContext *rc = dob_Render(o);
    UBYTE block[DRAW_STATESIZE];
    std::memcpy(block, d, DRAW_STATESIZE);
    UBYTE *copy = nullptr;
    if (d->dr_Points) {
        copy = rc ? static_cast<UBYTE *>(rc_Alloc(rc, ULONG(d->dr_PointsSize), 0)) : nullptr;
        if (!copy) return 1;
        std::memcpy(copy, d->dr_Points, size_t(d->dr_PointsSize));
    }
    std::memcpy(block + offsetof(struct DrawData, dr_Points), &copy, sizeof copy);
    if (!AppendDataStream(&msg->ds_State->os_Stream, block, DRAW_STATESIZE)) {
        if (copy) rc_Free(rc, copy, ULONG(d->dr_PointsSize));
        return 1;
    }
    return 0;
}

IPTR skipState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    return dob::skipBlock(cl, o, DRAW_STATESIZE, msg);
}

IPTR exchangeState(struct ShellClass *cl, struct DocObject *o, struct DrawData *d, struct dobState *msg) {
    bool swapped;
    const IPTR r = dob::exchangeBlock(cl, o, d, DRAW_STATESIZE, msg, &swapped);
    if (swapped) {
        flushCache(o, d, 4);
        updateBounds(o, d);
    }
    return r;
}

// Only a block written before the state's end holds a copy to free.
IPTR freeState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    const IPTR r = super(cl, o, msg);
    auto *part = static_cast<UBYTE *>(dob_StatePart(msg->ds_State, DRAW_STATESIZE));
    if (!part) return r;
    struct DrawData saved;
    std::memcpy(&saved, part, DRAW_STATESIZE);
    if (saved.dr_Points) rc_Free(dob_Render(o), saved.dr_Points, ULONG(saved.dr_PointsSize));
    saved.dr_Points = nullptr;
    std::memcpy(part + offsetof(struct DrawData, dr_Points), &saved.dr_Points, sizeof saved.dr_Points);
    dob_StateSkip(msg->ds_State, DRAW_STATESIZE);
    return r;
}

} // namespace drawcls
