// The input of the paths fuzz target: a header, then path words in the machine's byte order.
#pragma once

#include <cstdint>

namespace paths_fuzz {

struct Header {
    int32_t clipX, clipY;
    uint8_t clipW, clipH;       // 1 + value % 64 pixels
    uint8_t originX, originY;   // 8 + value % 32: where the clip's top left is drawn
    uint16_t penWidth;          // value % 1024, 1/720 inch
    uint8_t resolution;         // 72, 300, 600 or 1200 dpi by value % 4
    uint8_t reserved;
};
static_assert(sizeof(Header) == 16, "the header is 16 bytes");

constexpr int kBitmapSize = 112;   // room for the largest clip at the farthest origin, and a guard around it

} // namespace paths_fuzz
