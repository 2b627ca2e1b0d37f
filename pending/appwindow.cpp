/*
 * Each settings update reports its window and words 1 and 3 of the update record, and refreshes
 * nothing. A null record is accepted: both words are then reported as 0, which looks the same as a
 * record holding zeros there.
 */
#include "pending/appwindow.h"
#include "pending/report.h"

void upd_PgePrefs(struct WinContext *a1, const struct UpdRecord *a2) {
    pnd_Report("upd_PgePrefs", 0, IPTR(a1), a2 ? a2->ur_Words[1] : 0, a2 ? a2->ur_Words[3] : 0);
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
