// PNM (P1-P6, maxval up to 65535): bitmaps and greys of up to 8 bits keep their values with a palette (PBM: 0
// white, 1 black; grey: a ramp of maxval + 1 levels); deeper greys and colour pictures become ARGB.
#include "datatypes/picture.h"

namespace dt {

namespace {

struct Reader {
    const uint8_t *d;
    size_t n, at = 0;

    bool space(uint8_t c) const { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    // Skips white space and comments (from '#' to the end of the line).
    void skip() {
        while (at < n) {
            if (d[at] == '#') {
                while (at < n && d[at] != '\n' && d[at] != '\r') ++at;
            } else if (space(d[at])) {
                ++at;
            } else {
                break;
            }
        }
    }
    // A decimal number of at most 65535 (false: none, or larger).
    bool number(uint32_t &v) {
        skip();
        if (at >= n || d[at] < '0' || d[at] > '9') return false;
        v = 0;
        while (at < n && d[at] >= '0' && d[at] <= '9') {
            v = v * 10 + uint32_t(d[at++] - '0');
            if (v > 65535) return false;
        }
        return true;
    }
    // P1's digits may stand without separators.
    bool bit(uint32_t &v) {
        skip();
        if (at >= n || (d[at] != '0' && d[at] != '1')) return false;
        v = uint32_t(d[at++] - '0');
        return true;
    }
};

uint8_t scale8(uint32_t v, uint32_t maxval) { return uint8_t((v * 255u + maxval / 2) / maxval); }

} // namespace

bool DecodePNM(const uint8_t *data, size_t size, Picture &pic) {
    pic.Clear();
    if (size < 3 || data[0] != 'P' || data[1] < '1' || data[1] > '6') return false;
    const int kind = data[1] - '0';
    Reader r{data, size, 2};
    uint32_t w, h, maxval = 1;
    if (!r.number(w) || !r.number(h)) return false;
    const bool bits = kind == 1 || kind == 4, colour = kind == 3 || kind == 6, raw = kind >= 4;
    if (!bits && (!r.number(maxval) || maxval == 0)) return false;
    // exactly one white-space byte ends the header of a raw file
    if (raw) {
        if (r.at >= size || !r.space(data[r.at])) return false;
        ++r.at;
    }
    const bool deep = colour || maxval > 255;
    const uint32_t channels = colour ? 3 : 1, sampleBytes = maxval > 255 ? 2 : 1;
    // The raster must be there in full before anything is read (a text raster has a byte per sample at least).
    const uint64_t rowBytes = !raw ? uint64_t(w) * channels : bits ? (uint64_t(w) + 7) / 8 : uint64_t(w) * channels * sampleBytes;
    if (rowBytes * h > size - r.at) {
        pic.Clear();
        return false;
    }
    if (!(deep ? pic.AllocDeep(w, h) : pic.AllocIndex(w, h, 8))) {
        pic.Clear();
        return false;
    }
    auto sample = [&](uint32_t &v) -> bool {
        if (!raw) return bits ? r.bit(v) : r.number(v);
        v = data[r.at++];
        if (sampleBytes == 2) v = (v << 8) | data[r.at++];
        return true;
    };
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const size_t at = size_t(y) * w + x;
            if (bits && raw) {
                pic.index[at] = (data[r.at + x / 8] >> (7 - x % 8)) & 1;
                continue;
            }
            uint32_t c[3] = {};
            for (uint32_t k = 0; k < channels; ++k)
                if (!sample(c[k]) || c[k] > maxval) {
                    pic.Clear();
                    return false;
                }
            if (!deep) {
                pic.index[at] = uint8_t(c[0]);
            } else {
                const uint32_t red = scale8(c[0], maxval), green = colour ? scale8(c[1], maxval) : red,
                               blue = colour ? scale8(c[2], maxval) : red;
                pic.argb[at] = 0xFF000000u | (red << 16) | (green << 8) | blue;
            }
        }
        if (bits && raw) r.at += (w + 7) / 8;
    }
    if (bits) {
        pic.depth = 1;
        pic.numColors = 2;
        pic.palette[0] = 0xFFFFFF;
        pic.palette[1] = 0x000000;
    } else if (!deep) {
        uint8_t planes = 1;
        while ((1u << planes) <= maxval) ++planes;
        pic.depth = planes;
        pic.numColors = maxval + 1;
        for (uint32_t i = 0; i <= maxval; ++i) {
            const uint32_t g = scale8(i, maxval);
            pic.palette[i] = (g << 16) | (g << 8) | g;
        }
    }
    return true;
}

} // namespace dt
