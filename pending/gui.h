// Stand-ins for the common requesters of the GUI toolkit.
#pragma once
#include "prefs/prefs.h"
PLAT_EXTERN_C_BEGIN
/* the button bar and the tool strip of a window: nothing made, nothing to free or update */
struct CTAppData;
void bar_FreeButtonStrip(struct WinContext *window, struct CTAppData *ad);
void bar_UpdateStatus(struct WinContext *window, ULONG mask, LONG mode);
void bar_ResetFields(struct WinContext *window, ULONG mask);   /* nothing marked */
PLAT_EXTERN_C_END
