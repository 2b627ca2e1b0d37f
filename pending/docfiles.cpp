#include "pending/docfiles.h"
#include "pending/report.h"

BOOL ctf_OpenDocPath(struct WinContext *a1) {
    pnd_Report("ctf_OpenDocPath", 0, IPTR(a1));
    return FALSE;
}
BOOL ftxt_InsertFile(struct WinContext *a1, CONST_STRPTR a2) {
    pnd_Report("ftxt_InsertFile", PND_S2, IPTR(a1), IPTR(a2));
    return TRUE;
}
