// The render context's life: made at the window's set-up, its resolution set at every layout, freed with the
// window's data. What draws through it lives in graphics/.
#include "objects/rcontext.h"
#include "objects/layercache.h"
#include "objects/band.h"

#include "app/window.h"
#include "graphics/dbuf.h"
#include "graphics/render.h"
#include "gui/guistate.h"
#include "graphics/stroke.h"
#include "objects/dob.h"
#include "objects/drag.h"
#include "objects/holder.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

constexpr UWORD kXorPattern = 0xF0F0;
// Limits drawing to the two lowest bit planes: complementing pen 5 (binary 101) gives 6 (110), and
// doing it again gives 5.
constexpr ULONG kXorMask = 3;
constexpr UWORD kPatternSet = 0x10;   // the pattern flag SetDrPt leaves besides FRST_DOT

// Given a source, it copies the structure as it stands, so the new RastPort shares the source's
// bitmap and layer pointers and does not own them.
struct RastPort *newRastPort(const struct RastPort *from) {
    auto *rp = static_cast<struct RastPort *>(AllocMem(sizeof(struct RastPort), MEMF_CLEAR));
    if (!rp) return nullptr;
    if (from) *rp = *from;
    else InitRastPort(rp);
    return rp;
}

// Accepts null, which a half-made context can hold. The size must match the one in newRastPort.
void freeRastPort(struct RastPort *rp) {
    if (!rp) return;
    DeinitRastPort(rp);
    FreeMem(rp, sizeof(struct RastPort));
}

} // namespace

// Does nothing but return TRUE when a context is attached already. After a failure part way, what
// was made stays in ad_Render for gob_app_FreeRenderContext.
BOOL gob_app_NewRenderContext(struct WinContext *wc, struct CTAppData *ad) {
    if (!ad) return FALSE;
    if (ad->ad_Render) return TRUE;
    // The clearing matters: a null pointer is how the freeing code knows that a part was never
    // made.
    auto *rc = static_cast<struct RenderContext *>(AllocMem(sizeof(struct RenderContext), MEMF_CLEAR));
    if (!rc) return FALSE;
    // attached first: whatever is made from here on is freed with it
    ad->ad_Render = rc;
    rc->rc_Document = ad;
    rc->rc_Window = wc;
    // Cleared memory would say pen 0, which is a real pen.
    rc->rc_MarkPen = -1;
    // Has to come before the drag state and its data stream, which use the pool.
    InitMemPool(&rc->rc_Pool);
    if (!(rc->rc_DrawRP = newRastPort(nullptr))) return FALSE;
    SetDrMd(rc->rc_DrawRP, JAM1);
    struct RastPort *windowRP = wc && wc->wc_Window ? wc->wc_Window->RPort : nullptr;
    if (!(rc->rc_XorRP = newRastPort(windowRP))) return FALSE;
    SetDrPt(rc->rc_XorRP, kXorPattern);
    rc->rc_XorRP->Flags |= kPatternSet;
    // Drawing the same shape a second time restores what was below it, so no background has to be
    // saved.
    SetDrMd(rc->rc_XorRP, COMPLEMENT);
    SetWrMsk(rc->rc_XorRP, kXorMask);
    // Zeroed memory is not a valid empty Exec list: the header must point to itself before
    // anything walks or adds to it.
    NewList(reinterpret_cast<struct List *>(&rc->rc_PenShapes));
    rc_InitPrinterDpi(rc);
    ad->ad_ObjectMode = 0;   // the text tool
    gob_app_UpdateToolFlags(ad);
    eps_InitInterpreter(rc);
    auto *drag = static_cast<struct DragState *>(rc_Alloc(rc, sizeof(struct DragState), RCMEM_CLEAR));
    if (!drag) return FALSE;
    drag->ds_Marks[0] = drag->ds_Marks[1] = {-1, -1};
    InitDataStream(&rc->rc_Pool, &drag->ds_Path);
    rc->rc_DragState = drag;
    // The second buffer is tried only when the first was made.
    return path_InitBuffer(rc, &rc->rc_Path) && path_InitBuffer(rc, &rc->rc_Path2);
}

// Works from the parts inwards: what came from the pool goes back before the pool is freed, and
// the pool before the context that contains it. ad_Render stays set until the end.
void gob_app_FreeRenderContext(struct WinContext *, struct CTAppData *ad) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc) return;
    // each buffer only when it is there: a context may be half made
    path_FreeBuffer(rc, &rc->rc_Path2);
    path_FreeBuffer(rc, &rc->rc_Path);
    if (auto *drag = static_cast<struct DragState *>(rc->rc_DragState)) {
        // The stream's header lies inside the drag state, so the stream goes first.
        FreeDataStream(&drag->ds_Path);
        rc_Free(rc, drag, sizeof(struct DragState));
        rc->rc_DragState = nullptr;
    }
    stroke_FreePenShapes(rc);
    rc_ReleaseMarkPen(rc);
    rc_FreePens(rc);
    rc_FreeScratchRow(rc);
    rc_FreeScratch2(rc);
    rc_FreeEdgeTable(rc);
    olc_Free(rc);
    dbuf_Free(rc);
    gob_app_FreeBand(ad);
    eps_CloseInterpreterIO(rc);
    FreeMemPool(&rc->rc_Pool);
    freeRastPort(rc->rc_XorRP);
    freeRastPort(rc->rc_DrawRP);
    FreeMem(rc, sizeof(struct RenderContext));
    ad->ad_Render = nullptr;
}

// Makes the context if there is none yet, so a layout may call this first.
void gob_app_SetResolution(struct WinContext *wc, struct CTAppData *ad, WORD xdpi, WORD ydpi) {
    if (!ad) return;
    gob_app_NewRenderContext(wc, ad);
    struct RenderContext *rc = ad->ad_Render;
    if (!rc) return;
    // what was cached was drawn at the old resolution, or for another layout
    rc->rc_WrapCache.wsc_Valid = 0;
    rc->rc_CachedArea.h = 0;
    // Done before the test for an unchanged resolution, because a new layout at the same dpi also
    // makes the kept pictures stale.
    ++rc->rc_CacheEpoch;
    // With the same dpi the pen shapes stay valid and the objects need no message.
    if (rc->rc_XRes == xdpi && rc->rc_YRes == ydpi) return;
    stroke_FreePenShapes(rc);   // the pen shapes were made for the old resolution
    rc->rc_XRes = xdpi;
    rc->rc_YRes = ydpi;
    rc->rc_Interp.pip_XDpi = UWORD(xdpi);
    rc->rc_Interp.pip_YDpi = UWORD(ydpi);
    auto *holder = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    if (!holder) return;
    struct dobSetDevice msg = {DOBM_SETDEVICE, rc->rc_Flags & RC_PRINTING, IPTR(xdpi), IPTR(ydpi)};
    for (struct MinNode *n = holder->doh_top_object_list.mlh_Head; n && n->mln_Succ; n = n->mln_Succ)
        DoShellMethodA(n, &msg);
}

// Derives both flags from ad_ObjectMode: 1 sets the pointer flag, 9 the crop flag, any other mode
// neither. Clearing first keeps the two from being set together.
void gob_app_UpdateToolFlags(struct CTAppData *ad) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc) return;
    rc->rc_Flags &= ~ULONG(RC_POINTERTOOL | RC_CROPTOOL);
    if (ad->ad_ObjectMode == 1) rc->rc_Flags |= RC_POINTERTOOL;
    if (ad->ad_ObjectMode == 9) rc->rc_Flags |= RC_CROPTOOL;
}

void gob_app_SetTool(struct RenderContext *rc, WORD tool) {
    struct CTAppData *ad = rc ? rc->rc_Document : nullptr;
    if (!ad) return;
    // Stored first, because gob_app_UpdateToolFlags reads the mode from here.
    ad->ad_ObjectMode = tool;
    if (rc->rc_Window) com_FixGUI(rc->rc_Window, 3, 8);
    gob_app_UpdateToolFlags(ad);
}
