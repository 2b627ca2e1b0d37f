// The paragraph indent and bullet commands on the selected paragraphs of the window's current text edit. The
// bullet and hanging-indent commands reserve all their memory first, so a shortage changes nothing.
#include "text/edit.h"
#include "text/indent.h"
#include "app/window.h"
#include "sections/section.h"

#include "gui/guistate.h"
#include "text/tdraw.h"

#include "plat/stubs/qvshell.h"
#include "text/tlist.h"

using text_list::nextParaOrTail;

namespace {

// Stream lengths are in bytes, so a number of runs is multiplied by this size when room for them
// is requested.
constexpr ULONG kRun = sizeof(struct TextAttr);
constexpr UBYTE kBullet = 183;

// Gives null when the window carries no data or has no current edit; the commands below test for
// that before they change anything.
struct te *curTE(struct WinContext *wc) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    return ad ? ad->ad_CurTE : nullptr;
}
struct CTAppData *appData(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

// Outside select mode te_CaretTo is not consulted, so the range shrinks to the caret's own
// paragraph.
struct TextPara *lastSelected(struct te *te) {
    return te->te_CaretMode == TCM_SELECT ? te->te_CaretTo.Para : te->te_CaretFrom.Para;
}

// calls f for every selected paragraph, in order; stops when f answers false
template <typename F> bool eachSelected(struct te *te, F f) {
    struct TextPara *last = lastSelected(te);
    // A node without a successor is the list's tail and not a paragraph, so the walk also ends
    // there if the last selected one is never met.
    for (struct TextPara *p = te->te_CaretFrom.Para; p && p->tp_Node.mln_Succ; p = nextParaOrTail(p)) {
        if (!f(p)) return false;
        if (p == last) break;
    }
    return true;
}

// A missing, zero or negative tab interval falls back to 360, so the step is positive and the sign
// of the delta alone tells left from right.
LONG indentStep(struct WinContext *wc) {
    struct CTAppData *ad = appData(wc);
    const LONG s = ad ? ad->ad_Prefs.dp_DocPrefs.dp_TabInterval : 0;
    return s > 0 ? s : 360;
}

// The widest indent a step may reach is the page width less both side margins of the current
// section: 10000 with margins of 1000 and 1500 gives 7500. A negative remainder becomes 0.
LONG stepLimit(struct WinContext *wc, struct te *te) {
    struct CTAppData *ad = appData(wc);
    const struct Section *sec = ad ? ad->ad_CurSection : nullptr;
    LONG limit = te->te_PageWidth;
    if (sec) limit -= sec->sec_Prefs.se_Inside + sec->sec_Prefs.se_Outside;
    return limit > 0 ? limit : 0;
}

// The reflow range starts at the first selected paragraph and names the one after last, or the
// list's tail, as its stop.
void relayout(struct te *te, struct TextPara *last) {
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = te->te_CaretFrom.Para;
    rr.rr_StopPara = nextParaOrTail(last);
    te_ReflowParas(&rr);
}

// the hanging indent of one paragraph, with a left stop at its new left indent (room reserved by the caller)
void hang(struct TextPara *p, LONG step) {
    // Both indents count from the same origin. First 720 with left 360 becomes first 360, and a
    // step of 360 then gives left 720. As left is built from first and not from its old value,
    // repeating the command does not push it further.
    if (p->tpFirst > p->tpLeft) p->tpFirst = p->tpLeft;
    p->tpLeft = p->tpFirst + step;
    te_AddLeftTabStop(p, p->tpLeft);
}

bool reserveStop(struct TextPara *p) { return ExtendDataStream(&p->tpTabs, nullptr, sizeof(struct TabStop)) != 0; }

} // namespace

// a stop the program makes has leader 1, as the ruler's and the commands' have
BOOL te_AddLeftTabStop(struct TextPara *p, LONG pos) { return te_InsertTabStop(p, TABK_LEFT, 1, pos) != -1; }

// Text that already starts with the bullet byte gets no second one. An empty paragraph gets one
// only when there is no selection, so blank paragraphs inside a selection stay blank.
BOOL te_NeedsBullet(struct te *te, struct TextPara *p) {
    if (TP_CHARS(p) > 0) return TP_TEXT(p)[0] != kBullet;
    return te->te_CaretMode != TCM_SELECT;
}

// Shared last step of the commands that change paragraph format. The layout must be redone first,
// because the caret's line is looked up among the new lines.
void te_FinishParaFormat(struct WinContext *wc, struct CTAppData *, struct te *te, struct TextPara *last) {
    com_FixGUI(wc, 4, 0);
    relayout(te, last);
    // Clearing the line here and passing an empty hint makes te_FindCaretLine start from the
    // paragraph's first line rather than from a line the reflow may have replaced.
    te->te_CaretFrom.Line = nullptr;
    struct TextLine *h = nullptr;
    te_FindCaretLine(te, &te->te_CaretFrom, &h, 0);
    if (te->te_CaretMode == TCM_SELECT) {
        te->te_CaretTo.Line = nullptr;
        h = nullptr;
        te_FindCaretLine(te, &te->te_CaretTo, &h, 0);
    } else {
        te->te_CaretTo = te->te_CaretFrom;
    }
    tdr_UpdateRect(te, te->teRect, 2);
    tcr_ToggleInsertCaret(te);
    com_FixGUI(wc, 1, 2);
}

// A value below 0 or beyond the first column's width is refused with 0 before any paragraph
// changes. An unknown kind alters no indent but still reflows. A nonzero flag leaves the redraw to
// the caller.
LONG te_SetParaIndent(struct WinContext *wc, LONG value, WORD kind, WORD flag) {
    struct te *te = curTE(wc);
    if (!te || value < 0 || value > te->te_ColWidth[0]) return 0;
    eachSelected(te, [&](struct TextPara *p) {
        switch (kind) {
        case TIK_LEFT: p->tpLeft = WORD(value); break;
        case TIK_FIRST: p->tpFirst = WORD(value); break;
        case TIK_RIGHT: p->tpRight = WORD(value); break;
        case TIK_HOTZONE: p->tpHotZone = WORD(value); break;
        default: break;
        }
        return true;
    });
    com_FixGUI(wc, 4, 0);
    relayout(te, lastSelected(te));
    struct TextCaret *ends[2] = {&te->te_CaretFrom, &te->te_CaretTo};
    for (struct TextCaret *c : ends) {
        c->Line = nullptr;
        struct TextLine *h = nullptr;
        te_FindCaretLine(te, c, &h, 0);
    }
    if (!flag) tdr_UpdateRect(te, te->teRect, 2);
    return 1;
}

// First and left are clamped separately, so the distance between them can shrink: first 0 and left
// 360 moved by -360 both end at 0. Without a current edit nothing happens, yet the answer is still
// 1.
LONG te_IndentBy(struct WinContext *wc, LONG delta) {
    struct te *te = curTE(wc);
    if (!te) return 1;
    SetBusyPointer(wc->wc_Window);
    const LONG limit = stepLimit(wc, te);
    eachSelected(te, [&](struct TextPara *p) {
        LONG *v[2] = {&p->tpFirst, &p->tpLeft};
        for (LONG *x : v) {
            *x += delta;
            if (delta < 0 && *x < 0) *x = 0;
            // With a limit of 7500, a left indent of 7300 moved by 360 reaches 7660 and is cut
            // back to 7500.
            if (delta >= 0 && *x > limit) *x = limit;
        }
        return true;
    });
    te_FinishParaFormat(wc, appData(wc), te, lastSelected(te));
    ClearBusyPointer(wc->wc_Window);
    return 1;
}

LONG te_IndentLeft(struct WinContext *wc) { return te_IndentBy(wc, -indentStep(wc)); }
LONG te_IndentRight(struct WinContext *wc) { return te_IndentBy(wc, indentStep(wc)); }

LONG te_HangingIndent(struct WinContext *wc) {
    struct te *te = curTE(wc);
    if (!te) return 0;
    SetBusyPointer(wc->wc_Window);
    // Room for one tab stop in every selected paragraph is obtained before the first indent
    // changes, so the second pass can add its stops without stopping halfway.
    if (!eachSelected(te, reserveStop)) {
        ClearBusyPointer(wc->wc_Window);
        return 0;
    }
    const LONG step = indentStep(wc);
    eachSelected(te, [&](struct TextPara *p) {
        hang(p, step);
        return true;
    });
    te_FinishParaFormat(wc, appData(wc), te, lastSelected(te));
    ClearBusyPointer(wc->wc_Window);
    return 1;
}

LONG te_AddBullets(struct WinContext *wc) {
    struct te *te = curTE(wc);
    if (!te) return 0;
    SetBusyPointer(wc->wc_Window);
    const bool ok = eachSelected(te, [&](struct TextPara *p) {
        if (!te_NeedsBullet(te, p)) return true;
        return AppendDataStream(&p->tpAttrs, nullptr, 2 * kRun) && AppendDataStream(&p->tpData, nullptr, 2) &&
               reserveStop(p);
    });
    if (!ok) {
        ClearBusyPointer(wc->wc_Window);
        return 0;
    }
    const LONG step = indentStep(wc);
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    const bool select = te->te_CaretMode == TCM_SELECT;
    LONG added = 0;
    eachSelected(te, [&](struct TextPara *p) {
        if (!te_NeedsBullet(te, p)) return true;
        hang(p, step);
        const bool empty = TP_CHARS(p) == 0;
        te_InsMidStream(&p->tpData, 0, 1, 2);
        TP_TEXT(p)[0] = kBullet;
        TP_TEXT(p)[1] = 9;
        // Copied by value, since opening room in the stream below may move the array.
        struct TextAttr run = TA_ARRAY(p)[0];
        te_InsMidStream(&p->tpAttrs, 0, kRun, empty ? 1 : 2);   // an empty paragraph's own run is reused
        struct TextAttr *runs = TA_ARRAY(p);
        runs[0] = run;
        // The two new runs cover one character each, the bullet and the tab, matching the two
        // bytes put before the text. Both keep the format of the paragraph's former first run.
        runs[0].Len = 1;
        runs[0].Mode = TAM_TEXT;
        runs[0].Offset = 0;
        runs[1] = run;
        runs[1].Len = 1;
        runs[1].Mode = TAM_TAB;
        runs[1].Offset = 0;
        // A selection that starts at offset 0 keeps its start there and so takes in the new
        // bullet; a plain caret moves behind the tab.
        if (p == from->Para && (!select || from->DataOff > 0)) {
            // From offset 0 the caret lands at the end of the tab, which is run 1. Further on, its
            // run has moved up by two.
            from->Attr = WORD(from->DataOff == 0 ? 1 : from->Attr + 2);
            from->DataOff += 2;
        }
        if (select && p == to->Para) {
            to->DataOff += 2;
            to->Attr = WORD(to->Attr + 2);
        }
        ++added;
        return true;
    });
    // When no paragraph needed a bullet there is nothing to reflow or redraw, and the command
    // still reports success.
    if (added) te_FinishParaFormat(wc, appData(wc), te, lastSelected(te));
    ClearBusyPointer(wc->wc_Window);
    return 1;
}
