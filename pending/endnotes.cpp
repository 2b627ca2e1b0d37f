/*
 * Each call is reported and answers -1, so callers take their path for a cancelled or failed
 * request and no endnote is changed.
 */
#include "pending/endnotes.h"
#include "pending/report.h"

LONG en_EditEntriesDialog(struct WinContext *a1, APTR a2) {
    pnd_Report("en_EditEntriesDialog", 0, IPTR(a1), IPTR(a2));
    return -1;
}
LONG en_EditDialog(struct WinContext *a1) {
    pnd_Report("en_EditDialog", 0, IPTR(a1));
    return -1;
}
LONG en_InsertMarker(struct WinContext *a1) {
    pnd_Report("en_InsertMarker", 0, IPTR(a1));
    return -1;
}
