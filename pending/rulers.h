// Stand-ins for the rulers' mouse markers: nothing is drawn.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
void rul_EraseCaretMarks(struct WinContext *window);
void rul_DrawCaretMarks(struct WinContext *window, LONG x, LONG y);
PLAT_EXTERN_C_END
