// Small pictures made in the tests (and the fuzz seeds): libpng, libjpeg and giflib write theirs, BMP, PNM and
// ILBM come from small writers of our own. Every writer takes the pixels as values (palette indices, grey
// levels) or as 0xAARRGGBB colours, row by row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dtw {

using Bytes = std::vector<uint8_t>;

struct PngSpec {
    PngSpec(uint32_t w, uint32_t h, int type, int bits) : width(w), height(h), colourType(type), bitDepth(bits) {}
    uint32_t width = 0, height = 0;
    int colourType = 0;   // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlace = false;
    std::vector<uint32_t> palette;   // 0xRRGGBB
    std::vector<uint8_t> trns;       // palette alpha
    int trnsGrey = -1;               // a grey picture's transparent level
    std::vector<uint32_t> samples;   // per pixel: value (grey / index), or 0xAARRGGBB (16-bit: each channel x 257)
    uint32_t physX = 0, physY = 0;   // pixels per metre, 0 = none
};
Bytes Png(const PngSpec &s);

// JPEG of 0xRRGGBB pixels: components 1 (the red channel as grey), 3, or 4 (CMYK written inverted, as Adobe's
// files are, with the Adobe marker).
Bytes Jpeg(uint32_t width, uint32_t height, const std::vector<uint32_t> &rgb, int components, int quality = 95,
           int xDensity = 1, int yDensity = 1);

struct GifSpec {
    GifSpec(uint32_t w, uint32_t h, std::vector<uint32_t> pal, std::vector<uint8_t> idx)
        : width(w), height(h), palette(std::move(pal)), index(std::move(idx)) {}
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> palette;   // power of two entries
    std::vector<uint8_t> index;
    int transparent = -1;
    bool interlace = false;
};
Bytes Gif(const GifSpec &s);

struct BmpSpec {
    uint32_t width = 0, height = 0;
    int bits = 8;                    // 1, 4, 8, 16, 24, 32
    bool topDown = false;
    bool rle = false;                // RLE8 (8 bits) or RLE4 (4 bits)
    bool core = false;               // the 12-byte OS/2 header
    std::vector<uint32_t> palette;   // 0xRRGGBB
    std::vector<uint8_t> index;      // palette pictures
    std::vector<uint32_t> argb;      // 16/24/32-bit pictures (16: 5-5-5; 32 with alpha: bit fields)
    bool alpha = false;
};
Bytes Bmp(const BmpSpec &s);

// P1-P6: values per sample (grey or bits: one per pixel; colour: three per pixel), maxval (P1/P4 ignore it).
Bytes Pnm(int kind, uint32_t width, uint32_t height, uint32_t maxval, const std::vector<uint32_t> &samples);

struct IlbmSpec {
    uint32_t width = 0, height = 0;
    int planes = 4;
    int masking = 0;
    int transparent = 0;
    bool packed = true;              // ByteRun1
    uint32_t camg = 0;               // 0: no CAMG chunk
    std::vector<uint32_t> palette;   // 0xRRGGBB; empty: no CMAP
    std::vector<uint32_t> values;    // per pixel: the planes' bits (24 planes: 0xRRGGBB)
    std::vector<uint8_t> mask;       // masking 1: per pixel 0/1
    uint8_t xAspect = 10, yAspect = 11;
    int16_t pageWidth = 320, pageHeight = 200;
};
Bytes Ilbm(const IlbmSpec &s);
// ByteRun1 of one row, as the ILBM standard's packer makes it.
Bytes PackRow(const uint8_t *row, size_t n);

bool WriteFile(const std::string &path, const Bytes &b);

} // namespace dtw
