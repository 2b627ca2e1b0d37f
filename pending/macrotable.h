// Stand-ins for the macro table's entries whose owners (styles, objects, tables and frames) are not built
// yet: each answers its failure (0, NULL, 0xFFFF for the style lookup).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
UWORD mft_FindStyle(struct WinContext *a1, CONST_STRPTR);
ULONG mft_NewFrame(struct CTAppData *a1, LONG, LONG, LONG);
ULONG mft_AttachNewFrame(struct CTAppData *a1, LONG, LONG, LONG);
PLAT_EXTERN_C_END
