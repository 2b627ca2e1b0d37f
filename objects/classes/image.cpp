// "image.dob": an imported picture in its box. The class keeps the box, the crop, the border and the display
// choice; the picture (loading, drawing, colours, storage) is its PictureInstance's. Written on the class frame.
#include "objects/image.h"

#include "../docroot.h"

#include "app/pens.h"
#include "app/window.h"
#include "graphics/path.h"
#include "graphics/picture.h"
#include "graphics/render.h"
#include "graphics/stroke.h"
#include "objects/group.h"
#include "objects/handles.h"
#include "objects/holder.h"
#include "objects/memberindex.h"
#include "objects/objrecord.h"
#include "objects/drag.h"
#include "objects/pointer.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "objects/settings.h"
#include "pending/pictures.h"
#include "pending/printing.h"
#include "print/psimage.h"
#include "print/psjob.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

using dob::super;

// Byte length of the ImageData fields laid out before id_FileName, passed to the class frame in
// kFrame. Moving a field across id_FileName changes what this size covers.
constexpr ULONG kStateSize = offsetof(struct ImageData, id_FileName);
// setOwn returns this bit when a change makes cached renderings stale, and afterSet answers it
// with a flush. It starts at SET_OWN so that it can share one word with the frame's own bits such
// as SET_RESIZED.
constexpr ULONG SET_LOOK = dob::SET_OWN;        // a counted change: the rendering goes
constexpr ULONG SET_NOPICTURE = dob::SET_OWN << 1;

struct ImageData *dataOf(struct ShellClass *cl, APTR o) {
    return static_cast<struct ImageData *>(SHELL_INST_DATA(cl, o));
}

// The picture record, made on first need (OM_NEW's tags come before the class's own step).
struct PictureInstance *pictureOf(struct DocObject *o, struct ImageData *d) {
    if (!d->id_Picture) {
        struct RenderContext *rc = dob_Render(o);
        if (rc) d->id_Picture = pic_New(rc, o);
    }
    return d->id_Picture;
}

// id_BorderSize is in bytes and is the size handed back to rc_Free. Clearing the pointer is what
// makes buildBorder build a new path at the next draw.
void freeBorder(struct DocObject *o, struct ImageData *d) {
    if (d->id_Border) rc_Free(dob_Render(o), d->id_Border, ULONG(d->id_BorderSize));
    d->id_Border = nullptr;
    d->id_BorderSize = 0;
}

// Keeps a private copy of the name in render context memory. The size counts the terminator, so a
// name of 5 characters takes 6 bytes, and the same size is used to free it. A null name, no
// context or a failed allocation leaves the object with no name and size 0.
void setFileName(struct DocObject *o, struct ImageData *d, CONST_STRPTR name) {
    struct RenderContext *rc = dob_Render(o);
    if (d->id_FileName) rc_Free(rc, d->id_FileName, d->id_FileNameSize);
    d->id_FileName = nullptr;
    d->id_FileNameSize = 0;
    if (!name || !rc) return;
    const ULONG n = ULONG(std::strlen(reinterpret_cast<const char *>(name))) + 1;
    auto *copy = static_cast<STRPTR>(rc_Alloc(rc, n, 0));
    if (!copy) return;
    std::memcpy(copy, name, n);
    d->id_FileName = copy;
    d->id_FileNameSize = n;
}

// Higher levels drop more. Levels up to 3 touch just the picture's renderings, while above 3 the
// cached outline and border go too. Level -1 becomes the largest ULONG, so it passes the same test
// and then also gives up the picture record and the file name.
void flushCache(struct DocObject *o, void *data, SIPTR level) {
    auto *d = static_cast<struct ImageData *>(data);
    if (d->id_Picture) pic_FreeRenderings(d->id_Picture, ULONG(level));
    if (ULONG(level) > 3) {
        if (o->do_Outline) {
            rc_FreePointArray(dob_Render(o), o->do_Outline);
            o->do_Outline = nullptr;
        }
        freeBorder(o, d);
    }
    if (level == -1) {
        d->id_Picture = nullptr;   // freed with its level
        setFileName(o, d, nullptr);
    }
}

// Derives the object's two rectangles from the box: one in document units for dob_SetRect, one in
// device pixels for dob_SetDevRect. Both include the wrap distance and the border. Without a
// render context the device part is skipped.
void updateBounds(struct DocObject *o, void *data) {
    auto *d = static_cast<struct ImageData *>(data);
    // Negative sizes are corrected in the stored fields themselves, while the minimum of 1 further
    // down applies to the local rectangle alone, so a box of width 0 keeps its 0.
    d->id_Width = std::max<LONG>(d->id_Width, 0);
    d->id_Height = std::max<LONG>(d->id_Height, 0);
    struct Rect32 r = {d->id_X, d->id_Y, d->id_Width, d->id_Height};
    if (d->id_WrapMode) geo_InflateRect(&r, 2 * d->id_WrapDistance);
    if (r.w < 1) r.w = 1;
    if (r.h < 1) r.h = 1;
    struct RenderContext *rc = dob_Render(o);
    const LONG wt = d->id_Weight > 0 ? d->id_Weight : 0;
    struct Rect32 doc = r;
    if (wt) geo_InflateRect(&doc, 2 * wt);
    dob_SetRect(o, &doc);
    if (rc) {
        struct Rect32 dev = r;
        rc_DocToDevice(rc, &dev);
        if (wt) {
            // Weight is in 1/720 inch, so a weight of 20 at 72 dpi gives 2 pixels on each side.
            // That is a full pen width, because buildBorder centres the line half a pen outside
            // the picture and its outer edge lies a whole pen out. At least 1 pixel is allowed
            // for, matching the thinnest line drawn.
            const LONG gx = std::max<LONG>(1, geo_MulDivRound(wt, rc->rc_XRes, 720));
            const LONG gy = std::max<LONG>(1, geo_MulDivRound(wt, rc->rc_YRes, 720));
            dev.x -= gx;
            dev.y -= gy;
            dev.w += 2 * gx;
            dev.h += 2 * gy;
        }
        dob_SetDevRect(o, &dev);
        if (d->id_Picture) pic_SetupRender(d->id_Picture, rc);
    }
}

// Gives the frame the addresses of the live position, size and wrap fields, which is why setOwn
// and getOwn have no cases for them.
struct dob::CommonFields fields(void *data) {
    auto *d = static_cast<struct ImageData *>(data);
    return {&d->id_X, &d->id_Y, &d->id_Width, &d->id_Height, &d->id_WrapMode, &d->id_WrapDistance, nullptr,
            nullptr};
}

// Stores the value and reports SET_LOOK if it differs from the old one, so setting a field to what
// it already holds does not cost a rendering.
ULONG takeCounted(LONG &field, LONG v) {
    const ULONG bits = field != v ? SET_LOOK : 0;
    field = v;
    return bits;
}

// Takes one tag and returns the change bits that afterSet later acts on. An answer of 0 means that
// no cached rendering depends on the change, or that the tag isn't handled here.
ULONG setOwn(struct DocObject *o, void *data, const struct TagItem *t) {
    auto *d = static_cast<struct ImageData *>(data);
    const IPTR v = t->ti_Data;
    switch (t->ti_Tag) {
    case IMGA_FileName: setFileName(o, d, reinterpret_cast<CONST_STRPTR>(v)); return 0;
    case IMGA_PictureWidth: return takeCounted(d->id_PictureWidth, LONG(v));
    case IMGA_PictureHeight: return takeCounted(d->id_PictureHeight, LONG(v));
    case IMGA_CropLeft: return takeCounted(d->id_CropLeft, LONG(v));
    case IMGA_CropTop: return takeCounted(d->id_CropTop, LONG(v));
    case IMGA_CropWidth: return takeCounted(d->id_CropWidth, LONG(v));
    case IMGA_CropHeight: return takeCounted(d->id_CropHeight, LONG(v));
    case IMGA_CropRect: {
        if (!v) return 0;
        const auto *r = reinterpret_cast<const struct Rect32 *>(v);
        // The bitwise | matters: it runs all four calls. With || a changed left edge would leave
        // the other three fields unset.
        return takeCounted(d->id_CropLeft, r->x) | takeCounted(d->id_CropTop, r->y) |
               takeCounted(d->id_CropWidth, r->w) | takeCounted(d->id_CropHeight, r->h);
    }
    case IMGA_Display: {
        // Narrowed before the comparison, so that the test sees the same byte that is stored.
        const UBYTE n = UBYTE(v);
        const ULONG bits = n != d->id_Display ? SET_LOOK : 0;
        d->id_Display = n;
        return bits;
    }
    case IMGA_Linked: d->id_Linked = v ? 1 : 0; return 0;
    // The low 16 bits are taken as a signed word. The change is reported even for an equal weight,
    // so the cached border is always dropped and rebuilt. Drawing treats a weight of 0 or less as
    // no border.
    case DOBA_LineWeight: d->id_Weight = WORD(v & 0xFFFF); return SET_LOOK;
    // No change bit is needed: the cached border path holds no colour, and draw looks the pen up
    // each time.
    case DOBA_LineColour: d->id_LineColour = WORD(v); return 0;
    case DOBA_LineColourName: {
        struct RenderContext *rc = dob_Render(o);
        // An unknown name, a null name or a missing render context gives a negative number, and
        // the present colour then stays.
        const LONG n = rc && v ? rc_FindColour(rc, reinterpret_cast<CONST_STRPTR>(v)) : -1;
        if (n >= 0) d->id_LineColour = WORD(n);
        return 0;
    }
    case DOBA_Filled: {
        const ULONG bits = ULONG(v) != d->id_Filled ? SET_LOOK : 0;
        d->id_Filled = ULONG(v);
        return bits;
    }
    case DOBA_Locked: d->id_Flags = UWORD(v ? 1 : 0); return 0;
    default: return 0;
    }
}

// Runs the consequences of a set once the fields hold their new values: it makes the picture
// record if needed, brings its transparency in line with id_Filled, drops stale caches and
// recomputes the bounds.
void afterSet(struct DocObject *o, void *data, ULONG bits) {
    auto *d = static_cast<struct ImageData *>(data);
    struct PictureInstance *pic = pictureOf(o, d);
    if (!d->id_FileName || !d->id_FileName[0]) d->id_Linked = 0;   // no file: nothing to link to
    if (pic) {
        if (d->id_Filled) pic->pi_Flags &= UWORD(~PICF_TRANSPARENT);
        else pic->pi_Flags |= PICF_TRANSPARENT;
    }
    // Level 4 is the lowest that also removes the outline and border, and it keeps the picture
    // record and file name. The flush comes before updateBounds, which sets the picture up for
    // rendering again.
    if (bits & (dob::SET_RESIZED | SET_LOOK)) flushCache(o, d, 4);
    (void)SET_NOPICTURE;
    updateBounds(o, d);
}

// Plain values go into store as one UQUAD, with most signed fields widened so that they keep their
// sign. The rectangle and size tags copy whole structures instead. Returns false for a tag that
// isn't answered here.
bool getOwn(struct DocObject *o, void *data, ULONG tag, UQUAD *store) {
    auto *d = static_cast<struct ImageData *>(data);
    switch (tag) {
    // This is the object's own string, not a copy. It is valid until the name is set again or the
    // object is flushed at level -1.
    case IMGA_FileName: *store = UQUAD(IPTR(d->id_FileName)); return true;
    case IMGA_PictureWidth: *store = UQUAD(QUAD(d->id_PictureWidth)); return true;
    case IMGA_PictureHeight: *store = UQUAD(QUAD(d->id_PictureHeight)); return true;
    case IMGA_CropLeft: *store = UQUAD(QUAD(d->id_CropLeft)); return true;
    case IMGA_CropTop: *store = UQUAD(QUAD(d->id_CropTop)); return true;
    case IMGA_CropWidth: *store = UQUAD(QUAD(d->id_CropWidth)); return true;
    case IMGA_CropHeight: *store = UQUAD(QUAD(d->id_CropHeight)); return true;
    case IMGA_CropRect: {
        const struct Rect32 r = {d->id_CropLeft, d->id_CropTop, d->id_CropWidth, d->id_CropHeight};
        // Writes a whole Rect32, so the caller's storage must have room for it and not just for
        // one UQUAD.
        std::memcpy(store, &r, sizeof r);
        return true;
    }
    case IMGA_Display: *store = d->id_Display; return true;
    case IMGA_Linked: *store = d->id_Linked; return true;
    // Looks at the record without making one, so an object with no picture yet answers 0.
    case IMGA_IsEPS: *store = d->id_Picture && d->id_Picture->pi_Kind == PIC_EPS ? 1 : 0; return true;
    case DOBA_LineWeight: *store = UWORD(d->id_Weight); return true;
    case DOBA_LineColour: *store = ULONG(LONG(d->id_LineColour)); return true;
    case DOBA_LineColourName: {
        struct RenderContext *rc = dob_Render(o);
        *store = UQUAD(IPTR(rc ? rc_ColourName(rc, d->id_LineColour) : nullptr));
        return true;
    }
    case DOBA_Filled: *store = d->id_Filled; return true;
    case DOBA_Size: {
        // The size reported is that of the crop, not of the box on the page.
        const LONG size[2] = {d->id_CropWidth, d->id_CropHeight};
        std::memcpy(store, size, sizeof size);
        return true;
    }
    case DOBA_SettingsKind: *store = SK_GRAPHICS; return true;
    case DOBA_Type: *store = OT_IMAGE; return true;
    default: return false;
    }
}

// ---- drawing ----

ULONG linePen(struct RenderContext *rc, LONG colour) {
    return (rc->rc_Flags & RC_PRINTING) ? rc_Colour12(rc, colour) : ULONG(ctm_GetPen(rc->rc_Window, colour));
}

// The screen's text pen (black on the program's screen).
ULONG textPen(struct RenderContext *rc) {
    struct Window *w = rc->rc_Window ? rc->rc_Window->wc_Window : nullptr;
    // Pen 1 is the fallback whenever there is no window, no screen or no pen table.
    if (!w || !w->WScreen) return 1;
    ULONG pen = 1;
    if (struct DrawInfo *dri = GetScreenDrawInfo(w->WScreen)) {
        if (dri->dri_Pens) pen = dri->dri_Pens[TEXTPEN];
        // The pen number is copied out first, because the pen table may not be read after the
        // DrawInfo is released.
        FreeScreenDrawInfo(w->WScreen, dri);
    }
    return pen;
}

// Stands in for the picture on screen. The corners run clockwise from the top left and are
// inclusive pixels, so a box at x 10 with width 100 ends at 109. An empty box draws nothing.
void drawCrossBox(struct DocObject *o, struct ImageData *d, struct dobDraw *msg) {
    struct RenderContext *rc = dob_Render(o);
    struct Rect32 box = {d->id_X, d->id_Y, d->id_Width, d->id_Height};
    rc_DocToDevice(rc, &box);
    if (box.w <= 0 || box.h <= 0) return;
    const struct GeoPoint c[4] = {{box.x, box.y},
                                  {box.x + box.w - 1, box.y},
                                  {box.x + box.w - 1, box.y + box.h - 1},
                                  {box.x, box.y + box.h - 1}};
    struct RastPort *rp = msg->dd_RPort;
    SetDrMd(rp, JAM1);
    SetAPen(rp, textPen(rc));
    hdl_DrawFrame(c, rp, &msg->dd_Area, &msg->dd_Dest);
}

// The border's path, half a pen outside the picture, in 1/8 device pixels relative to the picture's corner.
bool buildBorder(struct DocObject *o, struct ImageData *d) {
    if (d->id_Border) return true;
    struct RenderContext *rc = dob_Render(o);
    struct Rect32 box = {d->id_X, d->id_Y, d->id_Width, d->id_Height};
    rc_DocToDevice(rc, &box);
    // Pen width in whole pixels, at least 1, times 8. A weight of 20 at 72 dpi gives 2 pixels, so
    // px is 16. With a box 100 pixels wide the line runs from -8 to 808, one pixel outside either
    // edge. The QUAD product keeps a large weight from overflowing.
    const LONG px = std::max<LONG>(1, LONG(QUAD(rc->rc_XRes) * d->id_Weight / 720)) * 8;
    const LONG py = std::max<LONG>(1, LONG(QUAD(rc->rc_YRes) * d->id_Weight / 720)) * 8;
    const LONG w = box.w * 8, h = box.h * 8;
    struct PathBuffer *p = rc_ResetPath(rc);
    const bool ok = path_MoveTo(rc, p, -px / 2, -py / 2) && path_LineTo(rc, p, w + px - px / 2, -py / 2) &&
                    path_LineTo(rc, p, w + px - px / 2, h + py - py / 2) &&
                    path_LineTo(rc, p, -px / 2, h + py - py / 2) && path_LineTo(rc, p, -px / 2, -py / 2) &&
                    path_Close(rc, p);
    if (!ok) return false;
    // The path was put together in a buffer obtained from the render context, so the object needs
    // its own copy to keep.
    d->id_Border = path_Copy(rc, p);
    if (!d->id_Border) return false;
    // The path length counts 2-byte words while the size is kept in bytes for rc_Free. draw
    // divides by 2 again to get the length.
    d->id_BorderSize = p->pb_Length * 2;
    return true;
}

// Draws the picture or its cross box, then the border on top. The display choice affects the
// screen alone: a print always gets the picture. Answers 1 even if there was nothing to draw with.
IPTR draw(struct DocObject *o, struct ImageData *d, struct dobDraw *msg) {
    struct RenderContext *rc = dob_Render(o);
    struct PictureInstance *pic = pictureOf(o, d);
    if (!rc || !pic) return 1;
    if (!(rc->rc_Flags & RC_PRINTING) && d->id_Display == 1) drawCrossBox(o, d, msg);
    else pic_Draw(pic, msg->dd_RPort, &msg->dd_Area, &msg->dd_Dest);
    if (d->id_Weight > 0 && buildBorder(o, d)) {
        struct Rect32 box = {d->id_X, d->id_Y, d->id_Width, d->id_Height};
        rc_DocToDevice(rc, &box);
        struct Rect32 area = msg->dd_Area;
        // The path starts at the picture's corner, so the area's origin is moved to match: an area
        // at 50 with the box at 40 becomes 10. The destination rectangle stays as it came.
        area.x -= box.x;
        area.y -= box.y;
        stroke_DrawPath(stroke_PenShape(rc, d->id_Weight), d->id_Border, d->id_BorderSize / 2,
                        linePen(rc, d->id_LineColour), msg->dd_RPort, &area, &msg->dd_Dest);
    }
    return 1;
}

// EPS pictures go out through the job by their own route, and every other kind is drawn as an
// image. Returns 0 if there is no picture record.
IPTR printPS(struct DocObject *o, struct ImageData *d, struct dobPrintPS *msg) {
    struct PictureInstance *pic = pictureOf(o, d);
    if (!pic) return 0;
    if (pic->pi_Kind == PIC_EPS) return IPTR(eps_PrintPicture(pic, msg->dp_Job));
    return IPTR(psimg_DrawPicture(pic, msg));
}

// The picture's own contour is used for text wrap only if wrap bit 0x4 is set and there is no
// border, since a border makes the edge rectangular again. Otherwise the superclass answers.
IPTR contourSpan(struct ShellClass *cl, struct DocObject *o, struct ImageData *d, struct dobContourSpan *msg) {
    struct PictureInstance *pic = pictureOf(o, d);
    if (pic && (d->id_WrapMode & 0x4) && d->id_Weight == 0 && msg->dc_Rect)
        return pic_WrapExtents(pic, msg->dc_Rect) ? 1 : 0;
    return super(cl, o, msg);
}

// The superclass writes its part first, and a nonzero result from it ends the write. The picture
// data follows, except for a linked picture, whose data is stored only in a clip.
IPTR write(struct ShellClass *cl, struct DocObject *o, struct ImageData *d, struct dobWrite *msg) {
    const IPTR r = super(cl, o, msg);
    if (r) return r;
    struct PictureInstance *pic = pictureOf(o, d);
    if (!pic) return 0;
    // Noted before the linked test below, so a linked picture gets its id as well. It stays
    // provisional until noteSaved moves it to pi_ReloadId.
    if (msg->dw_Mode == DOBWRITE_DOCUMENT && msg->dw_Counter) pic->pi_SavedId = *msg->dw_Counter;
    if (msg->dw_Mode != DOBWRITE_CLIP && d->id_Linked) return 0;
    const LONG e = pic_SaveToDoc(pic, msg->dw_IFF);
    if (e == 0 && msg->dw_Mode == DOBWRITE_DOCUMENT && (o->do_Flags & DOBF_NOPICTURE)) {
        // its data could be had from nowhere: the record goes alone, and the save says so afterwards
        struct RenderContext *rc = dob_Render(o);
        if (rc) {
            ++rc->rc_PicturesNotStored;
            const size_t used = std::strlen(rc->rc_PictureNames);
            const char *name = d->id_FileName ? reinterpret_cast<const char *>(d->id_FileName) : "";
            // The 2 spare bytes are for the newline and the terminator. A name that doesn't fit is
            // left out of the list, but the picture has already been counted.
            if (used + std::strlen(name) + 2 < sizeof rc->rc_PictureNames)
                std::snprintf(rc->rc_PictureNames + used, sizeof rc->rc_PictureNames - used, "%s%s",
                              used ? "\n" : "", name);
        }
    }
    return IPTR(e);
}

IPTR loadFile(struct DocObject *o, struct ImageData *d, struct dobLoadFile *msg) {
    struct PictureInstance *pic = pictureOf(o, d);
    if (!pic || !msg->dl_File) return 1;
    return IPTR(pic_Classify(pic, msg->dl_File, LONG(msg->dl_Offset)));
}

// ---- cropping drags ----

constexpr UWORD kShift = 0x03, kControl = 0x08, kAlt = 0x30;

// Where the whole picture would lie at the box's present scale (1/720 inch); FALSE without a crop to scale by.
bool uncropped(const struct ImageData *d, struct Rect32 &u) {
    // The crop sizes are divisors below, so an empty crop has to be turned away here.
    if (d->id_CropWidth <= 0 || d->id_CropHeight <= 0) return false;
    const QUAD w = d->id_Width, h = d->id_Height, cw = d->id_CropWidth, ch = d->id_CropHeight;
    // For a box at x 1000, width 500, showing 100 columns from column 50 of a picture 200 wide,
    // the scale is 5 per column: u.x is 1000 - 500 * 50 / 100 = 750 and u.w is 500 + 500 * 100 /
    // 100 = 1000. QUAD arithmetic keeps the products from overflowing.
    u.x = LONG(d->id_X - w * d->id_CropLeft / cw);
    u.y = LONG(d->id_Y - h * d->id_CropTop / ch);
    u.w = LONG(w + w * (d->id_PictureWidth - cw) / cw);
    u.h = LONG(h + h * (d->id_PictureHeight - ch) / ch);
    return u.w > 0 && u.h > 0;
}

// Chooses what the drag will do and leaves it in id_DragMode for dragMove and dragEnd: 4 crops, 5
// resizes to whole picture pixels, 0 leaves all to the superclass. Dragging a handle with Alt held
// or the crop tool active starts mode 4; Shift, Control and Alt together start mode 5.
IPTR dragStart(struct ShellClass *cl, struct DocObject *o, struct ImageData *d, struct dobDragStart *msg) {
    struct DragState *drag = msg->ds_Drag;
    struct RenderContext *rc = dob_Render(o);
    const UWORD q = msg->ds_Event ? msg->ds_Event->Qualifier : 0;
    d->id_DragMode = 0;
    if (!drag || !rc || drag->ds_Handle == HDL_INSIDE || (!(q & kAlt) && !(rc->rc_Flags & RC_CROPTOOL)))
        return super(cl, o, msg);
    struct PointArray *pa = dob::outline(o);
    if (!pa) return 0;
    const bool whole = (q & kShift) && (q & kControl) && (q & kAlt);
    // The modifier keys have been used to pick the mode, so they are masked out before the
    // transform sees the qualifiers. The mode is set only if the transform begins with 0.
    const LONG r = hdl_BeginTransform(o, pa->pa_Doc, pa->pa_Count, &drag->ds_Transform, drag->ds_Handle,
                                      UWORD(q & ~(kShift | kControl | kAlt)));
    if (r == 0) d->id_DragMode = whole ? 5 : 4;
    return IPTR(r);
}

// The crop drag's outline: the transformed box kept within the uncropped picture.
struct GeoPoint *cropOutline(struct DocObject *o, struct ImageData *d, struct DragState *drag, struct Rect32 &out) {
    struct PointArray *pa = dob::outline(o);
    if (!pa || pa->pa_Count < 4) return nullptr;
    struct GeoPoint *p = rc_CopyPoints(pa);
    geo_TransformPoints(p, pa->pa_Count, &drag->ds_Transform);
    struct Rect32 r, u, meet;
    geo_BoundPoints(p, pa->pa_Count, &r);
    if (uncropped(d, u) && geo_IntersectRect(&r, &u, &meet)) {
        p[0] = {meet.x, meet.y};
        p[1] = {meet.x + meet.w, meet.y};
        p[2] = {meet.x + meet.w, meet.y + meet.h};
        p[3] = {meet.x, meet.y + meet.h};
        r = meet;
    }
    out = r;
    return p;
}

// Only a crop drag draws its own outline; mode 5 looks like an ordinary resize until dragEnd. The
// outline is drawn for the object the drag belongs to, from two opposite corners.
IPTR dragMove(struct ShellClass *cl, struct DocObject *o, struct ImageData *d, struct dobDrag *msg) {
    if (d->id_DragMode != 4 || !msg->dd_Drag) return super(cl, o, msg);
    struct Rect32 r;
    struct GeoPoint *p = cropOutline(o, d, msg->dd_Drag, r);
    if (p && msg->dd_Drag->ds_Object == o) ptr_DrawOutline(dob_Render(o), msg->dd_Drag, &p[0], &p[2]);
    return 0;
}

IPTR dragEnd(struct ShellClass *cl, struct DocObject *o, struct ImageData *d, struct dobDrag *msg) {
    // The mode is read and cleared first, so that each way out of this method leaves no drag
    // behind.
    const UBYTE mode = d->id_DragMode;
    d->id_DragMode = 0;
    struct RenderContext *rc = dob_Render(o);
    if (mode == 5) {
        // a resize whose size is whole multiples of the picture's own pixels on the device
        const IPTR r = super(cl, o, msg);
        struct PictureInstance *pic = d->id_Picture;
        // The superclass has already applied the resize, so id_Width and id_Height are the new
        // size that is now snapped. The source size must be known and positive.
        if (rc && pic && pic->pi_Source.w > 0 && pic->pi_Source.h > 0) {
            const struct TagItem tags[] = {
                {DOBA_Width, IPTR(rc_SnapToDevice(d->id_Width, rc->rc_XRes, pic->pi_Source.w))},
                {DOBA_Height, IPTR(rc_SnapToDevice(d->id_Height, rc->rc_YRes, pic->pi_Source.h))},
                {TAG_DONE, 0}};
            SetShellAttrsA(o, tags);
        }
        return r;
    }
    if (mode != 4 || !msg->dd_Drag) return super(cl, o, msg);
    struct Rect32 n, u;
    // A drag that leaves no usable area changes neither box nor crop.
    if (!cropOutline(o, d, msg->dd_Drag, n) || !uncropped(d, u) || n.w <= 0 || n.h <= 0) return 0;
    const QUAD pw = d->id_PictureWidth, ph = d->id_PictureHeight;
    // Turns the new box edges back into picture coordinates, clamped to the picture. With u.x 750,
    // u.w 1000 and a picture 200 wide, a box from 1100 to 1500 gives left 200 * 350 / 1000 = 70
    // and right 200 * 750 / 1000 = 150, so a crop 80 wide.
    const LONG left = LONG(std::max<QUAD>(0, pw * (n.x - u.x) / u.w));
    const LONG top = LONG(std::max<QUAD>(0, ph * (n.y - u.y) / u.h));
    const LONG right = LONG(std::min<QUAD>(pw, pw * (QUAD(n.x) + n.w - u.x) / u.w));
    const LONG bottom = LONG(std::min<QUAD>(ph, ph * (QUAD(n.y) + n.h - u.y) / u.h));
    if (right <= left || bottom <= top) return 0;
    const struct Rect32 crop = {left, top, right - left, bottom - top};
    // Box and crop go in one call because together they keep the picture's scale. The tags point
    // at local rectangles, which only have to last for the call.
    const struct TagItem tags[] = {{DOBA_Rect, IPTR(&n)}, {IMGA_CropRect, IPTR(&crop)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
    return 0;
}

// The callbacks runFrame works with. image_DoMethod offers it each message first and handles just
// what it leaves over.
const struct dob::ClassFrame kFrame = {false, fields, setOwn, getOwn, afterSet, flushCache, updateBounds, nullptr,
                                       kStateSize};

} // namespace

// Unlike pictureOf this never makes a record, so null can also mean an image without one. The type
// is checked first because the instance data may be read only from an object of this class.
struct PictureInstance *image_Picture(APTR object) {
    if (!object || dob_Get(object, DOBA_Type) != OT_IMAGE || !gob_Classes[GOB_IMAGE]) return nullptr;
    return dataOf(gob_Classes[GOB_IMAGE], object)->id_Picture;
}

namespace {
// Walks a list and the members of its groups, turning the ids noted by write into the ids to
// reload by. The depth limit bounds the recursion, and a null list ends it for objects without
// members. Deleted objects are passed over with everything in them.
void noteSaved(struct MinList *list, int depth) {
    if (!list || depth > GOB_MAXNESTING + 1) return;
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (dob_IsDeleted(o)) continue;
        if (struct PictureInstance *pic = image_Picture(o)) {
            // An id of 0 means this save noted none, so the earlier reload id stays. Clearing
            // pi_SavedId keeps it from being taken again after a later save.
            if (pic->pi_SavedId) pic->pi_ReloadId = pic->pi_SavedId;
            pic->pi_SavedId = 0;
        }
        noteSaved(reinterpret_cast<struct MinList *>(dob_Get(o, GRPA_Members)), depth + 1);
    }
}
} // namespace

// To be called after the document has been written, as it uses up the ids that write left in the
// pictures. The path is cut to fit rc_DocPath. With no render context, object holder or path,
// nothing changes.
void gob_app_PicturesSaved(struct CTAppData *ad, CONST_STRPTR path) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    if (!rc || !h || !path) return;
    std::snprintf(rc->rc_DocPath, sizeof rc->rc_DocPath, "%s", reinterpret_cast<const char *>(path));
    noteSaved(&h->doh_top_object_list, 0);
}

struct ShellClass *image_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(IMAGE_CLASS_NAME, DOCOBJECT_CLASS, sizeof(struct ImageData), image_DoMethod, base);
}

IPTR image_DoMethod(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    IPTR result;
    // The frame goes first because for OM_NEW the object argument isn't an instance yet. The new
    // object is the result, and its data is read from there.
    if (dob::runFrame(kFrame, cl, object, message, &result)) {
        // a picture record is the object's: without one the object is given up
        if (static_cast<struct ShellMsg *>(message)->MethodID == OM_NEW && result &&
            !dataOf(cl, reinterpret_cast<APTR>(result))->id_Picture) {
            struct ShellMsg dispose = {OM_DISPOSE};
            // Sent as a method to the new object, so that the whole class chain cleans up and not
            // this class alone.
            DoShellMethodA(reinterpret_cast<APTR>(result), &dispose);
            result = 0;
        }
        return result;
    }
    auto *o = static_cast<struct DocObject *>(object);
    struct ImageData *d = dataOf(cl, object);
    switch (static_cast<struct ShellMsg *>(message)->MethodID) {
    case DOBM_DRAW: return draw(o, d, static_cast<struct dobDraw *>(message));
    case DOBM_PRINTPS: return printPS(o, d, static_cast<struct dobPrintPS *>(message));
    case DOBM_PRINTPDF: {
        auto *m = static_cast<struct dobPrintPDF *>(message);
        return IPTR(pdf_DrawPicture(o, m->dp_PDF, m->dp_Page));
    }
    case DOBM_READ: {
        struct PictureInstance *pic = pictureOf(o, d);
        return pic ? IPTR(pic_ReadFromDoc(pic, static_cast<struct dobRead *>(message)->dr_IFF)) : IPTR(IFFERR_NOMEM);
    }
    case DOBM_WRITE: return write(cl, o, d, static_cast<struct dobWrite *>(message));
    case DOBM_LOADFILE: return loadFile(o, d, static_cast<struct dobLoadFile *>(message));
    case DOBM_OBTAINPENS: {
        super(cl, object, message);
        // Pens are wanted, so a missing record is made here. Releasing them below looks at
        // id_Picture directly, since a record that was never made holds no pens.
        struct PictureInstance *pic = pictureOf(o, d);
        return pic ? IPTR(pic_AllocPens(pic)) : 0;
    }
    case DOBM_RELEASEPENS:
        super(cl, object, message);
        if (d->id_Picture) pic_FreePens(d->id_Picture);
        return 0;
    case DOBM_CONTOURSPAN: return contourSpan(cl, o, d, static_cast<struct dobContourSpan *>(message));
    case DOBM_DRAGSTART: return dragStart(cl, o, d, static_cast<struct dobDragStart *>(message));
    case DOBM_DRAGMOVE: return dragMove(cl, o, d, static_cast<struct dobDrag *>(message));
    case DOBM_DRAGEND: return dragEnd(cl, o, d, static_cast<struct dobDrag *>(message));
    default: return super(cl, object, message);
    }
}
