// Writes the fuzz targets' seeds into the folder given: one small picture per decoder and variant, made with
// libpng, libjpeg and giflib and our own BMP, PNM and ILBM writers (tests/writers.h).
#include "writers.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds small deterministic pictures and writes each one, encoded, as a numbered seed file. Three
// generators supply pen indices, ARGB colours and palettes; main feeds them into one spec per
// format, often changing a few fields of the same spec to get the next variant. All output goes
// through the put lambda, which numbers the files and remembers failure. Indices stay below n,
// which must be at most 256 to fit a byte, and i / w shifts each row against the last: with n = 10
// and w = 13, element 14 is (98 + 1) % 10 = 9.
std::vector<uint8_t> pattern(uint32_t n, uint32_t w, uint32_t h) {
    std::vector<uint8_t> v(size_t(w) * h);
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t((i * 7 + i / w) % n);
    return v;
}
// Each step adds 1 to red, 3 to green and 5 to blue, so pixel 1 is 0xFF010305; alpha is always
// full.
std::vector<uint32_t> colours(uint32_t w, uint32_t h) {
    std::vector<uint32_t> c(size_t(w) * h);
    for (size_t i = 0; i < c.size(); ++i) c[i] = 0xFF000000u | uint32_t(i * 0x10305 & 0xFFFFFF);
    return c;
}
// Entry 0 is black and entry 1 is 0x0A1B2C; the product is cut to 24 bits.
std::vector<uint32_t> palette(uint32_t n) {
    std::vector<uint32_t> p(n);
    for (uint32_t i = 0; i < n; ++i) p[i] = i * 0x0A1B2C & 0xFFFFFF;
    return p;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    const std::string dir = argv[1];
    int n = 0;
    bool ok = true;
    auto put = [&](const std::string &name, const dtw::Bytes &b) {
        // The first failure, an empty encoding included, stops all later writes through the short
        // circuit, and n no longer advances. The number in front keeps names unique and in order
        // of creation.
        ok = ok && !b.empty() && dtw::WriteFile(dir + "/" + std::to_string(n++) + "-" + name, b);
    };
    const uint32_t W = 13, H = 9;
    auto samples = [](const std::vector<uint8_t> &v) { return std::vector<uint32_t>(v.begin(), v.end()); };
    {
        dtw::PngSpec s(W, H, PNG_COLOR_TYPE_PALETTE, 4);
        s.palette = palette(10);
        s.samples = samples(pattern(10, W, H));
        put("palette4.png", dtw::Png(s));
        s.bitDepth = 8;
        // Three alphas for ten palette entries; PNG treats the entries left out as opaque.
        s.trns = {255, 0, 128};
        put("palette-trns.png", dtw::Png(s));
        dtw::PngSpec g(W, H, PNG_COLOR_TYPE_GRAY, 2);
        g.samples = samples(pattern(4, W, H));
        g.trnsGrey = 1;
        put("grey2.png", dtw::Png(g));
        g.bitDepth = 16;
        g.trnsGrey = -1;
        // The samples are 0 to 3, so they become at most 27000 and fit 16 bits.
        for (uint32_t &v : g.samples) v *= 9000;
        put("grey16.png", dtw::Png(g));
        dtw::PngSpec c(W, H, PNG_COLOR_TYPE_RGB, 8);
        c.samples = colours(W, H);
        c.physX = 100, c.physY = 300;
        put("rgb.png", dtw::Png(c));
        c.interlace = true;
        put("rgb-interlaced.png", dtw::Png(c));
        dtw::PngSpec a(W, H, PNG_COLOR_TYPE_RGBA, 8);
        a.samples = colours(W, H);
        put("rgba.png", dtw::Png(a));
        dtw::PngSpec ga(W, H, PNG_COLOR_TYPE_GRAY_ALPHA, 8);
        ga.samples = colours(W, H);
        put("grey-alpha.png", dtw::Png(ga));
    }
    put("grey.jpg", dtw::Jpeg(W, H, colours(W, H), 1, 80, 1, 2));
    put("rgb.jpg", dtw::Jpeg(W, H, colours(W, H), 3, 80));
    put("cmyk.jpg", dtw::Jpeg(W, H, colours(W, H), 4, 80));
    {
        dtw::GifSpec g(W, H, palette(16), pattern(16, W, H));
        put("plain.gif", dtw::Gif(g));
        g.transparent = 3;
        g.interlace = true;
        put("interlaced-transparent.gif", dtw::Gif(g));
    }
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        dtw::BmpSpec s;
        s.width = W, s.height = H, s.bits = bits;
        if (bits <= 8) {
            // The 8-bit picture gets only 16 colours, fewer than its depth allows; the indices are
            // drawn from the palette's size and so stay inside it.
            s.palette = palette(1u << (bits > 4 ? 4 : bits));
            s.index = pattern(uint32_t(s.palette.size()), W, H);
        } else {
            s.argb = colours(W, H);
        }
        put("plain" + std::to_string(bits) + ".bmp", dtw::Bmp(s));
        if (bits == 4 || bits == 8) {
            s.rle = true;
            put("rle" + std::to_string(bits) + ".bmp", dtw::Bmp(s));
        }
        if (bits == 8) {
            // RLE goes off first, as DecodeBMP refuses it in a top-down picture.
            s.rle = false, s.topDown = true;
            put("topdown8.bmp", dtw::Bmp(s));
            s.topDown = false, s.core = true;
            put("core8.bmp", dtw::Bmp(s));
        }
        if (bits == 32) {
            s.alpha = true;
            put("alpha32.bmp", dtw::Bmp(s));
        }
    }
    for (int kind = 1; kind <= 6; ++kind) {
        const uint32_t channels = (kind == 3 || kind == 6) ? 3 : 1, maxval = kind == 2 ? 15 : kind == 5 ? 65535 : 255;
        std::vector<uint32_t> s(size_t(W) * H * channels);
        // Kinds 1 and 4 are bitmaps and take only 0 and 1; the others are kept within maxval.
        for (size_t i = 0; i < s.size(); ++i) s[i] = uint32_t(i * 37) % (kind == 1 || kind == 4 ? 2 : maxval + 1);
        put("p" + std::to_string(kind) + ".pnm", dtw::Pnm(kind, W, H, maxval, s));
    }
    // One row per variant. The colour count can be smaller than the planes could index: HAM spends
    // two planes on control bits, and EHB derives its upper 32 colours from the lower ones.
    struct Ilbm {
        const char *name;
        int planes, masking;
        bool packed;
        uint32_t camg, colours;
    } ilbms[] = {{"1plane", 1, 0, false, 0, 2},     {"4planes-mask", 4, 1, true, 0, 16}, {"4planes-transparent", 4, 2, true, 0, 16},
                 {"8planes", 8, 0, true, 0x8004, 256}, {"ham6", 6, 0, true, 0x800, 16},   {"ham8", 8, 0, true, 0x800, 64},
                 {"ehb", 6, 0, false, 0x80, 32},      {"24planes", 24, 0, true, 0, 0}};
    for (const Ilbm &c : ilbms) {
        dtw::IlbmSpec s;
        s.width = W, s.height = H, s.planes = c.planes, s.masking = c.masking, s.packed = c.packed, s.camg = c.camg;
        s.palette = palette(c.colours);
        if (c.planes == 24) {
            // 24 planes hold the colour itself, so alpha is cut off and the palette is empty.
            for (uint32_t v : colours(W, H)) s.values.push_back(v & 0xFFFFFF);
        } else {
            // Values span all the planes, not just the palette: ham6 gets 0 to 63 with 16 colours,
            // which exercises its control bits too.
            const std::vector<uint8_t> v = pattern(1u << c.planes, W, H);
            s.values.assign(v.begin(), v.end());
        }
        if (c.masking == 1) s.mask = pattern(2, W, H);
        put(std::string(c.name) + ".iff", dtw::Ilbm(s));
    }
    if (!ok) std::fprintf(stderr, "seedgen: a seed could not be written\n");
    return ok ? 0 : 1;
}
