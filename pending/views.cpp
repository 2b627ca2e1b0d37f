/*
 * Logs both view calls; the magnification dialog answers -1, so no new value is chosen.
 */
#include "pending/views.h"
#include "pending/report.h"

void vopt_RelayoutWindow(struct WinContext *a1, WORD a2, WORD a3) {
    pnd_Report("vopt_RelayoutWindow", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG mag_Dialog(struct WinContext *a1) {
    pnd_Report("mag_Dialog", 0, IPTR(a1));
    return -1;
}
