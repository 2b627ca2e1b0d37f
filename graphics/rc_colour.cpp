// The render-context colour services: the document palette as 24-bit and 12-bit colours, and the one screen
// pen the speller's marks are drawn with.
#include "graphics/render.h"

#include "app/window.h"
#include "plat/stubs/qvshell.h"

#include <cctype>

// Yields 0 when there is no context or document or n is outside 0 to 15, which a caller cannot
// tell from a black palette entry.
ULONG rc_ColourRGB(struct RenderContext *rc, LONG n) {
    if (!rc || !rc->rc_Document || n < 0 || n > 15) return 0;
    return rc->rc_Document->ad_Prefs.dp_ColorPrefs.cp_Colors[n].ce_RGB & 0xFFFFFF;
}

ULONG rc_Colour12(struct RenderContext *rc, LONG n) {
    const ULONG c = rc_ColourRGB(rc, n);
    // Keeps the high four bits of each channel and packs them together: 0x12ABEF gives 0x100,
    // 0x0A0 and 0x00E, so 0x1AE.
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
    // Asking again for the colour already held obtains nothing new, so one release is enough
    // however often it was asked for.
    if (rc->rc_MarkHeld && rc->rc_MarkRGB == rgb) return rc->rc_MarkPen;
    // The old pen goes back before the new one is asked for. If that then fails, the context holds
    // no pen and the earlier number must not be drawn with.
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
    // The pen is returned through the window's PenInfo, so this must run while rc_Window is still
    // the window it was obtained from.
    if (struct PenInfo *pi = penInfoOf(rc)) ReleaseRgbPen(pi, rc->rc_MarkPen);
    rc->rc_MarkHeld = FALSE;
    rc->rc_MarkPen = -1;
}

CONST_STRPTR rc_ColourName(struct RenderContext *rc, LONG n) {
    if (!rc || !rc->rc_Document || n < 0 || n > 15) return nullptr;
    return rc->rc_Document->ad_Prefs.dp_ColorPrefs.cp_Colors[n].ce_Name;
}

namespace {
// A name read from a document may fill all 16 bytes of its field without a NUL: it ends there.
bool nameIs(const char (&field)[16], CONST_STRPTR name) {
    for (int i = 0; i < 16; i++) {
        const int a = tolower(static_cast<unsigned char>(field[i]));
        const int b = tolower(static_cast<unsigned char>(name[i]));
        if (a != b) return false;
        if (!a) return true;
    }
    // All 16 characters matched without a NUL, so the name matches only if it ends here too.
    return name[16] == '\0';
}
} // namespace

LONG rc_FindColour(struct RenderContext *rc, CONST_STRPTR name) {
    if (!rc || !rc->rc_Document || !name) return -1;
    for (LONG n = 0; n < 16; n++)
        if (nameIs(rc->rc_Document->ad_Prefs.dp_ColorPrefs.cp_Colors[n].ce_Name, name)) return n;
    return -1;
}

UWORD rc_ShadingMode(struct RenderContext *rc) {
    // Without a document the mode is 2, which rc_Grey treats as leaving colours unchanged.
    return (rc && rc->rc_Document) ? UWORD(rc->rc_Document->ad_Prefs.dp_DispPrefs.dsp_Shading) : 2;
}

ULONG rc_Grey(struct RenderContext *rc, ULONG rgb) {
    const ULONG r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    ULONG level;
    switch (rc_ShadingMode(rc)) {
    // The weights add up to 128, so the shift by 7 keeps white at 255; pure red gives 38 * 255 >>
    // 7 = 75.
    case 0: level = (38 * r + 76 * g + 14 * b) >> 7; break;
    case 1: level = r > g ? (r > b ? r : b) : (g > b ? g : b); break;
    default: return rgb;
    }
    return level * 0x010101;
}

ULONG rc_Grey12(struct RenderContext *rc, ULONG rgb12) { return rc_Grey(rc, Rgb12ToRgb24(rgb12)); }
