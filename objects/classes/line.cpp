// "line.dob": the line keeps its end points apart from the root's rectangle, which is the bounding box of the
// thick line (arrowhead and run-around distance included). On screen and on the printer device the line is its
// outline polygon filled.
#include "objects/line.h"

#include "../docroot.h"

#include "app/pens.h"
#include "graphics/path.h"
#include "graphics/raster.h"
#include "graphics/render.h"
#include "objects/handles.h"
#include "objects/registry.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "objects/memberindex.h"
#include "pending/printing.h"
#include "print/psjob.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <cstdint>

namespace {

using dob::super;

// the undo block: the fields from the start point to the run-around distance
constexpr ULONG kStateSize = offsetof(struct LineData, ld_Path);

struct LineData *dataOf(struct ShellClass *cl, APTR o) {
    return static_cast<struct LineData *>(SHELL_INST_DATA(cl, o));
}

// cosine = width / L, sine = height / L; products in 64 bits, each quotient truncated on its own
void turn(struct GeoPoint *p, LONG count, LONG width, LONG height, LONG len) {
    for (LONG i = 0; i < count; ++i) {
        // Both old coordinates are read before either is written, because the second assignment
        // still needs the x that the first one has replaced.
        const int64_t x = p[i].x, y = p[i].y;
        // For a line of 300 by 400 with length 500, the point (500, 0) becomes 300 * 500 / 500 =
        // 300 and 400 * 500 / 500 = 400, so the far end of the flat layout lands on the line's
        // end. The length must not be 0, which line_Length sees to.
        p[i].x = LONG(int64_t(width) * x / len - int64_t(height) * y / len);
        p[i].y = LONG(int64_t(height) * x / len + int64_t(width) * y / len);
    }
}

// the frame's steps take the instance data as it hands it
void flushCache(struct DocObject *o, void *data, SIPTR level) {
    auto *d = static_cast<struct LineData *>(data);
    // The level is compared unsigned: -1 turns into the largest value and flushes just as 4 does,
    // while 0 to 3 keep both caches.
    if (ULONG(level) <= 3) return;
    struct RenderContext *rc = dob_Render(o);
    if (o->do_Outline) {
        rc_FreePointArray(rc, o->do_Outline);
        o->do_Outline = nullptr;
    }
    // The free needs the byte count stored with the path, so pointer and size are cleared
    // together. The null pointer is what makes buildPath build again.
    if (d->ld_Path) {
        rc_Free(rc, d->ld_Path, ULONG(d->ld_PathSize));
        d->ld_Path = nullptr;
        d->ld_PathSize = 0;
    }
}

void updateBounds(struct DocObject *o, void *data) {
    auto *d = static_cast<struct LineData *>(data);
    // The thick line is laid flat along the x axis from (0, 0), its corners are turned into the
    // line's direction, and only then the start point is added to their bounding box, so the turn
    // is about the start.
    const LONG len = line_Length(d->ld_Width, d->ld_Height);
    LONG t = d->ld_Weight;
    // The arrowhead is three times the weight across, with 15 as the least weight, to agree with
    // the head in buildPath: weight 10 gives 45 and weight 20 gives 60. Without weight no head is
    // drawn, so none is counted.
    if (d->ld_Arrow && t) t = 3 * (t > 15 ? t : 15);
    // An odd thickness is split without losing a unit: 5 gives 2 above the axis and 5 - 2 = 3
    // below it.
    const LONG h1 = t >> 1;
    struct GeoPoint c[4] = {{0, -h1}, {len, -h1}, {len, t - h1}, {0, t - h1}};
    turn(c, 4, d->ld_Width, d->ld_Height, len);
    struct Rect32 r;
    geo_BoundPoints(c, 4, &r);
    if (d->ld_WrapMode) geo_InflateRect(&r, 2 * d->ld_WrapDistance);
    r.x += d->ld_X;
    r.y += d->ld_Y;
    // A horizontal or vertical line without weight has a bounding box with no height or no width;
    // each side is kept at 1 or more.
    if (!r.w) r.w = 1;
    if (!r.h) r.h = 1;
    dob_SetRect(o, &r);
    dob_SetDevRectFrom(o, &r, 3, 7);
}

struct dob::CommonFields fields(void *data) {
    auto *d = static_cast<struct LineData *>(data);
    // The frame reads and writes the common attributes through these addresses. Width and height
    // are the signed way from start to end here, not an extent. The last place, where a shape has
    // its fill colour, stays null.
    return {&d->ld_X, &d->ld_Y, &d->ld_Width, &d->ld_Height, &d->ld_WrapMode, &d->ld_WrapDistance, &d->ld_Colour,
            nullptr};
}

ULONG setOwn(struct DocObject *, void *data, const struct TagItem *t) {
    auto *d = static_cast<struct LineData *>(data);
    const IPTR v = t->ti_Data;
    switch (t->ti_Tag) {
    case DOBA_LineWeight: d->ld_Weight = WORD(v & 0xFFFF); break;
    // Variants other than 0 are folded to 1, so getOwn reports 0 or 1 whatever number was set.
    case DOBA_ShapeVariant: d->ld_Arrow = v ? 1 : 0; break;
    default: break;
    }
    return 0;
}

struct PointArray *outline(struct DocObject *o, void *data) {
    auto *d = static_cast<struct LineData *>(data);
    struct RenderContext *rc = dob_Render(o);
    // Two points mark the line's own outline; an array with another count is freed and replaced.
    if (o->do_Outline && o->do_Outline->pa_Count == 2) return o->do_Outline;
    if (o->do_Outline) {
        rc_FreePointArray(rc, o->do_Outline);
        o->do_Outline = nullptr;
    }
    if (!rc) return nullptr;
    struct PointArray *pa = rc_NewPointArray(rc, 2);
    if (!pa) return nullptr;
    // The end is the start plus the signed size: from (100, 200) with width -30 and height 40 the
    // second point is (70, 240).
    pa->pa_Doc[0] = {d->ld_X, d->ld_Y};
    pa->pa_Doc[1] = {d->ld_X + d->ld_Width, d->ld_Y + d->ld_Height};
    o->do_Outline = pa;
    return pa;
}

bool getOwn(struct DocObject *o, void *data, ULONG tag, UQUAD *store) {
    auto *d = static_cast<struct LineData *>(data);
    switch (tag) {
    // The caller gets the cached array itself, which the object keeps and which flushCache frees
    // from level 4 up.
    case DOBA_Outline: *store = UQUAD(IPTR(outline(o, d))); return true;
    // The cast to an unsigned word keeps a value with its top bit set from filling the upper bits
    // of the 64-bit store.
    case DOBA_LineWeight: *store = UWORD(d->ld_Weight); return true;
    case DOBA_ShapeVariant:
    case LINEA_Arrow: *store = d->ld_Arrow; return true;
    case DOBA_SettingsKind: *store = SK_LINE; return true;
    case DOBA_Type: *store = OT_LINE; return true;
    default: return false;
    }
}

// The outline polygon relative to the start point: eighths of a device pixel on screen and on the printer
// device, 1/720 inch for a PostScript or PDF job.
bool buildPath(struct DocObject *o, struct LineData *d) {
    // A cached path is taken as it stands, in the unit it was built in. Going from device to job
    // output or back, or changing the geometry, therefore needs a flush at level 4 first.
    if (d->ld_Path) return true;
    struct RenderContext *rc = dob_Render(o);
    if (!rc) return false;
    // This is the render context's working path, reset for each build; the finished outline is
    // copied out of it at the end.
    struct PathBuffer *path = rc_ResetPath(rc);
    const bool job = rc_IsPrintingPS(rc) || rc_IsPrintingPDF(rc);
    const LONG w = d->ld_Width, h = d->ld_Height;
    bool ok = true;
    if (!d->ld_Weight) {
        LONG ex = w, ey = h;
        if (!job) {
            // The end is rounded to a whole pixel and then counted in eighths: a width of 104 at
            // 72 pixels per inch is 10.4 pixels, rounded to 10 and stored as 80.
            ex = geo_MulDivRound(w, rc->rc_XRes, 720) * 8;
            ey = geo_MulDivRound(h, rc->rc_YRes, 720) * 8;
        }
        // Going to the end and back gives a closed path without area, the form a line without
        // weight has.
        ok = path_MoveTo(rc, path, 0, 0) && path_LineTo(rc, path, ex, ey) && path_LineTo(rc, path, 0, 0);
    } else {
        const LONG len = line_Length(w, h);
        // The flat layout is in eighths of a document unit, so half of an odd weight stays exact:
        // weight 5 is 40 eighths, 20 to each side.
        const int64_t l8 = int64_t(len) * 8;
        const LONG w8 = 8 * d->ld_Weight;
        struct GeoPoint p[8];
        LONG n;
        if (!d->ld_Arrow) {
            n = 4;
            p[0] = {0, (-w8) >> 1};
            p[1] = {LONG(l8), (-w8) >> 1};
            p[2] = {LONG(l8), w8 >> 1};
            p[3] = {0, w8 >> 1};
            // The entry after the last corner is no corner but the vector along the shaft. It is
            // turned and scaled with the others and later places the far ends of both long sides.
            p[4] = {LONG(l8), 0};
        } else {
            n = 7;
            // The head is 4.5 times the weight long and reaches 1.5 times the weight to each side,
            // with a weight of at least 15 (120 eighths). Weight 10 gives a head 540 eighths long
            // and 180 to each side.
            const LONG a = w8 > 120 ? w8 : 120, a3 = a * 3 / 2, a9 = a * 9 / 2;
            const LONG base = LONG(l8 - a9);
            p[0] = {0, (-w8) >> 1};
            p[1] = {base, (-w8) >> 1};
            p[2] = {base, -a3};
            p[3] = {LONG(l8), 0};
            p[4] = {base, a3};
            p[5] = {base, w8 >> 1};
            p[6] = {0, w8 >> 1};
            p[7] = {base, 0};
        }
        // One more than n points are turned, so that the shaft vector at p[n] gets the same
        // direction as the corners.
        turn(p, n + 1, w, h, len);
        if (!job) {
            for (LONG i = 0; i <= n; ++i) {
                p[i].x = LONG(int64_t(p[i].x) * rc->rc_XRes / 720);
                p[i].y = LONG(int64_t(p[i].y) * rc->rc_YRes / 720);
            }
            struct GeoPoint &a = p[0], &b = p[n - 1];
            // The first and the last corner are the two sides at the start. At 72 pixels per inch
            // weight 1 puts them 4 eighths from the axis, 4 * 72 / 720 truncates to 0, and both
            // meet in one point.
            if (a.x == b.x && a.y == b.y) {   // no thickness at this resolution: one eighth to each side
                const LONG aw = w < 0 ? -w : w, ah = h < 0 ? -h : h;
                // A mostly horizontal line is widened in y, any other in x. The signs repeat what
                // turn does with the first side: for a positive width it lies at the smaller y,
                // for a positive height at the larger x.
                if (aw > ah) {
                    const LONG s = w > 0 ? 1 : -1;
                    a.y -= s;
                    b.y += s;
                } else {
                    const LONG s = h > 0 ? 1 : -1;
                    a.x += s;
                    b.x -= s;
                }
            }
            // The shaft vector is rounded to whole pixels, that is to multiples of 8: 83 becomes
            // 80 and 84 becomes 88.
            p[n].x = (p[n].x + 4) & ~7;
            p[n].y = (p[n].y + 4) & ~7;
            // Both long sides get their far end by adding the same vector, so they stay parallel
            // and equally long; scaled one by one, truncation could set them apart.
            p[1] = {p[0].x + p[n].x, p[0].y + p[n].y};
            if (d->ld_Arrow) p[5] = {p[6].x + p[n].x, p[6].y + p[n].y};
            else p[2] = {p[3].x + p[n].x, p[3].y + p[n].y};
        } else {
            // A job takes whole document units, so the eighths are rounded off here: 20 becomes 24
            // >> 3 = 3.
            for (LONG i = 0; i <= n; ++i) p[i] = {(p[i].x + 4) >> 3, (p[i].y + 4) >> 3};
        }
        ok = path_MoveTo(rc, path, p[0].x, p[0].y);
        for (LONG i = 1; ok && i < n; ++i) ok = path_LineTo(rc, path, p[i].x, p[i].y);
        ok = ok && path_LineTo(rc, path, p[0].x, p[0].y);
    }
    ok = ok && path_Close(rc, path);
    if (!ok) return false;
    d->ld_Path = path_Copy(rc, path);
    if (!d->ld_Path) return false;
    // The length counts words of two bytes and the size is kept in bytes for the free; users of
    // the path halve it again.
    d->ld_PathSize = path->pb_Length * 2;
    return true;
}

IPTR draw(struct DocObject *o, struct LineData *d, struct dobDraw *msg) {
    if (!buildPath(o, d)) return 1;
    struct RenderContext *rc = dob_Render(o);
    // The path is relative to the start point, so the start is worked out in whole pixels and
    // taken off the area instead of being added to each path point.
    const LONG sx = LONG(int64_t(rc->rc_XRes) * d->ld_X / 720), sy = LONG(int64_t(rc->rc_YRes) * d->ld_Y / 720);
    struct Rect32 &area = msg->dd_Area;
    area.x -= sx;
    area.y -= sy;
    if (struct EdgeTable *table = rc_EdgeTableFor(rc, &area)) {
        table->et_FillPen = (rc->rc_Flags & RC_PRINTING) ? rc_Colour12(rc, d->ld_Colour)
                                                          : ULONG(ctm_GetPen(rc->rc_Window, d->ld_Colour));
        path_ToEdges(rc, table, d->ld_Path, d->ld_PathSize / 2);
        ras_FillSpans(table, msg->dd_RPort, &area, &msg->dd_Dest);
        ras_FreeEdges(table);
    }
    // The area belongs to the message, so it is put back even when there was no edge table and
    // nothing was filled.
    area.x += sx;
    area.y += sy;
    return 1;
}

// PostScript: a plain line as a stroked segment in its colour and weight, the line width and colour saved and
// restored around it; an arrowed line as its outline filled. A line without weight writes nothing.
IPTR printPS(struct DocObject *o, struct LineData *d, struct dobPrintPS *msg) {
    auto *job = static_cast<struct PSJob *>(msg->dp_Job);
    if (!d->ld_Weight || !job) return 0;
    if (d->ld_Arrow) {
        if (buildPath(o, d)) psp_DrawObject(o, msg, d->ld_Path, d->ld_PathSize / 2);
        return 0;
    }
    const struct Rect32 &page = msg->dp_Clip;
    const auto S = [](const char *t) { return reinterpret_cast<CONST_STRPTR>(t); };
    // The old width and colour wait on the PostScript stack, the colour on top, so the end has to
    // restore the colour first and the width after it.
    ps_Puts(job, S("clw "));
    ps_Puts(job, S("crgb "));
    ps_SetColour(job, rc_Colour12(dob_Render(o), d->ld_Colour));
    ps_PutFixed(job, d->ld_Weight, 10);
    ps_Puts(job, S("slw "));
    ps_PutFixed(job, d->ld_X - page.x, 10);
    // PostScript counts y upwards from the foot of the page: with a page from 0 to 7920 a start at
    // 720 goes out as 7200, in tenths of a point.
    ps_PutFixed(job, page.y + page.h - d->ld_Y, 10);
    ps_Puts(job, S("m "));
    ps_PutFixed(job, d->ld_X + d->ld_Width - page.x, 10);
    ps_PutFixed(job, page.y + page.h - d->ld_Y - d->ld_Height, 10);
    ps_Puts(job, S("l st srgb "));
    ps_Puts(job, S("slw\n"));
    return 0;
}

// PDF: a plain line stroked at its weight in whole points (at least 1), from its start relative to the page;
// an arrowed line's outline to the path output. A line without weight writes nothing.
IPTR printPDF(struct DocObject *o, struct LineData *d, struct dobPrintPDF *msg) {
    if (!d->ld_Weight) return 0;
    struct RenderContext *rc = dob_Render(o);
    if (d->ld_Arrow) {
        if (buildPath(o, d)) pdf_DrawObject(o, msg, d->ld_Path, d->ld_PathSize / 2);
        return 0;
    }
    // The division drops the fraction: weight 25 is stroked at 2 points, weight 5 would be 0 and
    // is raised to 1.
    const LONG points = d->ld_Weight / 10;
    pdf_SetStrokeColour(rc, rc_Colour12(rc, d->ld_Colour));
    pdf_SetLineWidth(rc, points > 1 ? points : 1);
    pdf_MoveTo(rc, d->ld_X - msg->dp_Clip.x, d->ld_Y - msg->dp_Clip.y);
    // The end is handed over as the way from the start, where printPS writes a point on the page.
    // The y here is not turned over either.
    pdf_LineTo(rc, d->ld_Width, d->ld_Height);
    pdf_Stroke(rc);
    return 0;
}

bool inside(const struct Rect32 &r, const struct GeoPoint &p) {
    // The right and bottom edges are outside: a rectangle from 10 with width 7 holds 16 but not
    // 17.
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

IPTR hitTest(struct DocObject *o, struct LineData *d, struct dobHitTest *msg) {
    // A pending line answers with its end handle wherever the point is, ahead of all geometry.
    if (o->do_Flags & DOBF_PENDING) return HDL_LINEEND;
    const struct GeoPoint &pt = msg->dh_Dev;
    if (!inside(o->do_DevRect, pt)) return 0;
    struct Rect32 seg = {d->ld_X, d->ld_Y, d->ld_Width, d->ld_Height};
    struct RenderContext *rc = dob_Render(o);
    if (rc) rc_DocToDevice(rc, &seg);
    const struct GeoPoint s = {seg.x, seg.y}, e = {seg.x + seg.w, seg.y + seg.h};
    // The probe is a square of 7 pixels with the pointer in its middle: for 50 it covers 47 to 53.
    const struct Rect32 probe = {pt.x - 3, pt.y - 3, 7, 7};
    // The end is tested before the start, so on a line short enough to have both in the probe the
    // end wins.
    if (inside(probe, e)) return HDL_LINEEND;
    if (inside(probe, s)) return HDL_LINESTART;
    struct Rect32 clipped;
    // The body is tested along the centre line, so a greater weight does not widen the target
    // beyond the probe.
    return geo_ClipLine(&probe, &seg, &clipped) ? HDL_INSIDE : 0;
}

IPTR drawHandles(struct DocObject *o, struct LineData *d, struct dobDrawHandles *msg) {
    struct Rect32 grown, meet;
    geo_InflatedCopy(&grown, &o->do_DevRect, 7);
    if (!geo_IntersectRect(&grown, &msg->dh_Visible, &meet)) return 0;
    struct PointArray *pa = outline(o, d);
    if (!pa) return 0;
    // The device copy may still hold points from a drag or an earlier scaling, so it is filled
    // from the document points before it is scaled.
    rc_CopyPoints(pa);
    hdl_DrawHandles(rc_ScalePoints(dob_Render(o), pa), 2, msg->dh_RPort, &msg->dh_Visible, &msg->dh_Origin);
    return 0;
}

IPTR dragStart(struct DocObject *o, struct LineData *d, struct dobDragStart *msg) {
    struct DragState *drag = msg->ds_Drag;
    if (!drag || drag->ds_Handle >= 0x100) return 1;
    struct PointArray *pa = outline(o, d);
    if (!pa) return 0;
    const UWORD qualifier = msg->ds_Event ? msg->ds_Event->Qualifier : 0;
    return IPTR(hdl_BeginLineTransform(o, pa->pa_Doc, 2, &drag->ds_Transform, drag->ds_Handle, qualifier));
}

// The working copy of the end points: the outline's document points as the drag moves them.
struct GeoPoint *working(struct DocObject *o, struct PointArray *pa, struct DragState *drag) {
    struct GeoPoint *p = rc_CopyPoints(pa);
    const struct GeoTransform &tf = drag->ds_Transform;
    // When this line is the one held, only the gripped end goes to the target and the other stays.
    // A move, a rotation or a drag led by another object transforms both ends alike.
    if (drag->ds_Object == o && tf.mode != DTM_MOVE && tf.mode != DTM_ROTATE) {
        const struct GeoPoint target = {tf.newX, tf.newY};
        if (drag->ds_Handle == HDL_LINESTART) p[0] = target;
        else if (drag->ds_Handle == HDL_LINEEND) p[1] = target;
    } else {
        geo_TransformPoints(p, 2, &tf);
    }
    return p;
}

IPTR dragMove(struct DocObject *o, struct LineData *d, struct dobDrag *msg) {
    struct DragState *drag = msg->dd_Drag;
    struct PointArray *pa = outline(o, d);
    if (!drag || !pa) return 0;
    // The working copy is brought up to date even when another object leads the drag, because
    // drawDrag shows what is left in it.
    struct GeoPoint *p = working(o, pa, drag);
    if (drag->ds_Object == o) ptr_DrawOutline(dob_Render(o), drag, &p[0], &p[1]);
    return 0;
}

IPTR drawDrag(struct DocObject *o, struct LineData *d, struct dobDrawHandles *msg) {
    struct PointArray *pa = outline(o, d);
    if (!pa) return 0;
    // The points are not copied afresh here as in drawHandles, since that would put the resting
    // line in place of the dragged one.
    hdl_DrawPolyline(rc_ScalePoints(dob_Render(o), pa), 2, msg->dh_RPort, &msg->dh_Visible, &msg->dh_Origin, FALSE);
    return 0;
}

// The drawn feedback leaves the device copy in pixels: the end takes the working points afresh.
IPTR dragEnd(struct DocObject *o, struct LineData *d, struct dobDrag *msg) {
    struct PointArray *pa = outline(o, d);
    if (!pa || !msg->dd_Drag) return 0;
    const struct GeoPoint *p = working(o, pa, msg->dd_Drag);
    const struct GeoPoint p0 = p[0], p1 = p[1];
    const struct TagItem tags[] = {{DOBA_Left, IPTR(p0.x)},
                                   {DOBA_Top, IPTR(p0.y)},
                                   {DOBA_Width, IPTR(p1.x - p0.x)},
                                   {DOBA_Height, IPTR(p1.y - p0.y)},
                                   {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
    return 0;
}

const struct dob::ClassFrame kFrame = {false, fields, setOwn, getOwn, nullptr, flushCache, updateBounds, outline,
                                       kStateSize};

} // namespace

LONG line_Length(LONG width, LONG height) {
    const int64_t w = width, h = height;
    // The root is found bit by bit from the highest power of four not above the sum. For 3 and 4
    // the sum is 25: bit 16 leaves 9 with r = 16, bit 4 does not fit and halves r to 8, bit 1 fits
    // and gives r = 5.
    uint64_t n = uint64_t(w * w) + uint64_t(h * h), r = 0, bit = uint64_t(1) << 62;
    while (bit > n) bit >>= 2;
    for (; bit; bit >>= 2) {
        if (n >= r + bit) {
            n -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
    }
    // A line without extent gets length 1, because turn divides by the result.
    return r ? LONG(r) : 1;
}

struct ShellClass *line_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(LINE_CLASS, DOCOBJECT_CLASS, sizeof(struct LineData), line_DoMethod, base);
}

IPTR line_DoMethod(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    IPTR result;
    // The frame has the first turn with the steps listed in kFrame; a method it does not finish
    // goes on to the switch, and what the switch does not know goes to the superclass.
    if (dob::runFrame(kFrame, cl, object, message, &result)) return result;
    auto *o = static_cast<struct DocObject *>(object);
    struct LineData *d = dataOf(cl, object);
    switch (static_cast<struct ShellMsg *>(message)->MethodID) {
    case DOBM_DRAW: return draw(o, d, static_cast<struct dobDraw *>(message));
    case DOBM_PRINTPS: return printPS(o, d, static_cast<struct dobPrintPS *>(message));
    case DOBM_PRINTPDF: return printPDF(o, d, static_cast<struct dobPrintPDF *>(message));
    case DOBM_HITTEST: return hitTest(o, d, static_cast<struct dobHitTest *>(message));
    case DOBM_DRAWHANDLES: return drawHandles(o, d, static_cast<struct dobDrawHandles *>(message));
    case DOBM_DRAGSTART: return dragStart(o, d, static_cast<struct dobDragStart *>(message));
    case DOBM_DRAGMOVE: return dragMove(o, d, static_cast<struct dobDrag *>(message));
    case DOBM_DRAWDRAG: return drawDrag(o, d, static_cast<struct dobDrawHandles *>(message));
    case DOBM_DRAGEND: return dragEnd(o, d, static_cast<struct dobDrag *>(message));
    default: return super(cl, object, message);
    }
}
