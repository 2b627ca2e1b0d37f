/*
 * Logs the tool window calls and opens none.
 */
#include "pending/toolwins.h"
#include "pending/report.h"

ULONG tw_SyncToolWindows(struct WinContext *a1) {
    pnd_Report("tw_SyncToolWindows", 0, IPTR(a1));
    // With bits 0-2 clear, windows 201-203 all count as not open.
    return 0;
}
void tw_OpenToolWindows(struct WinContext *a1) { pnd_Report("tw_OpenToolWindows", 0, IPTR(a1)); }
void tw_SendToolCmd(struct WinContext *a1, LONG a2, LONG a3, LONG) {
    pnd_Report("tw_SendToolCmd", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
