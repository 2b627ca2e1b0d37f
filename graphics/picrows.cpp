// The one row conversion: a device row of a picture's box made from its source row and columns, as screen pens,
// 0x00RRGGBB or 12-bit colours, with transparency as a flag beside the values. The screen rendering, the printer
// band and the PostScript image all take their rows here.
#include "graphics/picture.h"

#include <algorithm>

namespace {

// The source bitmap's row, with the mask bit 1 << depth of opaque pixels (its own mask plane).
void rawRow(const struct PictureInstance *pic, const struct OffscreenBitmap *src, LONG row, UWORD *out) {
    const LONG w = pic->pi_PixelWidth;
    bs_GetRowPens(src, row, w, out);
    if (!obm_HasMask(src) || pic->pi_Depth >= 16) return;
    const UWORD bit = UWORD(1u << pic->pi_Depth);
    const struct BitMap &m = src->obm_Mask;
    if (row < 0 || row >= LONG(m.Rows)) return;
    const UBYTE *plane = m.Planes[0] + ULONG(row) * m.BytesPerRow;
    const LONG n = std::min<LONG>(w, LONG(m.BytesPerRow) * 8);
    for (LONG x = 0; x < n; ++x)
        if (plane[x >> 3] & (0x80 >> (x & 7))) out[x] |= bit;
}

bool opaque(const struct PictureInstance *pic, bool hasMask, UWORD v) {
    if (!(pic->pi_Flags & PICF_TRANSPARENT)) return true;
    if (hasMask) return (v >> pic->pi_Depth) & 1;
    const UWORD t = (pic->pi_Header && pic->pi_Header->bmh_Masking == mskHasTransparentColor)
                        ? pic->pi_Header->bmh_Transparent : 0;
    return v != t;
}

} // namespace

LONG pic_DeviceRowToSource(const struct PictureInstance *pic, LONG y) {
    const LONG dh = pic->pi_DevBox.h, sh = pic->pi_Source.h;
    if (dh <= 0 || sh <= 0 || y <= pic->pi_DevBox.y) return 0;
    const LONG s = LONG((QUAD(y) - pic->pi_DevBox.y) * sh / dh);
    return std::clamp<LONG>(s, 0, sh - 1);
}

LONG pic_DeviceColumnToSource(const struct PictureInstance *pic, LONG x) {
    const LONG dw = pic->pi_DevBox.w, sw = pic->pi_Source.w;
    if (dw <= 0 || sw <= 0 || x <= pic->pi_DevBox.x) return 0;
    const LONG s = LONG((QUAD(x) - pic->pi_DevBox.x) * sw / dw);
    return std::clamp<LONG>(s, 0, sw - 1);
}

UBYTE pic_RowTarget(struct RenderContext *rc) {
    if (rc->rc_Flags & RC_PRINTING) return PICROW_RGB12;
    return rc_ScreenDepth(rc, nullptr) > 8 ? PICROW_RGB : PICROW_PENS;
}

void pic_SourceRow(const struct PictureInstance *pic, const struct OffscreenBitmap *src, LONG row, UWORD *out) {
    rawRow(pic, src, row, out);
}

BOOL pic_DeviceRow(struct PictureInstance *pic, const struct OffscreenBitmap *src, LONG srcRow, LONG x0,
                   LONG width, UBYTE target, ULONG *values, UBYTE *opaqueOut) {
    if (width <= 0) return TRUE;
    const LONG pw = pic->pi_PixelWidth;
    ULONG size = 0;
    // two rows of the source: raw values and converted ones
    const LONG rowLen = (pw & ~15) + 16;
    auto *buf = static_cast<UWORD *>(rc_ScratchRow(pic->pi_Render, rowLen * 2, &size));
    if (!buf || size < ULONG(rowLen) * 4) return FALSE;
    UWORD *raw = buf, *conv = buf + rowLen;
    rawRow(pic, src, pic->pi_Source.y + srcRow, raw);
    std::copy(raw, raw + pw, conv);
    const bool hasMask = obm_HasMask(src);
    // the whole row converts (hold-and-modify runs along it), then the box's columns are picked
    pic_RowToTarget(pic, src, conv, ULONG(pw), target != PICROW_PENS);
    struct RenderContext *rc = pic->pi_Render;
    for (LONG i = 0; i < width; ++i) {
        const LONG sx = std::min<LONG>(pic->pi_Source.x + pic_DeviceColumnToSource(pic, pic->pi_DevBox.x + x0 + i),
                                       pw - 1);
        opaqueOut[i] = opaque(pic, hasMask, raw[sx]) ? 1 : 0;
        const UWORD v = conv[sx];
        switch (target) {
        case PICROW_PENS: values[i] = v; break;
        case PICROW_RGB12: values[i] = v & 0xFFF; break;
        default: {
            if (!(pic->pi_ModeID & PIC_MODE_HAM) && !(pic->pi_Flags & PICF_TRUECOLOUR)) {
                // palette and grey pictures keep their 24-bit colours on a deep screen
                const UWORD index = hasMask ? UWORD(raw[sx] & ((1u << pic->pi_Depth) - 1)) : raw[sx];
                values[i] = rc_Grey(rc, pic_ColourOf(pic, index));
                break;
            }
            const ULONG rgb = ((v & 0xF00u) << 12) | ((v & 0xF0u) << 8) | ((v & 0xFu) << 4);
            values[i] = rc_Grey(rc, rgb | (rgb >> 4));
        }
        }
    }
    return TRUE;
}
