// One decoder under arbitrary bytes (DT_FAMILY_DECODE, defined by the including file): whatever it accepts must
// be a picture within the limits whose every row can be read; the sanitizers watch each read of the block.
#pragma once

#include "datatypes/picture.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    dt::Picture pic;
    if (!DT_FAMILY_DECODE(data, size, pic)) {
        if (pic.index || pic.argb || pic.mask) std::abort();   // a refusal keeps nothing
        return 0;
    }
    if (!dt::WithinLimits(pic.width, pic.height, pic.deep ? 4 : 1)) std::abort();
    if (pic.deep ? !pic.argb || pic.depth != 24 : !pic.index || pic.depth < 1 || pic.depth > 8) std::abort();
    if (pic.numColors > 256) std::abort();
    std::vector<uint32_t> row(pic.width);
    volatile uint32_t sink = 0;
    for (uint32_t y = 0; y < pic.height; ++y) {
        dt::RowARGB(pic, y, row.data());
        sink = sink + row[y % pic.width];
    }
    return 0;
}
