#include "pending/partswitch.h"
#include "pending/report.h"

void view_ForPage(struct CTAppData *a1, struct te *a2) { pnd_Report("view_ForPage", 0, IPTR(a1), IPTR(a2)); }
void stg_RefreshPageFields(struct CTAppData *a1, struct te *a2) {
    pnd_Report("stg_RefreshPageFields", 0, IPTR(a1), IPTR(a2));
}
