/* What other parts apply to all objects of a document: fonts used and replaced, stories and tables bound to
 * their sections, page codes following renumbered sections, the display of every picture; and the gateway
 * through which the window and the table commands reach the active object. */
#ifndef SB_OBJECTS_OBJDOC_H
#define SB_OBJECTS_OBJDOC_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct FontName;
struct te;

/* The page code with its section number renumbered: affected (TRUE, *out the new code) only for a code of the
 * type; without map a number at or above from becomes number + delta, with map the number map gives when it
 * differs. */
typedef WORD (*PageMapFn)(APTR data, WORD old);
BOOL gob_app_RenumberCode(ULONG code, WORD type, WORD from, WORD delta, PageMapFn map, APTR data, ULONG *out);
/* Every view's page code, its members' and their groups' members', and the view table's keys follow. */
void gob_app_ShiftPageViews(struct CTAppData *ad, WORD type, WORD from, WORD delta);
void gob_app_MapPageViews(struct CTAppData *ad, WORD type, WORD from, PageMapFn map, APTR data);

/* The font with this id in the document font table, asked of every object: TRUE when one uses it. */
BOOL gob_app_FontInUse(struct CTAppData *ad, UWORD font);
/* Every object naming oldFont names newFont instead: TRUE when one did. */
BOOL gob_app_ReplaceFont(struct CTAppData *ad, const struct FontName *oldFont, const struct FontName *newFont);
/* The stories and tables read tie their texts to their sections. */
void gob_app_BindSections(struct CTAppData *ad);
/* The dialog's display code (1 cross box, 2 preview, 3 full image) for every picture. */
void gob_app_SetAllPictureDisplay(struct CTAppData *ad, LONG display);
/* The text edit of a page code's section and layer (body, right or left master page); NULL for another layer
 * or a section that does not exist. */
struct te *gob_app_SectionTE(struct CTAppData *ad, ULONG pageCode);

/* ---- the Arrange commands on the selection of the current list ---- */
struct WinContext;
/* Turns the selection by angle degrees about the active object's centre; the number of selected objects. */
LONG gob_app_RotateSelection(struct CTAppData *ad, LONG angle);
/* Two or more selected objects become the members of a new group, selected and active: 1; else 0. */
LONG gob_app_GroupSelection(struct WinContext *window);
/* Every selected group dissolved: 1 when one was. */
LONG gob_app_UngroupSelection(struct WinContext *window);
/* Cursor key 0x4C..0x4F: the unlocked selected objects move 1 pixel, 5 with Shift, 10 with Control. */
void gob_app_NudgeSelection(struct WinContext *window, LONG code, UWORD qualifier);

/* ---- the active object (0, or nothing done, without one) ---- */
LONG gob_app_ActiveRotation(struct CTAppData *ad);
LONG gob_app_IsTableActive(struct CTAppData *ad);
LONG gob_app_ActiveIsEditing(struct CTAppData *ad);
LONG gob_app_TableAttr10(struct CTAppData *ad);   /* a cell is being edited */
LONG gob_app_TableAttrC(struct CTAppData *ad);    /* whole rows selected */
LONG gob_app_TableAttrD(struct CTAppData *ad);    /* whole columns selected */
LONG gob_app_TableSelection(struct CTAppData *ad);
/* The table's prepared insert message for its selection, into the caller's record. */
void gob_app_GetInsertRowsMsg(struct CTAppData *ad, APTR message);
void gob_app_GetInsertColumnsMsg(struct CTAppData *ad, APTR message);
/* The message to the active object, its rectangle damaged before and after. */
IPTR gob_app_ActiveDoMethod(struct CTAppData *ad, APTR message);
IPTR gob_app_TableDeleteSelection(struct CTAppData *ad);
IPTR gob_app_TableDelete(struct CTAppData *ad, LONG first, LONG count, BOOL rows);
/* The part of a table's or story's text to redraw, from four 16-bit edges; 1 for any other object. */
LONG gob_app_DrawEditRect(struct CTAppData *ad, const WORD *rect);
struct te *gob_app_EnterActiveText(struct CTAppData *ad);
void gob_app_LeaveActiveText(struct CTAppData *ad);
/* A text edit's change told to its table or story object; 0 when it has none. */
LONG gob_app_TextChanged(struct te *te, LONG change);
/* The cell highlight of every selected table not being edited, flipped. */
void gob_app_RedrawSelection(struct CTAppData *ad);

PLAT_EXTERN_C_END

#endif
