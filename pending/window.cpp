/*
 * Logs macro calls and ARexx error reports, running no macro and showing no message.
 */
#include "pending/window.h"
#include "pending/report.h"
#include "app/cmd.h"

LONG ctm_doMacro(struct WinContext *a1, APTR a2, LONG a3, LONG, LONG) {
    pnd_Report("ctm_doMacro", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
void ctm_ReportArexxError(struct WinContext *a1, LONG a2, LONG a3) {
    pnd_Report("ctm_ReportArexxError", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
