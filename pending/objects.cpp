#include "pending/objects.h"
#include "objects/settings.h"
#include "pending/report.h"


LONG obprf_ObjectSettings(struct WinContext *a1, ULONG a2) {
    pnd_Report("obprf_ObjectSettings", 0, IPTR(a1), IPTR(a2));
    return -1;
}
LONG frp_FramePrefs(struct WinContext *a1) {
    pnd_Report("frp_FramePrefs", 0, IPTR(a1));
    return -1;
}
