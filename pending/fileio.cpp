#include "pending/fileio.h"
#include "pending/report.h"

LONG ctf_save(struct WinContext *a1) {
    pnd_Report("ctf_save", 0, IPTR(a1));
    return 0;
}
LONG ctf_SaveDoc(struct WinContext *a1, struct CTAppData *a2, WORD a3, WORD) {
    pnd_Report("ctf_SaveDoc", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 1;
}
LONG ctf_SaveFileName(struct WinContext *a1, CONST_STRPTR a2) {
    pnd_Report("ctf_SaveFileName", PND_S2, IPTR(a1), IPTR(a2));
    return 0;
}
LONG ctf_saveClip(struct WinContext *a1) {
    pnd_Report("ctf_saveClip", 0, IPTR(a1));
    return 0;
}
LONG ctf_Export(struct WinContext *a1) {
    pnd_Report("ctf_Export", 0, IPTR(a1));
    return 0;
}
