// The view's scrolling: offsets clamped to the document, the scrollers' knobs, the rulers' pixels moved with
// the text and only their exposed strips drawn again.
#include "app/scroll.h"
#include "app/window.h"
#include "text/te.h"
#include "text/tdraw.h"
#include "plat/calllog.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/layers.h"
#include "plat/stubs/qvshell.h"
#include "gui/bar.h"
#include "gui/bar.h"
#include "objects/objdoc.h"
#include "pending/objects.h"
#include "styles/rulers.h"
#include "sections/ptab.h"
#include "sections/sections.h"

namespace {

// Scrolls a text view along either axis. vs_ScrollBy clamps a request, sets the scroller's knob
// and passes on to vs_ScrollRaster, which moves the visible rulers and then the text; a move
// reported by the scroller itself enters through vs_ScrollerMove and skips the clamping.
// Throughout, an offset of -1 means that the axis stays where it is. The start and end hooks
// bracket a run of scrolling with caret and selection redraws.
struct CTAppData *dataOf(struct te *te) {
    return te && te->te_Window ? static_cast<struct CTAppData *>(te->te_Window->wc_Data) : nullptr;
}

// The scroller of an axis: the text edit's own, else the window's.
struct ShellScroller *scrollerOf(struct te *te, bool vertical) {
    // The text edit's own scroller serves one axis only. If its orientation does not match, the
    // window's scroller is used, and without a window the result is null, which setTop accepts.
    if (auto *own = static_cast<struct ShellScroller *>(te->te_Scroller))
        if ((own->ss_Orientation == 1) == vertical) return own;
    struct WinContext *wc = te->te_Window;
    return wc ? (vertical ? wc->wc_VScroller : wc->wc_HScroller) : nullptr;
}

void setTop(struct ShellScroller *s, LONG top) {
    if (!s) return;
    IPTR msg[2] = {RQM_SCROLLERTOP, IPTR(top)};
    DoShellMethodA(s, msg);
}

// One axis of vs_ScrollBy: the new offset, or -1 when it does not move.
LONG axis(LONG pos, LONG &d, LONG current, LONG total, LONG visible) {
    // A start of -1 means the current offset. With total 1000, visible 300, current 650 and d 100,
    // pos becomes 750 and is cut to 700, d becomes 50 and 700 is returned. A second call at 700
    // gives d 0 and returns -1.
    if (pos == -1) pos = current;
    const LONG max = total - visible > 0 ? total - visible : 0;
    pos += d;
    if (pos < 0) pos = 0;
    if (pos > max) pos = max;
    d = pos - current;
    return d ? pos : -1;
}

void rulerMove(struct WinContext *wc, struct CTAppData *ad, struct WinBox box, LONG d, LONG visible, bool vertical) {
    struct Window *w = wc->wc_Window;
    struct RastPort *rp = w ? w->RPort : nullptr;
    auto draw = [&](const struct WinBox *b, WORD partial) {
        if (vertical) rul_DrawVertRuler(wc, ad, b, 1, partial);
        else rul_DrawHorizRuler(wc, ad, b, 1, partial);
    };
    struct WinBox strip;
    switch (vs_RulerStrip(&box, d, visible, vertical, &strip)) {
    case VS_RULER_WHOLE: draw(&box, 0); return;
    case VS_RULER_SCROLL: break;
    default: return;
    }
    if (!rp) return;
    ScrollRaster(rp, vertical ? 0 : d, vertical ? d : 0, box.wb_Left, box.wb_Top, box.wb_Right, box.wb_Bottom);
    struct Layer *layer = w->WLayer;
    // ScrollRaster can leave damage where the layer was covered. The whole ruler is then added to
    // the damage and drawn between BeginRefresh and EndRefresh, as drawing there is clipped to the
    // damaged region.
    if (layer && (layer->Flags & LAYERREFRESH)) {
        struct Rectangle r = {box.wb_Left, box.wb_Top, box.wb_Right, box.wb_Bottom};
        if (layer->DamageList) OrRectRegion(layer->DamageList, &r);
        BeginRefresh(w);
        draw(&box, 0);
        EndRefresh(w, TRUE);
        return;
    }
    draw(&strip, 1);
}

}  // namespace

LONG vs_RulerStrip(const struct WinBox *box, LONG d, LONG visible, BOOL vertical, struct WinBox *strip) {
    if (d == 0) return VS_RULER_NONE;
    if ((d < 0 ? -d : d) >= visible) return VS_RULER_WHOLE;
    *strip = *box;
    // A positive d moves the pixels up or left and exposes the far edge. For rows 100 to 299, d 30
    // gives the strip 270 to 299, and d -30 gives 100 to 129.
    if (vertical) {
        if (d > 0) strip->wb_Top = WORD(box->wb_Bottom - d + 1);
        else strip->wb_Bottom = WORD(box->wb_Top - d - 1);
    } else {
        if (d > 0) strip->wb_Left = WORD(box->wb_Right - d + 1);
        else strip->wb_Right = WORD(box->wb_Left - d - 1);
    }
    return VS_RULER_SCROLL;
}

void vs_ScrollBy(struct te *te, LONG x, LONG y, LONG dx, LONG dy) {
    rt_ReportCall("vs_ScrollBy", 0, IPTR(te), IPTR(x), IPTR(y));
    if (!te) return;
    // Only a zero delta together with -1 leaves the axis out. An offset with delta 0 is an
    // absolute jump, for which axis() works out the distance.
    if (!(dx == 0 && x == -1)) {
        x = axis(x, dx, *te->teLftValPtr, *te->teTotWdPtr, *te->teDspWdPtr);
        if (x != -1) setTop(scrollerOf(te, false), x);
    }
    if (!(dy == 0 && y == -1)) {
        y = axis(y, dy, *te->teTopValPtr, *te->teTotHtPtr, *te->teDspHtPtr);
        if (y != -1) setTop(scrollerOf(te, true), y);
    }
    vs_ScrollRaster(te, x, y, dx, dy);
}

void vs_ScrollRaster(struct te *te, LONG x, LONG y, LONG dx, LONG dy) {
    struct WinContext *wc = te->te_Window;
    struct CTAppData *ad = dataOf(te);
    if (wc && ad) {
        // ScrollRaster fills the space it vacates with the background pen.
        if (wc->wc_Window && wc->wc_Window->RPort)
            SetBPen(wc->wc_Window->RPort, wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[0] : 0);
        const struct DisplayLayout &dl = ad->ad_Layout;
        if (ad->ad_RulerMode == 1 && y != -1) {
            struct WinBox box = dl.dl_VRulerBox;
            if (ad->ad_Prefs.dp_DispPrefs.dsp_RulerStyle == 0) box.wb_Right--;
            *te->teTopValPtr = y;
            rulerMove(wc, ad, box, dy, *te->teDspHtPtr, true);
        }
        if (ad->ad_RulerMode != 2 && x != -1) {
            struct WinBox box = {dl.dl_HRulerMarkBox.wb_Left, dl.dl_HRulerMarkBox.wb_Top, dl.dl_HRulerScaleBox.wb_Right,
                                 WORD(dl.dl_HRulerScaleBox.wb_Bottom - 1)};
            *te->teLftValPtr = x;
            rulerMove(wc, ad, box, dx, *te->teDspWdPtr, false);
        }
    }
    tei_ScrollRect(te, x, y, dx, dy);
    // ad_ViewScrolled is set by vs_ScrollStartHook. A non-null ad also implies a window, so wc can
    // be used here.
    if (ad && ad->ad_ViewScrolled) {
        if (ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs) {
            const LONG first = ad->ad_CurTE ? ad->ad_CurTE->te_FirstPage : te->te_FirstPage;
            ptab_GoToPage(wc, bar_GetCaretPage(ad, 0) - first);
        }
        bar_UpdateStatus(wc, 7, 1);
    }
}

void vs_ScrollerMove(struct ShellScroller *s, LONG offset, LONG delta) {
    auto *te = static_cast<struct te *>(s->ss_UserData);
    if (!te) return;
    // The idle axis gets -1 and delta 0, so its ruler is left alone.
    if (s->ss_Orientation == 1) vs_ScrollRaster(te, -1, offset, 0, delta);
    else vs_ScrollRaster(te, offset, -1, delta, 0);
}

void vs_ScrollStartHook(struct ShellScroller *s) {
    auto *te = static_cast<struct te *>(s->ss_UserData);
    struct CTAppData *ad = dataOf(te);
    if (!te) return;
    if (ad) ad->ad_ViewScrolled = 1;
    tcr_ToggleInsertCaret(te);
    if (ad) gob_app_RedrawSelection(ad);
}

void vs_ScrollEndHook(struct ShellScroller *s) {
    auto *te = static_cast<struct te *>(s->ss_UserData);
    struct CTAppData *ad = dataOf(te);
    if (!te) return;
    // Matches the toggle in vs_ScrollStartHook; the caret position is worked out again last, once
    // scrolling is over.
    tcr_ToggleInsertCaret(te);
    if (ad) gob_app_RedrawSelection(ad);
    tcr_UpdateCaretXY(te);
}
