// The picture class over every format and variant, from files and memory, in the file's own colours: header,
// mode id, palette, mask plane and planar bitmap, and the rows of PDTM_READPIXELARRAY, against values computed
// here (and netpbm's decoding of the same BMP and ILBM files).
#include "dt_fixture.h"

#include <png.h>

#include <cstdlib>
#include <functional>

namespace {

using dt_test::DtFixture;
using dt_test::Source;

// Builds small picture files with the dtw writers, each with the header, palette, planar values
// and rows it must give, then opens them through the datatypes calls and compares. One function
// per format returns its Cases, with indexedCase and deepCase filling the common fields, and
// allCases joins them. The first test opens each Case from a file and from memory; the second
// checks the rows against netpbm where a Case names a converter. Empty values or mask vectors are
// expectations too: the object must then answer no bitmap or no mask plane.
struct Case {
    std::string name;
    dtw::Bytes bytes;
    uint32_t w = 0, h = 0;
    int depth = 0;                   // the header's colour planes
    // Masking is 0 for none, 1 for a mask plane and 2 for a transparent colour; transparent is
    // compared only in the last case.
    int masking = 0, transparent = 0;
    uint32_t modeId = 0;
    std::vector<uint32_t> palette;   // what PDTA_ColorRegisters answers (deep: none)
    std::vector<uint8_t> values;     // the planar bitmap's values; empty: no planar bitmap
    std::vector<uint8_t> mask;       // masking 1
    std::vector<uint32_t> argb;      // the rows
    // Anything above 0 also turns off the exact comparison of the planar values.
    int tolerance = 0;               // per channel (lossy formats)
    bool alpha = false;
    uint8_t xAspect = 1, yAspect = 1;
    // Left empty, the netpbm test passes over the Case.
    std::string netpbm;              // the converter that reads the same file
    int netpbmTolerance = 1;         // netpbm widens HAM values its own way (16 v + 1 .. 16 v + 5), the standard as 17 v
    const struct BitMapHeader *own = nullptr;
};

constexpr uint32_t W = 19, H = 9;   // odd sizes: rows end inside a byte and a word

uint32_t grey(uint32_t g) { return g << 16 | g << 8 | g; }
// The same n gives the same values each time, so the calls that build a file and its expectation
// agree. Steps of 3 across and 5 down make shifted columns or rows show. At the default size the
// largest sum is 18 * 3 + 8 * 5 = 94, so a larger n changes nothing.
std::vector<uint8_t> pattern(uint32_t n, uint32_t w = W, uint32_t h = H) {
    std::vector<uint8_t> v(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) v[size_t(y) * w + x] = uint8_t((x * 3 + y * 5) % n);
    return v;
}
// Entry 0 is 0x0007FF and entry 1 is 0x2562F2. Colour 0 is not black, so a pixel that was wrongly
// left black differs from it. Components wrap at 256, and the unsigned subtraction for blue may
// wrap as well, since only its low byte is kept.
std::vector<uint32_t> paletteOf(uint32_t n) {
    std::vector<uint32_t> p(n);
    for (uint32_t i = 0; i < n; ++i) p[i] = ((i * 37) & 255) << 16 | ((i * 91 + 7) & 255) << 8 | ((255 - i * 13) & 255);
    return p;
}
// Works out the expected rows apart from RowARGB, by the same rules: a transparent value keeps its
// colour with alpha 0, and a value past the palette is black. The default of -1 matches no value.
std::vector<uint32_t> colours(const std::vector<uint8_t> &v, const std::vector<uint32_t> &pal, int transparent = -1) {
    std::vector<uint32_t> c(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        c[i] = (int(v[i]) == transparent ? 0u : 0xFF000000u) | (v[i] < pal.size() ? pal[v[i]] : 0u);
    return c;
}
// A smooth colour picture (lossy formats keep it within a few levels).
std::vector<uint32_t> smooth(uint32_t w = W, uint32_t h = H) {
    // No channel leaves its byte at the default size: red runs from 40 to 184, green from 200 down
    // to 104, and blue stays at 120.
    std::vector<uint32_t> c(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) c[size_t(y) * w + x] = 0xFF000000u | (40 + x * 8) << 16 | (200 - y * 12) << 8 | 120;
    return c;
}
// Colours with every channel in use, alpha 255.
std::vector<uint32_t> rainbow(uint32_t w = W, uint32_t h = H) {
    // Green and blue wrap at 256, which gives hard steps between neighbours, so this picture
    // serves only the lossless Cases. Blue is 0 along the first row and the first column.
    std::vector<uint32_t> c(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            c[size_t(y) * w + x] = 0xFF000000u | ((x * 13 + y) & 255) << 16 | ((y * 29 + x * 3) & 255) << 8 | ((x * y * 7) & 255);
    return c;
}

// The values must be W x H, as the size is not taken from the vector. The depth is passed apart
// from the palette because a file may have fewer colours than its planes allow.
Case indexedCase(std::string name, dtw::Bytes b, int depth, std::vector<uint8_t> v, std::vector<uint32_t> pal,
                 int transparent = -1) {
    Case c;
    c.name = std::move(name);
    c.bytes = std::move(b);
    c.w = W, c.h = H;
    c.depth = depth;
    if (transparent >= 0) c.masking = mskHasTransparentColor, c.transparent = transparent;
    // Must come before the two moves below, which empty v and pal.
    c.argb = colours(v, pal, transparent);
    c.values = std::move(v);
    c.palette = std::move(pal);
    return c;
}
// Leaves values and palette empty, which makes the first test expect no planar bitmap and a colour
// count of 0.
Case deepCase(std::string name, dtw::Bytes b, std::vector<uint32_t> argb, bool alpha = false, int tolerance = 0) {
    Case c;
    c.name = std::move(name);
    c.bytes = std::move(b);
    c.w = W, c.h = H;
    c.depth = 24;
    c.argb = std::move(argb);
    c.alpha = alpha;
    c.tolerance = tolerance;
    return c;
}

std::vector<Case> pngCases() {
    std::vector<Case> out;
    // The writer takes 32-bit samples, so the byte patterns are widened here.
    auto samples = [](const std::vector<uint8_t> &v) { return std::vector<uint32_t>(v.begin(), v.end()); };
    {   // a 4-bit palette of ten entries: the file's count, not 16
        dtw::PngSpec s{W, H, PNG_COLOR_TYPE_PALETTE, 4};
        s.palette = paletteOf(10);
        s.samples = samples(pattern(10));
        out.push_back(indexedCase("png palette 4-bit", dtw::Png(s), 4, pattern(10), paletteOf(10)));
    }
    {   // one fully transparent entry: masking 2
        dtw::PngSpec s{W, H, PNG_COLOR_TYPE_PALETTE, 8};
        s.palette = paletteOf(200);
        // Palette entries past the end of tRNS are opaque, so index 3 alone is transparent among
        // the 200.
        s.trns = {255, 255, 255, 0};
        s.samples = samples(pattern(200));
        out.push_back(indexedCase("png palette tRNS", dtw::Png(s), 8, pattern(200), paletteOf(200), 3));
    }
    {   // partial alpha: a deep picture
        dtw::PngSpec s{W, H, PNG_COLOR_TYPE_PALETTE, 8};
        s.palette = paletteOf(6);
        s.trns = {255, 128, 0};
        s.samples = samples(pattern(6));
        std::vector<uint32_t> c = colours(pattern(6), paletteOf(6));
        // Values 0, 1 and 2 take alpha 255, 128 and 0 from tRNS; 3 to 5 lie past its end and stay
        // opaque. The 128 is what rules out keeping indices with a transparent colour.
        for (size_t i = 0; i < c.size(); ++i) c[i] = (c[i] & 0xFFFFFF) | uint32_t(pattern(6)[i] < 3 ? s.trns[pattern(6)[i]] : 255) << 24;
        out.push_back(deepCase("png palette partial alpha", dtw::Png(s), c, true));
    }
    {
        std::vector<uint32_t> ramp(256);
        for (uint32_t i = 0; i < 256; ++i) ramp[i] = grey(i);
        dtw::PngSpec s{W, H, PNG_COLOR_TYPE_GRAY, 8};
        s.samples = samples(pattern(256));
        out.push_back(indexedCase("png grey 8-bit", dtw::Png(s), 8, pattern(256), ramp));
        // The same spec is used again with two bits. Its four levels widen as i * 255 / 3, which
        // gives 0, 85, 170 and 255, and level 1 becomes the transparent colour.
        s.bitDepth = 2;
        s.samples = samples(pattern(4));
        s.trnsGrey = 1;
        out.push_back(indexedCase("png grey 2-bit tRNS", dtw::Png(s), 2, pattern(4), {grey(0), grey(85), grey(170), grey(255)}, 1));
    }
    {   // 16-bit grey: deep
        dtw::PngSpec s{W, H, PNG_COLOR_TYPE_GRAY, 16};
        std::vector<uint32_t> c;
        // Multiplying by 257 puts the same byte in both halves, 94 becoming 0x5E5E, so dropping
        // the low byte gives back exactly v and no tolerance is needed.
        for (uint8_t v : pattern(256)) s.samples.push_back(v * 257u), c.push_back(0xFF000000u | grey(v));
        out.push_back(deepCase("png grey 16-bit", dtw::Png(s), c));
    }
    {
        dtw::PngSpec s{W, H, PNG_COLOR_TYPE_RGB, 8};
        s.samples = rainbow();
        // The aspect is the densities swapped and divided by their common divisor 2835, hence the
        // 2 : 1 below.
        s.physX = 2835, s.physY = 5670;   // pixels twice as wide as high
        Case c = deepCase("png rgb pHYs", dtw::Png(s), rainbow());
        c.xAspect = 2, c.yAspect = 1;
        out.push_back(c);
        // A density of 0 gives the 1 : 1 aspect that the next two Cases expect.
        s.physX = 0;
        s.bitDepth = 16;
        out.push_back(deepCase("png rgb 16-bit", dtw::Png(s), rainbow()));
        s.bitDepth = 8;
        s.interlace = true;
        out.push_back(deepCase("png rgb interlaced", dtw::Png(s), rainbow()));
    }
    {
        dtw::PngSpec s{W, H, PNG_COLOR_TYPE_RGBA, 8};
        s.samples = rainbow();
        // Alpha runs 0, 11, 22 up to 253 and then wraps to 8. The rows are compared whole, so the
        // colour under alpha 0 must survive too.
        for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] = (s.samples[i] & 0xFFFFFF) | uint32_t(i * 11 & 255) << 24;
        out.push_back(deepCase("png rgba", dtw::Png(s), s.samples, true));
    }
    return out;
}

std::vector<Case> jpegCases() {
    std::vector<Case> out;
    std::vector<uint32_t> ramp(256);
    for (uint32_t i = 0; i < 256; ++i) ramp[i] = grey(i);
    {
        const std::vector<uint32_t> src = smooth();
        Case c;
        c.name = "jpeg grey";
        c.bytes = dtw::Jpeg(W, H, src, 1, 95, 1, 2);   // JFIF density 1:2, pixels twice as high as wide
        c.w = W, c.h = H, c.depth = 8;
        c.palette = ramp;
        // The grey expected for a pixel is the red channel of the smooth picture, both as the
        // planar value and as the row colour.
        for (uint32_t v : src) c.values.push_back(uint8_t(v >> 16)), c.argb.push_back(0xFF000000u | grey((v >> 16) & 255));
        // With a tolerance the planar values are not compared one by one, but the depth and the
        // 256 grey registers still are.
        c.tolerance = 6;
        c.xAspect = 2, c.yAspect = 1;
        out.push_back(c);
    }
    out.push_back(deepCase("jpeg rgb", dtw::Jpeg(W, H, smooth(), 3), smooth(), false, 10));
    out.push_back(deepCase("jpeg cmyk", dtw::Jpeg(W, H, smooth(), 4), smooth(), false, 12));
    return out;
}

std::vector<Case> gifCases() {
    std::vector<Case> out;
    dtw::GifSpec s{W, H, paletteOf(16), pattern(16)};
    out.push_back(indexedCase("gif", dtw::Gif(s), 4, pattern(16), paletteOf(16)));
    s.transparent = 5;
    out.push_back(indexedCase("gif transparent", dtw::Gif(s), 4, pattern(16), paletteOf(16), 5));
    // Cleared again so that the interlaced Case expects opaque rows.
    s.transparent = -1;
    s.interlace = true;
    // The expected pattern is in plain top to bottom order, so the decoder has to put the
    // interlaced rows back in place.
    out.push_back(indexedCase("gif interlaced", dtw::Gif(s), 4, pattern(16), paletteOf(16)));
    return out;
}

std::vector<Case> bmpCases() {
    std::vector<Case> out;
    // The depth expected is the file's bits a pixel, while the palette keeps its own length n: 13
    // colours at 4 bits answer depth 4 and 13 registers.
    auto indexed = [&](std::string name, int bits, uint32_t n, bool rle, bool topDown, bool core) {
        dtw::BmpSpec s;
        s.width = W, s.height = H, s.bits = bits, s.rle = rle, s.topDown = topDown, s.core = core;
        s.palette = paletteOf(n);
        s.index = pattern(n);
        Case c = indexedCase(std::move(name), dtw::Bmp(s), bits, pattern(n), paletteOf(n));
        c.netpbm = "bmptoppm";
        out.push_back(c);
    };
    // The three flags are rle, topDown and core, in that order.
    indexed("bmp 1-bit", 1, 2, false, false, false);
    indexed("bmp 4-bit", 4, 13, false, false, false);
    indexed("bmp 8-bit top-down", 8, 77, false, true, false);
    // The OS/2 core header has no colour count, so the palette is given at its full 256 entries.
    indexed("bmp 8-bit os/2", 8, 256, false, false, true);
    indexed("bmp rle8", 8, 50, true, false, false);
    indexed("bmp rle4", 4, 16, true, false, false);
    // With alpha set, expect is ignored and the rows must equal the source with its alpha; that is
    // why the last call passes an empty vector. Such a Case has no netpbm comparison.
    auto deep = [&](std::string name, int bits, bool topDown, bool alpha, std::vector<uint32_t> expect) {
        dtw::BmpSpec s;
        s.width = W, s.height = H, s.bits = bits, s.topDown = topDown, s.alpha = alpha;
        s.argb = rainbow();
        if (alpha)
            for (size_t i = 0; i < s.argb.size(); ++i) s.argb[i] = (s.argb[i] & 0xFFFFFF) | uint32_t(i * 7 & 255) << 24;
        Case c = deepCase(std::move(name), dtw::Bmp(s), alpha ? s.argb : expect, alpha);
        c.netpbm = alpha ? "" : "bmptoppm";
        out.push_back(c);
    };
    std::vector<uint32_t> five = rainbow();   // 5 bits a channel, widened again
    for (uint32_t &c : five) {
        uint32_t r = 0xFF000000u;
        // Each channel loses its low three bits and is widened with rounding: 100 becomes 12, then
        // (12 * 255 + 15) / 31 = 99.
        for (int s = 0; s <= 16; s += 8) r |= ((((c >> s) & 255) >> 3) * 255 + 15) / 31 << s;
        c = r;
    }
    deep("bmp 16-bit", 16, false, false, five);
    deep("bmp 24-bit", 24, false, false, rainbow());
    deep("bmp 24-bit top-down", 24, true, false, rainbow());
    deep("bmp 32-bit", 32, false, false, rainbow());
    deep("bmp 32-bit alpha", 32, false, true, {});
    return out;
}

std::vector<Case> pnmCases() {
    std::vector<Case> out;
    std::vector<uint8_t> bits = pattern(2);
    std::vector<uint32_t> s1(bits.begin(), bits.end());
    // In PBM a 0 is white, so the palette starts with white. P1 and P4 carry the same bits as text
    // and packed, and must decode alike.
    out.push_back(indexedCase("pnm P1", dtw::Pnm(1, W, H, 1, s1), 1, bits, {0xFFFFFF, 0x000000}));
    out.push_back(indexedCase("pnm P4", dtw::Pnm(4, W, H, 1, s1), 1, bits, {0xFFFFFF, 0x000000}));
    std::vector<uint8_t> g = pattern(16);
    std::vector<uint32_t> s2(g.begin(), g.end()), ramp16;
    // For maxval 15 the decoder's rounding (i * 255 + 7) / 15 comes to exactly 17 * i. The depth
    // is 4, the fewest planes that hold 15.
    for (uint32_t i = 0; i < 16; ++i) ramp16.push_back(grey(i * 17));
    out.push_back(indexedCase("pnm P2 maxval 15", dtw::Pnm(2, W, H, 15, s2), 4, g, ramp16));
    std::vector<uint32_t> ramp256;
    for (uint32_t i = 0; i < 256; ++i) ramp256.push_back(grey(i));
    std::vector<uint8_t> g8 = pattern(256);
    out.push_back(indexedCase("pnm P5", dtw::Pnm(5, W, H, 255, std::vector<uint32_t>(g8.begin(), g8.end())), 8, g8, ramp256));
    {   // 16-bit grey: deep
        std::vector<uint32_t> s, c;
        // Scaling is exact here: v * 257 * 255 / 65535 is v, so the rows need no tolerance.
        for (uint8_t v : g8) s.push_back(v * 257u), c.push_back(0xFF000000u | grey(v));
        out.push_back(deepCase("pnm P5 maxval 65535", dtw::Pnm(5, W, H, 65535, s), c));
    }
    std::vector<uint32_t> rgb, c3;
    // Splits each colour into red, green and blue samples, the order of a PNM raster; the text and
    // the raw file share them.
    for (uint32_t c : rainbow()) rgb.push_back((c >> 16) & 255), rgb.push_back((c >> 8) & 255), rgb.push_back(c & 255);
    out.push_back(deepCase("pnm P3", dtw::Pnm(3, W, H, 255, rgb), rainbow()));
    out.push_back(deepCase("pnm P6", dtw::Pnm(6, W, H, 255, rgb), rainbow()));
    {   // maxval 1000, two bytes a sample
        std::vector<uint32_t> s, c;
        for (uint32_t col : rainbow()) {
            uint32_t e = 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                // The expected colour comes from the scaled sample, with half of maxval added as
                // the decoder does: 200 becomes 784, and (784 * 255 + 500) / 1000 gives 200 again.
                const uint32_t v = ((col >> (16 - 8 * k)) & 255) * 1000 / 255;
                s.push_back(v);
                e |= ((v * 255 + 500) / 1000) << (16 - 8 * k);
            }
            c.push_back(e);
        }
        out.push_back(deepCase("pnm P6 maxval 1000", dtw::Pnm(6, W, H, 1000, s), c));
    }
    return out;
}

// HAM and extra half-bright colours as the ILBM standard has them, for the expected rows.
std::vector<uint32_t> hamColours(const std::vector<uint32_t> &values, const std::vector<uint32_t> &pal, int planes) {
    // A second HAM decoder that keeps the three components apart, where RowARGB changes them
    // inside one packed word. The palette must hold a colour for each value of planes - 2 bits, 16
    // or 64, because pal[val] is read without a check.
    std::vector<uint32_t> out(values.size());
    const int vb = planes - 2;
    for (uint32_t y = 0; y < H; ++y) {
        // Starting again from colour 0 at each row means an error cannot run on into the next row.
        uint32_t r = (pal[0] >> 16) & 255, g = (pal[0] >> 8) & 255, b = pal[0] & 255;
        for (uint32_t x = 0; x < W; ++x) {
            // With 6 planes the value 37 splits into code 2 and val 5, which sets red to 5 * 17 =
            // 85.
            const uint32_t v = values[y * W + x], code = v >> vb, val = v & ((1u << vb) - 1);
            const uint32_t c8 = vb == 4 ? val * 17 : val << 2;
            if (code == 0) r = (pal[val] >> 16) & 255, g = (pal[val] >> 8) & 255, b = pal[val] & 255;
            else if (code == 1) b = vb == 4 ? c8 : (c8 | (b & 3));
            else if (code == 2) r = vb == 4 ? c8 : (c8 | (r & 3));
            else g = vb == 4 ? c8 : (c8 | (g & 3));
            out[y * W + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return out;
}

std::vector<Case> ilbmCases() {
    std::vector<Case> out;
    // n is how many values the pattern may use and palN the length of the palette; the two differ
    // for HAM, for half-bright and for the short palette.
    auto make = [&](std::string name, int planes, bool packed, uint32_t camg, int masking, uint32_t n, uint32_t palN) {
        dtw::IlbmSpec s;
        s.width = W, s.height = H, s.planes = planes, s.packed = packed, s.camg = camg, s.masking = masking;
        // Set in every file made here, but only masking 2 expects it to have an effect.
        s.transparent = 2;
        std::vector<uint32_t> pal = paletteOf(palN);
        if (camg & 0x800 && planes == 6) pal[0] = 0;   // netpbm starts HAM rows black, the standard from colour 0
        s.palette = pal;
        const std::vector<uint8_t> v = pattern(n);
        s.values.assign(v.begin(), v.end());
        if (masking == 1)
            for (size_t i = 0; i < v.size(); ++i) s.mask.push_back(uint8_t((i % 3) != 0));
        Case c = indexedCase(std::move(name), dtw::Ilbm(s), planes, v, pal, masking == 2 ? 2 : -1);
        // indexedCase sets masking only for a transparent colour, so the mask plane Case gets its
        // 1 here.
        c.masking = masking;
        c.modeId = camg;
        c.xAspect = 10, c.yAspect = 11;
        c.mask = s.mask;
        for (size_t i = 0; i < c.mask.size(); ++i)
            if (!c.mask[i]) c.argb[i] &= 0xFFFFFF;
        if (camg & 0x800) {
            // Replaces the rows worked out so far, along with any alpha cleared for a mask or a
            // transparent colour. HAM Cases are therefore made with masking 0; the half-bright
            // branch below does the same.
            c.argb = hamColours(s.values, c.palette, planes);
            // By the formula at this field, the value 15 is 241 to netpbm and 255 here, 14 apart.
            c.netpbmTolerance = 16;
        } else if (camg & 0x80) {
            for (size_t i = 0; i < v.size(); ++i)
                c.argb[i] = 0xFF000000u | (v[i] >= 32 ? (c.palette[v[i] - 32] >> 1) & 0x7F7F7F : c.palette[v[i]]);
        }
        c.netpbm = "ilbmtoppm";
        out.push_back(c);
    };
    // The names are more than labels: the first test takes a name that begins with "ilbm" as a
    // file that answers its own header, and expects compression 0 if "plain" occurs in it and 1
    // otherwise. Keep the word in step with the packed flag.
    make("ilbm 1 plane plain", 1, false, 0, 0, 2, 2);
    make("ilbm 3 planes byterun1", 3, true, 0, 0, 8, 8);
    // This mode has neither the HAM nor the half-bright bit, so it must be answered as it stands
    // while the colours stay plain palette colours.
    make("ilbm 8 planes byterun1", 8, true, 0x8000, 0, 256, 256);
    // Values 20 to 31 have no palette entry; the depth stays 5 and the colour count 20.
    make("ilbm 5 planes plain, palette short of the depth", 5, false, 0, 0, 32, 20);
    out.back().netpbm.clear();   // ilbmtoppm refuses values past the palette; we answer black for them
    make("ilbm 4 planes with a mask plane", 4, true, 0, 1, 16, 16);
    make("ilbm transparent colour", 4, true, 0, 2, 16, 16);
    // The 64 values reach all four codes, and the 16 colours fill the palette that code 0 selects
    // from.
    make("ilbm ham6", 6, true, 0x800, 0, 64, 16);
    make("ilbm ham8", 8, true, 0x800, 0, 256, 64);
    out.back().netpbm.clear();   // its colour 0 is not black (see above)
    // Values 32 to 63 stand for the 32 colours at half brightness; the colour count answered is
    // still 32.
    make("ilbm extra half-bright", 6, true, 0x80, 0, 64, 32);
    {
        dtw::IlbmSpec s;
        s.width = W, s.height = H, s.planes = 24;
        s.values = rainbow();
        // The 24 planes have no room for alpha, so it is taken off the values, while the expected
        // rows keep 255.
        for (uint32_t &v : s.values) v &= 0xFFFFFF;
        Case c = deepCase("ilbm 24 planes", dtw::Ilbm(s), rainbow());
        c.xAspect = 10, c.yAspect = 11;
        c.netpbm = "ilbmtoppm";
        out.push_back(c);
    }
    return out;
}

std::vector<Case> allCases() {
    std::vector<Case> all;
    // The vector that f() returns lives until the inner loop ends, so its Cases can be moved out.
    for (auto f : {pngCases, jpegCases, gifCases, bmpCases, pnmCases, ilbmCases})
        for (Case &c : f()) all.push_back(std::move(c));
    return all;
}

class Pictures : public DtFixture {};

// An ASSERT guards what later lines depend on, such as a pointer they read through or a count they
// loop to, and ends the test. An EXPECT reports and goes on, so one run can show several wrong
// header fields.
TEST_F(Pictures, EveryFormatAndVariantInTheFilesOwnColours) {
    for (const Case &c : allCases()) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        for (Source src : {Source::File, Source::Memory}) {
            const std::string what = c.name + (src == Source::File ? " (file)" : " (memory)");
            Object *o = Make(src, c.bytes);
            ASSERT_NE(o, nullptr) << what;
            // The planar bitmap and the mask plane read below are made by the layout, so it has to
            // come first.
            ASSERT_TRUE(Layout(o)) << what;
            // the loader asks for the header and the mode id together and needs both
            IPTR bmhdAddr = 0, mode = 0xDEAD;
            // No Case expects the mode 0xDEAD, so a call that leaves the variable alone cannot
            // pass for a mode id of 0.
            const struct TagItem two[] = {{PDTA_BitMapHeader, IPTR(&bmhdAddr)}, {PDTA_ModeID, IPTR(&mode)}, {TAG_DONE, 0}};
            EXPECT_EQ(GetDTAttrsA(o, two), 2u) << what;
            const auto *h = reinterpret_cast<const struct BitMapHeader *>(bmhdAddr);
            ASSERT_NE(h, nullptr) << what;
            EXPECT_EQ(mode, c.modeId) << what;
            EXPECT_EQ(h->bmh_Width, c.w) << what;
            EXPECT_EQ(h->bmh_Height, c.h) << what;
            EXPECT_EQ(h->bmh_Depth, c.depth) << what;
            EXPECT_EQ(h->bmh_Masking, c.masking) << what;
            if (c.masking == mskHasTransparentColor) {
                EXPECT_EQ(h->bmh_Transparent, c.transparent) << what;
            }
            EXPECT_EQ(h->bmh_XAspect, c.xAspect) << what;
            EXPECT_EQ(h->bmh_YAspect, c.yAspect) << what;
            if (c.name.rfind("ilbm", 0) == 0) {   // an ILBM answers its own header
                EXPECT_EQ(h->bmh_PageWidth, 320) << what;
                EXPECT_EQ(h->bmh_Compression, c.name.find("plain") == std::string::npos ? 1 : 0) << what;
            } else {
                EXPECT_EQ(h->bmh_PageWidth, WORD(c.w)) << what;
                EXPECT_EQ(h->bmh_PageHeight, WORD(c.h)) << what;
                EXPECT_EQ(h->bmh_Compression, 0) << what;
            }
            EXPECT_EQ(Get(o, PDTA_DestBitMap), 0u) << what;   // remapping off: nothing remapped
            EXPECT_EQ(Get(o, PDTA_AlphaChannel), IPTR(c.alpha)) << what;

            const auto *bm = reinterpret_cast<const struct BitMap *>(Get(o, PDTA_BitMap));
            // Empty values mark a deep picture, which has neither a planar bitmap nor colour
            // registers.
            if (c.values.empty()) {
                EXPECT_EQ(bm, nullptr) << what;
                EXPECT_EQ(Get(o, PDTA_NumColors), 0u) << what;
            } else {
                ASSERT_NE(bm, nullptr) << what;
                EXPECT_NE(GetBitMapAttr(bm, BMA_FLAGS) & BMF_STANDARD, 0u) << what;
                EXPECT_EQ(bm->Depth, c.depth) << what;
                EXPECT_EQ(GetBitMapAttr(bm, BMA_WIDTH), c.w) << what;
                if (c.tolerance == 0) {
                    EXPECT_EQ(Values(bm, c.w, c.h), c.values) << what;
                }
                // Has to hold before the registers are read, since the loop below runs to the
                // length of the expected palette.
                ASSERT_EQ(Get(o, PDTA_NumColors), c.palette.size()) << what;
                const auto *regs = reinterpret_cast<const struct ColorRegister *>(Get(o, PDTA_ColorRegisters));
                for (size_t i = 0; i < c.palette.size(); ++i)
                    ASSERT_EQ(uint32_t(regs[i].red) << 16 | uint32_t(regs[i].green) << 8 | regs[i].blue, c.palette[i])
                        << what << " colour " << i;
            }
            const auto *maskPlane = reinterpret_cast<const UBYTE *>(Get(o, PDTA_MaskPlane));
            if (c.mask.empty()) {
                EXPECT_EQ(maskPlane, nullptr) << what;
            } else {
                ASSERT_NE(maskPlane, nullptr) << what;
                // The plane has one bit a pixel, the leftmost in the highest bit, with rows as
                // long as the bitmap's: x = 10 is bit 5 of byte 1. bm is not null here, because
                // the Cases with a mask also have values.
                for (uint32_t y = 0; y < c.h; ++y)
                    for (uint32_t x = 0; x < c.w; ++x)
                        ASSERT_EQ((maskPlane[y * bm->BytesPerRow + x / 8] >> (7 - x % 8)) & 1, c.mask[y * c.w + x]) << what;
            }
            for (bool rgb : {false, true}) {
                std::vector<uint32_t> rows;
                ASSERT_TRUE(Rows(o, c.w, c.h, rows, rgb)) << what;
                for (size_t i = 0; i < rows.size(); ++i) {
                    // An RGB array carries no alpha, so the expected pixel is made opaque for that
                    // pass; the ARGB pass checks alpha as the file has it.
                    const uint32_t want = rgb ? (c.argb[i] | 0xFF000000u) : c.argb[i];
                    ASSERT_LE(ChannelDiff(rows[i], want), c.tolerance)
                        << what << (rgb ? " RGB" : " ARGB") << " pixel " << i << std::hex << " got " << rows[i] << " want " << want;
                }
            }
            DisposeDTObject(o);
        }
    }
}

// Independent decoding of the same files: netpbm's converters give the same colours as the rows we answer.
TEST_F(Pictures, BmpAndIlbmAgreeWithNetpbm) {
    // The shell command succeeds only if both converters are found; with either one absent the
    // test is skipped, not failed.
    if (std::system("command -v bmptoppm >/dev/null && command -v ilbmtoppm >/dev/null") != 0)
        GTEST_SKIP() << "netpbm is not installed (scripts/bootstrap installs it)";
    for (const Case &c : allCases()) {
        if (c.netpbm.empty()) continue;
        // One host file serves all the Cases and is written anew for each.
        const std::string host = HostPath("netpbm.in");
        ASSERT_TRUE(dtw::WriteFile(host, c.bytes));
        uint32_t w = 0, h = 0;
        const std::vector<uint32_t> ref = Netpbm(c.netpbm, host, w, h);
        ASSERT_FALSE(ref.empty()) << c.name << ": " << c.netpbm << " failed";
        ASSERT_EQ(w, c.w) << c.name;
        ASSERT_EQ(h, c.h) << c.name;
        Object *o = Make(Source::Memory, c.bytes);
        ASSERT_NE(o, nullptr) << c.name;
        std::vector<uint32_t> rows;
        // Rows are read as RGB because a PPM has no alpha, so transparent and masked pixels are
        // compared by colour alone. No layout is needed, since the rows come from the decoded
        // picture.
        ASSERT_TRUE(Rows(o, c.w, c.h, rows, true)) << c.name;
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_LE(ChannelDiff(rows[i], ref[i]), c.netpbmTolerance) << c.name << " pixel " << i << std::hex << " ours " << rows[i]
                                                        << " netpbm " << ref[i];
        DisposeDTObject(o);
    }
}

} // namespace
