#include "pending/endnotes.h"
#include "pending/report.h"

LONG en_CountMarkers(struct te *a1, struct TextCaret *a2, struct TextCaret *a3, LONG *first) {
    pnd_Report("en_CountMarkers", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    if (first)
        *first = 0;
    return 0;
}
void en_DeleteRange(struct te *a1, LONG a2, LONG a3) { pnd_Report("en_DeleteRange", 0, IPTR(a1), IPTR(a2), IPTR(a3)); }
LONG en_RenumberMarkers(struct CTAppData *a1, struct EndnotePos *a2, WORD a3, WORD) {
    pnd_Report("en_RenumberMarkers", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
void en_CaretPos(struct CTAppData *a1, struct EndnotePos *a2) { pnd_Report("en_CaretPos", 0, IPTR(a1), IPTR(a2)); }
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
void en_RemoveEntries(struct CTAppData *a1, LONG a2, LONG a3) {
    pnd_Report("en_RemoveEntries", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
