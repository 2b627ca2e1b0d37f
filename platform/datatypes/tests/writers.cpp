// The test pictures' writers (see writers.h).
#include "writers.h"

#include <png.h>
#include <gif_lib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace dtw {

namespace {

// Keeps the low 16 bits and drops the rest: 0x1234 is stored as 34 12.
void put16le(Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32le(Bytes &b, uint32_t v) {
    put16le(b, v & 0xFFFF);
    put16le(b, v >> 16);
}
// High byte first, the order the IFF chunks of Ilbm need.
void put16be(Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void put32be(Bytes &b, uint32_t v) {
    put16be(b, v >> 16);
    put16be(b, v & 0xFFFF);
}
// Overwrites four bytes that are already there, for sizes and offsets known only later. The vector
// must reach at least to at + 4.
void set32le(Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// libpng's write callback. The pointer is the vector given to png_set_write_fn, and each call
// appends to it.
void pngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Nothing is buffered, but libpng needs a function here, as its default one would treat the vector
// as a FILE.
void pngFlush(png_structp) {}

} // namespace

// Lays out all the rows first, then lets libpng write header, optional chunks and picture. samples
// needs width * height entries, one per pixel whatever the colour type. An error in libpng gives
// an empty result.
Bytes Png(const PngSpec &s) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = s.colourType == PNG_COLOR_TYPE_RGB ? 3 : s.colourType == PNG_COLOR_TYPE_RGBA ? 4
                         : s.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Rounded up to whole bytes: 3 grey pixels of 2 bits are 6 bits, and (6 + 7) / 8 gives 1 byte.
    const size_t rowBytes = (size_t(s.width) * channels * s.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(s.height, std::vector<png_byte>(rowBytes, 0));
    for (uint32_t y = 0; y < s.height; ++y)
        for (uint32_t x = 0; x < s.width; ++x) {
            const uint32_t v = s.samples[size_t(y) * s.width + x];
            png_byte *r = rows[y].data();
            if (channels == 1 && s.bitDepth < 8) {
                // The leftmost pixel takes the highest bits. At 2 bits, pixel 1 starts at bit 2
                // and is shifted by 8 - 2 - 2 = 4. The sample is not masked, so it must fit the
                // depth or it runs into its neighbour.
                const uint32_t bit = x * s.bitDepth;
                r[bit / 8] |= png_byte(v << (8 - s.bitDepth - bit % 8));
            } else if (channels == 1 && s.bitDepth == 8) {
                r[x] = png_byte(v);
            } else if (channels == 1) {
                r[x * 2] = png_byte(v >> 8);
                r[x * 2 + 1] = png_byte(v);
            } else if (channels == 2) {
                // Grey comes from the low byte and alpha from the top byte of the sample.
                r[x * 2] = png_byte(v);
                r[x * 2 + 1] = png_byte(v >> 24);
            } else {
                // In the order PNG stores them. The loop ends at channels, so an RGB picture
                // leaves the alpha out.
                const uint32_t c[4] = {(v >> 16) & 255, (v >> 8) & 255, v & 255, v >> 24};
                for (int k = 0; k < channels; ++k) {
                    if (s.bitDepth == 16) {
                        // The byte is written twice to widen it to 16 bits, so 0x80 becomes 0x8080
                        // and 255 becomes the full 65535.
                        r[(x * channels + k) * 2] = png_byte(c[k]);
                        r[(x * channels + k) * 2 + 1] = png_byte(c[k]);
                    } else {
                        r[x * channels + k] = png_byte(c[k]);
                    }
                }
            }
        }
    // libpng reports an error by jumping back here, so this has to stand before the writing calls
    // below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colourType,
                 s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> plte;
    for (uint32_t c : s.palette) plte.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
    if (!plte.empty()) png_set_PLTE(png, info, plte.data(), int(plte.size()));
    png_color_16 grey = {};
    if (!s.trns.empty()) png_set_tRNS(png, info, s.trns.data(), int(s.trns.size()), nullptr);
    // A palette picture has a list of alpha values, a grey one a single grey level that is
    // transparent. Level 0 is a valid choice, so a negative number means none.
    if (s.trnsGrey >= 0) {
        grey.gray = png_uint_16(s.trnsGrey);
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    if (s.physX) png_set_pHYs(png, info, s.physX, s.physY, PNG_RESOLUTION_METER);
    // Writes the chunks that come before the picture, so the settings above must be complete by
    // now.
    png_write_info(png, info);
    std::vector<png_bytep> ptrs;
    for (auto &r : rows) ptrs.push_back(r.data());
    // Takes whole rows in picture order and makes the Adam7 passes itself when interlacing is on.
    png_write_image(png, ptrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Compresses 0xRRGGBB pixels row by row into memory. One component stores the red channel as grey,
// three store RGB, and four store CMYK worked out from the colour.
Bytes Jpeg(uint32_t width, uint32_t height, const std::vector<uint32_t> &rgb, int components, int quality,
           int xDensity, int yDensity) {
    struct jpeg_compress_struct c;
    struct jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *buf = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates one and enlarges it as needed. It is ours to free, and
    // the pointer and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // Needs the input colour space set already, and resets the density, so quality and density
    // follow it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    c.density_unit = 1;
    c.X_density = UINT16(xDensity);
    c.Y_density = UINT16(yDensity);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * components);
    while (c.next_scanline < height) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t v = rgb[size_t(c.next_scanline) * width + x];
            const int r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            JSAMPLE *p = row.data() + size_t(x) * components;
            if (components == 1) {
                p[0] = JSAMPLE(r);
            } else if (components == 3) {
                p[0] = JSAMPLE(r), p[1] = JSAMPLE(g), p[2] = JSAMPLE(b);
            } else {
                // ink from the colour with the most black taken out, stored inverted (255 = no ink)
                const int k = 255 - std::max(r, std::max(g, b));
                // What is left for the inks once black is out. For 200, 100, 50, black is 55 and
                // div 200, the inks are 0, 127 and 191, and the bytes stored are 255, 128, 64 and
                // 200. Pure black leaves 0, and the test on div avoids dividing by it.
                const int div = 255 - k;
                const int cc = div ? (255 - r - k) * 255 / div : 0, mm = div ? (255 - g - k) * 255 / div : 0,
                          yy = div ? (255 - b - k) * 255 / div : 0;
                p[0] = JSAMPLE(255 - cc), p[1] = JSAMPLE(255 - mm), p[2] = JSAMPLE(255 - yy), p[3] = JSAMPLE(255 - k);
            }
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Copied before the buffer is freed. The buffer does not belong to the compressor, so
    // destroying that first does no harm.
    Bytes out(buf, buf + size);
    std::free(buf);
    return out;
}

namespace {

// giflib's write callback. It returns the number of bytes taken, and a smaller number would count
// as a failed write.
int gifWrite(GifFileType *g, const GifByteType *data, int n) {
    auto *out = static_cast<Bytes *>(g->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

} // namespace

// Calls giflib in the order the format needs: screen and palette, transparency, image descriptor,
// then every row once.
Bytes Gif(const GifSpec &s) {
    Bytes out;
    int error = 0;
    GifFileType *g = EGifOpen(&out, gifWrite, &error);
    if (!g) return {};
    std::vector<GifColorType> colours;
    for (uint32_t c : s.palette) colours.push_back({GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)});
    // giflib makes a map only for a power of two, so the palette needs 2, 4, 8 or so on up to 256
    // entries. Two entries give 1 bit per pixel, four give 2.
    ColorMapObject *cm = GifMakeMapObject(int(colours.size()), colours.data());
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, int(s.width), int(s.height), cm->BitsPerPixel, 0, cm);
    // The control block applies to the image that follows, so it goes out before the image
    // descriptor. Index 0 can be transparent, so a negative number means none.
    if (s.transparent >= 0) {
        GraphicsControlBlock gcb = {};
        gcb.TransparentColor = s.transparent;
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
    }
    EGifPutImageDesc(g, 0, 0, int(s.width), int(s.height), s.interlace, nullptr);
    std::vector<GifPixelType> line(s.width);
    auto putRow = [&](uint32_t y) {
        for (uint32_t x = 0; x < s.width; ++x) line[x] = s.index[size_t(y) * s.width + x];
        EGifPutLine(g, line.data(), int(s.width));
    };
    if (s.interlace) {
        // giflib only marks the image as interlaced, and the rows must arrive in pass order. With
        // 6 rows that is 0, then 4, then 2, then 1, 3 and 5.
        static const uint32_t start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (uint32_t y = start[pass]; y < s.height; y += step[pass]) putRow(y);
    } else {
        for (uint32_t y = 0; y < s.height; ++y) putRow(y);
    }
    // Writes the trailer and frees g, so out is complete only after this call.
    EGifCloseFile(g, &error);
    // giflib keeps its own copy of the palette, so the map made above is freed separately.
    GifFreeMapObject(cm);
    return out;
}

// Builds file header, picture header, palette and rows in file order, with the two values not
// known at first patched in at bytes 2 and 10. Depths up to 8 take pixels from index, deeper ones
// from argb.
Bytes Bmp(const BmpSpec &s) {
    Bytes b = {'B', 'M'};
    put32le(b, 0);   // file size, set at the end
    put32le(b, 0);
    put32le(b, 0);   // pixel offset, set below
    const bool fields = s.bits == 32 && s.alpha;
    const uint32_t colours = s.bits <= 8 ? uint32_t(s.palette.size()) : 0;
    // The old short header has 16-bit sizes and, further down, palette entries of three bytes
    // instead of four.
    if (s.core) {
        put32le(b, 12);
        put16le(b, s.width);
        put16le(b, s.height);
        put16le(b, 1);
        put16le(b, uint32_t(s.bits));
    } else {
        // The longer header is the 40-byte one plus the four channel masks of 4 bytes each.
        put32le(b, fields ? 56 : 40);
        put32le(b, s.width);
        // A negative height marks rows stored from the top: 24 is written as 0xFFFFFFE8.
        put32le(b, s.topDown ? uint32_t(-int32_t(s.height)) : s.height);
        put16le(b, 1);
        put16le(b, uint32_t(s.bits));
        put32le(b, s.rle ? (s.bits == 8 ? 1 : 2) : fields ? 3 : 0);
        put32le(b, 0);
        put32le(b, 2835);
        put32le(b, 2835);
        put32le(b, colours);
        put32le(b, 0);
        if (fields) {
            put32le(b, 0x00FF0000);
            put32le(b, 0x0000FF00);
            put32le(b, 0x000000FF);
            put32le(b, 0xFF000000);
        }
    }
    for (uint32_t c : s.palette) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c >> 16));
        if (!s.core) b.push_back(0);
    }
    // The pixels start right after the palette. With the 40-byte header and two colours that is 14
    // + 40 + 8 = 62.
    set32le(b, 10, uint32_t(b.size()));
    // Without topDown the bottom row comes first: at height 4, file rows 0 to 3 hold picture rows
    // 3, 2, 1 and 0.
    auto fileRow = [&](uint32_t i) { return s.topDown ? i : s.height - 1 - i; };   // file row i holds picture row
    if (s.rle) {
        // runs of equal pixels (at most 255, a whole pair for RLE4), end of line, end of picture
        for (uint32_t i = 0; i < s.height; ++i) {
            const uint8_t *row = s.index.data() + size_t(fileRow(i)) * s.width;
            uint32_t x = 0;
            while (x < s.width) {
                // The count starts at 1 and stops at 254, so 300 equal pixels become runs of 254
                // and 46. It must not be 0, which introduces the end markers below.
                uint32_t n = 1;
                while (x + n < s.width && n < 254 && row[x + n] == row[x]) ++n;
                b.push_back(uint8_t(n));
                b.push_back(s.bits == 8 ? row[x] : uint8_t(row[x] << 4 | row[x]));
                x += n;
            }
            b.push_back(0);
            b.push_back(0);
        }
        b.push_back(0);
        b.push_back(1);
    } else {
        // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, which take
        // 12 bytes, 3 of them padding.
        const size_t stride = ((size_t(s.width) * s.bits + 31) / 32) * 4;
        for (uint32_t i = 0; i < s.height; ++i) {
            Bytes row(stride, 0);
            const uint32_t y = fileRow(i);
            for (uint32_t x = 0; x < s.width; ++x) {
                const size_t at = size_t(y) * s.width + x;
                switch (s.bits) {
                case 1: row[x / 8] |= uint8_t((s.index[at] & 1) << (7 - x % 8)); break;
                case 4: row[x / 2] |= uint8_t((s.index[at] & 15) << ((x & 1) ? 0 : 4)); break;
                case 8: row[x] = s.index[at]; break;
                case 16: {
                    const uint32_t c = s.argb[at];
                    // Keeps the top five bits of each channel: 0xC08040 gives 24, 16 and 8, so
                    // 0x6208, stored as 08 62.
                    const uint32_t v = ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31);
                    row[x * 2] = uint8_t(v), row[x * 2 + 1] = uint8_t(v >> 8);
                    break;
                }
                case 24: {
                    const uint32_t c = s.argb[at];
                    row[x * 3] = uint8_t(c), row[x * 3 + 1] = uint8_t(c >> 8), row[x * 3 + 2] = uint8_t(c >> 16);
                    break;
                }
                default: {
                    // Low byte first makes the file order blue, green, red, alpha, which agrees
                    // with the masks in the header. Without alpha the fourth byte is 0.
                    const uint32_t c = s.alpha ? s.argb[at] : (s.argb[at] & 0xFFFFFF);
                    for (int k = 0; k < 4; ++k) row[x * 4 + k] = uint8_t(c >> (8 * k));
                }
                }
            }
            b.insert(b.end(), row.begin(), row.end());
        }
    }
    set32le(b, 2, uint32_t(b.size()));
    return b;
}

// Kinds 1 to 3 are written as text, 4 as packed bits, 5 and 6 as binary numbers. For the colour
// kinds 3 and 6 samples holds three separate entries per pixel, not one packed colour.
Bytes Pnm(int kind, uint32_t width, uint32_t height, uint32_t maxval, const std::vector<uint32_t> &samples) {
    std::string head = "P" + std::to_string(kind) + "\n# made in a test\n" + std::to_string(width) + " " +
                       std::to_string(height) + "\n";
    // The two bitmap kinds have no maximum value in their header, and a reader would take one for
    // picture data.
    if (kind != 1 && kind != 4) head += std::to_string(maxval) + "\n";
    Bytes b(head.begin(), head.end());
    const uint32_t channels = (kind == 3 || kind == 6) ? 3 : 1;
    if (kind <= 3) {
        std::string text;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width * channels; ++x) text += std::to_string(samples[size_t(y) * width * channels + x]) + " ";
            text += "\n";
        }
        b.insert(b.end(), text.begin(), text.end());
    } else if (kind == 4) {
        for (uint32_t y = 0; y < height; ++y) {
            // Every row starts on a new byte, so 10 pixels take 2 bytes with the last 6 bits left
            // 0.
            Bytes row((width + 7) / 8, 0);
            for (uint32_t x = 0; x < width; ++x) row[x / 8] |= uint8_t((samples[size_t(y) * width + x] & 1) << (7 - x % 8));
            b.insert(b.end(), row.begin(), row.end());
        }
    } else {
        for (uint32_t v : samples) {
            // A maximum above 255 makes each number two bytes, high byte first.
            if (maxval > 255) b.push_back(uint8_t(v >> 8));
            b.push_back(uint8_t(v));
        }
    }
    return b;
}

// Packs one row in the ByteRun1 scheme of ILBM. The bytes 1 2 2 3 3 3 become 02 01 02 02, a block
// of three literals, and FE 03, a repeat of three. Each turn consumes at least one byte, and an
// empty row gives nothing.
Bytes PackRow(const uint8_t *row, size_t n) {
    Bytes out;
    size_t i = 0;
    while (i < n) {
        // a run of three or more (two at the start of a block) is packed as a repeat
        size_t run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 2) {
            // A repeat is stored as 1 - run, so 5 equal bytes give -4 (0xFC). The limit of 128
            // gives -127, which stays clear of -128, a code that means no operation.
            out.push_back(uint8_t(int8_t(1 - int(run))));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        size_t lit = 1;
        while (i + lit < n && lit < 128) {
            // A literal block ends only before three equal bytes. A mere pair stays inside, since
            // a repeat of two would save nothing.
            if (i + lit + 2 < n && row[i + lit] == row[i + lit + 1] && row[i + lit] == row[i + lit + 2]) break;
            ++lit;
        }
        out.push_back(uint8_t(lit - 1));
        out.insert(out.end(), row + i, row + i + lit);
        i += lit;
    }
    return out;
}

// Writes the FORM with its header, optional palette and mode chunks, and the body. The four zero
// bytes after FORM hold the place of the length, filled in last.
Bytes Ilbm(const IlbmSpec &s) {
    Bytes b = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'I', 'L', 'B', 'M'};
    // Odd data gets a padding byte that the chunk's own length leaves out: 5 bytes are announced
    // as 5 and take 6. The id must have four characters.
    auto chunk = [&](const char *id, const Bytes &data) {
        b.insert(b.end(), id, id + 4);
        put32be(b, uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        if (data.size() & 1) b.push_back(0);
    };
    Bytes h;
    put16be(h, s.width);
    put16be(h, s.height);
    put16be(h, 0);
    put16be(h, 0);
    h.push_back(uint8_t(s.planes));
    h.push_back(uint8_t(s.masking));
    h.push_back(s.packed ? 1 : 0);
    h.push_back(0);
    put16be(h, uint32_t(s.transparent));
    h.push_back(s.xAspect);
    h.push_back(s.yAspect);
    put16be(h, uint16_t(s.pageWidth));
    put16be(h, uint16_t(s.pageHeight));
    chunk("BMHD", h);
    if (!s.palette.empty()) {
        Bytes c;
        for (uint32_t v : s.palette) c.push_back(uint8_t(v >> 16)), c.push_back(uint8_t(v >> 8)), c.push_back(uint8_t(v));
        chunk("CMAP", c);
    }
    if (s.camg) {
        Bytes c;
        put32be(c, s.camg);
        chunk("CAMG", c);
    }
    // Each plane's row is a whole number of 16-bit words: 17 pixels take 4 bytes.
    const size_t rowBytes = ((s.width + 15) / 16) * 2;
    Bytes body;
    // Masking of 1 adds a mask as one more plane after the colour planes of every row.
    const int planes = s.planes + (s.masking == 1 ? 1 : 0);
    for (uint32_t y = 0; y < s.height; ++y)
        for (int p = 0; p < planes; ++p) {
            Bytes row(rowBytes, 0);
            for (uint32_t x = 0; x < s.width; ++x) {
                const size_t at = size_t(y) * s.width + x;
                uint32_t v;
                // This is the extra plane, reached only with masking 1. Its entries must be 0 or
                // 1, as they are shifted into place without being masked.
                if (p == s.planes) {
                    v = s.mask[at];
                } else if (s.planes == 24) {
                    const uint32_t c = s.values[at];
                    const int comp = p / 8, bit = p % 8;   // planes 0-7 red, 8-15 green, 16-23 blue
                    // Within a channel the lowest bit comes first. Plane 9 is channel 1, bit 1, so
                    // the shift is 16 - 8 + 1 = 9, the second lowest bit of green.
                    v = (c >> (16 - 8 * comp + bit)) & 1;
                } else {
                    v = (s.values[at] >> p) & 1;
                }
                row[x / 8] |= uint8_t(v << (7 - x % 8));
            }
            if (s.packed) {
                // Each plane's row is packed on its own, so no run crosses from one to the next.
                const Bytes packed = PackRow(row.data(), row.size());
                body.insert(body.end(), packed.begin(), packed.end());
            } else {
                body.insert(body.end(), row.begin(), row.end());
            }
        }
    chunk("BODY", body);
    // The FORM length leaves out its own 8 bytes of id and length but includes the padding of the
    // chunks.
    const uint32_t size = uint32_t(b.size() - 8);
    b[4] = uint8_t(size >> 24), b[5] = uint8_t(size >> 16), b[6] = uint8_t(size >> 8), b[7] = uint8_t(size);
    return b;
}

bool WriteFile(const std::string &path, const Bytes &b) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // The file is closed first, even after a short write, and a failure there counts too, because
    // buffered data may only reach the disk at that point.
    return std::fclose(f) == 0 && ok;
}

} // namespace dtw
