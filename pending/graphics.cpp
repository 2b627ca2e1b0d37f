/*
 * Returns each coordinate unchanged and ignores the render context, so 30 gives 30; these calls
 * make no report.
 */
#include "pending/graphics.h"
#include "pending/report.h"

LONG rc_WindowToDeviceX(struct RenderContext *, LONG x) { return x; }
LONG rc_WindowToDeviceY(struct RenderContext *, LONG y) { return y; }
