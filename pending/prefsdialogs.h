// Stand-ins for the Preferences dialog and its pages, the colour chooser and the auto-correct list.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
LONG pfd_DoPrefs(struct WinContext *window, ULONG command, IPTR argument);             /* -1: cancelled */
LONG clr_ChooseTextColor(struct WinContext *window, UWORD *colour);                    /* -1: cancelled */
LONG acp_AddAutoCorrectWord(struct WinContext *window, CONST_STRPTR word, CONST_STRPTR replacement);   /* 0 */
LONG acp_DelAutoCorrectWord(struct WinContext *window, CONST_STRPTR word);            /* 0 */
PLAT_EXTERN_C_END
