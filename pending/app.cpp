#include "pending/app.h"
#include "pending/report.h"

// Opening a preference set replaces the document: the window code must ask to save changes first
// (cancel stops the opening). Until it exists the answer is cancel, so nothing is ever discarded.
void dw_CloseDocument(struct WinContext *a1) { pnd_Report("dw_CloseDocument", 0, IPTR(a1)); }
WORD dw_NewDocument(struct WinContext *a1, struct CTAppData *a2, WORD a3) {
    pnd_Report("dw_NewDocument", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 1;
}
void ctm_NotEnufMemMsg(struct WinContext *a1) { pnd_Report("ctm_NotEnufMemMsg", 0, IPTR(a1)); }
