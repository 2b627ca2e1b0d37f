// Stand-ins for the ruler guides' drag (alone in its file: a test puts a double in its place).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct WinHandler;
struct WinHandlerMsg;
/* a window handler with a guide-drag record: NULL, none made */
struct WinHandler *sg_NewDragHandler(struct WinContext *window);
/* the guide drag's call-back: -1, every event consumed */
LONG sg_DragHook(struct WinHandler *handler, struct WinHandlerMsg *msg);
PLAT_EXTERN_C_END
