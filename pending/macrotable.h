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
ULONG mft_DrawLine(struct CTAppData *a1, LONG, LONG, LONG, LONG, WORD);
ULONG mft_DrawBox(struct CTAppData *a1, LONG, LONG, LONG, LONG, WORD);
ULONG mft_DrawOval(struct CTAppData *a1, LONG, LONG, LONG, LONG, WORD);
ULONG mft_DrawTextBlock(struct CTAppData *a1, LONG, LONG, LONG, LONG, CONST_STRPTR);
ULONG mft_InsertImage(struct CTAppData *a1, CONST_STRPTR, LONG, LONG, LONG, LONG, WORD);
ULONG mft_CreateTable(struct CTAppData *a1, LONG, LONG);
BOOL mft_SelectObject(struct CTAppData *a1, ULONG, WORD);
ULONG mft_GetCurrentObject(struct CTAppData *a1, WORD *a2);
BOOL mft_ObjectToFront(struct CTAppData *a1, ULONG);
BOOL mft_ObjectToBack(struct CTAppData *a1, ULONG);
ULONG mft_FirstObject(struct CTAppData *a1, WORD);
ULONG mft_NextObject(struct CTAppData *a1, ULONG, WORD);
BOOL mft_SetObjectTitle(struct CTAppData *a1, CONST_STRPTR);
BOOL mft_StartPath(struct CTAppData *a1, LONG, LONG);
BOOL mft_PathLineTo(struct CTAppData *a1, LONG, LONG);
BOOL mft_PathCurveTo(struct CTAppData *a1, LONG, LONG, LONG, LONG, LONG, LONG);
ULONG mft_EndPath(struct CTAppData *a1, WORD);
LONG mft_GetTableSize(struct CTAppData *a1, WORD);
LONG mft_TableInsert(struct CTAppData *a1, WORD, LONG, LONG, LONG);
LONG mft_GetColumnWidth(struct CTAppData *a1, LONG);
LONG mft_SetColumnWidth(struct CTAppData *a1, LONG, WORD);
BOOL mft_GetActiveCell(struct CTAppData *a1, LONG *a2, LONG *a3);
LONG mft_SetActiveCell(struct CTAppData *a1, LONG, LONG);
ULONG mft_NewFrame(struct CTAppData *a1, LONG, LONG, LONG);
ULONG mft_AttachNewFrame(struct CTAppData *a1, LONG, LONG, LONG);
LONG mft_MakeFrameActive(struct CTAppData *a1);
PLAT_EXTERN_C_END
