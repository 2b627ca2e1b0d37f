// Stand-ins for the section text edits (declared in text/teda.h): a section is made without text edits, its
// text edits are neither reset nor laid out.
#include "text/teda.h"
#include "pending/report.h"

LONG teda_InitSectTEs(struct WinContext *a1, struct CTAppData *a2, struct Section *a3) {
    pnd_Report("teda_InitSectTEs", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 1;
}
void teda_resetTEs(struct WinContext *a1, struct CTAppData *a2, struct Section *a3) {
    pnd_Report("teda_resetTEs", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG teda_buildTEs(struct CTAppData *a1, struct Section *a2) {
    pnd_Report("teda_buildTEs", 0, IPTR(a1), IPTR(a2));
    return 1;
}
