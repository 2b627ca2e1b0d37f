// Stand-ins for the date and time texts of the sections subsystem: no text (the field keeps its text).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
STRPTR dtf_DateText(STRPTR buffer, const UBYTE *date, WORD format, WORD order);   /* "" */
STRPTR dtf_TimeText(STRPTR buffer, const UBYTE *date, WORD hours24);             /* "" */
struct te;
void dtf_PageNumberText(struct te *te, LONG page);   /* nothing: the fields keep their text */
PLAT_EXTERN_C_END
