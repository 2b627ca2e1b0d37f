// Stand-ins for the object layer's parts the object core calls before they are built: the pointer tool (no
// object is hit, events pass), and print bands (none held).
#pragma once
#include "graphics/geo.h"
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct IFFHandle;
struct RenderContext;
struct DragState;
struct ObjectHandlerData;
struct IntuiMessage;
struct WinContext;
struct CTAppData;
APTR ptr_HitObject(struct RenderContext *rc, struct DragState *drag, LONG *handle, UWORD qualifier);   /* NULL */
APTR ptr_HitStory(struct RenderContext *rc, struct DragState *drag, LONG *handle, UWORD qualifier);    /* NULL */
LONG ptr_HandleEvent(struct ObjectHandlerData *data, struct IntuiMessage *event);                   /* -2 */
void ptr_DrawOutline(struct RenderContext *rc, struct DragState *drag, const struct GeoPoint *first,
                     const struct GeoPoint *second);
LONG ptr_SetPointer(APTR object, struct WinContext *window, LONG handle);                           /* 1: none */
/* the tool's step for an event, or with none the drag's feedback hidden: 0, nothing done */
LONG ptr_HandleTool(struct WinContext *window, struct ObjectHandlerData *data, struct IntuiMessage *event);
/* selection (bit 0 of flags keeps the others selected): nothing selected */
void gob_app_SelectObject(struct CTAppData *ad, APTR object, ULONG flags);
PLAT_EXTERN_C_END
