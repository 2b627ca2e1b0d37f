// JPEG through libjpeg: greys keep their levels (a 256-level ramp), colour pictures become ARGB (CMYK converted,
// Adobe's inverted form too); and JPEG writing. The library's memory limit is the layer's, a picture is checked
// against the limits from its header, and a stream that ends early or runs to too many scans is given up. Its
// error handler's long jumps cross no C++ object (only plain locals lie between a setjmp and the library).
#include "datatypes/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace dt {

namespace {

constexpr int kMaxScans = 100;   // a progressive picture has about ten
// A picture cannot come from much less data: a baseline block takes a few bits at the least, so this refuses
// only files that declare a picture their data does not hold (and blank progressive giants).
constexpr uint64_t kMaxPixelsPerByte = 2048;

struct JpegError {
    struct jpeg_error_mgr mgr;
    jmp_buf jump;
};

void errorExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError *>(c->err)->jump, 1); }

void message(j_common_ptr c, int level) {
    // Damaged data is refused at once (libjpeg would make up the rest): a stream that ends, or a segment that ends,
    // before the picture does, bad codes, lost sync, a broken progression.
    if (level >= 0) return;
    switch (c->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL: std::longjmp(reinterpret_cast<JpegError *>(c->err)->jump, 1);
    default: break;   // extraneous bytes before a marker and the like are harmless
    }
}

void progress(j_common_ptr c) {
    if (c->is_decompressor && reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kMaxScans)
        std::longjmp(reinterpret_cast<JpegError *>(c->err)->jump, 1);
}

} // namespace

bool DecodeJPEG(const uint8_t *data, size_t size, Picture &pic) {
    pic.Clear();
    if (size < 3 || size > 0xFFFFFFFFul) return false;
    struct jpeg_decompress_struct cinfo;
    JpegError err;
    struct jpeg_progress_mgr prog;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = errorExit;
    err.mgr.emit_message = message;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        pic.Clear();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = long(DT_MAX_DECODED_BYTES);
    prog.progress_monitor = progress;
    cinfo.progress = &prog;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const J_COLOR_SPACE in = cinfo.jpeg_color_space;
    const bool grey = in == JCS_GRAYSCALE, cmyk = in == JCS_CMYK || in == JCS_YCCK;
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    if (!WithinLimits(cinfo.image_width, cinfo.image_height, grey ? 1 : 4) ||
        uint64_t(cinfo.image_width) * cinfo.image_height > uint64_t(size) * kMaxPixelsPerByte) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cinfo.saw_JFIF_marker && cinfo.X_density && cinfo.Y_density)
        AspectFromDensity(cinfo.X_density, cinfo.Y_density, pic);
    jpeg_start_decompress(&cinfo);
    const uint32_t w = cinfo.output_width, h = cinfo.output_height;
    if (!(grey ? pic.AllocIndex(w, h, 8) : pic.AllocDeep(w, h))) errorExit(reinterpret_cast<j_common_ptr>(&cinfo));
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                             JDIMENSION(w) * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < h) {
        const uint32_t y = cinfo.output_scanline;
        if (cmyk) {
            jpeg_read_scanlines(&cinfo, cmykRow, 1);
            uint32_t *out = pic.argb + size_t(y) * w;
            const JSAMPLE *s = cmykRow[0];
            for (uint32_t x = 0; x < w; ++x, s += 4) {
                // stored ink amounts; Adobe's files keep them inverted (255 = no ink)
                const uint32_t c = inverted ? s[0] : 255u - s[0], m = inverted ? s[1] : 255u - s[1],
                               yl = inverted ? s[2] : 255u - s[2], k = inverted ? s[3] : 255u - s[3];
                out[x] = 0xFF000000u | ((c * k + 127) / 255) << 16 | ((m * k + 127) / 255) << 8 | ((yl * k + 127) / 255);
            }
        } else {
            JSAMPROW row = grey ? pic.index + size_t(y) * w : reinterpret_cast<JSAMPROW>(pic.argb + size_t(y) * w);
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (grey) {
        pic.numColors = 256;
        for (uint32_t i = 0; i < 256; ++i) pic.palette[i] = i << 16 | i << 8 | i;
    }
    return true;
}

bool EncodeJPEG(const uint32_t *argb, uint32_t width, uint32_t height, int quality, unsigned char **out,
                unsigned long *outSize) {
    *out = nullptr;
    *outSize = 0;
    if (!argb || width == 0 || height == 0 || width > 65500 || height > 65500) return false;
    struct jpeg_compress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = errorExit;
    err.mgr.emit_message = [](j_common_ptr, int) {};
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(*out);   // the library's buffer, made with malloc
        *out = nullptr;
        *outSize = 0;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;   // 0xAARRGGBB words on this little-endian host
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t *>(argb + size_t(cinfo.next_scanline) * width));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace dt
