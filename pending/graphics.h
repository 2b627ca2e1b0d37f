// Stand-ins for the render-context colour services the text display uses.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct RenderContext;
LONG rc_Colour12(struct RenderContext *rc, LONG colour);   /* 0 */
LONG rc_ColourRGB(struct RenderContext *rc, LONG colour);  /* 0 */
PLAT_EXTERN_C_END
