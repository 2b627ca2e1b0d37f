#include "pending/objects.h"
#include "app/wincmds.h"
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
BOOL gob_app_ObjectsInRows(struct te *a1, LONG a2, LONG a3) {
    pnd_Report("gob_app_ObjectsInRows", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return FALSE;
}
LONG gob_app_WrapBottom(struct CTAppData *a1, LONG a2, LONG a3, LONG *) {
    pnd_Report("gob_app_WrapBottom", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
void gob_app_DrawObjects(struct te *a1, LONG a2, LONG a3, LONG, LONG, LONG, LONG) {
    pnd_Report("gob_app_DrawObjects", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void gob_app_DrawSelection(struct te *a1, LONG a2, LONG a3, LONG, LONG, LONG, LONG) {
    pnd_Report("gob_app_DrawSelection", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG gob_app_ActiveSettingsKind(struct CTAppData *a1) {
    pnd_Report("gob_app_ActiveSettingsKind", 0, IPTR(a1));
    return 0;
}
void gob_app_DeleteSelection(struct CTAppData *a1) { pnd_Report("gob_app_DeleteSelection", 0, IPTR(a1)); }
void gob_app_DeselectAll(struct CTAppData *a1) { pnd_Report("gob_app_DeselectAll", 0, IPTR(a1)); }
LONG gob_app_InsertPicture(struct WinContext *a1, struct CTAppData *a2, CONST_STRPTR a3) {
    pnd_Report("gob_app_InsertPicture", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 1;
}
LONG gob_app_CutSelection(struct CTAppData *a1) {
    pnd_Report("gob_app_CutSelection", 0, IPTR(a1));
    return 0;
}
LONG gob_app_CopySelection(struct CTAppData *a1) {
    pnd_Report("gob_app_CopySelection", 0, IPTR(a1));
    return 0;
}
LONG gob_app_PasteObjects(struct CTAppData *a1) {
    pnd_Report("gob_app_PasteObjects", 0, IPTR(a1));
    return 0;
}
LONG gob_app_SelectionToFront(struct WinContext *a1) {
    pnd_Report("gob_app_SelectionToFront", 0, IPTR(a1));
    return 0;
}
LONG gob_app_SelectionToBack(struct WinContext *a1) {
    pnd_Report("gob_app_SelectionToBack", 0, IPTR(a1));
    return 0;
}
void gob_app_LockSelection(struct WinContext *a1) { pnd_Report("gob_app_LockSelection", 0, IPTR(a1)); }
void gob_app_UnlockSelection(struct WinContext *a1) { pnd_Report("gob_app_UnlockSelection", 0, IPTR(a1)); }
LONG obprf_ObjectSettings(struct WinContext *a1, ULONG a2) {
    pnd_Report("obprf_ObjectSettings", 0, IPTR(a1), IPTR(a2));
    return -1;
}
LONG frp_FramePrefs(struct WinContext *a1) {
    pnd_Report("frp_FramePrefs", 0, IPTR(a1));
    return -1;
}
LONG gob_app_SelectionHasFlag8000(struct CTAppData *a1) {
    pnd_Report("gob_app_SelectionHasFlag8000", 0, IPTR(a1));
    return 0;
}
void gob_app_SetPrinting(struct CTAppData *a1, BOOL a2) { pnd_Report("gob_app_SetPrinting", 0, IPTR(a1), IPTR(a2)); }
void gob_app_NewTextBlock(struct CTAppData *a1, struct TextBlockRequest *a2) {
    // the block's text copied, for the callers' tests
    pnd_Report("gob_app_NewTextBlock", PND_S3, IPTR(a1), IPTR(a2), a2 ? IPTR(a2->trq_Prefs.tb_Text) : 0);
}
BOOL gob_app_NewTable(struct CTAppData *a1, const struct TablePrefs *a2) {
    pnd_Report("gob_app_NewTable", 0, IPTR(a1), IPTR(a2));
    return TRUE;
}
void gob_app_SetObjectParams(struct CTAppData *a1, const struct TablePrefs *a2, const struct Rect32 *a3) {
    pnd_Report("gob_app_SetObjectParams", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
BOOL gob_app_DamageArea(struct CTAppData *a1, struct Rect32 *a2) {
    pnd_Report("gob_app_DamageArea", 0, IPTR(a1), IPTR(a2));
    return FALSE;
}
void gob_app_DeletePageViews(struct CTAppData *a1, WORD a2, WORD a3) {
    pnd_Report("gob_app_DeletePageViews", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
