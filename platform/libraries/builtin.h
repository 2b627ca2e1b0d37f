// System libraries implemented inside libsysrt ("graphics.library", "utility.library", "dos.library", ...):
// OpenLibrary answers their static bases. Such a base has no vectors (its functions are plain C calls);
// opening counts lib_OpenCnt and checks lib_Version, closing counts down, it is never expunged.
// Register from your boot part's init; the registry is emptied at shutdown. exec.library (SysBase) is
// registered by the libraries part itself.
#pragma once

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

/* base->lib_Node.ln_Name is the name OpenLibrary matches; a second base of the same name replaces the first. */
void rt_RegisterBuiltinLibrary(struct Library *base);

PLAT_EXTERN_C_END
