// Which decoder reads a block: by its first bytes, never by a name.
#include "datatypes/picture.h"

#include <cstring>

namespace dt {

// Picks a decoder from a block's leading bytes and runs it: Detect names the format, Decode
// dispatches on it. Each test checks the length before reading, so short or empty blocks end as
// Format::None, which Decode refuses.
Format Detect(const uint8_t *d, size_t n) {
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::PNG;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::JPEG;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) return Format::GIF;
    if (n >= 12 && std::memcmp(d, "FORM", 4) == 0 && std::memcmp(d + 8, "ILBM", 4) == 0) return Format::ILBM;
    // 18 bytes reach through the header size field at offset 14; DecodeBMP makes its own stricter
    // check.
    if (n >= 18 && d[0] == 'B' && d[1] == 'M') return Format::BMP;
    // The byte after the digit must be white space or a comment, so text such as "P3x" is not
    // taken.
    if (n >= 3 && d[0] == 'P' && d[1] >= '1' && d[1] <= '6' &&
        (d[2] == ' ' || d[2] == '\t' || d[2] == '\n' || d[2] == '\r' || d[2] == '#'))
        return Format::PNM;
    return Format::None;
}

bool Decode(Format f, const uint8_t *data, size_t size, Picture &pic) {
    switch (f) {
    case Format::PNG: return DecodePNG(data, size, pic);
    case Format::JPEG: return DecodeJPEG(data, size, pic);
    case Format::GIF: return DecodeGIF(data, size, pic);
    case Format::BMP: return DecodeBMP(data, size, pic);
    case Format::PNM: return DecodePNM(data, size, pic);
    case Format::ILBM: return DecodeILBM(data, size, pic);
    case Format::None: break;
    }
    return false;
}

} // namespace dt
