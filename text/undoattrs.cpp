// Undo steps that keep values: the changed field of every selected run (attribute steps) and the masked flags
// of every selected paragraph (justification, spacing, hyphenation). Redo re-applies through the command's
// own function, handed over as the step's data.
#include "text/undo.h"
#include "text/attrs.h"
#include "text/edit.h"
#include "app/window.h"

#include "text/tdraw.h"

#include "plat/stubs/qvshell.h"

#include <vector>
#include "text/tlist.h"

using text_list::nextParaOrTail;

namespace {

// What value and flag mean depends on the step: a window setting for paragraph flags, an attribute
// value for the caret. flag carries the old Style for UA_STYLE2, or the font match state after
// UA_FONT.
struct Snap {
    struct TextCaret from, to;
    WORD             mode;
    WORD             value;
    LONG             flag;
};

struct ValueStep {
    // Owned by the step and taken from the window's pool: one word per paragraph or run, and two
    // per run (font id, style) for UA_STYLE2.
    UWORD *values;
    LONG   count;
    // before is taken when the step is stored, after at UM_END, once the command has done its
    // work.
    Snap   before, after;
    UndoCmdFunc function;
    bool   splitFrom, splitTo;   // the selection's end lay inside a run: the change split it there
};

// The cast relies on the hook being the first member of UndoStepHook.
struct UndoStepHook *stepHook(struct Hook *h) { return reinterpret_cast<struct UndoStepHook *>(h); }
struct MemPool *pool(struct UndoStepHook *h) { return &h->ush_Window->wc_GUI.gui_Pool; }
IPTR msgId(APTR msg) { return static_cast<struct UndoMsg *>(msg)->um_Id; }
UndoCmdFunc msgFunction(APTR msg) {
    auto *m = static_cast<struct UndoMsg *>(msg);
    // um_Arg points at a variable holding the function pointer, so the pointer is copied out here
    // and the variable need not outlive the message.
    return m->um_Arg ? *static_cast<UndoCmdFunc *>(m->um_Arg) : nullptr;
}

void snap(struct te *te, Snap *s, WORD value, LONG flag) {
    s->from = te->te_CaretFrom;
    s->to = te->te_CaretTo;
    s->mode = te->te_CaretMode;
    s->value = value;
    s->flag = flag;
}
// Paragraph pointers and offsets are put back as saved, so the paragraphs must still exist. The
// line pointers are looked up again, because a reflow may have replaced the lines since the
// snapshot.
void restore(struct te *te, const Snap *s) {
    te->te_CaretFrom = s->from;
    te->te_CaretTo = s->to;
    te->te_CaretMode = s->mode;
    struct TextCaret *ends[2] = {&te->te_CaretFrom, &te->te_CaretTo};
    for (struct TextCaret *c : ends) {
        c->Line = nullptr;
        struct TextLine *h = nullptr;
        te_FindCaretLine(te, c, &h, 0);
    }
}

// A step stored again reuses its record. A new one must come zeroed from the pool, as the hooks
// pass it straight to freeValues, which tests values.
ValueStep *record(struct UndoStepHook *h) {
    auto *r = static_cast<ValueStep *>(h->ush_Hook.h_Data);
    if (r) return r;
    r = static_cast<ValueStep *>(AllocPoolArray(pool(h), sizeof(ValueStep), 1));
    h->ush_Hook.h_Data = r;
    return r;
}

void freeValues(struct UndoStepHook *h, ValueStep *r) {
    if (r->values) FreePoolMem(pool(h), r->values);
    r->values = nullptr;
    r->count = 0;
}

// The values go before the record that points at them. Clearing h_Data makes a second UM_FREE do
// nothing.
void freeStep(struct UndoStepHook *h) {
    auto *r = static_cast<ValueStep *>(h->ush_Hook.h_Data);
    if (!r) return;
    freeValues(h, r);
    FreePoolMem(pool(h), r);
    h->ush_Hook.h_Data = nullptr;
}

bool allocValues(struct UndoStepHook *h, ValueStep *r, LONG n) {
    r->count = n;
    r->values = n ? static_cast<UWORD *>(AllocPoolArray(pool(h), sizeof(UWORD), IPTR(n))) : nullptr;
    // Nothing to save counts as success, with a null array.
    return !n || r->values;
}

// whether an offset lies inside a run (not at a run's edge): a change of the selection splits the run there
bool insideRun(struct TextPara *p, LONG offset) {
    LONG start = 0;
    for (LONG i = 0; i < TA_COUNT(p); ++i) {
        // With runs of 5 and 3, offsets 0, 5 and 8 lie on edges and give false, while 6 gives
        // true.
        if (offset == start) return false;
        start += TA_ARRAY(p)[i].Len;
        if (offset < start) return true;
    }
    return false;
}

// runs a change split at a selection end join again once their values are back (and only those: runs
// that met there before the change stay apart)
void mergeAt(struct TextPara *p, LONG offset) {
    const WORD k = tmv_AttrIndexAt(p, offset);
    if (k < 0 || k + 1 >= TA_COUNT(p)) return;
    struct TextAttr *runs = TA_ARRAY(p);
    LONG start = 0;
    for (WORD i = 0; i <= k; ++i) start += runs[i].Len;
    // Joins when run k ends exactly at the offset and its neighbour has equal attributes again;
    // otherwise the runs stay as they are.
    if (start != offset || !te_AttrsEqual(&runs[k], &runs[k + 1])) return;
    // The length moves over before the neighbour is deleted, so the runs still cover the whole
    // paragraph: 5 and 3 become 8.
    runs[k].Len += runs[k + 1].Len;
    tcb_DelOneAttr(&p->tpAttrs, k + 1, &runs[k + 1], 0);
}

void relayout(struct te *te, struct TextPara *first, struct TextPara *last) {
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = first;
    // The stop paragraph is the one after last, so that last itself is laid out too.
    rr.rr_StopPara = nextParaOrTail(last);
    te_ReflowParas(&rr);
}

// the selected runs in order: those meeting the selection's offsets; at the same offsets after a change the
// walk meets the split runs, one for one
std::vector<struct TextAttr *> selectedRuns(struct te *te) {
    // These pointers lead into the paragraphs' run arrays and go stale once a run is inserted or
    // deleted.
    std::vector<struct TextAttr *> v;
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    for (struct TextPara *p = from->Para; p && p->tp_Node.mln_Succ; p = nextParaOrTail(p)) {
        const bool first = p == from->Para, last = p == to->Para;
        const LONG len = TP_CHARS(p);
        const LONG lo = first ? from->DataOff : 0, hi = last ? to->DataOff : len;
        // Skips a last paragraph the selection touches just at its start, and a first one it
        // touches just at its end. Empty paragraphs are kept, since their run carries attributes
        // too.
        if (!(last && !first && hi == 0 && len > 0) && !(first && !last && lo >= len && len > 0)) {
            LONG start = 0;
            for (LONG i = 0; i < TA_COUNT(p); ++i) {
                struct TextAttr *a = &TA_ARRAY(p)[i];
                const LONG end = start + a->Len;
                // A run that merely touches the selection is left out: with runs 0-5 and 5-8 and a
                // selection of 5-8, just the second is taken. The other half of the test admits
                // the run of an empty paragraph.
                if ((end > lo && start < hi) || (lo == hi && len == 0)) v.push_back(a);
                start = end;
            }
        }
        if (last) break;
    }
    return v;
}

// Script position and case share one byte. For a selection the whole byte is saved, because
// setField writes it back whole; for a caret just the half the command's function takes as its
// value.
UWORD getField(WORD id, const struct TextAttr *a, bool select) {
    switch (id) {
    case UA_SIZE: return a->FSize;
    case UA_WIDTH: return a->Width;
    case UA_LEADING: return a->Leading;
    case UA_STYLE: return a->Style;
    case UA_POSITION: return select ? a->ScriptCase : UWORD(a->ScriptCase & 0x0F);
    case UA_CASE: return select ? a->ScriptCase : UWORD(a->ScriptCase >> 4);
    case UA_COLOR: return a->Color;
    // The sign is extended, so the byte 0xF4 is kept as 0xFFF4 and reads as -12 in a WORD.
    case UA_OBLIQUE: return UWORD(WORD(BYTE(a->Oblique)));
    case UA_FONT:
    case UA_STYLE2: return a->FontID;
    default: return 0;
    }
}

// Expects values read with select true. Half a ScriptCase byte would wipe the other half.
void setField(WORD id, struct TextAttr *a, UWORD v) {
    switch (id) {
    case UA_SIZE: a->FSize = v; break;
    case UA_WIDTH: a->Width = v; break;
    case UA_LEADING: a->Leading = v; break;
    case UA_STYLE: a->Style = UBYTE(v); break;
    case UA_POSITION:
    case UA_CASE: a->ScriptCase = UBYTE(v); break;
    case UA_COLOR: a->Color = UBYTE(v); break;
    case UA_OBLIQUE: a->Oblique = UBYTE(v); break;
    case UA_FONT:
    case UA_STYLE2: a->FontID = v; break;
    default: break;
    }
}

// Must run before the command changes the text. A selection saves a value per run; a bare caret
// saves one value in the snapshot, from the pending attributes if there are some, else from the
// run at the caret.
bool saveAttrs(struct UndoStepHook *h, ValueStep *r, struct te *te) {
    const WORD id = h->ush_Action;
    if (te->te_CaretMode == TCM_SELECT) {
        std::vector<struct TextAttr *> runs = selectedRuns(te);
        // The step still stands, with a count of 0, so undo changes no runs and just restores the
        // selection.
        if (runs.empty()) {
            snap(te, &r->before, 0, 0);
            return true;
        }
        const LONG per = id == UA_STYLE2 ? 2 : 1;
        if (!allocValues(h, r, LONG(runs.size()) * per)) return false;
        snap(te, &r->before, 0, 0);
        // Noted now because after the change the split runs have an edge at these offsets and the
        // question could no longer be answered.
        r->splitFrom = insideRun(te->te_CaretFrom.Para, te->te_CaretFrom.DataOff);
        r->splitTo = insideRun(te->te_CaretTo.Para, te->te_CaretTo.DataOff);
        for (size_t i = 0; i < runs.size(); ++i) {
            r->values[i * size_t(per)] = getField(id, runs[i], true);
            if (per == 2) r->values[i * 2 + 1] = runs[i]->Style;
        }
        return true;
    }
    const struct TextAttr *run = te->te_PendingPtr;
    if (!run) {
        const WORD k = tmv_AttrIndexAt(te->te_CaretFrom.Para, te->te_CaretFrom.DataOff);
        run = &TA_ARRAY(te->te_CaretFrom.Para)[k < 0 ? 0 : k];
    }
    snap(te, &r->before, WORD(getField(id, run, false)), id == UA_STYLE2 ? run->Style : 0);
    return true;
}

// Walks the paragraphs twice, to count and then to fill. Just the masked bits are kept, so undo
// leaves the other flags alone.
bool saveFlags(struct UndoStepHook *h, ValueStep *r, struct te *te, UWORD mask, WORD value) {
    struct TextPara *last = te->te_CaretMode == TCM_SELECT ? te->te_CaretTo.Para : te->te_CaretFrom.Para;
    LONG n = 0;
    for (struct TextPara *p = te->te_CaretFrom.Para; p && p->tp_Node.mln_Succ; p = nextParaOrTail(p)) {
        ++n;
        if (p == last) break;
    }
    if (!allocValues(h, r, n)) return false;
    snap(te, &r->before, value, 0);
    LONG i = 0;
    for (struct TextPara *p = te->te_CaretFrom.Para; i < n; p = nextParaOrTail(p)) r->values[i++] = UWORD(p->tpFlags & mask);
    return true;
}

WORD *windowValue(struct CTAppData *ad, UWORD mask) {
    if (mask == TPF_ALIGNMASK) return &ad->ad_ParaAlign;
    if (mask == TPF_SPACEMASK) return &ad->ad_ParaSpacing;
    return &ad->ad_ParaHyphen;
}

// Shared by the three paragraph hooks, with mask choosing both the flag bits and the window field.
// Steps run create or store, then end, then undo and redo in turn, and free at last.
IPTR flagHook(struct Hook *hook, APTR msg, UWORD mask) {
    struct UndoStepHook *h = stepHook(hook);
    struct CTAppData *ad = h->ush_AppData;
    struct te *te = ad->ad_CurTE;
    auto *r = static_cast<ValueStep *>(h->ush_Hook.h_Data);
    switch (msgId(msg)) {
    case UM_CREATE:
    case UM_STORE:
        if (!te || !(r = record(h))) return 0;
        freeValues(h, r);
        r->function = msgFunction(msg);
        return saveFlags(h, r, te, mask, *windowValue(ad, mask));
    case UM_END:
        if (r && te) snap(te, &r->after, *windowValue(ad, mask), 0);
        return 1;
    case UM_UNDO: {
        if (!r || !te) return 0;
        restore(te, &r->before);
        *windowValue(ad, mask) = r->before.value;
        struct TextPara *p = te->te_CaretFrom.Para, *last = p;
        // Values are matched to paragraphs by order from the first one, so the paragraph list must
        // be as it was when the step was stored.
        for (LONG i = 0; i < r->count && p && p->tp_Node.mln_Succ; ++i, p = nextParaOrTail(p)) {
            p->tpFlags = UWORD((p->tpFlags & ~mask) | r->values[i]);
            last = p;
        }
        relayout(te, te->te_CaretFrom.Para, last);
        // Restored a second time because the reflow may have replaced the lines that the first
        // restore found.
        restore(te, &r->before);
        tdr_UpdateRect(te, te->teRect, 2);
        if (r->function) r->function(h->ush_Window, ad, 0, 1);
        return 1;
    }
    case UM_REDO:
        if (!r || !te) return 0;
        restore(te, &r->after);
        *windowValue(ad, mask) = r->after.value;
        // The call carries 0 as its value; the one to re-apply has just been put into the window's
        // field.
        if (r->function) r->function(h->ush_Window, ad, 0, 0);
        return 1;
    case UM_FREE: freeStep(h); return 1;
    default: return 0;
    }
}

} // namespace

IPTR und_JustifyHook(struct Hook *hook, APTR, APTR msg) { return flagHook(hook, msg, TPF_ALIGNMASK); }
IPTR und_SpacingHook(struct Hook *hook, APTR, APTR msg) { return flagHook(hook, msg, TPF_SPACEMASK); }
IPTR und_HyphenHook(struct Hook *hook, APTR, APTR msg) { return flagHook(hook, msg, TPF_HYPHEN); }

IPTR und_AttrHook(struct Hook *hook, APTR, APTR msg) {
    struct UndoStepHook *h = stepHook(hook);
    struct CTAppData *ad = h->ush_AppData;
    struct te *te = ad->ad_CurTE;
    auto *r = static_cast<ValueStep *>(h->ush_Hook.h_Data);
    const WORD id = h->ush_Action;
    switch (msgId(msg)) {
    case UM_CREATE:
    case UM_STORE:
        if (!te || !(r = record(h))) return 0;
        freeValues(h, r);
        r->function = msgFunction(msg);
        return saveAttrs(h, r, te);
    case UM_END:
        // For a font change the match flag is kept too, since redo sets the editor's font flags
        // from it.
        if (r && te) snap(te, &r->after, ad->ad_AttrValue, id == UA_FONT ? LONG(te->te_Flags & TEF_MATCHEDVAR) : 0);
        return 1;
    case UM_UNDO:
        if (!r || !te) return 0;
        if (r->before.mode == TCM_SELECT) {
            // The selection after the change is used here, as its offsets meet the runs that now
            // hold the new value. The old selection returns once the layout is done.
            restore(te, &r->after);
            std::vector<struct TextAttr *> runs = selectedRuns(te);
            const size_t per = id == UA_STYLE2 ? 2 : 1;
            // The second test stops at the last saved value: for UA_STYLE2 a count of 6 covers 3
            // runs, and i = 3 would need 8.
            for (size_t i = 0; i < runs.size() && (i + 1) * per <= size_t(r->count); ++i) {
                setField(id, runs[i], r->values[i * per]);
                if (per == 2) runs[i]->Style = UBYTE(r->values[i * 2 + 1]);
            }
            // Joining comes after the loop, as it deletes runs and would upset the collected
            // pointers. A run of 10 with 3 to 6 selected was split into 3, 3 and 4; joining at 6
            // gives 3 and 7, and at 3 gives 10 again.
            if (r->splitTo) mergeAt(te->te_CaretTo.Para, te->te_CaretTo.DataOff);
            if (r->splitFrom) mergeAt(te->te_CaretFrom.Para, te->te_CaretFrom.DataOff);
            relayout(te, te->te_CaretFrom.Para, te->te_CaretTo.Para);
            restore(te, &r->before);
            tdr_UpdateRect(te, te->teRect, 2);
            if (r->function) r->function(h->ush_Window, ad, 0, 0);
        } else {
            restore(te, &r->before);
            if (id == UA_STYLE2) {
                // Font and style both go back into the pending attributes, as the function's
                // single value couldn't carry the two.
                if (te->te_PendingPtr) {
                    te->te_Pending.FontID = UWORD(r->before.value);
                    te->te_Pending.Style = UBYTE(r->before.flag);
                }
                if (r->function) r->function(h->ush_Window, ad, 0, 0);
            } else if (r->function) {
                // With a bare caret no run values were saved, so the command's own function is
                // called with the old value.
                r->function(h->ush_Window, ad, r->before.value, 1);
            }
        }
        return 1;
    case UM_REDO:
        if (!r || !te) return 0;
        restore(te, &r->after);
        // The flags must stand before the function runs: a font that was matched when the step
        // ended clears TEF_EXACTFONT, one that was not sets it.
        if (id == UA_FONT) {
            te->te_Flags |= TEF_VARFROMOUT;
            if (r->after.flag) te->te_Flags &= ~ULONG(TEF_EXACTFONT);
            else te->te_Flags |= TEF_EXACTFONT;
        }
        if (r->function) r->function(h->ush_Window, ad, r->after.value, 1);
        return 1;
    case UM_FREE: freeStep(h); return 1;
    default: return 0;
    }
}
