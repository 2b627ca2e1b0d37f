// Caret positions: the line that shows an offset, field runs, hit testing of window points, the window
// geometry of carets and lines with the view clipping, and the order of two carets.
#include "text/tdraw.h"

#include "plat/intuition.h"
#include "plat/stubs/glyphforge.h"
#include "text/tlist.h"

using text_list::nextLine;
using text_list::lastLine;
using text_list::lineOrNull;

namespace {

// Converts between window points, text offsets and laid-out lines, and puts two carets in order. A
// point goes from window to view coordinates, then to document units, to a line and last to an
// offset in its paragraph; tcr_CaretToPoint goes the other way. Both directions apply the same
// alignment shift and column origin, so a change to one has to be matched in the other. Offsets
// count bytes from the paragraph's start, and a line covers tlBytes of them from tlDataOff.
bool isStory(const struct te *te) { return (te->te_Flags & TEF_STORY) != 0; }
bool isFieldRun(const struct TextAttr *a) {
    return a->Mode == TAM_DATE || a->Mode == TAM_TIME || a->Mode == TAM_PAGE || a->Mode == TAM_MERGE ||
           a->Mode == TAM_NUMBER;
}
LONG upx(struct te *te, LONG v) { return tei_UnitsToPixelsX(te, v); }
// The pixels a line is pushed right by its paragraph's alignment: all of tlMps for right, half for
// centre, none otherwise.
LONG alignShift(struct te *te, struct TextLine *l) {
    const UWORD a = l->tlPara->tpFlags & TPF_ALIGNMASK;
    if (a == TPF_RIGHT) return upx(te, l->tlMps);
    if (a == TPF_CENTER) return upx(te, l->tlMps / 2);
    return 0;
}
// A column number outside the te_ColLeft and te_ColRight tables falls back to column 0, so the
// result can index them.
LONG colOf(struct TextLine *l) { return l->tlColumn < TE_MAXCOLUMNS ? l->tlColumn : 0; }
LONG runStart(struct TextPara *p, WORD index) {
    LONG s = 0;
    for (WORD i = 0; i < index; ++i) s += TA_ARRAY(p)[i].Len;
    return s;
}

} // namespace

WORD te_KeysPending(struct WinContext *wc) {
    struct Window *w = wc ? wc->wc_Window : nullptr;
    if (!w || !w->UserPort) return 0;
    WORD found = 0;
    // Forbid keeps other tasks from changing the port's list during the walk. The messages are
    // only looked at and stay queued. The loop leaves by break, not return, so that Permit is
    // reached.
    Forbid();
    for (struct Node *n = w->UserPort->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        auto *m = reinterpret_cast<struct IntuiMessage *>(n);
        if (m->Class != IDCMP_RAWKEY || (m->Code & 0x80)) continue;
        const UWORD c = m->Code;
        // These codes do not count as pending, but the walk goes on, so another key queued behind
        // them is still found.
        if ((c >= 0x4C && c <= 0x59) || (c >= 0x60 && c <= 0x67) || c == 0x5F || c == 0x45) continue;
        found = 1;
        break;
    }
    Permit();
    return found;
}

// Returns the bytes from offset to the next run that is neither text nor tab, and that run through
// `run`. With a text run of 5 before a field, offset 2 gives 3. If no such run follows, `run` is
// null and the result is the bytes left in the runs.
LONG tcr_FindFieldRun(struct TextPara *para, LONG offset, struct TextAttr **run) {
    WORD index = 0;
    if (run) *run = nullptr;
    if (!tcr_AttrRunAt(para, offset, &index)) return 0;
    struct TextAttr *runs = TA_ARRAY(para);
    const LONG n = TA_COUNT(para);
    // The search below starts after the run at offset, so a field that opens the paragraph has to
    // be caught here.
    if (offset == 0 && runs[0].Mode != TAM_TEXT && runs[0].Mode != TAM_TAB) {
        if (run) *run = &runs[0];
        return 0;
    }
    LONG count = runs[index].Len - (offset - runStart(para, index));
    for (LONG i = index + 1; i < n; ++i) {
        if (runs[i].Mode != TAM_TEXT && runs[i].Mode != TAM_TAB) {
            if (run) *run = &runs[i];
            return count;
        }
        count += runs[i].Len;
    }
    return count;
}

struct TextLine *tcr_FirstLine(struct te *te) {
    if (isStory(te)) return tdr_FirstFrameLine(te, te->te_CurFrame);
    return lineOrNull(te->te_Lines.mlh_Head);
}

// With the view's left edge at 10 and a scroll position of 50, window x 30 becomes view x 70.
LONG tcr_WinToViewX(struct te *te, WORD x) { return x + *te->teLftValPtr - te->teRect[0]; }
LONG tcr_WinToViewY(struct te *te, WORD y) { return y + *te->teTopValPtr - te->teRect[1]; }

// Takes off the alignment shift, the column's left edge and the line's own offset, so the width
// measured starts at the line's text. The result can exceed tlBytes; tcr_PointToCaret handles
// that.
LONG tcr_XToLineOffset(struct TextLine *line, WORD x, struct te *te) {
    LONG wx = x - alignShift(te, line);
    const LONG v = wx - te->teRect[0] + 1 + *te->teLftValPtr;
    const LONG d = PixelsToUnitsX(&te->te_DPI, WORD(v - upx(te, te->te_ColLeft[colOf(line)] + line->tlXOff)));
    return tf_LineCharsAtX(te, d, line);
}

// Mode 2 is strict and returns 0 where no character is really hit; mode 1 also moves the caret out
// of a field; other modes settle for the nearest place. The caret may be partly written when 0 is
// returned, so test the result before using it.
WORD tcr_PointToCaret(struct te *te, WORD x, WORD y, struct TextCaret *caret, UBYTE mode) {
    LONG col = 0;
    if (te->teColumns >= 2) {
        const LONG ux = PixelsToUnitsX(&te->te_DPI, WORD(tcr_WinToViewX(te, x)));
        const LONG n = te->teColumns > TE_MAXCOLUMNS ? TE_MAXCOLUMNS : te->teColumns;
        // Stops at the last column at the latest, so a point to the right of the text belongs to
        // that column.
        for (col = 0; col < n - 1 && te->te_ColRight[col] < ux; ++col) {}
    }
    const LONG vy = tcr_WinToViewY(te, y);
    const LONG page = te->tePageHtSPix > 0 ? vy / te->tePageHtSPix : 0;
    // Whole pages are converted by count and only the rest by scale: at 600 pixels a page, view
    // row 1300 is two page heights plus the document distance for 100 pixels.
    const LONG docY = page * te->te_PageHeight + tei_PixelToDocY(te, vy - page * te->tePageHtSPix);
    struct TextLine *last = lastLine(te);
    for (struct TextLine *l = tcr_FirstLine(te); l; l = nextLine(l)) {
        // Only the lower edge is tested. The first line in order that reaches below the point
        // wins, which also gives points above a line to that line.
        bool hit = docY < l->tlYOff + l->tlLineHt - 1;
        if (isStory(te)) {
            struct TextLine *n = nextLine(l);
            // In a story, the last line of a frame takes the points below it; otherwise they would
            // run on into the next frame.
            hit = hit || (l != last && n && n->tlFrame != l->tlFrame);
        } else {
            hit = hit && l->tlColumn == col;
        }
        if (!hit) continue;
        caret->Line = l;
        caret->Para = l->tlPara;
        LONG o = tcr_XToLineOffset(l, x, te);
        if (o > l->tlBytes) {
            if (mode == 2) return 0;
            o = l->tlBytes;
        }
        caret->DataOff = l->tlDataOff + o;
        if (mode == 2 && caret->DataOff == 0) return 0;
        WORD index = 0;
        struct TextAttr *run = tcr_AttrRunAt(l->tlPara, caret->DataOff, &index);
        if (!run) return 0;
        const LONG start = runStart(l->tlPara, index);
        if (mode == 2 && caret->DataOff == start + run->Len) return 0;
        caret->Attr = index;
        caret->AttrPtr = run;
        if (mode == 1 && isFieldRun(run)) {
            const LONG d = caret->DataOff - start;
            // The nearer edge by bytes wins: in a field of 8, distance 3 goes to its start and 4
            // to its end.
            if (d < run->Len / 2) {
                caret->DataOff = start;
                if (caret->Attr > 0) --caret->Attr;
            } else {
                caret->DataOff = start + run->Len;
            }
            // The field's edge may lie on another line than the one hit, so the line is looked up
            // again.
            struct TextLine *hint = caret->Line;
            te_FindCaretLine(te, caret, &hint, 0);
        }
        return 1;
    }
    // The point is below every line: the caret goes to the end of the last one, except in strict
    // mode.
    if (mode == 2 || !last) return 0;
    caret->Line = last;
    caret->Para = last->tlPara;
    caret->DataOff = last->tlDataOff + last->tlBytes;
    caret->Attr = WORD(TA_COUNT(last->tlPara) - 1);
    caret->AttrPtr = &TA_ARRAY(last->tlPara)[caret->Attr];
    return 1;
}

LONG tcr_LineInkTop(const struct TextLine *line) {
    struct TextPara *p = line->tlPara;
    if (!p || TA_COUNT(p) <= 0 || line->tlBytes <= 0) return line->tlYOff;
    // only accented capitals rise above a line's rows; a line without them ends where it starts
    const UBYTE *text = TP_TEXT(p);
    bool tall = false;
    // 0xC0 to 0xDE are the accented capitals of Latin-1, except 0xD7, the multiplication sign.
    for (LONG i = line->tlDataOff; i < line->tlDataOff + line->tlBytes && i < TP_CHARS(p) && !tall; ++i)
        tall = text[i] >= 0xC0 && text[i] <= 0xDE && text[i] != 0xD7;
    if (!tall) return line->tlYOff;
    LONG rest = 0;
    WORD index = 0;
    if (!tf_GetAttr(p, line->tlDataOff, &rest, &index)) return line->tlYOff;
    LONG rise = 0, left = line->tlBytes > 0 ? line->tlBytes : 1;
    for (LONG i = index; i < TA_COUNT(p) && left > 0; ++i) {
        const struct TextAttr *a = &TA_ARRAY(p)[i];
        // an em and a tenth of the size (accented capitals), a third more where the run is raised
        LONG r = LONG(a->FSize) * 11;
        // A size of 12 gives a rise of 132, and 171 when raised, since 12 * 330 / 100 is 39 in
        // whole numbers.
        if (a->Mode == TAM_NUMBER || TA_SCRIPT(a) == 2) r += LONG(a->FSize) * 330 / 100;
        if (r > rise) rise = r;
        // The first run counts only from the line's start, later ones in full, so runs past the
        // line's end have no say.
        left -= i == index ? rest : a->Len;
    }
    const LONG top = line->tlYOff + line->tlBaseLine - rise;
    return top < line->tlYOff ? top : line->tlYOff;
}

void tcr_LineYSpan(struct te *te, struct TextLine *line, LONG *top, LONG *bottom) {
    const LONG base = te->teRect[1] - *te->teTopValPtr;
    LONG t = base + tei_DocYToPixel(te, line->tlYOff);
    LONG b = base + tei_DocYToPixel(te, line->tlYOff + line->tlLineHt - 1);
    struct TextLine *n = nextLine(line);
    // Rounding to pixels could let a line overlap the next one; its bottom is held one pixel above
    // the next top, but only within the same column and frame.
    if (n && n->tlColumn == line->tlColumn && n->tlFrame == line->tlFrame) {
        const LONG nt = base + tei_DocYToPixel(te, n->tlYOff) - 1;
        if (b > nt) b = nt;
    }
    *top = t;
    *bottom = b;
}

// Narrows the range in place to the view, and for a cell or story to its owner's view as well.
// Returns 0 when nothing is left; low is then above high.
WORD tcr_ClipX(struct te *te, LONG *low, LONG *high) {
    if (*low < te->teRect[0]) *low = te->teRect[0];
    if (*high > te->teRect[2]) *high = te->teRect[2];
    if ((te->te_Flags & (TEF_CELL | TEF_STORY)) && te->te_Owner) {
        if (*low < te->te_Owner->teRect[0]) *low = te->te_Owner->teRect[0];
        if (*high > te->te_Owner->teRect[2]) *high = te->te_Owner->teRect[2];
    }
    return *high >= *low;
}

WORD tcr_ClipY(struct te *te, LONG *low, LONG *high) {
    if (*low < te->teRect[1]) *low = te->teRect[1];
    if (*high > te->teRect[3]) *high = te->teRect[3];
    if ((te->te_Flags & (TEF_CELL | TEF_STORY)) && te->te_Owner) {
        if (*low < te->te_Owner->teRect[1]) *low = te->te_Owner->teRect[1];
        if (*high > te->te_Owner->teRect[3]) *high = te->te_Owner->teRect[3];
    }
    return *high >= *low;
}

LONG tcr_CaretToPoint(struct te *te, struct TextCaret *caret, LONG *x, LONG *top, LONG *bottom) {
    struct TextLine *l = caret->Line;
    if (!l) return 0;
    const LONG origin = te->teRect[0] - *te->teLftValPtr;
    const LONG x0 = upx(te, te->te_ColLeft[colOf(l)] + l->tlXOff) + origin + alignShift(te, l);
    LONG w = 0;
    if (caret->DataOff > l->tlDataOff)
        w = upx(te, tf_LineTextWidth(te, l, reinterpret_cast<CONST_STRPTR>(TP_TEXT(l->tlPara)) + l->tlDataOff, caret->DataOff - l->tlDataOff));
    LONG px = x0 + w;
    // The last pixel inside the column, so a caret after overhanging text stays visible there.
    const LONG limit = upx(te, te->te_ColRight[colOf(l)]) + origin - 1;
    if (px > limit) px = limit;
    if (x) *x = px;
    if (top) {
        LONG t = 0, b = 0;
        tcr_LineYSpan(te, l, &t, &b);
        // The clip's result is not passed on: for a line out of view, top comes out greater than
        // bottom.
        tcr_ClipY(te, &t, &b);
        *top = t;
        if (bottom) *bottom = b;
    }
    return px;
}

void tcr_LineExtent(struct te *te, struct TextLine *line, LONG *left, LONG *right, LONG *top, LONG *bottom) {
    const LONG origin = te->teRect[0] - *te->teLftValPtr;
    LONG l = upx(te, te->te_ColLeft[colOf(line)] + line->tlXOff) + origin;
    LONG r = l + upx(te, tf_LineTextWidth(te, line, reinterpret_cast<CONST_STRPTR>(TP_TEXT(line->tlPara)) + line->tlDataOff, line->tlBytes));
    // An empty line still gets a width of one pixel.
    if (r == l) r = l + 1;
    const LONG s = alignShift(te, line);
    l += s;
    r += s;
    const LONG limit = upx(te, te->te_ColRight[colOf(line)]) + origin;
    if (r > limit) r = limit;
    *left = l;
    *right = r;
    tcr_LineYSpan(te, line, top, bottom);
}

LONG tcr_CompareCarets(struct te *te, const struct TextCaret *a, const struct TextCaret *b) {
    LONG r = 0;
    // Heights start again in each column or frame, so there the order comes from the line list.
    // Elsewhere the lines' heights decide, and offsets are compared only when the lines tie.
    if (te->teColumns > 1 || isStory(te)) {
        for (struct TextLine *l = lineOrNull(te->te_Lines.mlh_Head); l; l = nextLine(l)) {
            if (l == a->Line) {
                r = l == b->Line ? 0 : -1;
                break;
            }
            if (l == b->Line) {
                r = 1;
                break;
            }
        }
    } else if (a->Line && b->Line) {
        r = a->Line->tlYOff - b->Line->tlYOff;
    }
    return r != 0 ? r : a->DataOff - b->DataOff;
}

// Exchanges the two pointers, not the carets they point to; equal carets keep their places.
void tcr_OrderCarets(struct te *te, struct TextCaret **a, struct TextCaret **b) {
    if (tcr_CompareCarets(te, *a, *b) > 0) {
        struct TextCaret *t = *a;
        *a = *b;
        *b = t;
    }
}
