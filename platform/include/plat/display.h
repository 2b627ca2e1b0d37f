/* The display: how a screen looks. The headless backend (the default) composes a screen on demand from its
 * bitmap (title bar, backdrop) and its windows' bitmaps in z-order, for screenshots and pixel probes. */
#ifndef PLAT_DISPLAY_H
#define PLAT_DISPLAY_H

#include "plat/intuition.h"

PLAT_EXTERN_C_BEGIN

/* The screen's image as 0x00RRGGBB pixels into `pixels` (width x height of the screen, `pitch` bytes a row).
 * FALSE when the screen is not open or the buffer is missing. */
BOOL  rt_ComposeScreen(struct Screen *screen, ULONG *pixels, ULONG pitch);
/* One composed pixel of a screen (0x00RRGGBB), 0xFFFFFFFF outside it. */
ULONG rt_ScreenPixel(struct Screen *screen, LONG x, LONG y);
/* A PNG of the whole screen, or of one window's box on its screen; hostPath is a host file name. */
BOOL  rt_SaveScreenPNG(struct Screen *screen, const char *hostPath);
BOOL  rt_SaveWindowPNG(struct Window *window, const char *hostPath);

/* The host display (SCRIBORA_DISPLAY=sdl; 0 and nothing without one): the frames it composed so far, and a hold
 * for tests: while held it composes no frame and goes on reading the host's events. */
ULONG rt_HostDisplayFrames(void);
void  rt_HostDisplayHold(BOOL hold);

PLAT_EXTERN_C_END

#endif
