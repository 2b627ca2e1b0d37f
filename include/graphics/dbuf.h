/* The window's band double buffer. The text redraw renders each band of a rectangle off screen and copies it
 * into the window in one blit:
 *
 *     struct DbufView view = {ad->ad_CurTE->te_DrawMode, te->te_BackPen};
 *     struct RastPort *rp;
 *     LONG got = dbuf_RefreshArea(rc, &view, x, y, width, rows, &rp);   // x, y: the band in view pixels
 *     if (got == 0) stop: no buffer (nothing is drawn)
 *     if (got < 0)  the buffer already holds the saved background of the band: -got rows, draw only the text
 *     else          the buffer's top left (0, 0) .. (width - 1, got - 1) is cleared to the background pen
 *     ... draw the band into rp at band-relative positions ...
 *     ClipBlit(rp, 0, 0, window rp, band left, band top, width, |got|, 0xC0);
 *     dbuf_Unlock(rc);
 *
 * Fewer rows than asked come back when memory is short: render those and ask again for the rest. */
#ifndef SCRIBORA_GRAPHICS_DBUF_H
#define SCRIBORA_GRAPHICS_DBUF_H

#include "graphics/offscreen.h"

PLAT_EXTERN_C_BEGIN

/* The draw mode that reuses the cached area (the redraw of a line after the speller's answer). */
#define DBUF_CACHEMODE 10

/* What the buffer needs of the text edit it serves. */
struct DbufView {
    WORD dv_DrawMode;   /* te_DrawMode of the window's current text edit */
    WORD dv_BackPen;    /* te_BackPen of the text edit drawn: the band is cleared to it */
};

/* The band (x, y, width, |height|) of the view: answers the rows prepared (0: no buffer, *out NULL) and hands out
 * the draw RastPort; minus the rows when the cached area already holds them (copied into the buffer's top left
 * for a positive height, nothing copied for a negative one). While printing: the printer band's RastPort and
 * height, 0 without a band. Every answer but 0 leaves the buffer locked until dbuf_Unlock. */
LONG dbuf_ObtainBuffer(struct RenderContext *rc, const struct DbufView *view, LONG x, LONG y, LONG width,
                       LONG height, struct RastPort **out);
/* The name the text redraw uses. */
static inline LONG dbuf_RefreshArea(struct RenderContext *rc, const struct DbufView *view, LONG x, LONG y,
                                    LONG width, LONG rows, struct RastPort **out) {
    return dbuf_ObtainBuffer(rc, view, x, y, width, rows, out);
}
void dbuf_Unlock(struct RenderContext *rc);

/* Without allocate: whether the cached area holds *area, which then becomes relative to it (the cached bitmap
 * stays locked). With allocate: a cached bitmap of at least the area's size, kept or made anew (locked); the
 * caller copies the pixels in, sets rc_CachedArea and unlocks it (obm_Unlock (rc->rc_Cache)). */
BOOL dbuf_PrepareCache(struct RenderContext *rc, struct Rect32 *area, BOOL allocate);
/* Releases both bitmaps, detaches the draw RastPort and empties the cached area. */
void dbuf_Free(struct RenderContext *rc);

PLAT_EXTERN_C_END

#endif
