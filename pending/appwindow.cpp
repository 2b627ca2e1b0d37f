#include "pending/appwindow.h"
#include "pending/report.h"

void dw_UpdateView(struct CTAppData *a1, struct te *a2, struct TextPara *a3, struct TextPara *, WORD, WORD) {
    pnd_Report("dw_UpdateView", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG dw_Relayout(struct WinContext *a1, WORD a2) {
    pnd_Report("dw_Relayout", 0, IPTR(a1), IPTR(a2));
    return 0;
}
void upd_DocPrefs(struct WinContext *a1, const struct UpdRecord *a2) {
    pnd_Report("upd_DocPrefs", 0, IPTR(a1), a2 ? a2->ur_Words[1] : 0, a2 ? a2->ur_Words[3] : 0);
}
void upd_PgePrefs(struct WinContext *a1, const struct UpdRecord *a2) {
    pnd_Report("upd_PgePrefs", 0, IPTR(a1), a2 ? a2->ur_Words[1] : 0, a2 ? a2->ur_Words[3] : 0);
}
void upd_DispPrefs(struct WinContext *a1, const struct UpdRecord *a2) {
    pnd_Report("upd_DispPrefs", 0, IPTR(a1), a2 ? a2->ur_Words[1] : 0, a2 ? a2->ur_Words[3] : 0);
}
void upd_HyPrefs(struct WinContext *a1, const struct UpdRecord *a2) {
    pnd_Report("upd_HyPrefs", 0, IPTR(a1), a2 ? a2->ur_Words[1] : 0, a2 ? a2->ur_Words[3] : 0);
}
void upd_ToolStrip(struct WinContext *a1, const struct UpdRecord *a2) {
    pnd_Report("upd_ToolStrip", 0, IPTR(a1), a2 ? a2->ur_Words[1] : 0, a2 ? a2->ur_Words[3] : 0);
}
void upd_ToolWindows(struct WinContext *a1, const struct UpdRecord *a2) {
    pnd_Report("upd_ToolWindows", 0, IPTR(a1), a2 ? a2->ur_Words[1] : 0, a2 ? a2->ur_Words[3] : 0);
}
void upd_TablePrefs(struct WinContext *a1, const struct UpdRecord *a2) {
    pnd_Report("upd_TablePrefs", 0, IPTR(a1), a2 ? a2->ur_Words[1] : 0, a2 ? a2->ur_Words[3] : 0);
}
void upd_StoryPrefs(struct WinContext *a1, const struct UpdRecord *a2) {
    pnd_Report("upd_StoryPrefs", 0, IPTR(a1), a2 ? a2->ur_Words[1] : 0, a2 ? a2->ur_Words[3] : 0);
}
