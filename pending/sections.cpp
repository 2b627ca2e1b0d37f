#include "pending/sections.h"
#include "pending/report.h"

STRPTR dtf_DateText(STRPTR buffer, const UBYTE *a2, WORD a3, WORD) {
    pnd_Report("dtf_DateText", 0, IPTR(buffer), IPTR(a2), IPTR(a3));
    buffer[0] = 0;
    return buffer;
}
STRPTR dtf_TimeText(STRPTR buffer, const UBYTE *a2, WORD a3) {
    pnd_Report("dtf_TimeText", 0, IPTR(buffer), IPTR(a2), IPTR(a3));
    buffer[0] = 0;
    return buffer;
}
void dtf_PageNumberText(struct te *a1, LONG a2) { pnd_Report("dtf_PageNumberText", 0, IPTR(a1), IPTR(a2)); }
void ptab_Free(APTR a1) { pnd_Report("ptab_Free", 0, IPTR(a1)); }
void ptab_Relayout(struct WinContext *a1) { pnd_Report("ptab_Relayout", 0, IPTR(a1)); }
void ptab_Click(struct WinContext *a1, struct IntuiMessage *a2) { pnd_Report("ptab_Click", 0, IPTR(a1), IPTR(a2)); }
void idx_FreePageRefs(struct PrefList *a1) { pnd_Report("idx_FreePageRefs", 0, IPTR(a1)); }
void sect_Delete(struct CTAppData *a1, WORD a2, APTR a3) { pnd_Report("sect_Delete", 0, IPTR(a1), IPTR(a2), IPTR(a3)); }
void ptab_Layout(APTR a1, struct WinBox *a2, LONG a3) { pnd_Report("ptab_Layout", 0, IPTR(a1), IPTR(a2), IPTR(a3)); }
