#include "pending/styles.h"

APTR sty_FindStyle(struct WinContext *, WORD) { rt_Debug("pending: sty_FindStyle\n"); return nullptr; }
WORD sty_NextStyle(APTR) { rt_Debug("pending: sty_NextStyle\n"); return 0; }
BOOL sty_OpenStyleFont(struct WinContext *, APTR) { rt_Debug("pending: sty_OpenStyleFont\n"); return TRUE; }
BOOL sty_ApplyToPara(struct WinContext *, struct TextPara *, WORD) {
    rt_Debug("pending: sty_ApplyToPara\n");
    return FALSE;
}
void bp_DrawRulerMarkers(struct CTAppData *) { rt_Debug("pending: bp_DrawRulerMarkers\n"); }
