/* Text areas: one story frame's or table cell's place on the page, lent a shared text edit for each
 * operation (install, the work through the text engine, release). A frame's area owns no text (the flow's te
 * holds it); a cell's area owns its paragraphs, lines and caret (TA_OWNLISTS). The shared te is made by
 * ta_NewSharedTE. Rectangles are x, y, width, height in 1/720 inch (pages stacked in y); margins left, top,
 * right, bottom in window pixels. */
#ifndef SB_STORIES_TEXTAREA_H
#define SB_STORIES_TEXTAREA_H

#include "plat/exec.h"
#include "text/textmodel.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct RenderContext;
struct RastPort;
struct CellFormat;
struct FontName;
struct MemPool;
struct Rect32;
struct GeoPoint;
struct te;
struct WinHandlerMsg;
struct IntuiMessage;

#define TA_OWNLISTS    0x01
#define TA_ONLYIFEMPTY 0x02

struct TextArea {
    struct WinContext    *ta_Context;
    struct te            *ta_TE;
    struct RenderContext *ta_Render;     /* its vertical resolution converts heights */
    struct MinList        ta_Paras;      /* with TA_OWNLISTS only */
    struct MinList        ta_Lines;
    struct TextCaret      ta_CaretFrom;
    struct TextCaret      ta_CaretTo;
    WORD                  ta_CaretMode;
    UBYTE                 ta_CaretByte;  /* the te's te_ActiveEnd */
    UBYTE                 ta_Flags;
    LONG                  ta_HeightPix;  /* the te's teTotHtPtr points here while installed */
    LONG                  ta_Height;     /* 1/720 inch: the te's page height while installed */
};

/* style: the default character and paragraph format of a first paragraph (a CellFormat; a NewStyle starts
 * with the same two records), or NULL for none. NULL without memory or when the first paragraph cannot be made. */
struct TextArea *ta_Create(struct WinContext *wc, struct te *te, struct MemPool *pool, struct RenderContext *rc,
                           const struct CellFormat *style, UBYTE flags);
void ta_Dispose(struct MemPool *pool, struct TextArea *area);
void ta_Install(struct TextArea *area, WORD withCaret, const struct Rect32 *rect, const LONG *margins);
void ta_Release(struct TextArea *area);
void ta_SetHeight(struct TextArea *area, LONG height);
LONG ta_TextHeight(struct TextArea *area);           /* pixels; the te's bottom margin without lines */
void ta_AddPara(struct TextArea *area, struct TextPara *para);
LONG ta_Relayout(struct TextArea *area, const struct Rect32 *rect, const LONG *margins);
void ta_Reformat(struct TextArea *area, const struct Rect32 *rect, const LONG *margins);
void ta_ToggleCaret(struct TextArea *area, const struct Rect32 *rect, const LONG *margins);
/* clip: window pixels, or NULL for the whole area */
void ta_ToggleCaretClipped(struct TextArea *area, const struct Rect32 *rect, const LONG *margins,
                           const struct Rect32 *clip);
void ta_CollapseSelection(struct TextArea *area);
void ta_ShowRuler(struct TextArea *area, const struct Rect32 *rect, const LONG *margins);
/* one event of an object handler: the pointer's to the text's mouse route, the rest to the window's events */
LONG ta_HandleInput(struct WinHandlerMsg *wm, struct IntuiMessage *msg, struct TextArea *area,
                    const struct Rect32 *rect, const LONG *margins);   /* -1 */
/* The area's lines into rp. clip: the device pixels rp shows, its top left at dest in rp (NULL: at 0, 0); dy
 * extra pixels down. rp NULL: the window's RastPort (the clip then is window pixels). */
void ta_RenderText(struct TextArea *area, struct RastPort *rp, LONG dy, const struct Rect32 *rect,
                   const LONG *margins, const struct Rect32 *clip, const struct GeoPoint *dest);
void ta_InvertRect(struct TextArea *area, struct RastPort *rp, struct Rect32 *rect, const struct Rect32 *clip,
                   const struct GeoPoint *offset);
LONG ta_UsesFont(struct TextArea *area, const struct FontName *font);
void ta_MarkFonts(struct TextArea *area);
/* A story flow's (TEF_STORY) or table's (TEF_CELL) shared te; NULL on failure. */
struct te *ta_NewSharedTE(struct WinContext *wc, struct CTAppData *ad, ULONG flags);
void ta_FreeSharedTE(struct te *te);
/* internal helper, open for the tests: a paragraph of the format appended to the te's list; FALSE: none */
BOOL ta_NewParaFromStyle(struct TextArea *area, const struct CellFormat *style);

PLAT_EXTERN_C_END

#endif
