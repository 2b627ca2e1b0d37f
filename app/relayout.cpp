// Laying a window out again at a new scale, and re-fitting a run of paragraphs after an edit.
#include "app/doclife.h"
#include "graphics/render.h"
#include "app/display.h"
#include "app/docstatus.h"
#include "app/macros.h"
#include "app/pens.h"
#include "app/pointer.h"
#include "app/window.h"
#include "gui/layout.h"
#include "sections/sections.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/teda.h"

#include "stories/storycmds.h"
#include "app/winface.h"
#include "objects/rcontext.h"
#include "pending/winparts.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <initializer_list>

namespace {

// Recomputes what a window shows after its scale or its text has changed. dw_Relayout notes the
// old view position, opens the fonts at the new scale, hands that scale to objects, rulers and the
// sections' text edits, then derives new scroll offsets and redraws. dw_UpdateView re-fits a range
// of paragraphs in one text edit, puts the caret back and redraws if asked. Both depend on order:
// old values are read before the scale changes, and the caret is taken off before lines move.
struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

// Hands f each text edit that exists, both masters before the main one. The node sits inside
// Section, so its offset is subtracted to reach the record. The next node is read after f has run,
// so f must not free or unlink the section.
template <class F> void eachSectionTE(struct CTAppData *ad, F f) {
    if (!ad->ad_Sections.lh_Head) return;
    for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        auto *sec = reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
        for (struct te *te : {sec->sec_lmast, sec->sec_rmast, sec->sec_main})
            if (te) f(te);
    }
}

// The offset that keeps a point at `pixel` of the new extent `at` pixels from the view's edge.
LONG anchoredOffset(LONG pixel, LONG at) {
    // Guards the division below.
    if (pixel == 0) return 0;
    const long long p = pixel;
    // For a point further in than `at` this comes to pixel - at: 500 and 100 give 400. The product
    // needs 64 bits, since an extent of 60000 pixels squared overflows a LONG.
    const long long v = ((p - at) * p + at) / p;
    return v < 0 ? 0 : LONG(v);
}

// The same fraction of a new extent; an old extent of 0 has no fraction, so the view starts at 0.
LONG proportional(LONG newExtent, LONG oldOffset, LONG oldExtent) {
    if (oldExtent <= 0) return 0;
    // Multiplies before dividing to keep the fraction: offset 250 of 1000 becomes 500 of 2000.
    return LONG((long long)newExtent * oldOffset / oldExtent);
}

// An offset within 0 .. extent − visible (0 when the whole extent is visible).
LONG clampedOffset(LONG offset, LONG extent, LONG visible) {
    // Extent 500 with 300 visible allows offsets up to 200, so 350 becomes 200.
    const LONG max = extent - visible > 0 ? extent - visible : 0;
    return offset < 0 ? 0 : offset > max ? max : offset;
}

} // namespace

// Returns 0 when the fonts cannot be opened at the new scale, after telling the user, and 1
// otherwise. DWRELAYOUT_ANCHOR keeps the document point under ad_ZoomAnchor in place; any other
// mode keeps the relative scroll position.
extern "C" LONG dw_Relayout(struct WinContext *wc, WORD mode) {
    rt_ReportCall("dw_Relayout", 0, IPTR(wc), IPTR(mode), 0);
    struct CTAppData *ad = dataOf(wc);
    struct te *te = ad->ad_CurTE;
    ms_MoveRulerMarkers(wc, -1, 0);

    LONG dx = 0, dy = 0, docX = 0, docY = 0;
    // The anchor has to become a document position while the old scale still holds. With the
    // anchor 260 pixels into the text and a left offset of 500, px is 760, which at 72 dpi gives
    // docX 7600.
    if (mode == DWRELAYOUT_ANCHOR && te) {
        dx = ad->ad_ZoomAnchor[0] - te->teRect[0];
        dy = ad->ad_ZoomAnchor[1] - te->teRect[1];
        const LONG px = dx + *te->teLftValPtr, py = dy + *te->teTopValPtr;
        docY = tei_PixelToDocY(te, py);
        docX = te->te_XDpi ? LONG((long long)px * 720 / te->te_XDpi) : 0;
    }

    // the fonts open at the new scale before anything takes it, so a failure changes nothing
    const struct DispPrefs &dp = ad->ad_Prefs.dp_DispPrefs;
    WORD scale[2];
    dw_DisplayScale(dp.dsp_DpiX, dp.dsp_DpiY, ad->ad_Zoom, wc->wc_GUI.gui_Interlaced != 0, &scale[0], &scale[1]);
    struct DataStream fonts = {};
    const bool haveFonts = te && te->te_FontDefs;
    if (haveFonts && !tf_CopyFontCache(te, scale[0], scale[1], &fonts, 1)) {
        ctm_NotEnufMemMsg(wc);
        return 0;
    }
    ad->ad_DisplayScale[0] = scale[0];
    ad->ad_DisplayScale[1] = scale[1];

    if (dp.dsp_ClickTabs) {
        // A copy, not a reference: com_InitDisplayData works the layout out anew, and the text
        // edits are resized only if the edit box came out different.
        const struct WinBox before = ad->ad_Layout.dl_EditBox;
        com_InitDisplayData(wc);
        if (!com_RectsEqual(&before, &ad->ad_Layout.dl_EditBox)) {
            const struct WinBox &b = ad->ad_Layout.dl_EditBox;
            const WORD rect[4] = {b.wb_Left, b.wb_Top, b.wb_Right, b.wb_Bottom};
            teda_SizeEditGadget(ad, rect);
            com_ResizeTEs(ad);
        }
    }
    gob_app_SetResolution(wc, ad, scale[0], scale[1]);
    if (haveFonts) {
        // The struct copy hands the new font data over to ad, so the local `fonts` must not be
        // freed afterwards.
        FreeDataStream(&ad->ad_FontDefs);
        ad->ad_FontDefs = fonts;
    }
    rul_SetRulerScale(wc, ad, 0, dp.dsp_Unit, 1);
    rc_SetSnapUnit(ad, dp.dsp_Unit);
    rul_SetRulerScale(wc, ad, 1, dp.dsp_Unit, 0);
    eachSectionTE(ad, [&](struct te *t) { tei_SetDpi(t, scale[0], scale[1]); });

    if (te) {
        // Saved first because the same fields are overwritten below, and proportional needs the
        // old offset together with the old extent.
        const LONG oldLeft = *te->teLftValPtr, oldTop = *te->teTopValPtr;
        const LONG oldWidth = *te->teTotWdPtr, oldHeight = *te->teTotHtPtr;
        const LONG width = te->tePageWdSPix, height = te_TotalHeight(te);
        *te->teTotWdPtr = width;
        *te->teTotHtPtr = height;
        if (mode == DWRELAYOUT_ANCHOR) {
            *te->teTopValPtr = anchoredOffset(tei_DocYToPixel(te, docY), dy);
            *te->teLftValPtr = anchoredOffset(tei_UnitsToPixelsX(te, docX), dx);
        } else {
            *te->teLftValPtr = proportional(width, oldLeft, oldWidth);
            *te->teTopValPtr = proportional(height, oldTop, oldHeight);
        }
        // the view stays inside the document at its new size: no band past its edge, its top reachable
        *te->teLftValPtr = clampedOffset(*te->teLftValPtr, width, *te->teDspWdPtr);
        *te->teTopValPtr = clampedOffset(*te->teTopValPtr, height, *te->teDspHtPtr);
    }
    UpdateWindowScrollers(wc);
    // In an active window this resets the released pens to -1, so ctm_GetPen obtains them afresh
    // during the redraw. Done after drawing, it would give back pens just used.
    ctm_ReleasePens(wc, PENREL_OBTAINED);
    ctm_DrawMain(wc);
    return 1;
}

// Null arguments have defaults: the current text edit, the caret's paragraph, and as the end
// either that same paragraph (onePara) or the last of the list.
extern "C" void dw_UpdateView(struct CTAppData *ad, struct te *te, struct TextPara *first, struct TextPara *last,
                              WORD redraw, WORD onePara) {
    rt_ReportCall("dw_UpdateView", 0, IPTR(ad), IPTR(te), IPTR(first));
    if (!te) te = ad ? ad->ad_CurTE : nullptr;
    if (!te) return;
    if (!first) first = te->te_CaretFrom.Para;
    if (!last) last = onePara ? first : reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_TailPred);
    if (first) {
        struct ReflowRange rr = {};
        rr.rr_TE = te;
        rr.rr_FirstPara = first;
        // the paragraph after the last one; the list's tail sentinel re-fits to the end
        rr.rr_StopPara = last ? reinterpret_cast<struct TextPara *>(last->tp_Node.mln_Succ)
                              : reinterpret_cast<struct TextPara *>(&te->te_Paras.mlh_Tail);
        // Toggling removes the caret at its old place. It must happen before the re-fit moves the
        // lines, and is paired with the toggle after the redraw.
        if (redraw) tcr_ToggleInsertCaret(te);
        te_ReflowParas(&rr);
        // The re-fit may have put the caret's text on another line, so its position is worked out
        // again even without a redraw.
        tcr_RelocateCaret(te);
        if (redraw) {
            // A story redraws just the lines the re-fit reports, after selecting the frame of the
            // first one; other text redraws its whole rectangle.
            if (te->te_Flags & TEF_STORY) {
                stg_SetFrame(te, rr.rr_OutFirst ? rr.rr_OutFirst->tlFrame : 0);
                tg_RedrawStoryLines(te, rr.rr_OutFirst, rr.rr_OutLast);
                tcr_ToggleCaret(te);
            } else {
                tdr_UpdateRect(te, te->teRect, 2);
                tcr_ToggleInsertCaret(te);
            }
            if (te->te_Window) UpdateWindowScrollers(te->te_Window);
        }
    }
    // Reached without a redraw too, so a caller that only re-fits still marks the document as
    // modified.
    if (te->te_Window && te->te_Window->wc_Data) ctm_DocStatus(te->te_Window, DOCSTATUS_MODIFIED);
}
