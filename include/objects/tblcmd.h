/* The text-edit bracket of the text commands: while a table cell or a story frame is edited, the command works on
 * its shared text edit, made the window's current text edit between the two calls. Always in pairs. */
#ifndef SB_OBJECTS_TBLCMD_H
#define SB_OBJECTS_TBLCMD_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct te;

/* *te: the edited text (NULL: none, nothing changed); *saved the current text edit it replaced */
void tblcmd_EnterCellTE(struct CTAppData *ad, struct te **te, struct te **saved);
/* nothing for a NULL te; else the text left and saved made current again */
void tblcmd_LeaveCellTE(struct CTAppData *ad, struct te *te, struct te *saved);

PLAT_EXTERN_C_END

#endif
