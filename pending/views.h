// Stand-ins for the view options and the magnification dialog: nothing is laid out again.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct CommandMsg;
void vopt_RelayoutWindow(struct WinContext *window, WORD a, WORD b);
LONG mag_Dialog(struct WinContext *window);                              /* -1: cancelled */
PLAT_EXTERN_C_END
