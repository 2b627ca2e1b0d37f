// Stand-in for the requester engine's non-interactive switch (plat/reqscript.h's rt_SetNonInteractive, not
// in the layer yet): the call reaches the layer once it has it.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
void rq_SetNonInteractive(BOOL on);
PLAT_EXTERN_C_END
