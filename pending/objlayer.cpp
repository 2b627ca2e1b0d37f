#include "pending/objlayer.h"
#include "pending/report.h"
#include "plat/iffparse.h"

APTR ptr_HitObject(struct RenderContext *a1, struct DragState *a2, LONG *a3, UWORD) {
    pnd_Report("ptr_HitObject", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return nullptr;
}
LONG ptr_HandleEvent(struct ObjectHandlerData *a1, struct IntuiMessage *a2) {
    pnd_Report("ptr_HandleEvent", 0, IPTR(a1), IPTR(a2));
    return -2;
}
void ptr_DrawOutline(struct RenderContext *a1, struct DragState *a2, const struct GeoPoint *a3,
                     const struct GeoPoint *) {
    pnd_Report("ptr_DrawOutline", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG ptr_HandleTool(struct WinContext *a1, struct ObjectHandlerData *a2, struct IntuiMessage *a3) {
    pnd_Report("ptr_HandleTool", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
LONG ptr_SetPointer(APTR a1, struct WinContext *a2, LONG a3) {
    pnd_Report("ptr_SetPointer", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 1;
}
void gob_app_SelectObject(struct CTAppData *a1, APTR a2, ULONG a3) {
    pnd_Report("gob_app_SelectObject", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
APTR ptr_HitStory(struct RenderContext *a1, struct DragState *a2, LONG *a3, UWORD) {
    pnd_Report("ptr_HitStory", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return nullptr;
}
