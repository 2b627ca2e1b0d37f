// Byte order and bit planes: the small helpers the picture, ILBM and TIFF code share.
#include "graphics/ilbm.h"

// These helpers reverse the bytes of words and longs, singly or in arrays, widen or narrow sample
// values, and move pixels between chunky and planar rows, with the leftmost pixel in a byte's
// highest bit.
ULONG pic_Swap32(ULONG v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

UWORD pic_Swap16(UWORD v) { return UWORD((v >> 8) | (v << 8)); }

void pic_Swap32InPlace(ULONG *p) { *p = pic_Swap32(*p); }
void pic_Swap16InPlace(UWORD *p) { *p = pic_Swap16(*p); }

void pic_Swap32Array(ULONG *p, ULONG n) {
    for (ULONG i = 0; i < n; ++i) p[i] = pic_Swap32(p[i]);
}

void pic_Swap16Array(UWORD *p, ULONG n) {
    for (ULONG i = 0; i < n; ++i) p[i] = pic_Swap16(p[i]);
}

ULONG pic_ScaleBits(ULONG value, ULONG from, ULONG to) {
    if (from == to || from == 0) return value;
    if (to < from) return value >> (from - to);
    ULONG v = value << (to - from), out = v;
    // Repeats the value's own bits to fill the wider range, so full scale stays full scale: 5 from
    // 4 bits to 8 gives 0x50, then 0x55.
    for (ULONG s = from; s < to && (v >> s); s += from) out |= v >> s;
    return out;
}

// first and stride count bits, not bytes.
void pic_GatherBits(const UBYTE *src, UBYTE *dst, ULONG first, ULONG count, ULONG stride) {
    UBYTE acc = 0;
    ULONG n = 0, pos = first;
    for (ULONG i = 0; i < count; ++i, pos += stride) {
        const UBYTE bit = UBYTE((src[pos >> 3] >> (7 - (pos & 7))) & 1);
        acc = UBYTE(acc | (bit << (7 - n)));
        if (++n == 8) {
            *dst++ = acc;
            acc = 0;
            n = 0;
        }
    }
    // A last group of fewer than eight bits is written with zeros on the right; a count of 0
    // writes nothing.
    if (n) *dst = acc;
}

void pic_BytesToPlane(const UBYTE *bytes, UBYTE *plane, ULONG bit, ULONG count) {
    // Bits past count stay 0 in the last byte.
    for (ULONG x0 = 0; x0 < count; x0 += 8) {
        UBYTE b = 0;
        for (ULONG i = 0; i < 8 && x0 + i < count; ++i) b = UBYTE(b | (((bytes[x0 + i] >> bit) & 1) << (7 - i)));
        *plane++ = b;
    }
}

void pic_WordsToPlane(const UWORD *words, UBYTE *plane, ULONG bit, ULONG count) {
    for (ULONG x0 = 0; x0 < count; x0 += 8) {
        UBYTE b = 0;
        for (ULONG i = 0; i < 8 && x0 + i < count; ++i) b = UBYTE(b | (((words[x0 + i] >> bit) & 1) << (7 - i)));
        *plane++ = b;
    }
}

void pic_MapRow(UWORD *row, const UWORD *table, ULONG count) {
    for (ULONG i = 0; i < count; ++i) row[i] = table[row[i]];
}
