/*
 * Passes the call's name and window to pnd_Report and does nothing else.
 */
#include "pending/app.h"
#include "pending/report.h"

void ctm_NotEnufMemMsg(struct WinContext *a1) { pnd_Report("ctm_NotEnufMemMsg", 0, IPTR(a1)); }
