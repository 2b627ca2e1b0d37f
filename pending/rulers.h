// Stand-ins for the rulers' mouse markers: nothing is drawn.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
void rul_EraseCaretMarks(struct WinContext *window);
void rul_DrawCaretMarks(struct WinContext *window, LONG x, LONG y);
struct CTAppData;
struct WinBox;
/* a ruler's box (full 1) or the strip of it a scroll exposed (full 0) */
void rul_DrawVertRuler(struct WinContext *window, struct CTAppData *ad, const struct WinBox *box, LONG full);
void rul_DrawHorizRuler(struct WinContext *window, struct CTAppData *ad, const struct WinBox *box, LONG full);
PLAT_EXTERN_C_END
