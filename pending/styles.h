// Stand-ins for the paragraph styles: no style is found, so a split paragraph keeps its style and format.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct TextPara;
APTR sty_FindStyle(struct WinContext *window, WORD id);                 /* NULL: no such style */
WORD sty_NextStyle(APTR style);                                           /* 0: keep the style */
BOOL sty_ApplyToPara(struct WinContext *window, struct TextPara *para, WORD id);   /* TRUE: nothing applied */
struct CTAppData;
struct WinBox;
/* the top ruler's marker strip within the box's columns */
void bp_DrawRulerMarkers(struct WinContext *window, struct CTAppData *ad, const struct WinBox *box);
/* a ruler guide near the document point, marked for dragging: FALSE, no guide is hit */
BOOL sg_HitGuide(struct CTAppData *ad, LONG x, LONG y);
/* the tool bar and the rulers of a window: none made */
struct WinContext;
void bp_FreeToolBar(struct WinContext *window, struct CTAppData *ad);
/* the tool bar, styles dialogs, character formats, rulers, style files and guides: nothing shown or applied */
struct te;
struct TextAttr;
void bp_ShowFormat(struct WinContext *window, UWORD flags);
void bp_SwitchPanelMode(struct WinContext *window, struct CTAppData *ad);
LONG sdlg_DoStylesDialog(struct WinContext *window, WORD kind, APTR style);               /* -1: cancelled */
LONG sty_ReapplyChanged(struct WinContext *window, WORD kind);                            /* 0 */
LONG sty_AskStyle(struct WinContext *window, WORD *position);                             /* 0: none chosen */
LONG sty_ApplyStyle(struct WinContext *window, WORD value, WORD how);                     /* 0 */
void sty_StyleFromPara(struct WinContext *window, APTR style, ULONG command);
void rul_DrawRulers(struct WinContext *window, struct CTAppData *ad);
void ssf_LoadStyles(struct WinContext *window);
void ssf_SaveStyles(struct WinContext *window);
LONG sg_ToggleSnap(struct WinContext *window, struct CTAppData *ad);                      /* 0 */
LONG sg_ToggleShow(struct WinContext *window, struct CTAppData *ad);                      /* 0 */
LONG sg_AddGuide(struct WinContext *window, struct CTAppData *ad, WORD direction, LONG position);   /* 0 */
LONG sg_RemoveGuide(struct WinContext *window, struct CTAppData *ad, WORD direction, LONG number);  /* 0 */
/* the tool bar's story line, pop-ups and attribute display: nothing shown */
struct te;
struct GuiState;
void bp_NotifyStory(struct WinContext *window, struct te *te);
WORD bp_FillStylePopup(struct WinContext *window);   /* 0: nothing filled */
WORD bp_FillFontPopup(struct WinContext *window);    /* 0: nothing filled */
void bp_ShowAttr(struct WinContext *window, struct GuiState *state, UWORD mode);
PLAT_EXTERN_C_END
