// The render-context service the off-screen bitmaps need: the depth and bitmap of the window's screen.
#include "graphics/render.h"

#include "plat/intuition.h"

UBYTE rc_ScreenDepth(struct RenderContext *rc, struct BitMap **out) {
    if (out) *out = nullptr;
    if (rc->rc_Flags & RC_PRINTING) return 12;
    struct Window *w = rc->rc_Window ? rc->rc_Window->wc_Window : nullptr;
    if (!w || !w->WScreen || !w->WScreen->RastPort.BitMap) return 0;
    struct BitMap *bm = w->WScreen->RastPort.BitMap;
    if (out) *out = bm;
    return UBYTE(GetBitMapAttr(bm, BMA_DEPTH));
}
