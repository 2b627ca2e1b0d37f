// "txtbox.dob": the text block. Its origin is the left end of the baseline; the block turns about it. The font is
// opened from the block's own directory, else the program's font directory, else "FONTS:", else the default sans,
// and kept until the geometry or the format changes. The stored form is the object record and a TXOB chunk.
#include "objects/txtbox.h"

#include "../docroot.h"

#include "app/pens.h"
#include "app/stddir.h"
#include "fileio/docfonts.h"
#include "glyphforge/glyphforge.h"
#include "graphics/render.h"
#include "objects/registry.h"
#include "objects/memberindex.h"
#include "objects/objrecord.h"
#include "pending/printing.h"
#include "print/psjob.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/cybergraphics.h"
#include "plat/graphics.h"
#include "plat/iffparse.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// openFont and closeFont test this base before they call the library. While it is null a block
// gets no font, so measure changes nothing and draw returns 0.
extern "C" struct Library *GlyphForgeBase;

namespace {

using dob::super;

constexpr LONG kTXOB = MAKE_ID('T', 'X', 'O', 'B');
constexpr LONG kEmptyWidth = 360;   // an empty text measures half an inch

struct TxtBoxData *dataOf(struct ShellClass *cl, APTR o) {
    return static_cast<struct TxtBoxData *>(SHELL_INST_DATA(cl, o));
}

// ---- font ----------------------------------------------------------------------------------------------------

void closeFont(struct TxtBoxData *d) {
    // The pointer is cleared in any case, and null is the sign for measure, draw and printPS to
    // open the font again.
    if (d->tb_Font && GlyphForgeBase) CloseSizedFont(d->tb_Font);
    d->tb_Font = nullptr;
}

struct SizedFont *openAt(const char *dir, const char *name, struct TxtBoxData *d, struct RenderContext *rc) {
    char path[256];
    // Directory and name are joined without a separator, so the directory has to end in its own
    // colon or slash. A longer path is cut at 255 characters.
    std::snprintf(path, sizeof path, "%s%s", dir, name);
    // The resolution goes over in tenths, 72 as 720; without a render context 72 is assumed for
    // both directions.
    const struct OutputSpec spec = {UWORD((rc ? rc->rc_XRes : 72) * 10), UWORD((rc ? rc->rc_YRes : 72) * 10)};
    // Size, slant, width, resolution and angle are all fixed when the font is opened, so a change
    // to one of them takes effect only after the old font has been closed.
    return OpenSizedFontExt(reinterpret_cast<CONST_STRPTR>(path), WORD(d->tb_Type.tp_Size * 10),
                            WORD(d->tb_Type.tp_Oblique), &spec, WORD(d->tb_Type.tp_Width), WORD(-d->tb_Rotation));
}

// The block's font by its chain of places; NULL when not even the default sans opens.
struct SizedFont *openFont(struct DocObject *o, struct TxtBoxData *d) {
    if (!GlyphForgeBase) return nullptr;
    struct RenderContext *rc = dob_Render(o);
    char name[sizeof d->tb_Type.tp_Font.fn_Name + 1], dir[sizeof d->tb_Type.tp_Font.fn_Path + 1];
    // The record's fields may be full to the last byte without a terminating zero, so the read is
    // bounded by the field and the buffers are one byte longer.
    std::snprintf(name, sizeof name, "%.*s", int(sizeof d->tb_Type.tp_Font.fn_Name), d->tb_Type.tp_Font.fn_Name);
    std::snprintf(dir, sizeof dir, "%.*s", int(sizeof d->tb_Type.tp_Font.fn_Path), d->tb_Type.tp_Font.fn_Path);
    char fonts[STDDIR_MAXLEN], system[STDDIR_MAXLEN];
    m_GetStdDir(reinterpret_cast<STRPTR>(fonts), STDDIR_PFONTS);
    m_GetStdDir(reinterpret_cast<STRPTR>(system), STDDIR_SYSFONTS);
    // A block without a directory starts with the program's fonts. The first font that opens wins,
    // and the last try gives up the name but keeps the size, slant, width and angle.
    struct SizedFont *sf = openAt(dir[0] ? dir : fonts, name, d, rc);
    if (!sf) sf = openAt(fonts, name, d, rc);
    if (!sf) sf = openAt(system, name, d, rc);
    if (!sf) sf = openAt(system, DOCFONT_DEFAULT, d, rc);
    return sf;
}

// ---- geometry ------------------------------------------------------------------------------------------------

// the frame's steps take the instance data as it hands it
void flushCache(struct DocObject *o, void *data, SIPTR level) {
    auto *d = static_cast<struct TxtBoxData *>(data);
    // Compared unsigned, -1 passes too: it drops the outline and the font like level 4 and then
    // goes on to the text.
    if (ULONG(level) > 3) {
        docobject_FlushCache(o, 4);
        closeFont(d);
    }
    // The text is content and not a cache, so level 4 must leave it alone; only -1 gives it up.
    // The buffer is one byte longer than the length, for the closing zero.
    if (level == -1 && d->tb_Text) {
        rc_Free(dob_Render(o), d->tb_Text, ULONG(d->tb_Length + 1));
        d->tb_Text = nullptr;
        d->tb_Length = 0;
    }
}

// The part of the height above the baseline, about 70 percent: a height of 120 gives 120 * 45 / 64
// = 84, which leaves 36 below.
LONG ascent(const struct TxtBoxData *d) { return d->tb_Height * 45 / 64; }

struct GeoRotation turnAbout(const struct TxtBoxData *d) {
    // The pivot is the left end of the baseline, so a turn leaves tb_Left and tb_Top unchanged.
    return {d->tb_Left, d->tb_Top, geo_Cos(d->tb_Rotation), geo_Sin(d->tb_Rotation)};
}

void updateBounds(struct DocObject *o, void *data) {
    auto *d = static_cast<struct TxtBoxData *>(data);
    const LONG a = ascent(d), h = d->tb_Height;
    const LONG x0 = d->tb_Left, x1 = d->tb_Left + d->tb_Width;
    const LONG yt = d->tb_Top - h;
    // The bounds are wider than the outline, to leave room for tall and deep glyphs. With height
    // 120 and ascent 84 they reach 120 above the baseline and 36 + 18 = 54 below, where the
    // outline has 84 and 36.
    const LONG yb = d->tb_Top + h - a - ((a - h) >> 1);
    struct GeoPoint c[4] = {{x0, yt}, {x1, yt}, {x1, yb}, {x0, yb}};
    if (const LONG s = WORD(d->tb_Type.tp_Oblique)) {
        // a slant of a tall type spec goes past 32 bits: the product in 64, the shift kept where places are
        auto shear = [s](LONG dy) {
            const QUAD v = QUAD(s) * dy / 10;
            return LONG(v < -GINF_MAXCOORD ? -GINF_MAXCOORD : v > GINF_MAXCOORD ? GINF_MAXCOORD : v);
        };
        // Each row moves sideways by its distance from the baseline, which itself stays in place.
        // With a slant of 2, the top at 120 goes 24 to the right and the bottom at -54 goes 10 to
        // the left.
        const LONG top = shear(d->tb_Top - yt), bottom = shear(d->tb_Top - yb);
        c[0].x += top;
        c[1].x += top;
        c[2].x += bottom;
        c[3].x += bottom;
    }
    // The turn comes after the slant, because the slant belongs to the upright text and has to
    // turn with it.
    if (d->tb_Rotation) {
        const struct GeoRotation rot = turnAbout(d);
        geo_RotatePointsCS(c, 4, &rot, 12);
    }
    struct Rect32 r;
    geo_BoundPoints(c, 4, &r);
    if (!r.w) r.w = 1;
    if (!r.h) r.h = 1;
    dob_SetRect(o, &r);
    dob_SetDevRectFrom(o, &r, 0, 0);
}

struct PointArray *outline(struct DocObject *o, void *data) {
    auto *d = static_cast<struct TxtBoxData *>(data);
    struct RenderContext *rc = dob_Render(o);
    // Five points mark the block's own outline, which may be returned as it is.
    if (o->do_Outline && o->do_Outline->pa_Count == 5) return o->do_Outline;
    if (o->do_Outline) {   // the root's four corners: the block has its own five points
        rc_FreePointArray(rc, o->do_Outline);
        o->do_Outline = nullptr;
    }
    if (!rc) return nullptr;
    struct PointArray *pa = rc_NewPointArray(rc, 5);
    if (!pa) return nullptr;
    const LONG a = ascent(d), l = d->tb_Left, t = d->tb_Top, w = d->tb_Width, h = d->tb_Height;
    struct GeoPoint *p = pa->pa_Doc;
    p[0] = {l, t - a};
    p[1] = {l + w, t - a};
    p[2] = {l + w, t + h - a};
    p[3] = {l, t + h - a};
    // The fifth point is the origin on the baseline. It is transformed together with the corners,
    // so dragEnd can read the new position from it.
    p[4] = {l, t};
    if (d->tb_Rotation) {
        const struct GeoRotation rot = turnAbout(d);
        geo_RotatePointsCS(p, 5, &rot, 12);
    }
    o->do_Outline = pa;
    return pa;
}

// Width from the text (half an inch when it has none), height ten times the size; set as attributes.
void measure(struct DocObject *o, struct TxtBoxData *d) {
    // Without a font nothing can be measured, and the block keeps the size it has.
    if (!d->tb_Font) d->tb_Font = openFont(o, d);
    if (!d->tb_Font) return;
    LONG w = d->tb_Text && d->tb_Length ? FontTextWidth(d->tb_Font, d->tb_Text, WORD(d->tb_Length), 0) : 0;
    if (!w) w = kEmptyWidth;
    const struct TagItem tags[] = {{DOBA_Width, IPTR(w)}, {DOBA_Height, IPTR(LONG(d->tb_Type.tp_Size) * 10)},
                                   {TAG_DONE, 0}};
    // This set comes back through afterSet. If it resizes the block, the font just opened is
    // closed again, so a caller has to look at tb_Font anew. Width and height bring no kFormat
    // bit, so measure is not entered a second time.
    SetShellAttrsA(o, tags);
}

bool setText(struct DocObject *o, struct TxtBoxData *d, CONST_STRPTR text) {
    struct RenderContext *rc = dob_Render(o);
    // The old buffer goes before the new text is read, so the text passed in must not be the
    // block's own buffer, the one getOwn hands out for TXBA_Text.
    if (d->tb_Text) rc_Free(rc, d->tb_Text, ULONG(d->tb_Length + 1));
    d->tb_Text = nullptr;
    d->tb_Length = 0;
    if (!text || !rc) return true;
    const size_t n = std::strlen(reinterpret_cast<const char *>(text));
    // A text over the limit is refused whole and not shortened, which leaves the block empty. The
    // same limit bounds what readChunk takes from a chunk.
    if (n > TXOB_MAXTEXT) return true;
    auto *copy = static_cast<STRPTR>(rc_Alloc(rc, ULONG(n + 1), 0));
    if (!copy) return true;   // without memory the block has no text
    std::memcpy(copy, text, n + 1);
    d->tb_Text = copy;
    d->tb_Length = LONG(n);
    return true;
}

// The common tags but the colour, which is the type spec's; a set of the rectangle's size, the rotation or the
// format lets go of the font.
constexpr ULONG kChanged = dob::SET_OWN, kFormat = dob::SET_OWN << 1;

struct dob::CommonFields fields(void *data) {
    auto *d = static_cast<struct TxtBoxData *>(data);
    // The colour places are null, so the colour tags are left to setOwn, which keeps them in the
    // type spec.
    return {&d->tb_Left, &d->tb_Top, &d->tb_Width, &d->tb_Height, reinterpret_cast<WORD *>(&d->tb_WrapMode),
            &d->tb_WrapDistance, nullptr, nullptr};
}

ULONG setOwn(struct DocObject *o, void *data, const struct TagItem *t) {
    auto *d = static_cast<struct TxtBoxData *>(data);
    const IPTR v = t->ti_Data;
    switch (t->ti_Tag) {
    case DOBA_Rotation: {
        const WORD a = WORD(geo_NormAngle(LONG(v)));
        // The angles are compared after normalising, so setting the same direction again in
        // another form reports no change and the open font stays.
        const ULONG bits = a != d->tb_Rotation ? kChanged : 0;
        d->tb_Rotation = a;
        return bits;
    }
    // A colour returns no change bits: it is given to the drawing call each time and the font does
    // not depend on it.
    case DOBA_LineColour: d->tb_Type.tp_Colour = UWORD(v); break;
    case DOBA_LineColourName: {
        struct RenderContext *rc = dob_Render(o);
        const LONG n = rc && v ? rc_FindColour(rc, reinterpret_cast<CONST_STRPTR>(v)) : -1;
        // A name that is not found leaves the colour as it was.
        if (n >= 0) d->tb_Type.tp_Colour = UWORD(n);
        break;
    }
    case TXBA_TypeSpec:
        if (!v) break;
        // The whole record is copied, so the caller's may go once the set returns; dragEnd passes
        // one from its own stack.
        std::memcpy(&d->tb_Type, reinterpret_cast<const void *>(v), sizeof d->tb_Type);
        return kChanged | kFormat;
    case TXBA_Text:
        setText(o, d, reinterpret_cast<CONST_STRPTR>(v));
        return kChanged | kFormat;
    default: break;
    }
    return 0;
}

void afterSet(struct DocObject *o, void *data, ULONG bits) {
    auto *d = static_cast<struct TxtBoxData *>(data);
    // The flush has to come before measuring, or the width would be taken with a font of the old
    // size, angle or format.
    if (bits & (kChanged | dob::SET_RESIZED)) flushCache(o, d, 4);
    // Only a missing width or height is measured. New text in a block that already has a size, say
    // 500 by 120, keeps that size.
    if ((bits & kFormat) && (!d->tb_Width || !d->tb_Height)) measure(o, d);
    // The bounds come last, when the size is final, and they also follow a plain change of
    // position that set no bits.
    updateBounds(o, d);
}

bool getOwn(struct DocObject *o, void *data, ULONG tag, UQUAD *store) {
    auto *d = static_cast<struct TxtBoxData *>(data);
    switch (tag) {
    case DOBA_Size: {
        // Width and height are packed as two 32-bit values into the one 64-bit store, the width
        // first in memory.
        const LONG pair[2] = {d->tb_Width, d->tb_Height};
        std::memcpy(store, pair, sizeof pair);
        return true;
    }
    case DOBA_Outline: *store = UQUAD(IPTR(outline(o, d))); return true;
    case DOBA_Rotation: *store = UQUAD(QUAD(d->tb_Rotation)); return true;
    case DOBA_LineColour: *store = d->tb_Type.tp_Colour; return true;
    case DOBA_LineColourName: {
        struct RenderContext *rc = dob_Render(o);
        *store = UQUAD(IPTR(rc ? rc_ColourName(rc, WORD(d->tb_Type.tp_Colour)) : nullptr));
        return true;
    }
    // This is the block's own buffer and not a copy; it ends with the next change of the text.
    case TXBA_Text: *store = UQUAD(IPTR(d->tb_Text)); return true;
    // The complete record is written, far more than one 64-bit value, so the caller's store must
    // have room for a struct TypePrefs.
    case TXBA_TypeSpec: std::memcpy(store, &d->tb_Type, sizeof d->tb_Type); return true;
    case DOBA_SettingsKind: *store = SK_TEXTBLOCK; return true;
    case DOBA_Type: *store = OT_TEXTBLOCK; return true;
    default: return false;
    }
}

// ---- drawing -------------------------------------------------------------------------------------------------

bool smoothing(struct DocObject *o, struct RastPort *rp) {
    struct CTAppData *ad = o->do_Document;
    // Smoothing needs both the document's display option and a bitmap that belongs to CyberGraphX;
    // with a plain bitmap the text is drawn without it.
    if (!ad || !(ad->ad_DisplayOptions & 0x10) || !rp || !rp->BitMap) return false;
    return GetCyberMapAttr(rp->BitMap, CYBRMATTR_ISCYBERGFX) != 0;
}

IPTR draw(struct DocObject *o, struct TxtBoxData *d, struct dobDraw *msg) {
    if (!d->tb_Font) {
        d->tb_Font = openFont(o, d);
        if (!d->tb_Font) return 0;
        measure(o, d);   // a size that changes lets go of the font: it opens again for the new one
        if (!d->tb_Font) d->tb_Font = openFont(o, d);
        if (!d->tb_Font) return 0;
    }
    struct Rect32 meet;
    // DevRect is compared only now, since measuring above may have changed it.
    if (!geo_IntersectRect(&msg->dd_Area, &o->do_DevRect, &meet)) return 0;
    struct RenderContext *rc = dob_Render(o);
    const struct Rect32 &area = msg->dd_Area;
    // The text call takes its place in document units from the target's origin, so the pixel
    // offset is converted back. At 72 pixels per inch, area.x 100 and target 20 make 80 pixels or
    // 800 units, and a left of 1000 becomes 200.
    WORD x = WORD(d->tb_Left - geo_MulDivRound(area.x - msg->dd_Dest.x, 720, rc->rc_XRes));
    WORD y = WORD(d->tb_Top - geo_MulDivRound(area.y - msg->dd_Dest.y, 720, rc->rc_YRes));
    const LONG colour = WORD(d->tb_Type.tp_Colour);
    const ULONG pen = (rc->rc_Flags & RC_PRINTING) ? rc_Colour12(rc, colour) : ULONG(ctm_GetPen(rc->rc_Window, colour));
    // A block without text still counts as drawn and returns 1.
    if (d->tb_Text && d->tb_Length)
        DrawFontText(d->tb_Font, msg->dd_RPort, d->tb_Text, d->tb_Length, &x, &y, 0, pen, rc_ColourRGB(rc, colour), 0,
                     smoothing(o, msg->dd_RPort) ? 1 : 0, nullptr, 2);
    return 1;
}

// ---- printing ------------------------------------------------------------------------------------------------

// The block's font in the document font table; DOCFONT_NOTFOUND when it is not there.
UWORD fontNumber(struct DocObject *o, struct TxtBoxData *d) {
    if (!o->do_Document) return DOCFONT_NOTFOUND;
    char name[sizeof d->tb_Type.tp_Font.fn_Name + 1];
    std::snprintf(name, sizeof name, "%.*s", int(sizeof d->tb_Type.tp_Font.fn_Name), d->tb_Type.tp_Font.fn_Name);
    // The table is searched by name alone. A hit is remembered in the block; a miss leaves the
    // earlier number there.
    const UWORD n = ctf_FindFont(o->do_Document, reinterpret_cast<CONST_STRPTR>(name));
    if (n != DOCFONT_NOTFOUND) d->tb_FontNumber = WORD(n);
    return n;
}

IPTR printPS(struct DocObject *o, struct TxtBoxData *d, struct dobPrintPS *msg) {
    auto *job = static_cast<struct PSJob *>(msg->dp_Job);
    if (!job) return 0;
    if (!d->tb_Font) d->tb_Font = openFont(o, d);
    const UWORD number = fontNumber(o, d);
    // The job names fonts by their number in the document's table, so a block whose font is not
    // listed there is left out of the page.
    if (number == DOCFONT_NOTFOUND) return 0;
    if (!ps_AddDocFont(job, number)) return 0;
    // the font as a run of the body text would carry it
    struct TextAttr run = {};
    run.FontID = number;
    run.FSize = UWORD(d->tb_Type.tp_Size * 10);
    run.Color = UBYTE(d->tb_Type.tp_Colour);
    run.Width = d->tb_Type.tp_Width;
    run.Oblique = UBYTE(d->tb_Type.tp_Oblique);
    struct te *te = o->do_Document->ad_CurTE;
    // The run attributes are looked up through the document's current text engine; without one
    // there is no definition, and ps_SelectFont decides on null.
    struct FontDef *def = te ? tf_FontForAttr(te, &run) : nullptr;
    if (ps_SelectFont(te, def) != 0) return 0;
    const struct Rect32 &page = msg->dp_Clip;
    ps_Puts(job, reinterpret_cast<CONST_STRPTR>("gs "));
    // The origin moves to the baseline's left end before the turn, so the text can start at 0 0
    // and rotate about that very point. In the other order the position would be turned as well.
    ps_PutFixed(job, d->tb_Left - page.x, 10);
    ps_PutFixed(job, page.y + page.h - d->tb_Top, 10);
    ps_Puts(job, reinterpret_cast<CONST_STRPTR>("tr"));
    // PostScript turns counterclockwise with y upwards, while the document counts y downwards,
    // hence the changed sign.
    if (d->tb_Rotation) ps_Printf(job, reinterpret_cast<CONST_STRPTR>(" %ld rotate"), LONG(-d->tb_Rotation));
    ps_Puts(job, reinterpret_cast<CONST_STRPTR>("\n0 0 m ("));
    // The text goes out by its length through the string writer, not through ps_Puts, which is
    // kept for the fixed words around it.
    if (d->tb_Text && d->tb_Length) ps_PutString(job, d->tb_Text, d->tb_Length);
    ps_Puts(job, reinterpret_cast<CONST_STRPTR>(") sh\ngr\n"));
    return 1;
}

// PDF pages get the block as text: its font by number, size, colour, width, the origin on the page (from the
// page's foot, 1/720 inch) and the angle.
IPTR printPDF(struct DocObject *o, struct TxtBoxData *d, struct dobPrintPDF *msg) {
    const UWORD number = fontNumber(o, d);
    if (number == DOCFONT_NOTFOUND) return 0;
    const struct Rect32 &page = msg->dp_Clip;
    pdf_ShowTextBlock(dob_Render(o), msg, number, LONG(d->tb_Type.tp_Size) * 10, WORD(d->tb_Type.tp_Colour),
                      d->tb_Type.tp_Width, d->tb_Left - page.x, page.y + page.h - d->tb_Top, d->tb_Rotation,
                      d->tb_Text, d->tb_Text ? d->tb_Length : 0);
    return 1;
}

// ---- drags and undo ------------------------------------------------------------------------------------------

LONG edge(const struct GeoPoint &a, const struct GeoPoint &b) {
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const uint64_t n = uint64_t(dx * dx) + uint64_t(dy * dy);
    // The root takes a 32-bit number, so a larger sum is cut to its maximum, which holds an edge
    // just below 65536. An edge from (0, 0) to (3, 4) gives 5.
    return n > 0xFFFFFFFFu ? LONG(geo_ISqrt(0xFFFFFFFFu)) : LONG(geo_ISqrt(ULONG(n)));
}

IPTR dragEnd(struct DocObject *o, struct TxtBoxData *d, struct dobDrag *msg) {
    struct DragState *drag = msg->dd_Drag;
    struct PointArray *pa = outline(o, d);
    if (!drag || !pa || pa->pa_Count < 5) return 0;
    const struct GeoPoint *p = pa->pa_Dev;   // the outline as the last move left it
    const struct GeoTransform &tf = drag->ds_Transform;
    LONG w = d->tb_Width, h = d->tb_Height, rotation = d->tb_Rotation;
    struct TypePrefs type = d->tb_Type;
    bool resized = false;
    // A rotation adds its angle to the one the block had and normalises the sum; size and type
    // spec stay.
    if (tf.mode == DTM_ROTATE) rotation = geo_NormAngle(rotation + tf.angle);
    if (tf.mode == DTM_RESIZE) {
        // The new size is measured along the transformed edges and not from a bounding box, so it
        // is right for a turned block too.
        const LONG nw = edge(p[0], p[1]), nh = edge(p[0], p[3]);
        // a zero divisor leaves size and width as they were
        if (h > 0) {
            const LONG oldSize = type.tp_Size;
            // The type size follows the height: size 12 at height 120, pulled to 240, becomes 24.
            // It is never less than 1.
            const LONG size = LONG(int64_t(oldSize) * nh / h);
            const LONG newSize = size < 1 ? 1 : size;
            // This is the width the text would get from the new size alone. With width 500 and
            // size 12 becoming 24 it is 1000; if the edge was pulled to 1500, a type width of 100
            // becomes 100 * 1500 / 1000 = 150.
            const int64_t div = oldSize > 0 ? int64_t(w) * newSize / oldSize : 0;
            if (div > 0) {
                const int64_t width = int64_t(type.tp_Width) * nw / div;
                type.tp_Width = UWORD(width < 1 ? 1 : width > 0xFFFF ? 0xFFFF : width);
            }
            type.tp_Size = UWORD(newSize > 0xFFFF ? 0xFFFF : newSize);
        }
        w = nw;
        h = nh;
        resized = true;
    }
    // Position, size and format go in one set. As long as the width and height are not 0, afterSet
    // finds a size and does not measure over the one just dragged. The type spec is passed on only
    // after a resize.
    const struct TagItem tags[] = {{DOBA_Left, IPTR(p[4].x)},
                                   {DOBA_Top, IPTR(p[4].y)},
                                   {DOBA_Width, IPTR(w)},
                                   {DOBA_Height, IPTR(h)},
                                   {DOBA_Rotation, IPTR(rotation)},
                                   {ULONG(resized ? TXBA_TypeSpec : TAG_IGNORE), IPTR(&type)},
                                   {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
    return 0;
}

// After the fixed block the state holds the text: a private copy from the render-context pool and its length,
// exchanged with the block's own so that an undone edit of the text brings the old text back.
struct TextPart {
    // The state owns this buffer until an exchange trades it for the block's own or freeState
    // frees it.
    STRPTR tp_Text;
    LONG   tp_Length;
};

IPTR saveState(struct ShellClass *cl, struct DocObject *o, struct TxtBoxData *d, struct dobState *msg) {
    // The fixed block goes first and the text part behind it; skipping, exchanging and freeing
    // walk the state in the same order. A result other than 0 stops the save.
    if (IPTR r = dob::saveBlock(cl, o, d, TXTBOX_STATESIZE, msg)) return r;
    struct RenderContext *rc = dob_Render(o);
    // A block without text still writes a part, with null and 0, so each complete state has the
    // same layout.
    struct TextPart part = {nullptr, 0};
    if (d->tb_Text) {
        part.tp_Text = rc ? static_cast<STRPTR>(rc_Alloc(rc, ULONG(d->tb_Length + 1), 0)) : nullptr;
        if (!part.tp_Text) return 1;
        std::memcpy(part.tp_Text, d->tb_Text, size_t(d->tb_Length) + 1);
        part.tp_Length = d->tb_Length;
    }
    if (!AppendDataStream(&msg->ds_State->os_Stream, &part, sizeof part)) {
        // The part did not reach the stream, so freeState could never find the copy; it has to be
        // freed here.
        if (part.tp_Text) rc_Free(rc, part.tp_Text, ULONG(part.tp_Length + 1));
        return 1;
    }
    return 0;
}

IPTR skipState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    const IPTR r = dob::skipBlock(cl, o, TXTBOX_STATESIZE, msg);
    if (r) return r;
    // A state that ends before its text part is reported with 1 instead of being stepped past.
    if (!dob_StatePart(msg->ds_State, sizeof(struct TextPart))) return 1;
    dob_StateSkip(msg->ds_State, sizeof(struct TextPart));
    return 0;
}

IPTR exchangeState(struct ShellClass *cl, struct DocObject *o, struct TxtBoxData *d, struct dobState *msg) {
    bool swapped;
    const IPTR r = dob::exchangeBlock(cl, o, d, TXTBOX_STATESIZE, msg, &swapped);
    if (!swapped) return r;
    if (auto *at = static_cast<UBYTE *>(dob_StatePart(msg->ds_State, sizeof(struct TextPart)))) {
        struct TextPart part;
        // The part is copied out and back with memcpy, since its place in the byte stream need not
        // be aligned for a pointer.
        std::memcpy(&part, at, sizeof part);
        const struct TextPart held = {d->tb_Text, d->tb_Length};
        d->tb_Text = part.tp_Text;
        d->tb_Length = part.tp_Text ? part.tp_Length : 0;
        // The buffers change owner without being copied or freed: the block now has the saved text
        // and the state the one the block had. A second exchange over the same part brings back
        // the first.
        std::memcpy(at, &held, sizeof held);
        dob_StateSkip(msg->ds_State, sizeof(struct TextPart));
    }
    // Level 4 closes the font and drops the outline of the old geometry but leaves the text just
    // exchanged in place.
    flushCache(o, d, 4);
    updateBounds(o, d);
    return r;
}

// Only a text part written before the state's end holds a copy to free.
IPTR freeState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    const IPTR r = dob::skipBlock(cl, o, TXTBOX_STATESIZE, msg);
    auto *at = static_cast<UBYTE *>(dob_StatePart(msg->ds_State, sizeof(struct TextPart)));
    if (!at) return r;
    struct TextPart part;
    std::memcpy(&part, at, sizeof part);
    if (part.tp_Text) rc_Free(dob_Render(o), part.tp_Text, ULONG(part.tp_Length + 1));
    part.tp_Text = nullptr;
    // The emptied part is written back, so another pass over this state finds null and frees
    // nothing twice.
    std::memcpy(at, &part, sizeof part);
    dob_StateSkip(msg->ds_State, sizeof(struct TextPart));
    return r;
}


// ---- fonts the block uses ------------------------------------------------------------------------------------

bool sameField(const char *a, const char *b, size_t size) { return std::strncmp(a, b, size) == 0; }

bool usesFont(const struct TxtBoxData *d, const struct FontName *f) {
    // Name and directory must both agree, each compared within its field; the font's ID is not
    // looked at. A null font matches no block.
    return f && sameField(d->tb_Type.tp_Font.fn_Name, f->fn_Name, sizeof f->fn_Name) &&
           sameField(d->tb_Type.tp_Font.fn_Path, f->fn_Path, sizeof f->fn_Path);
}

IPTR replaceFont(struct DocObject *o, struct TxtBoxData *d, struct dobReplaceFont *msg) {
    const auto *old = reinterpret_cast<const struct FontName *>(msg->dr_Old);
    const auto *now = reinterpret_cast<const struct FontName *>(msg->dr_New);
    if (!now || !usesFont(d, old)) return 0;
    // Only the name and the directory change. Size, width, slant, colour and the block's measured
    // extent stay, and the flush below makes the next use open the new font.
    std::memcpy(d->tb_Type.tp_Font.fn_Name, now->fn_Name, sizeof now->fn_Name);
    std::memcpy(d->tb_Type.tp_Font.fn_Path, now->fn_Path, sizeof now->fn_Path);
    flushCache(o, d, 4);
    updateBounds(o, d);
    return 1;
}

// ---- the TXOB chunk ------------------------------------------------------------------------------------------
// Little-endian whatever the host: each field through its own helper.

void putU16(UBYTE *p, UWORD v) {
    p[0] = UBYTE(v);
    p[1] = UBYTE(v >> 8);
}
UWORD getU16(const UBYTE *p) { return UWORD(p[0] | (p[1] << 8)); }

void putType(UBYTE *p, const struct TypePrefs &t) {
    std::memcpy(p, t.tp_Font.fn_Name, sizeof t.tp_Font.fn_Name);
    putU16(p + 46, t.tp_Font.fn_ID);
    std::memcpy(p + 48, t.tp_Font.fn_Path, sizeof t.tp_Font.fn_Path);
    const UWORD words[] = {t.tp_Size,  t.tp_Leading, t.tp_Width,    UWORD(t.tp_Oblique), t.tp_Style,
                           t.tp_Script, t.tp_Case,   UWORD(t.tp_Colour), t.tp_NotApplied, t.tp_Reserved[0],
                           t.tp_Reserved[1]};
    // Eleven words follow from offset 144 and end at 166. The record starts at byte 4 of the
    // chunk, so they stop at 170, ahead of the text length at 176. getType reads them back by
    // position, so the order must stay the same in both.
    for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i) putU16(p + 144 + 2 * i, words[i]);
}

void getType(const UBYTE *p, struct TypePrefs &t) {
    std::memcpy(t.tp_Font.fn_Name, p, sizeof t.tp_Font.fn_Name);
    // A stored name or path may fill its field completely; the last byte is forced to zero so that
    // the result ends within the field.
    t.tp_Font.fn_Name[sizeof t.tp_Font.fn_Name - 1] = 0;
    t.tp_Font.fn_ID = getU16(p + 46);
    std::memcpy(t.tp_Font.fn_Path, p + 48, sizeof t.tp_Font.fn_Path);
    t.tp_Font.fn_Path[sizeof t.tp_Font.fn_Path - 1] = 0;
    UWORD words[11];
    for (size_t i = 0; i < 11; ++i) words[i] = getU16(p + 144 + 2 * i);
    t.tp_Size = words[0], t.tp_Leading = words[1], t.tp_Width = words[2], t.tp_Oblique = WORD(words[3]);
    t.tp_Style = words[4], t.tp_Script = words[5], t.tp_Case = words[6], t.tp_Colour = WORD(words[7]);
    t.tp_NotApplied = words[8], t.tp_Reserved[0] = words[9], t.tp_Reserved[1] = words[10];
}

IPTR writeChunk(struct DocObject *o, struct TxtBoxData *d, struct IFFHandle *iff) {
    struct RenderContext *rc = dob_Render(o);
    const ULONG n = ULONG(d->tb_Text ? d->tb_Length : 0), size = TXOB_FIXED + n;
    // The buffer is cleared because several bytes of the fixed part are never filled below; they
    // are written as zeros and not as old memory.
    auto *buf = static_cast<UBYTE *>(rc_Alloc(rc, size, RCMEM_CLEAR));
    if (!buf) return IPTR(IFFERR_NOMEM);
    putType(buf + 4, d->tb_Type);
    // The length goes out low byte first: 300 becomes 44, 1, 0, 0. The text follows without its
    // closing zero.
    for (int i = 0; i < 4; ++i) buf[176 + i] = UBYTE(n >> (8 * i));
    if (n) std::memcpy(buf + TXOB_FIXED, d->tb_Text, n);
    LONG r = PushChunk(iff, 0, kTXOB, LONG(size));
    // Each step runs only while the ones before it succeeded, and the first error is what the
    // caller gets. The buffer is freed on either path.
    if (!r && WriteChunkBytes(iff, buf, LONG(size)) != LONG(size)) r = IFFERR_WRITE;
    if (!r) r = PopChunk(iff);
    rc_Free(rc, buf, size);
    return IPTR(SIPTR(r));
}

IPTR readChunk(struct DocObject *o, struct TxtBoxData *d, struct IFFHandle *iff) {
    struct ContextNode *cn = CurrentChunk(iff);
    // Another chunk is no error: it returns 0 and nothing has been read from it.
    if (!cn || cn->cn_ID != kTXOB) return 0;
    struct ContextNode *parent = ParentChunk(cn);
    if (!parent || parent->cn_ID != ID_FORM) return 0;
    struct RenderContext *rc = dob_Render(o);
    // a claimed size is never taken whole: the fixed part and the longest text there can be
    const LONG claimed = cn->cn_Size < 0 ? 0 : cn->cn_Size;
    const ULONG size = ULONG(claimed > TXOB_FIXED + TXOB_MAXTEXT ? TXOB_FIXED + TXOB_MAXTEXT : claimed);
    // The fixed part must be there in full, because the type record and the length are taken from
    // set offsets in it.
    if (size < TXOB_FIXED) return IPTR(SIPTR(IFFERR_READ));
    auto *buf = static_cast<UBYTE *>(rc_Alloc(rc, size, 0));
    if (!buf) return IPTR(SIPTR(IFFERR_NOMEM));
    IPTR result = 0;
    if (ReadChunkBytes(iff, buf, LONG(size)) != LONG(size)) {
        result = IPTR(SIPTR(IFFERR_READ));
    } else {
        getType(buf + 4, d->tb_Type);
        // The four bytes are put together low byte first, the reverse of writeChunk, so the host's
        // own byte order plays no part.
        ULONG n = ULONG(buf[176]) | ULONG(buf[177]) << 8 | ULONG(buf[178]) << 16 | ULONG(buf[179]) << 24;
        if (n > size - TXOB_FIXED) n = size - TXOB_FIXED;   // the text the chunk holds, no more
        if (d->tb_Text) rc_Free(rc, d->tb_Text, ULONG(d->tb_Length + 1));
        // One byte more than the stored text, for the closing zero that the chunk does not hold.
        d->tb_Text = static_cast<STRPTR>(rc_Alloc(rc, n + 1, 0));
        d->tb_Length = 0;
        if (d->tb_Text) {
            std::memcpy(d->tb_Text, buf + TXOB_FIXED, n);
            d->tb_Text[n] = 0;
            d->tb_Length = LONG(std::strlen(reinterpret_cast<const char *>(d->tb_Text)));
        } else {
            // Without memory for the text the error is returned, but the type spec is already
            // taken, so the font table, the caches and the bounds are still brought into line
            // below.
            result = IPTR(SIPTR(IFFERR_NOMEM));
        }
        // the font joins the document's table; the block keeps the record as it was stored
        struct FontName font = d->tb_Type.tp_Font;
        if (o->do_Document) ctf_FindOrAddFont(o->do_Document, &font);
        // A font opened for the earlier type spec no longer fits the record just read, so it is
        // closed before the bounds are worked out.
        flushCache(o, d, 4);
        updateBounds(o, d);
    }
    rc_Free(rc, buf, size);
    return result;
}

} // namespace

struct ShellClass *txtbox_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(TXTBOX_CLASS, DOCOBJECT_CLASS, sizeof(struct TxtBoxData), txtbox_DoMethod, base);
}

namespace {
// a block turns as a whole; its undo states hold a copy of the text
const struct dob::ClassFrame kFrame = {true, fields, setOwn, getOwn, afterSet, flushCache, updateBounds, outline, 0};
} // namespace

IPTR txtbox_DoMethod(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    IPTR result;
    // The frame goes first with the block's own steps from kFrame; only the methods it leaves open
    // reach the switch.
    if (dob::runFrame(kFrame, cl, object, message, &result)) return result;
    auto *o = static_cast<struct DocObject *>(object);
    struct TxtBoxData *d = dataOf(cl, object);
    switch (static_cast<struct ShellMsg *>(message)->MethodID) {
    case DOBM_READ: return readChunk(o, d, static_cast<struct dobRead *>(message)->dr_IFF);
    case DOBM_WRITE: {
        // The object record has to be written before the TXOB chunk, and an error there ends the
        // write.
        if (const IPTR r = super(cl, object, message)) return r;
        return writeChunk(o, d, static_cast<struct dobWrite *>(message)->dw_IFF);
    }
    case DOBM_DRAW: return draw(o, d, static_cast<struct dobDraw *>(message));
    case DOBM_PRINTPS: return printPS(o, d, static_cast<struct dobPrintPS *>(message));
    case DOBM_PRINTPDF: return printPDF(o, d, static_cast<struct dobPrintPDF *>(message));
    case DOBM_DRAGEND: return dragEnd(o, d, static_cast<struct dobDrag *>(message));
    // The frame's state size is 0, so the undo methods are handled here: the fixed block through
    // the shared helpers, the text part by this class.
    case DOBM_SAVESTATE: return saveState(cl, o, d, static_cast<struct dobState *>(message));
    case DOBM_SKIPSTATE: return skipState(cl, o, static_cast<struct dobState *>(message));
    case DOBM_FREESTATE: return freeState(cl, o, static_cast<struct dobState *>(message));
    case DOBM_EXCHANGESTATE: return exchangeState(cl, o, d, static_cast<struct dobState *>(message));
    case DOBM_USESFONT:
        return usesFont(d, reinterpret_cast<const struct FontName *>(static_cast<struct dobUsesFont *>(message)->du_Font))
                   ? 1 : 0;
    case DOBM_REPLACEFONT: return replaceFont(o, d, static_cast<struct dobReplaceFont *>(message));
    default: return super(cl, object, message);
    }
}
