/* Body text running around objects: the text engine's line fitting asks how a line's free span narrows around
 * the objects of its page layer, and how far down objects reach. */
#ifndef SB_OBJECTS_WRAP_H
#define SB_OBJECTS_WRAP_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct te;
struct CTAppData;

/* The free span [left, right] of a line (top y, height; 1/720 inch) narrowed around the objects of te's page
 * layer; TRUE when an object took part of it. One answer is remembered in the render context. */
WORD gob_app_WrapSpan(struct te *te, LONG y, LONG height, LONG *left, LONG *right);
/* Of the current page's objects reaching down to y or below and meeting [left, right]: the largest bottom (0 when
 * none); right is widened to their largest right edge, never lowered. */
LONG gob_app_WrapBottom(struct CTAppData *ad, LONG y, LONG left, LONG *right);

PLAT_EXTERN_C_END

#endif
