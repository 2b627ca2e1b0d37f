/*
 * Picks the rightmost button without asking anyone, and reports the window, the button count and
 * the line section.
 */
#include "pending/menus.h"
#include "pending/report.h"

WORD rq_EasyRequest(struct WinContext *a1, WORD buttons, WORD, WORD, WORD, CONST_STRPTR const *, CONST_STRPTR,
                    CONST_STRPTR lineSection, WORD, WORD) {
    pnd_Report("rq_EasyRequest", PND_S3, IPTR(a1), IPTR(buttons), IPTR(lineSection));
    // Buttons count from 0 at the left, so 2 buttons give 1 and 3 give 2; a count of 0 or less
    // gives 0 instead of a negative index.
    return WORD(buttons > 0 ? buttons - 1 : 0);
}
