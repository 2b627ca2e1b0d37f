// Stand-ins for the object layer's parts the object core calls before they are built: the selection and the new
// objects' defaults.
#pragma once
#include "graphics/geo.h"
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct RenderContext;
struct CTAppData;
/* selection (bit 0 of flags keeps the others selected): nothing selected */
void gob_app_SelectObject(struct CTAppData *ad, APTR object, ULONG flags);
/* the current tool's pending object: NULL, none made */
APTR gob_app_NewToolObject(struct CTAppData *ad);
/* a new object's id and defaults: the holder's next id and the end of its current list, no defaults applied */
void rc_ApplyDefaults(struct RenderContext *rc, APTR object, LONG unused);
PLAT_EXTERN_C_END
