// Stand-ins for the rulers' mouse markers: nothing is drawn.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct WinBox;
void rul_EraseCaretMarks(struct WinContext *window, struct CTAppData *ad);
void rul_DrawCaretMarks(struct WinContext *window, LONG x, LONG y);
/* the part of a ruler inside box: the whole ruler (partial 0) or the strip a scroll exposed (partial 1); clear 1
 * clears the box first */
void rul_DrawVertRuler(struct WinContext *window, struct CTAppData *ad, const struct WinBox *box, WORD clear,
                       WORD partial);
void rul_DrawHorizRuler(struct WinContext *window, struct CTAppData *ad, const struct WinBox *box, WORD clear,
                        WORD partial);
PLAT_EXTERN_C_END
