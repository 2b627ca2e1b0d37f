// Stand-ins for the object commands whose owners are not built yet: nothing is cut, copied, pasted or made.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct CTAppData;
struct WinContext;
LONG obprf_ObjectSettings(struct WinContext *window, ULONG command);                      /* -1: cancelled */
LONG frp_FramePrefs(struct WinContext *window);                                           /* -1: cancelled */
struct ObjectSettings;
void gob_app_NewTextBlock(struct CTAppData *ad, struct ObjectSettings *settings);         /* nothing made */
PLAT_EXTERN_C_END
