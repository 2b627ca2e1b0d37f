// ILBM's own pieces: the ByteRun1 packer and unpacker, the header read and checked, and a BODY decoded into a
// standard planar bitmap. Everything read here comes from documents and clips: every size is checked against
// the bytes there are before it is used.
#include "graphics/ilbm.h"

#include <cstddef>
#include <cstring>

namespace {

// Turns packed picture rows into planar bitmap memory and back. The header is parsed and checked
// first, and the size functions and the body decoder then work from its fields. The decoder relies
// on the width limit enforced there, because its throwaway row is sized from it. It goes row by
// row and, within a row, plane by plane, with one running offset into the body. The packer
// collects literal bytes in the caller's work area until a run makes it flush them.
constexpr LONG kMinRun = 3, kMaxRun = 128, kMaxDump = 128;

// Goes by byte offset rather than by array index, because 12 planes are more than the eight that
// the standard struct BitMap declares. The bitmap must really hold pointer p.
PLANEPTR planeOf(struct BitMap *bm, LONG p) {
    auto *planes = reinterpret_cast<PLANEPTR *>(reinterpret_cast<UBYTE *>(bm) + offsetof(struct BitMap, Planes));
    return planes[p];
}

UWORD be16(const UBYTE *p) { return UWORD((p[0] << 8) | p[1]); }

// The bitmap plane a file plane goes to, or -1 for one that is not kept.
LONG keptPlane(const struct BitMapHeader *h, LONG k) {
    if (h->bmh_Depth == 12) return k < 4 ? 8 + k : (k < 8 ? k : k - 8);
    if (h->bmh_Depth == 24) {
        const LONG c = k / 8, b = k % 8;
        // File planes come eight to a colour, lowest bit first, and only the top four bits are
        // kept. Plane 5 is bit 5 of the first colour and goes to 2 * 4 + 1 = 9; plane 23 goes to
        // 3.
        return b < 4 ? -1 : (2 - c) * 4 + (b - 4);
    }
    return k;
}

} // namespace

// n must be 1 to 128: the control byte holds n - 1, and values above 127 would read back as a run.
UBYTE *ilbm_PutDump(UBYTE *dst, LONG n, const UBYTE *bytes) {
    *dst++ = UBYTE(n - 1);
    std::memcpy(dst, bytes, size_t(n));
    return dst + n;
}

// The control byte is 1 - n as a signed byte: a run of 3 is stored as -2 (0xFE). n runs from 2 to
// 128.
UBYTE *ilbm_PutRun(UBYTE *dst, LONG n, UBYTE byte) {
    *dst++ = UBYTE(1 - n);
    *dst++ = byte;
    return dst;
}

// Packs one row, advances both pointers and returns the bytes written; a size below 1 moves
// nothing. n counts the pending bytes and runStart is where the latest stretch of equal bytes
// begins among them. work must hold 128 bytes.
LONG ilbm_PackRow(const UBYTE **src, UBYTE **dst, LONG size, UBYTE *work) {
    const UBYTE *s = *src;
    UBYTE *d = *dst;
    UBYTE *const start = d;
    if (size <= 0) return 0;
    bool run = false;
    LONG n = 1, runStart = 0;
    work[0] = s[0];
    for (LONG i = 1; i < size; ++i) {
        const UBYTE c = s[i], p = s[i - 1];
        if (!run) {
            if (n == kMaxDump) {   // the block is full: it goes out, c starts the next
                d = ilbm_PutDump(d, n, work);
                work[0] = c;
                n = 1;
                runStart = 0;
                continue;
            }
            work[n++] = c;
            if (c == p) {
                // A pair inside a literal block stays literal, as splitting it off would save
                // nothing. For a b c c c, the third c makes 5 - 2 = 3: a b goes out and the run
                // goes on from there.
                if (n - runStart >= kMinRun) {
                    if (runStart > 0) d = ilbm_PutDump(d, runStart, work);
                    run = true;
                } else if (runStart == 0) {
                    // With no literals before it, a pair already pays as a run.
                    run = true;
                }
            } else {
                runStart = n - 1;
            }
        } else {
            ++n;   // a run's bytes are all p: only their count is kept
            // n already counts c here, so the run written is one shorter. c opens the next block
            // even if it equals p, as when a run reaches 129.
            if (c != p || n - runStart > kMaxRun) {
                d = ilbm_PutRun(d, n - 1 - runStart, p);
                work[0] = c;
                n = 1;
                runStart = 0;
                run = false;
            }
        }
    }
    if (!run) d = ilbm_PutDump(d, n, work);
    else d = ilbm_PutRun(d, n - runStart, s[size - 1]);
    *src = s + size;
    *dst = d;
    return LONG(d - start);
}

// Fills exactly size bytes and returns how much input that took, so the caller can find the next
// row. It gives -1 if the input ends early or a packet would pass the row's end.
LONG ilbm_UnpackRow(const UBYTE *in, ULONG avail, UBYTE *out, ULONG size) {
    ULONG at = 0, got = 0;
    while (got < size) {
        if (at >= avail) return -1;
        const BYTE n = BYTE(in[at++]);
        if (n >= 0) {
            const ULONG count = ULONG(n) + 1;
            // Comparing with what remains, instead of adding to the offsets, cannot wrap.
            if (count > size - got || count > avail - at) return -1;
            std::memcpy(out + got, in + at, count);
            at += count;
            got += count;
        } else if (n != -128) {
            // -2 repeats the next byte 3 times. The value -128 is left out above: it is a no-op
            // that uses up only its control byte.
            const ULONG count = ULONG(1 - n);
            if (count > size - got || at >= avail) return -1;
            std::memset(out + got, in[at++], count);
            got += count;
        }
    }
    return LONG(at);
}

// The fields are filled in before they are judged, so h must not be used after FALSE.
BOOL ilbm_ReadHeader(const UBYTE *b, ULONG size, struct BitMapHeader *h) {
    if (!b || size < 20) return FALSE;
    h->bmh_Width = be16(b);
    h->bmh_Height = be16(b + 2);
    h->bmh_Left = WORD(be16(b + 4));
    h->bmh_Top = WORD(be16(b + 6));
    h->bmh_Depth = b[8];
    h->bmh_Masking = b[9];
    h->bmh_Compression = b[10];
    h->bmh_Pad = b[11];
    h->bmh_Transparent = be16(b + 12);
    h->bmh_XAspect = b[14];
    h->bmh_YAspect = b[15];
    h->bmh_PageWidth = WORD(be16(b + 16));
    h->bmh_PageHeight = WORD(be16(b + 18));
    if (h->bmh_Width < 1 || h->bmh_Width > ILBM_MAX_SIDE || h->bmh_Height < 1 || h->bmh_Height > ILBM_MAX_SIDE)
        return FALSE;
    const UBYTE d = h->bmh_Depth;
    if (!((d >= 1 && d <= 8) || d == 12 || d == 24)) return FALSE;
    return h->bmh_Masking <= 3 && h->bmh_Compression <= 1;
}

// Rows are padded to whole 16-bit words: a width of 17 takes 4 bytes.
ULONG ilbm_RowBytes(const struct BitMapHeader *h) { return ((ULONG(h->bmh_Width) + 15) / 16) * 2; }

ULONG ilbm_PlanesPerRow(const struct BitMapHeader *h) {
    return ULONG(h->bmh_Depth) + (h->bmh_Masking == mskHasMask ? 1 : 0);
}

unsigned long long ilbm_LeastBodyBytes(const struct BitMapHeader *h) {
    const unsigned long long rows = (unsigned long long)(h->bmh_Height) * ilbm_PlanesPerRow(h);
    const ULONG bpr = ilbm_RowBytes(h);
    // The best packing is a two-byte run for every 128 bytes, so a row of 80 bytes needs at least
    // 2 and one of 130 at least 4. A body below this total cannot hold the picture.
    return h->bmh_Compression == cmpByteRun1 ? rows * 2 * ((bpr + 127) / 128) : rows * bpr;
}

UBYTE ilbm_KeptDepth(const struct BitMapHeader *h) { return h->bmh_Depth == 24 ? 12 : h->bmh_Depth; }

// Returns 0 or IFFERR_MANGLED. Damage found midway leaves the rows decoded so far in the bitmap.
LONG ilbm_DecodeBody(const struct BitMapHeader *h, const UBYTE *body, ULONG size, struct BitMap *bm,
                     PLANEPTR mask, ULONG maskBpr) {
    const ULONG bpr = ilbm_RowBytes(h);
    UBYTE skip[ILBM_MAX_SIDE / 8];
    if (!bm || bm->BytesPerRow < bpr || bm->Rows < h->bmh_Height || bm->Depth < ilbm_KeptDepth(h) ||
        (mask && maskBpr < bpr) || ilbm_LeastBodyBytes(h) > size)
        return IFFERR_MANGLED;
    ULONG at = 0;
    const LONG planes = LONG(ilbm_PlanesPerRow(h));
    for (ULONG y = 0; y < h->bmh_Height; ++y) {
        for (LONG k = 0; k < planes; ++k) {
            // Planes that are not kept, and a mask nobody asked for, are still unpacked into skip:
            // only that moves the offset on to the next plane.
            UBYTE *row = skip;
            if (k < h->bmh_Depth) {
                const LONG p = keptPlane(h, k);
                if (p >= 0 && planeOf(bm, p)) row = planeOf(bm, p) + y * bm->BytesPerRow;
            } else if (mask) {
                row = mask + y * maskBpr;
            }
            if (h->bmh_Compression == cmpByteRun1) {
                const LONG used = ilbm_UnpackRow(body + at, size - at, row, bpr);
                if (used < 0) return IFFERR_MANGLED;
                at += ULONG(used);
            } else {
                if (size - at < bpr) return IFFERR_MANGLED;
                std::memcpy(row, body + at, bpr);
                at += bpr;
            }
        }
    }
    return 0;
}
