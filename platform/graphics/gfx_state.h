// The statics of graphics, in one place so that shutdown resets all of them.
#pragma once

#include "graphics/gfx_internal.h"

#include <mutex>
#include <unordered_map>

namespace rt::gfx {

struct State {
    std::mutex mutex;   // guards the tables below (never held while drawing)
    std::unordered_map<const BitMap *, BitMapInfo> bitmaps;
    // Chunky pixel buffers to their bitmaps: a structure copy of a chunky BitMap (a screen record's) is the same
    // bitmap.
    std::unordered_map<const void *, const BitMap *> byPixels;
    std::mutex fontMutex;
    rt_FontProvider fontProvider = nullptr;
};

State &state();
GfxBase &base();

// Reset by the boot part.
void resetDisplayDatabase();
void resetColor();

} // namespace rt::gfx
