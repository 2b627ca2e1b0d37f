// The printer band. A band is accepted when, with its bitmap allocated, a PostScript interpreter can still be made
// and its memory found; else it is halved and the interpreter asked for less. Without the interpreter's library
// the band is accepted as it is (pictures then print as their previews).
#include "objects/band.h"

#include "app/window.h"
#include "graphics/eps.h"
#include "graphics/offscreen.h"
#include "graphics/render.h"
#include "objects/rcontext.h"
#include "pending/printing.h"
#include "print/psjob.h"

#include "objects/stubs/qvpost.h"
#include "plat/graphics.h"
#include "plat/stubs/qvshell.h"

namespace {

// Null selects obm_Obtain; otherwise this function supplies the bitmaps for bands.
BandObtainFn g_obtain = nullptr;

struct OffscreenBitmap *obtain(struct RenderContext *rc, LONG width, LONG height) {
    return g_obtain ? g_obtain(rc, 12, width, height, 0) : obm_Obtain(rc, 12, width, height, 0);
}

// TRUE when the interpreter, if there is one, can be made and its memory found beside the band.
bool probe(struct RenderContext *rc) {
    struct WinContext *wc = rc->rc_Window;
    // Without a window or application there is no library path to look in, so the band is accepted
    // unprobed.
    if (!wc || !wc->wc_App) return true;
    struct Library *lib = OpenLibraryInDir(reinterpret_cast<CONST_STRPTR>(wc->wc_App->sa_LibsPath),
                                           reinterpret_cast<CONST_STRPTR>("qvpost.library"), 18);
    if (!lib) return true;
    // These parameters belong to the render context and outlive the probe. pip_Memory is not set
    // here, so the interpreter is asked for the amounts already there, including those lowered by
    // gob_app_AllocBand after a refusal.
    struct PsInterpParams &p = rc->rc_Interp;
    // a dummy slice: the interpreter only has to come into being
    p.pip_PlaneSize = 4;
    p.pip_Depth = 1;
    p.pip_PlanesWithMask = 0;
    p.pip_BytesPerRow = 2;
    p.pip_Rows = 2;
    p.pip_SliceTop = 0;
    p.pip_Width = 100;
    p.pip_Height = 100;
    p.pip_XDpi = UWORD(rc->rc_XRes);
    p.pip_YDpi = UWORD(rc->rc_YRes);
    bool accepted = false;
    if (APTR interp = QvPsCreateInterp(&p, lib)) {
        // The four memory amounts plus 131072 bytes of reserve. With the lowered amounts that is
        // 12000 + 131072 = 143072.
        const ULONG need = p.pip_Memory[0] + p.pip_Memory[1] + p.pip_Memory[2] + p.pip_Memory[3] + 0x20000;
        // Only a trial: the block is given back at once. It counts because the band and the
        // interpreter are both held while it is made.
        if (APTR mem = AllocMem(need, MEMF_ANY)) {
            FreeMem(mem, need);
            accepted = true;
        }
        // The interpreter goes before its library is closed, whether or not the memory was found.
        QvPsDeleteInterp(interp, lib);
    }
    CloseLibrary(lib);
    return accepted;
}

// Shrinks one dimension and leaves the other. A value of 1 becomes 0, which ends the loops in
// gob_app_AllocBand.
void halve(LONG *width, LONG *height, BOOL halveHeight) {
    if (halveHeight) *height >>= 1;
    else *width >>= 1;
}

} // namespace

void gob_SetBandObtainSeam(BandObtainFn fn) { g_obtain = fn; }

// width and height carry the wanted size in and the accepted size out. Returns the drawing
// RastPort, GOB_NOBAND when printing PostScript or PDF, which need no bitmap, or null when no size
// was accepted; the two values then stay as given.
struct RastPort *gob_app_AllocBand(struct CTAppData *ad, LONG *width, LONG *height, BOOL halveHeight) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc || !width || !height) return nullptr;
    if (rc_IsPrintingPS(rc)) {
        const auto *job = static_cast<const struct PSJob *>(ad->ad_PSJob);
        *height = geo_MulDivRound(job->pj_PageHeight, rc->rc_YRes, 720);
        gob_app_SetResolution(rc->rc_Window, ad, 300, 300);
        return GOB_NOBAND;
    }
    if (rc_IsPrintingPDF(rc)) {
        *height = pdf_PageQuery(rc);
        gob_app_SetResolution(rc->rc_Window, ad, 300, 300);
        return GOB_NOBAND;
    }
    // The old band is released first, so its memory is free for the new one.
    gob_app_FreeBand(ad);
    LONG w = *width, h = *height;
    struct OffscreenBitmap *band = nullptr;
    // Each round obtains a band and probes it. From 800 rows with halveHeight the tries are 800,
    // 400, 200 and so on, until one passes or the size reaches 0.
    while (w > 0 && h > 0) {
        band = obtain(rc, w, h);
        while (!band && w > 0 && h > 0) {
            halve(&w, &h, halveHeight);
            if (w > 0 && h > 0) band = obtain(rc, w, h);
        }
        if (!band) break;
        if (probe(rc)) break;
        // Released before the next try, so that the smaller band and the interpreter can use its
        // memory.
        obm_Release(band);
        band = nullptr;
        struct PsInterpParams &p = rc->rc_Interp;
        p.pip_Memory[0] = 5000;
        p.pip_Memory[1] = 5000;
        p.pip_Memory[2] = 1000;
        p.pip_Memory[3] = 1000;
        halve(&w, &h, halveHeight);
    }
    if (!band) {
        gob_app_FreeBand(ad);
        return nullptr;
    }
    // The render context owns the band from here until gob_app_FreeBand; the RastPort only borrows
    // its bitmap.
    rc->rc_BandBitmap = band;
    rc->rc_DrawRP->BitMap = obm_BitMapOf(band);
    rc->rc_BandData = nullptr;
    // These two fields take the pen constants, not the band's size, which goes back through width
    // and height.
    rc->rc_BandWidth = GOB_BAND_TEXTPEN;
    rc->rc_BandHeight = GOB_BAND_BACKPEN;
    *width = w;
    *height = h;
    return rc->rc_DrawRP;
}

// Does nothing when no band is held, so it may be called repeatedly.
void gob_app_FreeBand(struct CTAppData *ad) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc || !rc->rc_BandBitmap) return;
    // The RastPort is detached before the bitmap is released, and only if it still points to the
    // band's; a different bitmap set since then is kept.
    if (rc->rc_DrawRP && rc->rc_DrawRP->BitMap == obm_BitMapOf(rc->rc_BandBitmap)) rc->rc_DrawRP->BitMap = nullptr;
    obm_Release(rc->rc_BandBitmap);
    rc->rc_BandBitmap = nullptr;
}

// Answers rc_BandData, which gob_app_AllocBand sets to null for a new band; the bitmap itself is
// in rc_BandBitmap.
APTR gob_app_BandBitMap(struct CTAppData *ad) { return ad && ad->ad_Render ? ad->ad_Render->rc_BandData : nullptr; }
LONG gob_app_BandWidth(struct CTAppData *ad) { return ad && ad->ad_Render ? LONG(ad->ad_Render->rc_BandWidth) : 0; }
LONG gob_app_BandHeight(struct CTAppData *ad) { return ad && ad->ad_Render ? LONG(ad->ad_Render->rc_BandHeight) : 0; }
