/*
 * Reports both calls; as no handler is made, a caller must cope with null from sg_NewDragHandler.
 */
#include "pending/guides.h"
#include "pending/report.h"

struct WinHandler *sg_NewDragHandler(struct WinContext *a1) {
    pnd_Report("sg_NewDragHandler", 0, IPTR(a1));
    return nullptr;
}
LONG sg_DragHook(struct WinHandler *a1, struct WinHandlerMsg *a2) {
    pnd_Report("sg_DragHook", 0, IPTR(a1), IPTR(a2));
    return -1;
}
