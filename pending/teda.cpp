#include "pending/teda.h"
#include "pending/report.h"

void teda_FreeTEData(struct WinContext *a1) { pnd_Report("teda_FreeTEData", 0, IPTR(a1)); }
void teda_SetWinTitle(struct WinContext *a1) { pnd_Report("teda_SetWinTitle", 0, IPTR(a1)); }
