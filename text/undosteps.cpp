// The text engine's undo steps: text, typing and format steps keep whole paragraph copies and exchange them with
// the text on every undo and redo; attribute steps keep the changed field of every selected run.
#include "text/undo.h"
#include "text/attrs.h"
#include "text/edit.h"
#include "app/window.h"
#include "sections/endnotes.h"

#include "gui/guistate.h"
#include "stories/storycmds.h"
#include "text/tdraw.h"

#include "plat/stubs/qvshell.h"

#include <cstring>
#include <utility>
#include "text/tlist.h"

using text_list::nextParaOrTail;
using text_list::prevParaOrHead;
using text_list::isPara;

namespace {

// A caret position with its mode. The paragraph pointers are plain references into the text, so
// they hold only while those nodes are the ones linked there.
struct UndoSnap {
    struct TextCaret from, to;
    WORD             mode;
    WORD             value;
    LONG             flag;
};

// before is taken when the step begins and is restored by undo; after is taken at each UM_END, is
// restored by redo, and also shows whether the caret has moved since.
struct UndoStepRecord {
    APTR           values;
    LONG           count;
    struct UndoSnap before, after;
    APTR           function;
};

// Set once nothing more may join the step; the next UM_STORE then frees it and starts another.
#define URF_FINISHED   0x01
// Set when notes holds a copy of the document's endnote texts, even an empty one, and an exchange
// must swap them too.
#define URF_ENDNOTES   0x02
// The copies carry format and tabs but no characters or runs, so they may only trade fields with
// the text and never be linked into it.
#define URF_FORMATONLY 0x04
#define URF_COPIED     0x08

// One undo step, owned by the hook's h_Data and allocated from the window's pool. It holds one
// state of the paragraphs while the text holds the other.
struct UndoRecord {
    struct UndoStepRecord step;
    struct te            *te;
    // Paragraphs outside the text: the old ones before an undo, the edited ones after it.
    struct MinList        copies;
    // rangeFirst and rangeLast bound what the next exchange takes out of the text. firstCopy and
    // lastCopy keep pointing at the copies made at the start, wherever those are linked, because
    // undo puts the carets there.
    struct TextPara      *rangeFirst, *rangeLast, *firstCopy, *lastCopy;
    ULONG                 flags;
    LONG                  kind;
    struct MinList        notes;       /* the endnote texts the other state of the text goes with */
    LONG                  noteCount;
};

// The cast relies on the Hook being the first member of UndoStepHook.
struct UndoStepHook *stepHook(struct Hook *h) { return reinterpret_cast<struct UndoStepHook *>(h); }
struct MemPool *pool(struct UndoStepHook *h) { return &h->ush_Window->wc_GUI.gui_Pool; }
struct te *curTE(struct UndoStepHook *h) { return h->ush_AppData->ad_CurTE; }
struct List *list(struct MinList *l) { return reinterpret_cast<struct List *>(l); }
struct Node *node(struct TextPara *p) { return reinterpret_cast<struct Node *>(p); }
// Reads the LONG whose address und_Begin sent; a message without an argument counts as 0.
LONG msgValue(APTR msg) {
    auto *m = static_cast<struct UndoMsg *>(msg);
    return m && m->um_Arg ? *static_cast<LONG *>(m->um_Arg) : 0;
}

void snap(struct te *te, struct UndoSnap *s, WORD value, LONG flag) {
    s->from = te->te_CaretFrom;
    s->to = te->te_CaretTo;
    s->mode = te->te_CaretMode;
    s->value = value;
    s->flag = flag;
}
// Puts back the saved pointers as they are. Callers replace Para where the nodes have changed and
// then call relinkCarets, since the saved run and line may be out of date.
void restore(struct te *te, const struct UndoSnap *s) {
    te->te_CaretFrom = s->from;
    te->te_CaretTo = s->to;
    te->te_CaretMode = s->mode;
}

// the carets' runs and lines after the text changed under them
void relinkCarets(struct te *te) {
    struct TextCaret *ends[2] = {&te->te_CaretFrom, &te->te_CaretTo};
    for (struct TextCaret *c : ends) {
        if (!c->Para) continue;
        c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
        c->Line = nullptr;
        struct TextLine *h = nullptr;
        te_FindCaretLine(te, c, &h, 0);
    }
    te->te_ActiveEnd = te->te_CaretMode == TCM_SELECT ? 1 : 0;
}

void callCaretHooks(struct te *te) {
    if (te->te_CaretHook) te->te_CaretHook(te->te_Window, te);
    if (te->te_ModeHook) te->te_ModeHook(te->te_Window);
}

// first may have just been linked in and have no lines yet, so the reflow starts at the paragraph
// before it, whose lines exist. At the top of the text it starts from the first line there is, or
// from none if the line list is empty. stop is the paragraph after the changed range.
void relayoutFrom(struct te *te, struct TextPara *first, struct TextPara *stop) {
    struct ReflowRange rr{};
    rr.rr_TE = te;
    struct TextPara *before = prevParaOrHead(first);
    if (isPara(before)) {
        rr.rr_FirstPara = before;
        rr.rr_FirstLine = tei_FirstLineOfPara(te, before);
    } else {
        rr.rr_FirstPara = first;
        rr.rr_FirstLine = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_Head);
        if (!rr.rr_FirstLine->tl_Node.mln_Succ) rr.rr_FirstLine = nullptr;
    }
    rr.rr_StopPara = stop;
    if ((te->te_Flags & TEF_STORY) && rr.rr_FirstLine) stg_SetFrame(te, rr.rr_FirstLine->tlFrame);
    te_ReflowParas(&rr);
}

void redraw(struct te *te) {
    tdr_UpdateRect(te, te->teRect, 2);
    if (!(te->te_Flags & 0x80)) tcr_ToggleInsertCaret(te);
}

// Unlinks each paragraph before freeing it, since its links are gone afterwards. The loop ends at
// the list's tail marker, which has no successor.
void freeCopies(struct MemPool *p, struct MinList *l) {
    struct Node *n;
    while ((n = list(l)->lh_Head)->ln_Succ) {
        Remove(n);
        tei_FreePara(p, reinterpret_cast<struct TextPara *>(n));
    }
}

// Sets only the lists and te. flags and rangeLast are read before anything else writes them, so
// the pool block has to arrive cleared. te may be null, which callers check.
struct UndoRecord *newRecord(struct UndoStepHook *h) {
    auto *r = static_cast<struct UndoRecord *>(AllocPoolArray(pool(h), sizeof(struct UndoRecord), 1));
    if (!r) return nullptr;
    InitList(list(&r->copies));
    InitList(list(&r->notes));
    r->te = curTE(h);
    return r;
}

// Null when the text has no window or the window no data; callers then leave endnotes alone.
struct PrefList *docNotes(struct UndoRecord *r) {
    struct WinContext *wc = r->te ? r->te->te_Window : nullptr;
    return wc && wc->wc_Data ? en_List(static_cast<struct CTAppData *>(wc->wc_Data)) : nullptr;
}

// The texts come from AllocNode and not from the pool, so they go back through FreeNode. Clearing
// the flag keeps a later exchange from swapping in an empty list.
void freeNotes(struct UndoRecord *r) {
    struct Node *n;
    while ((n = RemHead(list(&r->notes))) != nullptr) FreeNode(n);
    r->noteCount = 0;
    r->flags &= ~ULONG(URF_ENDNOTES);
}

bool hasMarker(struct TextPara *p) {
    for (LONG k = 0; k < TA_COUNT(p); ++k)
        if (TA_ARRAY(p)[k].Mode == TAM_NUMBER) return true;
    return false;
}

// Once per step, when a paragraph it copies holds a marker (or a paste may bring some): the document's
// endnote texts copied, so that undo and redo exchange them with the text.
bool saveEndnotes(struct UndoRecord *r, struct TextPara *p) {
    // False is returned only when memory runs out; having nothing to save counts as success.
    if (r->flags & URF_ENDNOTES) return true;
    if (r->kind != UT_PASTE && !hasMarker(p)) return true;
    struct PrefList *doc = docNotes(r);
    if (!doc) return true;
    for (struct MinNode *m = doc->pl_List.mlh_Head; m && m->mln_Succ; m = m->mln_Succ) {
        const char *t = reinterpret_cast<struct Node *>(m)->ln_Name;
        const size_t len = t ? std::strlen(t) : 0;
        struct Node *c = AllocNode(ULONG(len + 1));
        if (!c) {
            // A partial list would lose endnotes when swapped in, so it is dropped whole.
            freeNotes(r);
            return false;
        }
        if (len) std::memcpy(c->ln_Name, t, len);
        c->ln_Name[len] = 0;
        AddTail(list(&r->notes), c);
        ++r->noteCount;
    }
    // Set even if the document has no endnotes: undoing a paste must then bring back the empty
    // list.
    r->flags |= URF_ENDNOTES;
    return true;
}

// The record's texts and the document's change places.
void swapEndnotes(struct UndoRecord *r) {
    struct PrefList *doc = docNotes(r);
    if (!doc) return;
    // The old length must be read before the lists are joined, as it marks where the document's
    // own texts end. With A B C in the document and X Y in the record, the list becomes A B C X Y;
    // the first three move to the record, leaving X Y, pl_Count 2 and noteCount 3.
    const LONG former = LONG(doc->pl_Count);
    struct Node *n;
    while ((n = RemHead(list(&r->notes))) != nullptr) AddTail(list(&doc->pl_List), n);
    for (LONG k = 0; k < former && (n = RemHead(list(&doc->pl_List))) != nullptr; ++k) AddTail(list(&r->notes), n);
    doc->pl_Count = UWORD(r->noteCount);
    r->noteCount = former;
}

// After an exchange: the markers after the exchanged paragraphs move by the change in the count.
void renumberAfter(struct UndoRecord *r, struct TextPara *last) {
    struct PrefList *doc = docNotes(r);
    if (!doc) return;
    // Runs after swapEndnotes, so pl_Count is the new number and noteCount the old one. Going from
    // 3 endnotes to 2 gives -1, and each later marker drops by one.
    const LONG d = LONG(doc->pl_Count) - r->noteCount;
    if (!d) return;
    auto *ad = static_cast<struct CTAppData *>(r->te->te_Window->wc_Data);
    struct EndnotePos pos{};
    // Fills in the rest of the position from the current caret, which therefore has to be valid
    // already; paragraph and run are then replaced.
    en_CaretPos(ad, &pos);
    if (!isPara(last) || !pos.ep_Node) return;
    struct TextPara *next = nextParaOrTail(last);
    if (isPara(next)) {
        pos.ep_Para = next;
        pos.ep_Run = 0;
    } else {
        // With no paragraph following, the position goes just past the last run, so the exchanged
        // paragraph's own markers are not shifted.
        pos.ep_Para = last;
        pos.ep_Run = WORD(TA_COUNT(last));
    }
    en_RenumberMarkers(ad, &pos, WORD(d), 0);
}

// Used by all three callbacks. Does nothing without a record and clears h_Data, so calling it
// again does no harm.
void freeTextStep(struct UndoStepHook *h) {
    auto *r = static_cast<struct UndoRecord *>(h->ush_Hook.h_Data);
    if (!r) return;
    freeCopies(pool(h), &r->copies);
    freeNotes(r);
    FreePoolMem(pool(h), r);
    h->ush_Hook.h_Data = nullptr;
}

// full or format copies of the selected paragraphs (the caret's only at an insertion point)
bool copySelParas(struct UndoStepHook *h, struct UndoRecord *r) {
    struct te *te = r->te;
    const WORD what = (r->flags & URF_FORMATONLY) ? (UCP_FORMAT | UCP_TABS) : (UCP_FORMAT | UCP_CHARS | UCP_RUNS | UCP_TABS);
    // Format steps leave the range open here, and their UM_END sets it. For text steps this
    // matters most with a paste, whose UM_END keeps this start.
    if (!(r->flags & URF_FORMATONLY) || r->kind == UT_PASTE) r->rangeFirst = te->te_CaretFrom.Para;
    struct TextPara *last = te->te_CaretMode == TCM_SELECT ? te->te_CaretTo.Para : te->te_CaretFrom.Para;
    for (struct TextPara *p = te->te_CaretFrom.Para; isPara(p); p = nextParaOrTail(p)) {
        struct TextPara *c = und_CopyPara(h->ush_Window, p, what);
        if (!c) {
            freeCopies(pool(h), &r->copies);
            return false;
        }
        AddTail(list(&r->copies), node(c));
        // A format step moves no characters or markers, so it needs no endnote copy.
        if (!(r->flags & URF_FORMATONLY) && !saveEndnotes(r, p)) {
            freeCopies(pool(h), &r->copies);
            return false;
        }
        if (p == last) break;
    }
    // Taken before extendText may add neighbours at either end, so they keep marking the copies of
    // the paragraphs the carets were in.
    r->firstCopy = reinterpret_cast<struct TextPara *>(r->copies.mlh_Head);
    r->lastCopy = reinterpret_cast<struct TextPara *>(r->copies.mlh_TailPred);
    return true;
}

// A backspace at offset 0 joins the paragraph with the one before, so that one is copied too and
// goes to the front to keep text order. Anywhere else the change stays inside a paragraph already
// copied.
bool copyPrevPara(struct UndoStepHook *h, struct UndoRecord *r) {
    struct TextCaret *c = &r->te->te_CaretFrom;
    struct TextPara *p = prevParaOrHead(c->Para);
    if (c->DataOff != 0 || !isPara(p)) return true;
    struct TextPara *copy = und_CopyPara(h->ush_Window, p, UCP_FORMAT | UCP_CHARS | UCP_RUNS | UCP_TABS);
    if (!copy) return false;
    AddHead(list(&r->copies), node(copy));
    return saveEndnotes(r, p);
}

// The mirror case: deleting at the end of a paragraph pulls in the next one, so its copy goes to
// the tail. The last paragraph has nothing to pull in.
bool copyNextPara(struct UndoStepHook *h, struct UndoRecord *r) {
    struct TextCaret *c = &r->te->te_CaretFrom;
    struct TextPara *n = nextParaOrTail(c->Para);
    if (c->DataOff != TP_CHARS(c->Para) || !isPara(n)) return true;
    struct TextPara *copy = und_CopyPara(h->ush_Window, n, UCP_FORMAT | UCP_CHARS | UCP_RUNS | UCP_TABS);
    if (!copy) return false;
    AddTail(list(&r->copies), node(copy));
    return true;
}

// Called before each deletion, including those that join a running step, so the list grows by a
// neighbour whenever a join is about to happen.
bool extendText(struct UndoStepHook *h, struct UndoRecord *r) {
    if (r->kind == UT_BACKSPACE) return copyPrevPara(h, r);
    if (r->kind == UT_DELETE) return copyNextPara(h, r);
    return true;
}

bool newTextStep(struct UndoStepHook *h, LONG kind) {
    struct UndoRecord *r = newRecord(h);
    if (!r || !r->te) {
        if (r) FreePoolMem(pool(h), r);
        return false;
    }
    r->kind = kind;
    snap(r->te, &r->step.before, 0, 0);
    // The record is attached before copying, so that freeTextStep can find it and release whatever
    // was copied when memory runs out.
    h->ush_Hook.h_Data = r;
    if (!copySelParas(h, r) || !extendText(h, r)) {
        freeTextStep(h);
        return false;
    }
    return true;
}

// Compares with the caret saved at the last UM_END, so every und_Begin needs its und_End before
// the next one. The far end counts only for a selection.
bool caretMoved(struct UndoRecord *r) {
    struct te *te = r->te;
    const struct UndoSnap *a = &r->step.after;
    if (te->te_CaretMode != a->mode) return true;
    if (te->te_CaretFrom.Para != a->from.Para || te->te_CaretFrom.DataOff != a->from.DataOff) return true;
    if (te->te_CaretMode == TCM_SELECT &&
        (te->te_CaretTo.Para != a->to.Para || te->te_CaretTo.DataOff != a->to.DataOff))
        return true;
    return false;
}

// the heart of text and typing steps: the record's paragraphs and the text's range change places
void swapParas(struct UndoRecord *r, IPTR msg) {
    struct te *te = r->te;
    // The anchor in front of the range, taken before anything is linked in; it may be the list
    // head.
    struct TextPara *p0 = prevParaOrHead(r->rangeFirst);
    struct Node *n;
    // Taking copies from the tail and inserting each right after the anchor keeps their order:
    // from A B, B goes in first, then A in front of it.
    while ((n = list(&r->copies)->lh_TailPred)->ln_Pred) {
        Remove(n);
        Insert(list(&te->te_Paras), n, reinterpret_cast<struct Node *>(p0));
    }
    struct TextPara *insFirst = nextParaOrTail(p0);
    // Must be read while rangeFirst is still in the text, directly behind the inserted paragraphs.
    struct TextPara *insLast = prevParaOrHead(r->rangeFirst);
    // A range without an end is a single paragraph.
    if (!r->rangeLast) r->rangeLast = r->rangeFirst;
    for (struct TextPara *p = r->rangeFirst; isPara(p);) {
        // Fetched before the node moves to the other list, which overwrites its links.
        struct TextPara *next = nextParaOrTail(p);
        const bool end = p == r->rangeLast;
        Remove(node(p));
        AddTail(list(&r->copies), node(p));
        p = next;
        if (end) break;
    }
    if (msg == UM_UNDO) {
        restore(te, &r->step.before);
        // The saved pointers name the original paragraphs, which have just left the text, so the
        // carets go to their copies. Redo needs no such change, because the nodes saved in after
        // are the ones coming back.
        te->te_CaretFrom.Para = r->firstCopy;
        te->te_CaretTo.Para = r->lastCopy;
    } else {
        restore(te, &r->step.after);
    }
    // the nodes now in the text are the ones the next exchange takes out
    r->rangeFirst = insFirst;
    // Example: a backspace joined A and B into one paragraph. Undo links in the two copies and
    // takes out the joined one; the range now spans both copies, and redo trades them back for the
    // single node.
    r->rangeLast = insLast;
    r->flags |= URF_FINISHED;
    // The texts are swapped here, but the markers wait until after relinkCarets, because
    // renumberAfter asks for the caret's position.
    if (r->flags & URF_ENDNOTES) swapEndnotes(r);
    relayoutFrom(te, insFirst, nextParaOrTail(insLast));
    relinkCarets(te);
    tcr_RelocateCaret(te);
    if (r->flags & URF_ENDNOTES) renumberAfter(r, insLast);
    redraw(te);
    callCaretHooks(te);
}

// The paragraphs typing starts in, copied whole when the step begins: undo exchanges them with what the typing
// made of them, so the text comes back byte for byte (taking the typed text out again with a deletion would
// merge runs that meet, which the text before need not have had merged).
bool copyTypedParas(struct UndoStepHook *h, struct UndoRecord *r) {
    // Reads the before snapshot, so snap has to come first. With a selection the copies cover all
    // its paragraphs, as typing replaces them.
    struct TextPara *first = r->step.before.from.Para;
    struct TextPara *last = r->step.before.mode == TCM_SELECT ? r->step.before.to.Para : first;
    r->rangeFirst = first;
    for (struct TextPara *p = first; isPara(p); p = nextParaOrTail(p)) {
        struct TextPara *c = und_CopyPara(h->ush_Window, p, UCP_FORMAT | UCP_CHARS | UCP_RUNS | UCP_TABS);
        if (!c) {
            freeCopies(pool(h), &r->copies);
            return false;
        }
        AddTail(list(&r->copies), node(c));
        if (!saveEndnotes(r, p)) {
            freeCopies(pool(h), &r->copies);
            return false;
        }
        if (p == last) break;
    }
    // the range's end is known only when the typing ends (a selection's last paragraph goes with the join)
    r->firstCopy = reinterpret_cast<struct TextPara *>(r->copies.mlh_Head);
    r->lastCopy = reinterpret_cast<struct TextPara *>(r->copies.mlh_TailPred);
    r->flags |= URF_COPIED;
    return true;
}

bool newTypingStep(struct UndoStepHook *h) {
    struct UndoRecord *r = newRecord(h);
    if (!r || !r->te) {
        if (r) FreePoolMem(pool(h), r);
        return false;
    }
    snap(r->te, &r->step.before, 0, 0);
    h->ush_Hook.h_Data = r;
    if (!copyTypedParas(h, r)) {
        freeTextStep(h);
        return false;
    }
    return true;
}

// Typing goes on only at the insertion point where it last ended; any selection starts a new step.
bool typingMoved(struct UndoRecord *r) {
    struct te *te = r->te;
    return te->te_CaretMode == TCM_SELECT || te->te_CaretFrom.Para != r->step.after.from.Para ||
           te->te_CaretFrom.DataOff != r->step.after.from.DataOff;
}

// Trades fields between copies and live paragraphs and leaves the nodes in place, so the saved
// caret pointers stay good both ways. Undo and redo are the same exchange and differ only in the
// caret restored.
void swapFormats(struct UndoRecord *r, IPTR msg) {
    struct te *te = r->te;
    struct TextPara *t = r->rangeFirst, *last = r->rangeFirst;
    // Both lists are walked in step and the number of copies sets the length, so rangeLast is not
    // needed. rangeFirst comes from UM_END.
    for (struct TextPara *c = r->firstCopy; isPara(c) && isPara(t); c = nextParaOrTail(c), t = nextParaOrTail(t)) {
        std::swap(t->tpLeft, c->tpLeft);
        std::swap(t->tpRight, c->tpRight);
        std::swap(t->tpFirst, c->tpFirst);
        std::swap(t->tpHotZone, c->tpHotZone);
        // Swapping the stream structures hands over the tab data without allocating, so an undo
        // cannot fail here for lack of memory.
        std::swap(t->tpTabs, c->tpTabs);
        last = t;
        if (c == r->lastCopy) break;
    }
    restore(te, msg == UM_UNDO ? &r->step.before : &r->step.after);
    r->flags |= URF_FINISHED;
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = r->rangeFirst;
    rr.rr_FirstLine = tei_FirstLineOfPara(te, r->rangeFirst);
    // last is the last paragraph actually exchanged, so the reflow covers just the changed ones.
    rr.rr_StopPara = nextParaOrTail(last);
    te_ReflowParas(&rr);
    relinkCarets(te);
    tcr_RelocateCaret(te);
    redraw(te);
    com_FixGUI(te->te_Window, 4, 0);
    if (te->te_CaretHook) te->te_CaretHook(te->te_Window, te);
}

} // namespace

// The copy is not linked into any list and belongs to the caller, who frees it with tei_FreePara
// and the same window's pool. Null means memory ran out.
struct TextPara *und_CopyPara(struct WinContext *wc, struct TextPara *para, WORD what) {
    struct MemPool *p = &wc->wc_GUI.gui_Pool;
    auto *c = static_cast<struct TextPara *>(AllocPoolArray(p, sizeof(struct TextPara), 1));
    if (!c) return nullptr;
    // The streams are set up before the first copy can fail, so that tei_FreePara can also take a
    // half-filled paragraph.
    te_InitParaStreams(p, c);
    if (what & UCP_FORMAT) {
        c->tpLeft = para->tpLeft;
        c->tpRight = para->tpRight;
        c->tpFirst = para->tpFirst;
        c->tpHotZone = para->tpHotZone;
        c->tpFlags = para->tpFlags;
        c->tpZero = para->tpZero;
        c->tpStyleId = para->tpStyleId;
    }
    const struct {
        WORD bit;
        struct DataStream *from, *to;
    } streams[3] = {{UCP_CHARS, &para->tpData, &c->tpData},
                    {UCP_RUNS, &para->tpAttrs, &c->tpAttrs},
                    {UCP_TABS, &para->tpTabs, &c->tpTabs}};
    // An empty stream is skipped and so does not count as a failure.
    for (const auto &s : streams)
        if ((what & s.bit) && s.from->DataLength > 0 && !PutDataStream(s.to, s.from->Data, s.from->DataLength)) {
            tei_FreePara(p, c);
            return nullptr;
        }
    return c;
}

// A 0 for UM_CREATE or UM_STORE makes und_Begin drop the step and ask the user; a 0 for undo or
// redo leaves the menu as it was.
IPTR und_TextHook(struct Hook *hook, APTR, APTR msg) {
    struct UndoStepHook *h = stepHook(hook);
    auto *r = static_cast<struct UndoRecord *>(h->ush_Hook.h_Data);
    switch (static_cast<struct UndoMsg *>(msg)->um_Id) {
    case UM_CREATE: return newTextStep(h, msgValue(msg));
    case UM_STORE:
        if (!r) return newTextStep(h, msgValue(msg));
        // A moved caret means the next change lies elsewhere, outside the copied paragraphs, so
        // the step is closed and replaced.
        if (!(r->flags & URF_FINISHED) && caretMoved(r)) r->flags |= URF_FINISHED;
        if (r->flags & URF_FINISHED) {
            freeTextStep(h);
            return newTextStep(h, msgValue(msg));
        }
        // Backspace and delete may alternate within one step; the latest kind decides which
        // neighbour extendText copies.
        r->kind = msgValue(msg);
        return extendText(h, r);
    case UM_END:
        if (!r) return 1;
        snap(r->te, &r->step.after, 0, 0);
        // After a deletion only the caret's paragraph is left of those copied, so it is the whole
        // range. A paste keeps its start, ends at the caret and is closed at once, so two pastes
        // undo separately.
        if (r->kind != UT_PASTE) r->rangeFirst = r->te->te_CaretFrom.Para;
        else r->flags |= URF_FINISHED;
        r->rangeLast = r->te->te_CaretFrom.Para;
        return 1;
    case UM_UNDO:
    case UM_REDO:
        if (!r) return 0;
        swapParas(r, static_cast<struct UndoMsg *>(msg)->um_Id);
        return 1;
    case UM_FREE: freeTextStep(h); return 1;
    default: return 0;
    }
}

IPTR und_TypingHook(struct Hook *hook, APTR, APTR msg) {
    struct UndoStepHook *h = stepHook(hook);
    auto *r = static_cast<struct UndoRecord *>(h->ush_Hook.h_Data);
    switch (static_cast<struct UndoMsg *>(msg)->um_Id) {
    case UM_CREATE: return newTypingStep(h);
    case UM_STORE:
        // Nothing more to copy: the starting paragraphs were saved whole, and new ones fall inside
        // the range up to the caret.
        if (r && !(r->flags & URF_FINISHED) && !typingMoved(r)) return 1;
        freeTextStep(h);
        return newTypingStep(h);
    case UM_END:
        if (r) snap(r->te, &r->step.after, 0, 0);
        return 1;
    case UM_UNDO: {
        if (!r) return 0;
        r->kind = 0;
        // Fixed at the first undo, from the last UM_END; later exchanges set it themselves. If
        // typing split P into P, Q and R with the caret in R, undo takes out all three and puts
        // back the one copy of P.
        if (!r->rangeLast) r->rangeLast = r->step.after.from.Para;
        swapParas(r, UM_UNDO);
        return 1;
    }
    case UM_REDO:
        if (!r) return 0;
        swapParas(r, UM_REDO);
        return 1;
    case UM_FREE: freeTextStep(h); return 1;
    default: return 0;
    }
}

IPTR und_FormatHook(struct Hook *hook, APTR, APTR msg) {
    struct UndoStepHook *h = stepHook(hook);
    auto *r = static_cast<struct UndoRecord *>(h->ush_Hook.h_Data);
    // Builds a new record; a UM_STORE has to free the old one first, because h_Data is
    // overwritten.
    auto fresh = [&]() -> IPTR {
        struct UndoRecord *n = newRecord(h);
        if (!n || !n->te) {
            if (n) FreePoolMem(pool(h), n);
            return 0;
        }
        // Set before copySelParas, which reads it to choose what to copy.
        n->flags = URF_FORMATONLY;
        snap(n->te, &n->step.before, 0, 0);
        h->ush_Hook.h_Data = n;
        if (!copySelParas(h, n)) {
            freeTextStep(h);
            return 0;
        }
        return 1;
    };
    switch (static_cast<struct UndoMsg *>(msg)->um_Id) {
    case UM_CREATE: return fresh();
    case UM_STORE:
        if (r && !(r->flags & URF_FINISHED) && caretMoved(r)) r->flags |= URF_FINISHED;
        // The first copies already hold the formats from before the step, so further changes at
        // the same caret need no new ones.
        if (r && !(r->flags & URF_FINISHED)) return 1;
        freeTextStep(h);
        return fresh();
    case UM_END:
        if (!r) return 1;
        snap(r->te, &r->step.after, 0, 0);
        r->rangeFirst = r->rangeLast = r->te->te_CaretFrom.Para;
        // Each indent is closed at once and undone by itself, while other format changes may
        // gather in one step.
        if (h->ush_Action == UA_INDENT) r->flags |= URF_FINISHED;
        return 1;
    case UM_UNDO:
    case UM_REDO:
        if (!r) return 0;
        swapFormats(r, static_cast<struct UndoMsg *>(msg)->um_Id);
        return 1;
    case UM_FREE: freeTextStep(h); return 1;
    default: return 0;
    }
}
