/*
 * Reports the call with its two pointers and refreshes no page field.
 */
#include "pending/partswitch.h"
#include "pending/report.h"

void stg_RefreshPageFields(struct CTAppData *a1, struct te *a2) {
    pnd_Report("stg_RefreshPageFields", 0, IPTR(a1), IPTR(a2));
}
