// Drawing a document window's frame parts, and taking its gadgets off before a size change and putting them
// back, laid out for the new size, after it.
#include "app/attach.h"
#include "app/window.h"
#include "gui/bar.h"
#include "gui/layout.h"
#include "gui/strip.h"
#include "text/te.h"
#include "text/teda.h"

#include "pending/styles.h"
#include "pending/winparts.h"
#include "sections/ptab.h"

#include "plat/intuition.h"
#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

#include <initializer_list>

namespace {

// Draws the frame parts of a document window and carries them through a size change in two halves.
// ctm_SizePrepare takes the gadget groups off and puts plain bands in their place; ctm_SizeWin
// removes the bands, computes the layout anew, moves the objects and attaches them again.
// WINSTATE_SIZEPREPARED pairs the halves, so a second prepare or a lone finish does nothing.
// ad_SkipDraw links the finish to ctm_DrawMain, which leaves out parts already drawn.
struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

constexpr UWORD kRightBand = GFLG_RELRIGHT | GFLG_RELHEIGHT | GFLG_GADGIMAGE;    // 0x54
constexpr UWORD kBottomBand = GFLG_RELBOTTOM | GFLG_RELWIDTH | GFLG_GADGIMAGE;   // 0x2c

// A zeroed gadget over a band at the window's edge, added in front so the shell keeps the band while the
// window changes size.
void addBand(struct WinContext *wc, struct CTAppData *ad, int k, WORD left, WORD top, WORD width, WORD height,
             UWORD flags) {
    struct Gadget &g = ad->ad_SizeBands[k];
    // This also wipes the gadget's list link, so slot k must be out of the window's list by now;
    // ctm_SizeWin removes it before another prepare can come here.
    g = {};
    g.LeftEdge = left;
    g.TopEdge = top;
    g.Width = width;
    g.Height = height;
    g.Flags = flags;
    g.GadgetType = GTYP_BOOLGADGET;
    if (wc->wc_Window) AddGadget(wc->wc_Window, &g, 0);
    ad->ad_Banded |= UWORD(1 << k);
}

void setBox(APTR object, const struct WinBox &b) {
    if (!object) return;
    // Box edges are inclusive, hence the + 1 for the sizes: left 10 and right 19 make a width of
    // 10.
    const struct TagItem tags[] = {{GA_Left, IPTR(b.wb_Left)},
                                   {GA_Top, IPTR(b.wb_Top)},
                                   {GA_Width, IPTR(b.wb_Right - b.wb_Left + 1)},
                                   {GA_Height, IPTR(b.wb_Bottom - b.wb_Top + 1)},
                                   {TAG_END, 0}};
    SetGuiAttrsA(object, tags);
}

void scrollersRefresh(struct WinContext *wc, bool on) {
    for (struct ShellScroller *s : {wc->wc_VScroller, wc->wc_HScroller}) {
        if (!s) continue;
        if (on) s->ss_Flags |= SCROLLERF_REFRESH;
        else s->ss_Flags &= ~SCROLLERF_REFRESH;
    }
}

bool popupMode(const struct CTAppData *ad) { return ad->ad_Prefs.dp_DispPrefs.dsp_CommandStrip == 2; }

// The section tab strip when the window shows it, laid out.
const struct PageTabs *tabStrip(const struct CTAppData *ad) {
    const auto *tabs = static_cast<const struct PageTabs *>(ad->ad_PageTabs);
    // A hidden or absent strip gives null, which tabCount turns into 0 and addTabBands into no
    // bands.
    return tabs && ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs && tabs->pt_Shows ? tabs : nullptr;
}

LONG tabCount(const struct CTAppData *ad) {
    const struct PageTabs *tabs = tabStrip(ad);
    return tabs ? LONG(tabs->pt_TabsShown) + tabs->pt_SectionTabsShown : 0;
}

// The tab strip's bands: below its page frame to the window's right edge, and right of the frame from the
// strip's top to the window's bottom. A relative edge counts from the window's last row or column.
void addTabBands(struct WinContext *wc, struct CTAppData *ad) {
    const struct PageTabs *tabs = tabStrip(ad);
    struct Window *w = wc->wc_Window;
    if (!tabs || !w) return;
    const struct WinBox &b = tabs->pt_Box, &f = tabs->pt_FrameBox;
    const WORD h = WORD(b.wb_Bottom - f.wb_Bottom), width = WORD(b.wb_Right - f.wb_Right);
    // With the frame's bottom at 180 in a window 200 high, the top edge is -18, counted from row
    // 199: row 181, just below the frame. The width, minus the left edge, is added to the window's
    // width, so the band reaches the right edge.
    if (h > 0) addBand(wc, ad, 2, b.wb_Left, WORD(f.wb_Bottom + 2 - w->Height), WORD(-b.wb_Left), h, kBottomBand);
    if (width > 0) addBand(wc, ad, 3, WORD(f.wb_Right + 2 - w->Width), b.wb_Top, width, WORD(-b.wb_Top), kRightBand);
}

} // namespace

extern "C" void ctm_DrawMain(struct WinContext *wc) {
    rt_ReportCall("ctm_DrawMain", 0, IPTR(wc), 0, 0);
    struct CTAppData *ad = dataOf(wc);
    if (!ad || (ad->ad_WinState & WINSTATE_NOREDRAW)) return;
    const struct DisplayLayout &l = ad->ad_Layout;
    // a part a resize just drew is skipped once
    if (l.dl_StripPos) {
        // A count and not a flag: two growing resizes before a draw leave 2 and skip two draws. It
        // goes down only while the part is shown.
        if (ad->ad_SkipDraw[0]) ad->ad_SkipDraw[0]--;
        else bst_DrawStripBox(wc, ad);
    }
    if (l.dl_PanelShown) {
        if (ad->ad_SkipDraw[1]) ad->ad_SkipDraw[1]--;
        else bp_DrawPanelFrame(wc, ad);
    }
    if (l.dl_BarShown) {
        if (ad->ad_SkipDraw[2]) ad->ad_SkipDraw[2]--;
        else bar_DrawSeparator(wc);
    }
    rul_DrawRulers(wc, ad);
    ptab_Draw(wc);
    if (ad->ad_CurTE) tei_Redraw(ad->ad_CurTE);
}

extern "C" void ctm_SizePrepare(struct WinContext *wc, struct IntuiMessage *) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad || (ad->ad_WinState & WINSTATE_SIZEPREPARED)) return;
    ad->ad_WinState |= WINSTATE_SIZEPREPARED;
    ad->ad_Busy |= ADBUSY_BUSY;
    const struct DisplayLayout &l = ad->ad_Layout;
    const WORD rightBorder = wc->wc_Window ? wc->wc_Window->BorderRight : 0;
    const WORD bottomBorder = wc->wc_Window ? wc->wc_Window->BorderBottom : 0;
    WORD stripBandH = 0;
    // The return value tells whether the strip was really attached; without it there is no place
    // to hold and no band is added.
    if (dw_DetachGroups(wc, ad, ATTACH_STRIP)) {
        const struct WinBox &s = l.dl_StripRect;
        const WORD w = WORD(s.wb_Right - s.wb_Left + 1), h = WORD(s.wb_Bottom - s.wb_Top + 1);
        // Only strips at the right or bottom get a band. For a window 640 wide with a border of 18
        // and a strip of 40, the left edge is -57 from column 639: columns 582 to 621, right up to
        // the border.
        if (l.dl_StripPos == STRIP_RIGHT)
            addBand(wc, ad, 0, WORD(1 - (w + rightBorder)), s.wb_Top, w, WORD(-s.wb_Top), kRightBand);
        else if (l.dl_StripPos == STRIP_BOTTOM) {
            addBand(wc, ad, 0, s.wb_Left, WORD(1 - (h + bottomBorder)), WORD(-s.wb_Left), h, kBottomBand);
            stripBandH = h;
        }
    }
    if (dw_DetachGroups(wc, ad, ATTACH_BAR)) {
        const struct WinBox &b = l.dl_BarBox;
        const WORD h = WORD(b.wb_Bottom - b.wb_Top + 1);
        // The bar's band sits above a bottom strip's band. With a height of 400, border 10, strip
        // 40 and bar 12 the top is -61 from row 399, so the bar has rows 338 to 349 and the strip
        // starts at 350.
        addBand(wc, ad, 1, b.wb_Left, WORD(1 - (h + bottomBorder) - stripBandH), WORD(-b.wb_Left), h, kBottomBand);
    }
    addTabBands(wc, ad);
    if (dw_DetachGroups(wc, ad, ATTACH_PANEL) && popupMode(ad)) bp_DrawPopups(wc, ad);
    dw_DetachGroups(wc, ad, ATTACH_RULERS | ATTACH_SHELL | ATTACH_EDIT);
}

extern "C" void ctm_SizeWin(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad || !(ad->ad_WinState & WINSTATE_SIZEPREPARED)) return;
    ad->ad_WinState &= ~ULONG(WINSTATE_SIZEPREPARED);
    // The bits in ad_Banded, not the layout, tell which bands were added, since the layout is
    // about to be replaced.
    for (int k = 0; k < 4; k++)
        if (ad->ad_Banded & (1 << k)) {
            if (wc->wc_Window) RemoveGadget(wc->wc_Window, &ad->ad_SizeBands[k]);
            ad->ad_Banded &= UWORD(~(1 << k));
        }
    dw_AttachGroups(wc, ad, ATTACH_SHELL);
    UpdateWindowBox(wc);

    struct DisplayLayout &l = ad->ad_Layout;
    // l refers to the live layout, which com_InitDisplayData refills, so the old sizes and tab
    // count must be read before that call.
    const QUAD oldW = l.dl_EditW, oldH = l.dl_EditH;
    const LONG oldTabs = tabCount(ad);
    com_InitDisplayData(wc);
    // Growth in one direction is enough: 600 by 400 becoming 620 by 380 counts as grown.
    const bool grew = l.dl_EditW > oldW || l.dl_EditH > oldH;
    const WORD edit[4] = {l.dl_EditBox.wb_Left, l.dl_EditBox.wb_Top, l.dl_EditBox.wb_Right, l.dl_EditBox.wb_Bottom};
    teda_SizeEditGadget(ad, edit);

    if (l.dl_StripPos) {
        setBox(ad->ad_ToolStrip, l.dl_StripIconBox);
        struct Gadget &g = ad->ad_Strip.ss_Gadget.sgd_Gadget.sg_Gadget;
        g.LeftEdge = l.dl_StripBox.wb_Left;
        g.TopEdge = l.dl_StripBox.wb_Top;
    }
    if (l.dl_PanelShown && ad->ad_ToolBar) {
        if (popupMode(ad)) bp_LayoutPanel(wc, ad, 1);
        else setBox(ad->ad_ToolBar, l.dl_PanelBox);
    }
    if (l.dl_BarShown) setBox(ad->ad_ButtonBar, l.dl_BarIconBox);

    struct te *te = ad->ad_CurTE;
    // Taken before com_ResizeTEs changes the rectangle. Only width and height are kept, so a text
    // area that merely moved still counts as the same below.
    const WORD oldTE[2] = {WORD(te ? te->teRect[2] - te->teRect[0] : 0), WORD(te ? te->teRect[3] - te->teRect[1] : 0)};
    com_ResizeTEs(ad);
    // The refresh flag is down only while the scrollers take their new values; RefreshWindowFrame
    // then draws the border with its gadgets.
    scrollersRefresh(wc, false);
    UpdateWindowScrollers(wc);
    scrollersRefresh(wc, true);
    if (wc->wc_Window) RefreshWindowFrame(wc->wc_Window);

    const UWORD back = dw_AttachGroups(wc, ad, ATTACH_RULERS | ATTACH_STRIP | ATTACH_PANEL | ATTACH_BAR);
    if ((back & ATTACH_PANEL) && popupMode(ad)) bp_DrawVisiblePopups(wc, ad);

    const bool sameTE =
        !te || (te->teRect[2] - te->teRect[0] == oldTE[0] && te->teRect[3] - te->teRect[1] == oldTE[1]);
    // A changed number of tabs forces the full draw even when the text area kept its size.
    if (sameTE && tabCount(ad) == oldTabs) {
        // only the bars: the text did not move; a grown window redraws them again, so the next draw skips them
        if (l.dl_StripPos) {
            bst_DrawStripBox(wc, ad);
            if (grew) ad->ad_SkipDraw[0]++;
        }
        if (l.dl_PanelShown) {
            bp_DrawPanelFrame(wc, ad);
            if (grew) ad->ad_SkipDraw[1]++;
        }
        if (l.dl_BarShown) {
            bar_DrawSeparator(wc);
            if (grew) ad->ad_SkipDraw[2]++;
        }
        ptab_DrawPages(wc, 1);
    } else {
        ctm_DrawMain(wc);
    }
    // The edit gadget goes back last, after the drawing, and the busy flag set by ctm_SizePrepare
    // falls only then.
    dw_AttachGroups(wc, ad, ATTACH_EDIT);
    ad->ad_Busy &= UBYTE(~ADBUSY_BUSY);
}
