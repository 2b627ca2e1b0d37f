/*
 * Reports the name asked for and answers 0xFFFF, so every lookup fails.
 */
#include "pending/macrotable.h"
#include "pending/report.h"

UWORD mft_FindStyle(struct WinContext *a1, CONST_STRPTR a2) {
    pnd_Report("mft_FindStyle", PND_S2, IPTR(a1), IPTR(a2));
    return 0xFFFF;
}
