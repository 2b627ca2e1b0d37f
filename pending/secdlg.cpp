/*
 * Logs the section dialog call and answers -1, opening no dialog.
 */
#include "pending/sections.h"
#include "pending/report.h"

LONG secdlg_SectionDialog(struct WinContext *a1, struct CTAppData *a2, WORD a3, CONST_STRPTR) {
    pnd_Report("secdlg_SectionDialog", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return -1;
}
