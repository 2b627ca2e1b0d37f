// The button bar's status values: the positions, the pages in view and the texts of the measurements.
#include "gui/bar.h"
#include "app/window.h"
#include "text/te.h"
#include "sections/sections.h"

namespace {

LONG firstPage(struct CTAppData *ad) {
    WORD first = 1;
    if (!ad->ad_CurSection) return first;   // a window without sections starts at page 1
    sect_PageRange(ad, ad->ad_CurSectionIndex, &first, nullptr);
    return first;
}

// The pixel y of a document y: whole pages of the pixel page height, then the rest converted.
LONG pixelOf(struct te *te, LONG docY) {
    if (te->te_PageHeight <= 0) return tei_DocYToPixel(te, docY);
    const LONG page = docY / te->te_PageHeight;
    return page * te->tePageHtSPix + tei_DocYToPixel(te, docY - page * te->te_PageHeight);
}

struct TextLine *lastLine(struct te *te) {
    auto *tail = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_TailPred);
    return tail && te->te_Lines.mlh_Head->mln_Succ ? tail : nullptr;
}

LONG pageOf(struct CTAppData *ad, struct te *te, LONG pixelY) {
    // a text without pages (height 0) is all on the section's first page
    if (te->tePageHtSPix <= 0) return firstPage(ad);
    return pixelY / te->tePageHtSPix + firstPage(ad);
}

}  // namespace

LONG bar_GetStatusY(struct CTAppData *ad) {
    struct te *te = ad->ad_CurTE;
    if (!te) return 0;
    LONG y = 0;
    if (ad->ad_ViewScrolled) y = te->teTopValPtr ? tei_PixelToDocY(te, *te->teTopValPtr) : 0;
    else if (te->te_CaretFrom.Line) y = te->te_CaretFrom.Line->tlYOff;
    // the position within its page
    if (te->te_PageHeight > 0) y %= te->te_PageHeight;
    return y;
}

LONG bar_GetStatusX(struct CTAppData *ad) {
    struct te *te = ad->ad_CurTE;
    if (!te || te->te_XDpi == 0) return 0;
    const LONG offset = te->teLftValPtr ? *te->teLftValPtr : 0;
    const LONG x = ad->ad_ViewScrolled ? offset : te->te_CaretFrom.cx + offset - te->teRect[0];
    return LONG(QUAD(x) * 720 / te->te_XDpi);
}

LONG bar_GetTopPage(struct CTAppData *ad) {
    struct te *te = ad->ad_CurTE;
    if (!te || !te->teTopValPtr) return firstPage(ad);
    return pageOf(ad, te, *te->teTopValPtr);
}

LONG bar_GetCaretPage(struct CTAppData *ad, LONG which) {
    struct te *te = ad->ad_CurTE;
    if (!te || !te->teTopValPtr) return firstPage(ad);
    const LONG top = *te->teTopValPtr;
    LONG y = top;
    if (which == 0) {
        if (!ad->ad_ViewScrolled && te->te_CaretFrom.Line) y = pixelOf(te, te->te_CaretFrom.Line->tlYOff);
    } else {
        y = top + (te->teDspHtPtr ? *te->teDspHtPtr : 0) - 1;
        if (struct TextLine *l = lastLine(te)) {
            const LONG lastY = pixelOf(te, l->tlYOff);
            if (lastY < y) y = lastY;
        }
    }
    return pageOf(ad, te, y);
}

void bar_TrimNumber(STRPTR text, BOOL comma, LONG decimals) {
    const char mark = comma ? ',' : '.';
    for (char *p = reinterpret_cast<char *>(text); *p; p++) {
        if (*p != mark) continue;
        for (LONG n = 0; n < decimals; n++)
            if (!p[1 + n]) return;
        p[1 + decimals] = 0;
        return;
    }
}

CONST_STRPTR bar_UnitSuffix(LONG unit) {
    switch (unit) {
    case 1: return "cm.";
    case 2: return "pc.";
    default: return "in.";
    }
}
