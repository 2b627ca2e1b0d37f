// The render context's screen pens for document colours: the 16 fixed greys and the colour cube, a pen for
// every 12-bit colour, obtained through the window's screen pens.
#include "graphics/render.h"

#include "plat/stubs/qvshell.h"

namespace {
constexpr ULONG kCubeBytes = 4096 * sizeof(ULONG);
// Coarse steps first, so a screen short of pens has them.
constexpr UBYTE kGreyOrder[16] = {0, 5, 10, 15, 2, 7, 12, 4, 9, 14, 3, 8, 13, 1, 6, 11};
// Odd steps by screen depth 1..8: each visits all 4096 colours once, spread over the cube while pens last.
constexpr UWORD kCubeStep[8] = {0x779, 0xC39, 0x31B, 0x86B, 0x597, 0x861, 0x23, 0x31};

struct PenInfo *penInfoOf(struct RenderContext *rc) {
    return rc->rc_Window ? rc->rc_Window->wc_DrawInfo : nullptr;
}

void release(struct PenInfo *pi, ULONG pen) {
    if (LONG(pen) >= 0) ReleaseRgbPen(pi, LONG(pen));
}
} // namespace

BOOL rc_ObtainFixedPens(struct RenderContext *rc) {
    struct PenInfo *pi = penInfoOf(rc);
    if (!pi || (rc->rc_Flags & RC_FIXEDPENS)) return FALSE;
    rc->rc_Flags |= RC_FIXEDPENS;
    BOOL changed = FALSE;
    for (UBYTE level : kGreyOrder) {
        const ULONG pen = ULONG(ObtainRgbPen(pi, ULONG(level) * 0x111111, 0));
        if (pen != rc->rc_FixedPens[level]) changed = TRUE;
        rc->rc_FixedPens[level] = pen;
    }
    return changed;
}

void rc_ReleaseFixedPens(struct RenderContext *rc) {
    if (!(rc->rc_Flags & RC_FIXEDPENS)) return;
    rc->rc_Flags &= ~RC_FIXEDPENS;
    struct PenInfo *pi = penInfoOf(rc);
    if (!pi) return;
    for (int k = 15; k >= 0; k--) release(pi, rc->rc_FixedPens[k]);
}

BOOL rc_ObtainCubePens(struct RenderContext *rc) {
    if (!rc->rc_CubePens || (rc->rc_Flags & RC_CUBEPENS)) return FALSE;
    struct PenInfo *pi = penInfoOf(rc);
    const UBYTE depth = rc_ScreenDepth(rc, nullptr);
    if (!pi || depth < 1 || depth > 8) return FALSE;
    const UWORD step = kCubeStep[depth - 1];
    BOOL changed = FALSE;
    ULONG c = 0;
    for (int k = 0; k < 4096; k++) {
        const ULONG pen = ULONG(ObtainRgbPen(pi, Rgb12ToRgb24(c), 0));
        if (pen != rc->rc_CubePens[c]) changed = TRUE;
        rc->rc_CubePens[c] = pen;
        c = (c + step) & 0xFFF;
    }
    rc->rc_CubeStep = step;
    rc->rc_Flags |= RC_CUBEPENS;
    return changed;
}

void rc_ReleaseCubePens(struct RenderContext *rc) {
    // released with the walk they were obtained with, whatever the depth is now (printing answers 12)
    if (!(rc->rc_Flags & RC_CUBEPENS)) return;
    rc->rc_Flags &= ~RC_CUBEPENS;
    struct PenInfo *pi = penInfoOf(rc);
    if (!pi || !rc->rc_CubePens) return;
    ULONG c = 0;
    for (int k = 0; k < 4096; k++) {
        c = (c - rc->rc_CubeStep) & 0xFFF;
        release(pi, rc->rc_CubePens[c]);
    }
}

BOOL rc_ObtainPens(struct RenderContext *rc) {
    if (!rc || rc->rc_PenUseCount++ != 0) return FALSE;
    if (!rc->rc_CubePens) {
        rc->rc_CubePens = static_cast<ULONG *>(rc_Alloc(rc, kCubeBytes, 0));
        if (!rc->rc_CubePens) return FALSE;
        for (int c = 0; c < 4096; c++) rc->rc_CubePens[c] = ULONG(-1);
    }
    BOOL changed;
    const UWORD mode = rc_ShadingMode(rc);
    if (mode != 0 && mode != 1) {
        changed = rc_ObtainCubePens(rc);
    } else {
        changed = rc_ObtainFixedPens(rc);
        if (rc->rc_Flags & RC_FIXEDPENS)
            for (ULONG c = 0; c < 4096; c++)
                rc->rc_CubePens[c] = rc->rc_FixedPens[(rc_Grey(rc, Rgb12ToRgb24(c)) & 0xFF) >> 4];
    }
    if (changed) rc->rc_Flags |= RC_PENSCHANGED;
    return changed;
}

void rc_ReleasePens(struct RenderContext *rc) {
    // a release with nothing held changes nothing (the count would wrap and no obtain would work again)
    if (!rc || rc->rc_PenUseCount == 0) return;
    if (--rc->rc_PenUseCount != 0) return;
    rc_ReleaseFixedPens(rc);
    rc_ReleaseCubePens(rc);
}

void rc_FreePens(struct RenderContext *rc) {
    if (!rc || !rc->rc_CubePens) return;
    rc_ReleaseFixedPens(rc);
    rc_ReleaseCubePens(rc);
    rc_Free(rc, rc->rc_CubePens, kCubeBytes);
    rc->rc_CubePens = nullptr;
    rc->rc_PenUseCount = 0;
}
