// Guide boxes over a page band: the document's page margins, the section's margins, the header and footer
// bands and the column outlines, each on every page the band shows.
#include "text/tdraw.h"

#include "sections/section.h"
#include "app/window.h"
#include "text/te.h"
#include "plat/graphics.h"

namespace {

// Without a window or its draw info, index 4 falls back to pen 0 and any other index to pen 1.
UBYTE penByte(struct te *te, int i) {
    const struct PenInfo *pi = te->te_Window ? te->te_Window->wc_DrawInfo : nullptr;
    return pi ? pi->pi_StdPens[i] : UBYTE(i == 4 ? 0 : 1);
}

// A horizontal or vertical piece of an edge, band-relative, where it meets the band.
void hline(struct RastPort *rp, const WORD *band, LONG y, LONG x0, LONG x1) {
    // Only y is tested against the band; callers have already cut x0 and x1 to it. With a band of
    // rows 100 to 149, y 120 lands on buffer row 20.
    if (y < band[1] || y > band[3] || x1 < x0) return;
    Move(rp, x0 - band[0], y - band[1]);
    Draw(rp, x1 - band[0], y - band[1]);
}
void vline(struct RastPort *rp, const WORD *band, LONG x, LONG y0, LONG y1) {
    // Here only x is tested, so y0 and y1 must arrive already cut to the band.
    if (x < band[0] || x > band[2] || y1 < y0) return;
    Move(rp, x - band[0], y0 - band[1]);
    Draw(rp, x - band[0], y1 - band[1]);
}

} // namespace

// left, top, right and bottom are distances from the page's four edges in document units, so right
// and bottom are subtracted from the page size. bandBottom is the first row past the part to draw.
// A nonzero firstPageRule leaves out page 0 in first-page mode 1, and the pages after it in mode
// 2.
void tdr_DrawGuideBox(struct RastPort *rp, struct te *te, const WORD *band, LONG bandBottom, LONG left, LONG top,
                      LONG right, LONG bottom, WORD firstPageRule) {
    const UBYTE p0 = penByte(te, 0);
    // Where pen 0 is also the background pen the box would not show, so pen 4 is taken instead.
    SetAPen(rp, p0 == UBYTE(te->te_BackPen) ? penByte(te, 4) : p0);
    SetDrMd(rp, JAM1);
    const LONG sl = *te->teLftValPtr, st = *te->teTopValPtr;
    LONG l = te->teRect[0] + tei_UnitsToPixelsX(te, left) - sl - 1;
    LONG r = te->teRect[0] + te->tePageWdSPix - sl - tei_UnitsToPixelsX(te, right) - 1;
    LONG t = te->teRect[1] - st + tei_DocYToPixel(te, top) - 1;
    LONG b = te->teRect[1] - st + te->tePageHtSPix - tei_UnitsToPixelsY(te, bottom) - 1;
    const LONG cl = l < band[0] ? band[0] : l, cr = r > band[2] ? band[2] : r;
    // The loop below advances by the page height, so a height of 0 would never bring t to
    // bandBottom.
    if (cr < cl || te->tePageHtSPix <= 0) return;
    for (LONG page = 0; t < bandBottom; ++page, t += te->tePageHtSPix, b += te->tePageHtSPix) {
        if (firstPageRule && ((te->te_FirstPageMode == 1 && page == 0) || (te->te_FirstPageMode == 2 && page != 0)))
            continue;
        if (b < band[1]) continue;
        hline(rp, band, t, cl, cr);
        hline(rp, band, b, cl, cr);
        // The sides are cut to the visible rows, while t and b stay uncut so that hline can drop
        // an edge the band does not show.
        const LONG y0 = t > band[1] ? t : band[1];
        const LONG y1 = (bandBottom - 1 < b) ? bandBottom - 1 : b;
        vline(rp, band, l, y0, y1);
        vline(rp, band, r, y0, y1);
    }
}

namespace {

// The ruler guides while they are shown: each vertical one down the page, each horizontal one across every page.
void rulerGuides(struct RastPort *rp, struct te *te, const WORD *band, LONG bandBottom, struct CTAppData *ad) {
    const LONG h = te->tePageHtSPix;
    if (!(ad->ad_GuideFlags & GUIDEF_SHOW) || h <= 0) return;
    SetAPen(rp, penByte(te, 4));
    SetDrMd(rp, JAM1);
    const LONG sl = *te->teLftValPtr, st = *te->teTopValPtr;
    const LONG pageL = te->teRect[0] - sl - 1, pageR = pageL + te->tePageWdSPix;
    const LONG cl = pageL < band[0] ? band[0] : pageL, cr = pageR > band[2] ? band[2] : pageR;
    if (cr < cl) return;
    const LONG last = (bandBottom - 1 < band[3]) ? bandBottom - 1 : band[3];
    for (struct MinNode *n = ad->ad_GuideLists[1].pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
        // ln_Name points to a LONG holding the position in document units, not to a string.
        const LONG pos = *reinterpret_cast<const LONG *>(reinterpret_cast<const struct Node *>(n)->ln_Name);
        const LONG x = pageL + tei_UnitsToPixelsX(te, pos);
        if (x >= cl && x <= cr) vline(rp, band, x, band[1], last);
    }
    const LONG origin = te->teRect[1] - st - 1;
    // Starts a page early and lets hline drop the rows above the band. With h 800, origin -1 and a
    // band top of 1700 this is 1701 / 800 - 1 = 1.
    LONG first = (band[1] - origin) / h - 1;
    if (first < 0) first = 0;
    for (struct MinNode *n = ad->ad_GuideLists[0].pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
        const LONG pos = *reinterpret_cast<const LONG *>(reinterpret_cast<const struct Node *>(n)->ln_Name);
        if (pos < 0 || pos >= te->te_PageHeight) continue;   // stored guides lie within the page
        for (LONG y = origin + first * h + tei_DocYToPixel(te, pos); y <= last; y += h) hline(rp, band, y, cl, cr);
    }
}

} // namespace

// Cells and stories get no guides. The current section's margins are used for each page shown,
// whichever section that page belongs to.
void tdr_DrawGuides(struct RastPort *rp, struct te *te, const WORD *band, LONG bandBottom) {
    struct CTAppData *ad = te_AppData(te);
    if (!ad || (te->te_Flags & (TEF_CELL | TEF_STORY))) return;
    rulerGuides(rp, te, band, bandBottom, ad);
    if (!ad->ad_GuideBoxes) return;
    const UBYTE flags = ad->ad_GuideBoxes;
    const struct MarginSet &pm = ad->ad_Prefs.dp_PgePrefs.pg_Margins;
    const struct SectionPrefs *sp = ad->ad_CurSection ? &ad->ad_CurSection->sec_Prefs : nullptr;
    // Document units per pixel row, for example 720 / 72 = 10; an unset resolution gives 0 instead
    // of a division by zero.
    const LONG px = te->te_YDpi ? 720 / te->te_YDpi : 0;
    if ((flags & 0x1) && !tdr_DrawAborted(te))
        tdr_DrawGuideBox(rp, te, band, bandBottom, pm.ms_Left, pm.ms_Top, pm.ms_Right, pm.ms_Bottom, 0);
    if (!sp) return;
    if ((flags & 0x2) && !tdr_DrawAborted(te))
        tdr_DrawGuideBox(rp, te, band, bandBottom, sp->se_Inside, sp->se_Top, sp->se_Outside, sp->se_Bottom, 0);
    if (flags & 0x4) {
        const LONG h = sp->se_Header, f = sp->se_Footer, H = te->te_PageHeight;
        if (h && !tdr_DrawAborted(te))
            tdr_DrawGuideBox(rp, te, band, bandBottom, sp->se_Inside, sp->se_Top, sp->se_Outside,
                             H - sp->se_Top - h + 2 * px, 1);
        // Mirrors the header: the top edge is moved two pixels down into the footer band.
        if (f && !tdr_DrawAborted(te))
            tdr_DrawGuideBox(rp, te, band, bandBottom, sp->se_Inside, H - sp->se_Bottom - f + 2 * px, sp->se_Outside,
                             sp->se_Bottom, 1);
    }
    if ((flags & 0x8) && te->teColumns >= 2) {
        const LONG n = te->teColumns > TE_MAXCOLUMNS ? TE_MAXCOLUMNS : te->teColumns;
        const bool withBands = te->te_FirstPageMode == 0;   // pages with header and footer on every page
        for (LONG i = 0; i < n; ++i) {
            if (tdr_DrawAborted(te)) return;
            // The column's right edge becomes a distance from the right side of the page: page
            // width 6120 and an edge at 2900 give 3220. The last column ends at the section's
            // margin.
            const LONG right = i == n - 1 ? sp->se_Outside : te->te_PageWidth - te->te_ColRight[i];
            tdr_DrawGuideBox(rp, te, band, bandBottom, te->te_ColLeft[i], sp->se_Top + (withBands ? sp->se_Header : 0),
                             right, sp->se_Bottom + (withBands ? sp->se_Footer : 0), 0);
        }
    }
}
