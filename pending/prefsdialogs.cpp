/*
 * Logs the page's init call and answers 1, adding nothing.
 */
#include "pending/prefsdialogs.h"
#include "pending/report.h"

ULONG bsp_InitPage(struct TabPage *a1) {
    pnd_Report("bsp_InitPage", 0, IPTR(a1));
    return 1;
}
