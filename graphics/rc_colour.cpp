// The render-context colour services: the document palette as 24-bit and 12-bit colours, and the one screen
// pen the speller's marks are drawn with.
#include "graphics/render.h"

#include "app/window.h"
#include "plat/stubs/qvshell.h"

ULONG rc_ColourRGB(struct RenderContext *rc, LONG n) {
    if (!rc || !rc->rc_Document || n < 0 || n > 15) return 0;
    return rc->rc_Document->ad_Prefs.dp_ColorPrefs.cp_Colors[n].ce_RGB & 0xFFFFFF;
}

ULONG rc_Colour12(struct RenderContext *rc, LONG n) {
    const ULONG c = rc_ColourRGB(rc, n);
    return ((c >> 12) & 0xF00) | ((c >> 8) & 0x0F0) | ((c >> 4) & 0x00F);
}

namespace {
struct PenInfo *penInfoOf(struct RenderContext *rc) {
    return rc->rc_Window ? rc->rc_Window->wc_DrawInfo : nullptr;
}
} // namespace

LONG rc_ObtainMarkPen(struct RenderContext *rc, ULONG rgb) {
    if (!rc) return -1;
    rgb &= 0xFFFFFF;
    if (rc->rc_MarkHeld && rc->rc_MarkRGB == rgb) return rc->rc_MarkPen;
    rc_ReleaseMarkPen(rc);
    struct PenInfo *pi = penInfoOf(rc);
    if (!pi) return -1;
    const LONG pen = ObtainRgbPen(pi, rgb, 0);
    if (pen < 0) return -1;
    rc->rc_MarkPen = pen;
    rc->rc_MarkRGB = rgb;
    rc->rc_MarkHeld = TRUE;
    return pen;
}

void rc_ReleaseMarkPen(struct RenderContext *rc) {
    if (!rc || !rc->rc_MarkHeld) return;
    if (struct PenInfo *pi = penInfoOf(rc)) ReleaseRgbPen(pi, rc->rc_MarkPen);
    rc->rc_MarkHeld = FALSE;
    rc->rc_MarkPen = -1;
}
