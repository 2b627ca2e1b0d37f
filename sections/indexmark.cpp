// Marking index entries from the text being edited: the word at the caret, each word of the selection, or the
// whole selection as one entry. A mark that adds nothing flashes the screen.
#include "indexintern.h"

#include "app/docstatus.h"
#include "app/window.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

struct WinContext *windowOf(struct te *te) { return te ? te->te_Window : nullptr; }

// Without a window DisplayBeep gets null, which flashes all screens.
void beep(struct WinContext *wc) { DisplayBeep(wc && wc->wc_Window ? wc->wc_Window->WScreen : nullptr); }

// Tells the document of the change only when the window has its data.
void changed(struct WinContext *wc) {
    if (wc && wc->wc_Data) ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
}

struct TextPara *paraAfter(struct TextPara *p) {
    auto *n = reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ);
    return n && n->tp_Node.mln_Succ ? n : nullptr;
}

// the selection's two ends in text order; FALSE without a selection
bool selection(struct te *te, struct TextCaret **from, struct TextCaret **to) {
    if (!te || te->te_CaretMode != TCM_SELECT || !te->te_CaretFrom.Para || !te->te_CaretTo.Para) return false;
    *from = &te->te_CaretFrom;
    *to = &te->te_CaretTo;
    // The caret the user dragged may stand before the other; from here on `from` is the earlier
    // one.
    tcr_OrderCarets(te, from, to);
    return true;
}

} // namespace

// Adds the selection as one entry. It has to lie in one paragraph and be 1 to IDX_MAXMARK
// characters long; anything else, or an entry that is refused, flashes and returns 0.
extern "C" LONG idx_MarkSelection(struct CTAppData *ad) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    struct TextCaret *from = nullptr, *to = nullptr;
    bool added = false;
    if (selection(te, &from, &to) && from->Para == to->Para) {
        const LONG length = to->DataOff - from->DataOff;
        added = length > 0 && length <= IDX_MAXMARK &&
                idx_AddEntry(idx_List(ad), reinterpret_cast<CONST_STRPTR>(TP_TEXT(from->Para) + from->DataOff), length) >= 0;
    }
    if (!added) {
        beep(windowOf(te));
        return 0;
    }
    changed(windowOf(te));
    return 1;
}

// Selects the word at the caret for a moment, lets idx_MarkSelection add it, and puts the user's
// selection back whether or not that worked.
extern "C" LONG idx_MarkWord(struct CTAppData *ad) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!te) return 0;
    struct WinContext *wc = windowOf(te);
    if (wc && wc->wc_Window) SetBusyPointer(wc->wc_Window);
    // These are copies, not pointers, as tcr_SelectWord works on the text edit's own carets.
    const struct TextCaret from = te->te_CaretFrom, to = te->te_CaretTo;
    const WORD mode = te->te_CaretMode;
    const UBYTE end = te->te_ActiveEnd;
    LONG result = 0;
    if (tcr_SelectWord(te, 0)) result = idx_MarkSelection(ad);
    te->te_CaretFrom = from;
    te->te_CaretTo = to;
    te->te_CaretMode = mode;
    te->te_ActiveEnd = end;
    if (wc && wc->wc_Window) ClearBusyPointer(wc->wc_Window);
    return result;
}

// Adds the selection word by word. Having no selection returns 1; 0 means that a word was refused
// and the walk stopped there.
extern "C" LONG idx_MarkEachWord(struct CTAppData *ad) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    struct TextCaret *from = nullptr, *to = nullptr;
    if (!selection(te, &from, &to)) return 1;
    struct PrefList *list = idx_List(ad);
    bool added = false;
    LONG result = 1;
    for (struct TextPara *p = from->Para; p && result; p = p == to->Para ? nullptr : paraAfter(p)) {
        const UBYTE *text = TP_TEXT(p);
        // Only the first and last paragraphs are cut by the selection; those between are read
        // whole. If both ends are in one paragraph, both limits apply to it.
        const LONG end = p == to->Para ? to->DataOff : TP_CHARS(p);
        for (LONG i = p == from->Para ? from->DataOff : 0; i < end;) {
            if (!tcr_IsWordChar(text[i], 0)) {
                ++i;
                continue;
            }
            LONG j = i;
            while (j < end && tcr_IsWordChar(text[j], 0)) ++j;
            // the first word already there (or out of memory) ends the walk; the words before it stay
            if (idx_AddEntry(list, reinterpret_cast<CONST_STRPTR>(text + i), j - i) < 0) {
                result = 0;
                break;
            }
            added = true;
            i = j;
        }
    }
    // Words added before a refusal stay in the list, so the document counts as modified even when
    // 0 is returned.
    if (added) changed(windowOf(te));
    return result;
}
