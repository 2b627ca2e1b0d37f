/*
 * Both calls report themselves and answer 0 without reading anything from the window.
 */
#include "pending/fileio.h"
#include "pending/report.h"

LONG ctf_saveClip(struct WinContext *a1) {
    pnd_Report("ctf_saveClip", 0, IPTR(a1));
    return 0;
}
LONG ctf_Export(struct WinContext *a1) {
    pnd_Report("ctf_Export", 0, IPTR(a1));
    return 0;
}
