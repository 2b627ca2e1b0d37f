/* The selection of a document's objects and what acts on it: selecting and deselecting, the counts the menus
 * and dialogs ask, the pending object of the current tool, deleting, locking and restacking the selection, the
 * views of a deleted section, and the damage a change leaves for the text to flow again over. */
#ifndef SB_OBJECTS_SELECT_H
#define SB_OBJECTS_SELECT_H

#include "graphics/geo.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct WinContext;

/* gob_app_SelectObject flags */
#define SEL_KEEP    0x1   /* the others stay selected */
#define SEL_HANDLES 0x2   /* the handles are drawn unless it was selected already */

/* 0 only marks the object; otherwise the others are deselected first unless SEL_KEEP. The object is selected and
 * becomes the active object either way. */
void gob_app_SelectObject(struct CTAppData *ad, APTR object, ULONG flags);
/* Clears the active object; every selected object of the current list ends its editing, has its handles erased
 * and is deselected. */
void gob_app_DeselectAll(struct CTAppData *ad);
LONG gob_app_CountSelected(struct CTAppData *ad);
/* 1 + the active object's settings kind, 0 when none is active. */
LONG gob_app_ActiveSettingsKind(struct CTAppData *ad);
/* Whether a selected object of the current list carries DOBF_NOGROUP. */
LONG gob_app_SelectionHasFlag8000(struct CTAppData *ad);
LONG gob_app_CountSelectedTables(struct CTAppData *ad);

/* The current tool's pending object (the previous one disposed), NULL for tools without one or when it cannot be
 * made. */
APTR gob_app_NewToolObject(struct CTAppData *ad);

/* Deletes the selection (page code DOB_PAGE_DELETED, kept in its list for the undo step) and redraws the band it
 * covered; nothing when no object is active or the undo step is declined. */
void gob_app_DeleteSelection(struct CTAppData *ad);
/* Removes and disposes every view of that section (any layer). */
void gob_app_DeletePageViews(struct CTAppData *ad, WORD type, WORD number);
void gob_app_LockSelection(struct WinContext *window);
void gob_app_UnlockSelection(struct WinContext *window);
/* The selection to the end (front) / the start (back) of the current list in its order; whole window redrawn
 * when anything moved. TRUE when anything moved. */
LONG gob_app_SelectionToFront(struct WinContext *window);
LONG gob_app_SelectionToBack(struct WinContext *window);

/* The damage of the current change (1/720 inch, ptr_AddDamage) into *band; FALSE when there is none. */
BOOL gob_app_DamageArea(struct CTAppData *ad, struct Rect32 *band);

PLAT_EXTERN_C_END

#endif
