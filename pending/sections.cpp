/*
 * Logs the tab strip calls and changes nothing.
 */
#include "pending/sections.h"
#include "pending/report.h"

// Only the pointer's value is logged; no memory is released here.
void ptab_Free(APTR a1) { pnd_Report("ptab_Free", 0, IPTR(a1)); }
void ptab_Relayout(struct WinContext *a1) { pnd_Report("ptab_Relayout", 0, IPTR(a1)); }
void ptab_Click(struct WinContext *a1, struct IntuiMessage *a2) { pnd_Report("ptab_Click", 0, IPTR(a1), IPTR(a2)); }
// The box stays as passed in, so the edit area keeps its full size.
void ptab_Layout(APTR a1, struct WinBox *a2, LONG a3) { pnd_Report("ptab_Layout", 0, IPTR(a1), IPTR(a2), IPTR(a3)); }

void ptab_Refresh(struct WinContext *a1) { pnd_Report("ptab_Refresh", 0, IPTR(a1)); }
void ptab_GoToPage(struct WinContext *a1, LONG a2) { pnd_Report("ptab_GoToPage", 0, IPTR(a1), IPTR(a2)); }
