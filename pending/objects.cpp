/*
 * Reports the dialog call and answers -1, so no frame setting changes.
 */
#include "pending/objects.h"
#include "objects/settings.h"
#include "pending/report.h"

LONG frp_FramePrefs(struct WinContext *a1) {
    pnd_Report("frp_FramePrefs", 0, IPTR(a1));
    return -1;
}
