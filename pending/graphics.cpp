#include "pending/graphics.h"

LONG rc_Colour12(struct RenderContext *, LONG) {
    rt_Debug("pending: rc_Colour12\n");
    return 0;
}
LONG rc_ColourRGB(struct RenderContext *, LONG) {
    rt_Debug("pending: rc_ColourRGB\n");
    return 0;
}
