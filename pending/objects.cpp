#include "pending/objects.h"
#include "pending/report.h"

void gob_app_ReleasePens(struct CTAppData *a1) { pnd_Report("gob_app_ReleasePens", 0, IPTR(a1)); }
LONG gob_app_ObtainPens(struct CTAppData *a1) {
    pnd_Report("gob_app_ObtainPens", 0, IPTR(a1));
    return 0;
}

WORD gob_app_WrapSpan(struct te *a1, LONG a2, LONG a3, LONG *, LONG *) {
    pnd_Report("gob_app_WrapSpan", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG gob_app_WrapBottom(struct CTAppData *a1, LONG a2, LONG a3, LONG *) {
    pnd_Report("gob_app_WrapBottom", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG gob_app_TextChanged(struct te *a1, LONG a2) {
    pnd_Report("gob_app_TextChanged", 0, IPTR(a1), IPTR(a2));
    return 0;
}
void gob_app_RedrawSelection(struct CTAppData *a1) { pnd_Report("gob_app_RedrawSelection", 0, IPTR(a1)); }
void gob_app_DrawObjects(struct te *a1, LONG a2, LONG a3, LONG, LONG, LONG, LONG) {
    pnd_Report("gob_app_DrawObjects", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void gob_app_DrawSelection(struct te *a1, LONG a2, LONG a3, LONG, LONG, LONG, LONG) {
    pnd_Report("gob_app_DrawSelection", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void gob_app_DrawEditRect(struct CTAppData *a1, const WORD *a2) {
    pnd_Report("gob_app_DrawEditRect", 0, IPTR(a1), IPTR(a2));
}
void gob_app_MakeClasses(void) { pnd_Report("gob_app_MakeClasses", 0); }
void gob_app_FreeClasses(void) { pnd_Report("gob_app_FreeClasses", 0); }
