// Rows of standard planar bitmaps to and from 16-bit pens, for the picture colour mapping.
#include "graphics/offscreen.h"

#include <algorithm>
#include <cstddef>

namespace {

// Deep bitmaps continue their plane pointers past Planes[7] in the same block.
PLANEPTR planeOf(const struct BitMap *bm, LONG p) {
    const auto *planes = reinterpret_cast<const PLANEPTR *>(reinterpret_cast<const UBYTE *>(bm) +
                                                           offsetof(struct BitMap, Planes));
    return planes[p];
}

// The row's pixels that exist: the width cut to the bitmap's row, and the row inside it; false for none.
bool rowSpan(const struct BitMap *bm, LONG row, LONG &width) {
    if (!bm || !(GetBitMapAttr(bm, BMA_FLAGS) & BMF_STANDARD)) return false;
    if (row < 0 || row >= LONG(bm->Rows)) return false;
    width = std::min<LONG>(width, LONG(bm->BytesPerRow) * 8);
    return width > 0;
}

// For two neighbouring pixels (bits 1 and 0 of the index), the pens' contributions of plane 0: the left pixel's
// bit in the high half. Shifted by the plane for the others.
const ULONG kPairs[4] = {0x00000000, 0x00000001, 0x00010000, 0x00010001};

} // namespace

void bs_GetRowPens(const struct OffscreenBitmap *obm, LONG row, LONG width, UWORD *pens) {
    if (width <= 0) return;
    std::fill(pens, pens + width, UWORD(0));
    const struct BitMap *bm = obm_BitMapOf(obm);
    if (!rowSpan(bm, row, width)) return;
    const LONG planes = std::min<LONG>(bm->Depth, 16);
    for (LONG p = 0; p < planes; ++p) {
        const UBYTE *src = planeOf(bm, p);
        if (!src) continue;
        src += ULONG(row) * bm->BytesPerRow;
        for (LONG x = 0; x < width; x += 2) {
            const UBYTE byte = src[x >> 3];
            const ULONG pair = kPairs[(byte >> (6 - (x & 7))) & 3] << p;
            pens[x] |= UWORD(pair >> 16);
            if (x + 1 < width) pens[x + 1] |= UWORD(pair & 0xFFFF);
        }
    }
}

void bs_PutRowPens(struct OffscreenBitmap *obm, LONG row, LONG width, const UWORD *pens) {
    struct BitMap *bm = obm_BitMapOf(obm);
    if (width <= 0 || !rowSpan(bm, row, width)) return;
    const LONG planes = std::min<LONG>(bm->Depth, 16);
    for (LONG p = 0; p < planes; ++p) {
        UBYTE *dst = planeOf(bm, p);
        if (!dst) continue;
        dst += ULONG(row) * bm->BytesPerRow;
        for (LONG x0 = 0; x0 < width; x0 += 8) {
            const LONG n = std::min<LONG>(8, width - x0);
            UBYTE byte = 0;
            for (LONG i = 0; i < n; ++i) byte |= UBYTE(((pens[x0 + i] >> p) & 1) << (7 - i));
            const UBYTE keep = UBYTE(0xFF >> n);   // pixels past the width are not the caller's
            dst[x0 >> 3] = UBYTE((dst[x0 >> 3] & keep) | byte);
        }
    }
}
