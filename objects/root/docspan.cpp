// The root's run-around (by bounding box or by contour) and its hit test against the selection handles.
#include "../docroot.h"

#include "graphics/render.h"
#include "objects/handles.h"

namespace dob {

IPTR wrapSpan(struct DocObject *o, struct dobWrapSpan *msg) {
    if (dob_IsDeleted(o)) return 0;
    UQUAD wrap[2] = {0, 0};   // both settings in one question
    const struct TagItem tags[] = {
        {DOBA_WrapMode, IPTR(&wrap[0])}, {DOBA_WrapDistance, IPTR(&wrap[1])}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    send(o, &get);
    const LONG mode = LONG(IPTR(wrap[0])), distance = LONG(IPTR(wrap[1]));
    if (!mode) return 0;
    const struct Rect32 &line = msg->dw_Line;
    struct Rect32 b = {};
    IPTR result = 0;
    if (!(mode & DOBWRAP_CONTOUR)) {
        struct Rect32 meet;
        if (geo_IntersectRect(&line, &o->do_Rect, &meet)) {
            b.x = o->do_Rect.x;
            b.w = o->do_Rect.w;
            result = 1;
        }
    } else {
        geo_InflatedCopy(&b, &line, 2 * distance);   // grown by the distance on every side
        struct dobContourSpan contour = {DOBM_CONTOURSPAN, &b};
        result = send(o, &contour);
    }
    if (result == 1 && b.w == 0 && b.x == -1) result = 0;
    if (!result) return 0;
    if (mode & DOBWRAP_CONTOUR) {
        b.x -= distance;
        b.w += 2 * distance;
    }
    const LONG e = b.x + b.w;
    if (b.x < line.x) {
        if (msg->dw_Left < e) msg->dw_Left = e;
    } else if (e < line.x + line.w) {
        if (!(mode & DOBWRAP_RIGHT)) {
            if (msg->dw_Right > b.x) msg->dw_Right = b.x;   // the text keeps the part left of the object
        } else if (msg->dw_Left < e) {
            msg->dw_Left = e;                               // the text takes the part right of it
        }
    } else if (msg->dw_Right > b.x) {
        msg->dw_Right = b.x;
    }
    return 1;
}

IPTR contourSpan(struct DocObject *o, struct dobContourSpan *msg) {
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
    if (!pa || !msg->dc_Rect) return 0;
    return geo_PolygonBandExtent(pa->pa_Doc, pa->pa_Count, msg->dc_Rect) ? 1 : 0;
}

IPTR hitTest(struct DocObject *o, struct dobHitTest *msg) {
    if (o->do_Flags & DOBF_PENDING) return HDL_BOTRIGHT;
    struct Rect32 grown;
    geo_InflatedCopy(&grown, &o->do_DevRect, 7);
    if (!geo_RectContainsPoint(&grown, &msg->dh_Dev)) return 0;
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
    if (!pa) return 0;
    rc_CopyPoints(pa);
    const struct GeoPoint *p = rc_ScalePoints(dob_Render(o), pa);
    return IPTR(hdl_HitHandle(p, &msg->dh_Dev, nullptr));
}

} // namespace dob
