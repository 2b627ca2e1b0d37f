/* Objects through the clipboard (unit 0): the selected objects of the current list copied or cut as one FORM
 * QVRT, and pasted back with fresh ids on the current page, selected and placed where the user sees them. */
#ifndef SB_OBJECTS_OBJCLIP_H
#define SB_OBJECTS_OBJCLIP_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;

/* TRUE when the whole FORM was written (no selection writes an empty one); a failed write keeps the old clip. */
BOOL gob_app_CopySelection(struct CTAppData *ad);
/* The copy, and when it succeeded the selection deleted with undo; the copy's answer. */
BOOL gob_app_CutSelection(struct CTAppData *ad);
/* TRUE when at least one object came from the clip; FALSE for a clip without objects (text) or one that cannot
 * be read. The paste is one undo step. */
BOOL gob_app_PasteObjects(struct CTAppData *ad);

PLAT_EXTERN_C_END

#endif
