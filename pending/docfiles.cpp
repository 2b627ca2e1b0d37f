/*
 * Reports the call and answers 1, leaving the document data untouched.
 */
#include "pending/docfiles.h"
#include "pending/report.h"

LONG ctf_openGraphic(struct WinContext *a1, struct CTAppData *a2) {
    pnd_Report("ctf_openGraphic", 0, IPTR(a1), IPTR(a2));
    return 1;
}
