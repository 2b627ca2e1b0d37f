// Stand-ins for reading documents: nothing is read.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
BOOL ctf_OpenDocPath(struct WinContext *window);                     /* FALSE: not opened */
PLAT_EXTERN_C_END
