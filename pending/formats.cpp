/*
 * Reports the dialog call and answers -1, leaving the TypePrefs record as it was.
 */
#include "pending/formats.h"
#include "pending/report.h"

LONG cf_DoTypeSpecsDialog(struct WinContext *a1, struct TypePrefs *a2, WORD a3) {
    pnd_Report("cf_DoTypeSpecsDialog", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return -1;
}
