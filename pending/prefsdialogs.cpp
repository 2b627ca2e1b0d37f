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
LONG clr_ChooseTextColor(struct WinContext *a1, UWORD *a2) {
    pnd_Report("clr_ChooseTextColor", 0, IPTR(a1), a2 ? IPTR(*a2) : 0);
    return -1;
}
