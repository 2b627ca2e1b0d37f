// Stand-ins for the window's later parts: the dispatcher, drawing and sizing, closing, function keys and
// control keys, the pointer, the menu states. Each lets a window live: nothing is run or drawn.
#pragma once
#include "plat/utility.h"
#include "app/docstatus.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct IntuiMessage;
PLAT_EXTERN_C_END
