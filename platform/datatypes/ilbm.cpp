// IFF ILBM: BMHD, CMAP, CAMG and BODY (plain or ByteRun1), masking 0-3; 1-8 colour planes keep their values
// (HAM6/HAM8 codes and extra half-bright indices as stored, by CAMG), 24 planes become ARGB. Chunk sizes, CMAP
// entries, ByteRun1 runs and the BODY's length are checked before use.
#include "datatypes/picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dt {

namespace {

uint32_t be16(const uint8_t *p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t *p) { return be16(p) << 16 | be16(p + 2); }

// One ByteRun1-packed row of rowBytes into out; false when a run would cross the row or the data ends.
bool unpackRow(const uint8_t *d, size_t n, size_t &at, uint8_t *out, size_t rowBytes) {
    size_t x = 0;
    while (x < rowBytes) {
        if (at >= n) return false;
        const int8_t c = int8_t(d[at++]);
        if (c >= 0) {
            const size_t count = size_t(c) + 1;
            if (x + count > rowBytes || at + count > n) return false;
            std::memcpy(out + x, d + at, count);
            at += count;
            x += count;
        } else if (c != -128) {
            const size_t count = size_t(1 - c);
            if (x + count > rowBytes || at >= n) return false;
            std::memset(out + x, d[at++], count);
            x += count;
        }
    }
    return true;
}

// Byte k of spread[b] is pixel k of the plane byte b (its bit 7 - k): eight pixels of a plane in one step.
struct Spread {
    uint64_t t[256];
    constexpr Spread() : t() {
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k) t[b] |= uint64_t((b >> (7 - k)) & 1) << (8 * k);
    }
};
constexpr Spread kSpread;

} // namespace

bool DecodeILBM(const uint8_t *d, size_t n, Picture &pic) {
    pic.Clear();
    if (n < 12 || std::memcmp(d, "FORM", 4) != 0 || std::memcmp(d + 8, "ILBM", 4) != 0) return false;
    const size_t end = std::min<size_t>(n, size_t(8) + be32(d + 4));   // a FORM claiming more is cut to the block
    const uint8_t *bmhd = nullptr, *cmap = nullptr, *body = nullptr;
    size_t cmapSize = 0, bodySize = 0;
    uint32_t camg = 0;
    for (size_t at = 12; at + 8 <= end;) {
        const uint8_t *id = d + at;
        const uint64_t size = be32(d + at + 4);
        if (size > end - at - 8) {
            if (std::memcmp(id, "BODY", 4) != 0) return false;   // a chunk past the FORM's end
        }
        const size_t have = size_t(std::min<uint64_t>(size, end - at - 8));
        const uint8_t *data = d + at + 8;
        if (std::memcmp(id, "BMHD", 4) == 0) {
            if (have < 20) return false;
            bmhd = data;
        } else if (std::memcmp(id, "CMAP", 4) == 0) {
            cmap = data;
            cmapSize = have;
        } else if (std::memcmp(id, "CAMG", 4) == 0) {
            if (have >= 4) camg = be32(data);
        } else if (std::memcmp(id, "BODY", 4) == 0) {
            body = data;
            bodySize = have;
            break;   // the properties come before the body
        }
        at += 8 + size_t(size) + (size & 1);
    }
    if (!bmhd || !body) return false;

    BitMapHeader &h = pic.bmhd;
    h.bmh_Width = UWORD(be16(bmhd));
    h.bmh_Height = UWORD(be16(bmhd + 2));
    h.bmh_Left = WORD(be16(bmhd + 4));
    h.bmh_Top = WORD(be16(bmhd + 6));
    h.bmh_Depth = bmhd[8];
    h.bmh_Masking = bmhd[9];
    h.bmh_Compression = bmhd[10];
    h.bmh_Pad = bmhd[11];
    h.bmh_Transparent = UWORD(be16(bmhd + 12));
    h.bmh_XAspect = bmhd[14];
    h.bmh_YAspect = bmhd[15];
    h.bmh_PageWidth = WORD(be16(bmhd + 16));
    h.bmh_PageHeight = WORD(be16(bmhd + 18));
    const uint32_t w = h.bmh_Width, ht = h.bmh_Height, planes = h.bmh_Depth;
    const bool deep = planes == 24;
    if (!(deep || (planes >= 1 && planes <= 8))) return false;
    if (h.bmh_Masking > 3 || h.bmh_Compression > 1) return false;
    // HAM is 6 or 8 planes; any other depth with the HAM bit is refused
    if ((camg & kCamgHam) && planes != 6 && planes != 8) return false;
    const bool maskPlane = h.bmh_Masking == mskHasMask;
    if (!WithinLimits(w, ht, deep ? 4 + maskPlane : 1 + maskPlane)) return false;
    const size_t rowBytes = ((size_t(w) + 15) / 16) * 2;
    const size_t rowsPlanes = planes + (maskPlane ? 1 : 0);
    // A plain BODY must hold every row; a packed one needs at least a byte per 128 bytes of rows.
    const uint64_t unpacked = uint64_t(rowBytes) * rowsPlanes * ht;
    if (h.bmh_Compression == cmpNone ? unpacked > bodySize : (unpacked + 127) / 128 > bodySize) return false;

    if (!(deep ? pic.AllocDeep(w, ht) : pic.AllocIndex(w, ht, uint8_t(planes)))) {
        pic.Clear();
        return false;
    }
    if (maskPlane && !pic.AllocMask()) {
        pic.Clear();
        return false;
    }
    pic.ownHeader = true;
    pic.modeId = camg;
    if (h.bmh_Masking == mskHasTransparentColor && !deep) pic.transparent = h.bmh_Transparent;
    pic.xAspect = h.bmh_XAspect ? h.bmh_XAspect : 1;
    pic.yAspect = h.bmh_YAspect ? h.bmh_YAspect : 1;
    if (cmap && !deep) {
        const uint32_t entries = uint32_t(std::min<size_t>(cmapSize / 3, 256));
        for (uint32_t i = 0; i < entries; ++i)
            pic.palette[i] = uint32_t(cmap[i * 3]) << 16 | uint32_t(cmap[i * 3 + 1]) << 8 | cmap[i * 3 + 2];
        pic.numColors = entries;
    }

    uint8_t *row = static_cast<uint8_t *>(std::malloc(rowBytes));
    uint32_t *acc = static_cast<uint32_t *>(std::malloc(size_t(w) * 4));
    uint8_t *acc8 = static_cast<uint8_t *>(std::malloc(rowBytes * 8));   // values of up to 8 planes, padded
    if (!row || !acc || !acc8) {
        std::free(row);
        std::free(acc);
        std::free(acc8);
        pic.Clear();
        return false;
    }
    bool ok = true;
    size_t at = 0;
    for (uint32_t y = 0; y < ht && ok; ++y) {
        if (deep) std::memset(acc, 0, size_t(w) * 4);
        else std::memset(acc8, 0, rowBytes * 8);
        for (size_t p = 0; p < rowsPlanes && ok; ++p) {
            if (h.bmh_Compression == cmpByteRun1) {
                ok = unpackRow(body, bodySize, at, row, rowBytes);
            } else {
                std::memcpy(row, body + at, rowBytes);
                at += rowBytes;
            }
            if (!ok) break;
            if (p == planes) {   // the mask plane
                uint8_t *m = pic.mask + size_t(y) * w;
                for (uint32_t x = 0; x < w; ++x) m[x] = (row[x / 8] >> (7 - x % 8)) & 1;
                continue;
            }
            if (deep) {
                for (uint32_t x = 0; x < w; ++x) acc[x] |= uint32_t((row[x / 8] >> (7 - x % 8)) & 1) << p;
                continue;
            }
            for (size_t i = 0; i < rowBytes; ++i) {
                if (!row[i]) continue;
                uint64_t v;
                std::memcpy(&v, acc8 + i * 8, 8);
                v |= kSpread.t[row[i]] << p;
                std::memcpy(acc8 + i * 8, &v, 8);
            }
        }
        if (!ok) break;
        if (deep) {
            // planes 0-7 red, 8-15 green, 16-23 blue, least significant bit first
            uint32_t *out = pic.argb + size_t(y) * w;
            for (uint32_t x = 0; x < w; ++x)
                out[x] = 0xFF000000u | (acc[x] & 0xFF) << 16 | (acc[x] & 0xFF00) | (acc[x] >> 16 & 0xFF);
        } else {
            std::memcpy(pic.index + size_t(y) * w, acc8, w);
        }
    }
    std::free(row);
    std::free(acc);
    std::free(acc8);
    if (!ok) {
        pic.Clear();
        return false;
    }
    if (deep && maskPlane) pic.alpha = true;
    return true;
}

} // namespace dt
