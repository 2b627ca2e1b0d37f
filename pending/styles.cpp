#include "pending/styles.h"
#include "pending/report.h"

APTR sty_FindStyle(struct WinContext *a1, WORD a2) {
    pnd_Report("sty_FindStyle", 0, IPTR(a1), IPTR(a2));
    return nullptr;
}
WORD sty_NextStyle(APTR a1) {
    pnd_Report("sty_NextStyle", 0, IPTR(a1));
    return 0;
}
BOOL sty_OpenStyleFont(struct WinContext *a1, APTR a2) {
    pnd_Report("sty_OpenStyleFont", 0, IPTR(a1), IPTR(a2));
    return TRUE;
}
BOOL sty_ApplyToPara(struct WinContext *a1, struct TextPara *a2, WORD a3) {
    pnd_Report("sty_ApplyToPara", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return FALSE;
}
void bp_DrawRulerMarkers(struct CTAppData *a1) { pnd_Report("bp_DrawRulerMarkers", 0, IPTR(a1)); }
void bp_FreeToolBar(struct WinContext *a1, struct CTAppData *a2) { pnd_Report("bp_FreeToolBar", 0, IPTR(a1), IPTR(a2)); }
