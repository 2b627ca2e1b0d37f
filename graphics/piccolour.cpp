// Picture colours and pens: the colour of an index, the palette's screen pens in their spread order, and rows of
// raw values (indices, hold-and-modify codes, 12-bit colours) into pens or 12-bit colours with transparency.
#include "graphics/picture.h"

#include "app/window.h"
#include "objects/docobject.h"

#include "plat/stubs/qvshell.h"

namespace {

// The code gives a picture's palette or the shared colour cube its screen pens, and converts rows
// of raw pixel values in place into those pens or into 12-bit colours. pic_AllocPens and
// pic_FreePens are a pair, tied by DOBF_PICPENS in the owner's flags, and the pens they handle are
// what the converters later look up, so pens come before rows. All converters share one
// transparency test and write 0 for a transparent pixel. pic_RowToPens picks the converter by
// mode, and pic_PenTable prepares a lookup table to speed up pictures of up to 8 planes.
constexpr ULONG kStep = 35;

UWORD &ownerFlags(struct PictureInstance *pic) { return static_cast<struct DocObject *>(pic->pi_Owner)->do_Flags; }

bool printing(const struct PictureInstance *pic) { return pic->pi_Render && (pic->pi_Render->rc_Flags & RC_PRINTING); }

bool hasPalette(const struct PictureInstance *pic) {
    return pic->pi_Palette && pic->pi_PaletteCount && !(pic->pi_Flags & PICF_NOPALETTE);
}

struct PenInfo *penInfo(struct PictureInstance *pic) {
    return pic->pi_Render && pic->pi_Render->rc_Window ? pic->pi_Render->rc_Window->wc_DrawInfo : nullptr;
}

// Keeps the high four bits of each component: 0x123456 becomes 0x135.
ULONG rgb12(ULONG rgb) { return ((rgb >> 12) & 0xF00) | ((rgb >> 8) & 0xF0) | ((rgb >> 4) & 0xF); }

// The transparency rule of every converter: the mask bit, the value that is transparent, whether any is.
struct Transparency {
    UWORD mask;
    bool  any;
    bool  byValue;
    // Compared only while byValue is set.
    UWORD value;
};

Transparency transparencyOf(const struct PictureInstance *pic, const struct OffscreenBitmap *bm) {
    Transparency t {};
    const UWORD depth = pic->pi_Depth;
    // The mask bit sits just above the colour bits, 0x10 at depth 4. From depth 16 on there is no
    // room for it in a UWORD.
    t.mask = (bm && obm_HasMask(bm) && depth < 16) ? UWORD(1u << depth) : 0;
    t.any = (pic->pi_Flags & PICF_TRANSPARENT) != 0;
    // A mask plane takes precedence; a transparent value counts only when there is none.
    if (t.any && !t.mask) {
        t.byValue = true;
        t.value = (pic->pi_Header && pic->pi_Header->bmh_Masking == mskHasTransparentColor)
                      ? pic->pi_Header->bmh_Transparent : 0;
    }
    return t;
}

// The value without its mask bit, or false when the pixel is transparent.
bool opaqueValue(const Transparency &t, UWORD v, UWORD &out) {
    if (t.any) {
        if (t.mask && !(v & t.mask)) return false;
        if (t.byValue && v == t.value) return false;
    }
    // The mask bit is removed even when the picture is not transparent, as it must never reach a
    // palette index or colour.
    out = UWORD(v & ~t.mask);
    return true;
}

UWORD cubePen(const struct PictureInstance *pic, ULONG c12, bool &ok) {
    ULONG *cube = pic->pi_Render ? pic->pi_Render->rc_CubePens : nullptr;
    ok = cube != nullptr;
    // The cube has one pen for each 12-bit colour, hence the limit of 4096 entries.
    return ok ? UWORD(cube[c12 & 0xFFF]) : 0;
}

} // namespace

ULONG pic_ColourOf(const struct PictureInstance *pic, ULONG i) {
    const UWORD depth = pic->pi_Depth;
    // The top bit of a half-bright index asks for half the colour of the index without it. At
    // depth 6, index 33 uses index 1: 0xFF8040 becomes 0x7F4020, the mask removing bits that slid
    // in from the neighbouring component. The recursion ends because that bit is now clear.
    if ((pic->pi_ModeID & PIC_MODE_EHB) && depth >= 1 && (i & (1u << (depth - 1))))
        return (pic_ColourOf(pic, i & ~(1u << (depth - 1))) >> 1) & 0x7F7F7F;
    if (hasPalette(pic) && i < pic->pi_PaletteCount) return pic->pi_Palette[i].pc_RGB & 0xFFFFFF;
    // no palette, or an index past it: the grey ramp of the depth
    const ULONG bits = depth >= 1 && depth <= 8 ? depth : 8;
    // At depth 4, index 5 widens to 0x55 and then to the grey 0x555555.
    const ULONG g = pic_ScaleBits(i & ((1u << bits) - 1), bits, 8);
    return pic_ScaleBits(g, 8, 24);
}

ULONG pic_Colour12Of(const struct PictureInstance *pic, ULONG i) { return rgb12(pic_ColourOf(pic, i)); }

ULONG pic_ColourCount(const struct PictureInstance *pic) {
    if ((pic->pi_ModeID & PIC_MODE_HAM) || pic->pi_Depth >= 9) return 4096;
    return 1u << pic->pi_Depth;
}

// The result says whether pens changed, not whether they were obtained; a picture that already
// holds its pens returns FALSE.
BOOL pic_AllocPens(struct PictureInstance *pic) {
    struct RenderContext *rc = pic->pi_Render;
    if (!pic->pi_Owner || !rc || (ownerFlags(pic) & DOBF_PICPENS)) return FALSE;
    if (!rc->rc_Document || !(rc->rc_Document->ad_Pens.pt_Flags & 1)) return FALSE;
    const ULONG n = pic_ColourCount(pic);
    BOOL changed = FALSE;
    if (n <= 256 && hasPalette(pic)) {
        struct PenInfo *pi = penInfo(pic);
        // Leaves before the flag is set, so a later call can try again once there is a window.
        if (!pi) return FALSE;
        ownerFlags(pic) |= DOBF_PICPENS;
        // only entries of the palette get pens: an index past it is the grey ramp's and drawn through the cube
        const ULONG count = n < pic->pi_PaletteCount ? n : pic->pi_PaletteCount;
        ULONG i = 0;
        // Here n is a power of two and the step is odd, so each index comes up exactly once. For n
        // of 16 the order begins 0, 3, 6, 9, 12, 15, 2.
        for (ULONG k = 0; k < n; ++k, i = (i + kStep) % n) {
            if (i >= count) continue;
            const ULONG pen = ULONG(ObtainRgbPen(pi, rc_Grey(rc, pic_ColourOf(pic, i)), 0));
            // pc_Pen still holds the pen of the previous obtaining, so getting the same pens back
            // does not count as a change.
            if (pen != pic->pi_Palette[i].pc_Pen) changed = TRUE;
            pic->pi_Palette[i].pc_Pen = pen;
        }
    } else if (n > 256 || !hasPalette(pic)) {
        ownerFlags(pic) |= DOBF_PICPENS;
        changed = rc_ObtainPens(rc);
        if (rc->rc_Flags & RC_PENSCHANGED) ownerFlags(pic) |= DOBF_CUBECHANGED;
        if (ownerFlags(pic) & DOBF_CUBECHANGED) {
            ownerFlags(pic) &= UWORD(~DOBF_CUBECHANGED);
            changed = TRUE;
        }
    }
    if (changed) {
        // The pen table and the rendering both contain pen numbers, so neither may outlive a
        // change of pens.
        if (rc->rc_PenTablePicture == pic) rc->rc_PenTablePicture = nullptr;
        obm_Release(pic->pi_Rendering);
        pic->pi_Rendering = nullptr;
    }
    return changed;
}

void pic_FreePens(struct PictureInstance *pic) {
    if (!pic->pi_Owner || !(ownerFlags(pic) & DOBF_PICPENS)) return;
    // Clearing the flag first makes a second call do nothing. The branch below must match the one
    // pic_AllocPens took, so mode, depth and palette must not change while pens are held.
    ownerFlags(pic) &= UWORD(~DOBF_PICPENS);
    struct RenderContext *rc = pic->pi_Render;
    if (rc && rc->rc_PenTablePicture == pic) rc->rc_PenTablePicture = nullptr;
    const ULONG n = pic_ColourCount(pic);
    if (n <= 256 && hasPalette(pic)) {
        struct PenInfo *pi = penInfo(pic);
        if (!pi) return;
        const ULONG count = n < pic->pi_PaletteCount ? n : pic->pi_PaletteCount;
        ULONG i = 0;
        for (ULONG k = 0; k < n; ++k) {
            // Steps backwards through the order of pic_AllocPens: for n of 16 it goes 13, 10, 7
            // and ends at 0. Adding n first keeps the unsigned value from dropping below zero.
            i = (i + n - kStep % n) % n;
            if (i >= count) continue;
            // released as stored (a pen that was not obtained is -1); kept to compare with the next obtaining
            if (LONG(pic->pi_Palette[i].pc_Pen) >= 0) ReleaseRgbPen(pi, LONG(pic->pi_Palette[i].pc_Pen));
        }
    } else if (rc) {
        rc_ReleasePens(rc);
    }
}

static void convPaletteRowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                          UWORD orBits, bool twelve) {
    const Transparency t = transparencyOf(pic, bm);
    const bool print = twelve;
    const ULONG palCount = hasPalette(pic) ? pic->pi_PaletteCount : 0;
    for (ULONG x = 0; x < count; ++x) {
        UWORD v;
        if (!opaqueValue(t, row[x], v)) {
            // Written without orBits, so that with orBits set even an opaque pen 0 differs from a
            // transparent pixel.
            row[x] = 0;
            continue;
        }
        UWORD out;
        if (print) {
            out = UWORD(pic_Colour12Of(pic, v));
        } else if (v < palCount && !(pic->pi_ModeID & PIC_MODE_EHB && pic->pi_Depth >= 1 &&
                                      (v & (1u << (pic->pi_Depth - 1))))) {
            out = UWORD(pic->pi_Palette[v].pc_Pen);
        } else {
            // past the palette (or a half-bright index): the cube pen of its colour
            bool ok;
            // Half-bright colours have no palette entry, hence no pen of their own, and come from
            // the cube.
            out = cubePen(pic, pic_Colour12Of(pic, v), ok);
        }
        row[x] = UWORD(out | orBits);
    }
}

static void convTrueColourRowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row,
                             ULONG count, UWORD orBits, bool twelve) {
    const Transparency t = transparencyOf(pic, bm);
    const bool print = twelve;
    // With no cube there is nothing to look up, and the row is left unconverted.
    if (!print && !(pic->pi_Render && pic->pi_Render->rc_CubePens)) return;
    for (ULONG x = 0; x < count; ++x) {
        UWORD v;
        if (!opaqueValue(t, row[x], v)) {
            row[x] = 0;
            continue;
        }
        bool ok;
        row[x] = UWORD((print ? UWORD(v & 0xFFF) : cubePen(pic, v, ok)) | orBits);
    }
}

static void convHam6RowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                       UWORD orBits, bool twelve) {
    const Transparency t = transparencyOf(pic, bm);
    const bool print = twelve;
    // Each row starts from colour 0, so a row has to be converted from its first pixel on.
    ULONG c = pic_Colour12Of(pic, 0);
    for (ULONG x = 0; x < count; ++x) {
        const UWORD raw = UWORD(row[x] & ~t.mask);
        // The upper two bits choose between a palette colour and replacing one component. With c
        // at 0x123, the value 0x25 replaces red and gives 0x523.
        switch (raw & 0x30) {
        case 0x00: c = pic_Colour12Of(pic, raw & 0xF); break;
        case 0x10: c = (c & 0xFF0) | (raw & 0xF); break;
        case 0x20: c = (c & 0x0FF) | ((raw & 0xFu) << 8); break;
        default: c = (c & 0xF0F) | ((raw & 0xFu) << 4); break;
        }
        UWORD v;
        // Tested only after c is updated: a transparent pixel still sets the colour that the next
        // one modifies.
        if (!opaqueValue(t, row[x], v)) {
            row[x] = 0;
            continue;
        }
        bool ok;
        row[x] = UWORD((print ? UWORD(c) : cubePen(pic, c, ok)) | orBits);
    }
}

static void convHam8RowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                       UWORD orBits, bool twelve) {
    const Transparency t = transparencyOf(pic, bm);
    const bool print = twelve;
    // The running colour keeps 24 bits and is cut to 12 only on output, so later pixels build on
    // the full value.
    ULONG c = pic_ColourOf(pic, 0);
    for (ULONG x = 0; x < count; ++x) {
        const UWORD raw = UWORD(row[x] & ~t.mask);
        switch (raw & 0xC0) {
        case 0x00: c = pic_ColourOf(pic, raw & 0x3F); break;
        // Six bits replace the upper part of a component and its low two bits stay: with c at
        // 0x102031, the value 0x7F gives 0x1020FD.
        case 0x40: c = (c & 0xFFFF03) | ((raw & 0x3Fu) << 2); break;
        case 0x80: c = (c & 0x03FFFF) | ((raw & 0x3Fu) << 18); break;
        default: c = (c & 0xFF03FF) | ((raw & 0x3Fu) << 10); break;
        }
        UWORD v;
        if (!opaqueValue(t, row[x], v)) {
            row[x] = 0;
            continue;
        }
        bool ok;
        const ULONG c12 = rgb12(c);
        row[x] = UWORD((print ? UWORD(c12) : cubePen(pic, c12, ok)) | orBits);
    }
}


// While printing, the row becomes 12-bit colours; otherwise it becomes pens.
void pic_PaletteRowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                          UWORD orBits) {
    convPaletteRowToPens(pic, bm, row, count, orBits, printing(pic));
}
void pic_TrueColourRowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row,
                             ULONG count, UWORD orBits) {
    convTrueColourRowToPens(pic, bm, row, count, orBits, printing(pic));
}
void pic_Ham6RowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                       UWORD orBits) {
    convHam6RowToPens(pic, bm, row, count, orBits, printing(pic));
}
void pic_Ham8RowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                       UWORD orBits) {
    convHam8RowToPens(pic, bm, row, count, orBits, printing(pic));
}

// Every value as its 12-bit colour, screen or not (the row conversion's deep-screen and printing targets).
static void rowToColours(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                         bool twelve) {
    if (pic->pi_ModeID & PIC_MODE_HAM) {
        if (pic->pi_Depth < 8) convHam6RowToPens(pic, bm, row, count, 0, twelve);
        else convHam8RowToPens(pic, bm, row, count, 0, twelve);
    } else if (pic->pi_Flags & PICF_TRUECOLOUR) {
        convTrueColourRowToPens(pic, bm, row, count, 0, twelve);
    } else {
        convPaletteRowToPens(pic, bm, row, count, 0, twelve);
    }
}

// Here the caller chooses between colours and pens, whatever RC_PRINTING says.
void pic_RowToTarget(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                     BOOL twelve) {
    rowToColours(pic, bm, row, count, twelve != FALSE);
}

UWORD *pic_PenTable(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD orBits) {
    struct RenderContext *rc = pic->pi_Render;
    if (!rc || !bm || (pic->pi_ModeID & PIC_MODE_HAM)) return nullptr;
    const UWORD depth = pic->pi_Depth;
    // Bounds the table to 256 entries.
    if (depth > 8 || depth < 1) return nullptr;
    // The table lives in the context's scratch memory, so the caller does not free it.
    auto *table = static_cast<UWORD *>(rc_Scratch2(rc));
    if (!table) return nullptr;
    const ULONG n = 1u << depth;
    if (rc->rc_PenTablePicture == pic) return table;
    // the table is indexed by raw values: with a mask plane its opaque half comes from the same converter
    // (values with the mask bit are above 256, so only tables without a mask are cached)
    for (ULONG i = 0; i < n; ++i) table[i] = UWORD(i);
    Transparency t = transparencyOf(pic, bm);
    if (t.mask) {
        // a mask bit is not a table index: convert as opaque, the caller keeps the mask itself
        for (ULONG i = 0; i < n; ++i) table[i] = UWORD(i | t.mask);
    }
    // Converting the row 0 to n - 1 puts at each index the pen for that value, by the same rules
    // as a real row.
    pic_PaletteRowToPens(pic, bm, table, n, orBits);
    rc->rc_PenTablePicture = pic;
    return table;
}

void pic_RowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                   UWORD orBits, const UWORD *table) {
    const UWORD depth = pic->pi_Depth;
    // Hold-and-modify comes first and ignores the table, because a pixel's colour there depends on
    // the pixels before it.
    if (pic->pi_ModeID & PIC_MODE_HAM) {
        if (depth < 8) pic_Ham6RowToPens(pic, bm, row, count, orBits);
        else pic_Ham8RowToPens(pic, bm, row, count, orBits);
    } else if (pic->pi_Flags & PICF_TRUECOLOUR) {
        pic_TrueColourRowToPens(pic, bm, row, count, orBits);
    } else if (table) {
        const Transparency t = transparencyOf(pic, bm);
        for (ULONG x = 0; x < count; ++x) {
            UWORD v;
            // The mask is tested on each pixel here, since the table is indexed by the colour bits
            // alone.
            row[x] = opaqueValue(t, row[x], v) ? table[v & ((1u << depth) - 1)] : UWORD(0);
        }
    } else {
        pic_PaletteRowToPens(pic, bm, row, count, orBits);
    }
}
