#include "pending/macrotable.h"
#include "pending/report.h"

UWORD mft_FindStyle(struct WinContext *a1, CONST_STRPTR a2) {
    pnd_Report("mft_FindStyle", PND_S2, IPTR(a1), IPTR(a2));
    return 0xFFFF;
}
BOOL mft_GetObjectParams(struct CTAppData *a1, struct ObjectParams *a2) {
    pnd_Report("mft_GetObjectParams", 0, IPTR(a1), IPTR(a2));
    return FALSE;
}
BOOL mft_SetObjectParams(struct CTAppData *a1, struct ObjectParams *a2) {
    pnd_Report("mft_SetObjectParams", 0, IPTR(a1), IPTR(a2));
    return FALSE;
}
BOOL mft_GetTablePrefs(struct CTAppData *a1, struct TablePrefs *a2, struct Rect16 *a3) {
    pnd_Report("mft_GetTablePrefs", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return FALSE;
}
BOOL mft_SetTablePrefs(struct CTAppData *a1, struct TablePrefs *a2, struct Rect16 *a3) {
    pnd_Report("mft_SetTablePrefs", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return FALSE;
}
ULONG mft_DrawLine(struct CTAppData *a1, LONG a2, LONG a3, LONG, LONG, WORD) {
    pnd_Report("mft_DrawLine", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
ULONG mft_DrawBox(struct CTAppData *a1, LONG a2, LONG a3, LONG, LONG, WORD) {
    pnd_Report("mft_DrawBox", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
ULONG mft_DrawOval(struct CTAppData *a1, LONG a2, LONG a3, LONG, LONG, WORD) {
    pnd_Report("mft_DrawOval", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
ULONG mft_DrawTextBlock(struct CTAppData *a1, LONG a2, LONG a3, LONG, LONG, CONST_STRPTR) {
    pnd_Report("mft_DrawTextBlock", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
ULONG mft_InsertImage(struct CTAppData *a1, CONST_STRPTR a2, LONG a3, LONG, LONG, LONG, WORD) {
    pnd_Report("mft_InsertImage", PND_S2, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
ULONG mft_CreateTable(struct CTAppData *a1, LONG a2, LONG a3) {
    pnd_Report("mft_CreateTable", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
BOOL mft_ObjectToFront(struct CTAppData *a1, ULONG a2) {
    pnd_Report("mft_ObjectToFront", 0, IPTR(a1), IPTR(a2));
    return FALSE;
}
BOOL mft_ObjectToBack(struct CTAppData *a1, ULONG a2) {
    pnd_Report("mft_ObjectToBack", 0, IPTR(a1), IPTR(a2));
    return FALSE;
}
BOOL mft_StartPath(struct CTAppData *a1, LONG a2, LONG a3) {
    pnd_Report("mft_StartPath", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return FALSE;
}
BOOL mft_PathLineTo(struct CTAppData *a1, LONG a2, LONG a3) {
    pnd_Report("mft_PathLineTo", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return FALSE;
}
BOOL mft_PathCurveTo(struct CTAppData *a1, LONG a2, LONG a3, LONG, LONG, LONG, LONG) {
    pnd_Report("mft_PathCurveTo", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return FALSE;
}
ULONG mft_EndPath(struct CTAppData *a1, WORD a2) {
    pnd_Report("mft_EndPath", 0, IPTR(a1), IPTR(a2));
    return 0;
}
ULONG mft_NewFrame(struct CTAppData *a1, LONG a2, LONG a3, LONG) {
    pnd_Report("mft_NewFrame", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
ULONG mft_AttachNewFrame(struct CTAppData *a1, LONG a2, LONG a3, LONG) {
    pnd_Report("mft_AttachNewFrame", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
