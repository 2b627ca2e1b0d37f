// Stand-ins for auto-correct while typing until it is built.
#pragma once
#include "plat/types.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct te;
UWORD tac_Options(struct WinContext *window);   /* the document's auto-correct flags: 0, all off */
/* the count of replacement characters put at the start of wc_KeyBuf: 0, nothing corrected */
LONG tac_AutoCorrect(struct WinContext *window, struct CTAppData *ad, struct te *te);
PLAT_EXTERN_C_END
