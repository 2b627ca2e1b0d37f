// Stand-ins for reading documents and clip files: nothing is read.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
BOOL ctf_OpenDocPath(struct WinContext *window);                     /* FALSE: not opened */
BOOL ftxt_InsertFile(struct WinContext *window, CONST_STRPTR path);  /* TRUE: it failed */
PLAT_EXTERN_C_END
