/*
 * Reports each clipboard call and gives a fixed answer, touching neither the IFF handle nor the
 * insert state. ftxt_BeginInsert answers TRUE without filling is_Runs, so the state keeps whatever
 * the caller put there.
 */
#include "pending/clipboard.h"
#include "pending/report.h"

LONG ftxt_WriteSelection(struct WinContext *a1, struct IFFHandle *a2) {
    pnd_Report("ftxt_WriteSelection", 0, IPTR(a1), IPTR(a2));
    return IFFERR_WRITE;
}
LONG ftxt_PasteClip(struct WinContext *a1) {
    pnd_Report("ftxt_PasteClip", 0, IPTR(a1));
    return 1;
}
BOOL ftxt_BeginInsert(struct FtxtInsertState *a1, struct te *a2) {
    pnd_Report("ftxt_BeginInsert", 0, IPTR(a1), IPTR(a2));
    return TRUE;
}
void ftxt_EndInsert(struct FtxtInsertState *a1, struct te *a2) { pnd_Report("ftxt_EndInsert", 0, IPTR(a1), IPTR(a2)); }
void ftxt_MarkSelFonts(struct CTAppData *a1, struct te *a2) { pnd_Report("ftxt_MarkSelFonts", 0, IPTR(a1), IPTR(a2)); }
