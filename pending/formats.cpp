#include "pending/formats.h"
#include "pending/report.h"

LONG pgs_DoPageSetup(struct WinContext *a1) {
    pnd_Report("pgs_DoPageSetup", 0, IPTR(a1));
    return -1;
}
LONG pf_DoParagraphDialog(struct WinContext *a1, struct ParPrefs *a2) {
    pnd_Report("pf_DoParagraphDialog", 0, IPTR(a1), IPTR(a2));
    return -1;
}
LONG cf_DoTypeSpecsDialog(struct WinContext *a1, struct TypePrefs *a2, WORD a3) {
    pnd_Report("cf_DoTypeSpecsDialog", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return -1;
}
LONG rul_InsertTabStop(struct WinContext *a1, struct CTAppData *, struct TextPara *a3, LONG a4, WORD, WORD, WORD) {
    pnd_Report("rul_InsertTabStop", 0, IPTR(a1), IPTR(a3), IPTR(a4));
    return -1;
}
struct TextPara *pf_CurrentPara(struct CTAppData *a1, struct TextPara **last) {
    if (last) *last = nullptr;
    pnd_Report("pf_CurrentPara", 0, IPTR(a1));
    return nullptr;
}
void pf_SetParaFormat(struct TextPara *a1, struct CTAppData *a2, const struct ParPrefs *a3, WORD) {
    pnd_Report("pf_SetParaFormat", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void cf_AttrToFormat(const struct TextAttr *a1, struct te *, struct TypePrefs *a2) {
    pnd_Report("cf_AttrToFormat", 0, IPTR(a1), IPTR(a2));
}
