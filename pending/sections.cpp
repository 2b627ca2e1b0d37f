#include "pending/sections.h"
#include "pending/report.h"

void ptab_Free(APTR a1) { pnd_Report("ptab_Free", 0, IPTR(a1)); }
void ptab_Relayout(struct WinContext *a1) { pnd_Report("ptab_Relayout", 0, IPTR(a1)); }
void ptab_Click(struct WinContext *a1, struct IntuiMessage *a2) { pnd_Report("ptab_Click", 0, IPTR(a1), IPTR(a2)); }
void idx_FreePageRefs(struct PrefList *a1) { pnd_Report("idx_FreePageRefs", 0, IPTR(a1)); }
void ptab_Layout(APTR a1, struct WinBox *a2, LONG a3) { pnd_Report("ptab_Layout", 0, IPTR(a1), IPTR(a2), IPTR(a3)); }

void ptab_Refresh(struct WinContext *a1) { pnd_Report("ptab_Refresh", 0, IPTR(a1)); }
void ptab_GoToPage(struct WinContext *a1, LONG a2) { pnd_Report("ptab_GoToPage", 0, IPTR(a1), IPTR(a2)); }
LONG idx_EditEntriesDialog(struct WinContext *a1, APTR a2) {
    pnd_Report("idx_EditEntriesDialog", 0, IPTR(a1), IPTR(a2));
    return -1;
}
LONG idx_MarkWord(struct CTAppData *a1) {
    pnd_Report("idx_MarkWord", 0, IPTR(a1));
    return 0;
}
LONG idx_MarkEachWord(struct CTAppData *a1) {
    pnd_Report("idx_MarkEachWord", 0, IPTR(a1));
    return 0;
}
LONG idx_MarkSelection(struct CTAppData *a1) {
    pnd_Report("idx_MarkSelection", 0, IPTR(a1));
    return 0;
}
LONG idx_AddEntry(APTR a1, CONST_STRPTR a2, LONG a3) {
    pnd_Report("idx_AddEntry", PND_S2, IPTR(a1), IPTR(a2), IPTR(a3));
    return -1;
}
LONG idx_RemoveEntry(APTR a1, CONST_STRPTR a2) {
    pnd_Report("idx_RemoveEntry", PND_S2, IPTR(a1), IPTR(a2));
    return 0;
}
void ezhf_EasyDialog(struct WinContext *a1, struct CTAppData *a2, ULONG a3) {
    pnd_Report("ezhf_EasyDialog", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
