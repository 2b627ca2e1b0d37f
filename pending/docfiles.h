// Stand-in for importing a picture file: nothing is read.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
/* importing a picture file as an object: 1, cancelled */
struct CTAppData;
LONG ctf_openGraphic(struct WinContext *window, struct CTAppData *ad);
PLAT_EXTERN_C_END
