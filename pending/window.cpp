#include "pending/window.h"
#include "pending/report.h"
#include "app/cmd.h"

void ctm_SizeWin(struct WinContext *a1) { pnd_Report("ctm_SizeWin", 0, IPTR(a1)); }
void ctm_DrawMain(struct WinContext *a1) { pnd_Report("ctm_DrawMain", 0, IPTR(a1)); }
void ctm_SizePrepare(struct WinContext *a1, struct IntuiMessage *a2) {
    pnd_Report("ctm_SizePrepare", 0, IPTR(a1), IPTR(a2));
}
LONG ctm_doMacro(struct WinContext *a1, APTR a2, LONG a3, LONG, LONG) {
    pnd_Report("ctm_doMacro", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
void ctm_ReportArexxError(struct WinContext *a1, LONG a2, LONG a3) {
    pnd_Report("ctm_ReportArexxError", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
