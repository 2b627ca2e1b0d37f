// Scrolling a text edit's view: the raster moves and only the uncovered bands are drawn again while the
// window's layer is clean.
#include "text/te.h"

#include "objects/objdoc.h"
#include "pending/objects.h"
#include "text/tdraw.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/layers.h"

// Scrolls a text edit's view by moving its pixels and having tdr_UpdateRect draw what the move
// cannot supply. tei_ScrollRect stores the new position first, with -1 leaving that axis alone, so
// that later drawing finds it in place. It then takes one of three paths: a full redraw, a refresh
// of the damaged layer, or the uncovered bands alone. tei_ScrollerToggleHook toggles the insert
// caret and, if the window state allows, redraws the selection and updates the caret position.
void tei_ScrollRect(struct te *te, LONG left, LONG top, LONG dx, LONG dy) {
    if (left != -1) *te->teLftValPtr = left;
    if (top != -1) *te->teTopValPtr = top;
    struct RastPort *rp = te->te_RastPort;
    if (rp) SetBPen(rp, ULONG(te->te_BackPen));
    const WORD l = te->teRect[0], t = te->teRect[1], r = te->teRect[2], b = te->teRect[3];
    const LONG w = *te->teDspWdPtr, h = *te->teDspHtPtr;
    const LONG adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    // Without a raster port, or with a move as large as the view, there are no pixels to reuse.
    if (!rp || adx >= w || ady >= h) {
        tdr_UpdateRect(te, te->teRect, 2);
        return;
    }
    ScrollRaster(rp, dx, dy, l, t, r, b);
    struct Window *win = te->te_Window ? te->te_Window->wc_Window : nullptr;
    struct Layer *layer = win ? win->WLayer : nullptr;
    if (layer && (layer->Flags & LAYERREFRESH)) {
        // damage from elsewhere: the whole view joins it and is drawn inside the refresh
        struct Rectangle view = {l, t, r, b};
        if (layer->DamageList) OrRectRegion(layer->DamageList, &view);
        BeginRefresh(win);
        tdr_UpdateRect(te, te->teRect, 2);
        EndRefresh(win, TRUE);
        return;
    }
    WORD band[4] = {l, t, r, b};
    // A positive dy uncovers rows at the bottom: with b 99 and dy 10 the band is rows 90 to 99,
    // and the side band ends at 89, so the corner is not drawn twice.
    if (dy > 0) {
        band[1] = WORD(b - dy + 1);
        tdr_UpdateRect(te, band, 2);
    } else if (dy < 0) {
        band[3] = WORD(t - dy - 1);
        tdr_UpdateRect(te, band, 2);
    }
    if (dx != 0) {
        WORD side[4] = {l, t, r, b};
        if (dy > 0) side[3] = WORD(b - dy);
        else if (dy < 0) side[1] = WORD(t - dy);
        if (dx > 0) side[0] = WORD(r - dx + 1);
        else side[2] = WORD(l - dx - 1);
        tdr_UpdateRect(te, side, 2);
    }
}

void tei_ScrollerToggleHook(struct te *te) {
    tcr_ToggleInsertCaret(te);
    struct CTAppData *ad = te_AppData(te);
    if (ad && !(ad->ad_WinState & 2)) {
        gob_app_RedrawSelection(ad);
        tcr_UpdateCaretXY(te);
    }
}
