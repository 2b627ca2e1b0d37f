// Snapping to the ruler guides and the set-up of a drag's transform by handle and qualifiers (1/720 inch).
#include "objects/handles.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Turns the drag of a handle into a filled GeoTransform. The three transform set-ups for boxes,
// lines and paths take the start point and the anchor from the handle. They then branch: an inside
// handle moves, Alt rotates about the centre, and the rest mostly resize. A resize target is
// generally snapped first and then bent to its constraint, so the constraint has the last word.
// The caller must fill newX and newY beforehand, and for moves keep the same transform through the
// drag, because the locked axis is remembered in it. A result of 0 means the transform is usable,
// 1 that the handle, constraint or number of points does not fit.
constexpr LONG kGuideReach = 45;   // within 44 units

struct CTAppData *docOf(struct RenderContext *rc) { return rc ? rc->rc_Document : nullptr; }

// A null context or document counts as snapping off, so after a true result docOf(rc) can be
// dereferenced without another test.
bool snapping(struct RenderContext *rc) {
    struct CTAppData *ad = docOf(rc);
    return ad && (ad->ad_GuideFlags & GUIDEF_SNAP);
}

// The first guide of the list within reach of v, or v; *hit 1 when it snapped.
LONG toGuide(const struct PrefList &guides, LONG v, LONG *hit) {
    // The list ends at its tail node, whose mln_Succ is null; the test of n also lets a zeroed
    // list header pass as empty.
    for (struct MinNode *n = guides.pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
        const auto *node = reinterpret_cast<const struct Node *>(n);
        if (!node->ln_Name) continue;
        // ln_Name points at a LONG position here, not at text.
        const LONG p = *reinterpret_cast<const LONG *>(node->ln_Name);
        // The difference is taken in 64 bits so that far apart coordinates cannot overflow. The
        // first match wins even if a later guide is nearer: with guides 100 and 130 in that order,
        // 128 goes to 100.
        if (std::llabs(int64_t(v) - p) < kGuideReach) {
            *hit = 1;
            return p;
        }
    }
    return v;
}

struct GeoPoint mid(const struct GeoPoint &a, const struct GeoPoint &b) {
    // The shift rounds an odd sum down: 10 and 15 give 12.
    return {(a.x + b.x) >> 1, (a.y + b.y) >> 1};
}

struct DocObject *object(APTR o) { return static_cast<struct DocObject *>(o); }

// The target snapped to the guides, or with Control to the grid.
void snapTarget(struct RenderContext *rc, struct GeoTransform *t, UWORD qualifier) {
    if (qualifier & HDLQ_CONTROL) {
        t->newX = rc_SnapToGrid(rc, t->newX);
        t->newY = rc_SnapToGrid(rc, t->newY);
    } else {
        t->newX = hdl_SnapToGuideX(rc, t->newX, nullptr);
        t->newY = hdl_SnapToGuideY(rc, t->newY, nullptr);
    }
}

void setStartAnchor(struct GeoTransform *t, const struct GeoPoint &start, const struct GeoPoint &anchor) {
    t->oldX = start.x;
    t->oldY = start.y;
    t->anchorX = anchor.x;
    t->anchorY = anchor.y;
}

LONG divide(int64_t a, int64_t b) { return LONG(a / b); }

} // namespace

// Rounds each coordinate to the nearest multiple of 8, halves upwards: 11 becomes 8, 12 becomes 16
// and -5 becomes -8.
void hdl_SnapPoint8(struct GeoPoint *p) {
    p->x = (p->x + 4) & ~LONG(7);
    p->y = (p->y + 4) & ~LONG(7);
}

// Gives x back unchanged when snapping is off or no guide is near. The flag may be null; otherwise
// it is written in either case, so callers need not clear it.
LONG hdl_SnapToGuideX(struct RenderContext *rc, LONG x, LONG *flag) {
    LONG hit = 0;
    if (snapping(rc)) x = toGuide(docOf(rc)->ad_GuideLists[1], x, &hit);   // the vertical guides
    if (flag) *flag = hit;
    return x;
}

LONG hdl_SnapToGuideY(struct RenderContext *rc, LONG y, LONG *flag) {
    LONG hit = 0;
    if (snapping(rc)) {
        // horizontal guides lie on every page; a text edit without a page height is one page
        struct CTAppData *ad = docOf(rc);
        const LONG height = ad->ad_CurTE ? ad->ad_CurTE->te_PageHeight : 0;
        // Guide positions count from the top of a page, so the page's own offset is taken off
        // first. With a height of 7920, y 15850 lies on the page starting at 15840 and is compared
        // as 10; a guide at 40 then gives 15880.
        const LONG top = height > 0 ? (y / height) * height : 0;
        const LONG snapped = toGuide(ad->ad_GuideLists[0], y - top, &hit);
        if (hit) y = snapped + top;
    }
    if (flag) *flag = hit;
    return y;
}

// Needs the old point, the new point and the anchor in place, since the angle is the difference
// between the two directions seen from the anchor.
LONG hdl_BeginRotate(struct GeoTransform *t, UWORD qualifier) {
    t->mode = DTM_ROTATE;
    t->constraint = (qualifier & HDLQ_CONTROL) ? DTC_15DEGREES : DTC_NONE;
    LONG angle = geo_Atan2(t->newX - t->anchorX, t->newY - t->anchorY) -
                 geo_Atan2(t->oldX - t->anchorX, t->oldY - t->anchorY);
    // Rounds to the nearest step of 15: 22 becomes 15 and 23 becomes 30. This comes before the
    // cosine and sine, so that they match the stored angle.
    if (qualifier & HDLQ_CONTROL) angle = ((angle + 7) / 15) * 15;
    t->angle = WORD(angle);
    t->cos = geo_Cos(angle);
    t->sin = geo_Sin(angle);
    return 0;
}

LONG hdl_BeginMove(struct RenderContext *rc, const struct GeoPoint *points, LONG count, struct GeoTransform *t,
                   UWORD qualifier) {
    t->mode = DTM_MOVE;
    // Letting go of Shift drops the axis lock, so pressing it again chooses the axis anew.
    if (!(qualifier & HDLQ_SHIFT)) {
        t->constraint = DTC_NONE;
    } else if (t->constraint == DTC_NONE) {
        // the axis is chosen once the pointer went far enough, and kept while Shift is held
        const LONG ax = std::abs(t->newX - t->oldX), ay = std::abs(t->newY - t->oldY);
        // Travel of 8 and 6 sums to 14 and locks nothing yet; 10 and 5 locks horizontally. Equal
        // travel on both axes locks vertically.
        if (ax + ay > 14) t->constraint = ax > ay ? DTC_HORIZONTAL : DTC_VERTICAL;
    }
    // The raw travel is kept here because the steps below rewrite newX and newY but still have to
    // measure from the pointer's own movement.
    const LONG dx = t->newX - t->oldX, dy = t->newY - t->oldY;
    // Without any travel nothing snaps, so a mere click beside a guide does not shift the object.
    if (!(qualifier & HDLQ_CONTROL) && snapping(rc) && (dx || dy)) {
        if (t->constraint != DTC_VERTICAL) {
            for (LONG i = 0; i < count; ++i) {
                LONG hit = 0;
                const LONG s = hdl_SnapToGuideX(rc, points[i].x + dx, &hit);
                if (hit) {
                    // The target is set so that this point lands on the guide: a point at 100 with
                    // travel 50 and a guide at 160 makes the travel 60. The first point to hit
                    // decides for the whole object.
                    t->newX = s - points[i].x + t->oldX;
                    break;
                }
            }
        }
        if (t->constraint != DTC_HORIZONTAL) {
            for (LONG i = 0; i < count; ++i) {
                LONG hit = 0;
                const LONG s = hdl_SnapToGuideY(rc, points[i].y + dy, &hit);
                if (hit) {
                    t->newY = s - points[i].y + t->oldY;
                    break;
                }
            }
        }
    }
    if (qualifier & HDLQ_CONTROL) {
        // The grid applies to where the anchor ends up, not to the pointer, so the object keeps
        // its grip offset. If anchor 100 with travel 30 snaps to 144, the travel becomes 44.
        if (t->constraint != DTC_VERTICAL) t->newX = t->oldX + (rc_SnapToGrid(rc, t->anchorX + dx) - t->anchorX);
        if (t->constraint != DTC_HORIZONTAL) t->newY = t->oldY + (rc_SnapToGrid(rc, t->anchorY + dy) - t->anchorY);
    }
    // The locked axis is reset last, because the pointer's sideways drift is still in the target
    // up to here.
    if (t->constraint == DTC_HORIZONTAL) t->newY = t->oldY;
    if (t->constraint == DTC_VERTICAL) t->newX = t->oldX;
    return 0;
}

// Works on the vector from the anchor to the target and writes it back at the end. The early
// returns leave the transform as it was, with 0 where there is nothing to constrain and 1 for a
// constraint that is no resize.
LONG hdl_ConstrainResize(APTR o, struct GeoTransform *t) {
    const LONG w = LONG(dob_Get(o, DOBA_Width)), h = LONG(dob_Get(o, DOBA_Height));
    // the proportions of whoever answers the size (groups, pictures, text blocks), else 1:1
    LONG size[2] = {0, 0};
    const struct TagItem tags[] = {{DOBA_Size, IPTR(size)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    DoShellMethodA(o, &get);
    LONG gw = size[0], gh = size[1];
    // Only a size that is zero both ways becomes 1:1; a single zero stays and is caught in the
    // cases below before it can divide.
    if (!gw && !gh) gw = gh = 1;
    int64_t rx = int64_t(t->newX) - t->anchorX, ry = int64_t(t->newY) - t->anchorY;
    switch (t->constraint) {
    case DTC_NONE: return 0;
    case DTC_PROPORTION: {
        int64_t s = gw;
        const int64_t sx = int64_t(t->oldX) - t->anchorX, sy = int64_t(t->oldY) - t->anchorY;
        // The sign follows the diagonal on which the handle started, so a top right or bottom left
        // corner is held to the falling or rising line it belongs to.
        if ((sx < 0) != (sy < 0)) s = -s;
        if (!s || !gh) return 0;   // a size of 0 keeps no proportion
        // Averages the pointer's x with the x its y would ask for. For a size of 200 by 100 and a
        // vector of 300, 100, that is (200 + 300) / 2 = 250, and ry becomes 125.
        rx = ((ry * s) / gh + rx) / 2;
        ry = (gh * rx) / s;
        break;
    }
    case DTC_SIDES:
        if (!gw) return 0;
        // The anchor is the middle of the opposite side, so only half the matching height is
        // wanted: rx 300 at 200 by 100 gives 75.
        ry = divide(int64_t(gh) * rx, int64_t(gw) * 2);
        // A side handle starts level with its anchor, so the start point gets half the height as a
        // vertical distance. Its sign follows rx, as that of ry does, which keeps the vertical
        // scale positive.
        t->oldY += (t->anchorX + rx > t->anchorX) ? (h >> 1) : -(h >> 1);
        break;
    case DTC_TOPBOTTOM:
        if (!gh) return 0;
        rx = divide(int64_t(gw) * ry, int64_t(gh) * 2);
        t->oldX += (t->anchorY + ry > t->anchorY) ? (w >> 1) : -(w >> 1);
        break;
    case DTC_45DEGREES: {
        const int64_t a = rx < 0 ? -rx : rx, b = ry < 0 ? -ry : ry;
        // A vector three times as long one way as the other becomes level or upright: 90, 30 turns
        // into 90, 0, while 80, 30 goes on to the diagonal as 30, 30.
        if (a >= 3 * b) {
            ry = 0;
        } else if (b >= 3 * a) {
            rx = 0;
        } else if ((rx < 0) == (ry < 0)) {
            const int64_t m = a < b ? a : b;   // both become the one nearer to zero
            rx = rx < 0 ? -m : m;
            ry = ry < 0 ? -m : m;
        } else {
            const int64_t m = a < b ? a : b;
            // With opposite signs the shorter length is used as well: 80, -30 becomes 30, -30.
            ry = ry < 0 ? -m : m;
            rx = -ry;
        }
        break;
    }
    default: return 1;
    }
    t->newX = LONG(t->anchorX + rx);
    t->newY = LONG(t->anchorY + ry);
    return 0;
}

LONG hdl_BeginTransform(APTR o, const struct GeoPoint *p, LONG count, struct GeoTransform *t, LONG handle,
                        UWORD qualifier) {
    struct RenderContext *rc = dob_Render(object(o));
    // The corners run top left, top right, bottom right, bottom left, and all four are needed.
    if (count < 4) return 1;
    if (handle == HDL_INSIDE) {
        t->anchorX = p[0].x;
        t->anchorY = p[0].y;
        return hdl_BeginMove(rc, p, count, t, qualifier);
    }
    // Cleared only after the inside branch, because a move relies on the axis lock of the previous
    // call.
    t->constraint = DTC_NONE;
    switch (handle) {
    case HDL_TOPLEFT: setStartAnchor(t, p[0], p[2]); break;
    case HDL_TOPRIGHT: setStartAnchor(t, p[1], p[3]); break;
    case HDL_BOTLEFT: setStartAnchor(t, p[3], p[1]); break;
    case HDL_BOTRIGHT: setStartAnchor(t, p[2], p[0]); break;
    case HDL_TOP: setStartAnchor(t, mid(p[0], p[1]), mid(p[2], p[3])); break;
    case HDL_BOTTOM: setStartAnchor(t, mid(p[2], p[3]), mid(p[0], p[1])); break;
    case HDL_LEFT: setStartAnchor(t, mid(p[3], p[0]), mid(p[1], p[2])); break;
    case HDL_RIGHT: setStartAnchor(t, mid(p[1], p[2]), mid(p[3], p[0])); break;
    default: return 1;
    }
    const UWORD flags = object(o)->do_Flags;
    // When the object is pending or does not turn, Alt is ignored and the handle resizes.
    if (!(flags & DOBF_PENDING) && (flags & DOBF_TURNS) && (qualifier & HDLQ_ALT)) {
        // The middle of a diagonal is the centre even when the four corners are turned.
        const struct GeoPoint c = mid(p[0], p[2]);
        t->anchorX = c.x;
        t->anchorY = c.y;
        return hdl_BeginRotate(t, qualifier);
    }
    t->mode = DTM_RESIZE;
    if (qualifier & HDLQ_SHIFT) {
        t->constraint = DTC_PROPORTION;
        if ((handle & 0xF0) == 0x40) t->constraint = DTC_SIDES;
        else if ((handle & 0x0F) == 0x04) t->constraint = DTC_TOPBOTTOM;
    }
    snapTarget(rc, t, qualifier);
    return hdl_ConstrainResize(o, t);
}

LONG hdl_BeginLineTransform(APTR o, const struct GeoPoint *p, LONG count, struct GeoTransform *t, LONG handle,
                            UWORD qualifier) {
    struct RenderContext *rc = dob_Render(object(o));
    if (count < 2) return 1;
    if (handle == HDL_INSIDE) {
        t->anchorX = p[0].x;
        t->anchorY = p[0].y;
        return hdl_BeginMove(rc, p, count, t, qualifier);
    }
    t->constraint = DTC_NONE;
    if (handle == HDL_LINESTART) setStartAnchor(t, p[0], p[1]);
    else if (handle == HDL_LINEEND) setStartAnchor(t, p[1], p[0]);
    else return 1;
    const UWORD flags = object(o)->do_Flags;
    if ((qualifier & HDLQ_ALT) && !(flags & DOBF_PENDING)) {
        const struct GeoPoint c = mid(p[0], p[1]);
        t->anchorX = c.x;
        t->anchorY = c.y;
        return hdl_BeginRotate(t, qualifier);
    }
    t->mode = DTM_RESIZE;
    // An object flagged as constrained keeps to level, upright or diagonal without Shift.
    if ((flags & DOBF_CONSTRAINED) || (qualifier & HDLQ_SHIFT)) t->constraint = DTC_45DEGREES;
    snapTarget(rc, t, qualifier);
    return hdl_ConstrainResize(o, t);
}

LONG hdl_BeginPathTransform(APTR o, const struct GeoPoint *p, LONG count, struct GeoTransform *t, LONG handle,
                            UWORD qualifier) {
    struct RenderContext *rc = dob_Render(object(o));
    struct Rect32 bounds;
    geo_BoundPoints(p, count, &bounds);
    t->constraint = DTC_NONE;
    // Point handles are numbered upwards from HDL_POINT, so the difference is the index into p.
    if (handle < HDL_POINT || handle - HDL_POINT >= count) return 1;
    t->oldX = p[handle - HDL_POINT].x;
    t->oldY = p[handle - HDL_POINT].y;
    const struct GeoPoint centre = {bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
    if (qualifier & HDLQ_ALT) {
        t->anchorX = centre.x;
        t->anchorY = centre.y;
        return hdl_BeginRotate(t, qualifier);
    }
    if (!(qualifier & HDLQ_SHIFT)) {
        // Only the target is snapped here; with no constraint set, the call below returns 0 at
        // once and the anchor stays unset.
        t->mode = DTM_NONE;   // the drawing moves the point itself
        snapTarget(rc, t, qualifier);
        return hdl_ConstrainResize(o, t);
    }
    t->mode = DTM_RESIZE;
    t->anchorX = centre.x;
    t->anchorY = centre.y;
    // With Shift the whole path scales about the centre of its bounds. Control then means
    // proportion instead of the grid, and the target is not snapped.
    if (qualifier & HDLQ_CONTROL) t->constraint = DTC_PROPORTION;
    return hdl_ConstrainResize(o, t);
}
