// Stand-ins for the window's menus and the easy requester: no menu strip is built, the requester answers "No".
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
void mnu_AddUserItem(struct WinContext *window, WORD menu, WORD item, CONST_STRPTR text, CONST_STRPTR key,
                     LONG command);                                                    /* nothing */
/* 1 for the first button, 0 for the last */
LONG rq_EasyRequest(struct WinContext *window, CONST_STRPTR title, CONST_STRPTR body, CONST_STRPTR buttons);   /* 0 */
PLAT_EXTERN_C_END
