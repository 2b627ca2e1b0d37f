/*
 * The index build answers 0 for failure, while the two options pages answer 1; each call is
 * reported and changes nothing in its arguments.
 */
#include "pending/generated.h"
#include "pending/report.h"

LONG idx_BuildSection(struct WinContext *a1, struct TextPara *a2) {
    pnd_Report("idx_BuildSection", 0, IPTR(a1), IPTR(a2));
    return 0;
}

ULONG en_OptionsPage(struct TabPage *a1) {
    pnd_Report("en_OptionsPage", 0, IPTR(a1));
    return 1;
}
ULONG idx_OptionsPage(struct TabPage *a1) {
    pnd_Report("idx_OptionsPage", 0, IPTR(a1));
    return 1;
}
