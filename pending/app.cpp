#include "pending/app.h"

void cmd_Defer(struct WinContext *, LONG, IPTR, IPTR, IPTR) { rt_Debug("pending: cmd_Defer\n"); }
struct DocPrefsArea *ctx_DocPrefs(struct WinContext *) {
    rt_Debug("pending: ctx_DocPrefs\n");
    return nullptr;
}
struct ShellApp *ctx_ShellApp(struct WinContext *) {
    rt_Debug("pending: ctx_ShellApp\n");
    return nullptr;
}
void ctx_SetBusyPointer(struct WinContext *) { rt_Debug("pending: SetBusyPointer\n"); }
void ctx_ClearBusyPointer(struct WinContext *) { rt_Debug("pending: ClearBusyPointer\n"); }
// Opening a preference set replaces the document: the window code must ask to save changes first
// (cancel stops the opening). Until it exists the answer is cancel, so nothing is ever discarded.
LONG dw_AskSaveChanges(struct WinContext *) {
    rt_Debug("pending: dw_AskSaveChanges\n");
    return 0;
}
void dw_CloseDocument(struct WinContext *) { rt_Debug("pending: dw_CloseDocument\n"); }
void dw_NewDocument(struct WinContext *, LONG) { rt_Debug("pending: dw_NewDocument\n"); }
void ctm_NotEnufMemMsg(struct WinContext *) { rt_Debug("pending: ctm_NotEnufMemMsg\n"); }
void vs_ScrollBy(struct te *, LONG, LONG, LONG, LONG) { rt_Debug("pending: vs_ScrollBy\n"); }
void ctx_SetScrollerAttrs(APTR, LONG, LONG, LONG) { rt_Debug("pending: SetGuiAttrsA\n"); }
LONG cmd_SetAttrValue(struct WinContext *, struct CTAppData *, WORD, WORD) { rt_Debug("pending: cmd_SetAttrValue\n"); return 1; }
LONG ctm_GetPen(struct WinContext *, LONG) {
    rt_Debug("pending: ctm_GetPen\n");
    return -1;
}
void ms_SetPointer(struct WinContext *, LONG) { rt_Debug("pending: ms_SetPointer\n"); }
void ms_MoveRulerMarkers(struct WinContext *, LONG, LONG) { rt_Debug("pending: ms_MoveRulerMarkers\n"); }
void m_StartupMessage(CONST_STRPTR text) { rt_Debug("pending: m_StartupMessage: %s\n", text); }
