// The strips' decoders: LZW (codes of 9 to 12 bits, the standard and the old bit order), PackBits, and the
// horizontal predictor. Each decodes one row from the strip's read pointer and what is left of the strip.
#include "graphics/tiff.h"

#include <cstring>

// Turns a strip's compressed bytes back into rows of samples, one row per call, each call resuming
// where the last one stopped. For LZW that position lives in this struct: tiff_LzwStart has to run
// for each strip to reset it, tiff_LzwRow then reads codes and adds table entries, and
// tiff_LzwFinish frees it. PackBits needs no state beyond tf_ReadPtr and tf_Left. tiff_Predict
// works on a complete decoded row and turns stored differences back into sample values.
struct TiffLzw {
    LONG  oldCode;
    LONG  firstByte;
    UWORD width;
    UBYTE oldStyle;
    UBYTE pad;
    LONG  maxCode;
    LONG  nextCode;
    UQUAD bitPos;
    UQUAD bitEnd;          // bits in the strip
    ULONG sp;              // bytes on the stack
    UWORD prefix[4096];
    UBYTE suffix[4096];
    UWORD length[4096];    // bytes of each code's string
    UBYTE stack[4096 + 1];
};

namespace {

constexpr LONG kClear = 256, kEnd = 257;

UBYTE stripByte(const struct TiffIfd *d, UQUAD i) {
    return i < d->tf_StripSize ? d->tf_StripStartPtr[i] : 0;   // past the strip's end: 0
}

LONG readCode(struct TiffIfd *d, struct TiffLzw *z) {
    // Too few bits for another code counts as the end code, so a strip that lacks one still ends.
    if (z->bitPos + z->width > z->bitEnd) return kEnd;
    ULONG code = 0;
    const UQUAD pos = z->bitPos;
    if (!z->oldStyle) {
        // most significant bit first
        const ULONG w = ULONG(stripByte(d, pos >> 3)) << 16 | ULONG(stripByte(d, (pos >> 3) + 1)) << 8 |
                        stripByte(d, (pos >> 3) + 2);
        // Three bytes are enough: at most 7 skipped bits and a 12-bit code make 19 of 24. At bit 9
        // with width 9 the window starts at byte 1 and the shift is 24 - 1 - 9 = 14.
        code = (w >> (24 - (pos & 7) - z->width)) & ((1UL << z->width) - 1);
    } else {
        const ULONG w = ULONG(stripByte(d, pos >> 3)) | ULONG(stripByte(d, (pos >> 3) + 1)) << 8 |
                        ULONG(stripByte(d, (pos >> 3) + 2)) << 16;
        code = (w >> (pos & 7)) & ((1UL << z->width) - 1);
    }
    z->bitPos += z->width;
    return LONG(code);
}

void resetTable(struct TiffLzw *z) {
    z->nextCode = 258;
    z->width = 9;
    z->maxCode = z->oldStyle ? 511 : 510;
}

} // namespace

BOOL tiff_LzwStart(struct TiffIfd *d) {
    struct RenderContext *rc = d->tf_Reader->tr_Render;
    if (!d->tf_Lzw) {
        // Made once and kept from strip to strip. Clearing leaves codes 256 and 257 with length 0;
        // the 256 single-byte strings set below survive every reset.
        d->tf_Lzw = static_cast<struct TiffLzw *>(rc_Alloc(rc, sizeof(struct TiffLzw), RCMEM_CLEAR));
        if (!d->tf_Lzw) return FALSE;
        for (int c = 0; c < 256; ++c) {
            d->tf_Lzw->suffix[c] = UBYTE(c);
            d->tf_Lzw->length[c] = 1;
        }
    }
    struct TiffLzw *z = d->tf_Lzw;
    // A stream opening with Clear (256 in 9 bits) starts with byte 0x80 in the standard order. In
    // the old order the eight low zero bits come first, then a 1 in the second byte's lowest bit.
    z->oldStyle = d->tf_StripSize >= 2 && d->tf_StripStartPtr[0] == 0 && (d->tf_StripStartPtr[1] & 1);
    resetTable(z);
    z->bitPos = 0;
    z->bitEnd = UQUAD(d->tf_StripSize) * 8;
    z->sp = 0;
    z->oldCode = -1;
    z->firstByte = -1;
    return TRUE;
}

void tiff_LzwFinish(struct TiffIfd *d) {
    if (d->tf_Lzw) rc_Free(d->tf_Reader->tr_Render, d->tf_Lzw, sizeof(struct TiffLzw));
    d->tf_Lzw = nullptr;
}

BOOL tiff_LzwRow(struct TiffIfd *d, UBYTE *row, ULONG n) {
    struct TiffLzw *z = d->tf_Lzw;
    if (!z) return FALSE;
    // A string can run past the end of a row; its remaining bytes wait on the stack and open the
    // next row.
    ULONG out = 0;
    while (z->sp && out < n) row[out++] = z->stack[--z->sp];
    while (out < n) {
        LONG c = readCode(d, z);
        if (c == kEnd) break;
        if (c == kClear) {
            resetTable(z);
            c = readCode(d, z);
            if (c == kEnd) break;
            if (c >= 256) return FALSE;   // the first code after Clear is a byte
            row[out++] = UBYTE(c);
            z->oldCode = c;
            z->firstByte = c;
            continue;
        }
        if (c > z->nextCode) return FALSE;
        LONG code = c;
        if (c < z->nextCode && z->length[c] && z->length[c] <= n - out) {
            // the whole string fits the row: written in place from its end
            ULONG k = z->length[c];
            // Suffixes come out last byte first, so k counts down to 1. What remains in code is
            // the string's first byte, which also ends the new entry.
            while (--k) {
                row[out + k] = z->suffix[code];
                code = z->prefix[code];
            }
            if (code >= 256) return FALSE;
            row[out] = UBYTE(code);
            out += z->length[c];
            z->firstByte = code;
            if (z->oldCode >= 0 && z->nextCode <= 4094) {
                z->prefix[z->nextCode] = UWORD(z->oldCode);
                z->suffix[z->nextCode] = UBYTE(code);
                z->length[z->nextCode] = UWORD(z->length[z->oldCode] + 1);
                ++z->nextCode;
                // In the standard order, filling entry 510 makes nextCode 511, above 510, so the
                // next code has 10 bits and maxCode becomes 1022. The old order widens one entry
                // later.
                if (z->nextCode > z->maxCode && z->width < 12) {
                    ++z->width;
                    z->maxCode = (1L << z->width) - (z->oldStyle ? 1 : 2);
                }
            }
            z->oldCode = c;
            continue;
        }
        if (c == z->nextCode) {
            if (z->oldCode < 0) return FALSE;   // no string to extend: no entry is made
            // The code names the entry about to be made: the previous string plus its own first
            // byte. After "AB" it means "ABA"; the final A is pushed first because the stack gives
            // bytes back in reverse.
            z->stack[z->sp++] = UBYTE(z->firstByte);
            code = z->oldCode;
        }
        // prefixes always lie below their code, so the chain ends within the stack
        while (code >= 256) {
            if (z->sp >= sizeof z->stack) return FALSE;
            z->stack[z->sp++] = z->suffix[code];
            code = z->prefix[code];
        }
        if (z->sp >= sizeof z->stack) return FALSE;
        z->stack[z->sp++] = UBYTE(code);
        z->firstByte = code;
        while (z->sp && out < n) row[out++] = z->stack[--z->sp];
        if (z->oldCode >= 0 && z->nextCode <= 4094) {
            z->prefix[z->nextCode] = UWORD(z->oldCode);
            z->suffix[z->nextCode] = UBYTE(z->firstByte);
            z->length[z->nextCode] = UWORD(z->length[z->oldCode] + 1);
            ++z->nextCode;
            if (z->nextCode > z->maxCode && z->width < 12) {
                ++z->width;
                z->maxCode = (1L << z->width) - (z->oldStyle ? 1 : 2);
            }
        }
        z->oldCode = c;
    }
    return out == n;
}

BOOL tiff_PackBitsRow(struct TiffIfd *d, UBYTE *row, ULONG n) {
    ULONG out = 0;
    while (d->tf_Left && out < n) {
        const BYTE h = BYTE(*d->tf_ReadPtr++);
        --d->tf_Left;
        if (h >= 0) {
            const ULONG k = ULONG(h) + 1;
            // A run has to end within both the strip and the row; one that crosses the row's end
            // fails the row.
            if (k > d->tf_Left || k > n - out) return FALSE;
            std::memcpy(row + out, d->tf_ReadPtr, k);
            d->tf_ReadPtr += k;
            d->tf_Left -= k;
            out += k;
        } else if (h != -128) {
            // A header of -3 repeats the next byte 4 times; -128 matches neither branch and is
            // skipped.
            const ULONG k = ULONG(1 - h);
            if (!d->tf_Left || k > n - out) return FALSE;
            std::memset(row + out, *d->tf_ReadPtr++, k);
            --d->tf_Left;
            out += k;
        }
    }
    return out == n;
}

void tiff_Predict(const struct TiffIfd *d, UBYTE *row, ULONG n) {
    if (d->tf_Predictor != 2) return;
    // only 8-bit samples are undone; the stride is the samples of one pixel
    ULONG stride = 1;
    if (d->tf_Planar != 2) {
        if (d->tf_PixelBits != ULONG(d->tf_Samples) * 8 || d->tf_Bits[0] != 8) return;
        stride = d->tf_Samples;
    } else if (d->tf_Bits[0] != 8) {
        return;
    }
    // Left to right, so the sample one stride back is already restored. With stride 3, 10 20 30 5
    // 0 255 becomes 10 20 30 15 20 29, sums wrapping at 256.
    for (ULONG i = stride; i < n; ++i) row[i] = UBYTE(row[i] + row[i - stride]);
}
