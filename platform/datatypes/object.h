// The picture object behind the datatypes calls: the decoded picture, the header and palette it answers, the
// bitmaps its layout made and the pens it holds on a screen.
#pragma once

#include "datatypes/picture.h"

#include "plat/graphics.h"

namespace dt {
constexpr uint32_t kObjectMagic = 0x44544F42;   // "DTOB"
}

// The record behind the public `Object *`.
struct DTObject {
    uint32_t magic = dt::kObjectMagic;
    dt::Format format = dt::Format::None;
    bool writable = false;             // an empty "jpeg" object: rows come in, a JPEG file goes out
    dt::Picture pic;
    struct BitMapHeader bmhd = {};     // what PDTA_BitMapHeader answers (a writable object's is the caller's to fill)
    struct ColorRegister cregs[256] = {};
    ULONG cregs32[768] = {};
    // settings
    bool remap = true;
    struct Screen *screen = nullptr;
    // what the layout made
    struct BitMap *bitmap = nullptr;   // the file's own values, planar (remapping off, up to 8 planes)
    PLANEPTR maskPlane = nullptr;      // ILBM masking 1, beside bitmap
    ULONG maskBytes = 0;
    struct BitMap *destBitmap = nullptr;   // remapped to the screen
    struct ColorMap *penMap = nullptr;     // the colour map pens were obtained from
    bool penHeld[256] = {};
    // the file's bytes when the source was a file
    uint8_t *fileBytes = nullptr;
    // rows written into a writable object (bmhd's size when they came)
    uint32_t *rows = nullptr;
    uint32_t rowsWidth = 0, rowsHeight = 0;
    struct DataTypeHeader typeHeader = {};
    struct DataType type = {};
};

namespace dt {

DTObject *ObjectOf(::Object *o);   // NULL unless it is one of ours

// layout.cpp
bool Layout(DTObject &o);
void FreeLayout(DTObject &o);
// pixels.cpp
IPTR ReadPixels(DTObject &o, const struct pdtBlitPixelArray &m);
IPTR WritePixels(DTObject &o, const struct pdtBlitPixelArray &m);
IPTR WriteObject(DTObject &o, const struct dtWrite &m);
void FreeRows(DTObject &o);

} // namespace dt
