// The pointer's marks on the rulers: dotted lines drawn in complement, so that the same call takes them away.
#include "styles/rulers.h"

#include "app/window.h"
#include "plat/calllog.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "text/te.h"

namespace {

// Draws the pointer's position as a dotted line across each visible ruler, one pixel inside the
// ruler's edges. A coordinate outside the text rectangle leaves out its own line only. Drawing and
// erasing share this routine and must meet the same pixels and layout, so a mark has to be erased
// before the rulers move or are repainted.
void marks(struct WinContext *wc, LONG x, LONG y) {
    struct CTAppData *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad || ad->ad_RulerMode == 2 || !wc->wc_Window || !wc->wc_Window->RPort) return;
    struct te *te = rul_PageTE(ad);
    if (!te) return;
    struct RastPort rp = *wc->wc_Window->RPort;
    SetDrMd(&rp, COMPLEMENT);
    const struct DisplayLayout &dl = ad->ad_Layout;
    const struct WinBox &s = dl.dl_HRulerScaleBox, &v = dl.dl_VRulerBox;
    if (x + 1 >= te->teRect[0] && x + 1 <= te->teRect[2] && s.wb_Bottom - 1 > s.wb_Top + 1) {
        SetDrPt(&rp, 0xAAAA);
        Move(&rp, x + 1, s.wb_Top + 1);
        Draw(&rp, x + 1, s.wb_Bottom - 1);
    }
    if (ad->ad_RulerMode == 1 && y >= te->teRect[1] && y <= te->teRect[3] && v.wb_Right - 1 > v.wb_Left + 1) {
        SetDrPt(&rp, 0xAAAA);
        Move(&rp, v.wb_Left + 1, y);
        Draw(&rp, v.wb_Right - 1, y);
    }
}

}  // namespace

// The position is not stored here; the caller keeps it in the document for the erase.
void rul_DrawCaretMarks(struct WinContext *wc, LONG x, LONG y) {
    rt_ReportCall("rul_DrawCaretMarks", 0, IPTR(wc), IPTR(x), IPTR(y));
    marks(wc, x, y);
}

void rul_EraseCaretMarks(struct WinContext *wc, struct CTAppData *ad) {
    rt_ReportCall("rul_EraseCaretMarks", 0, IPTR(wc), IPTR(ad), 0);
    if (!ad || ad->ad_RulerMarkerX == -1) return;
    const LONG x = ad->ad_RulerMarkerX, y = ad->ad_RulerMarkerY;
    // Reset first, so a repeated erase does not bring the mark back.
    ad->ad_RulerMarkerX = -1;
    marks(wc, x, y);
}
