// Stand-ins for the window's later parts: the dispatcher, drawing and sizing, closing, function keys and
// control keys, the pointer, the menu states, the macros. Each lets a window live: nothing is run or drawn.
#pragma once
#include "plat/utility.h"
#include "app/docstatus.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct IntuiMessage;
/* runs a user menu entry (mode 3 by index, 4 the entry given), a script (0), a command line (2) or a text clip (1) */
LONG ctm_doMacro(struct WinContext *window, APTR entry, LONG mode, LONG selector, LONG index);   /* 0: nothing run */
void ctm_ReportArexxError(struct WinContext *window, LONG error, LONG severity);
PLAT_EXTERN_C_END
