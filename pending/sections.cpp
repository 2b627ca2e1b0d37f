#include "pending/sections.h"

STRPTR dtf_DateText(STRPTR buffer, const UBYTE *, WORD, WORD) { rt_Debug("pending: dtf_DateText\n"); buffer[0] = 0; return buffer; }
STRPTR dtf_TimeText(STRPTR buffer, const UBYTE *, WORD) { rt_Debug("pending: dtf_TimeText\n"); buffer[0] = 0; return buffer; }
void dtf_PageNumberText(struct te *, LONG) { rt_Debug("pending: dtf_PageNumberText\n"); }
