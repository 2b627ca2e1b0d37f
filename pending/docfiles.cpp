#include "pending/docfiles.h"
#include "pending/report.h"

BOOL ctf_OpenDocPath(struct WinContext *a1) {
    pnd_Report("ctf_OpenDocPath", 0, IPTR(a1));
    return FALSE;
}
LONG ctf_openGraphic(struct WinContext *a1, struct CTAppData *a2) {
    pnd_Report("ctf_openGraphic", 0, IPTR(a1), IPTR(a2));
    return 1;
}
