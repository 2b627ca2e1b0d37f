// The text edit instance: creation, disposal, line records, the whole-text relayout, redraw entries and the
// page and column geometry with its unit conversions.
#include "text/te.h"

#include "text/tdraw.h"
#include "plat/graphics.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

// Manages a text edit instance from creation to disposal, lays its paragraphs out as line records
// and converts page units to pixels. tei_Create copies the page set-up and then derives the body
// bounds and columns from it. tei_Relayout walks te_Paras and rebuilds te_Lines from nothing,
// giving each line its document position, which tei_LineWindowY later turns into a window position
// for redrawing. The instance, its paragraphs and its lines share one pool, and sizes such as the
// total height are written straight into the window context, which must therefore outlive the
// instance.
struct te *tei_Create(struct TECreateInfo *ci, struct WinContext *wc) {
    auto *te = static_cast<struct te *>(AllocPoolArray(&wc->wc_GUI.gui_Pool, sizeof(struct te), 1));
    if (!te) return nullptr;
    te->te_Window = wc;
    te->te_RastPort = ci->ci_RastPort;
    te->te_PendingPtr = nullptr;
    for (int i = 0; i < 4; ++i) te->teRect[i] = ci->ci_View[i];
    InitList(reinterpret_cast<struct List *>(&te->te_Paras));
    InitList(reinterpret_cast<struct List *>(&te->te_Lines));
    te->te_PageHeight = ci->ci_PageHeight;
    te->te_PageWidth = ci->ci_PageWidth;

    const UBYTE *pens = wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens : nullptr;
    te->te_BackPen = ci->ci_BackPen;
    // A pen of -1 asks for a default. The background takes pens[2], or pens[0] when pens[1] and
    // pens[2] are the same. The text pen is chosen second because it avoids the background just
    // picked: pens[1], or pens[4] if that is already the background. Without draw info the pair is
    // 0 and 1.
    if (te->te_BackPen == -1) te->te_BackPen = pens ? (pens[1] == pens[2] ? pens[0] : pens[2]) : 0;
    te->te_TextPen = ci->ci_TextPen;
    if (te->te_TextPen == -1) te->te_TextPen = pens ? (pens[1] == UBYTE(te->te_BackPen) ? pens[4] : pens[1]) : 1;
    te->te_LineStep = WORD((ci->ci_RastPort && ci->ci_RastPort->Font ? ci->ci_RastPort->Font->tf_YSize : 0) + 1);
    te->te_CaretMode = 2;
    te->te_DrawMode = 2;

    te->teHdrMargin = ci->ci_HdrMargin;
    te->teFtrMargin = ci->ci_FtrMargin;
    te->teTopMargin = ci->ci_TopMargin;
    te->teBotMargin = ci->ci_BotMargin;
    te->te_LeftMargin = ci->ci_LeftMargin;
    te->te_RightMargin = ci->ci_RightMargin;
    te->te_XDpi = ci->ci_XDpi;
    te->te_YDpi = ci->ci_YDpi;
    // Kept in tenths of a dpi, as the unit conversions expect: 72 dpi is stored as 720.
    te->te_DPI.os_XRes = UWORD(ci->ci_XDpi * 10);
    te->te_DPI.os_YRes = UWORD(ci->ci_YDpi * 10);
    te->te_DefLeft = ci->ci_DefLeft;
    te->te_DefRight = ci->ci_DefRight;
    te->te_DefFirst = ci->ci_DefFirst;
    te->te_TabInterval = ci->ci_TabInterval;
    te->te_DefFlags = WORD(ci->ci_DefFlags);
    te->te_DefHotZone = ci->ci_DefHotZone;
    te->te_DefSpare = ci->ci_DefSpare;
    te->te_DateFormat = ci->ci_DateFormat;
    te->te_DateOrder = ci->ci_DateOrder;
    te->te_Time24 = ci->ci_Time24;
    te->te_FirstPage = ci->ci_FirstPage;
    te->teColumns = ci->ci_Columns;
    te->teGutter = ci->ci_Gutter;
    te->te_PageOption = ci->ci_PageOption;
    te->te_Layout = 1;
    te->te_BodyOption = ci->ci_Layout[2];
    te->te_Option4 = ci->ci_Layout[4];
    te->te_FirstPageMode = ci->ci_Layout[5];
    te->teHyphInit = UBYTE(ci->ci_Hyphenation);

    // Both calculations read the fields set above, the columns also the view rectangle and the
    // resolution, so they have to come after the copying.
    tei_CalcTextRect(te);
    tei_CalcColumns(te);
    std::memcpy(te->te_Name, ci->ci_Name, strnlen(ci->ci_Name, sizeof(te->te_Name) - 1));   // cleared: ends in 0

    te->teTotWdPtr = &wc->wc_TotalWidth;
    te->teTotHtPtr = &wc->wc_TotalHeight;
    te->teDspWdPtr = &wc->wc_VisibleWidth;
    te->teDspHtPtr = &wc->wc_VisibleHeight;
    te->teTopValPtr = &wc->wc_Top;
    te->teLftValPtr = &wc->wc_Left;
    return te;
}

void tei_Dispose(struct te *te) {
    if (!te) return;
    // Both list headers lie inside the instance, so the lists are emptied before its own memory
    // goes back.
    tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
    tei_FreeLineList(te, &te->te_Lines);
    FreePoolMem(te_Pool(te), te);
}

// Makes a list record from a fitted line. It goes in after prev, or at the end of the list when
// prev is null; without memory the result is null and the list is unchanged.
struct TextLine *tei_NewLine(struct te *te, struct TextLine *prev, const struct TextLine *fitted) {
    auto *line = static_cast<struct TextLine *>(AllocPoolArray(te_Pool(te), sizeof(struct TextLine), 1));
    if (!line) return nullptr;
    const struct MinNode links = line->tl_Node;
    *line = *fitted;
    line->tl_Node = links;
    // The baseline lies two thirds down the line, rounded down: a height of 200 gives 133.
    line->tlBaseLine = WORD(2 * line->tlLineHt / 3);
    struct List *list = reinterpret_cast<struct List *>(&te->te_Lines);
    if (prev) Insert(list, reinterpret_cast<struct Node *>(line), reinterpret_cast<struct Node *>(prev));
    else AddTail(list, reinterpret_cast<struct Node *>(line));
    return line;
}

void tei_FreeLineList(struct te *te, struct MinList *list) {
    struct MinNode *n;
    // The list's end node is the one without a successor, so the loop stops there and leaves an
    // empty list that can be filled again.
    while ((n = list->mlh_Head)->mln_Succ) {
        Remove(reinterpret_cast<struct Node *>(n));
        FreePoolMem(te_Pool(te), n);
    }
}

// Lines are kept in text order, so the first match is the paragraph's top line. A paragraph that
// hasn't been laid out gives null.
struct TextLine *tei_FirstLineOfPara(struct te *te, struct TextPara *para) {
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *line = reinterpret_cast<struct TextLine *>(n);
        if (line->tlPara == para) return line;
    }
    return nullptr;
}

BOOL tei_Rebuild(struct te *te) { return tei_Relayout(te); }

BOOL tei_Relayout(struct te *te) {
    struct FitState fs{};
    struct TextLine scratch{};
    fs.fsLine = &scratch;
    te_InitFitState(te, &fs, 0);
    // From here on, pointers to old lines, such as the one in the caret, are stale and have to be
    // looked up again.
    tei_FreeLineList(te, &te->te_Lines);
    struct TextLine *prev = nullptr;
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *para = reinterpret_cast<struct TextPara *>(n);
        fs.fsPara = para;
        fs.fsOffset = 0;
        fs.fsRemaining = TP_CHARS(para);
        // The test comes last so that an empty paragraph still gets one line. With 50 characters
        // and a first line that takes 30, 20 remain for the next pass. Each fit of a non-empty
        // rest has to consume something, or the loop wouldn't end.
        do {
            fs.fsPrevLine = prev;
            te_FitWithRetry(te, &fs, nullptr);
            // Stored after the fit, so that a position changed during fitting is the one the line
            // gets.
            scratch.tlYOff = fs.fsY;
            struct TextLine *line = tei_NewLine(te, prev, &scratch);
            if (!line) {
                // A half-built layout isn't kept: the lines go, the total height is set to match,
                // and the caller gets FALSE.
                tei_FreeLineList(te, &te->te_Lines);
                *te->teTotHtPtr = te_TotalHeight(te);
                return FALSE;
            }
            prev = line;
            fs.fsY += scratch.tlLineHt;
            fs.fsOffset += fs.fsConsumed;
            fs.fsRemaining -= fs.fsConsumed;
        } while (fs.fsRemaining > 0);
    }
    *te->teTotHtPtr = te_TotalHeight(te);
    return TRUE;
}

void tei_Redraw(struct te *te) {
    if (!te || te->te_Printing) return;
    tdr_UpdateRect(te, te->teRect, 2);
    tcr_ToggleInsertCaret(te);
}

void tei_RedrawFromLine(struct te *te, struct TextLine *line) {
    // In a single column, whatever follows the line lies below it, so repainting from there down
    // is enough. With more columns the text can go on at the top of the next one, so the whole
    // view is repainted.
    if (te->teColumns < 2) {
        LONG y = 0;
        tei_LineWindowY(te, line, 0, nullptr, &y, 0);
        if (y > te->teRect[3]) return;   // below the view
        WORD rect[4] = {te->teRect[0], WORD(y < te->teRect[1] ? te->teRect[1] : y), te->teRect[2], te->teRect[3]};
        tdr_UpdateRect(te, rect, 2);
        return;
    }
    tdr_UpdateRect(te, te->teRect, 2);
}

void tei_RefreshRect(struct te *te, const WORD *rect) { tdr_UpdateRect(te, rect, 2); }

void tei_SetDpi(struct te *te, WORD xdpi, WORD ydpi) {
    te->te_XDpi = xdpi;
    te->te_YDpi = ydpi;
    te->te_DPI.os_XRes = UWORD(xdpi * 10);
    te->te_DPI.os_YRes = UWORD(ydpi * 10);
    // The columns' pixel edges depend on the resolution, so they are worked out again once the new
    // values are in place.
    tei_CalcColumns(te);
}

// Only the vertical body bounds are recalculated here. New left and right margins reach the column
// arrays with the next tei_CalcColumns.
void tei_SetPageMargins(struct te *te, WORD top, WORD bottom, WORD header, WORD footer, WORD left, WORD right,
                        WORD pageOption) {
    te->teTopMargin = top;
    te->teBotMargin = bottom;
    te->teHdrMargin = header;
    te->teFtrMargin = footer;
    tei_CalcTextRect(te);
    te->te_PageOption = pageOption;
    te->te_LeftMargin = left;
    te->te_RightMargin = right;
}

// With a page height of 7920, top and bottom margins of 720 and header and footer margins of 360,
// the outer bounds are 720 and 7200 and the inner ones 1080 and 6840.
void tei_CalcTextRect(struct te *te) {
    te->teBodyTop = te->teTopMargin;
    te->teBodyBot = te->te_PageHeight - te->teBotMargin;
    te->teBodyTop2 = te->teBodyTop + te->teHdrMargin;
    te->teBodyBot2 = te->teBodyBot - te->teFtrMargin;
}

// The font engine's conversion: the length is a 16-bit value, the resolution in tenths of a dpi.
LONG tei_UnitsToPixelsX(struct te *te, LONG v) { return LONG(WORD(v)) * LONG(te->te_DPI.os_XRes) / 7200; }
// Lengths are in 1/720 inch, so 720 at 72 dpi is 720 * 720 / 7200 = 72 pixels. Beyond 32767 the
// 16-bit cast wraps, which is why tei_DocYToPixel splits off whole pages first.
LONG tei_UnitsToPixelsY(struct te *te, LONG v) { return LONG(WORD(v)) * LONG(te->te_DPI.os_YRes) / 7200; }

void tei_CalcColumns(struct te *te) {
    te->tePageWdSPix = tei_UnitsToPixelsX(te, te->te_PageWidth);
    te->tePageHtSPix = tei_UnitsToPixelsY(te, te->te_PageHeight);
    const LONG n = te->teColumns;
    if (n <= 0) return;
    const LONG w = LONG(te->te_PageWidth) - te->te_RightMargin - te->te_LeftMargin;
    // A page 6120 wide with side margins of 720 leaves 4680. Two columns with a gutter of 360 are
    // then 2160 wide each, from 720 to 2880 and from 3240 to 5400.
    const LONG width = n == 1 ? w : (w - LONG(te->teGutter) * (n - 1)) / n;
    LONG left = te->te_LeftMargin;
    for (LONG i = 0; i < n && i < TE_MAXCOLUMNS; ++i) {
        te->te_ColLeft[i] = WORD(left);
        te->te_ColWidth[i] = WORD(width);
        te->te_ColRight[i] = WORD(left + width);
        te->te_ColLeftPix[i] = WORD(te->teRect[0] + tei_UnitsToPixelsX(te, te->te_ColLeft[i]));
        te->te_ColRightPix[i] = WORD(te->teRect[0] + tei_UnitsToPixelsX(te, te->te_ColRight[i]));
        left += width + te->teGutter;
    }
}

// A value outside the column becomes 0 and isn't cut to the width. The first column stands for the
// others because tei_CalcColumns gives them equal widths, so that has to run first.
void tei_ClampParaMargins(struct te *te) {
    const LONG width = te->te_ColWidth[0];
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        if (p->tpLeft < 0 || p->tpLeft > width) p->tpLeft = 0;
        if (p->tpRight < 0 || p->tpRight > width) p->tpRight = 0;
        if (p->tpFirst < 0 || p->tpFirst > width) p->tpFirst = 0;
    }
}

// Whole pages count with their rounded pixel height and only the rest is converted. With pages of
// 7920 at 72 dpi, 8640 is one page of 792 pixels plus 72, so 864. A page height of 0 counts as
// page 0.
LONG tei_DocYToPixel(struct te *te, LONG y) {
    const LONG page = te->te_PageHeight ? y / te->te_PageHeight : 0;
    return page * te->tePageHtSPix + tei_UnitsToPixelsY(te, y - page * te->te_PageHeight);
}

LONG tei_PixelToDocY(struct te *te, LONG pixels) {
    if (te->te_YDpi == 0) return 0;
    // The product is formed in 64 bits, since a far position in a long text times 720 can exceed
    // 32.
    return LONG(QUAD(pixels) * 720 / te->te_YDpi);
}

// Gives the window position of a line's top, or of its last row when bottom is set. With clip, a
// top above the view or a bottom below it is moved to that edge and the result is TRUE. If both
// outputs are passed, only out16 is written.
BOOL tei_LineWindowY(struct te *te, struct TextLine *line, WORD bottom, WORD *out16, LONG *out32, WORD clip) {
    const LONG docY = line->tlYOff + (bottom ? line->tlLineHt - 1 : 0);
    LONG y = te->teRect[1] - *te->teTopValPtr + tei_DocYToPixel(te, docY);
    BOOL clipped = FALSE;
    if (clip) {
        if (!bottom && y < te->teRect[1]) { y = te->teRect[1]; clipped = TRUE; }
        if (bottom && y > te->teRect[3]) { y = te->teRect[3]; clipped = TRUE; }
    }
    if (out16) *out16 = WORD(y);
    else if (out32) *out32 = y;
    return clipped;
}

// Variable spacing counts ten units per size step, other spacings twelve. One and a half and
// double spacing set a minimum: size 10 gives 120, raised to 180 or 240, while size 24 gives 288
// and stays.
LONG tei_SpacingHeight(struct te *, LONG size, struct TextPara *para) {
    const UWORD f = para->tpFlags;
    if (f & TPF_VARIABLE) return size * 10;
    LONG h = size * 12;
    if (f & TPF_ONEHALF) return h < 180 ? 180 : h;
    if (f & TPF_DOUBLE) return h < 240 ? 240 : h;
    return h;
}

// The new paragraph takes the instance's defaults but isn't linked into te_Paras; that is left to
// the caller. Null means there was no memory.
struct TextPara *te_NewPara(struct te *te) {
    auto *p = static_cast<struct TextPara *>(AllocPoolArray(te_Pool(te), sizeof(struct TextPara), 1));
    if (!p) return nullptr;
    te_InitParaStreams(te_Pool(te), p);
    p->tpLeft = te->te_DefLeft;
    p->tpRight = te->te_DefRight;
    p->tpFirst = te->te_DefFirst;
    p->tpHotZone = te->te_DefHotZone;
    p->tpFlags = UWORD(te->te_DefFlags);
    return p;
}
