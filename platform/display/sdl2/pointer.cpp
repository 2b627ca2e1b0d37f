// Pointer images of the SDL window: the normal arrow, the busy pointer and SetPointer sprites.
#include "display/sdl2/sdl2.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace rt::sdl {

namespace {

// '.' clear, '1'..'3' sprite colours 1..3
Sprite FromArt(std::initializer_list<std::string_view> rows, int xOffset, int yOffset) {
    Sprite s;
    s.height = int(rows.size());
    // The widest row sets the width, so rows may differ in length.
    for (std::string_view r : rows) s.width = std::max(s.width, int(r.size()));
    s.xOffset = xOffset;
    s.yOffset = yOffset;
    // Needs the final width. Everything starts clear, so dots and the missing ends of short rows
    // need no writing.
    s.pixels.assign(size_t(s.width) * s.height, 0);
    int y = 0;
    for (std::string_view r : rows) {
        for (size_t x = 0; x < r.size(); x++)
            if (r[x] >= '1' && r[x] <= '3') s.pixels[size_t(y) * s.width + x] = uint8_t(r[x] - '0');
        y++;
    }
    return s;
}

} // namespace

// Built on the first call and kept, so the reference stays good for later callers.
const Sprite &NormalPointer() {
    static const Sprite s = FromArt({
        "2..........",
        "22.........",
        "232........",
        "2332.......",
        "23332......",
        "233332.....",
        "2333332....",
        "23333332...",
        "233333332..",
        "2333332222.",
        "2332332....",
        "232.2332...",
        "22..2332...",
        "2....2332..",
        ".....2332..",
        "......22...",
    }, 0, 0);
    return s;
}

// The offsets -6, -7 put the pointer position on the middle pixel of this 13 by 15 image, the 3 in
// the narrow waist.
const Sprite &BusyPointer() {
    static const Sprite s = FromArt({
        "2222222222222",
        "2111111111112",
        ".21333333312.",
        ".21333333312.",
        "..213333312..",
        "...2133312...",
        "....21312....",
        ".....232.....",
        "....21112....",
        "...2113112...",
        "..211333112..",
        ".21133333112.",
        ".21333333312.",
        "2111111111112",
        "2222222222222",
    }, -6, -7);
    return s;
}

Sprite SpriteFromData(const uint16_t *data, int height, int width, int xOffset, int yOffset) {
    Sprite s;
    // Unusable input gives an empty sprite, for which DrawSprite draws nothing.
    if (!data || height <= 0 || width <= 0) return s;
    // A line has one 16-bit word per plane, so no more than 16 pixels exist.
    s.width = width > 16 ? 16 : width;
    s.height = height;
    s.xOffset = xOffset;
    s.yOffset = yOffset;
    s.pixels.assign(size_t(s.width) * height, 0);
    for (int y = 0; y < height; y++) {
        const uint16_t p0 = data[2 + 2 * y], p1 = data[3 + 2 * y];
        // Bit 15 is the leftmost pixel; p0 gives the low bit of the colour and p1 the high one.
        // With 0xF000 in both, pixels 0 to 3 become 3 and the rest 0.
        for (int x = 0; x < s.width; x++)
            s.pixels[size_t(y) * s.width + x] = uint8_t(((p0 >> (15 - x)) & 1) | (((p1 >> (15 - x)) & 1) << 1));
    }
    return s;
}

// Clips pixel by pixel, so x and y may be negative or past the edge. The sprite's own offsets are
// not added here, and image rows must follow each other without padding.
void DrawSprite(const Sprite &s, int x, int y, const uint32_t colours[3], uint32_t *image, int width, int height) {
    for (int sy = 0; sy < s.height; sy++) {
        const int iy = y + sy;
        if (iy < 0 || iy >= height) continue;
        for (int sx = 0; sx < s.width; sx++) {
            const int ix = x + sx;
            const uint8_t c = s.pixels[size_t(sy) * s.width + sx];
            if (c && ix >= 0 && ix < width) image[size_t(iy) * width + ix] = colours[c - 1];
        }
    }
}

} // namespace rt::sdl
