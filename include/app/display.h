/* The scale a document window draws at: its zoom and its display resolution. */
#ifndef SB_APP_DISPLAY_H
#define SB_APP_DISPLAY_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;

/* horizontal and vertical scale (pixels per inch) for a resolution, a zoom (5 % steps) and the screen's
 * interlace flag; a zoom of 0 counts as 100 % and no scale is below 1 */
void dw_DisplayScale(WORD resX, WORD resY, WORD zoom, BOOL interlaced, WORD *scaleX, WORD *scaleY);
/* ad_DisplayScale from ad_Zoom and the display settings' resolution */
void dw_ComputeDisplayScale(struct WinContext *wc);

PLAT_EXTERN_C_END

#endif
