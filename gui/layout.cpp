// The document window's boxes from its inner box, the display settings and the picture sizes.
#include "gui/layout.h"
#include "app/window.h"
#include "app/shared.h"
#include "plat/intuition.h"
#include "plat/graphics.h"
#include "sections/ptab.h"
#include "sections/sections.h"

namespace {

// Works out where the strip, tool bar panel, button bar, rulers and edit area of a document window
// go. com_InitDisplayData collects the picture and font sizes through sizesOf, then places one
// part after another inside the inner box and stores the results in the document's DisplayLayout.
// The order matters, because later steps use the strip rectangle, ruler height and side ruler
// width found before them. Boxes include both their edges, so a width is right minus left plus
// one.
struct Sizes {
    WORD w = 0, h = 0;        // one button picture
    WORD iconH = 0;           // one icon picture (the rulers' markers)
    WORD textH = 0;           // the ruler font
    WORD borderTop = 0;
    bool laced = false;
};

// Without shared data the picture sizes stay 0 and the layout is still computed from the window
// alone.
Sizes sizesOf(struct WinContext *wc) {
    Sizes s;
    auto *app = wc->wc_App;
    auto *shared = app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
    if (shared) {
        s.w = WORD(shared->as_ButtonImages.ImgWidth);
        s.h = WORD(shared->as_ButtonImages.ImgHeight);
        s.iconH = WORD(shared->as_IconImages.ImgHeight);
        if (shared->as_RulerFont) s.textH = WORD(shared->as_RulerFont->tf_YSize);
    }
    if (wc->wc_Window) {
        s.borderTop = wc->wc_Window->BorderTop;
        // The window's current font height stands in when there is no ruler font or its height is
        // 0.
        if (!s.textH && wc->wc_Window->RPort) s.textH = WORD(wc->wc_Window->RPort->TxHeight);
    }
    s.laced = wc->wc_GUI.gui_Interlaced != 0;
    return s;
}

// Callers add up in LONG; the result is cut to WORD only here.
inline struct WinBox box(LONG l, LONG t, LONG r, LONG b) {
    return {WORD(l), WORD(t), WORD(r), WORD(b)};
}

}  // namespace

// A top strip covers H + 5 rows, a bottom strip H + 4 rows and a side strip W + 4 columns;
// com_InitDisplayData skips the same amounts, so change both together. An unknown position leaves
// *r as it was.
void com_CalcBStripRect(struct WinContext *wc, struct WinBox *r, WORD position) {
    const Sizes s = sizesOf(wc);
    const struct WinBox &in = wc->wc_InnerBox;
    switch (position) {
    case STRIP_TOP: *r = box(in.wb_Left, s.borderTop, in.wb_Right, s.borderTop + s.h + 4); break;
    case STRIP_LEFT: *r = box(in.wb_Left, s.borderTop, in.wb_Left + s.w + 3, in.wb_Bottom); break;
    case STRIP_RIGHT: *r = box(in.wb_Right - s.w - 3, s.borderTop, in.wb_Right, in.wb_Bottom); break;
    case STRIP_BOTTOM: *r = box(in.wb_Left, in.wb_Bottom - s.h - 3, in.wb_Right, in.wb_Bottom); break;
    default: break;
    }
}

BOOL com_RectsEqual(const struct WinBox *a, const struct WinBox *b) {
    return a->wb_Left == b->wb_Left && a->wb_Top == b->wb_Top && a->wb_Right == b->wb_Right &&
           a->wb_Bottom == b->wb_Bottom;
}

// Lines the framed rulers up with the edit box, so it has to run once that box is final. Other
// ruler styles keep the boxes they were given.
void com_AdjNLRulers(struct CTAppData *ad) {
    if (ad->ad_Prefs.dp_DispPrefs.dsp_RulerStyle != 1) return;
    struct DisplayLayout &dl = ad->ad_Layout;
    if (ad->ad_RulerMode == 1) {
        dl.dl_VRulerBox.wb_Top = dl.dl_EditBox.wb_Top;
        dl.dl_VRulerBox.wb_Bottom = dl.dl_EditBox.wb_Bottom;
    }
    if (ad->ad_RulerMode != 2) {
        dl.dl_HRulerMarkBox.wb_Left = dl.dl_HRulerScaleBox.wb_Left = dl.dl_EditBox.wb_Left;
        dl.dl_HRulerMarkBox.wb_Right = dl.dl_HRulerScaleBox.wb_Right = dl.dl_EditBox.wb_Right;
    }
}

// Writes only the boxes of parts that are shown; the others keep their former contents, so check
// dl_PanelShown, dl_BarShown, dl_StripPos and dl_RulerMode before using one. Needs wc_Data and
// wc_InnerBox set beforehand. The pointer returned leads into the document's own layout and is not
// to be freed.
struct WinBox *com_InitDisplayData(struct WinContext *wc) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct DisplayLayout &dl = ad->ad_Layout;
    const struct DispPrefs &dp = ad->ad_Prefs.dp_DispPrefs;
    const Sizes s = sizesOf(wc);
    const LONG W = s.w, H = s.h;
    const struct WinBox &in = wc->wc_InnerBox;
    const WORD pos = dp.dsp_StripPos;
    const bool panel = dp.dsp_CommandShown == 1, bar = dp.dsp_InfoStrip == 1, framed = dp.dsp_RulerStyle == 1;
    const WORD mode = ad->ad_RulerMode;
    const bool top = pos == STRIP_TOP, left = pos == STRIP_LEFT, right = pos == STRIP_RIGHT,
               bottom = pos == STRIP_BOTTOM;

    // 1. the strip
    com_CalcBStripRect(wc, &dl.dl_StripRect, pos);
    const struct WinBox S = dl.dl_StripRect;
    if (top || left) dl.dl_StripBox = box(S.wb_Left, S.wb_Top + 1, S.wb_Left + W + 1, S.wb_Top + H + 2);
    if (top) {
        dl.dl_StripIconBox = box(dl.dl_StripBox.wb_Right + 2, S.wb_Top + 1, S.wb_Right - 1, S.wb_Top + 1 + H + 1);
        dl.dl_StripIconW = dl.dl_StripIconBox.wb_Right - dl.dl_StripIconBox.wb_Left + 1;
        dl.dl_StripIconH = H + 2;
    } else if (left || right) {
        if (right) dl.dl_StripBox = box(S.wb_Right - W - 1, S.wb_Top + 1, S.wb_Right, S.wb_Top + H + 2);
        const LONG l = dl.dl_StripBox.wb_Left;
        dl.dl_StripIconBox = box(l, S.wb_Top + H + 3 + (s.laced ? 1 : 0), l + W + 1, S.wb_Bottom);
        if (right) dl.dl_StripIconBox.wb_Right = S.wb_Right;
        dl.dl_StripIconW = W + 2;
        dl.dl_StripIconH = dl.dl_StripIconBox.wb_Bottom - dl.dl_StripIconBox.wb_Top + 1;
    } else if (bottom) {
        dl.dl_StripBox = box(S.wb_Left, S.wb_Bottom - H - 1, S.wb_Left + W + 1, S.wb_Bottom);
        dl.dl_StripIconBox = box(dl.dl_StripBox.wb_Right + 2, dl.dl_StripBox.wb_Top, S.wb_Right, dl.dl_StripBox.wb_Bottom);
        dl.dl_StripIconW = S.wb_Right - (dl.dl_StripBox.wb_Right + 2) + 1;
        dl.dl_StripIconH = H + 2;
    }

    // A side strip narrows everything placed after it, the panel and bar included.
    const LONG sideL = in.wb_Left + (left ? W + 4 : 0);
    const LONG sideR = in.wb_Right - (right ? W + 4 : 0);

    // 2. the tool bar panel
    if (panel) {
        const LONG pt = s.borderTop + (top ? H + 5 : 0);
        dl.dl_PanelBox = box(sideL, pt, sideR, pt + H + 4);
        dl.dl_PanelButtonBox = box(sideL, pt + 1, sideL + W + 1, pt + 1 + H + 1);
        dl.dl_PanelIconBox = box(dl.dl_PanelButtonBox.wb_Right + 2, pt + 1, sideR, pt + 1 + H + 1);
        dl.dl_PanelIconW = sideR - (dl.dl_PanelButtonBox.wb_Right + 2) + 1;
        dl.dl_PanelIconH = H + 2;
    }

    // 3. the button bar
    if (bar) {
        // With a bottom strip the bar's last row is also the strip's first. For H = 16 and an
        // inner bottom of 199, the strip covers rows 180 to 199 and the bar 161 to 180. The shared
        // row is why lowBottom adds 1 back, giving 160, the row just above the bar.
        const LONG bt = in.wb_Bottom - H - 3 - (bottom ? H + 3 : 0);
        dl.dl_BarBox = box(sideL, bt, sideR, bt + H + 3);
        dl.dl_BarIconBox = box(sideL, dl.dl_BarBox.wb_Bottom - H - 1, sideR, dl.dl_BarBox.wb_Bottom);
        dl.dl_BarIconW = dl.dl_BarIconBox.wb_Right - dl.dl_BarIconBox.wb_Left + 1;
        dl.dl_BarIconH = dl.dl_BarIconBox.wb_Bottom - dl.dl_BarIconBox.wb_Top + 1;
    }

    // 4. the ruler height: the markers' picture, then the scale's text
    const LONG m = s.iconH + (s.laced ? 0 : 1);
    // The scale gets 1.8 times the text height, rounded down: 11 rows of text give 19.
    LONG rh = m + LONG(s.textH) * 180 / 100;

    // 5. the content top
    const LONG T = s.borderTop + (top ? H + 5 : 0) + (panel ? H + 5 : 0);

    // the bottom the side ruler and the edit area share
    const LONG lowBottom = in.wb_Bottom - (bottom ? H + 4 : 0) - (bar ? H + 4 : 0) + ((bottom && bar) ? 1 : 0);

    // 6. the top ruler
    if (mode != 2) {
        // The 17 columns left free in mode 1 are the width of the unframed side ruler.
        dl.dl_HRulerMarkBox = box(sideL + (mode == 1 ? 17 : 0), T, sideR, T + m - 1);
        dl.dl_HRulerScaleBox = box(dl.dl_HRulerMarkBox.wb_Left, T + m, sideR, T + m + (rh - m) - 1);
        if (framed) {
            const LONG B = (panel || top) ? 1 : 3;
            // Copied before the marks move down by B, so the frame keeps the ruler's outer top
            // edge.
            dl.dl_RulerFrameBox = dl.dl_HRulerMarkBox;
            // Uses rh before it grows below. With T = 20, rh = 28 and B = 3 the frame ends at row
            // 54; rh then becomes 35 and the edit area starts at row 55.
            dl.dl_RulerFrameBox.wb_Bottom = WORD(T + rh + B + 3);
            dl.dl_HRulerMarkBox.wb_Top = WORD(dl.dl_HRulerMarkBox.wb_Top + B);
            dl.dl_HRulerMarkBox.wb_Bottom = WORD(dl.dl_HRulerMarkBox.wb_Bottom + B);
            dl.dl_HRulerScaleBox.wb_Top = WORD(dl.dl_HRulerScaleBox.wb_Top + B);
            dl.dl_HRulerScaleBox.wb_Bottom = WORD(dl.dl_HRulerScaleBox.wb_Bottom + B);
            rh += B + 4;
        }
    }
    dl.dl_RulerHeight = WORD(rh);

    // 7. the side ruler
    LONG sideWidth = 0;
    if (mode == 1) {
        // In the framed style this top and bottom are provisional: com_AdjNLRulers later replaces
        // them with the edit box's, while the frame box copied below keeps its own.
        dl.dl_VRulerBox = box(sideL, dl.dl_HRulerMarkBox.wb_Top + rh, sideL + 16, lowBottom);
        sideWidth = 17;
        if (framed) {
            dl.dl_VRulerBox.wb_Top--;
            dl.dl_VRulerFrameBox = dl.dl_VRulerBox;
            dl.dl_VRulerFrameBox.wb_Right = WORD(dl.dl_VRulerFrameBox.wb_Right + (left ? 5 : 7));
            const WORD shift = left ? 1 : 3;
            dl.dl_VRulerBox.wb_Left = WORD(dl.dl_VRulerBox.wb_Left + shift);
            dl.dl_VRulerBox.wb_Right = WORD(dl.dl_VRulerBox.wb_Right + shift);
            dl.dl_VRulerBox.wb_Bottom = WORD(dl.dl_VRulerBox.wb_Bottom - 2);
            // Matches the frame's full width: 17 columns plus the 5 or 7 added to its right edge.
            sideWidth = left ? 22 : 24;
            // The two frames share one column, so the top frame starts on the side frame's right
            // edge.
            dl.dl_RulerFrameBox.wb_Left = dl.dl_VRulerFrameBox.wb_Right;
        }
    }

    // 8. the edit area
    dl.dl_EditBox = box(sideL + sideWidth, T + (mode != 2 ? rh : 0), sideR, lowBottom);

    // 9. the page or section tab strip takes its part
    if (dp.dsp_ClickTabs) ptab_Layout(ad->ad_PageTabs, &dl.dl_EditBox, 0);

    // 10.
    com_AdjNLRulers(ad);
    // Measured last, because ptab_Layout is handed the edit box itself and may change it.
    dl.dl_EditW = dl.dl_EditBox.wb_Right - dl.dl_EditBox.wb_Left + 1;
    dl.dl_EditH = dl.dl_EditBox.wb_Bottom - dl.dl_EditBox.wb_Top + 1;
    // Keeps the settings this layout was made with beside its boxes.
    dl.dl_RulerMode = mode;
    dl.dl_Strip = dp.dsp_Strip;
    dl.dl_CommandStrip = dp.dsp_CommandStrip;
    dl.dl_StripPos = pos;
    dl.dl_PanelShown = dp.dsp_CommandShown;
    dl.dl_BarShown = dp.dsp_InfoStrip;
    return &dl.dl_StripBox;
}
