// Stand-in for the start-up screen-mode requester: the default public screen is chosen without asking.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct ShellApp;
struct FontAttr;
/* record: {u16 kind, u16 depth, u32 flags, u32 mode id}; kind 0 written, result 0 */
WORD stprf_ScreenModeRequester(struct ShellApp *app, struct FontAttr *font, APTR record);
PLAT_EXTERN_C_END
