// Deleting the selection, Cut/Copy/Clear/Paste, and inserting strings and character streams at the caret with
// their tabs and line ends.
#include "text/edit.h"
#include "text/attrs.h"

#include "app/macros.h"
#include "fileio/ftxtread.h"
#include "fileio/clipboard.h"
#include "sections/endnotes.h"
#include "gui/guistate.h"
#include "stories/storycmds.h"
#include "text/tdraw.h"

#include "plat/stubs/qvshell.h"

#include <cstring>
#include "text/tlist.h"

using text_list::prevLine;
using text_list::nextParaOrTail;

namespace {

// The tpAttrs streams hold whole TextAttr records, so their DataLength moves in steps of kRun, and
// dividing by it gives the number of runs.
constexpr ULONG kRun = sizeof(struct TextAttr);

// Runs store only their lengths, so the start of run k is the sum of the lengths before it. With
// lengths 5, 4 and 6, run 2 starts at 9; a k past the last run answers the total, 15.
LONG runStart(struct TextPara *p, LONG k) {
    LONG s = 0;
    for (LONG i = 0; i < k && i < TA_COUNT(p); ++i) s += TA_ARRAY(p)[i].Len;
    return s;
}

// the caret's line after a re-flow: the old record may have been refilled or freed
void relinkCaret(struct te *te, struct TextCaret *c, struct TextLine *hint) {
    // A hint from another paragraph would start the search in the wrong text, so the first line of
    // the caret's own paragraph takes its place.
    struct TextLine *h = hint && hint->tlPara == c->Para ? hint : tei_FirstLineOfPara(te, c->Para);
    c->Line = nullptr;
    te_FindCaretLine(te, c, &h, 0);
}

// Answers null for a te without application data; tcb_InsertStream then falls back on its own
// defaults.
const struct AsciiPrefs *asciiPrefs(struct te *te) {
    struct CTAppData *ad = te_AppData(te);
    return ad ? &ad->ad_Prefs.dp_AsciiPrefs : nullptr;
}

void callHooks(struct te *te) {
    if (te->te_DirtyHook) te->te_DirtyHook(te->te_Window);
    if (te->te_EditHook) te->te_EditHook(te->te_Window, te);
}

} // namespace

// Closes the gap by moving the later runs down one place and shortening the stream. The only run
// of a paragraph is kept unless removeLast is set and becomes a text run instead, because code
// such as tcb_InsertRun reads the run at the caret without asking whether there is one.
void tcb_DelOneAttr(struct DataStream *attrs, LONG index, struct TextAttr *run, WORD removeLast) {
    const LONG n = LONG(attrs->DataLength / kRun);
    if (n > 1 || removeLast) {
        auto *runs = reinterpret_cast<struct TextAttr *>(attrs->Data);
        if (index + 1 < n) CopyBytes(&runs[index + 1], &runs[index], IPTR(n - index - 1) * kRun);
        attrs->DataLength -= kRun;
    } else {
        run->Mode = TAM_TEXT;
    }
}

// Takes the range out of the run lengths; tcb_DeleteInPara has removed the characters already.
// With runs of 5, 4 and 6 and a deletion from 3 to 11, i is 0 with 3 characters kept and j is 2
// with 2 characters cut, so the middle run goes and the lengths become 3 and 4.
void tcb_DeleteRuns(struct TextPara *P, LONG start, LONG end) {
    struct DataStream *s = &P->tpAttrs;
    WORD wi = 0, wj = 0;
    if (!tcr_AttrRunAt(P, start, &wi) || !tcr_AttrRunAt(P, end, &wj)) return;
    LONG i = wi, j = wj;
    LONG in = start - runStart(P, i);
    // A start on the border of two runs may be found as the end of the earlier one. Stepping on
    // leaves that run alone and lets a deletion within the next run take the simple branch.
    if (in >= TA_ARRAY(P)[i].Len && i + 1 < TA_COUNT(P) && i < j) {
        ++i;
        in = 0;
    }
    const LONG jn = end - runStart(P, j);
    if (i == j) {
        TA_ARRAY(P)[i].Len -= jn - in;
        if (TA_ARRAY(P)[i].Len == 0) tcb_DelOneAttr(s, i, &TA_ARRAY(P)[i], 0);
    } else {
        struct TextAttr *runs = TA_ARRAY(P);
        const LONG n = TA_COUNT(P);
        // Dropping the runs strictly between the two ends puts the end's run directly behind the
        // start's, at i + 1.
        if (j > i + 1) {
            CopyBytes(&runs[j], &runs[i + 1], IPTR(n - j) * kRun);
            s->DataLength -= ULONG(j - i - 1) * kRun;
        }
        runs = TA_ARRAY(P);
        runs[i].Len = in;
        runs[i + 1].Len -= jn;
        // The later run is dropped first, since removing run i would shift the other one to a new
        // index.
        if (runs[i + 1].Len == 0) tcb_DelOneAttr(s, i + 1, &TA_ARRAY(P)[i + 1], 0);
        if (TA_ARRAY(P)[i].Len == 0) tcb_DelOneAttr(s, i, &TA_ARRAY(P)[i], 0);
    }
    // the runs that meet at the start merge when they can
    WORD k = 0;
    if (!tcr_AttrRunAt(P, start, &k)) return;
    struct TextAttr *runs = TA_ARRAY(P);
    if (k + 1 < TA_COUNT(P) && runStart(P, k + 1) == start && te_AttrsEqual(&runs[k], &runs[k + 1])) {
        runs[k].Len += runs[k + 1].Len;
        tcb_DelOneAttr(s, k + 1, &runs[k + 1], 0);
    }
}

// Both carets must be in the same paragraph. The tail moves over the hole, text and runs shrink by
// the same range, and the lines behind the caret's line get their offsets pulled back to match. An
// empty or reversed range changes nothing, and each path answers 0.
LONG tcb_DeleteInPara(struct te *te, struct TextCaret *start, struct TextCaret *end) {
    struct TextPara *P = start->Para;
    const LONG n = end->DataOff - start->DataOff, len = TP_CHARS(P);
    if (n <= 0) return 0;
    UBYTE *text = TP_TEXT(P);
    if (end->DataOff < len) CopyBytes(text + end->DataOff, text + start->DataOff, IPTR(len - end->DataOff));
    P->tpData.DataLength -= ULONG(n);
    tcb_DeleteRuns(P, start->DataOff, end->DataOff);
    te_ShiftLineOffsets(te, start, n, nullptr);
    return 0;
}

// Gets the room for the joined paragraph while tcb_DeleteSel can still give up. The text needs
// what stays before start plus what stays after end: a start at 4 and an end at 7 of 10 characters
// make 4 + 3 = 7. The runs at both ends count in full, since each may survive in part. Answers 1
// for success, 0 for a failed allocation.
LONG tcb_ReserveJoin(struct TextCaret *start, struct TextCaret *end) {
    struct TextPara *S = start->Para, *E = end->Para;
    const LONG chars = start->DataOff + (TP_CHARS(E) - end->DataOff);
    const LONG runs = tmv_AttrIndexAt(S, start->DataOff) + 1 + (TA_COUNT(E) - tmv_AttrIndexAt(E, end->DataOff));
    if (chars > TP_CHARS(S) && !AppendDataStream(&S->tpData, nullptr, ULONG(chars - TP_CHARS(S)))) return 0;
    if (runs > TA_COUNT(S) && !AppendDataStream(&S->tpAttrs, nullptr, ULONG(runs - TA_COUNT(S)) * kRun)) return 0;
    return 1;
}

// With runs of 5, 4 and 6 and a count of 7, run 1 is cut to 2 and run 2 is dropped. At count 0 one
// run of length 0 stays as a text run, so the paragraph still has attributes.
void tcb_TruncateRuns(struct TextPara *P, LONG count) {
    const LONG k = tmv_AttrIndexAt(P, count);
    if (k < 0) return;
    struct TextAttr *r = &TA_ARRAY(P)[k];
    r->Len = count - runStart(P, k);
    if (r->Len == 0) r->Mode = TAM_TEXT;
    P->tpAttrs.DataLength = ULONG(k + 1) * kRun;
}

// Cuts the tail off the first paragraph and the head off the second, then lets te_JoinParas put
// the remains together. A nonzero answer is a failure. Room must have been reserved with
// tcb_ReserveJoin.
LONG tcb_JoinAdjacent(struct te *te, struct TextCaret *start, struct TextCaret *end) {
    struct TextPara *S = start->Para, *E = end->Para;
    S->tpData.DataLength = ULONG(start->DataOff);
    tcb_TruncateRuns(S, start->DataOff);
    const LONG off = end->DataOff, len = TP_CHARS(E);
    if (off > 0) {
        const LONG j = tmv_AttrIndexAt(E, off);
        const LONG in = off - runStart(E, j);
        if (off < len) CopyBytes(TP_TEXT(E) + off, TP_TEXT(E), IPTR(len - off));
        E->tpData.DataLength -= ULONG(off);
        struct TextAttr *runs = TA_ARRAY(E);
        // Only the run that holds the end is shortened; the runs before it lie in the deleted head
        // and are overwritten next. With runs of 3 and 5 and an end at 4, j and in are both 1,
        // which leaves one run of 4.
        runs[j].Len -= in;
        if (j > 0) {
            CopyBytes(&runs[j], &runs[0], IPTR(TA_COUNT(E) - j) * kRun);
            E->tpAttrs.DataLength -= ULONG(j) * kRun;
        }
        // an emptied first run is dropped by the join (a paragraph keeps one run)
    }
    struct TextCaret c{};
    c.Para = E;
    c.Line = tei_FirstLineOfPara(te, E);
    struct TextLine *out = nullptr;
    const WORD mode = te->te_CaretMode;
    te->te_CaretMode = TCM_SELECT;   // the start's paragraph stays, even when it was emptied
    const LONG r = te_JoinParas(te, S, &c, &out);
    // The mode goes back even after a failed join, because tcb_DeleteSel then returns without
    // setting one.
    te->te_CaretMode = mode;
    return r;
}

// Frees the paragraphs strictly between the two ends, which makes the ends neighbours for the
// join. The successor is read before its predecessor is freed, and the mln_Succ test stops the
// walk at the list's tail.
LONG tcb_DeleteMiddleParas(struct te *te, struct TextCaret *start, struct TextCaret *end) {
    for (struct TextPara *p = nextParaOrTail(start->Para); p != end->Para && p->tp_Node.mln_Succ;) {
        struct TextPara *n = nextParaOrTail(p);
        Remove(reinterpret_cast<struct Node *>(p));
        tei_FreePara(te_Pool(te), p);
        p = n;
    }
    return tcb_JoinAdjacent(te, start, end);
}

// Answers 0 once the selection is gone and both carets stand at its start, 1 after the memory
// message.
LONG tcb_DeleteSel(struct te *te) {
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = from->Para;
    rr.rr_FirstLine = te_ReflowStartLine(te);
    LONG first = 0;
    // The markers are counted while the selected text still exists; their notes are deleted only
    // after the text has gone.
    const LONG markers = en_CountMarkers(te, from, to, &first);
    LONG failed = 0;
    // A deletion inside one paragraph only shrinks its streams. The other two cases reserve memory
    // before any paragraph is cut or freed.
    if (from->Para == to->Para) {
        tcb_DeleteInPara(te, from, to);
    } else if (!tcb_ReserveJoin(from, to)) {
        failed = 1;
    } else if (nextParaOrTail(from->Para) == to->Para) {
        failed = tcb_JoinAdjacent(te, from, to);
    } else {
        failed = tcb_DeleteMiddleParas(te, from, to);
    }
    if (failed) {
        ctm_NotEnufMemMsg(te->te_Window);
        return 1;
    }
    struct TextPara *S = from->Para;
    // An emptied paragraph keeps its first run's font and style, but the run must not keep a mode
    // other than text.
    if (TP_CHARS(S) == 0 && TA_COUNT(S) > 0) {
        TA_ARRAY(S)[0].Mode = TAM_TEXT;
        TA_ARRAY(S)[0].Offset = 0;
    }
    te->te_CaretMode = TCM_INSERT;
    from->Attr = tmv_AttrIndexAt(S, from->DataOff);
    if (markers) en_DeleteRange(te, first, markers);
    // Read after the join, because the paragraph that used to follow may have been freed.
    rr.rr_StopPara = nextParaOrTail(S);
    if ((te->te_Flags & TEF_STORY) && rr.rr_FirstLine) stg_SetFrame(te, rr.rr_FirstLine->tlFrame);
    // With null here te_ReflowParas looks up the first line of S itself.
    if (rr.rr_FirstLine && rr.rr_FirstLine->tlPara != S) rr.rr_FirstLine = nullptr;
    te_ReflowParas(&rr);
    relinkCaret(te, from, rr.rr_OutFirst);
    *to = *from;
    tcr_RelocateCaret(te);
    if (te->teColumns > 1) tg_FirstVisibleLine(&rr);
    // Under this flag the first changed line is only recorded in te_ChangedLine, and nothing is
    // redrawn here.
    if (te->te_Flags & TEF_CHANGEDLINE) {
        te->te_ChangedLine = rr.rr_OutFirst;
        return 0;
    }
    if (rr.rr_OutFirst) tg_RedrawFromLine(te, rr.rr_OutFirst, 1, 1, 0);
    com_FixGUI(te->te_Window, 15, 15);
    return 0;
}

LONG tcb_Copy(struct te *te) { return ftxt_CopyToClip(te->te_Window, nullptr); }

// Copies first, so a failed copy leaves the selection in place. Success is 1 here, the reverse of
// tcb_Clear, where it is 0.
LONG tcb_Cut(struct te *te) {
    if (tcb_Copy(te) != 0) return 0;
    if (tcb_DeleteSel(te)) return 0;
    callHooks(te);
    return 1;
}

LONG tcb_Clear(struct te *te) {
    if (tcb_DeleteSel(te)) return 1;
    callHooks(te);
    return 0;
}

LONG tcb_PasteOK(struct te *) { return 1; }

// Inserts plain characters at te_CaretFrom and moves its offset only on success. An index outside
// the run list is looked up again, and a caret in a run that is not text gets an empty run first,
// so that the characters do not join a tab, for example.
LONG tcb_InsertRun(struct te *te, CONST_STRPTR chars, LONG n, struct ReflowRange *rr) {
    (void)rr;
    if (n <= 0) return 0;
    struct TextCaret *c = &te->te_CaretFrom;
    if (c->Attr < 0 || c->Attr >= TA_COUNT(c->Para)) c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    if (TA_ARRAY(c->Para)[c->Attr].Mode != TAM_TEXT && te_InsertEmptyRun(te, c, &c->Para->tpAttrs)) return 1;
    struct TextLine *out = nullptr;
    if (te_InsertChars(te, chars, n, &out, 1)) return 1;
    c->DataOff += n;
    return 0;
}

// Cuts the stream at bytes 9, 10 and 13 and inserts each stretch between them in one piece; start
// is the first byte not yet dealt with. Only text and runs change here: rr comes back filled in,
// and the caller must re-flow with it.
LONG tcb_InsertStream(struct te *te, LONG count, struct ReflowRange *rr, CONST_STRPTR chars) {
    if (count <= 0) return 0;
    struct TextCaret *c = &te->te_CaretFrom;
    const struct AsciiPrefs *ap = asciiPrefs(te);
    const WORD newLinePara = ap ? ap->ap_NewLinePara : 1, blankLinePara = ap ? ap->ap_BlankLinePara : 0;
    rr->rr_FirstPara = c->Para;
    rr->rr_FirstLine = c->Line;
    if (c->Line) {
        struct TextLine *p = prevLine(c->Line);
        // New text can let a word move up a line, so the re-flow starts one line early within the
        // paragraph.
        if (p && p->tlPara == c->Para) rr->rr_FirstLine = p;
    }
    LONG start = 0, err = 0;
    UBYTE prev = 0;
    auto flush = [&](LONG upto) {
        if (!err && upto > start) err = tcb_InsertRun(te, chars + start, upto - start, rr);
    };
    auto paraBreak = [&]() {
        if (err) return;
        if (te_SplitPara(te, 0, 1)) {
            err = 1;
            return;
        }
        c->Para = nextParaOrTail(c->Para);
        c->DataOff = 0;
        c->Attr = 0;
        c->Line = nullptr;   // the new paragraph has no lines until the re-flow
    };
    for (LONG i = 0; i < count && !err; ++i) {
        const UBYTE b = UBYTE(chars[i]);
        if (b != 9 && b != 10 && b != 13) {
            prev = b;
            continue;
        }
        flush(i);
        if (b == 9) {
            if (!err) err = te_InsertTabRun(te, c);
            struct TextLine *out = nullptr;
            if (!err) err = te_InsertChars(te, "\t", 1, &out, 1);
            if (!err) ++c->DataOff;
            prev = b;
        } else if (b == 13 || (b == 10 && newLinePara)) {
            paraBreak();
            // Clearing prev keeps a following line feed from counting as the second of a pair.
            prev = 0;
        } else if (blankLinePara) {
            // Under ap_BlankLinePara one line feed joins two lines and a second one in a row
            // breaks. In "ab", 10, "cd", 10, 10, "ef" the first becomes a space, the second adds
            // nothing because another follows, and the third splits, giving "ab cd" and "ef".
            if (prev == 10) {
                paraBreak();
                prev = 0;
            } else {
                if (i + 1 < count && chars[i + 1] != 10 && prev != ' ') {
                    err = tcb_InsertRun(te, " ", 1, rr);
                }
                prev = b;
            }
        } else {
            // With neither preference set the line feed is dropped, since start moves past it and
            // nothing is put in its place.
            prev = b;
        }
        start = i + 1;
    }
    flush(count);
    if (err) return err;
    rr->rr_StopPara = nextParaOrTail(c->Para);
    return 0;
}

// Replaces a selection if there is one, inserts, re-flows and leaves both carets behind the new
// text. Answers 0 for success, including an empty string.
LONG tcb_InsertString(struct te *te, CONST_STRPTR str, WORD redraw) {
    if (!te || !str) return 1;   // the macro library's entry: nothing to insert into or from is a failure
    if (!*str) return 0;
    struct TextCaret *c = &te->te_CaretFrom;
    if (te->te_CaretMode == TCM_SELECT) {
        if (tcb_DeleteSel(te)) return 1;
        if (te->te_ModeHook) te->te_ModeHook(te->te_Window);
    }
    struct TextPara *P = c->Para;
    if (c->Attr < 0 || c->Attr >= TA_COUNT(P)) c->Attr = tmv_AttrIndexAt(P, c->DataOff);
    {
        const struct TextAttr *run = &TA_ARRAY(P)[c->Attr];
        const LONG in = c->DataOff - runStart(P, c->Attr);
        // A run that is not text must not be split, so a caret inside it moves to its end: in a
        // run of 4 starting at 10, a caret at 12 goes to 14.
        if (run->Mode != TAM_TEXT && in > 0 && in < run->Len) {
            c->DataOff += run->Len - in;
            te_FindCaretLine(te, c, nullptr, 0);
        }
    }
    struct FtxtInsertState state{};
    InitDataStream(te_Pool(te), &state.is_Runs);
    if (!ftxt_BeginInsert(&state, te)) return 1;
    if (te->te_PendingPtr) {
        // Pending attributes need a new run when there is text that must keep its look. In an
        // empty paragraph they can go straight into its first run.
        if (TP_CHARS(P) > 0) {
            if (tat_InsertPendingRun(te)) {
                FreeDataStream(&state.is_Runs);
                return 1;
            }
        } else {
            struct TextAttr *r = &TA_ARRAY(P)[0];
            const struct TextAttr *a = te->te_PendingPtr;
            r->FontID = a->FontID;
            r->FSize = a->FSize;
            r->Style = a->Style;
            r->ScriptCase = a->ScriptCase;
            r->Leading = a->Leading;
            r->Width = a->Width;
            r->Oblique = a->Oblique;
            r->Color = a->Color;
        }
        te->te_PendingPtr = nullptr;
    }
    struct ReflowRange rr{};
    LONG err = tcb_InsertStream(te, LONG(strlen(reinterpret_cast<const char *>(str))), &rr, str);
    rr.rr_TE = te;
    if (!err) {
        if ((te->te_Flags & TEF_STORY) && rr.rr_FirstLine) stg_SetFrame(te, rr.rr_FirstLine->tlFrame);
        err = te_ReflowParas(&rr);
    }
    te->te_CaretTo = *c;
    if (!err) {
        // Insertion and re-flow can change both the run index and the line, so they are looked up
        // before te_CaretTo is made equal again.
        c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
        relinkCaret(te, c, rr.rr_OutFirst);
        te->te_CaretTo = *c;
        if (redraw && te->teColumns > 1) tg_FirstVisibleLine(&rr);
        if (redraw && rr.rr_OutFirst) tg_RedrawFromLine(te, rr.rr_OutFirst, 0, 1, 0);
        if (redraw) {
            struct TextLine *h = c->Line;
            te_FindCaretLine(te, c, &h, 1);
            te->te_CaretTo = *c;
        }
    }
    callHooks(te);
    if (err) ftxt_EndInsert(&state, te);
    FreeDataStream(&state.is_Runs);
    return err;
}
