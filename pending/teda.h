// Stand-ins for the window's text-edit data (the text engine's): none is made, so none is freed; the title
// stays as the window opened.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
void teda_FreeTEData(struct WinContext *window);
void teda_SetWinTitle(struct WinContext *window);
PLAT_EXTERN_C_END
