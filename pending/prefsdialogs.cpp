#include "pending/prefsdialogs.h"
#include "pending/report.h"

ULONG stprf_InitPage(struct TabPage *a1) {
    pnd_Report("stprf_InitPage", 0, IPTR(a1));
    return 1;
}
ULONG fntp_InitPage(struct TabPage *a1) {
    pnd_Report("fntp_InitPage", 0, IPTR(a1));
    return 1;
}
ULONG fmap_InitPage(struct TabPage *a1) {
    pnd_Report("fmap_InitPage", 0, IPTR(a1));
    return 1;
}
ULONG bsp_InitPage(struct TabPage *a1) {
    pnd_Report("bsp_InitPage", 0, IPTR(a1));
    return 1;
}
ULONG ump_InitPage(struct TabPage *a1) {
    pnd_Report("ump_InitPage", 0, IPTR(a1));
    return 1;
}
ULONG clr_InitColorsPage(struct TabPage *a1) {
    pnd_Report("clr_InitColorsPage", 0, IPTR(a1));
    return 1;
}
ULONG acp_InitPage(struct TabPage *a1) {
    pnd_Report("acp_InitPage", 0, IPTR(a1));
    return 1;
}
LONG clr_ChooseTextColor(struct WinContext *a1, UWORD *a2) {
    pnd_Report("clr_ChooseTextColor", 0, IPTR(a1), a2 ? IPTR(*a2) : 0);
    return -1;
}
LONG acp_AddAutoCorrectWord(struct WinContext *a1, CONST_STRPTR a2, CONST_STRPTR a3) {
    pnd_Report("acp_AddAutoCorrectWord", PND_S2 | PND_S3, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG acp_DelAutoCorrectWord(struct WinContext *a1, CONST_STRPTR a2) {
    pnd_Report("acp_DelAutoCorrectWord", PND_S2, IPTR(a1), IPTR(a2));
    return 0;
}
