// BMP (Windows and OS/2 headers): 1/4/8-bit palette pictures keep their indices, RLE8 and RLE4 included;
// 16/24/32-bit pictures become ARGB (bit fields where given, alpha only from a 32-bit alpha field). Rows run
// bottom-up unless the height is negative. Every offset, size and run is checked against the block.
#include "datatypes/picture.h"

namespace dt {

namespace {

uint32_t le16(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t *p) { return le16(p) | le16(p + 2) << 16; }

struct Field {
    uint32_t mask = 0;
    int shift = 0, bits = 0;
};

Field field(uint32_t mask) {
    Field f;
    f.mask = mask;
    if (!mask) return f;
    while (!((mask >> f.shift) & 1)) ++f.shift;
    while (f.shift + f.bits < 32 && ((mask >> (f.shift + f.bits)) & 1)) ++f.bits;
    return f;
}

uint32_t fieldValue(const Field &f, uint32_t px, uint32_t none) {
    if (!f.mask || f.bits == 0) return none;
    const uint32_t v = (px & f.mask) >> f.shift, max = f.bits >= 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1;
    return uint32_t((uint64_t(v) * 255 + max / 2) / max);
}

// RLE8 / RLE4 into the index buffer; false when the data ends before the end-of-picture code or a code leaves
// the picture.
bool decodeRle(const uint8_t *d, size_t n, bool four, Picture &pic) {
    const uint32_t w = pic.width, h = pic.height;
    size_t at = 0;
    uint32_t x = 0, y = 0;   // y counts from the bottom row of the file
    auto put = [&](uint32_t v) {
        if (x < w && y < h) pic.index[size_t(h - 1 - y) * w + x] = uint8_t(v);
        ++x;
    };
    while (true) {
        if (at + 2 > n) return false;
        const uint32_t a = d[at], b = d[at + 1];
        at += 2;
        if (a > 0) {   // a run of a pixels
            if (x + a > w) return false;   // a run never crosses the row
            for (uint32_t i = 0; i < a; ++i) put(four ? ((i & 1) ? (b & 15) : (b >> 4)) : b);
            continue;
        }
        if (b == 0) {   // end of line
            x = 0;
            if (++y > h) return false;
        } else if (b == 1) {   // end of picture
            return true;
        } else if (b == 2) {   // delta
            if (at + 2 > n) return false;
            x += d[at];
            y += d[at + 1];
            at += 2;
            if (x > w || y > h) return false;
        } else {   // b literal pixels, padded to a word
            const size_t bytes = four ? (b + 1) / 2 : b;
            if (at + bytes > n || x + b > w) return false;
            for (uint32_t i = 0; i < b; ++i) put(four ? ((i & 1) ? (d[at + i / 2] & 15) : (d[at + i / 2] >> 4)) : d[at + i]);
            at += (bytes + 1) & ~size_t(1);
        }
    }
}

} // namespace

bool DecodeBMP(const uint8_t *d, size_t n, Picture &pic) {
    pic.Clear();
    if (n < 14 + 12 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t offBits = le32(d + 10), hdrSize = le32(d + 14);
    if (hdrSize < 12 || hdrSize > n - 14) return false;
    const uint8_t *h = d + 14;
    int64_t width, height;
    uint32_t bitCount, compression = 0, clrUsed = 0;
    uint32_t masks[4] = {};
    size_t paletteAt = 14 + hdrSize, entryBytes = 4;
    if (hdrSize == 12) {   // OS/2 1.x core header
        width = le16(h + 4);
        height = int16_t(le16(h + 6));
        bitCount = le16(h + 10);
        entryBytes = 3;
    } else {
        if (hdrSize < 40) return false;
        width = int32_t(le32(h + 4));
        height = int32_t(le32(h + 8));
        bitCount = le16(h + 14);
        compression = le32(h + 16);
        clrUsed = le32(h + 32);
        const uint32_t xppm = le32(h + 24), yppm = le32(h + 28);
        AspectFromDensity(xppm, yppm, pic);
        if (compression == 3 || compression == 6) {
            // bit fields: in the V4/V5 header, else three (or four) words after the 40-byte header
            const size_t count = compression == 6 ? 4 : 3;
            if (hdrSize >= 52) {
                for (size_t i = 0; i < count && 40 + i * 4 + 4 <= hdrSize; ++i) masks[i] = le32(h + 40 + i * 4);
            } else {
                if (paletteAt + count * 4 > n) return false;
                for (size_t i = 0; i < count; ++i) masks[i] = le32(d + paletteAt + i * 4);
                paletteAt += count * 4;
            }
            if (hdrSize >= 56) masks[3] = le32(h + 52);
        }
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > DT_MAX_SIDE || height > DT_MAX_SIDE) return false;
    const uint32_t w = uint32_t(width), ht = uint32_t(height);
    const bool rle8 = compression == 1, rle4 = compression == 2, fields = compression == 3 || compression == 6;
    if (compression > 3 && compression != 6) return false;
    if ((rle8 && bitCount != 8) || (rle4 && bitCount != 4) || ((rle8 || rle4) && topDown)) return false;
    if (fields && bitCount != 16 && bitCount != 32) return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    if (offBits > n) return false;   // the pixels start past the end of the block

    if (bitCount <= 8) {
        const uint32_t most = 1u << bitCount;
        const uint32_t count = clrUsed ? clrUsed : most;
        if (count > most) return false;
        if (paletteAt + uint64_t(count) * entryBytes > n) return false;   // a palette larger than the file
        // RLE: runs of at most 255 pixels from two bytes, and deltas; a picture far larger than its data would
        // make is refused before it is made
        if ((rle8 || rle4) && uint64_t(w) * ht > uint64_t(n - offBits) * 1024 + 65536) return false;
        if (!pic.AllocIndex(w, ht, uint8_t(bitCount))) {
            pic.Clear();
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t *e = d + paletteAt + size_t(i) * entryBytes;
            pic.palette[i] = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
        }
        pic.numColors = count;
        if (rle8 || rle4) {
            if (!decodeRle(d + offBits, n - offBits, rle4, pic)) {
                pic.Clear();
                return false;
            }
            return true;
        }
    } else if (!pic.AllocDeep(w, ht)) {
        pic.Clear();
        return false;
    }

    const uint64_t stride = ((uint64_t(w) * bitCount + 31) / 32) * 4;
    if (stride * ht > n - offBits) {   // every row must be there
        pic.Clear();
        return false;
    }
    Field fr, fg, fb, fa;
    if (bitCount == 16 || bitCount == 32) {
        if (!fields) {
            if (bitCount == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
            else masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0;
        }
        fr = field(masks[0]);
        fg = field(masks[1]);
        fb = field(masks[2]);
        fa = field(bitCount == 32 ? masks[3] : masks[3] & 0xFFFF);
        pic.alpha = fa.mask != 0;
    }
    for (uint32_t y = 0; y < ht; ++y) {
        const uint8_t *row = d + offBits + size_t(topDown ? y : ht - 1 - y) * stride;
        for (uint32_t x = 0; x < w; ++x) {
            const size_t at = size_t(y) * w + x;
            switch (bitCount) {
            case 1: pic.index[at] = (row[x / 8] >> (7 - x % 8)) & 1; break;
            case 4: pic.index[at] = (x & 1) ? (row[x / 2] & 15) : (row[x / 2] >> 4); break;
            case 8: pic.index[at] = row[x]; break;
            case 24: pic.argb[at] = 0xFF000000u | uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3]; break;
            default: {
                const uint32_t px = bitCount == 16 ? le16(row + x * 2) : le32(row + x * 4);
                pic.argb[at] = fieldValue(fa, px, 255) << 24 | fieldValue(fr, px, 0) << 16 | fieldValue(fg, px, 0) << 8 |
                               fieldValue(fb, px, 0);
            }
            }
        }
    }
    return true;
}

} // namespace dt
