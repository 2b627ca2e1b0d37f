/*
 * Each command hands its name and arguments to pnd_Report as IPTR values and answers 0, so a
 * caller goes on as if the command had been cancelled or had changed nothing. The pointers are
 * reported as plain values and are not followed here.
 */
#include "pending/appcommands.h"
#include "pending/report.h"

LONG cmd_NewWindow(struct WinContext *a1, IPTR a2, IPTR a3) {
    pnd_Report("cmd_NewWindow", 0, IPTR(a1), a2, a3);
    return 0;
}
LONG cmd_OpenByName(struct WinContext *a1, IPTR a2, IPTR a3) {
    pnd_Report("cmd_OpenByName", 0, IPTR(a1), a2, a3);
    return 0;
}
// PND_S2 goes with a2, the second reported value and the only string among the three.
LONG cmd_DeleteFile(struct WinContext *a1, CONST_STRPTR a2, WORD a3) {
    pnd_Report("cmd_DeleteFile", PND_S2, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG cmd_OpenSettingsDialog(struct WinContext *a1, WORD a2) {
    pnd_Report("cmd_OpenSettingsDialog", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG cmd_ShowRulers(struct WinContext *a1, struct CTAppData *a2, struct CommandMsg *a3) {
    pnd_Report("cmd_ShowRulers", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG cmd_AskAttrValue(struct WinContext *a1, struct CTAppData *a2, WORD a3) {
    pnd_Report("cmd_AskAttrValue", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG cmd_ApplyParaCmd(struct WinContext *a1, struct CTAppData *a2, WORD a3) {
    pnd_Report("cmd_ApplyParaCmd", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
// The fourth argument, noRedraw in the header, is left unnamed and stays out of the report.
LONG cmd_SetTab(struct WinContext *a1, LONG a2, WORD a3, WORD) {
    pnd_Report("cmd_SetTab", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG cmd_DeleteKey(struct te *a1, WORD a2) {
    pnd_Report("cmd_DeleteKey", 0, IPTR(a1), IPTR(a2));
    return 0;
}
// The message pointer is dropped, so a4 is the third value in the report, not the fourth.
LONG cmd_RotateOther(struct WinContext *a1, struct CTAppData *a2, struct CommandMsg *, WORD a4) {
    pnd_Report("cmd_RotateOther", 0, IPTR(a1), IPTR(a2), IPTR(a4));
    return 0;
}
LONG cmd_MakeTextBlock(struct WinContext *a1, struct CTAppData *a2) {
    pnd_Report("cmd_MakeTextBlock", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG cmd_Sort(struct WinContext *a1, WORD a2) {
    pnd_Report("cmd_Sort", 0, IPTR(a1), IPTR(a2));
    return 0;
}
