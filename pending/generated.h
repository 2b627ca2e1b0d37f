// Stand-ins for the generators of the generated sections: nothing is built (0, a failure the section list
// reports and undoes).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct TextPara;
LONG toc_BuildSection(struct WinContext *window, struct TextPara *model);   /* 0 */
LONG toi_BuildSection(struct WinContext *window, struct TextPara *model);   /* 0 */
LONG outl_BuildSection(struct WinContext *window, struct TextPara *model);  /* 0 */
LONG bib_BuildSection(struct WinContext *window, struct TextPara *model);   /* 0 */
LONG en_BuildSection(struct WinContext *window, struct TextPara *model);    /* 0 */
LONG idx_BuildSection(struct WinContext *window, struct TextPara *model);   /* 0 */
PLAT_EXTERN_C_END
