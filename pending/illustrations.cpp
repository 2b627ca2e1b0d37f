/*
 * Answers null whatever the cursor, so a walk ends at its first step with the record a3 unwritten.
 */
#include "pending/illustrations.h"
#include "pending/report.h"

APTR gob_app_NextIllustration(struct CTAppData *a1, APTR a2, struct IllustrationRec *a3) {
    pnd_Report("gob_app_NextIllustration", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return nullptr;
}
