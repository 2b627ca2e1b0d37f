#include "pending/generated.h"
#include "pending/report.h"

LONG toc_BuildSection(struct WinContext *a1, struct TextPara *a2) {
    pnd_Report("toc_BuildSection", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG toi_BuildSection(struct WinContext *a1, struct TextPara *a2) {
    pnd_Report("toi_BuildSection", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG outl_BuildSection(struct WinContext *a1, struct TextPara *a2) {
    pnd_Report("outl_BuildSection", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG bib_BuildSection(struct WinContext *a1, struct TextPara *a2) {
    pnd_Report("bib_BuildSection", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG en_BuildSection(struct WinContext *a1, struct TextPara *a2) {
    pnd_Report("en_BuildSection", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG idx_BuildSection(struct WinContext *a1, struct TextPara *a2) {
    pnd_Report("idx_BuildSection", 0, IPTR(a1), IPTR(a2));
    return 0;
}
