// The root's handles and drag protocol: DRAGSTART sets the transform up from the outline, DRAGMOVE moves a
// copy of the outline (the device array), DRAWDRAG draws that copy, DRAGEND applies it.
#include "../docroot.h"

#include "graphics/render.h"
#include "objects/handles.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "objects/settings.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdint>

namespace dob {
namespace {

struct PointArray *outlineOf(struct DocObject *o) {
    return reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
}

// Distances in 64 bits: the squares of an object longer than about 64 inches pass 32 bits.
LONG distance(const struct GeoPoint &a, const struct GeoPoint &b) {
    // This is an integer square root taken one binary digit at a time, rounded down, with no
    // floating point. For a distance of 3 across and 4 down, n is 25 and bit starts at 16: n
    // becomes 9 and r 16, then bit 4 does not fit and r halves to 8, then bit 1 fits and r ends at
    // 5. Equal points give 0.
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    uint64_t n = uint64_t(dx * dx) + uint64_t(dy * dy), r = 0, bit = uint64_t(1) << 62;
    while (bit > n) bit >>= 2;
    for (; bit; bit >>= 2) {
        if (n >= r + bit) {
            n -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
    }
    return LONG(r);
}

} // namespace

IPTR drawHandles(struct DocObject *o, struct dobDrawHandles *msg) {
    struct Rect32 grown, meet;
    // The handle boxes reach two pixels past their points, so the bare device rectangle would
    // reject an object whose handles alone show at the border.
    geo_InflatedCopy(&grown, &o->do_DevRect, 7);
    if (!geo_IntersectRect(&grown, &msg->dh_Visible, &meet)) return 0;
    struct PointArray *pa = outlineOf(o);
    if (!pa) return 0;
    // A fresh copy puts the handles on the object's stored outline, not on points a drag left in
    // the device array.
    rc_CopyPoints(pa);
    const struct GeoPoint *p = rc_ScalePoints(dob_Render(o), pa);
    hdl_DrawHandles(p, 4, msg->dh_RPort, &msg->dh_Visible, &msg->dh_Origin);
    hdl_DrawEdgeHandles(p, 4, msg->dh_RPort, &msg->dh_Visible, &msg->dh_Origin);
    return 0;
}

IPTR dragStart(struct DocObject *o, struct dobDragStart *msg) {
    struct PointArray *pa = outlineOf(o);
    if (!pa || !msg->ds_Drag) return 0;
    // A drag begun without an event counts as one with no qualifier keys held.
    const UWORD qualifier = msg->ds_Event ? msg->ds_Event->Qualifier : 0;
    return IPTR(hdl_BeginTransform(o, pa->pa_Doc, pa->pa_Count, &msg->ds_Drag->ds_Transform,
                                   msg->ds_Drag->ds_Handle, qualifier));
}

IPTR dragMove(struct DocObject *o, struct dobDrag *msg) {
    struct DragState *drag = msg->dd_Drag;
    struct PointArray *pa = outlineOf(o);
    if (!pa || !drag) return 0;
    struct GeoTransform &tf = drag->ds_Transform;
    // Each move starts again from the untouched outline, so the steps of a drag do not add up.
    struct GeoPoint *p = rc_CopyPoints(pa);
    LONG result;
    if (tf.mode == DTM_ROTATE && !(o->do_Flags & DOBF_TURNS)) {
        // an object that does not turn as a whole only moves its centre along
        const struct Rect32 &r = o->do_Rect;
        // Only the centre is rotated, and its shift is then applied to every point. A rectangle at
        // 10,10 of 20 by 10 has its centre at 20,15; if that turns to 5,40, the outline moves by
        // -15,+25.
        const struct GeoPoint c = {(r.w + 2 * r.x) >> 1, (r.h + 2 * r.y) >> 1};
        struct GeoPoint moved = c;
        geo_TransformPoints(&moved, 1, &tf);
        const LONG tx = tf.newX, ty = tf.newY;
        tf.mode = DTM_MOVE;
        tf.newX = tf.oldX + (moved.x - c.x);
        tf.newY = tf.oldY + (moved.y - c.y);
        result = geo_TransformPoints(p, pa->pa_Count, &tf);
        // The transform belongs to the drag and outlives this call. Left at DTM_MOVE, it would
        // keep dragEnd from adding the angle.
        tf.mode = DTM_ROTATE;
        tf.newX = tx;
        tf.newY = ty;
    } else {
        result = geo_TransformPoints(p, pa->pa_Count, &tf);
    }
    if (drag->ds_Object == o) ptr_DrawOutline(dob_Render(o), drag, &p[0], &p[2]);
    return IPTR(result);
}

IPTR drawDrag(struct DocObject *o, struct dobDrawHandles *msg) {
    struct PointArray *pa = outlineOf(o);
    if (!pa) return 0;
    // There is no rc_CopyPoints here, unlike in drawHandles: it would overwrite the moved points
    // with the outline at rest.
    const struct GeoPoint *p = rc_ScalePoints(dob_Render(o), pa);
    hdl_DrawPolyline(p, pa->pa_Count, msg->dh_RPort, &msg->dh_Visible, &msg->dh_Origin, TRUE);
    return 0;
}

IPTR dragEnd(struct DocObject *o, struct dobDrag *msg) {
    struct DragState *drag = msg->dd_Drag;
    LONG w = LONG(dob_Get(o, DOBA_Width)), h = LONG(dob_Get(o, DOBA_Height));
    LONG rotation = LONG(dob_Get(o, DOBA_Rotation));
    struct PointArray *pa = outlineOf(o);
    // The corners up to p[3] are read below, so a shorter outline is left alone.
    if (!pa || !drag || pa->pa_Count < 4) return 0;
    const struct GeoPoint *p = pa->pa_Dev;   // the points the last DRAGMOVE transformed
    const struct GeoTransform &tf = drag->ds_Transform;
    if (tf.mode == DTM_ROTATE) rotation = geo_NormAngle(rotation + tf.angle);
    // An upright object takes signed differences of opposite corners, so p[0].x 30 and p[2].x 10
    // give a width of -20. A turned one needs the lengths of its sides: from 0,0 to 30,40 the
    // width is 50. Other modes keep the size read above.
    if (tf.mode == DTM_RESIZE) {
        if (!rotation) {
            w = p[2].x - p[0].x;
            h = p[2].y - p[0].y;
        } else {
            w = distance(p[0], p[1]);
            h = distance(p[0], p[3]);
        }
    }
    const struct TagItem tags[] = {{DOBA_Left, IPTR(p[0].x)}, {DOBA_Top, IPTR(p[0].y)},
                                   {DOBA_Width, IPTR(w)},     {DOBA_Height, IPTR(h)},
                                   {DOBA_Rotation, IPTR(rotation)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
    return 0;
}

} // namespace dob
