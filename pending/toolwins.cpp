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
