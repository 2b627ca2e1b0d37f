/* Running requesters over a document window and the helpers every dialog shares: string fields shown and
 * read back as numbers or measures, activating a field, label lists, the layout hook beside the button row,
 * the rectangle test. */
#ifndef SB_GUI_MODAL_H
#define SB_GUI_MODAL_H

#include "app/window.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct List;

/* ad_WinState: a modal requester opened from the document window runs */
#define ADWS_MODAL 0x0002

/* The window's measuring unit and decimal mark, as the document's display and document settings keep them. */
static inline WORD ad_Unit(const struct CTAppData *ad) { return ad->ad_Prefs.dp_DispPrefs.dsp_Unit; }
static inline WORD ad_DecimalComma(const struct CTAppData *ad) { return ad->ad_Prefs.dp_DocPrefs.dp_Decimal; }

/* The requester's result (REQ_CANCEL when cancelled); the modal bit of a document window is set while it
 * runs and put back as it was after it. */
UWORD com_DoModal(struct WinContext *wc, const struct RequesterDesc *desc);

/* Walking up from any context through the requesters' parents: the document window, or NULL when the walk
 * ends at a requester without a parent. com_DocData gives its CTAppData. */
struct WinContext *com_DocWindow(struct WinContext *wc);
struct CTAppData *com_DocData(struct WinContext *wc);

/* com_initStrValue flags: 0 a plain number; these bits make a measurement */
#define ISV_UNIT  0x01   /* in the window's unit (else unit -1: "0") */
#define ISV_COMMA 0x10   /* with the window's decimal mark */
#define ISV_MEASURE (ISV_UNIT | ISV_COMMA)

/* out holds MEASURE_TEXT_SIZE (40) bytes, which any result fits. */
void com_initStrValue(struct WinContext *wc, WORD flags, ULONG value, STRPTR out);
void com_initStrObjValue(struct RequesterObject *object, WORD field, WORD flags, ULONG value);
/* 0 and the field's text (the gadget's) in *text; 1 with error 12 (not read) or 14 (required and empty). */
WORD com_BufferOK(struct RequesterObject *object, WORD field, WORD required, STRPTR *text, WORD *error);
void com_ActivateString(struct WinContext *requester, struct RequesterObject *object, WORD field);
void com_ExpandSetDefault(struct RequesterObject *object, struct RequesterObject *reference);
/* Layout hook: the object with id 3 beside the row (id 2), centred on its height. */
void com_MoveObjs(struct WinContext *requester);
/* count nodes with copies of strings first.. of the section; 0 (list freed and empty) when memory runs out. */
UWORD com_InitPUTxtArray(struct List *list, WORD count, CONST_STRPTR const *table, CONST_STRPTR section, WORD first);

struct Rect16 {
    WORD minX, minY, maxX, maxY;
};
BOOL com_PointInRect(WORD x, WORD y, const struct Rect16 *r);   /* edges included */

PLAT_EXTERN_C_END

#endif
