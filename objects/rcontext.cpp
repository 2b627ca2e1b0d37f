// The render context's life: made at the window's set-up, its resolution set at every layout, freed with the
// window's data. What draws through it lives in graphics/.
#include "objects/rcontext.h"

#include "app/window.h"
#include "graphics/dbuf.h"
#include "graphics/render.h"
#include "pending/objects.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

constexpr UWORD kXorPattern = 0xF0F0;
constexpr ULONG kXorMask = 3;
constexpr UWORD kPatternSet = 0x10;   // the pattern flag SetDrPt leaves besides FRST_DOT

struct RastPort *newRastPort(const struct RastPort *from) {
    auto *rp = static_cast<struct RastPort *>(AllocMem(sizeof(struct RastPort), MEMF_CLEAR));
    if (!rp) return nullptr;
    if (from) *rp = *from;
    else InitRastPort(rp);
    return rp;
}

void freeRastPort(struct RastPort *rp) {
    if (!rp) return;
    DeinitRastPort(rp);
    FreeMem(rp, sizeof(struct RastPort));
}

} // namespace

BOOL gob_app_NewRenderContext(struct WinContext *wc, struct CTAppData *ad) {
    if (!ad) return FALSE;
    if (ad->ad_Render) return TRUE;
    auto *rc = static_cast<struct RenderContext *>(AllocMem(sizeof(struct RenderContext), MEMF_CLEAR));
    if (!rc) return FALSE;
    // attached first: whatever is made from here on is freed with it
    ad->ad_Render = rc;
    rc->rc_Document = ad;
    rc->rc_Window = wc;
    rc->rc_MarkPen = -1;
    InitMemPool(&rc->rc_Pool);
    if (!(rc->rc_DrawRP = newRastPort(nullptr))) return FALSE;
    SetDrMd(rc->rc_DrawRP, JAM1);
    struct RastPort *windowRP = wc && wc->wc_Window ? wc->wc_Window->RPort : nullptr;
    if (!(rc->rc_XorRP = newRastPort(windowRP))) return FALSE;
    SetDrPt(rc->rc_XorRP, kXorPattern);
    rc->rc_XorRP->Flags |= kPatternSet;
    SetDrMd(rc->rc_XorRP, COMPLEMENT);
    SetWrMsk(rc->rc_XorRP, kXorMask);
    NewList(reinterpret_cast<struct List *>(&rc->rc_PenShapes));
    ad->ad_ObjectMode = 0;   // the text tool
    gob_app_UpdateToolFlags(ad);
    return TRUE;
}

void gob_app_FreeRenderContext(struct WinContext *, struct CTAppData *ad) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc) return;
    dbuf_Free(rc);
    rc_ReleaseMarkPen(rc);
    rc_FreePens(rc);
    FreeMemPool(&rc->rc_Pool);
    freeRastPort(rc->rc_XorRP);
    freeRastPort(rc->rc_DrawRP);
    FreeMem(rc, sizeof(struct RenderContext));
    ad->ad_Render = nullptr;
}

void gob_app_SetResolution(struct WinContext *wc, struct CTAppData *ad, WORD xdpi, WORD ydpi) {
    if (!ad) return;
    gob_app_NewRenderContext(wc, ad);
    struct RenderContext *rc = ad->ad_Render;
    if (!rc) return;
    // what was cached was drawn at the old resolution, or for another layout
    rc->rc_WrapCache.wsc_Valid = 0;
    rc->rc_CachedArea.h = 0;
    rc->rc_XRes = xdpi;
    rc->rc_YRes = ydpi;
}
