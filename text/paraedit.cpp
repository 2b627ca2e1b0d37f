// Paragraph editing at the caret: split and join, character, tab-run and empty-run insertion, and finding the
// caret's line again. Every failure leaves the paragraph exactly as it was.
#include "text/edit.h"
#include "text/typing.h"

#include "app/macros.h"
#include "gui/guistate.h"
#include "prefs/records.h"
#include "stories/storycmds.h"
#include "styles/styles.h"
#include "styles/formats.h"
#include "text/tdraw.h"

#include "plat/stubs/qvshell.h"
#include "text/tlist.h"

using text_list::nextLine;
using text_list::prevLine;
using text_list::nextParaOrTail;
using text_list::prevParaOrHead;

namespace {

constexpr ULONG kRun = sizeof(struct TextAttr);

// Character offset at which run k begins: runs of 3, 1 and 5 characters give 4 for k = 2. A k past
// the last run gives the sum of all lengths.
LONG runStart(struct TextPara *p, LONG k) {
    LONG s = 0;
    for (LONG i = 0; i < k && i < TA_COUNT(p); ++i) s += TA_ARRAY(p)[i].Len;
    return s;
}

// Copies only the format fields; Len, Mode and Offset stay as the caller set them. The pointer is
// cleared, so a pending format is used up by the first run that takes it.
void takePending(struct te *te, struct TextAttr *run) {
    if (!te->te_PendingPtr) return;
    const struct TextAttr *a = te->te_PendingPtr;
    run->FontID = a->FontID;
    run->FSize = a->FSize;
    run->Color = a->Color;
    run->Style = a->Style;
    run->ScriptCase = a->ScriptCase;
    run->Leading = a->Leading;
    run->Width = a->Width;
    run->Oblique = a->Oblique;
    te->te_PendingPtr = nullptr;
}

// the split's style step: a style naming a next style hands it on (*next: that style, when it is found)
WORD nextStyleFor(struct te *te, struct TextPara *p, WORD *keep, struct NewStyle **next) {
    *next = nullptr;
    if (!p->tpStyleId) return p->tpStyleId;
    struct NewStyle *style = sty_FindStyle(te->te_Window, p->tpStyleId, STYFIND_NUMBER);
    if (!style) return p->tpStyleId;
    const WORD n = style->ns_Next;   // 0 the same style, 1 none, else the style numbered n - 1
    if (n > 1) {
        *next = sty_FindStyle(te->te_Window, WORD(n - 1), STYFIND_NUMBER);
        // a font that cannot be made usable leaves the style the table's first font
        if (*next && !sty_OpenStyleFont(te->te_Window, te_AppData(te), &(*next)->ns_Type)) (*next)->ns_Type.tp_Font.fn_ID = 0;
        // The number is handed on even when the style was not found: ns_Next 4 gives style 3, and
        // a null *next makes the caller copy the old paragraph's format instead.
        return WORD(n - 1);
    }
    // No next style: the new paragraph gets style number 0, and *keep makes the caller copy the
    // indents and tabs.
    if (n == 1) {
        *keep = 1;
        return 0;
    }
    return p->tpStyleId;
}

} // namespace

// Moves the text and runs from the caret on into a new paragraph linked after this one. Returns 0
// on success and 1 when memory runs out, with the old paragraph restored. The caret is not moved;
// te_NewParagraph does that after the reflow.
LONG te_SplitPara(struct te *te, WORD trim, WORD keepStyle) {
    struct MemPool *pool = te_Pool(te);
    struct TextCaret *c = &te->te_CaretFrom;
    struct TextPara *P = c->Para;
    const LONG off = c->DataOff, len = TP_CHARS(P);
    auto *N = static_cast<struct TextPara *>(AllocPoolArray(pool, sizeof(struct TextPara), 1));
    if (!N) return 1;
    te_InitParaStreams(pool, N);

    // The old streams are only shortened below, never overwritten past their new end, so putting
    // the lengths back is enough to undo the cut.
    const ULONG oldRunBytes = P->tpAttrs.DataLength;
    const struct DataStream oldData = P->tpData;
    bool tookOver = false;
    LONG k = -1;
    struct TextAttr oldK{};
    bool ok = true;

    if (off < len) {
        if (off > 0) {
            ok = AppendDataStream(&N->tpData, TP_TEXT(P) + off, ULONG(len - off));
            if (ok) P->tpData.DataLength = ULONG(off);
        } else {
            // At offset 0 the whole text changes owner without a copy, and the old paragraph is
            // left with a fresh empty stream.
            N->tpData = P->tpData;
            InitDataStream(pool, &P->tpData);
            tookOver = true;
        }
        if (ok) {
            const LONG count = TP_CHARS(P), n = TA_COUNT(P);
            struct TextAttr *runs = TA_ARRAY(P);
            LONG s = 0;
            // Finds the run in which the cut falls or at whose end it lies. Runs of 3, 1 and 5 cut
            // at 6 give k = 2 and s = 9: the new paragraph's first run gets 3 characters and the
            // old run keeps 2. Cut at 4, k = 1 and s = 4, so the runs after k move whole.
            for (k = 0; k < n; ++k) {
                s += runs[k].Len;
                if (s >= count) break;
            }
            if (k >= n) k = n - 1;
            oldK = runs[k];
            if (s > count || count == 0) {
                ok = AppendDataStream(&N->tpAttrs, &runs[k], ULONG(n - k) * kRun);
                runs = TA_ARRAY(P);
                if (ok && count > 0) {
                    TA_ARRAY(N)[0].Len = s - count;
                    runs[k].Len -= s - count;
                } else if (ok) {
                    // The emptied paragraph keeps one text run of length 0, so it still has a
                    // format to type in, even if its first run was a tab.
                    runs[k].Len = 0;
                    runs[k].Mode = TAM_TEXT;
                }
            } else {
                ok = AppendDataStream(&N->tpAttrs, &runs[k + 1], ULONG(n - k - 1) * kRun);
            }
            if (ok) P->tpAttrs.DataLength = ULONG(k + 1) * kRun;
        }
    } else {
        // At the end of the text nothing moves; the new paragraph gets a single empty run in the
        // format of the caret's run, or of the last run when the index is out of range.
        LONG a = c->Attr;
        if (a < 0 || a >= TA_COUNT(P)) a = TA_COUNT(P) - 1;
        struct TextAttr run = TA_ARRAY(P)[a];
        run.Len = 0;
        run.Mode = TAM_TEXT;
        run.Offset = 0;
        ok = AppendDataStream(&N->tpAttrs, &run, kRun);
    }

    WORD keep = keepStyle;
    if (ok) {
        struct NewStyle *next = nullptr;
        N->tpStyleId = UBYTE(nextStyleFor(te, P, &keep, &next));
        // The next style's own format is used only if it differs, was found and could be applied.
        // Otherwise tabs, indents and flags are copied from the old paragraph.
        if (!keep && N->tpStyleId != P->tpStyleId && next && sty_ApplyToPara(te->te_Window, N, next)) {
            N->tpFlags &= TPF_SPLITMASK;
        } else {
            if (P->tpTabs.DataLength) ok = AppendDataStream(&N->tpTabs, P->tpTabs.Data, P->tpTabs.DataLength);
            N->tpLeft = P->tpLeft;
            N->tpRight = P->tpRight;
            N->tpFirst = P->tpFirst;
            N->tpHotZone = P->tpHotZone;
            N->tpFlags = UWORD(P->tpFlags & TPF_SPLITMASK);
        }
    }
    if (!ok) {
        // Text that changed owner goes back first, and the new paragraph's stream is emptied so
        // that freeing it cannot take the text along.
        if (tookOver) {
            P->tpData = N->tpData;
            InitDataStream(pool, &N->tpData);
        }
        P->tpData.DataLength = oldData.DataLength;
        P->tpAttrs.DataLength = oldRunBytes;
        // k stays -1 until a run has been saved, so a failure before that point restores no run.
        if (k >= 0) TA_ARRAY(P)[k] = oldK;
        tei_FreePara(pool, N);
        return 1;
    }
    // Trimming waits until nothing can fail any more, because the undo above needs the bytes past
    // the shortened length.
    if (trim) TrimDataStream(&P->tpData);
    Insert(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(N),
           reinterpret_cast<struct Node *>(P));
    return 0;
}

// A nonzero mode keeps the style and puts a page break on the new paragraph.
void te_NewParagraph(struct te *te, WORD mode) {
    struct TextCaret *c = &te->te_CaretFrom;
    const WORD keep = mode != 0;
    // The range is taken before the split, while the caret and its line still describe the old
    // layout. Its stop is the paragraph after the old one, so the reflow covers both halves.
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = c->Para;
    rr.rr_FirstLine = te_ReflowStartLine(te);
    rr.rr_StopPara = nextParaOrTail(c->Para);
    if (te_SplitPara(te, 1, keep)) {
        ctm_NotEnufMemMsg(te->te_Window);
        return;
    }
    struct TextPara *N = nextParaOrTail(c->Para);
    const LONG oldTotal = te->teTotHtPtr ? *te->teTotHtPtr : 0;
    const UBYTE oldStyle = c->Para->tpStyleId;
    if (mode) N->tpFlags |= TPF_PAGEBREAK;
    if ((te->te_Flags & TEF_STORY) && rr.rr_FirstLine) stg_SetFrame(te, rr.rr_FirstLine->tlFrame);
    const WORD firstBytes = rr.rr_FirstLine ? rr.rr_FirstLine->tlBytes : 0;
    struct TextLine *caretLine = c->Line;
    if (te_ReflowParas(&rr)) return;   // the caret stays: no finished paragraph to check
    const WORD grew = te->teTotHtPtr && *te->teTotHtPtr > oldTotal;
    // a line above the caret's that kept its characters needs no drawing
    struct TextLine *from = rr.rr_OutFirst;
    // The old caret line is only compared, not read, until the walk meets it among the current
    // lines; the reflow may have dropped it.
    if (from && caretLine && from != caretLine && from->tlBytes == firstBytes)
        for (struct TextLine *l = from; l; l = nextLine(l))
            if (l == caretLine) {
                from = caretLine;
                break;
            }
    c->Para = N;
    c->Attr = 0;
    c->DataOff = 0;
    c->Line = tei_FirstLineOfPara(te, N);
    te->te_CaretTo = *c;
    if (N->tpStyleId != oldStyle) com_FixGUI(te->te_Window, 15, 7);
    if (from) tg_RedrawFromLine(te, from, 1, 1, grew);
    WORD rect[4];
    if (mode && rr.rr_OutFirst && !tg_LineRect(te, rr.rr_OutFirst, rect)) {
        tdr_UpdateRect(te, te->teRect, 2);
        tcr_ToggleInsertCaret(te);
    }
    if (!mode && tg_SpellOnType(te)) tg_TypeNSpell(te->te_Window, te, TP_CHARS(prevParaOrHead(N)), 0);
}

// Appends the caret's paragraph P to Q, frees P and leaves the caret at the seam. Returns 1 on a
// memory shortage, with both paragraphs as before. outLine receives the line before the caret's,
// which is picked up before anything changes.
LONG te_JoinParas(struct te *te, struct TextPara *Q, struct TextCaret *caret, struct TextLine **outLine) {
    struct TextPara *P = caret->Para;
    struct TextLine *out = caret->Line ? prevLine(caret->Line) : nullptr;
    if (outLine) *outLine = out;
    const bool takeFormat = te->te_CaretMode == TCM_SELECT && Q != P && TP_CHARS(Q) == 0 && caret->DataOff == 0;

    // An empty Q without a selection is simply removed, so P keeps its own format and offsets.
    // Only a page break is carried over, and Q's line is handed to P because the caret will point
    // at it.
    if (TP_CHARS(Q) == 0 && te->te_CaretMode != TCM_SELECT && TA_COUNT(P) > 0) {
        Remove(reinterpret_cast<struct Node *>(Q));
        if (Q->tpFlags & TPF_PAGEBREAK) P->tpFlags |= TPF_PAGEBREAK;
        tei_FreePara(te_Pool(te), Q);
        if (out && out->tlPara == Q) {
            out->tlPara = P;
            caret->Line = out;
        }
        return 0;
    }

    const ULONG qChars = Q->tpData.DataLength, qRunBytes = Q->tpAttrs.DataLength;
    const LONG qRuns = TA_COUNT(Q), pRuns = TA_COUNT(P);
    if (TP_CHARS(P) && !AppendDataStream(&Q->tpData, TP_TEXT(P), P->tpData.DataLength)) return 1;
    struct TextAttr *qLast = &TA_ARRAY(Q)[qRuns - 1];
    const struct TextAttr savedLast = *qLast;
    LONG first = 0;
    // Equal formats at the seam merge: a last run of 4 and a first run of 3 become one of 7, and
    // P's first run is then skipped.
    if (pRuns > 0 && te_AttrsEqual(&TA_ARRAY(P)[0], qLast)) {
        qLast->Len += TA_ARRAY(P)[0].Len;
        first = 1;
    }
    // empty runs of P at the join carry nothing
    while (first < pRuns && TA_ARRAY(P)[first].Len == 0) ++first;
    if (first < pRuns) {
        // An empty last run of Q is dropped only when runs of P follow, so Q is not left without
        // one. The first run appended then takes its index, which keeps qRuns - 1 valid for the
        // caret.
        if (qLast->Len == 0) Q->tpAttrs.DataLength -= kRun;
        if (!AppendDataStream(&Q->tpAttrs, &TA_ARRAY(P)[first], ULONG(pRuns - first) * kRun)) {
            // The lengths cut off what was appended, and the saved run undoes both a merge and a
            // dropped empty run.
            Q->tpData.DataLength = qChars;
            Q->tpAttrs.DataLength = qRunBytes;
            TA_ARRAY(Q)[qRuns - 1] = savedLast;
            return 1;
        }
    }
    Remove(reinterpret_cast<struct Node *>(P));
    if (takeFormat) {
        Q->tpLeft = P->tpLeft;
        Q->tpRight = P->tpRight;
        Q->tpFirst = P->tpFirst;
        Q->tpHotZone = P->tpHotZone;
        Q->tpFlags = P->tpFlags;
        Q->tpZero = P->tpZero;
        Q->tpStyleId = P->tpStyleId;
        // The tab streams are exchanged rather than copied: this cannot fail, and Q's old tabs are
        // freed together with P.
        const struct DataStream t = Q->tpTabs;
        Q->tpTabs = P->tpTabs;
        P->tpTabs = t;
    }
    tei_FreePara(te_Pool(te), P);
    caret->Line = out;
    caret->Para = Q;
    caret->Attr = WORD(qRuns - 1);
    caret->DataOff = LONG(qChars);
    return 0;
}

// Inserts at the caret without moving it. With grow set, the caret's run is lengthened too;
// otherwise the run lengths are the caller's job. outLine receives the line from which a reflow
// should start.
LONG te_InsertChars(struct te *te, CONST_STRPTR chars, LONG n, struct TextLine **outLine, WORD grow) {
    struct TextCaret *c = &te->te_CaretFrom;
    struct TextPara *P = c->Para;
    const LONG off = c->DataOff, old = TP_CHARS(P);
    if (n <= 0) {
        if (outLine) *outLine = c->Line;
        return 0;
    }
    // Appending obtains the room in one step that can fail. For "abcd" with "XY" at offset 2 it
    // gives "abcdXY"; then "cd" moves to 4 and "XY" is written at 2, giving "abXYcd".
    if (!AppendDataStream(&P->tpData, chars, ULONG(n))) return 1;
    UBYTE *text = TP_TEXT(P);
    if (off < old) {
        CopyBytes(text + off, text + off + n, IPTR(old - off));
        CopyBytes(chars, text + off, IPTR(n));
    }
    if (grow && c->Attr >= 0 && c->Attr < TA_COUNT(P)) TA_ARRAY(P)[c->Attr].Len += n;
    // Later lines of the paragraph now begin n characters further on; the caret's own line keeps
    // its start.
    if (c->Line)
        for (struct TextLine *l = nextLine(c->Line); l && l->tlPara == P; l = nextLine(l)) l->tlDataOff += n;
    // a blank or a tab is a break: the text before it may move up onto the line before
    auto breaks = [](UBYTE ch) { return ch == ' ' || ch == 9; };
    struct TextLine *line = c->Line;
    if (breaks(chars[0])) {
        line = te_ReflowStartLine(te);
    } else if (n >= 2) {
        for (LONG i = 0; i < n; ++i)
            if (breaks(chars[i])) {
                // The caret is set on the first break just for this call, so that the start line
                // is worked out for that place, and is then put back.
                c->DataOff = off + i;
                line = te_ReflowStartLine(te);
                c->DataOff = off;
                break;
            }
    }
    if (outLine) *outLine = line;
    return 0;
}

// Leaves an empty tab run at the caret and points caret->Attr to it, so te_InsertChars with grow
// set can lengthen it afterwards.
LONG te_InsertTabRun(struct te *te, struct TextCaret *caret) {
    struct TextPara *P = caret->Para;
    LONG k = caret->Attr;
    if (k < 0 || k >= TA_COUNT(P)) k = tmv_AttrIndexAt(P, caret->DataOff);
    const LONG i = caret->DataOff - runStart(P, k);
    const LONG len = TA_ARRAY(P)[k].Len;
    LONG tab = k;
    // At the end of a run the new one goes behind it. This relies on the opened slot k still
    // holding the old run, whose format the tab takes over from k + 1.
    if (i > 0 && i >= len) {
        if (te_InsMidStream(&P->tpAttrs, k, kRun, 1)) return 1;
        tab = k + 1;
    } else if (i > 0) {
        // Inside a run two slots are opened: a run of 5 split at 2 becomes 2, the tab's 0, and 3.
        if (te_InsMidStream(&P->tpAttrs, k, kRun, 2)) return 1;
        struct TextAttr *runs = TA_ARRAY(P);
        runs[k + 1] = runs[k];
        runs[k].Len = i;
        runs[k + 2].Len -= i;
        tab = k + 1;
    } else if (TP_CHARS(P) > 0) {
        if (te_InsMidStream(&P->tpAttrs, k, kRun, 1)) return 1;
    }
    struct TextAttr *t = &TA_ARRAY(P)[tab];
    t->Mode = TAM_TAB;
    t->Len = 0;
    t->Offset = 0;
    takePending(te, t);
    caret->Attr = WORD(tab);
    return 0;
}

// Puts an empty text run before the caret's run at offset 0 of it, else behind it. The run is not
// split, and caret->Attr must be a valid index, since it is not checked here.
LONG te_InsertEmptyRun(struct te *te, struct TextCaret *caret, struct DataStream *attrs) {
    struct TextPara *P = caret->Para;
    const LONG k = caret->Attr;
    const LONG i = caret->DataOff - runStart(P, k);
    if (te_InsMidStream(attrs, k, kRun, 1)) return 1;
    const LONG at = i == 0 ? k : k + 1;
    struct TextAttr *r = &reinterpret_cast<struct TextAttr *>(attrs->Data)[at];
    r->Mode = TAM_TEXT;
    r->Len = 0;
    r->Offset = 0;
    takePending(te, r);
    if (i != 0) caret->Attr = WORD(k + 1);
    return 0;
}

// Walks from the hint, or else the caret's line, to the line holding the caret's offset, staying
// within the paragraph. A hint must still be a live line, as its paragraph is read. If the
// paragraph has no line, the caret is left as it was.
void te_FindCaretLine(struct te *te, struct TextCaret *caret, struct TextLine **hint, WORD place) {
    struct TextLine *l = hint && *hint ? *hint : caret->Line;
    if (!l || l->tlPara != caret->Para) l = tei_FirstLineOfPara(te, caret->Para);
    if (!l) return;
    const LONG off = caret->DataOff;
    if (l->tlDataOff < off) {
        // An offset equal to a line's end counts as still on it. With lines starting at 0 and 10,
        // offset 10 stays on the first when the walk starts there, and on the second when it
        // starts on that one.
        for (struct TextLine *n; l->tlDataOff + l->tlBytes < off && (n = nextLine(l)) && n->tlPara == caret->Para;)
            l = n;
    } else {
        for (struct TextLine *p; off < l->tlDataOff && (p = prevLine(l)) && p->tlPara == caret->Para;) l = p;
    }
    if (hint) *hint = l;
    caret->Line = l;
    if (place) tg_PlaceCaret(te, caret);
}
