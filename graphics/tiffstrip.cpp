// A directory's strips decoded row by row into the planes of a standard planar bitmap: the compression's
// call-backs, finding and loading strips (every index, offset and size checked against the counts and the
// source), reading rows, and the rows' samples moved into bit planes.
#include "graphics/tiff.h"

#include <cstddef>
#include <cstring>

namespace {

BOOL copyRow(struct TiffIfd *d, UBYTE *row, ULONG n) {
    if (d->tf_Left < n) return FALSE;
    std::memcpy(row, d->tf_ReadPtr, n);
    d->tf_ReadPtr += n;
    d->tf_Left -= n;
    return TRUE;
}

BOOL skipRows(struct TiffIfd *d, ULONG rows) {
    const UQUAD n = UQUAD(rows) * d->tf_RowBytes;
    if (n > d->tf_Left) return FALSE;
    d->tf_ReadPtr += n;
    d->tf_Left -= ULONG(n);
    return TRUE;
}

PLANEPTR planeOf(struct BitMap *bm, ULONG p) {
    auto *planes = reinterpret_cast<PLANEPTR *>(reinterpret_cast<UBYTE *>(bm) + offsetof(struct BitMap, Planes));
    return planes[p];
}

// The samples of a row a directory has: 3 colour planes of separate RGB, 1 of everything else.
ULONG planesToRead(const struct TiffIfd *d) {
    if (d->tf_Planar != 2) return 1;
    return d->tf_Rgb ? 3 : 1;
}

} // namespace

BOOL tiff_SetCompression(struct TiffIfd *d, UWORD code) {
    d->tf_StripStart = nullptr;
    d->tf_SkipRows = nullptr;
    d->tf_Finish = nullptr;
    switch (code) {
    case 1:
        d->tf_DecodeRow = copyRow;
        d->tf_SkipRows = skipRows;
        return TRUE;
    case 5:
        d->tf_StripStart = tiff_LzwStart;
        d->tf_DecodeRow = tiff_LzwRow;
        d->tf_Finish = tiff_LzwFinish;
        return TRUE;
    case 32773:
        d->tf_DecodeRow = tiff_PackBitsRow;
        return TRUE;
    default:
        d->tf_DecodeRow = nullptr;
        return FALSE;
    }
}

ULONG tiff_RowBytes(const struct TiffIfd *d) {
    const UQUAD bits = d->tf_Planar == 2 ? UQUAD(d->tf_Bits[0]) : UQUAD(d->tf_PixelBits);
    const UQUAD n = (UQUAD(d->tf_Width) * bits + 7) / 8;
    return n > TIFF_MAX_BLOCK ? 0 : ULONG(n);
}

BOOL tiff_EnterStrip(struct TiffIfd *d, ULONG strip) {
    d->tf_CurStrip = LONG(strip);
    d->tf_CurRow = LONG(UQUAD(strip % d->tf_StripsPerPlane) * d->tf_RowsPerStrip);
    d->tf_ReadPtr = d->tf_StripStartPtr;
    d->tf_Left = d->tf_StripSize;
    if (d->tf_StripStart && !d->tf_StripStart(d)) {
        d->tf_CurStrip = -1;
        return FALSE;
    }
    return TRUE;
}

BOOL tiff_LoadStrip(struct TiffIfd *d, ULONG strip) {
    struct TiffReader *r = d->tf_Reader;
    struct TiffEntry *offs = &d->tf_Entries[TIFFE_OFFSETS];
    struct TiffEntry *counts = &d->tf_Entries[TIFFE_BYTECOUNTS];
    d->tf_CurStrip = -1;
    if (strip >= offs->te_Count) return FALSE;
    const ULONG offset = tiff_EntryValue(r, offs, strip);
    QUAD size;
    if (TIFF_HAS(d, TIFFG_BYTECOUNTS)) {
        if (strip >= counts->te_Count) return FALSE;
        size = QUAD(tiff_EntryValue(r, counts, strip));
    } else if (strip + 1 < offs->te_Count) {
        size = QUAD(tiff_EntryValue(r, offs, strip + 1)) - QUAD(offset);   // to the next strip
    } else {
        size = QUAD(r->tr_Length) - QUAD(offset);                           // to the end of the data
    }
    if (size < 1 || UQUAD(size) > TIFF_MAX_BLOCK || UQUAD(offset) + UQUAD(size) > r->tr_Length) return FALSE;
    if (r->tr_Flags & TIFFR_MEMORY) {
        d->tf_StripStartPtr = r->tr_Memory + offset;
    } else {
        if (d->tf_StripCap < ULONG(size)) {
            if (d->tf_StripBuf) rc_Free(r->tr_Render, d->tf_StripBuf, d->tf_StripCap);
            d->tf_StripCap = 0;
            d->tf_StripBuf = static_cast<UBYTE *>(rc_Alloc(r->tr_Render, ULONG(size), 0));
            if (!d->tf_StripBuf) return FALSE;
            d->tf_StripCap = ULONG(size);
        }
        if (tiff_Seek(r, LONG(offset), -1) < 0 || tiff_Read(r, d->tf_StripBuf, LONG(size)) != LONG(size))
            return FALSE;
        d->tf_StripStartPtr = d->tf_StripBuf;
    }
    d->tf_StripSize = ULONG(size);
    return tiff_EnterStrip(d, strip);
}

BOOL tiff_SeekRow(struct TiffIfd *d, ULONG row, ULONG plane) {
    if (row >= d->tf_Height) return FALSE;
    if (d->tf_Planar == 2 && plane >= d->tf_Samples) return FALSE;
    const UQUAD strip = (d->tf_Planar == 2 ? UQUAD(plane) * d->tf_StripsPerPlane : 0) + row / d->tf_RowsPerStrip;
    if (strip > 0x7FFFFFFF) return FALSE;
    if (LONG(strip) != d->tf_CurStrip) {
        if (!tiff_LoadStrip(d, ULONG(strip))) return FALSE;
    } else if (LONG(row) < d->tf_CurRow) {
        if (!tiff_EnterStrip(d, ULONG(strip))) return FALSE;
    }
    if (LONG(row) > d->tf_CurRow) {
        if (!d->tf_SkipRows || !d->tf_SkipRows(d, ULONG(LONG(row) - d->tf_CurRow))) return FALSE;
        d->tf_CurRow = LONG(row);
    }
    return TRUE;
}

LONG tiff_ReadRow(struct TiffIfd *d, UBYTE *buffer, ULONG row, ULONG plane) {
    if (!d->tf_DecodeRow || !tiff_SeekRow(d, row, plane)) return -1;
    if (!d->tf_DecodeRow(d, buffer, d->tf_RowBytes)) return -1;
    tiff_Predict(d, buffer, d->tf_RowBytes);
    ++d->tf_CurRow;
    return 1;
}

namespace {

// An 8 x 8 bit matrix transposed: row i (byte i from the top) = pixel i's value byte; afterwards byte 7 - p from
// the top holds bit p of the eight pixels, the first pixel's the highest.
inline UQUAD transpose8(UQUAD x) {
    UQUAD t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x = x ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x = x ^ t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    return x ^ t ^ (t << 28);
}

// Planes from..to - 1 of one bitmap row from per-pixel values (bit p of a value = plane p).
void valuesToPlanes(const UWORD *v, ULONG width, struct BitMap *bm, ULONG rowOffset, ULONG from, ULONG to) {
    if (to > bm->Depth) to = bm->Depth;
    if (to > 16) to = 16;
    if (from >= to) return;
    PLANEPTR planes[16];
    for (ULONG p = from; p < to; ++p) planes[p] = planeOf(bm, p) + rowOffset;
    const bool high = to > 8, low = from < 8;
    for (ULONG x0 = 0, b = 0; x0 < width; x0 += 8, ++b) {
        UQUAD lo = 0, hi = 0;
        const ULONG n = width - x0 < 8 ? width - x0 : 8;
        for (ULONG i = 0; i < 8; ++i) {
            const UWORD val = i < n ? v[x0 + i] : 0;
            lo = lo << 8 | (val & 0xFF);
            hi = hi << 8 | (val >> 8);
        }
        if (low) {
            lo = transpose8(lo);
            for (ULONG p = from; p < to && p < 8; ++p) planes[p][b] = UBYTE(lo >> (8 * p));
        }
        if (high) {
            hi = transpose8(hi);
            for (ULONG p = from > 8 ? from : 8; p < to; ++p) planes[p][b] = UBYTE(hi >> (8 * (p - 8)));
        }
    }
}

// The bits-wide value at bit pos of the row (most significant first); the row has 4 bytes of slack after it.
inline ULONG bitsAt(const UBYTE *data, UQUAD pos, ULONG bits) {
    const UBYTE *p = data + (pos >> 3);
    const ULONG w = ULONG(p[0]) << 24 | ULONG(p[1]) << 16 | ULONG(p[2]) << 8 | p[3];
    return (w >> (32 - (pos & 7) - bits)) & ((1UL << bits) - 1);
}

// A channel's value as four bits: its top four, or its bits repeated from the top.
inline ULONG nibbleOf(ULONG v, ULONG bits) {
    if (bits >= 4) return v >> (bits - 4);
    ULONG out = 0;
    for (ULONG k = 0; k < 4; ++k) out = out << 1 | ((v >> (bits - 1 - k % bits)) & 1);
    return out;
}

} // namespace

void td_MoveBitsToPlanes(const struct TiffIfd *d, const UBYTE *data, ULONG row, struct BitMap *bm, ULONG plane) {
    if (!bm || row >= bm->Rows) return;
    const ULONG width = d->tf_Width;
    const ULONG rowOffset = row * ULONG(bm->BytesPerRow);
    if (ULONG(bm->BytesPerRow) * 8 < width) return;
    UWORD *v = d->tf_Values;
    if (!v) return;   // only while tiff_ReadImage runs
    if (!d->tf_Rgb) {
        const ULONG bits = d->tf_Bits[0];
        const ULONG stride = d->tf_Planar == 2 ? bits : d->tf_PixelBits;
        if (bits == 1 && stride == 1) {
            if (bm->Depth >= 1) std::memcpy(planeOf(bm, 0) + rowOffset, data, (width + 7) / 8);
            return;
        }
        if (bits == 8 && stride == 8) {
            for (ULONG x = 0; x < width; ++x) v[x] = data[x];
        } else if (bits == 16 && stride == 16) {
            for (ULONG x = 0; x < width; ++x) v[x] = UWORD(data[2 * x] << 8 | data[2 * x + 1]);
        } else {
            for (ULONG x = 0; x < width; ++x) v[x] = UWORD(bitsAt(data, UQUAD(x) * stride, bits));
        }
        valuesToPlanes(v, width, bm, rowOffset, 0, bits);
        return;
    }
    // red, green and blue: each channel's top four bits into planes 11..8, 7..4, 3..0, its top bit highest
    if (d->tf_Planar == 2) {
        if (plane > 2) return;
        const ULONG bits = d->tf_Bits[plane], shift = 4 * (2 - plane);
        if (bits == 8)
            for (ULONG x = 0; x < width; ++x) v[x] = UWORD((data[x] >> 4) << shift);
        else
            for (ULONG x = 0; x < width; ++x) v[x] = UWORD(nibbleOf(bitsAt(data, UQUAD(x) * bits, bits), bits) << shift);
        valuesToPlanes(v, width, bm, rowOffset, shift, shift + 4);
        return;
    }
    const ULONG stride = d->tf_PixelBits;
    if (d->tf_Bits[0] == 8 && d->tf_Bits[1] == 8 && d->tf_Bits[2] == 8 && !(stride & 7)) {
        const ULONG step = stride / 8;
        for (ULONG x = 0; x < width; ++x) {
            const UBYTE *p = data + x * step;
            v[x] = UWORD((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    } else {
        const ULONG b0 = d->tf_Bits[0], b1 = d->tf_Bits[1], b2 = d->tf_Bits[2];
        for (ULONG x = 0; x < width; ++x) {
            const UQUAD at = UQUAD(x) * stride;
            v[x] = UWORD(nibbleOf(bitsAt(data, at, b0), b0) << 8 | nibbleOf(bitsAt(data, at + b0, b1), b1) << 4 |
                         nibbleOf(bitsAt(data, at + b0 + b1, b2), b2));
        }
    }
    valuesToPlanes(v, width, bm, rowOffset, 0, 12);
}

LONG tiff_ReadImage(struct TiffReader *r, struct TiffIfd *d, struct BitMap *bm) {
    if (!TIFF_HAS(d, TIFFG_OFFSETS) || !TIFF_HAS(d, TIFFG_COMPRESSION)) return 1;
    if (!tiff_SetCompression(d, d->tf_Compression)) return 1;
    d->tf_RowBytes = tiff_RowBytes(d);
    if (!d->tf_RowBytes) return 1;
    // the row with slack for the bit reader, and the pixels' values: both made once for the image
    const ULONG bufferSize = d->tf_RowBytes + 4, valuesSize = d->tf_Width * 2 + 16;
    auto *buffer = static_cast<UBYTE *>(rc_Alloc(r->tr_Render, bufferSize, RCMEM_CLEAR));
    if (!buffer) return 1;
    d->tf_Values = static_cast<UWORD *>(rc_Alloc(r->tr_Render, valuesSize, RCMEM_CLEAR));
    if (!d->tf_Values) {
        rc_Free(r->tr_Render, buffer, bufferSize);
        return 1;
    }
    d->tf_CurStrip = -1;
    // 16-bit samples are put in the order of the bits they are read in: most significant byte first
    const bool swap16 = !(r->tr_Flags & TIFFR_BIGENDIAN) && d->tf_Bits[0] == 16;
    LONG result = 0;
    const ULONG planes = planesToRead(d);
    for (ULONG first = 0; first < d->tf_Height && result == 0; first += d->tf_RowsPerStrip) {
        for (ULONG p = 0; p < planes && result == 0; ++p) {
            for (ULONG row = first; row < d->tf_Height && row - first < d->tf_RowsPerStrip; ++row) {
                if (tiff_ReadRow(d, buffer, row, p) < 0) {
                    result = 1;
                    break;
                }
                if (swap16)
                    for (ULONG i = 0; i + 1 < d->tf_RowBytes; i += 2) {
                        const UBYTE t = buffer[i];
                        buffer[i] = buffer[i + 1];
                        buffer[i + 1] = t;
                    }
                td_MoveBitsToPlanes(d, buffer, row, bm, p);
            }
        }
    }
    rc_Free(r->tr_Render, buffer, bufferSize);
    rc_Free(r->tr_Render, d->tf_Values, valuesSize);
    d->tf_Values = nullptr;
    if (d->tf_Finish) d->tf_Finish(d);
    return result;
}
