// Stand-ins for the caret movement keys until they are built.
#pragma once
#include "plat/types.h"
PLAT_EXTERN_C_BEGIN
struct te;
void tmv_CursorKey(struct te *te, UWORD code, UWORD qualifier, LONG x, LONG y);   /* nothing */
LONG tmv_NextChar(struct te *te);                                                /* 0: not moved */
PLAT_EXTERN_C_END
