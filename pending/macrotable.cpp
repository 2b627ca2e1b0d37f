#include "pending/macrotable.h"
#include "pending/report.h"

UWORD mft_FindStyle(struct WinContext *a1, CONST_STRPTR a2) {
    pnd_Report("mft_FindStyle", PND_S2, IPTR(a1), IPTR(a2));
    return 0xFFFF;
}
ULONG mft_NewFrame(struct CTAppData *a1, LONG a2, LONG a3, LONG) {
    pnd_Report("mft_NewFrame", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
ULONG mft_AttachNewFrame(struct CTAppData *a1, LONG a2, LONG a3, LONG) {
    pnd_Report("mft_AttachNewFrame", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
