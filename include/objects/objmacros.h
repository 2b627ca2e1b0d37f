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
