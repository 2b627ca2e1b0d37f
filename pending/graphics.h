// Stand-ins for the render context's coordinate mapping: the device is taken as the window itself.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct RenderContext;
LONG rc_WindowToDeviceX(struct RenderContext *rc, LONG x);   /* x */
LONG rc_WindowToDeviceY(struct RenderContext *rc, LONG y);   /* y */
PLAT_EXTERN_C_END
