// Stand-ins for the application core's window calls.
#pragma once
#include "prefs/prefs.h"
PLAT_EXTERN_C_BEGIN
struct CTAppData;
struct te;
PLAT_EXTERN_C_END
