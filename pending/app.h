// Stand-ins for the application core's window calls.
#pragma once
#include "prefs/prefs.h"
PLAT_EXTERN_C_BEGIN
void ctm_NotEnufMemMsg(struct WinContext *window);   /* no requester yet */
struct CTAppData;
struct te;
PLAT_EXTERN_C_END
