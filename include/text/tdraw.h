/* The text display: lines drawn into a band, the area redraw through the window's band buffer, the caret and
 * the selection (hit testing, XOR drawing, word/paragraph/field/all selections) and the redraw after an edit. */
#ifndef SCRIBORA_TEXT_TDRAW_H
#define SCRIBORA_TEXT_TDRAW_H

#include "text/te.h"

PLAT_EXTERN_C_BEGIN

struct RastPort;
struct CTAppData;
struct ReflowRange;

/* display modes of tdr_UpdateRect */
#define TDM_NORMAL   2
#define TDM_FROMLINE 5   /* stops while keys wait */
#define TDM_NOSTOP   6
#define TDM_TYPING   7
#define TDM_TYPED    8
#define TDM_DELETED  9
#define TDM_SPELL    10

/* te_Flags used by the display */
#define TEF_VIEWDRAW   0x100    /* a view te drawing for a story frame */
#define TEF_SHOWCARET  0x200    /* the story redraw shows the caret */
#define TEF_HILITEEND  0x2000   /* the last line's highlight runs to its end */

/* output kinds while te_Printing */
#define TOUT_PRINTER 0
#define TOUT_PS1     1
#define TOUT_PS2     2
#define TOUT_PRINTER3 3
#define TOUT_PDF     4

/* lines */
LONG  tdr_DrawLine(struct te *te, struct TextLine *line, WORD x, WORD y, struct RastPort *rp, WORD mode);
void  tdr_DrawRectLines(struct RastPort *rp, struct te *te, LONG width, LONG height, LONG xpx, LONG ypx,
                        LONG xunits, LONG yunits, LONG xshift, LONG yshift, struct TextLine *start, WORD mode);
struct TextLine *tdr_FindLineInRect(struct te *te, LONG x1, LONG x2, LONG y1, LONG y2, WORD *column,
                                    struct TextLine *start);
struct TextLine *tdr_FirstFrameLine(struct te *te, UWORD frame);
LONG  tdr_PageYCorrection(struct te *te, LONG ypx, LONG yunits);
BOOL  tdr_SmoothText(struct RastPort *rp, struct te *te);
void  tdr_FillMarkSlot(struct te *te);
/* the characters of the current typing batch at the caret, x offset px into the band */
void  tdr_DrawTypedChars(struct te *te, struct RastPort *rp, LONG xoff);
/* Test hook: tdr_DrawLine tells tl_Drawn of every line it draws for the te while set (NULL: off). A line that
 * reaches into two bands is drawn (and told) once per band. */
struct TELineTrace {
    void (*tl_Drawn)(void *data, struct te *te, struct TextLine *line);
    void *tl_Data;
};
void  tdr_SetLineTrace(struct te *te, struct TELineTrace *trace);

/* area redraw */
void  tdr_UpdateRect(struct te *te, const WORD *rect, WORD mode);
/* the same for a rectangle of one row or more; without lines only the background, guides and master pages */
void  tdr_UpdateArea(struct te *te, const WORD *rect, WORD mode, WORD lines);
WORD  tdr_DrawAborted(struct te *te);
void  tdr_FillOutsidePage(struct RastPort *rp, struct te *te, LONG x, LONG y, LONG width, LONG rows,
                          LONG *pageWidth, LONG *pageRows, LONG *pageRight);
void  tdr_DrawPageLines(struct RastPort *rp, struct te *te, LONG x, LONG y, LONG pageWidth, LONG pageRows,
                        LONG width, LONG rows, LONG pageRight);
/* guide boxes of a band (window pixels, bottom exclusive) by the window's guide flags */
void  tdr_DrawGuides(struct RastPort *rp, struct te *te, const WORD *band, LONG bandBottom);
void  tdr_DrawGuideBox(struct RastPort *rp, struct te *te, const WORD *band, LONG bandBottom, LONG left, LONG top,
                       LONG right, LONG bottom, WORD firstPageRule);
/* the fast path's move of the rest of the caret line in the window; whether the band is to be blitted */
BOOL  tdr_ShiftLineRest(struct te *te, WORD mode, const WORD *rect, LONG bandTop, LONG rows);

/* caret lines and key test (taken over by the editing code later) */
void  te_FindCaretLine(struct te *te, struct TextCaret *caret, struct TextLine **hint, WORD place);
WORD  te_KeysPending(struct WinContext *wc);

/* caret and selection */
LONG  tcr_FindFieldRun(struct TextPara *para, LONG offset, struct TextAttr **run);
struct TextLine *tcr_FirstLine(struct te *te);
WORD  tcr_PointToCaret(struct te *te, WORD x, WORD y, struct TextCaret *caret, UBYTE mode);
LONG  tcr_XToLineOffset(struct TextLine *line, WORD x, struct te *te);
LONG  tcr_CaretToPoint(struct te *te, struct TextCaret *caret, LONG *x, LONG *top, LONG *bottom);
void  tcr_LineYSpan(struct te *te, struct TextLine *line, LONG *top, LONG *bottom);
/* The document y up to which the line's glyphs may reach: an accented capital (ISO-8859-1 192-222) rises above
 * the line's own top (its baseline lies two thirds down); the line's top for a line without one. */
LONG  tcr_LineInkTop(const struct TextLine *line);
void  tcr_LineExtent(struct te *te, struct TextLine *line, LONG *left, LONG *right, LONG *top, LONG *bottom);
WORD  tcr_ClipX(struct te *te, LONG *low, LONG *high);
WORD  tcr_ClipY(struct te *te, LONG *low, LONG *high);
LONG  tcr_WinToViewX(struct te *te, WORD x);
LONG  tcr_WinToViewY(struct te *te, WORD y);
LONG  tcr_CompareCarets(struct te *te, const struct TextCaret *a, const struct TextCaret *b);
void  tcr_OrderCarets(struct te *te, struct TextCaret **a, struct TextCaret **b);
void  tcr_ToggleCaret(struct te *te);
void  tcr_ToggleInsertCaret(struct te *te);
void  tcr_DrawInsertCaret(struct te *te, struct TextCaret *caret);
void  tcr_DrawSelection(struct te *te, struct TextCaret *a, struct TextCaret *b);
void  tcr_SetCaretMode(struct te *te, WORD mode);
void  tcr_InitCaret(struct te *te);      /* at offset 0 of the first paragraph and line, an insertion point */
void  tcr_RelocateCaret(struct te *te);
void  tcr_UpdateCaretXY(struct te *te);   /* the te the window edits (callers pass it) */
void  tcr_SetCurrentPara(struct WinContext *wc, struct TextPara *para);
WORD  tcr_SelectWord(struct te *te, WORD trailing);
WORD  tcr_SelectPara(struct te *te, struct TextCaret *caret);
void  tcr_SelectFieldRun(struct te *te, struct TextCaret *caret);
struct te *tcr_SelectAll(struct te *te);
void  tcr_SetSelection(struct te *te, struct TextPara *para, LONG from, LONG to, WORD select);

/* redraw and caret placement after an edit */
void  tg_PlaceCaret(struct te *te, struct TextCaret *caret);
void  tg_PlaceStoryCaret(struct te *te, struct TextCaret *caret);
void  tg_RedrawStoryLines(struct te *te, struct TextLine *line, struct TextLine *last);
WORD  tg_LineRect(struct te *te, struct TextLine *line, WORD *rect);
WORD  tg_ClipToView(struct te *view, WORD *rect);
void  tg_DrawCaretLine(struct te *te);
void  tg_RedrawFromLine(struct te *te, struct TextLine *line, WORD place, WORD lineMode, WORD force);
/* After a re-fit: the lines first..last that it changed, and the area below them only when it can differ
 * (moved: the paragraph now ends elsewhere; lines after last moved; the text ends at last; force; or the view
 * is stale). */
void  tg_RedrawLines(struct te *te, struct TextLine *first, struct TextLine *last, WORD place, WORD lineMode,
                     WORD force, WORD moved);
/* the same, with the lines below as they were before the re-fit: those that moved are moved on screen */
void  tg_RedrawLinesMoved(struct te *te, struct TextLine *first, struct TextLine *last, WORD place,
                          WORD lineMode, WORD force, WORD moved, const struct TGLinesBelow *was);
void  tg_FirstVisibleLine(struct ReflowRange *range);

/* The lines below a paragraph as they were before it is fitted again, while they are on screen. */
#define TG_BELOW_MAX 128
struct TGLineWas {
    struct TextPara *lw_Para;
    LONG             lw_DataOff, lw_Y;
    WORD             lw_Bytes, lw_Ht;
    UWORD            lw_Column;
};
struct TGLinesBelow {
    LONG             lb_Count;        /* -1: none kept (the lines below are drawn) */
    LONG             lb_Top;          /* the scroll top they were seen at */
    LONG             lb_ParaBottom;   /* where the paragraph ended */
    struct TGLineWas lb_Lines[TG_BELOW_MAX];
};
void  tg_RecordLinesBelow(struct te *te, struct TextLine *paraLine, struct TGLinesBelow *was);
/* After the paragraph of paraLast was fitted again: the lines below it that moved are moved on screen, the rows
 * left over drawn. FALSE: not possible here, nothing done. */
BOOL  tg_MoveLinesBelow(struct te *te, struct TextLine *paraLast, const struct TGLinesBelow *was, WORD restMode);

PLAT_EXTERN_C_END

#endif
