// The SDL2 display backend's internals (no SDL types here: only this folder's .cpp files include SDL).
#pragma once

#include <cstdint>
#include <vector>

namespace rt::sdl {

// keys.cpp: the raw key code at an SDL key position (SDL_Scancode), -1 for a key the keymap has no code for.
// *numericPad tells whether the key is on the numeric pad.
int RawKeyForScancode(int scancode, bool *numericPad);

// pointer.cpp: a pointer image in sprite colours 0 (clear) and 1..3 (screen colours 17..19).
struct Sprite {
    int width = 0, height = 0;
    int xOffset = 0, yOffset = 0;        // from the pointer position to the image's top left
    std::vector<uint8_t> pixels;         // width * height colour numbers
    bool operator==(const Sprite &) const = default;
};
const Sprite &NormalPointer();
const Sprite &BusyPointer();
// SetPointer data: two control words, then two plane words a line, then two end words.
Sprite SpriteFromData(const uint16_t *data, int height, int width, int xOffset, int yOffset);
// Draws the sprite with its top left at (x, y) into an XRGB image; colours[0..2] are colours 17..19.
void DrawSprite(const Sprite &s, int x, int y, const uint32_t colours[3], uint32_t *image, int width, int height);

} // namespace rt::sdl
