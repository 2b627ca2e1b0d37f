// After an edit: the caret placed and scrolled into view, the changed line drawn at once and the rest of the
// view below and beside it in the mode that stops while keys wait.
#include "text/tdraw.h"
#include "text/tlist.h"

#include "plat/graphics.h"
#include "plat/intuition.h"

namespace {

bool isStory(const struct te *te) { return (te->te_Flags & TEF_STORY) != 0; }
bool isCellOrStory(const struct te *te) { return (te->te_Flags & (TEF_CELL | TEF_STORY)) != 0; }
LONG colOf(struct TextLine *l) { return l->tlColumn < TE_MAXCOLUMNS ? l->tlColumn : 0; }

void lineSpan(struct te *te, struct TextLine *line, LONG *top, LONG *bottom) {
    const LONG base = te->teRect[1] - *te->teTopValPtr;
    *top = base + tei_DocYToPixel(te, line->tlYOff);
    *bottom = base + tei_DocYToPixel(te, line->tlYOff + line->tlLineHt - 1);
}

} // namespace

WORD tg_LineRect(struct te *te, struct TextLine *line, WORD *out) {
    LONG top = 0, bottom = 0;
    if (line == te->te_CaretFrom.Line && te->te_CaretMode != 1 && !isStory(te)) {
        top = te->te_CaretFrom.cy1;
        bottom = te->te_CaretFrom.cy2;
    } else if (!isStory(te)) {
        // without the row it shares with the next line, which is that line's
        tcr_LineYSpan(te, line, &top, &bottom);
    } else {
        lineSpan(te, line, &top, &bottom);
    }
    // with what its glyphs cover above it: from the top of the line above (the rows of a redraw start where a
    // line starts, so the glyphs land on the rows a whole redraw gives them), or up to the ink in the margin
    const LONG inkTop = tcr_LineInkTop(line);
    if (inkTop < line->tlYOff) {
        struct TextLine *above = text_list::prevLine(line);
        LONG aboveTop = 0, aboveBottom = 0;
        if (above && above->tlColumn == line->tlColumn && above->tlFrame == line->tlFrame &&
            above->tlYOff + above->tlLineHt > inkTop && !isStory(te)) {
            tcr_LineYSpan(te, above, &aboveTop, &aboveBottom);
            if (aboveTop < top) top = aboveTop;
        } else if (!above || above->tlColumn != line->tlColumn || above->tlFrame != line->tlFrame) {
            const LONG ink = te->teRect[1] - *te->teTopValPtr + tei_DocYToPixel(te, inkTop);
            if (ink < top) top = ink;
        }
    }
    if (top < te->teRect[1]) top = te->teRect[1];
    if (bottom > te->teRect[3]) bottom = te->teRect[3];
    if (top > bottom) return 0;
    LONG left = te->te_ColLeftPix[colOf(line)] - *te->teLftValPtr;
    LONG right = te->te_ColRightPix[colOf(line)] - *te->teLftValPtr;
    if (left < te->teRect[0]) left = te->teRect[0];
    if (right > te->teRect[2]) right = te->teRect[2];
    if (left > right) return 0;
    out[0] = WORD(left);
    out[1] = WORD(top);
    out[2] = WORD(right);
    out[3] = WORD(bottom);
    return 1;
}

WORD tg_ClipToView(struct te *view, WORD *r) {
    for (int i = 0; i < 2; ++i)
        if (r[i] < view->teRect[i]) r[i] = view->teRect[i];
    for (int i = 2; i < 4; ++i)
        if (r[i] > view->teRect[i]) r[i] = view->teRect[i];
    return r[0] < r[2] && r[1] < r[3];
}

void tg_PlaceCaret(struct te *te, struct TextCaret *caret) {
    struct TextLine *line = caret->Line;
    if (!line) return;
    if (isStory(te)) {
        tg_PlaceStoryCaret(te, caret);
        return;
    }
    if (te->te_Flags & TEF_CELL) {
        tcr_CaretToPoint(te, caret, &caret->cx, nullptr, nullptr);
        tcr_LineYSpan(te, line, &caret->cy1, &caret->cy2);
        if (caret->cy2 > te->teRect[3]) caret->cy2 = te->teRect[3];
        return;
    }
    LONG top = 0, bottom = 0;
    lineSpan(te, line, &top, &bottom);
    LONG dy = 0, dx = 0;
    if (top < te->teRect[1]) dy = top - te->teRect[1];
    else if (bottom > te->teRect[3]) dy = bottom - te->teRect[3];
    LONG x = 0;
    tcr_CaretToPoint(te, caret, &x, nullptr, nullptr);
    if (x < te->teRect[0]) {
        LONG to = x - 40;
        const LONG edge = te->te_ColLeftPix[colOf(line)] - *te->teLftValPtr;
        if (to < edge) to = edge;
        dx = to - te->teRect[0];
    } else if (x > te->teRect[2]) {
        dx = x + 40 - te->teRect[2];
    }
    if (dx || dy) {
        vs_ScrollBy(te, -1, -1, dx, dy);
        x -= dx;
    }
    caret->cx = x;
    tcr_LineYSpan(te, line, &caret->cy1, &caret->cy2);
}

void tg_DrawCaretLine(struct te *te) {
    struct TextCaret *c = &te->te_CaretFrom;
    LONG y1 = c->cy1 > te->teRect[1] ? c->cy1 : te->teRect[1];
    LONG y2 = c->cy2 < te->teRect[3] ? c->cy2 : te->teRect[3];
    if (isCellOrStory(te) && te->te_Owner) {
        const WORD *v = te->te_Owner->teRect;
        if (y1 < v[1]) y1 = v[1];
        if (y2 > v[3]) y2 = v[3];
        if (c->cx < v[0] || c->cx > v[2]) return;
    }
    struct Window *w = te->te_Window ? te->te_Window->wc_Window : nullptr;
    struct RastPort *rp = w ? w->RPort : te->te_RastPort;
    if (!rp || y1 > y2) return;
    const UBYTE mode = rp->DrawMode;
    SetDrMd(rp, COMPLEMENT);
    Move(rp, c->cx, y1);
    Draw(rp, c->cx, y2);
    SetDrMd(rp, JAM1);
    SetDrMd(rp, mode);
}

namespace {

// The area beside and below a line (its rectangle r): the rest of its band to the page's right edge and what
// lies below it (one column), or below and right of it (several columns).
void drawBelow(struct te *te, const WORD *r, WORD restMode, WORD force) {
    const LONG pageRight0 = te->teRect[0] + te->tePageWdSPix - *te->teLftValPtr;
    const WORD pageRight = WORD(pageRight0 < te->teRect[2] ? pageRight0 : te->teRect[2]);
    const LONG pageLeft0 = te->teRect[0] - *te->teLftValPtr;
    const WORD pageLeft = WORD(pageLeft0 > te->teRect[0] ? pageLeft0 : te->teRect[0]);
    auto clear = [&]() { return force || te->te_DrawStopped <= 0; };
    if (te->teColumns < 2) {
        if (r[2] < pageRight) {
            const WORD rest[4] = {WORD(r[2] + 1), r[1], pageRight, r[3]};
            tdr_UpdateRect(te, rest, restMode);
        }
        if (r[3] < te->teRect[3]) {
            if (!clear()) {
                te->te_ViewStale = 1;
                return;
            }
            const WORD below[4] = {te->teRect[0], WORD(r[3] + 1), pageRight, te->teRect[3]};
            tdr_UpdateRect(te, below, restMode);
        }
    } else {
        if (r[3] < te->teRect[3]) {
            const WORD below[4] = {pageLeft, WORD(r[3] + 1), r[2], te->teRect[3]};
            tdr_UpdateRect(te, below, restMode);
        }
        if (r[2] < pageRight) {
            if (!clear()) {
                te->te_ViewStale = 1;
                return;
            }
            LONG top = te->teRect[1];
            if (te->tePageHtSPix > 0) {
                const LONG base = te->teRect[1] - *te->teTopValPtr;
                const LONG vy = r[1] - base;
                const LONG pageTop = base + (vy / te->tePageHtSPix) * te->tePageHtSPix;
                if (pageTop > top) top = pageTop;
            }
            const WORD right[4] = {WORD(r[2] + 1), WORD(top), pageRight, r[3]};
            tdr_UpdateRect(te, right, restMode);
        }
    }
}

// The redraw after an edit: the changed line at once; then, with a last line, the lines after it up to that one
// and the area below only when it can differ; without one, everything below (the area below stops while keys
// wait, and what it leaves marks the view stale, which the next such redraw makes good by drawing it whole).
void redrawAfterEdit(struct te *te, struct TextLine *line, struct TextLine *last, WORD place, WORD lineMode,
                     WORD force, bool moved, const struct TGLinesBelow *was = nullptr) {
    te->te_DrawStopped = 0;
    if (place) tg_PlaceCaret(te, &te->te_CaretFrom);
    // lines below that moved: their pixels move first (the paragraph's new lines may cover their old rows),
    // then only the paragraph's lines are drawn
    const WORD restMode0 = force ? TDM_NOSTOP : TDM_FROMLINE;
    if (was && moved && last && !force && !te->te_ViewStale && !te_KeysPending(te->te_Window)) {
        struct TextLine *paraLast = line;
        for (struct TextLine *n; (n = text_list::nextLine(paraLast)) && n->tlPara == line->tlPara;) paraLast = n;
        if (tg_MoveLinesBelow(te, paraLast, was, restMode0)) {
            last = paraLast;
            moved = false;
            was = nullptr;
        }
    }
    WORD r[4];
    const bool visible = tg_LineRect(te, line, r) != 0;
    if (visible) tdr_UpdateRect(te, r, lineMode == 1 ? TDM_NOSTOP : TDM_FROMLINE);
    const bool caretLine = line == te->te_CaretFrom.Line;
    bool caretShown = false;
    if (place && caretLine && te->te_CaretMode == 0) {
        tg_DrawCaretLine(te);
        caretShown = true;
    }
    const WORD restMode = force ? TDM_NOSTOP : TDM_FROMLINE;
    const bool waiting = !force && te_KeysPending(te->te_Window);
    if (last && last != line) {
        for (struct TextLine *l = text_list::nextLine(line); l; l = text_list::nextLine(l)) {
            WORD lr[4];
            if (tg_LineRect(te, l, lr)) {
                if (waiting || (!force && te->te_DrawStopped > 0)) {
                    te->te_ViewStale = 1;
                    break;
                }
                tdr_UpdateRect(te, lr, restMode);
            }
            if (l == last) break;
        }
    }
    const bool below = !last || force || moved || te->te_ViewStale || last->tlPara != line->tlPara ||
                       !text_list::nextLine(last);
    if (below && visible) {
        if (waiting) {
            te->te_ViewStale = 1;
        } else if (te->te_ViewStale && (force || te->te_DrawStopped <= 0)) {
            // an earlier redraw left some of the view undrawn, wherever that was: all of it now
            tdr_UpdateRect(te, te->teRect, restMode);
            caretShown = false;
        } else {
            drawBelow(te, r, restMode, force);
        }
    }
    if (isStory(te) && place) te->te_Flags |= TEF_SHOWCARET;
    else if (place && !caretShown && te->te_CaretMode == 0) tg_DrawCaretLine(te);
}

} // namespace

void tg_RedrawFromLine(struct te *te, struct TextLine *line, WORD place, WORD lineMode, WORD force) {
    if (!te || !line) return;
    redrawAfterEdit(te, line, nullptr, place, lineMode, force, true);
}

void tg_RedrawLines(struct te *te, struct TextLine *first, struct TextLine *last, WORD place, WORD lineMode,
                    WORD force, WORD moved) {
    if (!te || !first) return;
    redrawAfterEdit(te, first, last ? last : first, place, lineMode, force, moved != 0);
}

void tg_RedrawLinesMoved(struct te *te, struct TextLine *first, struct TextLine *last, WORD place,
                         WORD lineMode, WORD force, WORD moved, const struct TGLinesBelow *was) {
    if (!te || !first) return;
    redrawAfterEdit(te, first, last ? last : first, place, lineMode, force, moved != 0, was);
}

void tg_FirstVisibleLine(struct ReflowRange *range) {
    struct te *te = range->rr_TE;
    WORD r[4];
    for (struct TextLine *l = range->rr_OutFirst; l; l = text_list::nextLine(l)) {
        if (tg_LineRect(te, l, r)) {
            range->rr_OutFirst = l;
            return;
        }
    }   // none visible: unchanged
}
