// Stand-ins for the window's menus and the easy requester: no menu strip is built, the requester answers "No".
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
/* the easy requester: body lines firstLine.. of lineSection, buttons firstButton.. of buttonSection; answers the
 * index of the chosen button from the left; the stand-in answers its last button */
WORD rq_EasyRequest(struct WinContext *window, WORD buttons, WORD mark, WORD beep, WORD lines,
                    CONST_STRPTR const *table, CONST_STRPTR buttonSection, CONST_STRPTR lineSection, WORD firstButton,
                    WORD firstLine);
PLAT_EXTERN_C_END
