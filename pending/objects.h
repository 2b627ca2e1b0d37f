// Stand-ins for the object dialogs whose owners are not built yet: each is cancelled.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct CTAppData;
struct WinContext;
LONG frp_FramePrefs(struct WinContext *window);                                           /* -1: cancelled */
PLAT_EXTERN_C_END
