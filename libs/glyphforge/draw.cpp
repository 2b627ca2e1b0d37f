// Drawing: glyphs into a RastPort at a pen position in tenths of a point, 1-bit through the template blit or
// anti-aliased through the true-colour pixel calls, with the decorations and proofing marks, advancing the
// pen along the instance's angle. Nothing outside the bitmap is touched.
#include "gf_base.h"

#include "plat/cybergraphics.h"
#include "plat/utility.h"

#include <algorithm>

namespace {

constexpr ULONG kMarkRed = 0xFF0000;

LONG gf_PxX(const struct SizedFont *sf, LONG v) { return gf_UnitsToPixels(sf->sf_Spec.os_XRes, WORD(v)); }
LONG gf_PxY(const struct SizedFont *sf, LONG v) { return gf_UnitsToPixels(sf->sf_Spec.os_YRes, WORD(v)); }

// Moves the pen by w along the instance's angle.
void gf_Advance(const struct SizedFont *sf, WORD *x, WORD *y, LONG w) {
    // Unrotated text takes the exact path and leaves y alone. Otherwise the division by 2048 takes
    // out the scale of the sine and cosine: a cosine of 1024 moves x by 50 for a w of 100. The y
    // part is subtracted because rows count downwards.
    if (sf->sf_Angle == 0) {
        *x = WORD(*x + w);
        return;
    }
    *x = WORD(*x + (LONG(gf_Cos(sf->sf_Angle)) * w) / 2048);
    *y = WORD(*y - (LONG(gf_Sin(sf->sf_Angle)) * w) / 2048);
}

// Blits one row of the mask. JAM1 paints the set bits and leaves the background under the clear
// ones, so padding bits at the end of a row do no harm. WaitBlit keeps the blitter from still
// reading the row after the caller has unlocked the glyph.
void gf_BlitGlyphRow(const UBYTE *row, LONG bytesPerRow, struct RastPort *rp, LONG rowY, LONG px, ULONG pen) {
    SetAPen(rp, pen);
    SetDrMd(rp, JAM1);
    BltTemplate(row, 0, bytesPerRow, rp, px, rowY, bytesPerRow * 8, 1);
    WaitBlit();
}

// Draws count rows downwards from y - offset, so a larger offset lies higher on the page.
void gf_DrawDecorLines(struct RastPort *rp, ULONG pen, ULONG rgb, LONG x, LONG y, LONG W, LONG len, LONG count,
                       LONG offset) {
    const LONG y0 = y - offset;
    SetAPen(rp, pen);
    if (x > W || x + len < 0) return;
    const LONG H = LONG(GetBitMapAttr(rp->BitMap, BMA_HEIGHT));
    for (LONG i = 0; i < count; ++i) {
        const LONG row = y0 + i;
        // Rows are clipped one at a time, so a thick line crossing the upper or lower edge keeps
        // the rows that are inside.
        if (row < 0 || row >= H) continue;
        LONG xs = x, l = len;
        // Cuts off the part left of the bitmap while the right end stays put: x -5 with length 20
        // becomes x 0 with length 15.
        if (xs < 0) {
            l = xs + len;
            xs = 0;
        }
        if (xs + l >= W) l = W - xs;
        // the colour serves true-colour bitmaps, the pen palette ones
        const struct TagItem tags[] = {{RPTAG_FgColor, rgb}, {RPTAG_PenMode, FALSE}, {TAG_DONE, 0}};
        SetRPAttrsA(rp, tags);
        Move(rp, xs, row);
        Draw(rp, xs + l, row);
    }
}

// Draws one character's share of the decorations. It covers the character width plus the spacing
// and one more pixel, so that the pieces of neighbouring characters join up.
void gf_DrawDecorations(UBYTE c, UBYTE flags, ULONG pen, ULONG rgb, const ULONG *markPen, LONG px, LONG py,
                        WORD spacing, struct SizedFont *sf, LONG W, struct RastPort *rp) {
    if (flags == 0) return;
    const LONG w = gf_CharWidth(sf, c);
    const LONG len = gf_PxX(sf, spacing + w) + 1;
    if (len == 0) return;
    const LONG size = sf->sf_Size;
    // The font gives the thickness in thousandths of the size: 50 at size 120 makes 6 units. Small
    // sizes can come out as 0 pixels, hence the minimum of 1 below.
    const LONG thickU = (size * sf->sf_Typeface->ty_FontInfo->fi_UnderlineThick) / 1000;
    LONG thick = gf_PxY(sf, thickU);
    if (thick < 1) thick = 1;
    const LONG ulU = gf_UnderlinePos(sf);
    SetDrMd(rp, JAM1);

    if (flags & (GFDECO_UNDERLINE | GFDECO_DOUBLE)) gf_DrawDecorLines(rp, pen, rgb, px, py, W, len, thick, gf_PxY(sf, ulU));
    // The smaller offset puts the second line two thicknesses below the first, which leaves a gap
    // about one thickness wide.
    if (flags & GFDECO_DOUBLE) gf_DrawDecorLines(rp, pen, rgb, px, py, W, len, thick, gf_PxY(sf, ulU - 2 * thickU));
    if (flags & GFDECO_STRIKE) gf_DrawDecorLines(rp, pen, rgb, px, py, W, len, thick, gf_PxY(sf, size / 3));

    if ((flags & GFDECO_ZIGZAG) && markPen) {
        SetAPen(rp, *markPen);
        const LONG offset = gf_PxY(sf, ulU - thickU);
        // The remainder keeps the sign of px, so k runs from -7 to 7. Negative values need the
        // right shift below, since shifting by a negative count is undefined.
        const LONG k = px % 8;
        static const UWORD patterns[3] = {0xC0C0, 0x3333, 0x0C0C};
        for (LONG i = 0; i < 3; ++i) {
            const UWORD p = k >= 0 ? UWORD(ULONG(patterns[i]) << k) : UWORD(patterns[i] >> -k);
            SetDrPt(rp, p);
            gf_DrawDecorLines(rp, *markPen, kMarkRed, px, py + i, W, len, thick, offset);
        }
        // Back to a solid line, or later lines in this RastPort would be drawn with the pattern.
        SetDrPt(rp, 0xFFFF);
    }
    if ((flags & GFDECO_DOTTED) && markPen) {
        SetAPen(rp, *markPen);
        const LONG offset = gf_PxY(sf, ulU - 4 * thickU);
        SetDrPt(rp, 0x3333);
        // Rounds the start down to a multiple of 4, also left of zero: 11 becomes 8 and -5 becomes
        // -8. The pattern repeats every 4 pixels, so neighbouring pieces start in the same phase.
        gf_DrawDecorLines(rp, pen, rgb, px & ~LONG(3), py, W, len, thick, offset);
        SetDrPt(rp, 0xFFFF);
    }
}

// Linear blend of one channel: coverage 0 gives the background, 255 the text colour. Coverage 128
// with text 200 over 100 gives 38300 / 255 = 150.
UBYTE gf_Mix(ULONG a, ULONG text, ULONG bg) { return UBYTE((a * text + (255 - a) * bg) / 255); }

void gf_DrawCoverage(const struct GlyphImage *gi, struct RastPort *rp, LONG gx, LONG top, ULONG rgb, LONG W, LONG H) {
    const struct GlyphMap &m = gi->gi_Map8;
    // the header came from outside: keep the black box inside the coverage bytes
    const LONG rEnd = std::min<LONG>(LONG(m.glm_BlackTop) + m.glm_BlackHeight, m.glm_BMRows);
    const LONG cEnd = std::min<LONG>(LONG(m.glm_BlackLeft) + m.glm_BlackWidth, m.glm_BMModulo);
    for (LONG r = m.glm_BlackTop; r < rEnd; ++r) {
        const LONG ty = top + r;
        if (ty < 0 || ty >= H) continue;
        for (LONG c = m.glm_BlackLeft; c < cEnd; ++c) {
            const ULONG a = gi->gi_Coverage[c + LONG(m.glm_BMModulo) * r];
            const LONG tx = gx + c;
            // Pixels without coverage are skipped before the read, which saves a read and a write
            // that would change nothing.
            if (a == 0 || tx < 0 || tx >= W) continue;
            const ULONG bg = ReadRGBPixel(rp, tx, ty);
            const ULONG mixed = (ULONG(gf_Mix(a, (rgb >> 16) & 0xFF, (bg >> 16) & 0xFF)) << 16) |
                                (ULONG(gf_Mix(a, (rgb >> 8) & 0xFF, (bg >> 8) & 0xFF)) << 8) |
                                gf_Mix(a, rgb & 0xFF, bg & 0xFF);
            WriteRGBPixel(rp, tx, ty, mixed);
        }
    }
}

} // namespace

// Draws one character and moves the pen. The image belongs to the glyph slot, so each use of gi
// has to lie between gf_ObtainGlyph and gf_UnlockGlyphSlot.
void gf_DrawGlyph(struct SizedFont *sf, struct RastPort *rp, UBYTE c, WORD *x, WORD *y, ULONG pen, ULONG rgb,
                  UBYTE flags, WORD antiAlias, WORD spacing, ULONG *markPen) {
    const LONG W = LONG(GetBitMapAttr(rp->BitMap, BMA_WIDTH)), H = LONG(GetBitMapAttr(rp->BitMap, BMA_HEIGHT));
    struct GlyphImage *gi = gf_ObtainGlyph(sf, c);
    if (!gi) return;   // driver fonts, or no memory: nothing drawn, the pen stays
    const LONG px = gf_PxX(sf, *x), py = gf_PxY(sf, *y);
    const LONG gx = px + gi->gi_Left;
    LONG gy = py - gi->gi_Rise;
    const LONG h = gi->gi_Height;
    // A rough test that only skips glyphs clearly outside; the finer clipping follows below. A
    // space draws no glyph but still gets its decorations and its advance.
    if (gx + gi->gi_Width >= 0 && gx <= W && gy + h >= 0 && gy <= H && c != 32) {
        if (!antiAlias || !gi->gi_Coverage) {
            LONG row = 0;
            // Skips the rows above the bitmap: with gy at -3, drawing starts with glyph row 3 on
            // bitmap row 0.
            if (gy < 0) {
                row = -gy;
                gy = 0;
            }
            SetAPen(rp, pen);
            const LONG bpr = gi->gi_BitMap.BytesPerRow;
            for (; gy < H && row < h; ++row, ++gy) gf_BlitGlyphRow(gi->gi_BitMap.Planes[0] + row * bpr, bpr, rp, gy, gx, pen);
        } else {
            gf_DrawCoverage(gi, rp, gx, py - gi->gi_Rise, rgb, W, H);
        }
    }
    gf_DrawDecorations(c, flags, pen, rgb, markPen, px, py, spacing, sf, W, rp);
    // Copied before the unlock, after which gi must not be read.
    const LONG w = gi->gi_Advance;
    gf_UnlockGlyphSlot(sf, c);
    gf_Advance(sf, x, y, w);
}

void gf_DrawText(struct SizedFont *sf, struct RastPort *rp, CONST_STRPTR text, LONG length, WORD *x, WORD *y,
                 WORD spacing, ULONG pen, ULONG rgb, UBYTE flags, WORD antiAlias, ULONG *markPen) {
    for (LONG i = 0; i < length; ++i) {
        gf_DrawGlyph(sf, rp, UBYTE(text[i]), x, y, pen, rgb, flags, antiAlias, spacing, markPen);
        // The spacing follows every character, the last one included, and also one whose glyph
        // could not be obtained.
        if (sf->sf_Angle == 0) *x = WORD(*x + spacing);
        else if (spacing != 0) gf_Advance(sf, x, y, spacing);
    }
}
