#include "pending/menus.h"
#include "pending/report.h"

void mnu_AddUserItem(struct WinContext *a1, WORD a2, WORD a3, CONST_STRPTR, CONST_STRPTR, LONG) {
    pnd_Report("mnu_AddUserItem", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG rq_EasyRequest(struct WinContext *a1, CONST_STRPTR a2, CONST_STRPTR a3, CONST_STRPTR) {
    pnd_Report("rq_EasyRequest", PND_S2 | PND_S3, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
