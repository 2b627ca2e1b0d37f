// Composition of a screen image: the screen bitmap, then each window layer's backing bitmap from the back
// to the front, pens looked up in the screen's colours (planar and LUT8) or taken as they are (XRGB).
#include "intuition/internal.h"

#include "graphics/gfx_internal.h"
#include "plat/display.h"

#include <vector>

namespace {

void paint(const struct BitMap *bm, const struct ColorMap *cm, LONG ox, LONG oy, LONG w, LONG h, ULONG *pixels,
           ULONG pitch, LONG sw, LONG sh) {
    rt::gfx::Surface s;
    if (!rt::gfx::surfaceOf(bm, s)) return;
    const struct ColorMap *map = s.cm ? s.cm : cm;
    for (LONG y = 0; y < h && y < s.h; y++) {
        const LONG dy = oy + y;
        if (dy < 0 || dy >= sh) continue;
        ULONG *row = reinterpret_cast<ULONG *>(reinterpret_cast<UBYTE *>(pixels) + size_t(pitch) * dy);
        for (LONG x = 0; x < w && x < s.w; x++) {
            const LONG dx = ox + x;
            if (dx < 0 || dx >= sw) continue;
            const uint32_t v = s.get(int(x), int(y));
            row[dx] = s.kind == rt::gfx::Kind::Xrgb ? v : rt::gfx::penColor(map, v);
        }
    }
}

} // namespace

extern "C" BOOL rt_ComposeScreen(struct Screen *screen, ULONG *pixels, ULONG pitch) {
    using namespace rt::intui;
    if (!screen || !pixels) return FALSE;
    Guard g(Lock());
    ScreenRec *sr = RecOf(screen);
    if (!sr) return FALSE;
    const LONG sw = screen->Width, sh = screen->Height;
    struct ColorMap *cm = screen->ViewPort.ColorMap;
    paint(sr->bm, cm, 0, 0, sw, sh, pixels, pitch, sw, sh);
    std::vector<struct Layer *> order;
    for (struct Layer *l = sr->li ? sr->li->top_layer : nullptr; l; l = l->back) order.push_back(l);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        struct Layer *l = *it;
        if (!l->BitMap) continue;
        paint(l->BitMap, cm, l->bounds.MinX, l->bounds.MinY, l->bounds.MaxX - l->bounds.MinX + 1,
              l->bounds.MaxY - l->bounds.MinY + 1, pixels, pitch, sw, sh);
    }
    return TRUE;
}

extern "C" ULONG rt_ScreenPixel(struct Screen *screen, LONG x, LONG y) {
    if (!screen || x < 0 || y < 0 || x >= screen->Width || y >= screen->Height) return 0xFFFFFFFFu;
    std::vector<ULONG> img(size_t(screen->Width) * screen->Height);
    if (!rt_ComposeScreen(screen, img.data(), ULONG(screen->Width) * 4)) return 0xFFFFFFFFu;
    return img[size_t(y) * screen->Width + x];
}
