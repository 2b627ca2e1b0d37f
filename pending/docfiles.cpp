#include "pending/docfiles.h"
#include "pending/report.h"

BOOL ctf_OpenDocPath(struct WinContext *a1) {
    pnd_Report("ctf_OpenDocPath", 0, IPTR(a1));
    return FALSE;
}
