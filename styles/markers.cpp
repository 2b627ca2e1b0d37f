// The marker strip: the caret paragraph's left, first-line and right indents, its hot zone and its tab stops,
// each image centred on its window x and cut to the columns being drawn.
#include "styles/markers.h"

#include "app/shared.h"
#include "app/window.h"
#include "plat/calllog.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "prefs/records.h"
#include "styles/formats.h"
#include "styles/rulers.h"
#include "text/te.h"
#include "text/textmodel.h"

#include <algorithm>

namespace {

// Without a DrawInfo the pen's index itself serves as the pen number.
ULONG pen(struct WinContext *wc, int which) { return wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[which] : ULONG(which); }

// Null when the image set cannot be used: bp_DrawRulerMarkers then leaves the strip empty and
// bp_HitMarker falls back to a width of 16.
const struct IconImageSet *images(struct WinContext *wc) {
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    if (!shared || !shared->as_IconImages.ImgPixels || shared->as_IconImages.ImgWords < 1) return nullptr;
    return &shared->as_IconImages;
}

// Image kind's first plane at window left, top, its columns cut to [from, to].
void blit(struct RastPort *rp, const struct IconImageSet &set, WORD kind, LONG left, LONG top, LONG from, LONG to) {
    if (kind < 0 || kind >= set.ImgCount) return;
    // An image 16 wide at left 95, cut to 100..300, gives l = 100 and r = 110: 11 columns, read
    // from bit 5 of each source row.
    const LONG l = std::max(left, from), r = std::min(left + LONG(set.ImgWidth) - 1, to);
    if (l > r) return;
    const UWORD planes = std::max<UWORD>(1, set.ImgPlanes);
    // The planes lie interleaved row by row, so the step to the next row of the first plane spans
    // the rows of all planes. With one word, two planes and a height of 10 the modulo is 4 bytes
    // and image 3 starts at byte 120.
    const LONG modulo = LONG(set.ImgWords) * planes * 2;
    const IPTR offset = IPTR(kind) * set.ImgHeight * set.ImgWords * planes * 2;
    BltTemplate(reinterpret_cast<const UBYTE *>(set.ImgPixels) + offset, l - left, modulo, rp, l, top, r - l + 1,
                set.ImgHeight);
}

}  // namespace

WORD bp_TabMarkerImage(const struct TabStop *tab) {
    if (!tab) return 0;
    switch (tab->ts_Kind) {
    case TABK_LEFT: return 8;
    case TABK_RIGHT: return 9;
    case TABK_CENTER: return 10;
    case TABK_DECIMAL: return 11;
    default: return 0;
    }
}

// Takes the column of the caret's line, or column 0 when there is no line or its number would run
// past the edge arrays. Without a text both edges are 0. Either result pointer may be null.
void bp_ColumnEdges(struct CTAppData *ad, LONG *left, LONG *right) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    LONG l = 0, r = 0;
    if (te) {
        const struct TextLine *line = te->te_CaretFrom.Line;
        const UWORD col = line && line->tlColumn < TE_MAXCOLUMNS ? line->tlColumn : 0;
        l = te->te_ColLeft[col], r = te->te_ColRight[col];
    }
    if (left) *left = l;
    if (right) *right = r;
}

// Turns a position p into a window x; ad must not be null. In the page's text the scroll offset is
// taken off: base 40, scroll 100 and 250 pixels for p give 190.
LONG bp_MarkerX(struct CTAppData *ad, LONG p) {
    struct te *te = ad->ad_CurTE, *page = rul_PageTE(ad);
    if (!te || !page) return 0;
    const struct DisplayLayout &dl = ad->ad_Layout;
    const LONG base = ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs ? dl.dl_EditBox.wb_Left : dl.dl_HRulerMarkBox.wb_Left;
    const LONG units = tei_UnitsToPixelsX(te, p);
    // a story's frame: its own offset from the page's text, not scrolled
    if (te != page) return base + (te->teRect[0] - page->teRect[0]) + units;
    return base - (page->teLftValPtr ? *page->teLftValPtr : 0) + units;
}

WORD bp_HitMarker(struct WinContext *wc, struct CTAppData *ad, LONG x, LONG px, LONG py, WORD anyHeight,
                  LONG *left, LONG *right) {
    const struct IconImageSet *set = wc ? images(wc) : nullptr;
    const LONG w = set ? set->ImgWidth : 16;
    // The hit range is half open: a width of 16 around x = 100 takes in 92 to 107. It is handed
    // back even when ad is null.
    const LONG l = x - w / 2, r = l + w;   // the drawn place
    if (left) *left = l;
    if (right) *right = r;
    if (!ad) return 0;
    const struct WinBox &strip = ad->ad_Layout.dl_HRulerMarkBox;
    const LONG height = strip.wb_Bottom - strip.wb_Top + 1;
    // Unless anyHeight is set, the point must lie below the strip's middle: for a strip from 20 to
    // 39, py must be above 30.
    return WORD(l <= px && px < r && (anyHeight || py > strip.wb_Top + height / 2));
}

void bp_DrawRulerMarkers(struct WinContext *wc, struct CTAppData *ad, const struct WinBox *R) {
    rt_ReportCall("bp_DrawRulerMarkers", 0, IPTR(wc), IPTR(ad), IPTR(R));
    if (!wc || !ad || !R || ad->ad_RulerMode == 2 || !wc->wc_Window || !wc->wc_Window->RPort) return;
    const struct WinBox &strip = ad->ad_Layout.dl_HRulerMarkBox;
    if (strip.wb_Right <= strip.wb_Left || strip.wb_Bottom <= strip.wb_Top) return;   // no strip laid out
    const LONG from = std::max(R->wb_Left, strip.wb_Left), to = std::min(R->wb_Right, strip.wb_Right);
    if (from > to) return;
    // The pen and mode changes go to a copy, so the window's own RastPort keeps its settings.
    struct RastPort rp = *wc->wc_Window->RPort;
    SetDrMd(&rp, JAM1);
    SetAPen(&rp, pen(wc, 0));
    // The background and the bottom line are drawn before the paragraph is looked up, so old
    // markers vanish even when there is nothing new to draw.
    RectFill(&rp, from, strip.wb_Top, to, strip.wb_Bottom);
    SetAPen(&rp, pen(wc, 3));
    Move(&rp, from, strip.wb_Bottom);
    Draw(&rp, to, strip.wb_Bottom);

    struct TextPara *para = pf_CurrentPara(ad, nullptr);
    const struct IconImageSet *set = images(wc);
    if (!para || !set || !ad->ad_CurTE) return;
    LONG colL = 0, colR = 0;
    bp_ColumnEdges(ad, &colL, &colR);
    struct te *page = rul_PageTE(ad);
    const LONG origin = bp_MarkerX(ad, 0);
    // In the page's text nothing is drawn left of position 0, which moves left as the page
    // scrolls; in a story's frame the strip's own edge is the limit.
    const LONG visible = std::max(from, page == ad->ad_CurTE ? origin : from);
    // With the bottom line at 39 and images 12 high, top is 27 and the last image row is 38, just
    // above the line. Interlaced, the image sits one row lower.
    const LONG top = strip.wb_Bottom - set->ImgHeight + (wc->wc_GUI.gui_Interlaced ? 1 : 0);
    SetAPen(&rp, pen(wc, 1));
    SetDrMd(&rp, JAM1);
    auto draw = [&](WORD kind, LONG p) {
        if (p < 0) return;   // a negative place is not drawn
        blit(&rp, *set, kind, bp_MarkerX(ad, p) - set->ImgWidth / 2, top, visible, to);
    };
    draw(MK_INDENT, para->tpLeft + colL);
    draw(MK_FIRST, para->tpFirst + colL);
    // Right indent and hot zone count leftwards from the column's right edge: an edge of 5000,
    // indent of 300 and zone of 200 give 4700 and 4500.
    draw(MK_RIGHT, colR - para->tpRight);
    draw(MK_HOTZONE, colR - para->tpRight - para->tpHotZone);
    const auto *tabs = reinterpret_cast<const struct TabStop *>(para->tpTabs.Data);
    for (LONG i = 0; tabs && i < TS_COUNT(para); i++) draw(bp_TabMarkerImage(&tabs[i]), tabs[i].ts_Pos + colL);
    // The blitter works on while the program continues; this waits until the last image is out.
    WaitBlit();
}
