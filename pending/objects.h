// Stand-ins for the document objects' text wrap and frame growth: no object is in the way, nothing grows.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
struct CTAppData;
/* the document objects' pens: nothing held, nothing changed */
void gob_app_ReleasePens(struct CTAppData *ad);
/* the objects drawn for the screen or a printer: nothing switched */
void gob_app_SetPrinting(struct CTAppData *ad, BOOL on);
LONG gob_app_ObtainPens(struct CTAppData *ad);                                          /* 0 */
WORD gob_app_WrapSpan(struct te *te, LONG y, LONG height, LONG *left, LONG *right);   /* 0, span unchanged */
/* TRUE when an object, or a text wrap round one, meets `rows` window rows from `top` of the text edit's view
 * (their pixels cannot simply be moved with the lines): FALSE, nothing there */
BOOL gob_app_ObjectsInRows(struct te *te, LONG top, LONG rows);
LONG gob_app_WrapBottom(struct CTAppData *ad, LONG pageTop, LONG left, LONG *right);  /* 0 */
/* the object drawing of a band, the selection handles and the edit outline: nothing drawn */
void gob_app_DrawObjects(struct te *te, LONG x, LONG y, LONG a, LONG b, LONG width, LONG rows);
void gob_app_DrawSelection(struct te *te, LONG x, LONG y, LONG left, LONG top, LONG width, LONG rows);
/* the object tools take no key */
struct WinContext;
LONG gob_app_ActiveSettingsKind(struct CTAppData *ad);                                     /* 0: none active */
void gob_app_DeleteSelection(struct CTAppData *ad);
void gob_app_DeselectAll(struct CTAppData *ad);
/* a picture file inserted as an object: 1, not read (no picture class yet) */
struct WinContext;
LONG gob_app_InsertPicture(struct WinContext *wc, struct CTAppData *ad, CONST_STRPTR path);
/* the object commands: no object is active, selected or edited; nothing changes */
struct WinContext;
LONG gob_app_CutSelection(struct CTAppData *ad);                                          /* 0 */
LONG gob_app_CopySelection(struct CTAppData *ad);                                         /* 0 */
LONG gob_app_PasteObjects(struct CTAppData *ad);                                          /* 0 */
LONG gob_app_SelectionToFront(struct WinContext *window);                                 /* 0 */
LONG gob_app_SelectionToBack(struct WinContext *window);                                  /* 0 */
void gob_app_LockSelection(struct WinContext *window);
void gob_app_UnlockSelection(struct WinContext *window);
LONG obprf_ObjectSettings(struct WinContext *window, ULONG command);                      /* -1: cancelled */
LONG frp_FramePrefs(struct WinContext *window);                                           /* -1: cancelled */
struct TextBlockRequest;
void gob_app_NewTextBlock(struct CTAppData *ad, struct TextBlockRequest *request);        /* nothing made */
/* the menu state's other object and table queries (no table, nothing selected) */
LONG gob_app_SelectionHasFlag8000(struct CTAppData *ad);                                  /* 0 */
/* the table settings' update: no table is made (TRUE: failed) or changed; no damage area (FALSE) */
struct TablePrefs;
struct Rect32;
BOOL gob_app_NewTable(struct CTAppData *ad, const struct TablePrefs *prefs);                /* TRUE */
void gob_app_SetObjectParams(struct CTAppData *ad, const struct TablePrefs *prefs, const struct Rect32 *rect);
BOOL gob_app_DamageArea(struct CTAppData *ad, struct Rect32 *band);                         /* FALSE */
/* the objects of a section's layers: deleted with the section (nothing) */
void gob_app_DeletePageViews(struct CTAppData *ad, WORD type, WORD number);
PLAT_EXTERN_C_END
