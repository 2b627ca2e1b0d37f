// The fast typing path: a batch of typed characters into the caret's paragraph, or one character out of it,
// re-fitting only that paragraph from the line where the change can start; on a left-aligned line the typed
// or deleted characters are drawn at the caret first (display mode 7) before the line is brought up to date.
#include "text/typing.h"

#include "text/edit.h"
#include "text/attrs.h"
#include "text/tdraw.h"

#include "app/macros.h"
#include "stories/storycmds.h"
#include "plat/exec.h"
#include "plat/stubs/qvshell.h"
#include "text/tlist.h"

using text_list::prevPara;
using text_list::nextLine;
using text_list::prevLine;

namespace {

// Attribute runs are counted in bytes in the stream's DataLength, so removing one run lowers it by
// this much.
constexpr ULONG kRun = sizeof(struct TextAttr);

bool isStory(const struct te *te) { return (te->te_Flags & TEF_STORY) != 0; }
// Runs of these modes are deleted whole by tg_ShrinkPara; a run of another mode loses one
// character at a time.
bool isField(UBYTE mode) {
    return mode == TAM_DATE || mode == TAM_TIME || mode == TAM_PAGE || mode == TAM_MERGE || mode == TAM_NUMBER;
}
// A caret may carry its own values block; otherwise the one in the te is used. Measuring and
// drawing hand results to each other through this block, so both must fetch it here.
struct TECurValues *curValues(struct te *te) {
    return te->te_CaretFrom.cvals ? static_cast<struct TECurValues *>(te->te_CaretFrom.cvals) : &te->cvals;
}
// Latin-1 capitals lie 32 below their small letters, so 0xE9 gives 0xC9. The division sign 0xF7
// sits inside that range but is no letter, and 0xDF and 0xFF have no capital there, so they stay
// as they are.
UBYTE upper(UBYTE c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return UBYTE(c - 32);
    return c;
}
// The end is exclusive: a line at offset 10 with 5 bytes ends at 15, the offset where the next
// line starts.
LONG lineEnd(const struct TextLine *l) { return l->tlDataOff + l->tlBytes; }

// The caret's line after its offset moved: forward while the line ends before it, back (hyphenated
// paragraphs, where a line can end inside a word) while it starts after it.
void followCaret(struct te *te, struct TextCaret *c, bool back) {
    struct TextLine *l = c->Line;
    if (!l) return;
    // The test is strict, so a caret exactly at a line's end stays on that line. With a line
    // covering 0 to 10, offset 10 stays and 11 moves on, but not past the paragraph's last line.
    for (struct TextLine *n; lineEnd(l) < c->DataOff && (n = nextLine(l)) && n->tlPara == c->Para;) l = n;
    if (back)
        for (struct TextLine *p; c->DataOff < l->tlDataOff && (p = prevLine(l)) && p->tlPara == c->Para;) l = p;
    c->Line = l;
    (void)te;
}

// where a paragraph's lines end (the bottom and column of its last line), from one of its lines on
struct ParaEnd {
    // Stays -1 when there is no line to start from. The column is compared as well, since the same
    // height in another column is a different place.
    LONG  y = -1;
    UWORD column = 0;
    bool operator==(const ParaEnd &o) const { return y == o.y && column == o.column; }
};
ParaEnd paraEnd(struct TextLine *l) {
    ParaEnd e;
    if (!l) return e;
    for (struct TextLine *n; (n = nextLine(l)) && n->tlPara == l->tlPara;) l = n;
    e.y = l->tlYOff + l->tlLineHt;
    e.column = l->tlColumn;
    return e;
}

// The last line a re-fit changed, not before the first line to draw.
struct TextLine *lastChanged(const struct ReflowRange &rr, struct TextLine *fitFrom) {
    // When the fit started on a line that turned out unchanged, rr_OutFirst has been moved past
    // it. A last line still naming that earlier line would make the range end before it begins, so
    // the range shrinks to the single line rr_OutFirst.
    struct TextLine *last = rr.rr_LastChanged;
    if (!last || (last == fitFrom && rr.rr_OutFirst != fitFrom)) last = rr.rr_OutFirst;
    return last;
}

// A page te draws the re-fitted lines first..last, and below them only when the paragraph now ends elsewhere
// (moved) or the rest can differ otherwise; without a last line everything below.
void redrawLines(struct te *te, struct TextLine *first, struct TextLine *last, WORD mode, WORD force,
                 bool moved = true, const struct TGLinesBelow *was = nullptr) {
    if (isStory(te)) {
        if (first) stg_SetFrame(te, first->tlFrame);
        te->te_Flags |= TEF_SHOWCARET;
        tg_RedrawStoryLines(te, first, last);
    } else if (last) {
        tg_RedrawLinesMoved(te, first, last, 1, mode, force, moved ? 1 : 0, was);
    } else {
        tg_RedrawFromLine(te, first, 1, mode, force);
    }
}

// A character from off to the line's end whose glyph may rise above the line's rows (an accented capital):
// the fast drawing shifts and draws those rows only, so such a line is drawn whole.
bool rises(UBYTE c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; }

bool risesAbove(const struct TextLine *line, LONG off) {
    if (!line || !line->tlPara) return false;
    const UBYTE *text = TP_TEXT(line->tlPara);
    // Typed text may have wrapped, leaving off before this line; the scan then starts at the
    // line's own first character. Characters ahead of off keep their place and need no test.
    for (LONG i = off < line->tlDataOff ? line->tlDataOff : off; i < lineEnd(line); ++i)
        if (rises(text[i])) return true;
    return false;
}

} // namespace

// Tells whether the fast drawing may be used, and leaves the effective alignment in cvAlign even
// when the answer is 0. A nonzero answer also guarantees the caller a line with a paragraph.
WORD tg_OKtoOpt(struct TECurValues *cv, struct TextLine *line) {
    if (!cv || !line || !line->tlPara) return 0;
    UWORD align = UWORD(line->tlPara->tpFlags & TPF_ALIGNMASK);
    // The last line of a justified paragraph is not stretched, so it counts as left-aligned: in an
    // 80-character paragraph, a line at offset 60 with 20 bytes reaches 80 and qualifies.
    if (align == TPF_JUSTIFY && lineEnd(line) >= TP_CHARS(line->tlPara)) align = TPF_LEFT;
    cv->cvAlign = align;
    return WORD(align == TPF_LEFT && line->tlLineHt <= 359);
}

// The caller sets cvText, and either cvAttr or a cvOffset from which the run is looked up. The
// result goes to cvWidth in pixels, and is measured as 0 when font or text is missing.
void tg_MeasureChars(struct te *te, struct TextLine *line, LONG count) {
    struct TECurValues *cv = curValues(te);
    if (!cv->cvAttr) cv->cvAttr = tf_GetAttr(line->tlPara, cv->cvOffset, nullptr, nullptr);
    auto *a = static_cast<struct TextAttr *>(cv->cvAttr);
    struct FontDef *font = a ? tf_FontForAttr(te, a) : nullptr;
    cv->cvFont = font;
    const auto *text = static_cast<const UBYTE *>(cv->cvText);
    LONG width = 0;
    if (font && text) {
        // A run with a case setting is measured as capitals, one character at a time, because the
        // stored text may hold small letters of other widths.
        if (TA_CASE(a) == 0) {
            width = tf_TextWidth(font, reinterpret_cast<CONST_STRPTR>(text), count);
        } else {
            for (LONG i = 0; i < count; ++i) width += tf_CharWidth(font, upper(text[i]));
        }
    }
    cv->cvWidth = tei_UnitsToPixelsX(te, WORD(width));
}

// Returns 0 when the characters have been drawn and 1 when the caller must draw the line itself.
// The caret's offset must already be past the typed text, while cx still marks where that text
// begins.
WORD tg_DrawTyped(struct te *te) {
    struct TextCaret *c = &te->te_CaretFrom;
    struct TECurValues *cv = curValues(te);
    const WORD keep = te->te_DrawMode;
    const LONG n = te->te_Window->wc_KeyCount;
    // With the caret at 12 after a batch of 3, the typed text starts at 9.
    cv->cvOffset = c->DataOff - n;
    cv->cvText = TP_TEXT(c->Para) + cv->cvOffset;
    // Cleared so that tg_MeasureChars looks up the run at the new offset instead of using one left
    // from an earlier edit.
    cv->cvAttr = nullptr;
    if (risesAbove(c->Line, cv->cvOffset)) return 1;
    tg_MeasureChars(te, c->Line, n);
    // Kinds 1 and 2 mean typed characters, 3 and 4 a deleted one; the even kinds say that the
    // caret is at the line's end, with no text of the line behind it. The callers set it back to 0
    // after drawing.
    cv->cvDrawKind = WORD(c->DataOff >= lineEnd(c->Line) ? 2 : 1);
    WORD r[4] = {WORD(c->cx), WORD(c->cy1), WORD(c->cx + cv->cvWidth), WORD(c->cy2)};
    const LONG col = c->Line->tlColumn < TE_MAXCOLUMNS ? c->Line->tlColumn : 0;
    const LONG colRight = te->te_ColRightPix[col] - *te->teLftValPtr;
    if (r[2] > colRight) r[2] = WORD(colRight);
    if (r[2] > te->teRect[2]) r[2] = te->teRect[2];
    if ((te->te_Flags & (TEF_CELL | TEF_STORY)) && te->te_Owner && r[2] > te->te_Owner->teRect[2])
        r[2] = te->te_Owner->teRect[2];
    // Clipping can move the right edge left of the caret: with cx at 100 and a column edge at 90
    // there is nothing to draw here, and the caller redraws the line.
    if (r[2] < r[0]) return 1;
    if (cv->cvWidth > 0) {
        tg_DrawCaretLine(te);
        tdr_UpdateRect(te, r, TDM_TYPING);
    }
    te->te_DrawMode = keep;
    return 0;
}

// Relies on cvWidth measured by tg_ShrinkPara while the character was still in the text, and on cx
// from before the deletion.
WORD tg_DrawDeleted(struct te *te, WORD deleteKey) {
    struct TextCaret *c = &te->te_CaretFrom;
    struct TECurValues *cv = curValues(te);
    const WORD keep = te->te_DrawMode;
    if (risesAbove(c->Line, c->DataOff)) return 1;
    cv->cvDrawKind = WORD(c->Line && c->DataOff >= lineEnd(c->Line) ? 4 : 3);
    WORD r[4] = {WORD(c->cx - cv->cvWidth), WORD(c->cy1), WORD(c->cx), WORD(c->cy2)};
    // Backspace frees the space left of cx, Delete the space right of it. With cx at 100 and a
    // width of 8 that is 92 to 100, or 100 to 108.
    if (deleteKey) {
        r[0] = WORD(c->cx);
        r[2] = WORD(c->cx + cv->cvWidth);
    }
    if (r[0] < te->teRect[0]) r[0] = te->teRect[0];
    tg_DrawCaretLine(te);
    tdr_UpdateRect(te, r, TDM_TYPING);
    te->te_DrawMode = keep;
    return 0;
}

// Inserts the wc_KeyCount characters waiting in wc_KeyBuf. Returns 1 on failure; an empty or
// oversized count, or a caret without paragraph, changes nothing and returns 0. Inside, err 1 is
// lack of memory and brings a message, err 2 a failed re-fit and brings none.
LONG tg_GrowKeys(struct te *te) {
    struct WinContext *wc = te->te_Window;
    struct TextCaret *c = &te->te_CaretFrom;
    struct TextPara *P = c->Para;
    const LONG n = wc ? wc->wc_KeyCount : 0;
    if (!P || n <= 0 || n > LONG(sizeof wc->wc_KeyBuf)) return 0;
    const UWORD frame = c->Line ? c->Line->tlFrame : 0;
    const LONG start = c->DataOff;
    LONG err = 0;
    // all memory first: the characters' room, then the run that takes them
    if (P->tpData.BufferLength - P->tpData.DataLength < ULONG(n) && !AddToDataStream(&P->tpData, nullptr, ULONG(n)))
        err = 1;
    if (!err) {
        if (c->Attr < 0 || c->Attr >= TA_COUNT(P)) c->Attr = tmv_AttrIndexAt(P, c->DataOff);
        struct TextAttr *run = &TA_ARRAY(P)[c->Attr];
        // Looking at the first byte is enough, because the typing loop inserts a tab as a batch of
        // its own.
        if (wc->wc_KeyBuf[0] == 9) {
            err = te_InsertTabRun(te, c) ? 1 : 0;
        } else if (run->Mode == TAM_TEXT && te->te_PendingPtr) {
            const struct TextAttr *p = te->te_PendingPtr;
            // An empty paragraph has no text that could be restyled, so its run takes the pending
            // attributes in place. Otherwise they need a run of their own.
            if (TP_CHARS(P) == 0) {
                run->FontID = p->FontID;
                run->FSize = p->FSize;
                run->ScriptCase = p->ScriptCase;
                run->Leading = p->Leading;
                run->Width = p->Width;
                run->Oblique = p->Oblique;
                run->Color = p->Color;
            } else {
                err = tat_InsertPendingRun(te) ? 1 : 0;
            }
            // Dropped only after success, so the pending attributes survive a failed insertion.
            if (!err) te->te_PendingPtr = nullptr;
        } else if (run->Mode != TAM_TEXT) {
            err = te_InsertEmptyRun(te, c, &P->tpAttrs) ? 1 : 0;
        }
        // The index and the array are read afresh, since the insertions above can change both.
        if (!err && c->Attr >= 0 && c->Attr < TA_COUNT(P)) TA_ARRAY(P)[c->Attr].Style &= 0x1F;
    }
    if (!err) {
        struct TextLine *caretLine = c->Line;
        struct ReflowRange rr{};
        rr.rr_TE = te;
        rr.rr_FirstPara = P;
        rr.rr_StopPara = reinterpret_cast<struct TextPara *>(P->tp_Node.mln_Succ);
        te_InsertChars(te, reinterpret_cast<CONST_STRPTR>(wc->wc_KeyBuf), n, &rr.rr_FirstLine, 1);
        if (!rr.rr_FirstLine) rr.rr_FirstLine = caretLine;
        if (isStory(te) && rr.rr_FirstLine) stg_SetFrame(te, rr.rr_FirstLine->tlFrame);
        const LONG height = te_TotalHeight(te);
        const WORD firstBytes = rr.rr_FirstLine ? rr.rr_FirstLine->tlBytes : 0;
        struct TextLine *first0 = rr.rr_FirstLine;
        // The paragraph's end, the total height and the lines below must be noted before the
        // re-fit, which changes the lines they are compared with afterwards.
        const ParaEnd endBefore = paraEnd(rr.rr_FirstLine);
        struct TGLinesBelow was;
        was.lb_Count = -1;
        if (!isStory(te)) tg_RecordLinesBelow(te, rr.rr_FirstLine, &was);
        if (!rr.rr_FirstLine || te_RefitCaretPara(te, &rr)) {
            err = 2;
        } else {
            // Fitting may start a line early, in case text moves up. If that line kept its byte
            // count, drawing starts at the caret's line, which also lets the fast drawing below be
            // used.
            if (rr.rr_OutFirst != caretLine && first0 == rr.rr_OutFirst && rr.rr_OutFirst->tlBytes == firstBytes &&
                caretLine)
                rr.rr_OutFirst = caretLine;
            c->DataOff += n;
            followCaret(te, c, te->te_HyphRec && (P->tpFlags & TPF_HYPHEN));
            te->te_CaretTo = *c;
            WORD m = 1;
            if (isStory(te)) stg_SetFrame(te, rr.rr_OutFirst->tlFrame);
            // If the caret has wrapped to a later line than the first one to draw, the fast
            // drawing is skipped and m stays 1.
            if (tg_OKtoOpt(curValues(te), c->Line) && rr.rr_OutFirst == c->Line) m = tg_DrawTyped(te);
            redrawLines(te, rr.rr_OutFirst, isStory(te) ? rr.rr_OutLast : lastChanged(rr, first0), m,
                        WORD(te_TotalHeight(te) > height), !(paraEnd(rr.rr_OutFirst) == endBefore), &was);
            curValues(te)->cvDrawKind = 0;
            if (isStory(te) && c->Line && c->Line->tlFrame != frame) stg_SetFrame(te, c->Line->tlFrame);
        }
    }
    if (err == 1) ctm_NotEnufMemMsg(wc);
    if (!err && tg_SpellOnType(te)) tg_TypeNSpell(wc, te, start, 1);
    return err ? 1 : 0;
}

// Removes the character before the caret. For the Delete key the loop has already stepped the
// caret right, so deleteKey only changes where the gap is drawn.
LONG tg_ShrinkPara(struct te *te, WORD deleteKey) {
    struct WinContext *wc = te->te_Window;
    struct TextCaret *c = &te->te_CaretFrom;
    struct TextPara *P = c->Para;
    if (!P) return 0;
    const UWORD frame = c->Line ? c->Line->tlFrame : 0;
    if (c->DataOff == 0) {
        struct TextPara *prev = prevPara(P);
        if (!prev) {
            if (c->Line) redrawLines(te, c->Line, nullptr, 1, 0);
            return 0;
        }
        P->tpFlags &= UWORD(~TPF_PAGEBREAK);
        struct TextLine *out = nullptr;
        // Read before the join, after which P may no longer be in the list.
        struct TextPara *stop = reinterpret_cast<struct TextPara *>(P->tp_Node.mln_Succ);
        if (te_JoinParas(te, prev, c, &out)) {
            ctm_NotEnufMemMsg(wc);
            return 1;
        }
        struct ReflowRange rr{};
        rr.rr_TE = te;
        rr.rr_FirstPara = out ? out->tlPara : c->Para;
        rr.rr_FirstLine = out;
        rr.rr_StopPara = stop;
        if (isStory(te) && out) stg_SetFrame(te, out->tlFrame);
        if (out && te_ReflowParas(&rr) == 0) {
            c->Line = rr.rr_OutFirst;
            struct TextLine *h = c->Line;
            te_FindCaretLine(te, c, &h, 0);
            te->te_CaretTo = *c;
            // the join moved the lines below: a page te draws everything below as before
            redrawLines(te, rr.rr_OutFirst, isStory(te) ? rr.rr_OutLast : nullptr, 1, 0);
        }
        if (te->te_CaretHook) {
            tcr_SetCurrentPara(wc, nullptr);
            te->te_CaretHook(wc, te);
        }
        return 0;
    }
    if (c->Attr < 0 || c->Attr >= TA_COUNT(P)) c->Attr = tmv_AttrIndexAt(P, c->DataOff);
    const WORD k = c->Attr;
    struct TextAttr *R = &TA_ARRAY(P)[k];
    if (isField(R->Mode)) {
        // a field goes as a whole, as a selection
        te->te_CaretTo = *c;
        // The caret stands at the field's end: a field of 8 with the caret at 20 becomes the
        // selection 12 to 20.
        c->DataOff -= R->Len;
        if (c->DataOff < 0) c->DataOff = 0;
        c->Attr = tmv_AttrIndexAt(P, c->DataOff);
        struct TextLine *h = c->Line;
        te_FindCaretLine(te, c, &h, 0);
        te->te_CaretMode = TCM_SELECT;
        return tcb_DeleteSel(te);
    }
    struct TECurValues *cv = curValues(te);
    // the deleted character's own accent is in those rows too
    const bool fast = tg_OKtoOpt(cv, c->Line) != 0 && !rises(TP_TEXT(P)[c->DataOff - 1]);
    // Measuring comes before the copy below, which overwrites the character that cvText points to.
    if (fast) {
        cv->cvAttr = R;
        cv->cvOffset = c->DataOff - 1;
        cv->cvText = TP_TEXT(P) + c->DataOff - 1;
        tg_MeasureChars(te, c->Line, 1);
    }
    UBYTE *text = TP_TEXT(P);
    const LONG chars = TP_CHARS(P);
    // With 10 characters and the caret at 4, the 6 bytes from 4 on move to 3.
    CopyBytes(text + c->DataOff, text + c->DataOff - 1, IPTR(chars - c->DataOff));
    P->tpData.DataLength -= 1;
    R->Len -= 1;
    // An emptied run is taken out, but a paragraph keeps at least one: the last becomes an empty
    // text run ready for typing. Removing run 1 of 4 moves the 2 runs behind it down.
    if (R->Len <= 0 && TA_COUNT(P) > 1) {
        struct TextAttr *runs = TA_ARRAY(P);
        const LONG count = TA_COUNT(P);
        CopyBytes(&runs[k + 1], &runs[k], IPTR(count - k - 1) * kRun);
        P->tpAttrs.DataLength -= kRun;
    } else if (R->Len <= 0) {
        R->Mode = TAM_TEXT;
        R->Len = 0;
    }
    // If the removed run was the last, k is now one past the end and the run before it is used.
    const WORD kk = k < TA_COUNT(P) ? k : WORD(TA_COUNT(P) - 1);
    if (kk >= 0) TA_ARRAY(P)[kk].Style &= 0x1F;
    // lines after the caret's move down by one; fitting starts where the change can reach
    c->DataOff -= 1;
    struct TextLine *first = nullptr;
    te_ShiftLineOffsets(te, c, 1, &first);
    // The old offset is restored for the re-fit and lowered for good only once that has succeeded.
    c->DataOff += 1;
    if (!first) first = c->Line;
    WORD keptBytes = -1;
    // Remembers the length of an earlier line where fitting starts; -1 rules out skipping it. If
    // the length is unchanged after the re-fit, drawing begins one line further down.
    if (first != c->Line && c->Line && c->DataOff != c->Line->tlDataOff) keptBytes = first->tlBytes;
    if (isStory(te) && first) stg_SetFrame(te, first->tlFrame);
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = P;
    rr.rr_FirstLine = first;
    rr.rr_StopPara = reinterpret_cast<struct TextPara *>(P->tp_Node.mln_Succ);
    const WORD oldAttr = c->Attr;
    struct TextLine *oldLine = c->Line;
    const ParaEnd endBefore = paraEnd(first);
    struct TGLinesBelow was;
    was.lb_Count = -1;
    if (!isStory(te)) tg_RecordLinesBelow(te, first, &was);
    if (!first || te_RefitCaretPara(te, &rr)) return 1;
    c->Line = rr.rr_OutFirst;
    if (keptBytes >= 0 && first == rr.rr_OutFirst && first->tlBytes == keptBytes && first != rr.rr_OutLast)
        rr.rr_OutFirst = nextLine(first) ? nextLine(first) : first;
    c->DataOff -= 1;
    c->Attr = tmv_AttrIndexAt(P, c->DataOff);
    followCaret(te, c, true);
    te->te_CaretTo = *c;
    WORD m = 1;
    if (isStory(te)) stg_SetFrame(te, rr.rr_OutFirst->tlFrame);
    if (fast && oldLine == rr.rr_OutFirst) m = tg_DrawDeleted(te, deleteKey);
    redrawLines(te, rr.rr_OutFirst, isStory(te) ? rr.rr_OutLast : lastChanged(rr, first), m, 0,
                !(paraEnd(rr.rr_OutFirst) == endBefore), &was);
    // The hook is called only when the caret has come into a run with another index.
    if (c->Attr != oldAttr && te->te_CaretHook) te->te_CaretHook(wc, te);
    cv->cvDrawKind = 0;
    if (isStory(te) && c->Line && c->Line->tlFrame != frame) stg_SetFrame(te, c->Line->tlFrame);
    return 0;
}
