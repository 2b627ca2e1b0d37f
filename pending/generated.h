// Stand-in for the generator of the index: nothing is built (0, a failure the section list reports and
// undoes).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct TextPara;
LONG idx_BuildSection(struct WinContext *window, struct TextPara *model);   /* 0 */
PLAT_EXTERN_C_END
