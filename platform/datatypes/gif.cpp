// GIF through giflib: the first image only (animations are not played), its own size and the local colour map
// before the global one, interlaced rows put in order; the transparent index of its graphic control extension is
// the transparent colour. giflib reports errors by result, so nothing jumps here.
#include "datatypes/picture.h"

#include <gif_lib.h>

#include <cstring>

namespace dt {

namespace {

struct GifSource {
    const uint8_t *data;
    size_t size, at;
};

int readBytes(GifFileType *g, GifByteType *out, int count) {
    auto *src = static_cast<GifSource *>(g->UserData);
    if (count < 0) return 0;
    size_t n = size_t(count);
    if (n > src->size - src->at) n = src->size - src->at;   // never past the block; giflib sees the short read
    std::memcpy(out, src->data + src->at, n);
    src->at += n;
    return int(n);
}

bool readImage(GifFileType *g, size_t size, int transparent, Picture &pic) {
    if (DGifGetImageDesc(g) == GIF_ERROR) return false;
    const int w = g->Image.Width, h = g->Image.Height;
    if (w <= 0 || h <= 0) return false;
    // an LZW code stands for at most 4096 pixels: a picture its data cannot hold is refused before it is made
    if (uint64_t(w) * uint64_t(h) > uint64_t(size) * 4096) return false;
    const ColorMapObject *cm = g->Image.ColorMap ? g->Image.ColorMap : g->SColorMap;
    const int bits = cm && cm->BitsPerPixel >= 1 && cm->BitsPerPixel <= 8 ? cm->BitsPerPixel : 8;
    if (!pic.AllocIndex(uint32_t(w), uint32_t(h), uint8_t(bits))) return false;
    if (cm && cm->Colors) {
        const int count = cm->ColorCount < 256 ? cm->ColorCount : 256;
        for (int i = 0; i < count; ++i)
            pic.palette[i] = uint32_t(cm->Colors[i].Red) << 16 | uint32_t(cm->Colors[i].Green) << 8 | cm->Colors[i].Blue;
        pic.numColors = uint32_t(count > 0 ? count : 0);
    }
    pic.transparent = transparent;
    if (g->Image.Interlace) {
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < h; y += step[pass])
                if (DGifGetLine(g, pic.index + size_t(y) * size_t(w), w) == GIF_ERROR) return false;
    } else {
        for (int y = 0; y < h; ++y)
            if (DGifGetLine(g, pic.index + size_t(y) * size_t(w), w) == GIF_ERROR) return false;
    }
    return true;
}

} // namespace

bool DecodeGIF(const uint8_t *data, size_t size, Picture &pic) {
    pic.Clear();
    GifSource src = {data, size, 0};
    int error = 0;
    GifFileType *g = DGifOpen(&src, readBytes, &error);
    if (!g) return false;
    bool ok = false;
    int transparent = -1;
    for (bool more = true; more;) {
        GifRecordType type;
        if (DGifGetRecordType(g, &type) == GIF_ERROR) break;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            ok = readImage(g, size, transparent, pic);
            more = false;
            break;
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType *ext = nullptr;
            if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) {
                more = false;
                break;
            }
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
            while (ext) {
                if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) {
                    more = false;
                    break;
                }
            }
            break;
        }
        default:   // the end, or a record giflib does not know: no image
            more = false;
            break;
        }
    }
    DGifCloseFile(g, &error);
    if (!ok) pic.Clear();
    return ok;
}

} // namespace dt
