/* The text edit: one flow of text (section body, master page, story, table cells) with its paragraphs, lines,
 * carets, page geometry, columns and resolution; and the operations of the text engine on it. */
#ifndef SCRIBORA_TEXT_TE_H
#define SCRIBORA_TEXT_TE_H

#include "text/textmodel.h"
#include "app/window.h"
#include "glyphforge/glyphforge.h"
#include "text/fontnames.h"
#include "sections/datetime.h"

PLAT_EXTERN_C_BEGIN

struct RastPort;
struct SizedFont;
struct TELineTrace;

#define TE_MAXCOLUMNS 6

/* te_Flags */
#define TEF_CHANGEDLINE 0x10
#define TEF_CELL        0x20
#define TEF_STORY       0x40
#define TEF_GREW        0x80
#define TEF_REFLOW      0x400    /* a story's chain waits for its re-flow */
#define TEF_LINKNUMBERS 0x800    /* a story's frames carry link numbers for storage (this write pass) */
#define TEF_WALKED      0x1000   /* visited by a walk over the text edits */

struct TECreateInfo {
    struct RastPort *ci_RastPort;
    LONG  ci_PageHeight;
    WORD  ci_View[4];          /* left, top, right, bottom */
    WORD  ci_Columns;
    WORD  ci_Gutter;
    WORD  ci_PageOption;
    WORD  ci_PageWidth;
    WORD  ci_HdrMargin, ci_FtrMargin, ci_TopMargin, ci_BotMargin, ci_LeftMargin, ci_RightMargin;
    WORD  ci_XDpi, ci_YDpi;
    WORD  ci_TextPen, ci_BackPen;
    WORD  ci_DefLeft, ci_DefRight, ci_DefFirst;
    WORD  ci_TabInterval;
    UWORD ci_DefFlags;
    WORD  ci_DefHotZone;
    WORD  ci_DefSpare;
    WORD  ci_Hyphenation;
    WORD  ci_DateFormat, ci_DateOrder, ci_Time24;
    WORD  ci_FirstPage;
    UBYTE ci_Layout[6];
    char  ci_Name[48];
};

/* current values of the caret for the fast typing path */
struct TECurValues {
    APTR  cvFont;
    APTR  cvAttr;
    APTR  cvText;
    LONG  cvOffset;
    LONG  cvWidth;
    WORD  cvAlign;
    WORD  cvDrawKind;
};

typedef void (*TEModeHook)(struct WinContext *wc);
typedef void (*TEDirtyHook)(struct WinContext *wc);
typedef void (*TECaretHook)(struct WinContext *wc, struct te *te);
typedef void (*TEEditHook)(struct WinContext *wc, struct te *te);

struct te {
    struct WinContext *te_Window;
    struct RastPort   *te_RastPort;
    struct TextLine   *te_ChangedLine;
    APTR               te_HyphRec;
    struct TextAttr   *te_PendingPtr;
    struct TextAttr    te_Pending;
    struct TextAttr    te_SourceAttr;
    WORD               teRect[4];
    struct MinList     te_Paras;
    struct MinList     te_Lines;
    struct TextCaret   te_CaretFrom;
    struct TextCaret   te_CaretTo;
    struct TextCaret   te_ClickCaret;
    struct DataStream *te_FontDefs;
    struct DataStream *te_FontNames;
    UWORD             *te_FontCount;
    struct DateTimeRec te_DateStamp;     /* the date and time its fields show */
    struct te         *te_Owner;
    struct te         *te_LMaster;
    struct te         *te_Body;
    LONG               te_SavedTop;
    TEModeHook         te_ModeHook;
    TEDirtyHook        te_DirtyHook;
    TECaretHook        te_CaretHook;
    TEEditHook         te_EditHook;
    ULONG              te_Flags;
    ULONG              te_SavedIDCMP;
    LONG              *teTotHtPtr, *teDspHtPtr, *teTopValPtr, *teTotWdPtr, *teDspWdPtr, *teLftValPtr;
    LONG               teBodyTop, teBodyBot, teBodyTop2, teBodyBot2;
    LONG               tePageHtSPix, tePageWdSPix;
    LONG               teDocBottom;
    LONG               te_PageHeight;
    WORD               te_PageWidth;
    WORD               te_TextPen, te_BackPen;
    WORD               te_LineStep;
    WORD               te_CaretMode;
    WORD               te_ClickCount;
    WORD               teHdrMargin, teFtrMargin, teTopMargin, teBotMargin;
    WORD               te_LeftMargin, te_RightMargin;
    WORD               te_XDpi, te_YDpi;
    WORD               te_DefLeft, te_DefRight, te_DefFirst;
    WORD               te_TabInterval;
    WORD               te_DefFlags, te_DefHotZone, te_DefSpare;
    WORD               te_Active;
    WORD               te_Printing;
    WORD               te_OutputKind;
    WORD               te_DrawMode;
    WORD               te_InsertingBreak;
    WORD               te_DateFormat, te_DateOrder, te_Time24;
    WORD               te_FirstPage;
    UWORD              te_RedrawLock;
    LONG               te_PrintExtent;
    WORD               te_DrawStopped;
    WORD               te_ViewStale;     /* some of the view was left undrawn for waiting keys: the next redraw
                                            after an edit draws the whole view; a complete redraw clears it */
    WORD               te_PageOption;
    WORD               teColumns, teGutter;
    WORD               te_ColLeft[TE_MAXCOLUMNS], te_ColRight[TE_MAXCOLUMNS], te_ColWidth[TE_MAXCOLUMNS];
    WORD               te_ColLeftPix[TE_MAXCOLUMNS], te_ColRightPix[TE_MAXCOLUMNS];
    UBYTE              te_Layout;
    UBYTE              te_BodyOption;
    UBYTE              te_Option4;
    UBYTE              te_FirstPageMode;
    UBYTE              te_HasPageField;
    UBYTE              teHyphInit;
    UBYTE              te_FontsChanged;
    UBYTE              te_ActiveEnd;
    UBYTE              te_MissingFonts;
    struct OutputSpec  te_DPI;           /* resolution × 10 for the font engine's conversions */
    struct TECurValues cvals;
    char               te_Name[48];
    APTR               te_Story;
    UWORD              te_CurFrame;
    APTR               te_Scroller;      /* the te's own scroller object, or none */
    struct TELineTrace *te_LineTrace;    /* test hook: told of every line drawn, while set */
};

/* ---- font cache (text fonts and run widths) --------------------------------------------------------------- */
struct FontDef {
    struct OutputSpec outputspec;
    WORD              micropoints;
    struct SizedFont *glyphforgespec;
    UWORD             reserved;
    UWORD             id;
    UWORD             width;
    UBYTE             oblique;
};
PLAT_STATIC_ASSERT(offsetof(struct FontDef, outputspec) == 0, "the resolution pair first");
PLAT_STATIC_ASSERT(offsetof(struct FontDef, micropoints) == 4, "micropoints at 4");
PLAT_STATIC_ASSERT(offsetof(struct FontDef, glyphforgespec) == 8, "size instance at 8");

#define FONTV_PLAIN      0
#define FONTV_BOLD       1
#define FONTV_ITALIC     2
#define FONTV_BOLDITALIC 3

/* ---- fitting and re-flow ----------------------------------------------------------------------------------- */
struct FitState {
    struct TextPara *fsPara;
    struct TextLine *fsLine;
    struct TextLine *fsPrevLine;
    LONG             fsOffset;
    LONG             fsRemaining;
    LONG             fsConsumed;
    LONG             fsY;
    LONG             fsPage, fsBandTop, fsBandBottom;
    WORD             fsWrapped;
};

struct ReflowRange {
    struct te       *rr_TE;
    struct TextPara *rr_FirstPara;
    struct TextLine *rr_FirstLine;
    struct TextPara *rr_StopPara;     /* the list's tail sentinel: to the end */
    struct TextLine *rr_OutFirst;
    struct TextLine *rr_OutLast;
    struct TextLine *rr_LastChanged;  /* te_RefitCaretPara: the last line whose record it changed or moved */
};

struct HyphSave {
    WORD  hs_Bytes, hs_Mps, hs_HyMps, hs_HyChrs;
    UBYTE hs_HyKind;
};

/* the hyphenation record of a window: its language number selects the changed-letter test */
struct HyphRec {
    WORD hr_Language;
};

/* text edit instance */
struct te *tei_Create(struct TECreateInfo *ci, struct WinContext *wc);
void  tei_Dispose(struct te *te);
struct TextLine *tei_NewLine(struct te *te, struct TextLine *prev, const struct TextLine *fitted);
void  tei_FreeLineList(struct te *te, struct MinList *list);
struct TextLine *tei_FirstLineOfPara(struct te *te, struct TextPara *para);
BOOL  tei_Rebuild(struct te *te);
BOOL  tei_Relayout(struct te *te);
void  tei_Redraw(struct te *te);
void  tei_RedrawFromLine(struct te *te, struct TextLine *line);
void  tei_RefreshRect(struct te *te, const WORD *rect);
void  tei_ScrollRect(struct te *te, LONG left, LONG top, LONG dx, LONG dy);
void  tei_ScrollerToggleHook(struct te *te);
void  tei_SetDpi(struct te *te, WORD xdpi, WORD ydpi);
void  tei_SetPageMargins(struct te *te, WORD top, WORD bottom, WORD header, WORD footer, WORD left, WORD right,
                         WORD pageOption);
void  tei_CalcTextRect(struct te *te);
void  tei_CalcColumns(struct te *te);
void  tei_ClampParaMargins(struct te *te);
LONG  tei_UnitsToPixelsX(struct te *te, LONG v);
LONG  tei_UnitsToPixelsY(struct te *te, LONG v);
LONG  tei_DocYToPixel(struct te *te, LONG y);
LONG  tei_PixelToDocY(struct te *te, LONG pixels);
BOOL  tei_LineWindowY(struct te *te, struct TextLine *line, WORD bottom, WORD *out16, LONG *out32, WORD clip);
LONG  tei_SpacingHeight(struct te *te, LONG size, struct TextPara *para);
struct TextPara *te_NewPara(struct te *te);   /* cleared paragraph with the te's defaults and one run */

/* automatic fields */
void  tfd_UpdateAllFields(struct te *te);
void  tfd_UpdateParaFields(struct WinContext *wc, struct te *te, struct TextPara *para);
BOOL  tfd_SetFieldText(struct WinContext *wc, struct te *te, struct TextPara *para, CONST_STRPTR text,
                       struct TextAttr *run, LONG runStart);
void  tfd_ShiftCarets(struct te *te, struct TextPara *para, LONG offset, LONG delta);

/* text fonts and run widths */
struct TextAttr *tf_GetAttr(struct TextPara *para, LONG offset, LONG *rest, WORD *index);
struct FontDef *tf_FontForAttr(struct te *te, const struct TextAttr *attr);
struct SizedFont *tf_OpenCacheFont(struct te *te, struct FontDef *def, WORD xdpi, WORD ydpi);
void  tf_CloseCacheFont(struct FontDef *def);
BOOL  tf_CopyFontCache(struct te *te, WORD xdpi, WORD ydpi, struct DataStream *dest, WORD close);
STRPTR tf_FontPath(struct te *te, WORD id, STRPTR path, WORD flag);
BOOL  tf_IsPlainFile(CONST_STRPTR path);
WORD  tf_FontNameVariant(struct te *te, WORD id, const struct FontName *rec);
WORD  tf_VariantFontId(struct te *te, WORD id, WORD variant, WORD strip);
WORD  tf_ApplyStyleChange(WORD variant, WORD change);
LONG  tf_LineTextWidth(struct te *te, struct TextLine *line, CONST_STRPTR text, LONG count);
LONG  tf_LineCharsAtX(struct te *te, LONG x, struct TextLine *line);
LONG  tf_CharWidth(struct FontDef *def, UBYTE c);                 /* 0 for no font */
LONG  tf_TextWidth(struct FontDef *def, CONST_STRPTR text, LONG n); /* 0 for no font */
struct FontName *tf_FindFontName(struct te *te, WORD id);

/* line fitting */
WORD  ti_FitLineWP(struct te *te, struct FitState *fs);
WORD  tfl_HyphSplit(CONST_STRPTR word, STRPTR head, STRPTR tail, WORD pos, WORD mode, APTR rec);
LONG  hy_split(CONST_STRPTR word, STRPTR head, STRPTR tail, LONG pos, LONG unused, LONG *flag, APTR rec);
LONG  sah_split(CONST_STRPTR word, STRPTR head, STRPTR tail, LONG pos, LONG unused, APTR rec);

/* re-flow */
LONG  te_ReflowParas(struct ReflowRange *rr);
LONG  te_RefitCaretPara(struct te *te, struct ReflowRange *rr);
LONG  te_RefitAtCaret(struct te *te, struct TextLine *line, LONG delta, struct TextCaret *caret,
                      struct ReflowRange *rr, WORD redraw);
/* one line fitted and placed, again while a head is given back or objects narrowed it at a new place */
void  te_FitWithRetry(struct te *te, struct FitState *fs, struct ReflowRange *rr);
void  te_InitFitState(struct te *te, struct FitState *fs, LONG y);
WORD  te_PlaceLine(struct te *te, struct FitState *fs, WORD check);
void  te_SaveHyphState(struct HyphSave *save, struct TextLine *line);
void  te_RestoreHyphState(struct HyphSave *save, struct TextLine *line);
struct TextLine *te_ShiftFollowingLines(struct te *te, struct TextLine *last, struct FitState *fs);
void  te_UpdateTextHeight(struct te *te, LONG newHeight, LONG oldHeight);
void  te_UpdateScroller(struct te *te);
LONG  te_PageCount(struct te *te);
LONG  te_TotalHeight(struct te *te);
struct TextLine *te_ReflowStartLine(struct te *te);
struct TextLine *te_ShiftLineOffsets(struct te *te, struct TextCaret *caret, LONG n, struct TextLine **out);
void  te_PageBand(struct te *te, LONG page, LONG *top, LONG *bottom);

/* integrity check and dumps */
LONG  td_IntegrityCheck(struct WinContext *wc);
void  td_DCarets(struct te *te);
void  td_DCaret(struct te *te, struct TextCaret *from, struct TextCaret *to);
void  td_DParas(struct te *te);
void  td_DPara(struct te *te, struct TextPara *para);
void  td_DCaretPara(struct te *te);
void  td_DLines(struct te *te);
void  td_DLineValues(struct te *te);
void  td_DFonts(struct te *te);
void  td_DTE(struct te *te);
void  td_FlagField(UWORD flags, char out[18]);
void  td_DDisplay(struct CTAppData *ad);
void  td_DSections(struct CTAppData *ad);   /* Section nodes are linked through sec_Node */

/* the window data of a te */
static inline struct CTAppData *te_AppData(struct te *te) {
    return te && te->te_Window ? (struct CTAppData *)te->te_Window->wc_Data : NULL;
}
static inline struct MemPool *te_Pool(struct te *te) { return &te->te_Window->wc_GUI.gui_Pool; }

PLAT_EXTERN_C_END

#endif
