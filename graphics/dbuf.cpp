// The window's band double buffer and the cached area bitmap, both kept in the render context.
#include "graphics/dbuf.h"

#include <algorithm>

namespace {

LONG bitmapWidth(const struct OffscreenBitmap *obm) { return LONG(GetBitMapAttr(obm_BitMapOf(obm), BMA_WIDTH)); }
LONG bitmapHeight(const struct OffscreenBitmap *obm) { return LONG(GetBitMapAttr(obm_BitMapOf(obm), BMA_HEIGHT)); }

void dbuf_ClearBand(struct RenderContext *rc, const struct DbufView *view, LONG width, LONG rows) {
    struct RastPort *rp = rc->rc_DrawRP;
    if (width <= 0) return;   // an empty column band of a direct line redraw
    SetDrMd(rp, JAM1);
    SetDrPt(rp, 0xFFFF);
    SetAPen(rp, view ? ULONG(UWORD(view->dv_BackPen)) : 0);
    RectFill(rp, 0, 0, width - 1, rows - 1);
    WaitBlit();
}

void dbuf_DropBuffer(struct RenderContext *rc) {
    obm_Release(rc->rc_Buffer);
    rc->rc_Buffer = nullptr;
    if (rc->rc_DrawRP) rc->rc_DrawRP->BitMap = nullptr;
}

// The cached area covers the band: copy it into the buffer (a positive request) and answer minus the rows.
// The answer never claims more rows than the buffer holds, so that the caller's blit reads only buffer rows.
LONG dbuf_FromCache(struct RenderContext *rc, LONG height, struct Rect32 area, LONG bufH) {
    const LONG rows = std::min(area.h, bufH);
    if (height > 0 && area.w > 0) {
        BltBitMap(obm_BitMapOf(rc->rc_Cache), area.x, area.y, obm_BitMapOf(rc->rc_Buffer), 0, 0, area.w, rows, 0xC0,
                  0xFF, nullptr);
        WaitBlit();
    }
    obm_Unlock(rc->rc_Cache);
    return -rows;
}

} // namespace

LONG dbuf_ObtainBuffer(struct RenderContext *rc, const struct DbufView *view, LONG x, LONG y, LONG width,
                       LONG height, struct RastPort **out) {
    *out = nullptr;
    if (rc->rc_Flags & RC_PRINTING) {
        if (!rc->rc_BandBitmap) return 0;
        *out = rc->rc_DrawRP;
        return bitmapHeight(rc->rc_BandBitmap);
    }
    // A width of 0 is asked for by a direct line redraw (its column band is empty): it is served by a buffer
    // that is there, and gets none made.
    const LONG rows = height < 0 ? -height : height;
    if (width < 0 || rows <= 0 || !rc->rc_DrawRP) return 0;

    if (struct OffscreenBitmap *buf = rc->rc_Buffer) {
        if (obm_Lock(buf)) {
            const LONG bufW = bitmapWidth(buf), bufH = bitmapHeight(buf);
            struct Rect32 area = {x, y, width, rows};
            if (view && view->dv_DrawMode == DBUF_CACHEMODE && bufW >= width &&
                dbuf_PrepareCache(rc, &area, FALSE)) {
                *out = rc->rc_DrawRP;
                return dbuf_FromCache(rc, height, area, bufH);
            }
            if (bufH >= rows && bufW >= width) {
                dbuf_ClearBand(rc, view, width, rows);
                *out = rc->rc_DrawRP;
                return rows;
            }
        }
        dbuf_DropBuffer(rc);   // too small (or not to be had): a new one of the band's size
    }

    // Short of memory: half the rows, a quarter, ... and the caller asks again for the rest.
    LONG got = rows;
    struct OffscreenBitmap *buf = nullptr;
    while (got > 0 && !(buf = obm_Obtain(rc, 0, width, got, OBM_SCREEN))) got >>= 1;
    if (!buf) return 0;
    rc->rc_Buffer = buf;
    InitRastPort(rc->rc_DrawRP);
    rc->rc_DrawRP->BitMap = obm_BitMapOf(buf);
    dbuf_ClearBand(rc, view, width, got);
    *out = rc->rc_DrawRP;
    return got;
}

void dbuf_Unlock(struct RenderContext *rc) {
    if (rc->rc_Buffer) obm_Unlock(rc->rc_Buffer);
}

BOOL dbuf_PrepareCache(struct RenderContext *rc, struct Rect32 *area, BOOL allocate) {
    if (struct OffscreenBitmap *cache = rc->rc_Cache) {
        if (obm_Lock(cache)) {
            if (allocate) {
                if (bitmapHeight(cache) >= area->h && bitmapWidth(cache) >= area->w) return TRUE;
            } else if (rc->rc_CachedArea.h != 0 && geo_RectContainsRect(&rc->rc_CachedArea, area)) {
                area->x -= rc->rc_CachedArea.x;
                area->y -= rc->rc_CachedArea.y;
                return TRUE;
            }
            obm_Unlock(cache);
        }
    }
    if (!allocate) return FALSE;
    obm_Release(rc->rc_Cache);
    rc->rc_Cache = nullptr;
    rc->rc_CachedArea.h = 0;   // its pixels went with the old bitmap
    rc->rc_Cache = obm_Obtain(rc, 0, area->w, area->h, OBM_SCREEN);
    return rc->rc_Cache != nullptr;
}

void dbuf_Free(struct RenderContext *rc) {
    dbuf_DropBuffer(rc);
    obm_Release(rc->rc_Cache);
    rc->rc_Cache = nullptr;
    rc->rc_CachedArea.h = 0;
}
