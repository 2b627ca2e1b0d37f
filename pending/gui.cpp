#include "pending/gui.h"
#include "pending/report.h"

void com_ShowErr(struct WinContext *a1, CONST_STRPTR a2, LONG a3, LONG) {
    pnd_Report("com_ShowErr", PND_S2, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG mr_AskMissingFont(struct WinContext *a1, CONST_STRPTR a2) {
    pnd_Report("mr_AskMissingFont", PND_S2, IPTR(a1), IPTR(a2));
    return 0;
}
void com_FixGUI(struct WinContext *a1, LONG a2, LONG a3) { pnd_Report("com_FixGUI", 0, IPTR(a1), IPTR(a2), IPTR(a3)); }
void bar_FreeButtonStrip(struct WinContext *a1, struct CTAppData *a2) {
    pnd_Report("bar_FreeButtonStrip", 0, IPTR(a1), IPTR(a2));
}
void bar_UpdateStatus(struct WinContext *a1, ULONG a2, LONG a3) {
    pnd_Report("bar_UpdateStatus", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG vr_AskValue(struct WinContext *a1, WORD a2) {
    pnd_Report("vr_AskValue", 0, IPTR(a1), IPTR(a2));
    return -1;
}
