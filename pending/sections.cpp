#include "pending/sections.h"
#include "pending/report.h"

STRPTR dtf_DateText(STRPTR buffer, const UBYTE *a2, WORD a3, WORD) {
    pnd_Report("dtf_DateText", 0, IPTR(buffer), IPTR(a2), IPTR(a3));
    buffer[0] = 0;
    return buffer;
}
STRPTR dtf_TimeText(STRPTR buffer, const UBYTE *a2, WORD a3) {
    pnd_Report("dtf_TimeText", 0, IPTR(buffer), IPTR(a2), IPTR(a3));
    buffer[0] = 0;
    return buffer;
}
void dtf_PageNumberText(struct te *a1, LONG a2) { pnd_Report("dtf_PageNumberText", 0, IPTR(a1), IPTR(a2)); }
