// What the rest of the shell needs of the pen allocator.
#pragma once

#include "plat/qvshell.h"

namespace qvs {

// Gives back every pen the info holds (all owners) and frees it: the window's own info at CloseAppWindow,
// sa_PenInfo at DeleteShellApp.
void FreePenInfo(struct PenInfo *info);

} // namespace qvs
