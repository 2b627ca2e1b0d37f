// The decoded picture: its buffers within the limits, the pixel shape, and rows as ARGB.
#include "datatypes/picture.h"

#include <cstdlib>
#include <cstring>

namespace dt {

// Keeps a picture's pixel buffers and turns its rows into ARGB. AllocIndex or AllocDeep comes
// first: it frees the old buffer of its own kind, makes a zeroed one and sets width, height, depth
// and deep. AllocMask takes its size from those fields, so it must follow. RowARGB then reads the
// buffer that deep selects, sends indices through the palette by way of modeId, and clears alpha
// where the mask is 0.
Picture::~Picture() { Clear(); }

// Puts every field back to its initial value, so the picture can be filled again, and nulls the
// pointers so that the destructor frees nothing twice.
void Picture::Clear() {
    std::free(index);
    std::free(argb);
    std::free(mask);
    index = nullptr;
    argb = nullptr;
    mask = nullptr;
    width = height = 0;
    deep = alpha = ownHeader = false;
    depth = 0;
    std::memset(palette, 0, sizeof palette);
    numColors = 0;
    transparent = -1;
    modeId = 0;
    bmhd = {};
    xAspect = yAspect = 1;
}

// The sides are bounded before they are multiplied, and the product is taken in 64 bits. An empty
// picture is refused too.
bool WithinLimits(uint64_t w, uint64_t h, uint64_t bytesPerPixel) {
    if (w == 0 || h == 0 || w > DT_MAX_SIDE || h > DT_MAX_SIDE) return false;
    return w * h * bytesPerPixel <= DT_MAX_DECODED_BYTES;
}

bool Picture::AllocIndex(uint32_t w, uint32_t h, uint8_t planes) {
    if (!WithinLimits(w, h, 1) || planes < 1 || planes > 8) return false;
    std::free(index);
    index = static_cast<uint8_t *>(std::calloc(size_t(w) * h, 1));
    if (!index) return false;
    width = w;
    height = h;
    depth = planes;
    deep = false;
    return true;
}

bool Picture::AllocDeep(uint32_t w, uint32_t h) {
    if (!WithinLimits(w, h, 4)) return false;
    std::free(argb);
    argb = static_cast<uint32_t *>(std::calloc(size_t(w) * h, 4));
    if (!argb) return false;
    width = w;
    height = h;
    depth = 24;
    deep = true;
    return true;
}

bool Picture::AllocMask() {
    // Counts the pixel buffer and the mask together: 4 + 1 bytes a pixel when deep, 1 + 1 for
    // indices.
    if (!WithinLimits(width, height, deep ? 5 : 2)) return false;
    std::free(mask);
    mask = static_cast<uint8_t *>(std::calloc(size_t(width) * height, 1));
    return mask != nullptr;
}

namespace {

uint32_t gcd(uint32_t a, uint32_t b) {
    while (b) {
        const uint32_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

} // namespace

void AspectFromDensity(uint32_t xPerUnit, uint32_t yPerUnit, Picture &pic) {
    pic.xAspect = pic.yAspect = 1;
    if (xPerUnit == 0 || yPerUnit == 0 || xPerUnit == yPerUnit) return;
    // a pixel is 1/x wide and 1/y high: its shape is y : x
    uint32_t a = yPerUnit, b = xPerUnit;
    const uint32_t g = gcd(a, b);
    a /= g;
    b /= g;
    // Rounding up keeps a 1 at 1. Densities 1000 and 3 start as 3 : 1000 and go through 2 : 500 to
    // 1 : 250.
    while (a > 255 || b > 255) {   // keep the ratio within a byte each, never 0
        a = (a + 1) / 2;
        b = (b + 1) / 2;
    }
    pic.xAspect = uint8_t(a ? a : 1);
    pic.yAspect = uint8_t(b ? b : 1);
}

void RowARGB(const Picture &pic, uint32_t y, uint32_t *out) {
    if (y >= pic.height) return;
    const size_t at = size_t(y) * pic.width;
    if (pic.deep) {
        std::memcpy(out, pic.argb + at, size_t(pic.width) * 4);
    } else {
        const uint8_t *row = pic.index + at;
        auto colour = [&](uint32_t i) { return i < pic.numColors ? pic.palette[i] & 0xFFFFFF : 0u; };
        // The HAM bit counts only with 6 or 8 planes, and it wins over half-bright; at other
        // depths the values are plain palette indices.
        const bool ham = (pic.modeId & kCamgHam) && (pic.depth == 6 || pic.depth == 8);
        const bool ehb = !ham && (pic.modeId & kCamgEhb) && pic.depth == 6;
        if (ham) {
            // Each pixel either takes a palette colour or changes one component of the pixel before it; a row
            // starts from colour 0.
            const uint32_t valueBits = pic.depth - 2u, valueMask = (1u << valueBits) - 1;
            uint32_t rgb = colour(0);
            for (uint32_t x = 0; x < pic.width; ++x) {
                const uint32_t code = row[x] >> valueBits, v = row[x] & valueMask;
                // HAM6 values are 4-bit components (x 17); HAM8 values replace a component's upper 6 bits
                const uint32_t c8 = valueBits == 4 ? v * 17 : (v << 2);
                switch (code) {
                case 0: rgb = colour(v); break;
                // In HAM8 the lower two bits of the old component stay: value 0x2A over blue 0x13
                // gives 0xA8 | 3 = 0xAB.
                case 1: rgb = (rgb & 0xFFFF00) | (valueBits == 4 ? c8 : (c8 | (rgb & 0x3))); break;
                case 2: rgb = (rgb & 0x00FFFF) | ((valueBits == 4 ? c8 : (c8 | ((rgb >> 16) & 0x3))) << 16); break;
                default: rgb = (rgb & 0xFF00FF) | ((valueBits == 4 ? c8 : (c8 | ((rgb >> 8) & 0x3))) << 8); break;
                }
                out[x] = 0xFF000000u | rgb;
            }
        } else {
            for (uint32_t x = 0; x < pic.width; ++x) {
                const uint32_t i = row[x];
                uint32_t rgb;
                // The mask drops the bit that each component shifts into its neighbour: 0xFF8040
                // becomes 0x7FC020, then 0x7F4020.
                if (ehb && i >= 32) rgb = (colour(i - 32) >> 1) & 0x7F7F7F;   // the half-bright copy of 0..31
                else rgb = colour(i);
                // With transparent at -1 no index matches, so the row stays opaque. A transparent
                // pixel keeps its colour bits.
                const bool clear = int32_t(i) == pic.transparent;
                out[x] = (clear ? 0u : 0xFF000000u) | rgb;
            }
        }
    }
    if (pic.mask) {
        const uint8_t *m = pic.mask + at;
        for (uint32_t x = 0; x < pic.width; ++x)
            if (!m[x]) out[x] &= 0x00FFFFFF;
    }
}

const char *FormatName(Format f) {
    switch (f) {
    case Format::PNG: return "png";
    case Format::JPEG: return "jpeg";
    case Format::GIF: return "gif";
    case Format::BMP: return "bmp";
    case Format::PNM: return "pnm";
    case Format::ILBM: return "ilbm";
    case Format::None: break;
    }
    return "";
}

} // namespace dt
