// Re-flow: fitting the lines of a range of paragraphs again, placing them in columns, pages and frames,
// reusing the range's line records, then moving the lines behind them until the layout is stable.
#include "text/te.h"

#include "objects/objdoc.h"
#include "objects/wrap.h"
#include "pending/objects.h"
#include "stories/storycmds.h"
#include "text/tdraw.h"
#include "plat/stubs/qvshell.h"
#include "text/tlist.h"

using text_list::nextLine;
using text_list::prevLine;
using text_list::lastLine;
using text_list::nextParaOrTail;

namespace {

bool isStory(struct te *te) { return (te->te_Flags & TEF_STORY) != 0; }
bool isCell(struct te *te) { return (te->te_Flags & TEF_CELL) != 0; }

// Refills a record in place. Its own list links are put back, so it keeps its position among the
// lines. The baseline is two thirds of the height in whole units: a height of 10 gives 6.
void copyLine(struct TextLine *dst, const struct TextLine *src) {
    const struct MinNode links = dst->tl_Node;
    *dst = *src;
    dst->tl_Node = links;
    dst->tlBaseLine = WORD(2 * dst->tlLineHt / 3);
}

// whether a re-fitted line came out as it was (so that its pixels are too: its text did not change); asked
// once the line after it is fitted, which settles its hyphenation
bool sameLine(const struct TextLine *was, const struct TextLine *now) {
    return was->tlPara == now->tlPara && was->tlDataOff == now->tlDataOff && was->tlBytes == now->tlBytes &&
           was->tlYOff == now->tlYOff && was->tlLineHt == now->tlLineHt && was->tlColumn == now->tlColumn &&
           was->tlXOff == now->tlXOff && was->tlXOff2 == now->tlXOff2 && was->tlMps == now->tlMps &&
           was->tlSpaces == now->tlSpaces && was->tlSpMps == now->tlSpMps && was->tlSpChrs == now->tlSpChrs &&
           was->tlHyMps == now->tlHyMps && was->tlHyChrs == now->tlHyChrs && was->tlHyKind == now->tlHyKind &&
           was->tlHyChar == now->tlHyChar && was->tlFrame == now->tlFrame &&
           was->tlBaseLine == now->tlBaseLine;
}

// The links of l are gone afterwards, so a caller must take the next line before this or ask a
// surviving neighbour for it.
void freeLine(struct te *te, struct TextLine *l) {
    Remove(reinterpret_cast<struct Node *>(l));
    FreePoolMem(te_Pool(te), l);
}

// Sets fsWrapped when gob_app_WrapSpan reports a change of span at the line's present place, which
// makes te_FitWithRetry fit the line again. Cells and stories skip the question. A column beyond
// TE_MAXCOLUMNS is read as 0 so that it cannot index past the edge tables.
void checkWrap(struct te *te, struct FitState *fs) {
    if (isCell(te) || isStory(te)) {
        fs->fsWrapped = 0;
        return;
    }
    struct TextLine *l = fs->fsLine;
    const WORD col = l->tlColumn < TE_MAXCOLUMNS ? WORD(l->tlColumn) : 0;
    LONG left = te->te_ColLeft[col] + WORD(l->tlXOff);
    LONG right = te->te_ColRight[col] - (fs->fsPara ? fs->fsPara->tpRight : 0);
    fs->fsWrapped = gob_app_WrapSpan(te, fs->fsY, l->tlLineHt, &left, &right);
}

// Makes the page just high enough for the line and asks gob_app_TextChanged to accept the
// difference. With fsY 100, a line of 12 and a bottom margin of 5, the height becomes 117 and the
// band ends at 112, right under the line. An answer of 0 puts back the two heights and both band
// edges.
void growFrame(struct te *te, struct FitState *fs) {
    const LONG oldHeight = te->te_PageHeight, oldPix = te->tePageHtSPix;
    const LONG oldTop = fs->fsBandTop, oldBottom = fs->fsBandBottom;
    te->te_PageHeight = fs->fsY + fs->fsLine->tlLineHt + te->teBotMargin;
    te->tePageHtSPix = tei_UnitsToPixelsY(te, te->te_PageHeight);
    fs->fsBandTop = te->teTopMargin;
    fs->fsBandBottom = te->te_PageHeight - te->teBotMargin;
    if (gob_app_TextChanged(te, te->te_PageHeight - oldHeight)) {
        te->teRect[3] = WORD(te->teRect[1] + tei_DocYToPixel(te, te->te_PageHeight));
        te->te_Flags |= TEF_GREW;
        return;
    }
    te->te_PageHeight = oldHeight;
    te->tePageHtSPix = oldPix;
    fs->fsBandTop = oldTop;
    fs->fsBandBottom = oldBottom;
}

// Called when the columns are used up or a page break is due. Body text goes to the next page, a
// cell can only grow, and a story moves to its next frame or grows.
void nextPage(struct te *te, struct FitState *fs) {
    struct TextLine *l = fs->fsLine;
    l->tlColumn = 0;
    if (isCell(te)) {
        growFrame(te, fs);
        return;
    }
    if (isStory(te)) {
        const UWORD f = l->tlFrame;
        const bool samePrev = fs->fsPrevLine && fs->fsPrevLine->tlFrame == f;
        // The last frame has no successor. A line that is the first in its frame would leave that
        // frame empty by moving on, so both cases try to grow instead.
        if (stg_IsLastFrame(te, f) || !samePrev) {
            stg_SetFrame(te, f);
            growFrame(te, fs);
            return;
        }
        l->tlFrame = UWORD(f + 1);
        stg_SetFrame(te, l->tlFrame);
        fs->fsY = 0;
        fs->fsBandTop = te->teTopMargin;
        fs->fsBandBottom = te->te_PageHeight - te->teBotMargin;
        // The next frame may have another width, so the line is marked for another fit.
        fs->fsWrapped = 1;
        return;
    }
    // One page height further on is the top edge of the next page; te_InitFitState then works out
    // that page's band.
    te_InitFitState(te, fs, (fs->fsPage + 1) * te->te_PageHeight);
    fs->fsY = fs->fsBandTop;
}

} // namespace

// Answers the edges of the text area relative to the page's top. Mode 1 gives the first page the
// teBodyTop pair, mode 2 gives it to the pages after the first, and the remaining cases use the
// second pair.
void te_PageBand(struct te *te, LONG page, LONG *top, LONG *bottom) {
    const bool full = (te->te_FirstPageMode == 1 && page == 0) || (te->te_FirstPageMode == 2 && page != 0);
    *top = full ? te->teBodyTop : te->teBodyTop2;
    *bottom = full ? te->teBodyBot : te->teBodyBot2;
}

// Finds the page that holds y and turns its band into document positions. With a page height of
// 800 and a band from 50 to 750, y 1700 is on page 2, whose band runs from 1650 to 2350; y 1610
// would be raised to 1650. A page height of 0 counts as page 0 and avoids the division.
void te_InitFitState(struct te *te, struct FitState *fs, LONG y) {
    fs->fsPage = te->te_PageHeight ? y / te->te_PageHeight : 0;
    LONG top = 0, bottom = 0;
    te_PageBand(te, fs->fsPage, &top, &bottom);
    fs->fsBandTop = fs->fsPage * te->te_PageHeight + top;
    fs->fsBandBottom = fs->fsBandTop + bottom - top;
    fs->fsY = y < fs->fsBandTop ? fs->fsBandTop : y;
}

// Answers 1 when the line had to go to another column, page or frame, or its frame grew, and 0
// when it stays at fsY. The new place is left in fs and in the line's column and frame, and
// fsWrapped tells whether the line must be fitted again there.
WORD te_PlaceLine(struct te *te, struct FitState *fs, WORD check) {
    struct TextLine *l = fs->fsLine;
    // Only the first line of a paragraph obeys its page break, and not when it already stands at
    // the top of a band, since that would leave an empty page.
    if (check && fs->fsOffset == 0 && fs->fsPara && (fs->fsPara->tpFlags & TPF_PAGEBREAK) &&
        fs->fsY != fs->fsBandTop && !te->te_Body) {
        nextPage(te, fs);
        if (fs->fsWrapped == 0) checkWrap(te, fs);
        return 1;
    }
    if (fs->fsY + l->tlLineHt <= fs->fsBandBottom) return 0;
    // a cell or frame that may not grow keeps its size: its last line stays where it is, past the band
    const LONG beforeY = fs->fsY, beforeBottom = fs->fsBandBottom;
    l->tlColumn = UWORD(l->tlColumn + 1);
    // In two columns a line leaving column 0 starts at the band's top in column 1; one leaving
    // column 1 reaches 2 and goes to nextPage, which sets column 0 again. A column count of 0 is
    // treated as 1.
    if (l->tlColumn >= UWORD(te->teColumns > 0 ? te->teColumns : 1)) nextPage(te, fs);
    else fs->fsY = fs->fsBandTop;
    if ((isCell(te) || isStory(te)) && fs->fsY == beforeY && fs->fsBandBottom == beforeBottom) return 0;
    if (fs->fsWrapped == 0) checkWrap(te, fs);
    return 1;
}

// Fitting a line can change the hyphenation of the line before it. These five fields are what
// te_RestoreHyphState needs to undo that before the same line is fitted a second time.
void te_SaveHyphState(struct HyphSave *s, struct TextLine *l) {
    s->hs_Bytes = l->tlBytes;
    s->hs_Mps = l->tlMps;
    s->hs_HyMps = l->tlHyMps;
    s->hs_HyChrs = l->tlHyChrs;
    s->hs_HyKind = l->tlHyKind;
}

void te_RestoreHyphState(struct HyphSave *s, struct TextLine *l) {
    l->tlBytes = s->hs_Bytes;
    l->tlMps = s->hs_Mps;
    l->tlHyMps = s->hs_HyMps;
    l->tlHyChrs = s->hs_HyChrs;
    l->tlHyKind = s->hs_HyKind;
}

// Fits one line into fs->fsLine and places it, repeating while the new place asks for another fit.
// The result is in fs: fsConsumed characters at fsY. The guard ends the repeats caused by
// placement after 1000 rounds, and the line then stays where it was last put. rr may be null.
void te_FitWithRetry(struct te *te, struct FitState *fs, struct ReflowRange *rr) {
    struct HyphSave save{};
    for (int guard = 0;; ++guard) {
        const bool keep = isStory(te) && fs->fsOffset > 0 && fs->fsPrevLine;
        if (keep) te_SaveHyphState(&save, fs->fsPrevLine);
        if (!ti_FitLineWP(te, fs)) {
            if (TA_COUNT(fs->fsPara) <= 0) {
                // a paragraph without runs cannot be fitted: one empty line for all of it
                struct TextLine *l = fs->fsLine;
                l->tlPara = fs->fsPara;
                l->tlDataOff = fs->fsOffset;
                l->tlBytes = WORD(fs->fsRemaining);
                l->tlMps = l->tlXOff2 = 0;
                l->tlLineHt = 0;
                fs->fsConsumed = fs->fsRemaining;
                return;
            }
            // The line before may have changed in the failed attempt, so the range of changed
            // lines is widened to include it.
            if (rr && fs->fsPrevLine) rr->rr_OutFirst = fs->fsPrevLine;
            continue;
        }
        if (te_PlaceLine(te, fs, 1) && fs->fsWrapped && guard < 1000) {
            if (keep) te_RestoreHyphState(&save, fs->fsPrevLine);
            continue;
        }
        return;
    }
}

// Takes the paragraphs from rr_FirstPara up to but not including rr_StopPara, starting at
// rr_FirstLine, which must lie in the first of them, or at that paragraph's first line when it is
// null. Answers 0, or 1 when there is no line to start from or no memory for one. rr_OutFirst is
// the first line that may have changed, rr_OutLast the last.
LONG te_ReflowParas(struct ReflowRange *rr) {
    struct te *te = rr->rr_TE;
    // Read before any work, since te_ShiftFollowingLines can start a nested re-flow that stores a
    // new total.
    const LONG oldTotal = *te->teTotHtPtr;
    struct TextLine *line = rr->rr_FirstLine;
    struct FitState fs{};
    struct TextLine scratch{};
    fs.fsLine = &scratch;

    if (!line) {
        line = tei_FirstLineOfPara(te, rr->rr_FirstPara);
        if (!line) return 1;
        if (isStory(te)) stg_SetFrame(te, line->tlFrame);
        struct TextLine *p = prevLine(line);
        if (!p) {
            line->tlColumn = 0;
            line->tlYOff = 0;
        } else {
            // The start line may never have been placed, so it continues directly below its
            // predecessor, or at 0 when it opens another frame.
            line->tlColumn = p->tlColumn;
            line->tlYOff = (!isStory(te) || p->tlFrame == line->tlFrame) ? p->tlYOff + p->tlLineHt : 0;
        }
    }
    te_InitFitState(te, &fs, line->tlYOff);
    scratch.tlColumn = line->tlColumn;
    scratch.tlFrame = line->tlFrame;
    fs.fsOffset = line->tlDataOff;
    fs.fsPrevLine = prevLine(line);
    rr->rr_OutFirst = line;

    // the records of the range, in order, to be refilled
    LONG reusable = 0;
    // Counted up front, so that the loop knows when to stop refilling and allocate. Without the
    // count it would run on into the lines of rr_StopPara.
    for (struct TextLine *l = line; l && l->tlPara != rr->rr_StopPara; l = nextLine(l)) ++reusable;
    struct TextLine *nextReuse = line;
    struct TextLine *last = fs.fsPrevLine;
    LONG status = 0;

    for (struct TextPara *para = rr->rr_FirstPara; para != rr->rr_StopPara && para->tp_Node.mln_Succ;
         para = nextParaOrTail(para)) {
        fs.fsPara = para;
        fs.fsRemaining = TP_CHARS(para) - fs.fsOffset;
        // The body runs at least once, which gives an empty paragraph its one line.
        do {
            te_FitWithRetry(te, &fs, rr);
            scratch.tlYOff = fs.fsY;
            struct TextLine *rec;
            if (reusable > 0) {
                rec = nextReuse;
                nextReuse = nextLine(rec);
                copyLine(rec, &scratch);
                --reusable;
            } else {
                // Inserted behind the line just written, so the list stays in text order.
                rec = tei_NewLine(te, last, &scratch);
                if (!rec) { status = 1; break; }
            }
            last = rec;
            fs.fsPrevLine = rec;
            fs.fsRemaining -= fs.fsConsumed;
            fs.fsOffset += fs.fsConsumed;
            fs.fsY += scratch.tlLineHt;
        } while (fs.fsRemaining > 0);
        if (status) break;
        // Only the first paragraph may start in its middle; the following ones are fitted from
        // their first character.
        fs.fsOffset = 0;
    }
    // records the range no longer needs; after a failed allocation there are none left over, and the
    // paragraphs not reached keep their old lines
    while (reusable-- > 0 && nextReuse) {
        struct TextLine *n = nextLine(nextReuse);
        freeLine(te, nextReuse);
        nextReuse = n;
    }
    if (status) {
        rr->rr_OutLast = last;
        return status;
    }
    rr->rr_OutLast = last ? te_ShiftFollowingLines(te, last, &fs) : nullptr;
    if (te->te_Active) te_UpdateTextHeight(te, te_TotalHeight(te), oldTotal);
    return 0;
}

// Fits the caret's paragraph again from rr_FirstLine, which must not be null, to its end,
// refilling its records and adding or freeing some as the number of lines changes. rr_LastChanged
// is narrowed by comparing lines, so a caller can tell how far the change reaches. Answers 1 when
// a new line cannot be allocated.
LONG te_RefitCaretPara(struct te *te, struct ReflowRange *rr) {
    struct TextLine *L = rr->rr_FirstLine;
    struct TextPara *para = te->te_CaretFrom.Para;
    struct FitState fs{};
    struct TextLine scratch{};
    fs.fsLine = &scratch;
    rr->rr_OutFirst = L;
    te_InitFitState(te, &fs, L->tlYOff);
    fs.fsPara = para;
    fs.fsOffset = L->tlDataOff;
    fs.fsRemaining = TP_CHARS(para) - fs.fsOffset;
    // If fitting the first line alters the hyphen width of the line before it, the change begins
    // one line earlier and rr_OutFirst moves back.
    const bool remember = fs.fsOffset > 0 && prevLine(L);
    const WORD rememberedHyMps = remember ? prevLine(L)->tlHyMps : 0;
    scratch.tlColumn = L->tlColumn;
    scratch.tlFrame = L->tlFrame;
    bool first = true;
    rr->rr_LastChanged = L;
    struct TextLine was{};
    struct TextLine *fitted = nullptr;   // the line fitted before, and what it was
    for (;;) {
        fs.fsPrevLine = prevLine(L);
        te_FitWithRetry(te, &fs, rr);
        if (first && remember && fs.fsPrevLine && fs.fsPrevLine->tlHyMps != rememberedHyMps)
            rr->rr_OutFirst = fs.fsPrevLine;
        first = false;
        // The previous line is compared only now, because fitting its successor may have changed
        // its hyphenation.
        if (fitted && !sameLine(&was, fitted)) rr->rr_LastChanged = fitted;
        scratch.tlYOff = fs.fsY;
        was = *L;
        fitted = L;
        copyLine(L, &scratch);
        fs.fsY += scratch.tlLineHt;
        fs.fsRemaining -= fs.fsConsumed;
        fs.fsOffset += fs.fsConsumed;
        if (fs.fsRemaining <= 0) {
            struct TextLine *n;
            while ((n = nextLine(L)) && n->tlPara == para) freeLine(te, n);
            break;
        }
        struct TextLine *n = nextLine(L);
        // Text is left but the paragraph has no more records, so a new one is placed and linked in
        // behind L.
        if (!n || n->tlPara != para) {
            scratch.tlColumn = L->tlColumn;
            // nextPage looks at the previous line's frame, which must be that of the line just
            // filled, not of the one before it.
            if (isStory(te)) fs.fsPrevLine = L;
            te_PlaceLine(te, &fs, 1);
            scratch.tlDataOff = fs.fsOffset;
            scratch.tlBytes = 0;
            scratch.tlYOff = fs.fsY;
            struct TextLine blank = scratch;
            // With height and position cleared, sameLine will see a new line of any height as
            // changed.
            blank.tlLineHt = 0;
            blank.tlYOff = 0;
            n = tei_NewLine(te, L, &blank);
            if (!n) return 1;
        }
        L = n;
    }
    if (fitted && !sameLine(&was, fitted)) rr->rr_LastChanged = fitted;
    const LONG oldTotal = *te->teTotHtPtr;
    rr->rr_OutLast = te_ShiftFollowingLines(te, L, &fs);
    // Movement behind the paragraph extends the changed range to the last line that moved.
    if (rr->rr_OutLast != L) rr->rr_LastChanged = rr->rr_OutLast;   // lines after the paragraph moved
    te_UpdateTextHeight(te, te_TotalHeight(te), oldTotal);
    return 0;
}

// Re-fits after an edit at the caret, then moves the caret by delta and finds its line. Without rr
// only the caret's paragraph is fitted; with rr the whole range is, and delta is ignored. On
// failure the caret is left as it was.
LONG te_RefitAtCaret(struct te *te, struct TextLine *line, LONG delta, struct TextCaret *caret,
                     struct ReflowRange *rr, WORD redraw) {
    struct ReflowRange own = {te, caret->Para, line, nullptr, nullptr, nullptr, nullptr};
    LONG result;
    const WORD bytesBefore = line->tlBytes;
    if (!rr) {
        result = te_RefitCaretPara(te, &own);
        rr = &own;
        // The line above the caret was fitted only in case a word moved into it. When it still
        // holds the same number of bytes, redrawing can begin with the next line.
        if (result == 0 && line != caret->Line && line->tlBytes == bytesBefore && line != own.rr_OutLast) {
            struct TextLine *n = nextLine(line);
            if (n) own.rr_OutFirst = n;
        }
    } else {
        result = te_ReflowParas(rr);
        delta = 0;   // the range's caller moves its caret itself
    }
    if (result != 0) return result;
    caret->DataOff += delta;
    // After a deletion the run index may point at a run that has shrunk or gone.
    if (delta < 0) caret->Attr = tmv_AttrIndexAt(caret->Para, caret->DataOff);
    // the caret's line again, from the first line that changed
    for (struct TextLine *l = rr->rr_OutFirst; l; l = nextLine(l)) {
        if (l->tlPara != caret->Para) continue;
        // An offset on the border of two lines belongs to the earlier one: with lines from 0 to 10
        // and 10 to 20, a caret at 10 gets the first.
        if (caret->DataOff <= l->tlDataOff + l->tlBytes) {
            caret->Line = l;
            break;
        }
    }
    if (redraw) tg_RedrawFromLine(te, rr->rr_OutFirst, 1, 1, 0);
    return result;
}

// Moves the lines behind last without fitting them, as long as their width stays the same. It
// stops early at a line that did not move and answers the last one that did, or last itself when
// none moved. fs must still hold the band and paragraph of the fitting that ended at last.
struct TextLine *te_ShiftFollowingLines(struct te *te, struct TextLine *last, struct FitState *fs) {
    if (!nextLine(last)) return last;
    const LONG ph = te->te_PageHeight;
    // Rounds down to the top of the page: with a height of 800 a line at 1700 gives 1600.
    const LONG pageTop = ph ? ph * (last->tlYOff / ph) : 0;
    LONG objBottom = 0, objRight = 0;
    for (WORD c = 0; c < te->teColumns && c < TE_MAXCOLUMNS; ++c) {
        LONG right = te->te_ColRight[c];
        const LONG b = gob_app_WrapBottom(te_AppData(te), pageTop, te->te_ColLeft[c], &right);
        if (b) {
            objBottom = b;
            objRight = right;
        }
    }
    const bool objects = objBottom != 0 || objRight != 0;
    fs->fsY = last->tlYOff + last->tlLineHt;
    fs->fsLine->tlColumn = last->tlColumn;
    fs->fsLine->tlFrame = last->tlFrame;
    // what is answered: the last line that moved; the ones looked at below objects that stayed where they were
    // did not change (without objects the walk stops at the first of them, so the two are the same)
    struct TextLine *changed = last;
    for (struct TextLine *L = nextLine(last); L; L = nextLine(L)) {
        fs->fsPrevLine = prevLine(L);
        fs->fsLine->tlLineHt = L->tlLineHt;
        // Restarting the offset lets te_PlaceLine recognise the first line of a paragraph and obey
        // its page break.
        if (L->tlPara != fs->fsPara) {
            fs->fsPara = L->tlPara;
            fs->fsOffset = 0;
        }
        // Cleared for each line, because te_PlaceLine asks about objects only while this is 0.
        fs->fsWrapped = 0;
        te_PlaceLine(te, fs, 1);
        fs->fsOffset += L->tlBytes;
        // Once one line keeps its place, those behind it do too, unless objects could still affect
        // them. With objects the walk ends only below their bottom edge and, in several columns,
        // to the right of them.
        if (fs->fsY == L->tlYOff && fs->fsLine->tlColumn == L->tlColumn) {
            const WORD col = L->tlColumn < TE_MAXCOLUMNS ? WORD(L->tlColumn) : 0;
            if (!objects || (objBottom < fs->fsY && (te->teColumns == 1 || objRight < te->te_ColLeft[col])))
                return changed;
        }
        if (L->tlYOff != fs->fsY || L->tlColumn != fs->fsLine->tlColumn || L->tlFrame != fs->fsLine->tlFrame)
            changed = L;
        L->tlYOff = fs->fsY;
        L->tlColumn = fs->fsLine->tlColumn;
        L->tlFrame = fs->fsLine->tlFrame;
        const WORD col = L->tlColumn < TE_MAXCOLUMNS ? WORD(L->tlColumn) : 0;
        LONG left = te->te_ColLeft[col] + (L->tlDataOff == 0 ? L->tlPara->tpFirst : L->tlPara->tpLeft);
        LONG right = te->te_ColRight[col] - L->tlPara->tpRight;
        // The width before objects narrow it, kept because the next call may change left and
        // right. It counts both edges: 100 to 499 gives 400.
        const LONG span = right - left + 1;
        // A line touched by an object, or whose width no longer equals the one it was fitted to,
        // cannot just be moved. Everything from it to the end of the text is fitted again, and
        // that call's last line is the answer.
        if (gob_app_WrapSpan(te, L->tlYOff, L->tlLineHt, &left, &right) || span != L->tlXOff2) {
            struct ReflowRange rest = {te, L->tlPara, L, reinterpret_cast<struct TextPara *>(&te->te_Paras.mlh_Tail),
                                       nullptr, nullptr, nullptr};
            te_ReflowParas(&rest);
            return rest.rr_OutLast;
        }
        fs->fsY += L->tlLineHt;
    }
    return changed;
}

// Stores the new total, then either corrects scrolling for body text or offers unused height back
// for a cell or story.
void te_UpdateTextHeight(struct te *te, LONG newHeight, LONG oldHeight) {
    *te->teTotHtPtr = newHeight;
    if (!isCell(te) && !isStory(te)) {
        if (newHeight == oldHeight) return;
        if (newHeight < oldHeight) {
            // The highest top position that still fills the display. With a new height of 1000 and
            // a display of 400 it is 600, so a view at 700 scrolls back to 600; text shorter than
            // the display goes to 0.
            LONG top = newHeight - *te->teDspHtPtr;
            if (top < 0) top = 0;
            if (top < *te->teTopValPtr) {
                tcr_RelocateCaret(te);
                vs_ScrollBy(te, -1, top, 0, 0);
            }
        }
        te_UpdateScroller(te);
        return;
    }
    struct TextLine *l = lastLine(te);
    if (!l) return;
    const LONG bottom = l->tlYOff + l->tlLineHt;
    if (bottom < te->teBodyBot || (isStory(te) && bottom == te->teBodyBot && !stg_IsLastFrame(te, l->tlFrame))) {
        // The difference is negative when the text ends above the band's bottom. What comes back
        // is the amount granted, and the same g goes into each height so that they stay in step.
        const LONG g = gob_app_TextChanged(te, bottom - te->teBodyBot);
        if (g) {
            // The flag marks any change of height made here, shrinking included.
            te->te_Flags |= TEF_GREW;
            te->teBodyBot += g;
            te->te_PageHeight += g;
            te->teRect[3] = WORD(te->teRect[3] + tei_DocYToPixel(te, g));
            te->tePageHtSPix = tei_UnitsToPixelsY(te, te->te_PageHeight);
        }
    }
    if (isStory(te)) stg_CheckFit(te, l);
}

// Uses the te's own scroller if it has one, else the window's. Without either there is nothing to
// update.
void te_UpdateScroller(struct te *te) {
    if (isCell(te) || isStory(te)) return;
    APTR scroller = te->te_Scroller ? te->te_Scroller : (te->te_Window ? (APTR)te->te_Window->wc_VScroller : nullptr);
    if (!scroller) return;
    const struct TagItem tags[] = {{GUIA_Top, IPTR(*te->teTopValPtr)},
                                   {GUIA_Total, IPTR(*te->teTotHtPtr)},
                                   {GUIA_Visible, IPTR(*te->teDspHtPtr)},
                                   {TAG_DONE, 0}};
    SetGuiAttrsA(scroller, tags);
}

// Counts up to the page on which the last line starts: at 1700 with a height of 800 that is 2500 /
// 800 = 3 pages. Text without lines counts as one page, a page height of 0 as none.
LONG te_PageCount(struct te *te) {
    if (te->te_PageHeight == 0) return 0;
    struct TextLine *l = lastLine(te);
    const LONG y = l ? l->tlYOff : 0;
    return (y + te->te_PageHeight) / te->te_PageHeight;
}

// The total covers whole pages, so adding lines within the last page leaves it the same and
// te_UpdateTextHeight has nothing to do for body text.
LONG te_TotalHeight(struct te *te) { return tei_DocYToPixel(te, te_PageCount(te) * te->te_PageHeight); }

// Picks the line from which an edit at the caret must be fitted. Without a space between the
// line's start and the caret, the edit touches the line's first word, which may now fit on the
// line above, so that line is taken. A space there means the first word is unchanged.
struct TextLine *te_ReflowStartLine(struct te *te) {
    struct TextLine *L = te->te_CaretFrom.Line;
    if (!L || L->tlDataOff == 0) return L;
    const UBYTE *text = TP_TEXT(L->tlPara);
    for (LONG i = L->tlDataOff + 1; i < te->te_CaretFrom.DataOff; ++i)
        if (text[i] == ' ') return L;
    struct TextLine *p = prevLine(L);
    return p ? p : L;
}

// After n characters are removed at the caret, the later lines of its paragraph start n earlier; a
// line at 40 goes to 35 for n 5. Answers the line to re-flow from, also through out when that is
// not null.
struct TextLine *te_ShiftLineOffsets(struct te *te, struct TextCaret *caret, LONG n, struct TextLine **out) {
    if (caret->Line)
        for (struct TextLine *l = nextLine(caret->Line); l && l->tlPara == caret->Para; l = nextLine(l))
            l->tlDataOff -= n;
    struct TextLine *r = te_ReflowStartLine(te);
    if (out) *out = r;
    return r;
}
