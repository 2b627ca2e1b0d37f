// The ISO-8859-1 case tables of the layer, shared by utility, dos name matching and the shell.
// Index with (UBYTE)c. Letters without a single-letter partner in Latin-1 (sharp s, y diaeresis,
// micro sign) map to themselves.
#pragma once

#include "plat/types.h"

PLAT_EXTERN_C_BEGIN
extern const UBYTE rt_Latin1Upper[256];
extern const UBYTE rt_Latin1Lower[256];
PLAT_EXTERN_C_END
