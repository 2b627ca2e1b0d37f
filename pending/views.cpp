#include "pending/views.h"
#include "pending/report.h"

void vopt_ViewMode2(struct WinContext *a1, struct CommandMsg *a2) { pnd_Report("vopt_ViewMode2", 0, IPTR(a1), IPTR(a2)); }
void vopt_ViewCommand(struct WinContext *a1, struct CTAppData *a2, ULONG a3) {
    pnd_Report("vopt_ViewCommand", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void vopt_DisplayToggle(struct WinContext *a1, struct CTAppData *a2, ULONG a3) {
    pnd_Report("vopt_DisplayToggle", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void vopt_ViewMode(struct WinContext *a1, struct CommandMsg *a2) { pnd_Report("vopt_ViewMode", 0, IPTR(a1), IPTR(a2)); }
void vopt_RelayoutWindow(struct WinContext *a1, WORD a2, WORD a3) {
    pnd_Report("vopt_RelayoutWindow", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG mag_Dialog(struct WinContext *a1) {
    pnd_Report("mag_Dialog", 0, IPTR(a1));
    return -1;
}
