// Frame images for gadgets the program makes (a bevelled box in the window's pens) and box outlines.
#include "toolkit/guiobj.h"

#include <algorithm>
#include <cstring>

namespace {

// One block: the Image, then its planes.
struct FrameBlock {
    struct Image image;
    UWORD data[1];
};

void setPixel(UWORD *data, LONG words, LONG height, LONG depth, LONG x, LONG y, ULONG pen) {
    for (LONG p = 0; p < depth; p++) {
        UWORD &w = data[p * words * height + y * words + x / 16];
        const UWORD bit = UWORD(0x8000u >> (x & 15));
        if (pen & (1u << p)) w |= bit;
        else w &= UWORD(~bit);
    }
}

} // namespace

// A w × h button bevel (kind 0x12): raised with bit 31 (shine above and left), else sunk; `selected` fills
// it with the fill pen, otherwise with the background. NULL for other kinds or an empty size.
extern "C" struct Image *qvs_CreateFrameImage(struct WinContext *wc, ULONG kind, LONG selected, LONG width,
                                              LONG height, struct QvShellBase *) {
    if ((kind & ~FRAME_RAISED) != FRAME_BUTTON || width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return nullptr;
    const qvs::Pens pens = qvs::PensOf(wc);
    const bool raised = (kind & FRAME_RAISED) != 0;
    const ULONG light = raised ? pens.shine : pens.shadow, dark = raised ? pens.shadow : pens.shine;
    const ULONG fill = selected ? pens.fill : pens.back;
    const ULONG top = std::max({light, dark, fill});
    LONG depth = 1;
    while (depth < 8 && (top >> depth)) depth++;
    const LONG words = (width + 15) / 16;
    const size_t bytes = offsetof(FrameBlock, data) + size_t(words) * size_t(height) * size_t(depth) * 2;
    auto *b = static_cast<FrameBlock *>(qvs::AllocClear(bytes));
    if (!b) return nullptr;
    for (LONG y = 0; y < height; y++)
        for (LONG x = 0; x < width; x++) {
            ULONG pen = fill;
            if (x == 0 || y == 0) pen = light;
            if ((x == width - 1 && y > 0) || (y == height - 1 && x > 0)) pen = dark;
            setPixel(b->data, words, height, depth, x, y, pen);
        }
    b->image.Width = WORD(width);
    b->image.Height = WORD(height);
    b->image.Depth = WORD(depth);
    b->image.ImageData = b->data;
    b->image.PlanePick = UBYTE((1u << depth) - 1);
    return &b->image;
}

extern "C" void qvs_FreeFrameImage(struct Image *image, struct QvShellBase *) {
    if (image) qvs::FreeBlock(reinterpret_cast<FrameBlock *>(image));
}

// The five points of a closed w × h outline from (0, 0), for a Border of five pairs.
extern "C" void qvs_SetBoxVectors(WORD *xy, LONG width, LONG height, struct QvShellBase *) {
    if (!xy) return;
    const WORD r = WORD(std::max<LONG>(width - 1, 0)), b = WORD(std::max<LONG>(height - 1, 0));
    const WORD points[10] = {0, 0, r, 0, r, b, 0, b, 0, 0};
    std::memcpy(xy, points, sizeof points);
}
