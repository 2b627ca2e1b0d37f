// The drag-and-drop move of the selection through the clipboard (which therefore holds the moved text
// afterwards): copied, pasted at the drop point from the bytes just written (never from the shared unit,
// which another program may have written meanwhile), then deleted where it was; with its undo step.
#include "text/edit.h"
#include "text/undo.h"
#include "app/window.h"

#include "fileio/ftxtread.h"
#include "text/tdraw.h"
#include "text/tlist.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

struct DragStep {
    struct TextCaret beforeFrom, beforeTo, afterFrom, afterTo;
    WORD             beforeMode, afterMode;
};

void findLine(struct te *te, struct TextCaret *c) {
    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    c->Line = nullptr;
    struct TextLine *h = nullptr;
    te_FindCaretLine(te, c, &h, 0);
}

// of two copied line records, the one further up the text
const struct TextLine *earlier(struct te *te, const struct TextLine *a, const struct TextLine *b) {
    if (a->tlColumn == b->tlColumn || te->te_PageHeight <= 0) return a->tlYOff <= b->tlYOff ? a : b;
    if (a->tlYOff / te->te_PageHeight == b->tlYOff / te->te_PageHeight) return a->tlColumn <= b->tlColumn ? a : b;
    return a->tlYOff <= b->tlYOff ? a : b;
}

// the line of the list that starts where the copied record did, or none
struct TextLine *lineLike(struct te *te, const struct TextLine *l) {
    for (struct TextLine *x = text_list::firstLine(te); x; x = text_list::nextLine(x))
        if (x->tlPara == l->tlPara && x->tlDataOff == l->tlDataOff) return x;
    return nullptr;
}

// a position after text was put in at `at`, ending at `end`: what stood at or after `at` in its paragraph
// follows the inserted text
struct TextCaret afterInsert(struct TextCaret p, const struct TextCaret &at, const struct TextCaret &end) {
    if (p.Para == at.Para && p.DataOff >= at.DataOff) {
        p.DataOff = end.DataOff + (p.DataOff - at.DataOff);
        p.Para = end.Para;
    }
    return p;
}

// a position after the range from..to was deleted: what followed it in the range's last paragraph now
// follows its start
struct TextCaret afterDelete(struct TextCaret p, const struct TextCaret &from, const struct TextCaret &to) {
    if (p.Para == to.Para && p.DataOff >= to.DataOff) {
        p.DataOff = from.DataOff + (p.DataOff - to.DataOff);
        p.Para = from.Para;
    }
    return p;
}

void beep(struct WinContext *wc) { DisplayBeep(wc && wc->wc_Window ? wc->wc_Window->WScreen : nullptr); }

} // namespace

// The text is copied, pasted at the drop point and only then deleted where it was, so a paste that fails
// leaves the document as it was. `adjust` 0: the target is where the text is to begin once it has moved.
LONG tcb_MoveSelection(struct WinContext *wc, struct te *te, struct TextCaret *target, WORD adjust) {
    SetBusyPointer(wc->wc_Window);
    te->te_Flags |= TEF_CHANGEDLINE;
    LONG result = 0;
    struct TextCaret t = *target;
    const struct TextCaret s = te->te_CaretFrom, e = te->te_CaretTo;
    if (!adjust && t.Para == s.Para && t.DataOff > s.DataOff) {
        t.DataOff = e.DataOff + (t.DataOff - s.DataOff);
        t.Para = e.Para;
    }
    const bool forward = tcr_CompareCarets(te, &t, &s) > 0;   // the drop lies after the selection
    struct TextLine a{}, b{};
    bool haveA = false, haveB = false;
    struct DataStream clip;
    InitDataStream(&wc->wc_GUI.gui_Pool, &clip);
    if (!ftxt_CopySelectionKept(te->te_Window, &clip)) {
        te->te_CaretFrom = t;
        findLine(te, &te->te_CaretFrom);
        te->te_CaretTo = te->te_CaretFrom;
        te->te_CaretMode = TCM_INSERT;
        te->te_ChangedLine = nullptr;
        if (ftxt_PasteBytes(wc, &clip) == 0) {
            if (te->te_ChangedLine) {
                b = *te->te_ChangedLine;
                haveB = true;
            }
            const struct TextCaret end = te->te_CaretFrom;
            struct TextCaret from = forward ? s : afterInsert(s, t, end);
            struct TextCaret to = forward ? e : afterInsert(e, t, end);
            te->te_CaretFrom = from;
            te->te_CaretTo = to;
            findLine(te, &te->te_CaretFrom);
            findLine(te, &te->te_CaretTo);
            te->te_CaretMode = TCM_SELECT;
            te->te_ChangedLine = nullptr;
            struct TextCaret start = t, stop = end;
            if (tcb_DeleteSel(te) == 0) {
                if (te->te_ChangedLine) {
                    a = *te->te_ChangedLine;
                    haveA = true;
                }
                if (forward) {
                    start = afterDelete(start, from, to);
                    stop = afterDelete(stop, from, to);
                }
                result = 1;
            }
            te->te_CaretFrom = start;
            te->te_CaretTo = stop;
            findLine(te, &te->te_CaretFrom);
            findLine(te, &te->te_CaretTo);
            te->te_CaretMode = TCM_SELECT;
            const struct TextLine *first = haveA && haveB ? earlier(te, &a, &b) : haveA ? &a : haveB ? &b : nullptr;
            struct TextLine *live = first ? lineLike(te, first) : nullptr;
            if (live) tg_RedrawFromLine(te, live, 0, 1, 0);
            else tdr_UpdateRect(te, te->teRect, 2);
        } else {
            // the paste put everything back: the selection is where it was
            te->te_CaretFrom = s;
            te->te_CaretTo = e;
            findLine(te, &te->te_CaretFrom);
            findLine(te, &te->te_CaretTo);
            te->te_CaretMode = TCM_SELECT;
        }
    } else {
        beep(wc);
    }
    FreeDataStream(&clip);
    te->te_Flags &= ~ULONG(TEF_CHANGEDLINE);
    ClearBusyPointer(wc->wc_Window);
    return result;
}

IPTR und_DragHook(struct Hook *hook, APTR, APTR msg) {
    auto *h = reinterpret_cast<struct UndoStepHook *>(hook);
    struct te *te = h->ush_AppData->ad_CurTE;
    auto *r = static_cast<DragStep *>(h->ush_Hook.h_Data);
    struct MemPool *pool = &h->ush_Window->wc_GUI.gui_Pool;
    switch (static_cast<struct UndoMsg *>(msg)->um_Id) {
    case UM_CREATE:
    case UM_STORE:
        if (!te) return 0;
        if (!r && !(r = static_cast<DragStep *>(AllocPoolArray(pool, sizeof(DragStep), 1)))) return 0;
        h->ush_Hook.h_Data = r;
        r->beforeFrom = te->te_CaretFrom;
        r->beforeTo = te->te_CaretTo;
        r->beforeMode = te->te_CaretMode;
        return 1;
    case UM_END:
        if (r && te) {
            r->afterFrom = te->te_CaretFrom;
            r->afterTo = te->te_CaretTo;
            r->afterMode = te->te_CaretMode;
        }
        return 1;
    case UM_UNDO:
    case UM_REDO: {
        if (!r || !te) return 0;
        const bool undo = static_cast<struct UndoMsg *>(msg)->um_Id == UM_UNDO;
        // the moved text is selected where it lies now; it goes back to where the other snapshot started
        te->te_CaretFrom = undo ? r->afterFrom : r->beforeFrom;
        te->te_CaretTo = undo ? r->afterTo : r->beforeTo;
        te->te_CaretMode = undo ? r->afterMode : r->beforeMode;
        findLine(te, &te->te_CaretFrom);
        findLine(te, &te->te_CaretTo);
        tcr_RelocateCaret(te);
        struct TextCaret target = undo ? r->beforeFrom : r->afterFrom;
        findLine(te, &target);
        te->te_Flags |= TEF_CHANGEDLINE;
        // the snapshot's start is where the text begins once it is moved: no adjustment for the cut
        const LONG moved = tcb_MoveSelection(h->ush_Window, te, &target, 0);
        te->te_Flags &= ~ULONG(TEF_CHANGEDLINE);
        struct TextCaret *from = undo ? &r->beforeFrom : &r->afterFrom, *to = undo ? &r->beforeTo : &r->afterTo;
        *from = te->te_CaretFrom;
        *to = te->te_CaretTo;
        (undo ? r->beforeMode : r->afterMode) = te->te_CaretMode;
        return IPTR(moved);
    }
    case UM_FREE:
        if (r) FreePoolMem(pool, r);
        h->ush_Hook.h_Data = nullptr;
        return 1;
    default: return 0;
    }
}

LONG tcb_DragMove(struct WinContext *wc, struct te *te, struct TextCaret *target) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    const LONG begun = und_Begin(ad, UA_EDITING, und_DragHook, 0, nullptr);
    if (!begun) return 0;
    const LONG moved = tcb_MoveSelection(wc, te, target, 1);
    if (moved && begun == 2) und_End(ad, 0);
    else und_Begin(ad, UA_NONE, nullptr, 0, nullptr);
    return moved;
}
