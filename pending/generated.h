// Stand-in for the generator of the index: nothing is built (0, a failure the section list reports and
// undoes).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct TextPara;
LONG idx_BuildSection(struct WinContext *window, struct TextPara *model);   /* 0 */
/* the options pages of the endnotes and the index: 1, the page left as the settings dialog set it up */
struct TabPage;
ULONG en_OptionsPage(struct TabPage *page);
ULONG idx_OptionsPage(struct TabPage *page);
PLAT_EXTERN_C_END
