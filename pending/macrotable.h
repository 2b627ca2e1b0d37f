// Stand-ins for the macro table's entries whose owners (styles, objects, tables and frames) are not built
// yet: each answers its failure (0, NULL, 0xFFFF for the style lookup).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct ObjectParams;
struct TablePrefs;
struct Rect16;
UWORD mft_FindStyle(struct WinContext *a1, CONST_STRPTR);
BOOL mft_GetObjectParams(struct CTAppData *a1, struct ObjectParams *a2);
BOOL mft_SetObjectParams(struct CTAppData *a1, struct ObjectParams *a2);
BOOL mft_GetTablePrefs(struct CTAppData *a1, struct TablePrefs *a2, struct Rect16 *a3);
BOOL mft_SetTablePrefs(struct CTAppData *a1, struct TablePrefs *a2, struct Rect16 *a3);
ULONG mft_InsertImage(struct CTAppData *a1, CONST_STRPTR, LONG, LONG, LONG, LONG, WORD);
ULONG mft_CreateTable(struct CTAppData *a1, LONG, LONG);
ULONG mft_NewFrame(struct CTAppData *a1, LONG, LONG, LONG);
ULONG mft_AttachNewFrame(struct CTAppData *a1, LONG, LONG, LONG);
PLAT_EXTERN_C_END
