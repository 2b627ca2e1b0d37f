/*
 * Reports the call and answers -1, with the stream left as it was.
 */
#include "pending/mailmerge.h"
#include "pending/report.h"

LONG mm_ChooseFieldDialog(struct WinContext *a1, struct DataStream *a2) {
    pnd_Report("mm_ChooseFieldDialog", 0, IPTR(a1), IPTR(a2));
    return -1;
}
