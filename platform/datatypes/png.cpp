// PNG through libpng: palette and greys of up to 8 bits keep their values (a single fully transparent palette
// index or grey level is the transparent colour); everything else (16-bit, colour, partial alpha) becomes ARGB.
// libpng's user limits hold the picture to the layer's; its long jumps cross no C++ object (only this function's
// plain locals lie between the setjmp and the library).
#include "datatypes/picture.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace dt {

namespace {

// The reader's state; libpng holds its address, so what the error path reads of it (rows) is in memory.
struct PngSource {
    const uint8_t *data;
    size_t size, at;
    png_bytep *rows;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto *src = static_cast<PngSource *>(png_get_io_ptr(png));
    if (count > src->size - src->at) png_error(png, "truncated");   // never read past the block
    std::memcpy(out, src->data + src->at, count);
    src->at += count;
}

void quiet(png_structp, png_const_charp) {}
[[noreturn]] void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }   // no message on stderr

struct PngState {   // set before the setjmp, never changed after it
    png_structp png;
    png_infop info;
};

} // namespace

bool DecodePNG(const uint8_t *data, size_t size, Picture &pic) {
    pic.Clear();
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    PngSource src = {data, size, 0, nullptr};
    PngState st = {nullptr, nullptr};
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
    if (!st.png) return false;
    st.info = png_create_info_struct(st.png);
    if (!st.info) {
        png_destroy_read_struct(&st.png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(st.png))) {
        std::free(src.rows);
        png_destroy_read_struct(&st.png, &st.info, nullptr);
        pic.Clear();
        return false;
    }
    png_set_user_limits(st.png, DT_MAX_SIDE, DT_MAX_SIDE);
    png_set_chunk_malloc_max(st.png, DT_MAX_DECODED_BYTES);
    png_set_read_fn(st.png, &src, readBytes);
    png_read_info(st.png, st.info);

    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(st.png, st.info, &w, &h, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    // deflate makes at most 1032 bytes of each: a picture whose rows need more than its data can hold is refused
    // before anything is allocated
    const int channels = png_get_channels(st.png, st.info);
    if ((uint64_t(w) * channels * bitDepth + 7) / 8 * h > uint64_t(size) * 1032 + 4096) png_error(st.png, "too little data");
    png_uint_32 xppu = 0, yppu = 0;
    int unit = 0;
    if (png_get_pHYs(st.png, st.info, &xppu, &yppu, &unit)) AspectFromDensity(xppu, yppu, pic);

    png_bytep transAlpha = nullptr;
    int numTrans = 0;
    png_color_16p transColour = nullptr;
    const bool hasTrns = png_get_tRNS(st.png, st.info, &transAlpha, &numTrans, &transColour) != 0;
    png_colorp plte = nullptr;
    int numPalette = 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(st.png, st.info, &plte, &numPalette);

    // Palette pictures stay indices unless their tRNS is more than one fully transparent entry.
    int transparent = -1;
    bool indexed = false;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        indexed = true;
        if (hasTrns && transAlpha) {
            for (int i = 0; i < numTrans; ++i) {
                if (transAlpha[i] == 255) continue;
                if (transAlpha[i] == 0 && transparent < 0) transparent = i;
                else indexed = false;   // partial alpha, or a second transparent entry
            }
        }
    } else if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth <= 8) {
        indexed = true;
        if (hasTrns && transColour && transColour->gray < (1u << bitDepth)) transparent = transColour->gray;
    }

    if (indexed) {
        if (bitDepth < 8) png_set_packing(st.png);
        if (!pic.AllocIndex(w, h, uint8_t(bitDepth))) png_error(st.png, "over the limits");
        if (colourType == PNG_COLOR_TYPE_PALETTE) {
            for (int i = 0; i < numPalette && i < 256; ++i)
                pic.palette[i] = uint32_t(plte[i].red) << 16 | uint32_t(plte[i].green) << 8 | plte[i].blue;
            pic.numColors = uint32_t(numPalette);
        } else {
            const uint32_t levels = 1u << bitDepth;
            for (uint32_t i = 0; i < levels; ++i) {
                const uint32_t g = i * 255 / (levels - 1);
                pic.palette[i] = g << 16 | g << 8 | g;
            }
            pic.numColors = levels;
        }
        pic.transparent = transparent;
    } else {
        if (bitDepth == 16) png_set_strip_16(st.png);
        if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(st.png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
            if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(st.png);
            png_set_gray_to_rgb(st.png);
        }
        if (hasTrns) png_set_tRNS_to_alpha(st.png);
        pic.alpha = hasTrns || (colourType & PNG_COLOR_MASK_ALPHA);
        if (!pic.alpha) png_set_filler(st.png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(st.png);   // B, G, R, A in memory: 0xAARRGGBB words on this little-endian host
        if (!pic.AllocDeep(w, h)) png_error(st.png, "over the limits");
    }
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(st.png);
    png_read_update_info(st.png, st.info);
    const size_t rowBytes = indexed ? w : size_t(w) * 4;
    if (png_get_rowbytes(st.png, st.info) != rowBytes) png_error(st.png, "unexpected row size");
    src.rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * h));
    if (!src.rows) png_error(st.png, "no memory");
    uint8_t *base = indexed ? pic.index : reinterpret_cast<uint8_t *>(pic.argb);
    for (png_uint_32 y = 0; y < h; ++y) src.rows[y] = base + size_t(y) * rowBytes;
    png_read_image(st.png, src.rows);
    png_read_end(st.png, nullptr);
    std::free(src.rows);
    png_destroy_read_struct(&st.png, &st.info, nullptr);
    return true;
}

} // namespace dt
