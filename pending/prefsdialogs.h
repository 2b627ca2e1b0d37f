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
ULONG acp_InitPage(struct TabPage *page);
LONG clr_ChooseTextColor(struct WinContext *window, UWORD *colour);                    /* -1: cancelled */
LONG acp_AddAutoCorrectWord(struct WinContext *window, CONST_STRPTR word, CONST_STRPTR replacement);   /* 0 */
LONG acp_DelAutoCorrectWord(struct WinContext *window, CONST_STRPTR word);            /* 0 */
PLAT_EXTERN_C_END
