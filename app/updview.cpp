// The settings updates that reach the window's text and view: the document item options (hyphenation, date
// and field formats), the page setup and the display settings (layout, scale, unit, guides, page colour).
#include "app/update.h"
#include "graphics/render.h"
#include "app/doclife.h"
#include "app/prox.h"
#include "app/window.h"
#include "objects/objdraw.h"
#include "gui/guistate.h"
#include "sections/sections.h"
#include "styles/styles.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/teda.h"
#include "text/textmodel.h"

#include "sections/ptab.h"
#include "pending/styles.h"
#include "app/viewopts.h"
#include "pending/winparts.h"

#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <initializer_list>

namespace {

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

// The list links a node inside each section, so the node's offset is subtracted to reach the
// section. The loop ends at the tail sentinel, which has no successor. The next link is read after
// f returns, so f must not free or unlink its section.
template <class F> void eachSection(struct CTAppData *ad, F f) {
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        f(reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node)));
}

// every text edit of a section: its body, masters and story flows
struct TextEditWalk walkOf(struct CTAppData *ad, struct Section *sec) {
    // A zeroed walk stands before the first text edit; sty_NextTextEdit then moves it on with each
    // call until it returns null.
    struct TextEditWalk walk = {};
    walk.tw_Doc = ad;
    walk.tw_Section = sec;
    return walk;
}

void redrawText(struct te *te) {
    if (!te) return;
    // The text is drawn before the caret is toggled, since drawing the rectangle afterwards would
    // paint over the caret.
    tdr_UpdateRect(te, te->teRect, 2);
    tcr_ToggleInsertCaret(te);
}

// Lays out the whole text from its first paragraph without drawing it; callers draw once, when
// everything is up to date.
void refit(struct CTAppData *ad, struct te *te) {
    dw_UpdateView(ad, te, reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head), nullptr, 0, 0);
}

// One section's text edits take the page size, the section's margins and page number; only the body has the
// header and footer bands and the section's columns.
void upd_ApplyPageSetup(struct CTAppData *ad, struct Section *sec) {
    const struct PgePrefs &page = ad->ad_Prefs.dp_PgePrefs;
    const struct SectionPrefs &sp = sec->sec_Prefs;
    for (struct te *te : {sec->sec_main, sec->sec_rmast, sec->sec_lmast}) {
        if (!te) continue;
        const bool body = te == sec->sec_main;
        // The text goes back to its top, because the old scroll offset was measured in the former
        // page layout. Not every text edit has a scroll value to write to, hence the test.
        if (te->teTopValPtr) *te->teTopValPtr = 0;
        te->te_SavedTop = 0;
        te->te_PageWidth = page.pg_Width;
        te->te_PageHeight = page.pg_Height;
        tei_SetPageMargins(te, sp.se_Top, sp.se_Bottom, body ? sp.se_Header : 0, body ? sp.se_Footer : 0,
                           sp.se_Inside, sp.se_Outside, page.pg_Pages);
        if (body) {
            // Set before tei_CalcColumns, which works out the column widths from them.
            te->teColumns = sp.se_Columns;
            te->teGutter = sp.se_Gutter;
            te->te_FirstPageMode = UBYTE(sp.se_FirstPageMode);
        }
        te->te_FirstPage = sp.se_FirstPage;
        // The order matters: columns need the new page size and margins, paragraph margins are
        // clamped to the new columns, and only then are the lines fitted again.
        tei_CalcColumns(te);
        tei_ClampParaMargins(te);
        // In an empty list the head points at the tail sentinel, which has no successor. Writing
        // tlYOff there would overwrite memory that is not a line.
        struct MinNode *first = te->te_Lines.mlh_Head;
        if (first && first->mln_Succ) reinterpret_cast<struct TextLine *>(first)->tlYOff = 0;
        refit(ad, te);
    }
}

} // namespace

// Takes the page settings from the document, not from the record, so they must be stored before
// the call.
extern "C" void upd_PgePrefs(struct WinContext *wc, const struct UpdRecord *) {
    struct CTAppData *ad = dataOf(wc);
    // The loop selects each section in turn, which changes the window's current section and text,
    // so both are kept here and put back afterwards.
    struct Section *current = ad->ad_CurSection;
    struct te *curTE = ad->ad_CurTE;
    eachSection(ad, [&](struct Section *sec) {
        sect_Select(ad, -1, -1, sec, -1);
        upd_ApplyPageSetup(ad, sec);
    });
    if (current) sect_Select(ad, -1, -1, current, -1);   // the window's three text edits are its again
    // Set after the section is selected again, because that selection may choose another of its
    // text edits.
    ad->ad_CurTE = curTE;
    teda_SetWinTitle(wc);
    if (curTE) {
        // The totals are read only now, after the new layout, and reach the scrollers through
        // these pointers where the text has them.
        if (curTE->teTotHtPtr) *curTE->teTotHtPtr = te_TotalHeight(curTE);
        if (curTE->teTotWdPtr) *curTE->teTotWdPtr = curTE->tePageWdSPix;
    }
    sect_NumberPages(ad);
    if (auto *tabs = static_cast<struct PageTabs *>(ad->ad_PageTabs)) {
        // No page has the number -1, so the tab strip's remembered page cannot pass for a current
        // one when ptab_Refresh runs.
        tabs->pt_CurrentPage = -1;
        tabs->pt_SectionTab = 0;
    }
    ptab_Refresh(wc);
    if (ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs == 0) {
        if (curTE && curTE == ad->ad_TextEdits[0]) UpdateWindowScrollers(wc);
        rul_DrawRulers(wc, ad);
        redrawText(curTE);
    } else {
        rul_DrawRulers(wc, ad);
    }
}

// Word 1 forces hyphenation to be set up again, word 2 is the old document record, word 4 asks for
// a redraw and word 5 is the old hyphenation record. The new values are read from the document, so
// they must already be stored there.
extern "C" void upd_DocPrefs(struct WinContext *wc, const struct UpdRecord *args) {
    struct CTAppData *ad = dataOf(wc);
    const auto *oldDoc = reinterpret_cast<const struct DocPrefs *>(args->ur_Words[2]);
    const auto *oldHy = reinterpret_cast<const struct HyPrefs *>(args->ur_Words[5]);
    const bool force = args->ur_Words[1] != 0, redraw = args->ur_Words[4] != 0;
    const struct DocPrefs &doc = ad->ad_Prefs.dp_DocPrefs;
    const struct HyPrefs &hy = ad->ad_Prefs.dp_HyPrefs;
    // Without an old record there is nothing to compare, and the options count as unchanged.
    const bool changed = oldDoc && oldDoc->dp_OptionWord != doc.dp_OptionWord;
    // Turning hyphenation on is left out here, as there is nothing to shut down; the start two
    // lines below deals with it.
    const bool hyChanged = oldHy && ((oldHy->hy_On && !hy.hy_On) || oldHy->hy_Memory != hy.hy_Memory ||
                                     oldHy->hy_Method != hy.hy_Method);
    // The shutdown comes before the test of ad_HyphActive, so that a changed method or memory
    // setting leads to a fresh start with the new values.
    if (changed || force || hyChanged) ctm_ExitSAHyph(wc, ad);
    if (!ad->ad_HyphActive && hy.hy_On) ctm_InitSAHyph(wc, ad);

    struct Section *current = ad->ad_CurSection;
    struct te *curTE = ad->ad_CurTE;
    eachSection(ad, [&](struct Section *sec) {
        sect_Select(ad, -1, -1, sec, -1);
        struct TextEditWalk walk = walkOf(ad, sec);
        while (struct te *te = sty_NextTextEdit(&walk)) {
            // Each text edit keeps its own copy of these values, so they are set even when no
            // redraw is wanted.
            te->te_DateFormat = doc.dp_DateFormat;
            te->te_DateOrder = doc.dp_DateOrder;
            te->te_Time24 = doc.dp_TimeFormat;
            te->te_TabInterval = doc.dp_TabInterval;
            te->teHyphInit = UBYTE(ad->ad_HyphActive);
            if (!redraw) continue;
            // Fields are rewritten before the layout, since a new date or time format can change
            // their width and so the line breaks.
            tfd_UpdateAllFields(te);
            dw_UpdateView(ad, te, reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head), nullptr, 0, 0);
        }
    });
    if (current) sect_Select(ad, -1, -1, current, -1);
    ad->ad_CurTE = curTE;
    if (redraw && curTE) {
        *curTE->teTotHtPtr = te_TotalHeight(curTE);
        tcr_ToggleCaret(curTE);
        redrawText(curTE);
    }
}

// Word 1 asks for a redraw, and words 2 and 3 are the old and new records. Unlike upd_DocPrefs,
// this takes the new values from the record it is given.
extern "C" void upd_HyPrefs(struct WinContext *wc, const struct UpdRecord *args) {
    struct CTAppData *ad = dataOf(wc);
    const auto *old = reinterpret_cast<const struct HyPrefs *>(args->ur_Words[2]);
    const auto *now = reinterpret_cast<const struct HyPrefs *>(args->ur_Words[3]);
    if (!old || !now) return;
    const bool redraw = args->ur_Words[1] != 0;
    if (ad->ad_HyphActive && (!now->hy_On || old->hy_Memory != now->hy_Memory || old->hy_Method != now->hy_Method))
        ctm_ExitSAHyph(wc, ad);
    // If hyphenation cannot be started, the handler ends here, before any text edit is touched.
    if (now->hy_On && !ad->ad_HyphActive && ctm_InitSAHyph(wc, ad) != 0) return;
    // Only a change of the switch or the method can move line breaks. A change of memory alone
    // restarts hyphenation and keeps the layout.
    const bool refit = redraw && (old->hy_On != now->hy_On || old->hy_Method != now->hy_Method);
    struct Section *current = ad->ad_CurSection;
    struct te *curTE = ad->ad_CurTE;
    eachSection(ad, [&](struct Section *sec) {
        sect_Select(ad, -1, -1, sec, -1);
        struct TextEditWalk walk = walkOf(ad, sec);
        while (struct te *te = sty_NextTextEdit(&walk)) {
            te->teHyphInit = UBYTE(ad->ad_HyphActive);
            if (refit) dw_UpdateView(ad, te, reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head), nullptr, 0, 0);
        }
    });
    if (current) sect_Select(ad, -1, -1, current, -1);
    ad->ad_CurTE = curTE;
    if (redraw && curTE) {
        *curTE->teTotHtPtr = te_TotalHeight(curTE);
        redrawText(curTE);
    }
}

// Word 2 is the old record and word 3 the new one. The new one is also written to: if a new scale
// cannot be laid out, its scale and unit go back to the old values.
extern "C" void upd_DispPrefs(struct WinContext *wc, const struct UpdRecord *args) {
    struct CTAppData *ad = dataOf(wc);
    const auto *given = reinterpret_cast<const struct DispPrefs *>(args->ur_Words[2]);
    auto *now = reinterpret_cast<struct DispPrefs *>(args->ur_Words[3]);
    if (!given || !now) return;
    struct DispPrefs old = *given;   // the old record may be the caller's buffer
    // A ruler setting above 2 is no mode and leaves the present one in force.
    if (now->dsp_Rulers <= 2) ad->ad_RulerMode = now->dsp_Rulers;
    const bool objects = old.dsp_Shading != now->dsp_Shading;
    if (wc->wc_ScreenFlags != 1) old.dsp_WBColour = now->dsp_WBColour;   // the screen shows no page colour
    const bool pen = old.dsp_WBColour != now->dsp_WBColour;
    if (pen) {
        // Setting 1 takes standard pen 2 from the draw info, or pen number 2 itself when there is
        // none; other settings take pen 0.
        const WORD p = now->dsp_WBColour == 1 ? WORD(wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[2] : 2) : 0;
        eachSection(ad, [&](struct Section *sec) {
            for (struct te *te : {sec->sec_main, sec->sec_rmast, sec->sec_lmast})
                if (te) te->te_BackPen = p;
        });
    }
    // Any of these changes the room left for the text, and one new layout of the window serves
    // however many of them changed.
    if (old.dsp_Rulers != now->dsp_Rulers || old.dsp_RulerStyle != now->dsp_RulerStyle ||
        old.dsp_InfoStrip != now->dsp_InfoStrip || old.dsp_StripPos != now->dsp_StripPos ||
        old.dsp_CommandShown != now->dsp_CommandShown || old.dsp_Strip != now->dsp_Strip ||
        old.dsp_CommandStrip != now->dsp_CommandStrip || old.dsp_ClickTabs != now->dsp_ClickTabs)
        vopt_RelayoutWindow(wc, 1, 1);
    bool redraw = true;
    if (old.dsp_DpiX != now->dsp_DpiX || old.dsp_DpiY != now->dsp_DpiY || old.dsp_Zoom != now->dsp_Zoom) {
        // Kept because dw_Relayout works from ad_BaseResolution, which has to hold the new values
        // before it is known whether they can be used.
        const WORD base[2] = {ad->ad_BaseResolution[0], ad->ad_BaseResolution[1]};
        ad->ad_BaseResolution[0] = now->dsp_DpiX;
        ad->ad_BaseResolution[1] = now->dsp_DpiY;
        if (!dw_Relayout(wc, 0)) {
            // the fonts did not open at the new scale: the document keeps the settings it is drawn with
            ad->ad_BaseResolution[0] = base[0];
            ad->ad_BaseResolution[1] = base[1];
            now->dsp_Zoom = old.dsp_Zoom;
            now->dsp_DpiX = old.dsp_DpiX;
            now->dsp_DpiY = old.dsp_DpiY;
            now->dsp_Unit = old.dsp_Unit;
            redraw = false;
        }
    } else if (old.dsp_Unit != now->dsp_Unit) {
        // Reached only when the scale stayed the same. Both rulers and the snapping take the new
        // unit before the rulers are drawn, so they are drawn once.
        rul_SetRulerScale(wc, ad, 0, now->dsp_Unit, 1);
        rc_SetSnapUnit(ad, now->dsp_Unit);
        rul_SetRulerScale(wc, ad, 1, now->dsp_Unit, 0);
        rul_DrawRulers(wc, ad);
    }
    // the objects' colours follow the shading and the page colour: every object is told the device again
    if (objects || pen) gob_app_RefreshDevice(ad);
    // After a failed change of scale this redraw is skipped, even if guides or colours changed as
    // well.
    if (redraw && (old.dsp_Guides != now->dsp_Guides || objects || pen)) redrawText(ad->ad_CurTE);
    com_FixGUI(wc, 15, 8);
}
