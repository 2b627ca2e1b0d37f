#include "pending/app.h"
#include "pending/report.h"

void cmd_Defer(struct WinContext *a1, LONG a2, IPTR a3, IPTR, IPTR) {
    pnd_Report("cmd_Defer", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
struct DocPrefsArea *ctx_DocPrefs(struct WinContext *a1) {
    pnd_Report("ctx_DocPrefs", 0, IPTR(a1));
    return nullptr;
}
struct ShellApp *ctx_ShellApp(struct WinContext *a1) {
    pnd_Report("ctx_ShellApp", 0, IPTR(a1));
    return nullptr;
}
void ctx_SetBusyPointer(struct WinContext *a1) { pnd_Report("ctx_SetBusyPointer", 0, IPTR(a1)); }
void ctx_ClearBusyPointer(struct WinContext *a1) { pnd_Report("ctx_ClearBusyPointer", 0, IPTR(a1)); }
// Opening a preference set replaces the document: the window code must ask to save changes first
// (cancel stops the opening). Until it exists the answer is cancel, so nothing is ever discarded.
LONG dw_AskSaveChanges(struct WinContext *a1) {
    pnd_Report("dw_AskSaveChanges", 0, IPTR(a1));
    return 0;
}
void dw_CloseDocument(struct WinContext *a1) { pnd_Report("dw_CloseDocument", 0, IPTR(a1)); }
void dw_NewDocument(struct WinContext *a1, LONG a2) { pnd_Report("dw_NewDocument", 0, IPTR(a1), IPTR(a2)); }
void ctm_NotEnufMemMsg(struct WinContext *a1) { pnd_Report("ctm_NotEnufMemMsg", 0, IPTR(a1)); }
void vs_ScrollBy(struct te *a1, LONG a2, LONG a3, LONG, LONG) {
    pnd_Report("vs_ScrollBy", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG cmd_SetAttrValue(struct WinContext *a1, struct CTAppData *a2, WORD a3, WORD) {
    pnd_Report("cmd_SetAttrValue", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 1;
}
LONG ctm_GetPen(struct WinContext *a1, LONG a2) {
    pnd_Report("ctm_GetPen", 0, IPTR(a1), IPTR(a2));
    return -1;
}
void ms_SetPointer(struct WinContext *a1, LONG a2) { pnd_Report("ms_SetPointer", 0, IPTR(a1), IPTR(a2)); }
void ms_MoveRulerMarkers(struct WinContext *a1, LONG a2, LONG a3) {
    pnd_Report("ms_MoveRulerMarkers", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
