// Stand-ins for the ruler guides' hit test and drag (each alone in its file: a test puts a double in its place).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct CTAppData;
struct WinContext;
struct WinHandler;
struct WinHandlerMsg;
/* whether a shown guide lies under the document point, marking it for a drag: FALSE, no guide */
WORD sg_HitGuide(struct CTAppData *ad, LONG x, LONG y);
/* a window handler with a guide-drag record: NULL, none made */
struct WinHandler *sg_NewDragHandler(struct WinContext *window);
/* the guide drag's call-back: -1, every event consumed */
LONG sg_DragHook(struct WinHandler *handler, struct WinHandlerMsg *msg);
PLAT_EXTERN_C_END
