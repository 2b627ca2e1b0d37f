#include "pending/appwindow.h"
#include "pending/report.h"

LONG ctm_SaveChanges(struct WinContext *a1) {
    pnd_Report("ctm_SaveChanges", 0, IPTR(a1));
    return 0;
}
void ctm_DocStatus(struct WinContext *a1, WORD a2) { pnd_Report("ctm_DocStatus", 0, IPTR(a1), IPTR(a2)); }
void dw_UpdateView(struct CTAppData *a1, struct te *a2, struct TextPara *a3, struct TextPara *, WORD, WORD) {
    pnd_Report("dw_UpdateView", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG dw_Relayout(struct WinContext *a1, WORD a2) {
    pnd_Report("dw_Relayout", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG upd_Dispatch(struct WinContext *a1, WORD a2, WORD a3, struct UpdRecord *) {
    pnd_Report("upd_Dispatch", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
