// The scale a document window draws at.
#include "app/display.h"
#include "app/window.h"

extern "C" void dw_DisplayScale(WORD resX, WORD resY, WORD zoom, BOOL interlaced, WORD *scaleX, WORD *scaleY) {
    // a zoom of 0 (an older display record) or a resolution of 0 would make every scale 0, a divisor later
    LONG z = zoom > 0 ? zoom : 20;
    LONG h = LONG(resX) * z / 20;
    LONG d = 20;
    if (!interlaced) {
        if (z <= 10) d = 40;
        else if (z >= 40) z /= 2;
    }
    LONG v = LONG(resY) * z / d;
    *scaleX = WORD(h < 1 ? 1 : h > 0x7FFF ? 0x7FFF : h);
    *scaleY = WORD(v < 1 ? 1 : v > 0x7FFF ? 0x7FFF : v);
}

extern "C" void dw_ComputeDisplayScale(struct WinContext *wc) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    const struct DispPrefs &dp = ad->ad_Prefs.dp_DispPrefs;
    dw_DisplayScale(dp.dsp_DpiX, dp.dsp_DpiY, ad->ad_Zoom, wc->wc_GUI.gui_Interlaced != 0, &ad->ad_DisplayScale[0],
                    &ad->ad_DisplayScale[1]);
}
