// Stand-ins for reading documents: nothing is read.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
BOOL ctf_OpenDocPath(struct WinContext *window);                     /* FALSE: not opened */
/* importing a picture file as an object: 1, cancelled */
struct CTAppData;
LONG ctf_openGraphic(struct WinContext *window, struct CTAppData *ad);
PLAT_EXTERN_C_END
