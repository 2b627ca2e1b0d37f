/*
 * Logs the tool bar, style dialog and style file calls and leaves windows and styles as they were.
 */
#include "pending/styles.h"
#include "pending/report.h"

// Releases nothing; only the two pointers are logged.
void bp_FreeToolBar(struct WinContext *a1, struct CTAppData *a2) { pnd_Report("bp_FreeToolBar", 0, IPTR(a1), IPTR(a2)); }
void bp_ShowFormat(struct WinContext *a1, UWORD a2) { pnd_Report("bp_ShowFormat", 0, IPTR(a1), IPTR(a2)); }
void bp_SwitchPanelMode(struct WinContext *a1, struct CTAppData *a2) {
    pnd_Report("bp_SwitchPanelMode", 0, IPTR(a1), IPTR(a2));
}
LONG sdlg_DoStylesDialog(struct WinContext *a1, WORD a2, APTR a3) {
    pnd_Report("sdlg_DoStylesDialog", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    // -1 stands for a cancelled dialog, so the style record, left unchanged, should not be
    // applied.
    return -1;
}
void ssf_LoadStyles(struct WinContext *a1) { pnd_Report("ssf_LoadStyles", 0, IPTR(a1)); }
void ssf_SaveStyles(struct WinContext *a1) { pnd_Report("ssf_SaveStyles", 0, IPTR(a1)); }
void bp_NotifyStory(struct WinContext *a1, struct te *a2) { pnd_Report("bp_NotifyStory", 0, IPTR(a1), IPTR(a2)); }
WORD bp_FillStylePopup(struct WinContext *a1) {
    pnd_Report("bp_FillStylePopup", 0, IPTR(a1));
    // 0 tells the caller that the pop-up has no entries, the same answer as for fonts.
    return 0;
}
WORD bp_FillFontPopup(struct WinContext *a1) {
    pnd_Report("bp_FillFontPopup", 0, IPTR(a1));
    return 0;
}
void bp_ShowAttr(struct WinContext *a1, struct GuiState *a2, UWORD a3) { pnd_Report("bp_ShowAttr", 0, IPTR(a1), IPTR(a2), IPTR(a3)); }
