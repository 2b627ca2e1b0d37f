// Stand-ins for the tool bar, the rulers, the Styles dialog, style files and guides.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct TextPara;
struct CTAppData;
struct WinBox;
/* the tool bar and the rulers of a window: none made */
struct WinContext;
void bp_FreeToolBar(struct WinContext *window, struct CTAppData *ad);
/* the tool bar, styles dialogs, character formats, rulers, style files and guides: nothing shown or applied */
struct te;
struct TextAttr;
void bp_ShowFormat(struct WinContext *window, UWORD flags);
void bp_SwitchPanelMode(struct WinContext *window, struct CTAppData *ad);
LONG sdlg_DoStylesDialog(struct WinContext *window, WORD kind, APTR style);               /* -1: cancelled */
void ssf_LoadStyles(struct WinContext *window);
void ssf_SaveStyles(struct WinContext *window);
/* the tool bar's story line, pop-ups and attribute display: nothing shown */
struct te;
struct GuiState;
void bp_NotifyStory(struct WinContext *window, struct te *te);
WORD bp_FillStylePopup(struct WinContext *window);   /* 0: nothing filled */
WORD bp_FillFontPopup(struct WinContext *window);    /* 0: nothing filled */
void bp_ShowAttr(struct WinContext *window, struct GuiState *state, UWORD mode);
PLAT_EXTERN_C_END
