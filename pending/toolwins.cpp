#include "pending/toolwins.h"
#include "pending/report.h"

ULONG tw_SyncToolWindows(struct WinContext *a1) {
    pnd_Report("tw_SyncToolWindows", 0, IPTR(a1));
    return 0;
}
struct MsgPort *tw_ServerPort(struct AppShared *a1) {
    pnd_Report("tw_ServerPort", 0, IPTR(a1));
    return nullptr;
}
void tw_OpenToolWindows(struct WinContext *a1) { pnd_Report("tw_OpenToolWindows", 0, IPTR(a1)); }
struct ToolWinMsg *tw_AllocMsg(struct WinContext *a1) {
    pnd_Report("tw_AllocMsg", 0, IPTR(a1));
    return nullptr;
}
LONG tw_DoMsg(struct WinContext *a1, struct ToolWinMsg *a2) {
    pnd_Report("tw_DoMsg", 0, IPTR(a1), IPTR(a2));
    return 0;
}
void tw_FreeMsg(struct WinContext *a1, struct ToolWinMsg *a2) { pnd_Report("tw_FreeMsg", 0, IPTR(a1), IPTR(a2)); }
void tw_SendToolCmd(struct WinContext *a1, LONG a2, LONG a3, LONG) {
    pnd_Report("tw_SendToolCmd", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
