/* The object entries of the macro table (declared with the table in app/macrotable.h) and what they share:
 * an object found by its id in the current object list. */
#ifndef SB_OBJECTS_OBJMACROS_H
#define SB_OBJECTS_OBJMACROS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct DocObject;

/* gob_app_SelectObject's flag for a selection with handles */
#define MFT_SELECT_HANDLES 2

/* The object of the id when it lies on the current page in the current list, else NULL. */
struct DocObject *mft_FindObject(struct CTAppData *ad, ULONG id);
BOOL mft_InCurrentList(struct CTAppData *ad, struct DocObject *object);

/* A made object's place: -1 for left or top is the visible area's corner + MFT_AUTO_OFFSET; -1 for width or
 * height the picture's own size, MFT_AUTO_SIZE square without one. Coordinates and sizes beyond
 * MFT_COORD_LIMIT (or whose far edge is) are refused: no device conversion of them overflows. */
#define MFT_AUTO_OFFSET 144
#define MFT_AUTO_SIZE   720
#define MFT_COORD_LIMIT 0x00FFFFFF
BOOL mft_UsablePlace(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h);
void mft_PlaceObject(struct CTAppData *ad, struct DocObject *object, LONG x, LONG y, LONG w, LONG h);
/* On the current page with the kind's defaults and the next id, at the end of the current list, the only
 * selected object. */
void mft_AddToPage(struct CTAppData *ad, struct DocObject *object);
ULONG mft_DrawLine(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, WORD arrow);
ULONG mft_DrawBox(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, WORD bevel);
ULONG mft_DrawOval(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, WORD arc);
ULONG mft_DrawTextBlock(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, CONST_STRPTR text);
ULONG mft_InsertImage(struct CTAppData *ad, CONST_STRPTR file, LONG x, LONG y, LONG w, LONG h, WORD linked);
ULONG mft_CreateTable(struct CTAppData *ad, LONG x, LONG y);
BOOL mft_ObjectToFront(struct CTAppData *ad, ULONG id);
BOOL mft_ObjectToBack(struct CTAppData *ad, ULONG id);
BOOL mft_StartPath(struct CTAppData *ad, LONG x, LONG y);
BOOL mft_PathLineTo(struct CTAppData *ad, LONG x, LONG y);
BOOL mft_PathCurveTo(struct CTAppData *ad, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3);
ULONG mft_EndPath(struct CTAppData *ad, WORD close);
BOOL mft_SelectObject(struct CTAppData *ad, ULONG id, WORD add);
ULONG mft_GetCurrentObject(struct CTAppData *ad, WORD *kind);
ULONG mft_FirstObject(struct CTAppData *ad, WORD selected);
ULONG mft_NextObject(struct CTAppData *ad, ULONG id, WORD selected);
BOOL mft_SetObjectTitle(struct CTAppData *ad, CONST_STRPTR title);
LONG mft_GetTableSize(struct CTAppData *ad, WORD rows);
LONG mft_TableInsert(struct CTAppData *ad, WORD rows, LONG before, LONG count, LONG width);
LONG mft_GetColumnWidth(struct CTAppData *ad, LONG column);
LONG mft_SetColumnWidth(struct CTAppData *ad, LONG column, WORD width);
BOOL mft_GetActiveCell(struct CTAppData *ad, LONG *row, LONG *column);
LONG mft_SetActiveCell(struct CTAppData *ad, LONG row, LONG column);
LONG mft_MakeFrameActive(struct CTAppData *ad);

PLAT_EXTERN_C_END

#endif
