// Stand-ins for the init hooks of the Preferences pages not built yet: each leaves its page empty.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct TabPage;
ULONG stprf_InitPage(struct TabPage *page);   /* Startup: 1 */
ULONG fntp_InitPage(struct TabPage *page);    /* Fonts: 1 */
ULONG fmap_InitPage(struct TabPage *page);    /* RTF font substitution: 1 */
ULONG bsp_InitPage(struct TabPage *page);     /* Buttons: 1 */
ULONG ump_InitPage(struct TabPage *page);     /* User Menu: 1 */
/* until their pages are built */
struct WinContext;
ULONG clr_InitColorsPage(struct TabPage *page);
LONG clr_ChooseTextColor(struct WinContext *window, UWORD *colour);                    /* -1: cancelled */
PLAT_EXTERN_C_END
