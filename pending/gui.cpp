/*
 * Reports the button bar calls with their arguments and changes nothing, so the state of a
 * window's bar stays as the caller left it.
 */
#include "pending/gui.h"
#include "pending/report.h"

void bar_FreeButtonStrip(struct WinContext *a1, struct CTAppData *a2) {
    pnd_Report("bar_FreeButtonStrip", 0, IPTR(a1), IPTR(a2));
}
void bar_UpdateStatus(struct WinContext *a1, ULONG a2, LONG a3) {
    pnd_Report("bar_UpdateStatus", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void bar_ResetFields(struct WinContext *a1, ULONG a2) { pnd_Report("bar_ResetFields", 0, IPTR(a1), IPTR(a2)); }
