// Stand-ins for the paragraph styles: no style is found, so a split paragraph keeps its style and format.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct TextPara;
APTR sty_FindStyle(struct WinContext *window, WORD id);                 /* NULL: no such style */
WORD sty_NextStyle(APTR style);                                           /* 0: keep the style */
BOOL sty_OpenStyleFont(struct WinContext *window, APTR style);            /* TRUE */
BOOL sty_ApplyToPara(struct WinContext *window, struct TextPara *para, WORD id);   /* FALSE: not applied */
struct CTAppData;
void bp_DrawRulerMarkers(struct CTAppData *ad);                           /* nothing (no ruler yet) */
/* the tool bar and the rulers of a window: none made */
struct WinContext;
void bp_FreeToolBar(struct WinContext *window, struct CTAppData *ad);
PLAT_EXTERN_C_END
