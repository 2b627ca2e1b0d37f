// The caret on screen and the selections: XOR drawing of the insertion line and the highlight, the caret
// modes, re-finding the caret lines after a re-layout, and word, paragraph, field, whole-text and given-range
// selections.
#include "text/tdraw.h"

#include "stories/storycmds.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "text/tlist.h"

using text_list::nextLine;
using text_list::prevLine;
using text_list::lineOrNull;

namespace {

// Draws and erases the insertion line or highlight, and sets the pair of carets, te_CaretFrom and
// te_CaretTo, that describe it. te_CaretMode chooses what tcr_ToggleCaret inverts: 0 the line, 1
// the highlight, other values nothing. Since the same call draws and erases, a change goes toggle,
// move the carets, toggle. tcr_SelectAll and tcr_SetSelection do this themselves, while
// tcr_SelectWord, tcr_SelectPara and tcr_SelectFieldRun draw nothing and leave it to the caller. A
// caret needs its Line to be drawn, so after an offset changes the line is found again.
bool isStory(const struct te *te) { return (te->te_Flags & TEF_STORY) != 0; }

// The window's port is preferred and the te's own serves without a window; the result can be null,
// which the drawing calls test for.
struct RastPort *windowRP(struct te *te) {
    struct Window *w = te->te_Window ? te->te_Window->wc_Window : nullptr;
    return w ? w->RPort : te->te_RastPort;
}

// Complement drawing in planes 0 and 1; the port's mask and mode are put back.
struct XorPen {
    struct RastPort *rp;
    ULONG mask;
    explicit XorPen(struct RastPort *r) : rp(r), mask(r ? r->Mask : 0) {
        if (!rp) return;
        // Inverting the same pixels of these two planes twice restores them, which is what lets
        // one call both draw and erase.
        SetWriteMask(rp, 3);
        SetDrMd(rp, COMPLEMENT);
    }
    ~XorPen() {
        if (!rp) return;
        // The mode is left at JAM1, while the mask returns to the value saved on entry.
        SetDrMd(rp, JAM1);
        SetWriteMask(rp, mask);
    }
};

// The word scan's classes are the model's: tcr_IsWordChar(c, 1) is the class a scan starting on c walks (0 for a
// word character), and tcr_IsWordChar(c, cls) whether c belongs to it.
WORD classOf(UBYTE c) { return tcr_IsWordChar(c, 1); }
bool inClass(UBYTE c, WORD cls) { return tcr_IsWordChar(c, cls) != 0; }

// Line and AttrPtr are not touched, so the caller has to set the line; an offset without a run
// gets index 0.
void setCaret(struct TextCaret *c, struct TextPara *p, LONG off) {
    c->Para = p;
    c->DataOff = off;
    const WORD i = tmv_AttrIndexAt(p, off);
    c->Attr = i < 0 ? 0 : i;
}

} // namespace

// The position is worked out anew on each call, so a second call erases the line only while caret,
// layout and scroll position are the same as at the first.
void tcr_DrawInsertCaret(struct te *te, struct TextCaret *c) {
    if (!c->Line) return;
    struct RastPort *rp = windowRP(te);
    if (!rp) return;
    // while a story's text is edited in the window only that story shows a caret
    if (!isStory(te) && stg_ActiveStoryAttr3(te_AppData(te))) return;
    // Points are computed in the current frame of a story, so the caret's frame is selected for
    // the drawing and the old one put back at the end.
    const UWORD frame = te->te_CurFrame;
    if (isStory(te)) stg_SetFrame(te, c->Line->tlFrame);
    LONG x = 0, top = 0, bottom = 0;
    tcr_CaretToPoint(te, c, &x, &top, &bottom);
    const LONG col = c->Line->tlColumn < TE_MAXCOLUMNS ? c->Line->tlColumn : 0;
    bool ok = top < bottom && x >= te->te_ColLeftPix[col] - *te->teLftValPtr && x >= te->teRect[0] &&
              x <= te->teRect[2];
    // A cell or story text is also bounded by its owner's view, not just its own.
    if (ok && (te->te_Flags & (TEF_CELL | TEF_STORY)) && te->te_Owner)
        ok = x >= te->te_Owner->teRect[0] && x <= te->te_Owner->teRect[2];
    if (ok) {
        XorPen pen(rp);
        Move(rp, x, top);
        Draw(rp, x, bottom);
        // Recorded only when the line was really drawn; a clipped caret keeps its older values.
        c->cx = x;
        c->cy1 = top;
        c->cy2 = bottom;
    }
    if (isStory(te)) stg_SetFrame(te, frame);
}

void tcr_DrawSelection(struct te *te, struct TextCaret *a, struct TextCaret *b) {
    struct RastPort *rp = windowRP(te);
    if (!rp || !a->Line || !b->Line) return;
    // Only the local pointers are exchanged, so the caller may pass the ends in either order and
    // its carets stay as they are.
    tcr_OrderCarets(te, &a, &b);
    const UWORD frame = te->te_CurFrame;
    LONG x1 = 0, x2 = 0;
    if (isStory(te)) stg_SetFrame(te, a->Line->tlFrame);
    tcr_CaretToPoint(te, a, &x1, nullptr, nullptr);
    if (isStory(te)) stg_SetFrame(te, b->Line->tlFrame);
    tcr_CaretToPoint(te, b, &x2, nullptr, nullptr);
    XorPen pen(rp);
    for (struct TextLine *l = a->Line; l; l = nextLine(l)) {
        if (isStory(te)) stg_SetFrame(te, l->tlFrame);
        LONG left = 0, right = 0, top = 0, bottom = 0;
        tcr_LineExtent(te, l, &left, &right, &top, &bottom);
        // The first line starts at the first caret, the last stops at the second, and lines
        // between are filled whole. RectFill includes its right edge, so ends at 40 and 60 fill 40
        // to 59, and a strip added from 60 does not invert a pixel twice.
        if (l == a->Line) left = x1;
        if (l == b->Line && !(te->te_Flags & TEF_HILITEEND)) right = x2 - 1;
        if (tcr_ClipY(te, &top, &bottom) && tcr_ClipX(te, &left, &right)) RectFill(rp, left, top, right, bottom);
        if (l == b->Line) break;
    }
    if (isStory(te)) stg_SetFrame(te, frame);
}

void tcr_ToggleCaret(struct te *te) {
    if (te->te_CaretMode == 0) tcr_DrawInsertCaret(te, &te->te_CaretFrom);
    else if (te->te_CaretMode == 1) tcr_DrawSelection(te, &te->te_CaretFrom, &te->te_CaretTo);
}

void tcr_ToggleInsertCaret(struct te *te) {
    if (te && te->te_CaretMode == 0) tcr_ToggleCaret(te);
}

// The caret of a built text at its start; the shared current-values block stays the caret's.
void tcr_InitCaret(struct te *te) {
    struct TextCaret *c = &te->te_CaretFrom;
    struct TextPara *para = text_list::firstPara(te);
    c->Para = para;
    c->Line = text_list::firstLine(te);
    c->AttrPtr = para && TA_COUNT(para) > 0 ? TA_ARRAY(para) : nullptr;
    c->Attr = 0;
    c->DataOff = 0;
    // Comes last because mode 0 copies the finished start caret to the end caret.
    tcr_SetCaretMode(te, 0);
}

// Mode 0 collapses the selection onto its start and clears the active end and the click count;
// other modes change only the mode.
void tcr_SetCaretMode(struct te *te, WORD mode) {
    te->te_CaretMode = mode;
    if (mode == 0) {
        te->te_CaretTo = te->te_CaretFrom;
        te->te_ActiveEnd = 0;
        te->te_ClickCount = 0;
    }
}

void tcr_RelocateCaret(struct te *te) {
    // Mode 2 marks carets that are not to be touched, and a caret without a paragraph has no line
    // to find.
    if (!te || te->te_CaretMode == 2 || !te->te_CaretFrom.Para) return;
    struct TextLine *hint = lineOrNull(te->te_Lines.mlh_Head);
    te_FindCaretLine(te, &te->te_CaretFrom, &hint, 0);
    if (te->te_CaretMode == 1 && te->te_CaretTo.Para) te_FindCaretLine(te, &te->te_CaretTo, &hint, 0);
}

// Refreshes the stored position without drawing. For a story the caret's frame is the current one
// afterwards.
void tcr_UpdateCaretXY(struct te *te) {
    if (!te || te->te_CaretMode != 0 || !te->te_CaretFrom.Line) return;
    if (isStory(te)) stg_SetFrame(te, te->te_CaretFrom.Line->tlFrame);
    struct TextCaret *c = &te->te_CaretFrom;
    tcr_CaretToPoint(te, c, &c->cx, &c->cy1, &c->cy2);
}

void tcr_SetCurrentPara(struct WinContext *wc, struct TextPara *para) {
    struct CTAppData *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (ad) ad->ad_CurPara = para;
}

// Works on te_CaretFrom and, with trailing set, takes the blanks after the word. In "one two",
// offset 5 selects 4 to 7, and offset 3, the blank, selects 0 to 4, the word before it plus the
// blank. It answers 0 when nothing is selected.
WORD tcr_SelectWord(struct te *te, WORD trailing) {
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    struct TextPara *P = from->Para;
    if (!P) return 0;
    const UBYTE *text = TP_TEXT(P);
    LONG p = from->DataOff;
    const LONG end = p + tcr_FindFieldRun(P, p, nullptr);
    if (p >= end) {
        te->te_ActiveEnd = 0;
        return 0;
    }
    // The backward limit is the start of the current run, moved left across plain text runs, so
    // the word never reaches into a field or tab.
    LONG lim = p - te_OffsetInRun(P, p);
    while (lim > 0) {
        // the run before lim: a boundary belongs to the run on its left
        const struct TextAttr *before = tcr_AttrRunAt(P, lim, nullptr);
        if (!before || before->Mode != TAM_TEXT || before->Len <= 0) break;
        lim -= before->Len;
    }
    if (lim < 0) lim = 0;
    bool onBlank = text[p] == ' ';
    WORD cls = onBlank ? 0 : classOf(text[p]);
    struct TextLine *line = from->Line;
    auto forward = [&]() {
        ++p;
        // An offset exactly at a line's end still belongs to that line; only going past it moves
        // on to the next, and only within the paragraph.
        if (line && p > line->tlDataOff + line->tlBytes && nextLine(line) && nextLine(line)->tlPara == P)
            line = nextLine(line);
    };
    while (p < end && text[p] != ' ' && inClass(text[p], cls)) forward();
    if (trailing)
        while (p < end && text[p] == ' ') forward();
    to->Para = P;
    to->Line = line;
    to->DataOff = p;
    auto backward = [&]() {
        --p;
        if (line && p < line->tlDataOff && prevLine(line) && prevLine(line)->tlPara == P) line = prevLine(line);
    };
    if (trailing)
        while (p > lim && text[p - 1] == ' ') backward();
    // A start on a blank had no class of its own, so the last character of the word before the
    // blanks supplies it.
    if (onBlank && p > 0 && text[p - 1] != ' ') cls = classOf(text[p - 1]);
    while (p > lim && text[p - 1] != ' ' && inClass(text[p - 1], cls)) backward();
    from->Line = line;
    from->DataOff = p;
    from->Attr = tmv_AttrIndexAt(P, p);
    if (from->DataOff != to->DataOff) {
        to->Attr = tmv_AttrIndexAt(P, to->DataOff);
        te->te_CaretMode = 1;
        te->te_ClickCount = 0;
        te->te_ActiveEnd = 1;
        return 1;
    }
    te->te_CaretMode = 0;
    return 0;
}

WORD tcr_SelectPara(struct te *te, struct TextCaret *c) {
    struct TextPara *P = c->Para;
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    from->Para = P;
    from->Attr = 0;
    from->DataOff = 0;
    struct TextLine *hint = from->Line;
    te_FindCaretLine(te, from, &hint, 0);
    // An empty paragraph has nothing to highlight: the start caret stands at its beginning and the
    // mode becomes insertion.
    if (TP_CHARS(P) == 0) {
        te->te_CaretMode = 0;
        te->te_ActiveEnd = 0;
        return 0;
    }
    te->te_CaretMode = 1;
    te->te_ActiveEnd = 1;
    to->Para = P;
    to->Attr = WORD(TA_COUNT(P) - 1);
    to->DataOff = TP_CHARS(P);
    hint = to->Line;
    te_FindCaretLine(te, to, &hint, 0);
    return 1;
}

void tcr_SelectFieldRun(struct te *te, struct TextCaret *c) {
    struct TextPara *P = c->Para;
    // The offset inside the run leads back to its start: for a run of 3 at 12, a caret at 13 gives
    // 1, so the selection is 12 to 15.
    const LONG o = te_OffsetInRun(P, c->DataOff);
    WORD index = 0;
    struct TextAttr *run = tcr_AttrRunAt(P, c->DataOff, &index);
    if (!run) return;
    const LONG start = c->DataOff - o;
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    from->Para = P;
    from->DataOff = start;
    // A boundary belongs to the run on its left, so the start caret takes the preceding run's
    // index unless the field opens the paragraph.
    from->Attr = start > 0 && index > 0 ? WORD(index - 1) : index;
    from->AttrPtr = &TA_ARRAY(P)[from->Attr];
    to->Para = P;
    to->DataOff = start + run->Len;
    to->Attr = index;
    to->AttrPtr = run;
    struct TextLine *hint = c->Line;
    te_FindCaretLine(te, from, &hint, 0);
    hint = c->Line;
    te_FindCaretLine(te, to, &hint, 0);
}

struct te *tcr_SelectAll(struct te *te) {
    struct MinNode *first = te->te_Paras.mlh_Head, *last = te->te_Paras.mlh_TailPred;
    // In an empty list the head points at the tail sentinel, whose successor is null; nothing is
    // changed then.
    if (!first->mln_Succ) return te;
    tcr_ToggleCaret(te);
    auto *fp = reinterpret_cast<struct TextPara *>(first);
    auto *lp = reinterpret_cast<struct TextPara *>(last);
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    from->Para = fp;
    from->Line = lineOrNull(te->te_Lines.mlh_Head);
    from->Attr = 0;
    from->DataOff = 0;
    to->Para = lp;
    struct MinNode *ll = te->te_Lines.mlh_TailPred;
    to->Line = ll->mln_Pred ? reinterpret_cast<struct TextLine *>(ll) : nullptr;
    setCaret(to, lp, TP_CHARS(lp));
    // A text holding no characters gives equal ends and therefore an insertion point.
    tcr_SetCaretMode(te, tcr_CompareCarets(te, from, to) != 0 ? 1 : 0);
    tcr_SetCurrentPara(te->te_Window, fp);
    tcr_ToggleCaret(te);
    te->te_ActiveEnd = 1;
    return te;
}

void tcr_SetSelection(struct te *te, struct TextPara *P, LONG from, LONG to, WORD select) {
    // Erases what the old carets describe before they are overwritten; the last call draws the new
    // state.
    tcr_ToggleCaret(te);
    if (te->te_CaretMode == 1) tcr_SetCaretMode(te, 0);
    struct TextCaret *a = &te->te_CaretFrom, *b = &te->te_CaretTo;
    setCaret(a, P, from);
    struct TextLine *hint = a->Line;
    te_FindCaretLine(te, a, &hint, 0);
    if (select) {
        setCaret(b, P, to);
        te_FindCaretLine(te, b, &hint, 0);
        // A start on a line break would sit at the end of the upper line. With 20 bytes in the
        // first line, 20 to 30 is therefore made to start on the second line.
        if (a->Line != b->Line && a->Line && from == a->Line->tlDataOff + a->Line->tlBytes && nextLine(a->Line))
            a->Line = nextLine(a->Line);
        // Mode 2 keeps tcr_ToggleCaret and tcr_RelocateCaret from acting on the half-made
        // selection while tg_PlaceCaret runs.
        te->te_CaretMode = 2;
        tg_PlaceCaret(te, a);
        tcr_SetCaretMode(te, 1);
    } else {
        tcr_SetCaretMode(te, 0);
        tg_PlaceCaret(te, a);
    }
    tcr_ToggleCaret(te);
}
