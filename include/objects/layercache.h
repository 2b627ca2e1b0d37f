/* What the current text edit's view looks like under its text (the desk, the master pages and the objects of
 * its page layer), kept band by band as bands are drawn, so that a band drawn again for its text (a typed key,
 * a line fitted anew) takes that look from here instead of drawing every object of the band again.
 *
 * It holds the view's rows and columns in the document's device pixels, and is trusted only while everything
 * that look depends on is as it was: the text edit and its page code, the resolution, the view's place and
 * size, the text's height, the page's size, the back pen, the objects' place and look counts
 * (objects/memberindex.h) and the render context's cache epoch, which every emptying of the caches moves.
 * Nothing is kept or taken while printing, for another text edit than the current one, in the typing path's
 * own cached mode, while an object is active, or while a master page shows fields (they change as they are
 * drawn). */
#ifndef SB_OBJECTS_LAYERCACHE_H
#define SB_OBJECTS_LAYERCACHE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct RastPort;
struct RenderContext;
struct te;

/* The band (x, y: the document's device pixels; width x rows), drawn at the draw RastPort's origin, copied
 * from the cache into rp when every row of it is kept: TRUE then, and rp holds the band's look. */
BOOL olc_Take(struct RenderContext *rc, struct te *te, struct RastPort *rp, LONG x, LONG y, LONG width, LONG rows);
/* The band just drawn (everything but its text) kept from rp. */
void olc_Keep(struct RenderContext *rc, struct te *te, struct RastPort *rp, LONG x, LONG y, LONG width, LONG rows);
/* Everything kept forgotten and its bitmap released, with the render context. */
void olc_Free(struct RenderContext *rc);

PLAT_EXTERN_C_END

#endif
