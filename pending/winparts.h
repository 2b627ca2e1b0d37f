// Stand-ins for the parts of a document window whose owners are not built: the tool bar panel and the rulers
// (styles), the objects' resolution (objects).
// Each lets a window open, draw and size: nothing is made, drawn or laid out.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct AppShared;
struct WinBox;
struct TextPara;
struct ParPrefs;
/* styles: the tool bar panel (1: made; no panel object is made) */
UWORD bp_InitToolBar(struct WinContext *window, struct CTAppData *ad, struct AppShared *shared);
void bp_DrawPanelFrame(struct WinContext *window, struct CTAppData *ad);
void bp_DrawPopups(struct WinContext *window, struct CTAppData *ad);
void bp_DrawVisiblePopups(struct WinContext *window, struct CTAppData *ad);
void bp_LayoutPanel(struct WinContext *window, struct CTAppData *ad, WORD flag);
WORD bp_PanelBox(struct WinContext *window, struct CTAppData *ad, struct WinBox *box);   /* 0: box unchanged */
struct ButtonPanel;
struct ButtonPanel *bp_NewPanel(struct WinContext *window, struct AppShared *shared, WORD mode);   /* NULL: none made */
PLAT_EXTERN_C_END
