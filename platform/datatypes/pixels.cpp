// Pixel arrays in and out of a picture, and DTM_WRITE of a writable JPEG object.
#include "datatypes/object.h"

#include "plat/dos.h"

#include <cstdlib>
#include <cstring>

namespace dt {

namespace {

// Copies rectangles of pixels between a caller's array and the object, and writes the object's
// rows out as a JPEG. The writable flag decides the source: ReadPixels serves decoded pictures
// through RowARGB, while WritePixels and WriteObject work on o.rows, which ensureRows makes at the
// size in bmhd. Both copies check format, rectangle and row stride before they touch a pixel. The
// rectangle test subtracts left and top only once they are known to be smaller than the sides, so
// large values cannot wrap.
bool inside(IPTR left, IPTR top, IPTR width, IPTR height, uint32_t w, uint32_t h) {
    return width > 0 && height > 0 && left < w && top < h && width <= w - left && height <= h - top;
}

// A result of 0 marks a format the copies refuse, so their default cases see only the three listed
// here.
size_t pixelBytes(IPTR format) {
    switch (format) {
    case PBPAFMT_RGB: return 3;
    case PBPAFMT_ARGB:
    case PBPAFMT_RGBA: return 4;
    default: return 0;
    }
}

// The writable object's rows at the header's size (made, or made again when the size changed).
bool ensureRows(DTObject &o) {
    const uint32_t w = o.bmhd.bmh_Width, h = o.bmhd.bmh_Height;
    if (o.rows && o.rowsWidth == w && o.rowsHeight == h) return true;
    // A change of size in the header discards the rows written so far; the old pixels are not
    // carried over.
    FreeRows(o);
    if (!WithinLimits(w, h, 4)) return false;
    o.rows = static_cast<uint32_t *>(std::calloc(size_t(w) * h, 4));
    if (!o.rows) return false;
    o.rowsWidth = w;
    o.rowsHeight = h;
    // Pixels the caller never writes come out as opaque black.
    for (size_t i = 0; i < size_t(w) * h; ++i) o.rows[i] = 0xFF000000u;
    return true;
}

} // namespace

// Nulls the pointer and the size too, so calling it without rows, as ensureRows may, does nothing.
void FreeRows(DTObject &o) {
    std::free(o.rows);
    o.rows = nullptr;
    o.rowsWidth = o.rowsHeight = 0;
}

IPTR ReadPixels(DTObject &o, const struct pdtBlitPixelArray &m) {
    const Picture &p = o.pic;
    const size_t bytes = pixelBytes(m.pbpa_PixelFormat);
    if (o.writable || !m.pbpa_PixelData || !bytes) return 0;
    if (!inside(m.pbpa_Left, m.pbpa_Top, m.pbpa_Width, m.pbpa_Height, p.width, p.height)) return 0;
    // A smaller stride would make rows overlap: 10 ARGB pixels need at least 40 bytes.
    if (m.pbpa_PixelArrayMod < m.pbpa_Width * bytes) return 0;
    // RowARGB fills the picture's full width, however narrow the rectangle is.
    uint32_t *row = static_cast<uint32_t *>(std::malloc(size_t(p.width) * 4));
    if (!row) return 0;
    for (IPTR j = 0; j < m.pbpa_Height; ++j) {
        RowARGB(p, uint32_t(m.pbpa_Top + j), row);
        UBYTE *out = static_cast<UBYTE *>(m.pbpa_PixelData) + j * m.pbpa_PixelArrayMod;
        const uint32_t *in = row + m.pbpa_Left;
        for (IPTR x = 0; x < m.pbpa_Width; ++x, out += bytes) {
            const uint32_t c = in[x];
            const UBYTE a = UBYTE(c >> 24), r = UBYTE(c >> 16), g = UBYTE(c >> 8), b = UBYTE(c);
            switch (m.pbpa_PixelFormat) {
            case PBPAFMT_ARGB: out[0] = a, out[1] = r, out[2] = g, out[3] = b; break;
            case PBPAFMT_RGBA: out[0] = r, out[1] = g, out[2] = b, out[3] = a; break;
            default: out[0] = r, out[1] = g, out[2] = b; break;
            }
        }
    }
    std::free(row);
    return TRUE;
}

IPTR WritePixels(DTObject &o, const struct pdtBlitPixelArray &m) {
    const size_t bytes = pixelBytes(m.pbpa_PixelFormat);
    if (!o.writable || !m.pbpa_PixelData || !bytes || !ensureRows(o)) return 0;
    if (!inside(m.pbpa_Left, m.pbpa_Top, m.pbpa_Width, m.pbpa_Height, o.rowsWidth, o.rowsHeight)) return 0;
    if (m.pbpa_PixelArrayMod < m.pbpa_Width * bytes) return 0;
    for (IPTR j = 0; j < m.pbpa_Height; ++j) {
        const UBYTE *in = static_cast<const UBYTE *>(m.pbpa_PixelData) + j * m.pbpa_PixelArrayMod;
        uint32_t *out = o.rows + size_t(m.pbpa_Top + j) * o.rowsWidth + m.pbpa_Left;
        for (IPTR x = 0; x < m.pbpa_Width; ++x, in += bytes) {
            uint32_t r, g, b;
            switch (m.pbpa_PixelFormat) {
            case PBPAFMT_ARGB: r = in[1], g = in[2], b = in[3]; break;
            // RGB and RGBA both begin with the three colours; the alpha byte is skipped, as the
            // rows are stored opaque.
            default: r = in[0], g = in[1], b = in[2]; break;
            }
            out[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return TRUE;
}

IPTR WriteObject(DTObject &o, const struct dtWrite &m) {
    if (m.dtw_Mode != DTWM_RAW || !o.writable) return FALSE;
    if (!m.dtw_FileHandle) return TRUE;   // the question whether it can be written
    // Makes black rows if none were written, or if the header's size has changed since.
    if (!ensureRows(o)) return FALSE;
    unsigned char *jpeg = nullptr;
    unsigned long size = 0;
    if (!EncodeJPEG(o.rows, o.rowsWidth, o.rowsHeight, 90, &jpeg, &size)) return FALSE;
    bool ok = true;
    for (unsigned long at = 0; ok && at < size;) {
        // Write takes a LONG count, so a block goes out in pieces of at most 2^30 bytes; a short
        // write ends the loop.
        const LONG chunk = LONG(size - at < (1ul << 30) ? size - at : (1ul << 30));
        ok = Write(m.dtw_FileHandle, jpeg + at, chunk) == chunk;
        at += static_cast<unsigned long>(chunk);
    }
    std::free(jpeg);
    return ok ? TRUE : FALSE;
}

} // namespace dt
