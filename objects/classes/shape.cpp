// The box's and the ellipse's common behaviour. The root rectangle is the turned rectangle's bounding box grown
// by the border and the run-around distance; hit tests, handles and drags are the root's, over the four turned
// corners. Both draw a cached outline path: filled in the fill colour, then stroked with a pen of their weight.
#include "shape.h"

#include "../docroot.h"

#include "app/pens.h"
#include "app/window.h"
#include "graphics/path.h"
#include "graphics/raster.h"
#include "graphics/render.h"
#include "graphics/stroke.h"
#include "objects/registry.h"
#include "objects/memberindex.h"
#include "pending/printing.h"
#include "print/psjob.h"

#include "plat/stubs/qvshell.h"

#include <cstdint>

namespace shape {
namespace {

using dob::super;

// the undo block: the fields from the corner to the run-around distance
constexpr ULONG kStateSize = offsetof(struct ShapeData, sd_Path);

void flushCache(struct DocObject *o, void *data, SIPTR level) {
    auto *d = static_cast<struct ShapeData *>(data);
    // Seen as unsigned, -1 is above 3 as well, so it frees the path and the outline like level 4.
    if (ULONG(level) <= 3) return;
    struct RenderContext *rc = dob_Render(o);
    if (o->do_Outline) {
        rc_FreePointArray(rc, o->do_Outline);
        o->do_Outline = nullptr;
    }
    if (d->sd_Path) {
        rc_Free(rc, d->sd_Path, ULONG(d->sd_PathSize));
        d->sd_Path = nullptr;
        d->sd_PathSize = 0;
    }
}


void updateBounds(struct DocObject *o, struct ShapeData *d, Kind kind) {
    if (kind == ELLIPSE && d->sd_Variant) d->sd_Filled = 0;   // a quarter arc is never filled
    struct Rect32 own = {d->sd_X, d->sd_Y, d->sd_Width, d->sd_Height};
    // A rectangle pulled up or left is turned to positive sizes and written back: (100, 100) with
    // -40 by 20 becomes (60, 100) with 40 by 20. The path and the corners below rely on that.
    geo_NormaliseRect(&own);
    d->sd_X = own.x;
    d->sd_Y = own.y;
    d->sd_Width = own.w;
    d->sd_Height = own.h;
    struct GeoPoint c[4] = {{0, 0}, {own.w, 0}, {own.w, own.h}, {0, own.h}};
    // The corners are relative to the shape's own corner, which makes that corner the pivot.
    // Document units are asked for, so no render context is needed.
    placePoints(nullptr, c, 4, d->sd_Rotation, true);
    struct Rect32 r;
    geo_BoundPoints(c, 4, &r);
    geo_InflateRect(&r, d->sd_Weight);
    if (d->sd_WrapMode) geo_InflateRect(&r, 2 * d->sd_WrapDistance);
    r.x += d->sd_X;
    r.y += d->sd_Y;
    dob_SetRect(o, &r);
    struct Rect32 dev = r;
    if (kind == BOX) {
        if (!dev.w) dev.w = 1;
        if (!dev.h) dev.h = 1;
    }
    if (struct RenderContext *rc = dob_Render(o)) rc_DocToDevice(rc, &dev);
    // One pixel is added on every side: x 10 with width 20 becomes x 9 with width 22.
    o->do_DevRect = {dev.x - 1, dev.y - 1, dev.w + 2, dev.h + 2};
}

struct dob::CommonFields fields(void *data) {
    auto *d = static_cast<struct ShapeData *>(data);
    return {&d->sd_X,        &d->sd_Y,          &d->sd_Width,       &d->sd_Height,
            &d->sd_WrapMode, &d->sd_WrapDistance, &d->sd_LineColour, &d->sd_FillColour};
}

ULONG setOwn(struct DocObject *, void *data, const struct TagItem *t) {
    auto *d = static_cast<struct ShapeData *>(data);
    const IPTR v = t->ti_Data;
    switch (t->ti_Tag) {
    case DOBA_LineWeight: d->sd_Weight = WORD(v & 0xFFFF); break;
    case DOBA_Filled: d->sd_Filled = UBYTE(v & 0xFF); break;
    case DOBA_ShapeVariant: d->sd_Variant = UBYTE(v & 0xFF); break;
    // The angle is normalised before it is stored, so placePoints and getOwn meet one form of it.
    case DOBA_Rotation: d->sd_Rotation = WORD(geo_NormAngle(LONG(v))); break;
    default: break;
    }
    return 0;
}

// The kind is a template argument because the frame calls through plain function pointers without
// a place for it; boundsOf passes it on in the same way.
template <Kind kind> bool getOwn(struct DocObject *, void *data, ULONG tag, UQUAD *store) {
    auto *d = static_cast<struct ShapeData *>(data);
    switch (tag) {
    case DOBA_LineWeight: *store = UQUAD(QUAD(d->sd_Weight)); return true;
    case DOBA_Filled: *store = d->sd_Filled; return true;
    case DOBA_ShapeVariant: *store = d->sd_Variant; return true;
    case DOBA_Rotation: *store = UQUAD(QUAD(d->sd_Rotation)); return true;
    case DOBA_SettingsKind: *store = kind == BOX ? SK_RECTANGLE : SK_OVAL; return true;
    case DOBA_Type: *store = kind == BOX ? OT_BOX : OT_ELLIPSE; return true;
    default: return false;
    }
}

template <Kind kind> void boundsOf(struct DocObject *o, void *data) {
    updateBounds(o, static_cast<struct ShapeData *>(data), kind);
}

bool build(struct RenderContext *rc, const struct ShapeData *d, struct PathBuffer *path, Kind kind, bool docUnits) {
    return kind == BOX ? buildBox(rc, d, path, docUnits) : buildEllipse(rc, d, path, docUnits);
}

ULONG pen(struct RenderContext *rc, LONG colour) {
    return (rc->rc_Flags & RC_PRINTING) ? rc_Colour12(rc, colour) : ULONG(ctm_GetPen(rc->rc_Window, colour));
}

IPTR draw(struct DocObject *o, struct ShapeData *d, struct dobDraw *msg, Kind kind) {
    if (!cachedPath(o, d, kind)) return 1;
    struct RenderContext *rc = dob_Render(o);
    // the origin in device pixels: the box truncates, the ellipse rounds
    LONG sx, sy;
    if (kind == BOX) {
        // With x = 727 at 72 pixels per inch the place is 72.7 pixels: the box starts at 72, the
        // ellipse at 73.
        sx = LONG(int64_t(rc->rc_XRes) * d->sd_X / 720);
        sy = LONG(int64_t(rc->rc_YRes) * d->sd_Y / 720);
    } else {
        sx = geo_MulDivRound(d->sd_X, rc->rc_XRes, 720);
        sy = geo_MulDivRound(d->sd_Y, rc->rc_YRes, 720);
    }
    struct Rect32 &area = msg->dd_Area;
    area.x -= sx;
    area.y -= sy;
    const LONG words = d->sd_PathSize / 2;
    // A quarter arc has no closed area to fill, so the variant is tested here too and does not
    // depend on updateBounds having cleared the flag.
    if (d->sd_Filled && !(kind == ELLIPSE && d->sd_Variant)) {
        if (struct EdgeTable *table = rc_EdgeTableFor(rc, &area)) {
            table->et_FillPen = pen(rc, d->sd_FillColour);
            path_ToEdges(rc, table, d->sd_Path, words);
            ras_FillSpans(table, msg->dd_RPort, &area, &msg->dd_Dest);
            ras_FreeEdges(table);
        }
    }
    // The border comes after the fill and so lies over its edge; weight 0 leaves it out. Both use
    // the area in the path's own coordinates.
    if (d->sd_Weight)
        stroke_DrawPath(stroke_PenShape(rc, d->sd_Weight), d->sd_Path, words, pen(rc, d->sd_LineColour),
                        msg->dd_RPort, &area, &msg->dd_Dest);
    // The caller's area gets its old place back, since the message is not this method's to change.
    area.x += sx;
    area.y += sy;
    return 1;
}

// A box of tool 6 or an ellipse of tool 7 becomes a drawing of the same outline when its drawing drag ends.
// The outline is built in document units straight into the working path, so the cache keeps its own unit and
// a box that stays (no drawing could be made) draws as before.
void convert(struct DocObject *o, struct ShapeData *d, struct dobDrag *msg, Kind kind) {
    struct CTAppData *doc = o->do_Document;
    struct RenderContext *rc = dob_Render(o);
    // Only a pending object whose tool is still selected is converted; an existing shape that was
    // merely moved or resized stays what it is.
    if (!(o->do_Flags & DOBF_PENDING) || !doc || !rc || doc->ad_ObjectMode != (kind == BOX ? 6 : 7)) return;
    struct PathBuffer *path = rc_ResetPath(rc);
    if (!path || !build(rc, d, path, kind, true)) return;
    // A box and a full ellipse are closed; an ellipse with a variant is an open arc.
    const IPTR closed = kind == BOX || !d->sd_Variant;
    const struct TagItem tags[] = {{DOBA_Document, IPTR(doc)}, {DOBA_Page, IPTR(o->do_Page)},
                                   {DOBA_Left, IPTR(d->sd_X)},   {DOBA_Top, IPTR(d->sd_Y)},
                                   {DRAWA_Path, IPTR(path)},     {DRAWA_Closed, closed},
                                   {TAG_DONE, 0}};
    APTR drawing = NewShellObjectA(nullptr, "draw.dob", const_cast<struct TagItem *>(tags));
    if (!drawing) return;
    // Both the drag and the holder's pending place must name the drawing, or one of them would go
    // on with the shape it replaces.
    if (msg->dd_Drag) msg->dd_Drag->ds_Object = static_cast<struct DocObject *>(drawing);
    if (struct ObjectHolder *holder = dob_Holder(o)) holder->doh_PendingObject = static_cast<struct DocObject *>(drawing);
}

// the box's and the ellipse's frame (the root's outline: four turned corners)
const struct dob::ClassFrame kFrames[2] = {
    {true, fields, setOwn, getOwn<BOX>, nullptr, flushCache, boundsOf<BOX>, nullptr, kStateSize},
    {true, fields, setOwn, getOwn<ELLIPSE>, nullptr, flushCache, boundsOf<ELLIPSE>, nullptr, kStateSize},
};

IPTR contourSpan(struct ShellClass *cl, struct DocObject *o, struct ShapeData *d, struct dobContourSpan *msg) {
    // Without bit 0x4 in the wrap mode the text does not follow the curve, and the superclass
    // answers.
    if (!(d->sd_WrapMode & 0x4)) return super(cl, o, msg);
    if (!msg->dc_Rect || !cachedPath(o, d, ELLIPSE)) return 0;
    struct RenderContext *rc = dob_Render(o);
    // The origin is rounded just as draw does for the ellipse, so the span fits the curve as it
    // appears on the device.
    const LONG ox = geo_MulDivRound(d->sd_X, rc->rc_XRes, 720), oy = geo_MulDivRound(d->sd_Y, rc->rc_YRes, 720);
    struct Rect32 band = *msg->dc_Rect;
    rc_DocToDevice(rc, &band);
    band.x -= ox;
    band.y -= oy;
    // The band goes in relative to the path and comes back as the path's extent within it; 0 tells
    // the caller that the curve does not reach this band.
    if (!ras_PathExtent(rc, d->sd_Path, d->sd_PathSize / 2, &band)) return 0;
    // Only x and width return to the caller, in document units; the y and height of the band stay
    // as they were given.
    msg->dc_Rect->x = geo_MulDivRound(band.x + ox, 720, rc->rc_XRes);
    msg->dc_Rect->w = geo_MulDivRound(band.w, 720, rc->rc_XRes);
    return 1;
}

} // namespace

struct ShapeData *dataOf(struct ShellClass *cl, APTR o) { return static_cast<struct ShapeData *>(SHELL_INST_DATA(cl, o)); }

bool cachedPath(struct DocObject *o, struct ShapeData *d, Kind kind) {
    if (d->sd_Path) return true;
    struct RenderContext *rc = dob_Render(o);
    if (!rc) return false;
    struct PathBuffer *path = rc_ResetPath(rc);
    // The unit is settled at this moment: document units for a PostScript or PDF job, else eighths
    // of a pixel. The path stays in that unit until flushCache drops it.
    if (!path || !build(rc, d, path, kind, rc_IsPrintingPS(rc) || rc_IsPrintingPDF(rc))) return false;
    d->sd_Path = path_Copy(rc, path);
    if (!d->sd_Path) return false;
    // Bytes are stored for the later free, while drawing and printing want the count of two-byte
    // words and halve this.
    d->sd_PathSize = path->pb_Length * 2;
    return true;
}

IPTR dispatch(struct ShellClass *cl, APTR object, APTR message, Kind kind) {
    IPTR result;
    // The kind is the index into kFrames, so the two entries there must keep the order of the
    // enum: box 0, ellipse 1.
    if (dob::runFrame(kFrames[kind], cl, object, message, &result)) return result;
    auto *o = static_cast<struct DocObject *>(object);
    struct ShapeData *d = dataOf(cl, object);
    switch (static_cast<struct ShellMsg *>(message)->MethodID) {
    case DOBM_DRAW: return draw(o, d, static_cast<struct dobDraw *>(message), kind);
    case DOBM_PRINTPS:
        if (cachedPath(o, d, kind)) psp_DrawObject(o, static_cast<struct dobPrintPS *>(message), d->sd_Path, d->sd_PathSize / 2);
        return 0;
    case DOBM_PRINTPDF:
        // In a PDF the ellipse is made from its record and needs no cached path; the box goes out
        // as its path.
        if (kind == ELLIPSE) pdf_DrawEllipse(o, d, static_cast<struct dobPrintPDF *>(message));
        else if (cachedPath(o, d, kind)) pdf_DrawObject(o, static_cast<struct dobPrintPDF *>(message), d->sd_Path, d->sd_PathSize / 2);
        return 0;
    case DOBM_CONTOURSPAN:
        if (kind == BOX) return super(cl, object, message);
        return contourSpan(cl, o, d, static_cast<struct dobContourSpan *>(message));
    case DOBM_DRAGEND: {
        // The superclass goes first because it ends the drag; convert then reads the final corner
        // and size from the record. Its result is returned whether or not a drawing was made.
        const IPTR r = super(cl, object, message);
        convert(o, d, static_cast<struct dobDrag *>(message), kind);
        return r;
    }
    default: return super(cl, object, message);
    }
}

} // namespace shape
