// Stand-ins for the init hooks of the Preferences pages not built yet: each leaves its page empty.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct TabPage;
ULONG bsp_InitPage(struct TabPage *page);     /* Buttons: 1 */
PLAT_EXTERN_C_END
