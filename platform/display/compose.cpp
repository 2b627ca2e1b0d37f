// Composition of a screen image for the headless display: layers compose the screen bitmap and the window
// layers' backing bitmaps in z-order; this file adds the screen lookup and pixel probes.
#include "intuition/internal.h"

#include "layers/layers_internal.h"
#include "plat/display.h"

#include <vector>

extern "C" BOOL rt_ComposeScreen(struct Screen *screen, ULONG *pixels, ULONG pitch) {
    using namespace rt::intui;
    if (!screen || !pixels) return FALSE;
    Guard g(Lock());
    ScreenRec *sr = RecOf(screen);
    if (!sr || !sr->li) return FALSE;
    rt::layers::composeLayerInfo(sr->li, reinterpret_cast<uint32_t *>(pixels), screen->Width, screen->Height, pitch);
    MenuComposeOverlay(sr, pixels, pitch);   // menus lie over everything
    return TRUE;
}

extern "C" ULONG rt_ScreenPixel(struct Screen *screen, LONG x, LONG y) {
    if (!screen || x < 0 || y < 0 || x >= screen->Width || y >= screen->Height) return 0xFFFFFFFFu;
    std::vector<ULONG> img(size_t(screen->Width) * screen->Height);
    if (!rt_ComposeScreen(screen, img.data(), ULONG(screen->Width) * 4)) return 0xFFFFFFFFu;
    return img[size_t(y) * screen->Width + x];
}
