/* The rulers: the scale records (ad_Rulers[2] of the window data), their drawing, the pointer's marks on them,
 * the label bitmap. The boxes a ruler draws in are the window layout's (ad_Layout), read at every draw. */
#ifndef SCRIBORA_STYLES_RULERS_H
#define SCRIBORA_STYLES_RULERS_H

#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct RastPort;
struct te;

#define RUL_MAXTICKS 24

/* one ruler's scale: ad_Rulers[0] the top ruler, [1] the side ruler */
struct RulerScale {
    LONG rs_Scale;                       /* pixels per major interval x 1000 */
    WORD rs_Direction;                   /* 1 horizontal (top), 0 vertical (side) */
    WORD rs_Unit;                        /* 0 inches, 1 centimetres, 2 picas */
    WORD rs_TickCount;                   /* ticks per major interval, at most RUL_MAXTICKS */
    WORD rs_LabelStep;                   /* added to the label at each major interval */
    WORD rs_Major;                       /* the major interval in 1/720 inch */
    WORD rs_Lengths[RUL_MAXTICKS];       /* tick k's length in pixels; the last one ends the interval */
    WORD rs_Spacings[RUL_MAXTICKS];      /* pixels from the tick before (entry 0: from the interval's start) */
};

/* the tick pattern of a unit at a level (1 finest .. 3), the lengths by direction and interlace */
void rul_SetTickLevels(struct RulerScale *rs, WORD unit, WORD level, WORD direction, BOOL interlaced);
/* ruler 0 or 1 of the window: scale, tick pattern and spacings for the unit at the display resolution */
void rul_SetRulerScale(struct WinContext *wc, struct CTAppData *ad, WORD ruler, WORD unit, WORD direction);
/* the same computation on a record, for a resolution in pixels per inch */
void rul_ComputeScale(struct RulerScale *rs, WORD resolution, WORD unit, WORD direction, BOOL interlaced);

/* the 64 x 32 label bitmap and its raster port: 1 made, 0 failed (nothing made) */
UWORD rul_InitRulerBitmap(struct WinContext *wc, struct CTAppData *ad);
/* the rulers' parts of a closing window: the label bitmap and its raster port */
void rul_FreeRulers(struct WinContext *wc, struct CTAppData *ad);

/* the corner box, the top and the side ruler, whole; the marks are forgotten first */
void rul_DrawRulers(struct WinContext *wc, struct CTAppData *ad);
/* the part of a ruler inside box: the whole ruler (partial 0) or the strip a scroll exposed (partial 1); clear 1
 * clears the box first */
void rul_DrawHorizRuler(struct WinContext *wc, struct CTAppData *ad, const struct WinBox *box, WORD clear,
                        WORD partial);
void rul_DrawVertRuler(struct WinContext *wc, struct CTAppData *ad, const struct WinBox *box, WORD clear,
                       WORD partial);
/* ticks and numbers only, inside box (the top one brings the markers up to date first) */
void rul_DrawHorizScale(struct WinContext *wc, const struct WinBox *box);
void rul_DrawVertScale(struct WinContext *wc, const struct WinBox *box);
/* the box where the two rulers meet (ruler mode 1 only) */
void rul_DrawCorner(struct WinContext *wc, struct CTAppData *ad, struct RastPort *rp);

/* the pointer's dotted marks at window x, y (complemented: a second call at the same place takes them away) */
void rul_DrawCaretMarks(struct WinContext *wc, LONG x, LONG y);
/* takes the marks drawn at ad_RulerMarkerX/Y away and forgets them (x -1) */
void rul_EraseCaretMarks(struct WinContext *wc, struct CTAppData *ad);

/* the text edit whose page the rulers show: the current one, or the owner of a story's */
struct te *rul_PageTE(struct CTAppData *ad);

PLAT_EXTERN_C_END

#endif
