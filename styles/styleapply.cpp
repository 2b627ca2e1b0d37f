// Applying a style: its parts into one paragraph (paragraph format, each run's character format as the style's
// not-applied kinds allow, the tab stops), and into the caret's or the selected paragraphs.
#include "styles/styles.h"
#include "styles/formats.h"

#include "app/doclife.h"
#include "app/macros.h"
#include "app/window.h"
#include "gui/guistate.h"
#include "prefs/records.h"
#include "text/attrs.h"
#include "text/edit.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

namespace {

struct CTAppData *docOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// One run: only the kinds the style applies; lengths, modes and offsets stay.
void applyToRun(struct te *te, const struct TypePrefs &t, struct TextAttr *r) {
    const UWORD kept = t.tp_NotApplied;
    if (!(kept & APPLY_STYLE)) {
        r->Style = UBYTE(t.tp_Style);
        // the run keeps its typeface: its own font's variant for the new bits
        if ((kept & APPLY_TYPEFACE) && te) r->FontID = UWORD(tat_StyledFontId(te, WORD(r->FontID), r->Style, 1));
    }
    if (!(kept & APPLY_TYPEFACE)) {
        const WORD font = WORD(t.tp_Font.fn_ID);
        r->FontID = (r->Style & (TAS_BOLD | TAS_ITALIC)) && te ? UWORD(tat_StyledFontId(te, font, r->Style, 0)) : UWORD(font);
    }
    if (!(kept & APPLY_SIZE)) r->FSize = t.tp_Size;
    if (!(kept & APPLY_POSITION)) r->ScriptCase = UBYTE((r->ScriptCase & 0xF0) | (t.tp_Script & 0x0F));
    if (!(kept & APPLY_CASE)) r->ScriptCase = UBYTE((r->ScriptCase & 0x0F) | ((t.tp_Case & 0x0F) << 4));
    if (!(kept & APPLY_OBLIQUE)) r->Oblique = UBYTE(t.tp_Oblique);
    if (!(kept & APPLY_WIDTH)) r->Width = t.tp_Width;
    if (!(kept & APPLY_LEADING)) r->Leading = t.tp_Leading;
    if (!(kept & APPLY_COLOUR)) r->Color = UBYTE(t.tp_Colour);
}

// The style's leading stops (a stop of no kind ends them); the paragraph gets them in order, equal places once.
LONG styleStops(const struct NewStyle *style) {
    LONG n = 0;
    while (n < 8 && style->ns_Tabs[n].ts_Kind != 0) ++n;
    return n;
}

} // namespace

extern "C" BOOL sty_ApplyToPara(struct WinContext *wc, struct TextPara *para, const struct NewStyle *style) {
    if (!para || !style) return TRUE;
    struct CTAppData *ad = docOf(wc);
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (style->ns_Parts & STYLEPART_PARA) pf_SetParaFormat(para, ad, &style->ns_Para, 1);
    if (style->ns_Parts & STYLEPART_CHAR) {
        struct TextAttr *runs = TA_ARRAY(para);
        for (LONG i = 0, n = TA_COUNT(para); i < n; ++i) applyToRun(te, style->ns_Type, &runs[i]);
    }
    if (style->ns_Parts & STYLEPART_TABS) {
        // built first and swapped in: a paragraph that cannot take them keeps its old stops
        if (!te_SetTabStops(para, style->ns_Tabs, styleStops(style))) {
            ctm_NotEnufMemMsg(wc);
            return FALSE;
        }
    }
    return TRUE;
}

extern "C" LONG sty_ApplyStyle(struct WinContext *wc, WORD value, WORD how) {
    struct CTAppData *ad = docOf(wc);
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!te || !te->te_CaretFrom.Para) return 0;
    struct Window *window = wc->wc_Window;
    if (window) SetBusyPointer(window);
    struct NewStyle *style = sty_FindStyle(wc, value, how);
    const UBYTE number = style ? style->ns_Number : 0;
    if (style && !sty_OpenStyleFont(wc, ad, &style->ns_Type)) {
        if (window) ClearBusyPointer(window);
        return 0;
    }
    const bool selection = te->te_CaretMode == TCM_SELECT;
    struct TextPara *first = te->te_CaretFrom.Para, *last = first;
    if (selection && te->te_CaretTo.Para) {
        last = te->te_CaretTo.Para;
        // a selection that ends at the start of a later paragraph leaves that paragraph out
        if (last != first && te->te_CaretTo.DataOff == 0)
            last = reinterpret_cast<struct TextPara *>(reinterpret_cast<struct MinNode *>(last)->mln_Pred);
    }
    BOOL ok = TRUE;
    for (struct MinNode *n = &first->tp_Node; n && n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        p->tpStyleId = number;
        if (style && !sty_ApplyToPara(wc, p, style)) {
            ok = FALSE;
            last = p;
            break;
        }
        if (p == last) break;
    }
    if (style) dw_UpdateView(ad, te, first, last, 1, 0);
    if (number || selection) te->te_PendingPtr = nullptr;
    com_FixGUI(wc, 15, 7);
    if (window) ClearBusyPointer(window);
    return ok;
}
