/*
 * Records each EPS picture call through pnd_Report and answers with a fixed failure or zero,
 * leaving the picture untouched.
 */
#include "pending/pictures.h"
#include "pending/report.h"

BOOL eps_LoadFromFile(struct PictureInstance *a1, struct ShellStream *a2, LONG a3) {
    pnd_Report("eps_LoadFromFile", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return FALSE;
}
BOOL eps_LoadFromDoc(struct PictureInstance *a1, struct IFFHandle *a2) {
    pnd_Report("eps_LoadFromDoc", 0, IPTR(a1), IPTR(a2));
    return FALSE;
}
// The FALSE means no lock was taken, yet eps_Unlock still accepts and logs a call.
BOOL eps_Lock(struct PictureInstance *a1) {
    pnd_Report("eps_Lock", 0, IPTR(a1));
    return FALSE;
}
void eps_Unlock(struct PictureInstance *a1) { pnd_Report("eps_Unlock", 0, IPTR(a1)); }
BOOL eps_Draw(struct PictureInstance *a1, struct RastPort *a2, const struct Rect32 *a3, const struct GeoPoint *) {
    pnd_Report("eps_Draw", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return FALSE;
}
// PND_S2 marks the second word as text, so line must be NUL-terminated.
BOOL eps_ParseBoundingBox(struct PictureInstance *a1, CONST_STRPTR a2) {
    pnd_Report("eps_ParseBoundingBox", PND_S2, IPTR(a1), IPTR(a2));
    return FALSE;
}
LONG eps_PrintPicture(struct PictureInstance *a1, APTR a2) {
    pnd_Report("eps_PrintPicture", 0, IPTR(a1), IPTR(a2));
    return 0;
}
