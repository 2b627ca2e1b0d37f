#include "pending/menus.h"

void mnu_AddUserItem(struct WinContext *, WORD, WORD, CONST_STRPTR, CONST_STRPTR, LONG) {
    rt_Debug("pending: mnu_AddUserItem\n");
}
LONG rq_EasyRequest(struct WinContext *, CONST_STRPTR, CONST_STRPTR, CONST_STRPTR) {
    rt_Debug("pending: rq_EasyRequest\n");
    return 0;
}
