// The window's text commands: sorting whole paragraphs, setting a tab stop, Delete and Backspace, the
// paragraph commands' formats and a text block from the selection.
#include "app/wincmds.h"

#include "app/docstatus.h"
#include "app/window.h"
#include "gui/guistate.h"
#include "gui/toolwin.h"
#include "app/doclife.h"
#include "styles/formats.h"
#include "objects/select.h"
#include "objects/dob.h"
#include "objects/obprefs.h"
#include "objects/settings.h"
#include "objects/create.h"
#include "stories/storycmds.h"
#include "pending/styles.h"
#include "styles/tabs.h"
#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"
#include "text/edit.h"
#include "text/tcmove.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/typing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

struct TextPara *nextPara(struct TextPara *p) { return reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ); }

// The result of cmd_CompareTexts is one of -1, 0 and 1, so negating it turns the order round and
// leaves equal texts equal.
LONG compareParas(struct TextPara *a, struct TextPara *b, bool descending) {
    const LONG r = cmd_CompareTexts(reinterpret_cast<CONST_STRPTR>(TP_TEXT(a)), TP_CHARS(a), reinterpret_cast<CONST_STRPTR>(TP_TEXT(b)), TP_CHARS(b));
    return descending ? -r : r;
}

// A run index outside the paragraph's runs leaves AttrPtr null. The line is cleared and looked up
// again by te_FindCaretLine, because the old line record belongs to wherever the caret stood
// before.
void placeCaret(struct te *te, struct TextCaret *c, struct TextPara *para, LONG offset, WORD run) {
    c->Para = para;
    c->DataOff = offset;
    c->Attr = run;
    c->AttrPtr = run >= 0 && run < TA_COUNT(para) ? &TA_ARRAY(para)[run] : nullptr;
    c->Line = nullptr;
    te_FindCaretLine(te, c, nullptr, 0);
}

} // namespace

// The common length is compared without regard to case, then the shorter text goes first: "Ann"
// against "anna" compares three characters as equal, and 3 < 4 gives -1. The result is normalised
// to -1, 0 or 1.
extern "C" LONG cmd_CompareTexts(CONST_STRPTR a, LONG alen, CONST_STRPTR b, LONG blen) {
    const LONG n = std::min(alen, blen);
    const LONG r = n > 0 ? CompareCharsNoCase(a, b, ULONG(n)) : 0;
    if (r) return r < 0 ? -1 : 1;
    return alen < blen ? -1 : alen > blen ? 1 : 0;
}

// Moves whole paragraphs, even where the selection covers only part of the first or last one.
// Returns 1 when the range was sorted, and 0 with the text untouched when there is no selection,
// only one paragraph, or no memory for the array.
extern "C" LONG cmd_Sort(struct WinContext *wc, WORD descending) {
    struct CTAppData *ad = dataOf(wc);
    struct te *te = ad->ad_CurTE;
    if (!te || te->te_CaretMode != TCM_SELECT) return 0;
    struct TextPara *first = te->te_CaretFrom.Para, *last = te->te_CaretTo.Para;
    if (!first || !last || first == last) return 0;
    LONG n = 1;
    for (struct TextPara *p = first; p != last; p = nextPara(p)) {
        // The list's tail sentinel has no successor. Reaching it before meeting last means the two
        // carets are in the wrong order, and nothing has been changed yet.
        if (!p->tp_Node.mln_Succ) return 0;   // the end is not after the start
        ++n;
    }
    // Only pointers are sorted; the paragraphs stay where they are in memory and are relinked
    // afterwards. A failed allocation therefore leaves the list as it was.
    auto **v = static_cast<struct TextPara **>(AllocPoolArray(&wc->wc_GUI.gui_Pool, sizeof(struct TextPara *), IPTR(n)));
    if (!v) return 0;
    // The line record must be looked up before the sort, while first is still the paragraph at the
    // head of the range.
    struct TextLine *startLine = tei_FirstLineOfPara(te, first);
    struct TextPara *before = reinterpret_cast<struct TextPara *>(first->tp_Node.mln_Pred);
    struct TextPara *after = nextPara(last);   // the list's tail sentinel at the end
    {
        struct TextPara *p = first;
        for (LONG i = 0; i < n; ++i, p = nextPara(p)) v[i] = p;
    }
    // Shell's method with the halving gaps: not stable, equal texts end where the gaps put them
    const bool down = descending != 0;
    // With n = 5 the gaps are 2, then 1. At gap 2, i runs from 1 to 3 and compares v[0] with v[2],
    // v[1] with v[3] and v[2] with v[4]; after each swap d steps back by the gap until a pair is
    // in order. As n is at least 2, the last gap is 1, which leaves the whole range ordered.
    for (LONG gap = n / 2; gap > 0; gap /= 2)
        for (LONG i = 1; i <= n - gap; ++i)
            for (LONG d = i; d > 0 && compareParas(v[d - 1], v[d - 1 + gap], down) > 0; d -= gap)
                std::swap(v[d - 1], v[d - 1 + gap]);
    // The sorted chain is spliced between the two untouched neighbours, with links set in both
    // directions. If the range starts or ends the text, a neighbour is the list header seen as a
    // node, and the same writes update the list's head or tail.
    before->tp_Node.mln_Succ = &v[0]->tp_Node;
    v[0]->tp_Node.mln_Pred = &before->tp_Node;
    for (LONG i = 0; i + 1 < n; ++i) {
        v[i]->tp_Node.mln_Succ = &v[i + 1]->tp_Node;
        v[i + 1]->tp_Node.mln_Pred = &v[i]->tp_Node;
    }
    v[n - 1]->tp_Node.mln_Succ = &after->tp_Node;
    after->tp_Node.mln_Pred = &v[n - 1]->tp_Node;
    // The two ends are read out before the array goes back to the pool.
    struct TextPara *top = v[0], *bottom = v[n - 1];
    FreePoolMem(&wc->wc_GUI.gui_Pool, v);

    // re-fit from the range's first line record, which now holds the first sorted paragraph
    const bool story = (te->te_Flags & TEF_STORY) != 0;
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = top;
    rr.rr_FirstLine = startLine;
    rr.rr_StopPara = after;
    // The start line's frame is made the current one before the reflow, which begins in that
    // frame.
    if (story && startLine) stg_SetFrame(te, startLine->tlFrame);
    te_ReflowParas(&rr);
    // The old carets may now point into the middle of the range, so the selection is laid anew
    // from the start of the first sorted paragraph to the end of the last.
    te->te_CaretFrom.Para = top;
    te->te_CaretFrom.DataOff = 0;
    te->te_CaretFrom.Attr = 0;
    te->te_CaretFrom.AttrPtr = TA_COUNT(top) > 0 ? &TA_ARRAY(top)[0] : nullptr;
    te->te_CaretFrom.Line = rr.rr_OutFirst ? rr.rr_OutFirst : tei_FirstLineOfPara(te, top);
    // The run is the last one of the paragraph. With no runs the index is -1, which placeCaret
    // turns into a null AttrPtr.
    placeCaret(te, &te->te_CaretTo, bottom, TP_CHARS(bottom), WORD(TA_COUNT(bottom) - 1));
    te->te_CaretMode = TCM_SELECT;

    if (story) {
        if (rr.rr_OutFirst) stg_SetFrame(te, rr.rr_OutFirst->tlFrame);
        tg_RedrawStoryLines(te, rr.rr_OutFirst, rr.rr_OutLast);
        if (!te->te_DrawStopped) tcr_ToggleCaret(te);
    } else {
        tdr_UpdateRect(te, te->teRect, 2);
    }
    // This and the hooks come last, when list, lines and selection agree again.
    tcr_SetCurrentPara(wc, nullptr);
    if (te->te_CaretHook) te->te_CaretHook(wc, te);
    if (te->te_EditHook) te->te_EditHook(wc, te);
    return 1;
}

// Returns 0 when the stop is refused or could not be copied to the whole selection, 1 when
// rul_InsertTabStop answers 1, where no update is needed here, and 2 when the stop went in.
extern "C" LONG cmd_SetTab(struct WinContext *wc, LONG position, WORD kind, WORD noRedraw) {
    struct CTAppData *ad = dataOf(wc);
    struct te *te = ad->ad_CurTE;
    // a macro's kind: only the four stop kinds insert
    if (!te || kind < 8 || kind > 11) return 0;
    // A position outside the first column is pulled to its edge: with a column width of 5000, -20
    // becomes 0 and 6000 becomes 5000.
    position = std::clamp(position, LONG(0), LONG(te->te_ColWidth[0]));
    struct TextPara *para = te->te_CaretFrom.Para;
    if (!para) return 0;
    const LONG r = rul_InsertTabStop(wc, ad, para, position, kind, 1, -1);
    if (r == -1) return 0;
    if (r == 1) return 1;
    LONG result = 2;
    com_FixGUI(wc, 4, 0);
    struct TextPara *changed = para;
    // The stop went into the first selected paragraph only, so its format is copied on to the
    // rest. A failure changes the result to 0, but the view is still updated because the first
    // paragraph has changed.
    if (te->te_CaretMode == TCM_SELECT) {
        WORD failed = 0;
        struct TextPara *copied = rul_CopyParaFormat(te, para, te->te_CaretTo.Para, &failed, 2);
        if (failed) result = 0;
        if (copied) changed = copied;
    }
    dw_UpdateView(ad, te, para, changed, noRedraw ? 0 : 1, 2);
    return result;
}

// Returns 0 when something was deleted, 1 when there was nothing to delete and 2 when the deletion
// failed. The edit hook runs before the text changes, and so also when the answer is 1.
extern "C" LONG cmd_DeleteKey(struct te *te, WORD forward) {
    if (te->te_EditHook) te->te_EditHook(te->te_Window, te);
    if (te->te_CaretMode == TCM_SELECT) return tcb_DeleteSel(te) ? 0 : 2;
    struct TextCaret *c = &te->te_CaretFrom;
    // Delete first steps the caret over the next character, then shares the tg_ShrinkPara call
    // with Backspace. The run index is taken again because the step may have crossed into another
    // run or paragraph.
    if (forward) {
        if (!tmv_NextChar(te)) return 1;   // nothing after the caret
        c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    } else if (c->DataOff == 0 &&
               reinterpret_cast<struct MinNode *>(c->Para) == te->te_Paras.mlh_Head) {
        return 1;   // the very start of the text
    }
    return tg_ShrinkPara(te, forward) ? 0 : 2;
}

// Applies the window's current spacing, alignment and hyphenation to the caret's paragraph, or to
// each paragraph through the selection's end. The other values come from the document's paragraph
// settings.
extern "C" LONG cmd_ApplyParaCmd(struct WinContext *wc, struct CTAppData *ad, WORD part) {
    rt_ReportCall("cmd_ApplyParaCmd", 0, IPTR(wc), IPTR(ad), IPTR(part));
    struct te *te = ad->ad_CurTE;
    if (!te) return 0;
    struct TextPara *para = pf_CurrentPara(ad, nullptr);
    if (!para) return 0;
    // This is a copy, so the three window values below do not alter the document's own settings.
    struct ParPrefs format = ad->ad_Prefs.dp_ParPrefs;
    format.pp_Spacing = ad->ad_ParaSpacing;
    format.pp_Align = ad->ad_ParaAlign;
    format.pp_Hyphenate = ad->ad_ParaHyphen;
    pf_SetParaFormat(para, ad, &format, 0);
    struct TextPara *last = para;
    if (te->te_CaretMode == TCM_SELECT) {
        WORD failed = 0;
        if (struct TextPara *copied = rul_CopyParaFormat(te, para, te->te_CaretTo.Para, &failed, part)) last = copied;
    }
    dw_UpdateView(ad, te, para, last, 1, 2);
    ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
    return 1;
}

// Builds a text block from the selection, or from the settings dialog when nothing is selected.
// Returns 1 when a block was made and 0 for an empty selection or a cancelled dialog.
extern "C" LONG cmd_MakeTextBlock(struct WinContext *wc, struct CTAppData *ad) {
    gob_app_DeselectAll(ad);
    struct ObjectSettings rq;
    std::memset(&rq, 0, sizeof rq);
    rq.os_Kind = SK_TEXTBLOCK;
    // from its line colour on the record is a text block's default record
    auto defaults = [&](const struct TBlkPrefs &p) { std::memcpy(&rq.os_LineColour, &p, sizeof p); };
    LONG result = 0;
    struct te *te = ad->ad_CurTE;
    if (te && te->te_CaretMode == TCM_SELECT) {
        defaults(ad->ad_Prefs.dp_TBlkPrefs);
        struct TextCaret *from = &te->te_CaretFrom;
        struct TextPara *para = from->Para;
        // A block takes text from one paragraph only. If the selection starts at offset 10 of a
        // 50-character paragraph and ends in a later one, 40 characters are taken, cut to
        // TEXTBLOCK_MAXCHARS if that is less.
        const LONG end = te->te_CaretTo.Para == para ? te->te_CaretTo.DataOff : TP_CHARS(para);
        const LONG n = std::min(end - from->DataOff, LONG(TEXTBLOCK_MAXCHARS));
        if (n >= 1) {
            std::memcpy(rq.os_Text, TP_TEXT(para) + from->DataOff, size_t(n));
            rq.os_Text[n] = 0;
            if (struct TextAttr *run = tf_GetAttr(para, from->DataOff, nullptr, nullptr))
                cf_AttrToFormat(run, te, &rq.os_Type);
            LONG x = 0, top = 0, bottom = 0;
            tcr_CaretToPoint(te, from, &x, &top, &bottom);
            // The caret's point is moved from the text view's origin to the window area's: with
            // teRect[0] at 40 and wc_Left at 10, an x of 100 becomes 70.
            x += wc->wc_Left - te->teRect[0];
            top += wc->wc_Top - te->teRect[1];
            const UWORD res = te->te_DPI.os_XRes;
            // Pixels become units of 7200 to the inch: x = 36 at 72 dots per inch gives 3600. The
            // product is taken in 64 bits because it would leave 32 bits at about 298,000 pixels.
            // A resolution of zero gives 0 instead of a division by zero.
            rq.os_Left = res ? LONG(int64_t(x) * 7200 / res) : 0;
            rq.os_Top = tei_PixelToDocY(te, top);
            rq.os_Flags |= OSF_ONE;
            tcr_SetSelection(te, para, from->DataOff, 0, 0);
            result = 1;
        }
    } else if (!te || te->te_CaretMode != TCM_SELECT) {
        const struct TBlkPrefs kept = ad->ad_Prefs.dp_TBlkPrefs;
        if (obprf_ObjectSettings(wc, 198) != -1) {
            defaults(ad->ad_Prefs.dp_TBlkPrefs);
            ad->ad_Prefs.dp_TBlkPrefs = kept;   // the dialog's settings are for this block only
            result = 1;
        }
    }
    if (result) gob_app_NewTextBlock(ad, &rq);
    // Sent whether or not a block was made, so the tools window is told the current object mode
    // after a cancel too.
    tw_SendToolCmd(wc, TOOLWIN_TOOLS, 57, ad->ad_ObjectMode);
    return result;
}
