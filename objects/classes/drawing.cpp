// "draw.dob": attributes, the outline of origin and points, bounds, the cached path (eighths of a device pixel,
// 1/720 inch during a PostScript or PDF job), band drawing, output and contour run-around; the dispatcher.
#include "drawint.h"

#include "../docroot.h"

#include "app/pens.h"
#include "graphics/path.h"
#include "graphics/raster.h"
#include "graphics/render.h"
#include "graphics/stroke.h"
#include "objects/registry.h"
#include "objects/memberindex.h"
#include "pending/printing.h"
#include "print/psjob.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace drawcls {

using dob::super;

// Turns an encoded block of points, kept relative to an origin in 1/720 inch, into pixels, print
// output and text run-around. Two caches hang off that block: the outline serves the bounds, the
// path serves drawing, printing and contour wrap, and both are built when first asked for.
// Messages enter at draw_DoMethod, where the shared frame gets the first chance through the
// functions in kFrame and the switch takes the rest. New points or a new origin need flushCache
// above level 3 first and updateBounds second, or the bounds come from the old outline.
struct DrawData *dataOf(struct ShellClass *cl, APTR o) { return static_cast<struct DrawData *>(SHELL_INST_DATA(cl, o)); }

namespace {

// The two branches answer in different kinds of value, a 12-bit colour for a printer and a pen
// number for the window, so a result must not be kept across a change of target.
ULONG penOf(struct RenderContext *rc, LONG colour) {
    return (rc->rc_Flags & RC_PRINTING) ? rc_Colour12(rc, colour) : ULONG(ctm_GetPen(rc->rc_Window, colour));
}

// The cached path carries no note of its unit; buildPath and contourSpan both rely on this one
// test to agree on it.
bool inJob(struct RenderContext *rc) { return rc_IsPrintingPS(rc) || rc_IsPrintingPDF(rc); }

// rc_Free needs the size the block was allocated with, so pointer and size are set and cleared as
// a pair.
void freePoints(struct RenderContext *rc, struct DrawData *d) {
    if (d->dr_Points && rc) rc_Free(rc, d->dr_Points, ULONG(d->dr_PointsSize));
    d->dr_Points = nullptr;
    d->dr_PointsSize = 0;
}

// A path of the point data into path (emptied first), in the unit asked.
bool pathInto(struct RenderContext *rc, struct DrawData *d, struct PathBuffer *path, LONG unit) {
    path_Empty(path);
    // Filled without the closed flag asks for closing, since a fill needs a closed area; filled
    // with the flag set, or not filled at all, passes FALSE.
    const BOOL close = d->dr_Filled && !(d->dr_Flags & DRAWF_CLOSED);
    return draw_PathFromPoints(rc, d->dr_Points, path, unit, close) == 0;
}

// The path cache, built when missing: FALSE without points, or when the path did not fit.
bool buildPath(struct DocObject *o, struct DrawData *d) {
    // A cached path is returned before the points are looked at, so a change of points shows only
    // after a flush.
    if (d->dr_Path) return true;
    struct RenderContext *rc = dob_Render(o);
    if (!rc || !d->dr_Points) return false;
    // This buffer belongs to the render context and is reused, hence the private copy below.
    struct PathBuffer *path = rc_ResetPath(rc);
    if (!pathInto(rc, d, path, inJob(rc) ? DRAW_UNIT_DOC : DRAW_UNIT_DEVICE)) return false;
    d->dr_Path = path_Copy(rc, path);
    if (!d->dr_Path) return false;
    // Length counts 16-bit words and the size is in bytes: 120 words give 240, which flushCache
    // hands to rc_Free and the users halve again.
    d->dr_PathSize = path->pb_Length * 2;
    return true;
}

// The two null entries are width and height: a drawing stores neither, its size follows from the
// points.
struct dob::CommonFields fields(void *data) {
    auto *d = static_cast<struct DrawData *>(data);
    return {&d->dr_X,        &d->dr_Y,          nullptr,            nullptr,
            &d->dr_WrapMode, &d->dr_WrapDistance, &d->dr_LineColour, &d->dr_FillColour};
}

ULONG setOwn(struct DocObject *o, void *data, const struct TagItem *t) {
    auto *d = static_cast<struct DrawData *>(data);
    const IPTR v = t->ti_Data;
    switch (t->ti_Tag) {
    // The low 16 bits are taken as a signed number, so 0xFFFF is stored as -1.
    case DOBA_LineWeight: d->dr_Weight = WORD(v & 0xFFFF); break;
    // Just the low byte counts, with its sign: 255 is stored as -1 and still means filled, 256 is
    // stored as 0.
    case DOBA_Filled: d->dr_Filled = WORD(BYTE(v & 0xFF)); break;
    case DRAWA_Closed:
        if (v) d->dr_Flags |= DRAWF_CLOSED;
        else d->dr_Flags &= ~ULONG(DRAWF_CLOSED);
        break;
    case DRAWA_Path: {
        struct RenderContext *rc = dob_Render(o);
        // A null path leaves the present points alone and is no failure.
        if (!rc || !v) break;
        // The old points go before the conversion, so a path that fails to convert leaves the
        // drawing without any.
        freePoints(rc, d);
        struct DataStream s;
        InitDataStream(&rc->rc_Pool, &s);
        const bool ok = draw_PointsFromPath(rc, &s, reinterpret_cast<const struct PathBuffer *>(v)) == 0;
        if (!installStream(o, d, &s, ok)) return dob::SET_FAILED;
        break;
    }
    default: break;
    }
    return 0;
}

bool getOwn(struct DocObject *o, void *data, ULONG tag, UQUAD *store) {
    auto *d = static_cast<struct DrawData *>(data);
    switch (tag) {
    case DOBA_Outline: *store = UQUAD(IPTR(outline(o, d))); return true;
    // Widening through QUAD keeps the sign, so a negative value reads back negative from the
    // 64-bit store.
    case DOBA_LineWeight: *store = UQUAD(QUAD(d->dr_Weight)); return true;
    case DOBA_Filled: *store = UQUAD(QUAD(d->dr_Filled)); return true;
    // This is the live block, not a copy; the pointer goes stale when the points are replaced or
    // flushed.
    case DRAWA_Points: *store = UQUAD(IPTR(d->dr_Points)); return true;
    case DRAWA_PointsSize: *store = UQUAD(QUAD(d->dr_PointsSize)); return true;
    case DRAWA_Closed: *store = (d->dr_Flags & DRAWF_CLOSED) ? 1 : 0; return true;
    case DOBA_SettingsKind: *store = SK_SHAPE; return true;
    case DOBA_Type: *store = OT_DRAW; return true;
    default: return false;
    }
}

// Answers 1 whether or not there was anything to draw.
IPTR draw(struct DocObject *o, struct DrawData *d, struct dobDraw *msg) {
    if (!buildPath(o, d)) return 1;
    struct RenderContext *rc = dob_Render(o);
    // The path holds no origin, so the area is shifted instead and a move leaves the path cache
    // valid. At 300 dpi an origin of 360 becomes 150 pixels, and an area starting at 200 then
    // starts at 50 for the path.
    const LONG ox = geo_MulDivRound(d->dr_X, rc->rc_XRes, 720), oy = geo_MulDivRound(d->dr_Y, rc->rc_YRes, 720);
    struct Rect32 &area = msg->dd_Area;
    area.x -= ox;
    area.y -= oy;
    const LONG words = d->dr_PathSize / 2;
    // The fill comes first so that the outline lies on top of its edge; without memory for the
    // edge table the outline is still drawn.
    if (d->dr_Filled) {
        if (struct EdgeTable *table = rc_EdgeTableFor(rc, &area)) {
            table->et_FillPen = penOf(rc, d->dr_FillColour);
            path_ToEdges(rc, table, d->dr_Path, words);
            ras_FillSpans(table, msg->dd_RPort, &area, &msg->dd_Dest);
            ras_FreeEdges(table);
        }
    }
    if (d->dr_Weight)
        stroke_DrawPath(stroke_PenShape(rc, d->dr_Weight), d->dr_Path, words, penOf(rc, d->dr_LineColour),
                        msg->dd_RPort, &area, &msg->dd_Dest);
    // The area is part of the message, which a group sends on to its next member, so it must leave
    // here as it came.
    area.x += ox;
    area.y += oy;
    return 1;
}

// Run-around along the path: always in eighths of a device pixel, whatever unit the cache holds while a job
// prints, since the band and the answer are measured at the resolution.
IPTR contourSpan(struct ShellClass *cl, struct DocObject *o, struct DrawData *d, struct dobContourSpan *msg) {
    if (!(d->dr_WrapMode & DOBWRAP_CONTOUR)) return super(cl, o, msg);
    struct RenderContext *rc = dob_Render(o);
    if (!rc || !msg->dc_Rect || !d->dr_Points) return 0;
    const UWORD *words;
    LONG count;
    if (!inJob(rc)) {
        if (!buildPath(o, d)) return 0;
        words = d->dr_Path;
        count = d->dr_PathSize / 2;
    } else {
        // Built in the second path buffer for this call alone, so dr_Path keeps the document unit
        // the job prints from.
        if (!rc->rc_Path2.pb_Words || !pathInto(rc, d, &rc->rc_Path2, DRAW_UNIT_DEVICE)) return 0;
        words = rc->rc_Path2.pb_Words;
        count = rc->rc_Path2.pb_Length;
    }
    const LONG ox = geo_MulDivRound(d->dr_X, rc->rc_XRes, 720), oy = geo_MulDivRound(d->dr_Y, rc->rc_YRes, 720);
    // Work goes on in a copy; the caller's rectangle stays untouched when the path misses the
    // band.
    struct Rect32 band = *msg->dc_Rect;
    rc_DocToDevice(rc, &band);
    band.x -= ox;
    band.y -= oy;
    if (!ras_PathExtent(rc, words, count, &band)) return 0;
    // The position gets the origin back before scaling, the width is a plain length. At 300 dpi,
    // 50 + 150 = 200 pixels gives 480, and a width of 25 gives 60.
    msg->dc_Rect->x = geo_MulDivRound(band.x + ox, 720, rc->rc_XRes);
    msg->dc_Rect->w = geo_MulDivRound(band.w, 720, rc->rc_XRes);
    return 1;
}

} // namespace

void flushCache(struct DocObject *o, void *data, SIPTR level) {
    auto *d = static_cast<struct DrawData *>(data);
    // As an unsigned number -1 is the largest level, so it passes this test along with 4 and up.
    if (ULONG(level) <= 3) return;
    struct RenderContext *rc = dob_Render(o);
    if (o->do_Outline) {
        rc_FreePointArray(rc, o->do_Outline);
        o->do_Outline = nullptr;
    }
    if (d->dr_Path) {
        rc_Free(rc, d->dr_Path, ULONG(d->dr_PathSize));
        d->dr_Path = nullptr;
        d->dr_PathSize = 0;
    }
    // The caches can be rebuilt from the points but not the other way round, so level 4 must spare
    // them.
    if (level == -1) freePoints(rc, d);
}

struct PointArray *outline(struct DocObject *o, void *data) {
    auto *d = static_cast<struct DrawData *>(data);
    struct PointArray *pa = o->do_Outline;
    // The flag marks an outline laid out here, origin first; one without it is thrown away and
    // rebuilt.
    if (pa && (pa->pa_Flags & DRAW_PA_OWN)) return pa;
    struct RenderContext *rc = dob_Render(o);
    if (pa) {
        rc_FreePointArray(rc, pa);
        o->do_Outline = nullptr;
    }
    if (!rc) return nullptr;
    const ULONG n = d->dr_Points ? draw_CountPoints(d->dr_Points) : 0;
    if (!d->dr_Points && !(o->do_Flags & DOBF_PENDING)) return nullptr;
    // The limit is checked before the count is narrowed to UWORD.
    if (d->dr_Points && (n == 0 || n > DRAW_MAXPOINTS)) return nullptr;
    // One slot more for the origin: three points need four.
    const UWORD count = d->dr_Points ? UWORD(n + 1) : 2;
    pa = rc_NewPointArray(rc, count);
    if (!pa) return nullptr;
    const struct GeoPoint origin = {d->dr_X, d->dr_Y};
    pa->pa_Doc[0] = origin;
    if (d->dr_Points) {
        draw_DecodePoints(d->dr_Points, pa->pa_Doc + 1);
        // Adding as unsigned lets extreme coordinates wrap instead of overflowing as signed
        // numbers. With the origin at (100, 200), a point (10, -5) becomes (110, 195).
        for (UWORD i = 1; i < count; ++i)
            pa->pa_Doc[i] = {LONG(ULONG(pa->pa_Doc[i].x) + ULONG(origin.x)),
                             LONG(ULONG(pa->pa_Doc[i].y) + ULONG(origin.y))};
    } else {
        pa->pa_Doc[1] = origin;   // a pending drawing's first point, at the press
    }
    rc_CopyPoints(pa);
    pa->pa_Flags |= DRAW_PA_OWN;
    o->do_Outline = pa;
    return pa;
}

void updateBounds(struct DocObject *o, void *data) {
    auto *d = static_cast<struct DrawData *>(data);
    struct PointArray *pa = outline(o, d);
    // Without an outline the previous rectangle stays in force.
    if (!pa || pa->pa_Count < 2) return;
    struct Rect32 r;
    // The origin in slot 0 is left out, so one lying away from the shape does not stretch the
    // bounds.
    geo_BoundPoints(pa->pa_Doc + 1, pa->pa_Count - 1, &r);
    geo_InflateRect(&r, d->dr_Weight);
    if (d->dr_WrapMode) geo_InflateRect(&r, 2 * d->dr_WrapDistance);
    // A level or upright line of weight 0 has no height or width, and an empty rectangle would
    // meet no area.
    if (!r.w) r.w = 1;
    if (!r.h) r.h = 1;
    dob_SetRect(o, &r);
    dob_SetDevRectFrom(o, &r, 1, 2);
}

void installPoints(struct DocObject *o, struct DrawData *d, const UBYTE *records, ULONG length) {
    struct RenderContext *rc = dob_Render(o);
    // The old block is freed before the copy, so records must not point into it. The caches are
    // left as they are; flushing them is up to the caller.
    freePoints(rc, d);
    if (!rc || !records || !length) return;
    auto *block = static_cast<UBYTE *>(rc_Alloc(rc, length, 0));
    if (!block) return;   // without memory the drawing is left without points
    std::memcpy(block, records, length);
    d->dr_Points = block;
    d->dr_PointsSize = LONG(length);
}

bool installStream(struct DocObject *o, struct DrawData *d, struct DataStream *stream, bool ok) {
    if (ok) {
        TrimDataStream(stream);
        installPoints(o, d, stream->Data, stream->DataLength);
    }
    // Freed on success and failure alike, after the copy is made, so callers have nothing to clean
    // up.
    FreeDataStream(stream);
    return ok;
}

} // namespace drawcls

using namespace drawcls;

struct ShellClass *draw_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(DRAW_CLASS, DOCOBJECT_CLASS, sizeof(struct DrawData), draw_DoMethod, base);
}

namespace {
// a drawing turns as a whole; its undo states hold a copy of the point data (drawedit.cpp)
const struct dob::ClassFrame kFrame = {true, fields, setOwn, getOwn, nullptr, flushCache, updateBounds, outline, 0};
} // namespace

IPTR draw_DoMethod(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    IPTR result;
    if (dob::runFrame(kFrame, cl, object, message, &result)) return result;
    auto *o = static_cast<struct DocObject *>(object);
    struct DrawData *d = dataOf(cl, object);
    switch (static_cast<struct ShellMsg *>(message)->MethodID) {
    case DOBM_READ: {
        // The flush at level 4 drops what was derived from earlier points and keeps those just
        // read; the bounds follow it because they rebuild the outline. All this happens whatever
        // the read answered, and its result is returned last.
        const LONG r = draw_ReadChunk(o, d, static_cast<struct dobRead *>(message)->dr_IFF);
        flushCache(o, d, 4);
        updateBounds(o, d);
        return IPTR(SIPTR(r));
    }
    case DOBM_WRITE: {
        // The root's part goes into the file first, and an error there ends the writing.
        if (IPTR r = super(cl, object, message)) return r;
        return IPTR(SIPTR(draw_WriteChunk(o, d, static_cast<struct dobWrite *>(message)->dw_IFF)));
    }
    case DOBM_DRAW: return draw(o, d, static_cast<struct dobDraw *>(message));
    case DOBM_PRINTPS:
        // A drawing without a path prints nothing and still answers 0.
        if (buildPath(o, d)) psp_DrawObject(o, static_cast<struct dobPrintPS *>(message), d->dr_Path, d->dr_PathSize / 2);
        return 0;
    case DOBM_PRINTPDF:
        if (buildPath(o, d)) pdf_DrawObject(o, static_cast<struct dobPrintPDF *>(message), d->dr_Path, d->dr_PathSize / 2);
        return 0;
    case DOBM_CONTOURSPAN: return contourSpan(cl, o, d, static_cast<struct dobContourSpan *>(message));
    case DOBM_HITTEST: return hitTest(o, d, static_cast<struct dobHitTest *>(message));
    case DOBM_HANDLEINPUT: return handleInput(cl, o, d, static_cast<struct dobActivate *>(message));
    case DOBM_DRAWHANDLES: return drawHandles(o, d, static_cast<struct dobDrawHandles *>(message));
    case DOBM_DRAGSTART: return dragStart(cl, o, d, static_cast<struct dobDragStart *>(message));
    case DOBM_DRAGMOVE: return dragMove(o, d, static_cast<struct dobDrag *>(message));
    case DOBM_DRAWDRAG: return drawDrag(o, d, static_cast<struct dobDrawHandles *>(message));
    case DOBM_DRAGEND: return dragEnd(o, d, static_cast<struct dobDrag *>(message));
    case DOBM_SAVESTATE: return saveState(cl, o, d, static_cast<struct dobState *>(message));
    case DOBM_SKIPSTATE: return skipState(cl, o, static_cast<struct dobState *>(message));
    case DOBM_EXCHANGESTATE: return exchangeState(cl, o, d, static_cast<struct dobState *>(message));
    case DOBM_FREESTATE: return freeState(cl, o, static_cast<struct dobState *>(message));
    default: return super(cl, object, message);
    }
}
