// Stand-in for the text engine's built-in font names.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
void tf_MapBuiltinFont(char *name, LONG size);   /* leaves the name as it is */
PLAT_EXTERN_C_END
