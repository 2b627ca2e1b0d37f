/* Scrolling the document view: the text edit's offsets, its scrollers and both rulers in step. */
#ifndef SB_APP_SCROLL_H
#define SB_APP_SCROLL_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct te;
struct ShellScroller;
struct WinBox;

/* x, y absolute offsets or -1 to keep one; dx, dy relative moves. */
void vs_ScrollBy(struct te *te, LONG x, LONG y, LONG dx, LONG dy);
/* x, y the new offsets or -1 for an axis that does not move, dx, dy the distances moved. */
void vs_ScrollRaster(struct te *te, LONG x, LONG y, LONG dx, LONG dy);
void vs_ScrollerMove(struct ShellScroller *scroller, LONG offset, LONG delta);
void vs_ScrollStartHook(struct ShellScroller *scroller);
void vs_ScrollEndHook(struct ShellScroller *scroller);

/* What a ruler does for a move of d pixels along its axis over `visible` pixels: 0 nothing (d 0), 1 redrawn
 * whole, 2 scrolled with the exposed strip in *strip (vertical: rows of box, horizontal: columns). */
#define VS_RULER_NONE   0
#define VS_RULER_WHOLE  1
#define VS_RULER_SCROLL 2
LONG vs_RulerStrip(const struct WinBox *box, LONG d, LONG visible, BOOL vertical, struct WinBox *strip);

PLAT_EXTERN_C_END

#endif
