// Screenshots as PNG files (libpng), written to a temporary name and put in place by the dos layer's replace.
#include "plat/display.h"
#include "plat/dos.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes 8-bit RGB and drops the top byte of each pixel. The stride counts pixels, not bytes, so a
// part of a wider image can be written.
bool writePNG(const char *path, const ULONG *pixels, LONG width, LONG height, LONG stride) {
    // The picture grows under a temporary name beside the target, so a failed write leaves an
    // existing file at path as it was.
    const std::string tmp = std::string(path) + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = false;   // read again after the library's long jump
    // Allocated before setjmp, so a long jump back does not skip the vector's destructor.
    std::vector<png_byte> row(size_t(width) * 3);
    // An error in a libpng call below returns here with a nonzero value; the block is then skipped
    // with ok still false, and the cleanup runs.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (LONG y = 0; y < height; y++) {
            const ULONG *src = pixels + size_t(y) * stride;
            for (LONG x = 0; x < width; x++) {
                // A pixel 0x00112233 becomes the bytes 11, 22, 33 in hexadecimal.
                row[size_t(x) * 3] = png_byte(src[x] >> 16);
                row[size_t(x) * 3 + 1] = png_byte(src[x] >> 8);
                row[size_t(x) * 3 + 2] = png_byte(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes the last buffered bytes, so a full disk may show only here. It must come
    // before the replace.
    if (std::fclose(f) != 0) ok = false;
    if (ok) ok = rt_ReplaceHostFile(tmp.c_str(), path) != FALSE;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

} // namespace

extern "C" BOOL rt_SaveScreenPNG(struct Screen *screen, const char *hostPath) {
    if (!screen || !hostPath) return FALSE;
    std::vector<ULONG> img(size_t(screen->Width) * screen->Height);
    if (!rt_ComposeScreen(screen, img.data(), ULONG(screen->Width) * 4)) return FALSE;
    return writePNG(hostPath, img.data(), screen->Width, screen->Height, screen->Width) ? TRUE : FALSE;
}

// The picture is cut from the composed screen, so whatever overlaps the window appears in it.
extern "C" BOOL rt_SaveWindowPNG(struct Window *window, const char *hostPath) {
    if (!window || !window->WScreen || !hostPath) return FALSE;
    struct Screen *s = window->WScreen;
    std::vector<ULONG> img(size_t(s->Width) * s->Height);
    if (!rt_ComposeScreen(s, img.data(), ULONG(s->Width) * 4)) return FALSE;
    const LONG x0 = window->LeftEdge, y0 = window->TopEdge;
    const LONG w = std::min<LONG>(window->Width, s->Width - x0), h = std::min<LONG>(window->Height, s->Height - y0);
    if (w <= 0 || h <= 0) return FALSE;
    // Rows of the cut-out still lie a full screen width apart, hence the screen's width as stride.
    return writePNG(hostPath, img.data() + size_t(y0) * s->Width + x0, w, h, s->Width) ? TRUE : FALSE;
}
