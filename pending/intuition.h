// Stand-in for the system printer settings until intuition offers GetPrefs.
#pragma once
#include "prefs/prefs.h"
PLAT_EXTERN_C_BEGIN
BOOL pend_GetSysPrinter(struct PrfSysPrinter *sys);   /* FALSE: not available */
PLAT_EXTERN_C_END
