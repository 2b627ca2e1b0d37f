// The window's calls of its section tab strip. The strip (sections' library) fills its record's table when it
// is made; until then every call answers nothing, so the window works the same without a strip.
#include "sections/ptab.h"
#include "app/window.h"
#include "text/te.h"
#include "plat/calllog.h"

namespace {

struct PageTabs *stripOf(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    auto *tabs = ad ? static_cast<struct PageTabs *>(ad->ad_PageTabs) : nullptr;
    return tabs && tabs->pt_Ops ? tabs : nullptr;
}

} // namespace

extern "C" {

void ptab_Free(APTR p) {
    auto *tabs = static_cast<struct PageTabs *>(p);
    if (tabs && tabs->pt_Ops) tabs->pt_Ops->pto_Free(tabs);
}

void ptab_Size(struct WinContext *wc, WORD *width, WORD *height) {
    WORD w = 0, h = 0;
    if (struct PageTabs *tabs = stripOf(wc)) {
        w = 122;
        h = WORD(102 + tabs->pt_RowH - (tabs->pt_Border ? 0 : 48));
    }
    if (width) *width = w;
    if (height) *height = h;
}

void ptab_Layout(APTR p, struct WinBox *box, LONG mode) {
    rt_ReportCall("ptab_Layout", 0, IPTR(p), IPTR(box), IPTR(mode));
    auto *tabs = static_cast<struct PageTabs *>(p);
    if (tabs && tabs->pt_Ops && box) tabs->pt_Ops->pto_Layout(tabs, box, mode);
}

// With the strip's options on, the callers leave the text's redraw to the refresh: the view is brought up to
// date here whether the window has a strip or not.
void ptab_Refresh(struct WinContext *wc) {
    rt_ReportCall("ptab_Refresh", 0, IPTR(wc), 0, 0);
    if (struct PageTabs *tabs = stripOf(wc)) tabs->pt_Ops->pto_Refresh(tabs);
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (ad && ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs && ad->ad_CurTE && wc->wc_Window) tei_Redraw(ad->ad_CurTE);
}

void ptab_Relayout(struct WinContext *wc) {
    rt_ReportCall("ptab_Relayout", 0, IPTR(wc), 0, 0);
    if (struct PageTabs *tabs = stripOf(wc)) tabs->pt_Ops->pto_Relayout(tabs);
}

void ptab_GoToPage(struct WinContext *wc, LONG page) {
    rt_ReportCall("ptab_GoToPage", 0, IPTR(wc), IPTR(page), 0);
    if (struct PageTabs *tabs = stripOf(wc)) tabs->pt_Ops->pto_GoToPage(tabs, page);
}

void ptab_Click(struct WinContext *wc, struct IntuiMessage *im) {
    if (struct PageTabs *tabs = stripOf(wc); tabs && im) tabs->pt_Ops->pto_Click(tabs, im);
}

void ptab_Forget(struct WinContext *wc) {
    if (struct PageTabs *tabs = stripOf(wc)) tabs->pt_Ops->pto_Forget(tabs);
}

void ptab_Draw(struct WinContext *wc) {
    if (struct PageTabs *tabs = stripOf(wc)) tabs->pt_Ops->pto_Draw(tabs);
}

BOOL ptab_ViewMoved(struct WinContext *wc) {
    struct PageTabs *tabs = stripOf(wc);
    if (!tabs || !tabs->pt_ViewMoved) return FALSE;
    tabs->pt_ViewMoved = 0;
    return TRUE;
}

LONG ptab_DrawPages(struct WinContext *wc, WORD clear) {
    struct PageTabs *tabs = stripOf(wc);
    return tabs ? tabs->pt_Ops->pto_DrawPages(tabs, clear) : 0;
}

} // extern "C"
