// The objects of a page layer drawn into the text display's bands (the text lines go over them), the layer
// cache of the typing path, the printer band's extent, the selection's handles over a redrawn area.
#include "objects/objdraw.h"

#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/group.h"
#include "objects/layercache.h"
#include "objects/memberindex.h"
#include "objects/rcontext.h"

#include "app/window.h"
#include "graphics/dbuf.h"
#include "graphics/render.h"
#include "text/te.h"
#include "text/tdraw.h"

#include "plat/calllog.h"
#include "plat/graphics.h"
#include "plat/stubs/qvshell.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}

APTR viewOf(struct CTAppData *ad, ULONG code) {
    struct ObjectHolder *h = holderOf(ad);
    return h && h->doh_view_ht ? ht_Lookup(h->doh_view_ht, code) : nullptr;
}

UBYTE pen3(struct te *te) {
    const struct PenInfo *pi = te->te_Window ? te->te_Window->wc_DrawInfo : nullptr;
    return pi ? pi->pi_StdPens[3] : 1;
}

// The drawn band, from the draw RastPort at the destination, becomes the cached area of the typing path.
void cacheBand(struct RenderContext *rc, struct RastPort *rp, LONG x, LONG y, LONG destX, LONG destY, LONG width,
               LONG height) {
    struct Rect32 area = {x, y, width, height};
    if (!rp->BitMap || width <= 0 || height <= 0 || !dbuf_PrepareCache(rc, &area, TRUE)) return;
    BltBitMap(rp->BitMap, destX, destY, obm_BitMapOf(rc->rc_Cache), 0, 0, width, height, 0xC0, 0xFF, nullptr);
    rc->rc_CachedArea = {x, y, width, height};
    WaitBlit();
    obm_Unlock(rc->rc_Cache);
}

} // namespace

void gob_app_DrawObjects(struct te *te, LONG x, LONG y, LONG destX, LONG destY, LONG width, LONG height) {
    rt_ReportCall("gob_app_DrawObjects", 0, IPTR(te), IPTR(x), IPTR(y));
    struct CTAppData *ad = te ? te_AppData(te) : nullptr;
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc || !rc->rc_DrawRP) return;
    const ULONG code = rc_PageCodeOfTe(rc, te);
    if (rc_IsPrintingPS(rc)) {
        gob_app_PrintObjectsPS(ad, te, x, y, code);
        return;
    }
    if (rc_IsPrintingPDF(rc)) {
        gob_app_PrintObjectsPDF(ad, te, x, y, code);
        return;
    }
    struct RastPort *rp = rc->rc_DrawRP;
    const bool printing = (rc->rc_Flags & RC_PRINTING) != 0;
    struct te *main = ad->ad_TextEdits[0] ? ad->ad_TextEdits[0] : te;
    struct PrintBand band = {0, code};
    struct dobDraw msg = {DOBM_DRAW, rp, {x, y, width, height}, {destX, destY}, nullptr};
    if (!printing) {
        if (rc->rc_Buffer) rp->BitMap = obm_BitMapOf(rc->rc_Buffer);
        SetAPen(rp, pen3(te));
    } else {
        band.pb_Extent = geo_MulDivRound(main->te_PrintExtent, rc->rc_YRes, 720);
        msg.dd_Band = &band;
    }
    // a printer band not made yet has no bitmap: nothing is drawn into it; a band of the current view whose
    // look under its text is kept is taken from there
    APTR view = viewOf(ad, code);
    if (view && rp->BitMap) {
        const bool kept = !printing && destX == 0 && destY == 0;
        if (!kept || !olc_Take(rc, te, rp, x, y, width, height)) {
            DoShellMethodA(view, &msg);
            if (kept) olc_Keep(rc, te, rp, x, y, width, height);
        }
    }
    if (!printing) {
        rc_SetBusy(rc, FALSE);
        if (te == ad->ad_CurTE && te->te_DrawMode == DBUF_CACHEMODE)
            cacheBand(rc, rp, x, y, destX, destY, width, height);
    } else {
        const LONG extent = rc->rc_YRes ? LONG(int64_t(band.pb_Extent) * 720 / rc->rc_YRes) + 1 : 0;
        if (extent > main->te_PrintExtent) main->te_PrintExtent = extent;
        if ((code & 0xFF) == DOB_LAYER_BODY) rc->rc_Flags |= RC_BODYBAND;
    }
}

void gob_app_DrawSelection(struct te *te, LONG x, LONG y, LONG destX, LONG destY, LONG width, LONG height) {
    rt_ReportCall("gob_app_DrawSelection", 0, IPTR(te), IPTR(x), IPTR(y));
    struct CTAppData *ad = te ? te_AppData(te) : nullptr;
    struct ObjectHolder *h = holderOf(ad);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!h || !h->doh_currentlist || !rc || !rc->rc_XorRP) return;
    struct dobDrawHandles msg = {DOBM_DRAWHANDLES, static_cast<struct DragState *>(rc->rc_DragState), rc->rc_XorRP,
                                 {x, y, width, height}, {destX, destY}};
    // Through the active view's copies, a member is looked at only when its handles can reach the area (each
    // class draws them only where its device rectangle grown by 7 meets it); the ones found are drawn after.
    auto *view = static_cast<struct DocObject *>(viewOf(ad, h->doh_ActivePage));
    LONG count = 0;
    const struct MemberPlace *p = view && reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members)) ==
                                              h->doh_currentlist
                                      ? dobgroup_Places(view, &count)
                                      : nullptr;
    if (!p) {
        for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
            if (reinterpret_cast<struct DocObject *>(n)->do_Flags & DOBF_SELECTED) DoShellMethodA(n, &msg);
        return;
    }
    std::vector<struct DocObject *> selected;
    const QUAD top = y, bottom = QUAD(y) + height - 1;
    for (LONG i = 0; i < count; ++i) {
        struct Rect32 grown, meet;
        if (!dobidx_RowsMeet(&p[i], top, bottom, 8)) continue;   // wider than the handles' reach
        geo_InflatedCopy(&grown, &p[i].mp_DevRect, 7);
        if (geo_IntersectRect(&grown, &msg.dh_Visible, &meet) && (p[i].mp_Member->do_Flags & DOBF_SELECTED))
            selected.push_back(p[i].mp_Member);
    }
    for (struct DocObject *o : selected) DoShellMethodA(o, &msg);
}

BOOL gob_app_ObjectsInRows(struct te *te, LONG top, LONG rows) {
    struct CTAppData *ad = te ? te_AppData(te) : nullptr;
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc || rows <= 0) return FALSE;
    const ULONG code = rc_PageCodeOfTe(rc, te);
    // master-page objects repeat on every page: any of them may be in the rows
    for (ULONG layer : {ULONG(DOB_LAYER_RIGHT), ULONG(DOB_LAYER_LEFT)}) {
        auto *view = static_cast<struct DocObject *>(viewOf(ad, (code & 0xFFFFFF00UL) | layer));
        if (!view) continue;
        auto *members = reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members));
        for (struct MinNode *n = members ? members->mlh_Head : nullptr; n && n->mln_Succ; n = n->mln_Succ)
            if (!dob_IsDeleted(reinterpret_cast<struct DocObject *>(n))) return TRUE;
    }
    auto *view = static_cast<struct DocObject *>(viewOf(ad, code));
    if (!view) return FALSE;
    auto *members = reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members));
    if (!members) return FALSE;
    const LONG dy = geo_MulDivRound(LONG(dob_Get(view, DOBA_Top)), rc->rc_YRes, 720);
    // window rows as device rows of the document, one row of margin each way
    const LONG y0 = *te->teTopValPtr + top - te->teRect[1] - 1;
    const struct Rect32 band = {-0x3FFFFFFF, y0, 0x7FFFFFFE, rows + 2};
    auto inBand = [&](const struct Rect32 &dev) {
        struct Rect32 r = dev, meet;
        r.y += dy;
        return geo_IntersectRect(&r, &band, &meet) != 0;
    };
    LONG count = 0;
    if (const struct MemberPlace *p = dobgroup_Places(view, &count)) {
        const QUAD top = QUAD(band.y) - dy, bottom = top + band.h - 1;
        for (LONG i = 0; i < count; ++i)
            if (!p[i].mp_Deleted && dobidx_RowsMeet(&p[i], top, bottom, 0) && inBand(p[i].mp_DevRect)) return TRUE;
        return FALSE;
    }
    for (struct MinNode *n = members->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (!dob_IsDeleted(o) && inBand(o->do_DevRect)) return TRUE;
    }
    return FALSE;
}
