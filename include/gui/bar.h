/* The window's button bar and status line: the values it shows and their texts. */
#ifndef SB_GUI_BAR_H
#define SB_GUI_BAR_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;

/* The view's top page and the page the status shows: which 0 the caret's (the view's top while the view is
 * scrolled), 1 the last one in view. A page height of 0 answers the section's first page. */
LONG bar_GetTopPage(struct CTAppData *ad);
LONG bar_GetCaretPage(struct CTAppData *ad, LONG which);
/* Ends the number after `decimals` digits past its first decimal mark ("," or "."). */
void bar_TrimNumber(STRPTR text, BOOL comma, LONG decimals);
CONST_STRPTR bar_UnitSuffix(LONG unit);

PLAT_EXTERN_C_END

#endif
