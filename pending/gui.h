// Stand-ins for the common requesters of the GUI toolkit.
#pragma once
#include "prefs/prefs.h"
PLAT_EXTERN_C_BEGIN
void com_ShowErr(struct WinContext *window, CONST_STRPTR section, LONG first, LONG second);
/* the missing-font question: 0 "Use Default" (the only answer until the requester exists), 1 "Retry" */
LONG mr_AskMissingFont(struct WinContext *window, CONST_STRPTR name);
void com_FixGUI(struct WinContext *window, LONG what, LONG parts);   /* nothing to refresh */
/* the button bar and the tool strip of a window: nothing made, nothing to free or update */
struct CTAppData;
void bar_FreeButtonStrip(struct WinContext *window, struct CTAppData *ad);
void bar_UpdateStatus(struct WinContext *window, ULONG mask, LONG mode);
/* the value requester (100 Go to Page): -1, cancelled */
LONG vr_AskValue(struct WinContext *window, WORD request);
PLAT_EXTERN_C_END
