// The objects' screen pens (given back while the window is inactive) and the device every view is told about
// when the display settings or the printing state change.
#include "objects/objdraw.h"

#include "objects/docobject.h"

#include "app/window.h"
#include "graphics/offscreen.h"
#include "graphics/render.h"

#include "plat/stubs/qvshell.h"

namespace {

struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}

// Frees nothing. Height 0 empties the typing path's area, the raised epoch stops the layer cache's
// key from matching, and the cleared flag makes gob_app_WrapSpan ask the view again.
void emptyCaches(struct RenderContext *rc) {
    rc->rc_CachedArea.h = 0;
    ++rc->rc_CacheEpoch;
    rc->rc_WrapCache.wsc_Valid = 0;
}

// Reads the flags and resolution from the context, so callers must have set them before.
void tellDevice(struct ObjectHolder *h, struct RenderContext *rc) {
    struct dobSetDevice msg = {DOBM_SETDEVICE, IPTR(rc->rc_Flags & RC_PRINTING), IPTR(LONG(rc->rc_XRes)),
                               IPTR(LONG(rc->rc_YRes))};
    for (struct MinNode *n = h->doh_top_object_list.mlh_Head; n->mln_Succ; n = n->mln_Succ) DoShellMethodA(n, &msg);
}

} // namespace

// Goes from the tail of the list to its head, the reverse of gob_app_ObtainPens, and needs no
// render context.
void gob_app_ReleasePens(struct CTAppData *ad) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h) return;
    struct ShellMsg msg = {DOBM_RELEASEPENS};
    for (struct MinNode *n = h->doh_top_object_list.mlh_TailPred; n->mln_Pred; n = n->mln_Pred)
        DoShellMethodA(n, &msg);
}

// Returns TRUE when at least one object in the visible area answered its message with a nonzero
// value; the caches are emptied only then.
LONG gob_app_ObtainPens(struct CTAppData *ad) {
    struct ObjectHolder *h = holderOf(ad);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!h || !rc) return FALSE;
    struct Rect32 visible, meet;
    rc_VisibleRect(rc, &visible);
    bool changed = false;
    struct ShellMsg msg = {DOBM_OBTAINPENS};
    // The rectangle test comes first, so objects out of sight get no message. The loop goes on
    // after the first change, because the other visible objects need their pens as well.
    for (struct MinNode *n = h->doh_top_object_list.mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if (geo_IntersectRect(&reinterpret_cast<struct DocObject *>(n)->do_DevRect, &visible, &meet) &&
            DoShellMethodA(n, &msg))
            changed = true;
    // Cleared whether or not a pen changed.
    rc->rc_Flags &= ~ULONG(RC_PENSCHANGED);
    if (!changed) return FALSE;
    emptyCaches(rc);
    return TRUE;
}

// Without an object holder the caches are still emptied; only the messages are left out.
void gob_app_RefreshDevice(struct CTAppData *ad) {
    struct ObjectHolder *h = holderOf(ad);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc) return;
    rc->rc_PenTablePicture = nullptr;
    emptyCaches(rc);
    if (h) tellDevice(h, rc);
}

// The flag, the bitmap and the printer resolution come before tellDevice, which sends the objects
// what the context holds at that moment.
void gob_app_SetPrinting(struct CTAppData *ad, BOOL on) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc) return;
    if (on) {
        rc->rc_Flags |= RC_PRINTING;
        // With no band bitmap yet this is null, and gob_app_DrawObjects then draws nothing.
        if (rc->rc_DrawRP) rc->rc_DrawRP->BitMap = rc->rc_BandBitmap ? obm_BitMapOf(rc->rc_BandBitmap) : nullptr;
        rc_InitPrinterDpi(rc);
    } else {
        rc->rc_Flags &= ~ULONG(RC_PRINTING);
        if (rc->rc_DrawRP) rc->rc_DrawRP->BitMap = rc->rc_Buffer ? obm_BitMapOf(rc->rc_Buffer) : nullptr;
    }
    rc->rc_PenTablePicture = nullptr;
    emptyCaches(rc);
    if (struct ObjectHolder *h = holderOf(ad)) tellDevice(h, rc);
}
