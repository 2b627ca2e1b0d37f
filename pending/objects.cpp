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
void gob_app_NewTextBlock(struct CTAppData *a1, struct ObjectSettings *a2) {
    // the block's text copied, for the callers' tests
    pnd_Report("gob_app_NewTextBlock", PND_S3, IPTR(a1), IPTR(a2), a2 ? IPTR(a2->os_Text) : 0);
}
