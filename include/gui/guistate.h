/* The text state around a regeneration, the character attributes at the caret, and the refresh of a document
 * window's tool bar, ruler, palettes and status line. */
#ifndef SB_GUI_GUISTATE_H
#define SB_GUI_GUISTATE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct te;
struct TextPara;
struct TextAttr;
struct TextLine;

/* com_GetPBIU, in the bit order of the style toggles */
#define BIU_PLAIN     1
#define BIU_BOLD      2
#define BIU_ITALIC    4
#define BIU_UNDERLINE 8

/* A text edit's lists and positions kept while its text is rebuilt (44 bytes, on the caller's stack). */
struct __attribute__((packed, aligned(4))) MPSavedState {
    struct TextPara *mps_FirstPara;   /* 0: NULL for an empty list */
    struct TextPara *mps_LastPara;    /* 8 */
    struct TextLine *mps_FirstLine;   /* 16 */
    struct TextLine *mps_LastLine;    /* 24 */
    ULONG            mps_Top;         /* 32: what the position reference points at */
    ULONG            mps_SavedTop;    /* 36 */
    ULONG            mps_Height;      /* 40: what the height reference points at */
};
PLAT_STATIC_ASSERT(sizeof(struct MPSavedState) == 44, "MPSavedState is 44 bytes");

/* What com_FixGUI gathers for the tool bar and the palettes (24 bytes). */
struct GuiState {
    ULONG            gs_StyleFlags;   /* 0: BIU_ */
    struct TextAttr *gs_Run;          /* 8 */
    WORD             gs_StyleIndex;   /* 16: in the current style list */
    WORD             gs_FontIndex;    /* 18: in the document font table */
    WORD             gs_SizeIndex;    /* 20: point size - 4 */
};
PLAT_STATIC_ASSERT(sizeof(struct GuiState) == 24, "GuiState is 24 bytes");

/* Fills saved (no allocation); the caller then empties the lists and the two positions and builds anew. */
void com_SaveMPVals(struct te *te, struct MPSavedState *saved);
/* Keeps the new text: frees the saved paragraphs and lines. */
void com_FreeMPSaved(struct te *te, struct MPSavedState *saved);
/* Drops the new text: frees it and puts the saved lists and values back. */
void com_RestMPVals(struct te *te, struct MPSavedState *saved);

/* The run in force at the caret of the window's current text edit (its pending attributes first); para:
 * the paragraph to look in, NULL the caret's. NULL without a text edit. */
struct TextAttr *com_GetAttr(struct WinContext *wc, struct TextPara *para);
/* The document font table's index of the run's font; the table's count when it is not there. */
UWORD com_GetFontNameNum(struct WinContext *wc, struct TextAttr *attr);
ULONG com_GetPBIU(struct WinContext *wc, struct TextAttr *attr);

/* updWho 1 tool bar, 2 palettes, 4 ruler markers, 8 status line; updMode 1 paragraph indicators, 2 the run,
 * font, size and style flags, 4 the style index, 8 tool states, 0x10 and 0x20 refill the font and style
 * pop-ups. */
void com_FixGUI(struct WinContext *wc, ULONG updWho, ULONG updMode);
void com_UpdatePalettes(struct WinContext *wc, struct GuiState *gs, ULONG updMode);

PLAT_EXTERN_C_END

#endif
