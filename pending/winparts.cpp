/*
 * Answers a window's calls for its tool bar panel without making or drawing one. Each function
 * passes its name and arguments to pnd_Report, and those with a result return a fixed one: success
 * from bp_InitToolBar, yet null from bp_NewPanel, so callers must accept a missing panel. No state
 * is kept here.
 */
#include "pending/winparts.h"
#include "pending/report.h"

UWORD bp_InitToolBar(struct WinContext *a1, struct CTAppData *a2, struct AppShared *a3) {
    pnd_Report("bp_InitToolBar", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 1;
}
void bp_DrawPanelFrame(struct WinContext *a1, struct CTAppData *a2) {
    pnd_Report("bp_DrawPanelFrame", 0, IPTR(a1), IPTR(a2));
}
void bp_DrawPopups(struct WinContext *a1, struct CTAppData *a2) { pnd_Report("bp_DrawPopups", 0, IPTR(a1), IPTR(a2)); }
void bp_DrawVisiblePopups(struct WinContext *a1, struct CTAppData *a2) {
    pnd_Report("bp_DrawVisiblePopups", 0, IPTR(a1), IPTR(a2));
}
void bp_LayoutPanel(struct WinContext *a1, struct CTAppData *a2, WORD a3) {
    pnd_Report("bp_LayoutPanel", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
WORD bp_PanelBox(struct WinContext *a1, struct CTAppData *a2, struct WinBox *a3) {
    pnd_Report("bp_PanelBox", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
struct ButtonPanel *bp_NewPanel(struct WinContext *a1, struct AppShared *a2, WORD a3) {
    pnd_Report("bp_NewPanel", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return nullptr;
}
