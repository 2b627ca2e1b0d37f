// Stand-ins for the macro table's entries whose owners (styles) are not built yet: each answers its failure
// (0xFFFF for the style lookup).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
UWORD mft_FindStyle(struct WinContext *a1, CONST_STRPTR);
PLAT_EXTERN_C_END
