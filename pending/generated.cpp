#include "pending/generated.h"
#include "pending/report.h"

LONG en_BuildSection(struct WinContext *a1, struct TextPara *a2) {
    pnd_Report("en_BuildSection", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG idx_BuildSection(struct WinContext *a1, struct TextPara *a2) {
    pnd_Report("idx_BuildSection", 0, IPTR(a1), IPTR(a2));
    return 0;
}
