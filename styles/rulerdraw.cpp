// The rulers' drawing: the frames (flat or bevelled), the corner box, the scale's ticks walked by their spacings
// with one drift correction per major interval, and the numbers rendered once into the label bitmap and copied
// with clipping.
#include "styles/rulers.h"

#include "app/shared.h"
#include "app/window.h"
#include "pending/styles.h"
#include "styles/markers.h"
#include "plat/calllog.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "text/te.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Paints the two rulers into the window. rul_DrawRulers goes from the corner to the horizontal and
// then the vertical ruler; each ruler paints its ground and frame, then hands R to its scale
// function, which clips ticks and numbers to it. ad_RulerMode 1 shows both rulers, 2 none, another
// value the horizontal one alone. The tick patterns in ad_Rulers must have been computed before,
// or no scale appears. The label bitmap made by rul_InitRulerBitmap belongs to the document until
// rul_FreeRulers; without it the ticks are still drawn, but no numbers.
constexpr LONG kLabelW = 64, kLabelH = 32;

struct CTAppData *docOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// Without a DrawInfo the index itself serves as the pen number.
ULONG pen(struct WinContext *wc, int which) { return wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[which] : ULONG(which); }

bool bevelled(const struct CTAppData *ad) { return ad->ad_Prefs.dp_DispPrefs.dsp_RulerStyle == 1; }
bool tabStrip(const struct CTAppData *ad) { return ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs != 0; }

LONG value(const LONG *p) { return p ? *p : 0; }

// Edges are inclusive. Callers pass the result of clipping unchecked, so a reversed box means
// nothing is left to paint.
void fill(struct RastPort *rp, ULONG p, LONG l, LONG t, LONG r, LONG b) {
    if (l > r || t > b) return;
    SetAPen(rp, p);
    RectFill(rp, l, t, r, b);
}
// Ends must be given left to right and top to bottom; a reversed line counts as clipped away and
// is dropped.
void line(struct RastPort *rp, ULONG p, LONG x0, LONG y0, LONG x1, LONG y1) {
    if (x0 > x1 || y0 > y1) return;
    SetAPen(rp, p);
    Move(rp, x0, y0);
    Draw(rp, x1, y1);
}

// The shared ruler font comes first, then the window's own; the result can be null.
struct TextFont *rulerFont(struct WinContext *wc) {
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    if (shared && shared->as_RulerFont) return shared->as_RulerFont;
    return wc->wc_Window && wc->wc_Window->RPort ? wc->wc_Window->RPort->Font : nullptr;
}

// A label: rendered at the bitmap's left, its columns [from, to] (window x) copied to the window at left, top,
// its rows [rowFrom, rowTo] (window y) likewise. Longer than the bitmap: cut.
struct Label {
    struct WinContext *wc;
    struct CTAppData *ad;
    struct RastPort *win;
    // The caller's text must hold 16 bytes. Without a font the width is 0, which the scale walks
    // take as "no label".
    LONG width(LONG n, char *text, ULONG &len) {
        std::snprintf(text, 16, "%ld", long(n));
        len = ULONG(std::strlen(text));
        struct RastPort *rp = ad->ad_RulerRast;
        return rp && rp->Font ? TextLength(rp, text, len) : 0;
    }
    LONG height() const {
        struct RastPort *rp = ad->ad_RulerRast;
        return rp && rp->Font ? std::min<LONG>(rp->TxHeight, kLabelH) : 0;
    }
    void draw(const char *text, ULONG len, LONG w, LONG left, LONG top, LONG x0, LONG x1, LONG y0, LONG y1) {
        struct RastPort *rp = ad->ad_RulerRast;
        if (!rp || !rp->Font || !ad->ad_RulerBitMap) return;
        w = std::min(w, kLabelW);
        const LONG h = height();
        SetAPen(rp, pen(wc, 3));
        SetBPen(rp, pen(wc, 0));
        SetDrMd(rp, JAM2);
        // One bitmap serves each label in turn, so the last number is wiped first; otherwise a
        // short number would keep the tail of a longer one.
        fill(rp, pen(wc, 0), 0, 0, kLabelW - 1, kLabelH - 1);
        SetAPen(rp, pen(wc, 3));
        Move(rp, 0, rp->TxBaseline);
        Text(rp, text, len);
        // The visible part is the overlap of label and limits, and the source offset moves along
        // with it: a label 12 wide at left 98 with x0 = 100 is copied from bitmap column 2, 10
        // columns wide, to window column 100.
        const LONG l = std::max(left, x0), r = std::min(left + w - 1, x1);
        const LONG t = std::max(top, y0), b = std::min(top + h - 1, y1);
        if (l > r || t > b) return;
        BltBitMapRastPort(ad->ad_RulerBitMap, l - left, t - top, win, l, t, r - l + 1, b - t + 1, 0xC0);
    }
};

// a box the window's layout has made (a window without one has all boxes 0)
bool laidOut(const struct WinBox &b) { return b.wb_Right > b.wb_Left && b.wb_Bottom > b.wb_Top; }

// A scale needs a positive length, at least one tick and at least one spacing that moves the walk
// forward. The scale functions test this before they index the tick arrays with count - 1.
bool drawable(const struct RulerScale &rs) {
    if (rs.rs_Scale <= 0 || rs.rs_TickCount <= 0) return false;
    for (WORD k = 0; k < rs.rs_TickCount; k++)
        if (rs.rs_Spacings[k] > 0) return true;
    return false;
}

}  // namespace

struct te *rul_PageTE(struct CTAppData *ad) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    // A story with an owner has the rulers measure the owner's page, so page size and scroll
    // position are read from there.
    if (te && (te->te_Flags & TEF_STORY) && te->te_Owner) te = te->te_Owner;
    return te;
}

UWORD rul_InitRulerBitmap(struct WinContext *wc, struct CTAppData *ad) {
    if (!wc || !ad) return 0;
    struct Window *w = wc->wc_Window;
    const struct BitMap *friendMap = w && w->RPort ? w->RPort->BitMap : nullptr;
    // Depth follows the window's bitmap, which is also the friend for the allocation; with no
    // window bitmap it is 8.
    const ULONG depth = friendMap ? GetBitMapAttr(friendMap, BMA_DEPTH) : 8;
    struct BitMap *bm = AllocBitMap(kLabelW, kLabelH, depth, BMF_CLEAR, friendMap);
    if (!bm) return 0;
    auto *rp = static_cast<struct RastPort *>(AllocVec(sizeof(struct RastPort), MEMF_CLEAR));
    if (!rp) return FreeBitMap(bm), UWORD(0);
    InitRastPort(rp);
    rp->BitMap = bm;
    if (struct TextFont *font = rulerFont(wc)) SetFont(rp, font);
    SetDrMd(rp, JAM1);
    // The document gets both pointers only once both allocations have succeeded, so a 0 result
    // leaves its fields as they were.
    ad->ad_RulerBitMap = bm;
    ad->ad_RulerRast = rp;
    return 1;
}

void rul_FreeRulers(struct WinContext *, struct CTAppData *ad) {
    if (!ad) return;
    // The RastPort goes before the bitmap it points to. Both fields are cleared, so a second call
    // finds nothing to free.
    if (ad->ad_RulerRast) {
        DeinitRastPort(ad->ad_RulerRast);
        FreeVec(ad->ad_RulerRast);
        ad->ad_RulerRast = nullptr;
    }
    if (ad->ad_RulerBitMap) {
        // The blitter may still be working on the bitmap from an earlier clear or copy; its memory
        // must not be freed until that ends.
        WaitBlit();
        FreeBitMap(ad->ad_RulerBitMap);
        ad->ad_RulerBitMap = nullptr;
    }
}

void rul_DrawHorizScale(struct WinContext *wc, const struct WinBox *R) {
    struct CTAppData *ad = docOf(wc);
    if (!ad || !R || !wc->wc_Window || !wc->wc_Window->RPort) return;
    const struct DisplayLayout &dl = ad->ad_Layout;
    // the markers first, in the columns asked for
    struct WinBox marks = dl.dl_HRulerMarkBox;
    // Only the columns are cut to R; the markers keep the full height of their box. They are drawn
    // even when the scale below turns out not to be drawable.
    marks.wb_Left = std::max(marks.wb_Left, R->wb_Left);
    marks.wb_Right = std::min(marks.wb_Right, R->wb_Right);
    if (marks.wb_Left <= marks.wb_Right) bp_DrawRulerMarkers(wc, ad, &marks);

    struct te *te = rul_PageTE(ad);
    const struct RulerScale &rs = ad->ad_Rulers[0];
    if (!te || !drawable(rs)) return;
    const struct WinBox &box = dl.dl_HRulerScaleBox;
    LONG x0, x1;
    // Bevelled, the scale starts at its box and ends with the page or the box; flat without tab
    // strip it runs on to R's right edge; flat with tab strip it starts at the edit box and ends
    // with the page.
    if (bevelled(ad)) x0 = box.wb_Left, x1 = std::min<LONG>(x0 + te->tePageWdSPix, box.wb_Right);
    else if (!tabStrip(ad)) x0 = box.wb_Left, x1 = R->wb_Right;
    else x0 = dl.dl_EditBox.wb_Left, x1 = x0 + te->tePageWdSPix;
    // The scroll offset moves the zero point after the right end was settled, so the end does not
    // shift with it.
    x0 -= value(te->teLftValPtr);
    x1 = std::min<LONG>(x1, R->wb_Right);
    const LONG xl = std::max<LONG>(R->wb_Left, x0);
    if (xl > x1) return;

    // A copy of the RastPort: pen and mode changes made here do not reach the window's own.
    struct RastPort rp = *wc->wc_Window->RPort;
    SetDrMd(&rp, JAM1);
    const ULONG ink = pen(wc, 3);
    const WORD count = rs.rs_TickCount;
    const LONG y0 = dl.dl_HRulerMarkBox.wb_Bottom;
    if (!bevelled(ad) && tabStrip(ad) && x0 >= xl && x0 <= x1) line(&rp, ink, x0, y0, x0, y0 + rs.rs_Lengths[count - 1]);

    Label label {wc, ad, &rp};
    const LONG labelTop = y0 + (wc->wc_GUI.gui_Interlaced ? 4 : 3);
    // x is the current tick, acc the exact end of the current major interval in thousandths of a
    // pixel from x0, n the interval's number and k the tick within it.
    LONG x = x0 + rs.rs_Spacings[0], acc = rs.rs_Scale, n = 0;
    WORD k = 0;
    for (;;) {
        // At k == 0 the walk may not stop yet: the interval's number stands left of its first tick
        // and can still reach into the range. The breaks below end the walk after that.
        if (x > x1 && k != 0) break;
        if (k == 0) {
            char text[16];
            ULONG len = 0;
            const LONG w = label.width(n * rs.rs_LabelStep, text, len);
            const LONG left = (x - rs.rs_Spacings[0]) + 2;
            if (w > 0 && left <= x1 && left + std::min(w, kLabelW) - 1 >= xl) {
                label.draw(text, len, w, left, labelTop, xl, x1, box.wb_Top, box.wb_Bottom);
                if (x > x1) break;
            } else if (x > x1) break;
            n++;
        }
        if (k == count - 1) {
            // Spacings are whole pixels, so each major tick is pulled to its exact place. With
            // rs_Scale 56692 the spacings add up to 56: the first major tick stays at 56, the
            // second would fall at 112 but 113384 - 112000 gives 1 more, so it lands on 113. The
            // error stays below a pixel instead of growing along the ruler.
            x += (acc - (x - x0) * 1000) / 1000;
            acc += rs.rs_Scale;
        }
        if (x >= xl && x <= x1) line(&rp, ink, x, y0, x, y0 + rs.rs_Lengths[k]);
        k = WORD((k + 1) % count);
        x += rs.rs_Spacings[k];
    }
}

void rul_DrawVertScale(struct WinContext *wc, const struct WinBox *R) {
    struct CTAppData *ad = docOf(wc);
    if (!ad || !R || !wc->wc_Window || !wc->wc_Window->RPort) return;
    struct te *te = rul_PageTE(ad);
    const struct RulerScale &rs = ad->ad_Rulers[1];
    const LONG h = te ? te->tePageHtSPix : 0;
    if (!te || h <= 0 || !drawable(rs)) return;
    const struct DisplayLayout &dl = ad->ad_Layout;
    const struct WinBox &box = dl.dl_VRulerBox;
    struct RastPort rp = *wc->wc_Window->RPort;
    SetDrMd(&rp, JAM1);
    const ULONG ink = pen(wc, 3);
    const WORD count = rs.rs_TickCount;
    const LONG origin = (bevelled(ad) || !tabStrip(ad)) ? box.wb_Top : dl.dl_EditBox.wb_Top;
    const LONG scroll = value(te->teTopValPtr);
    // The double remainder keeps the offset within 0 to h - 1 for a negative scroll too: with h =
    // 800, scroll 1700 gives 100 and scroll -50 gives 750. y0 is thus the top of the page that
    // covers the origin, and the loop after it skips pages wholly above R.
    LONG y0 = origin - (((scroll % h) + h) % h);
    while (y0 + h < R->wb_Top) y0 += h;
    LONG next = y0 + h;
    if (!bevelled(ad) && tabStrip(ad) && y0 >= R->wb_Top && y0 <= R->wb_Bottom)
        line(&rp, ink, box.wb_Left, y0, box.wb_Left + rs.rs_Lengths[count - 1], y0);

    Label label {wc, ad, &rp};
    const LONG labelDown = wc->wc_GUI.gui_Interlaced ? 1 : 2;
    LONG y = y0 + rs.rs_Spacings[0], acc = rs.rs_Scale, n = 0;
    WORD k = 0;
    for (;;) {
        // This comes before the exit test, so that a page boundary still inside R gets its line
        // even when the next tick already lies below R. Numbers restart at 0 on each page.
        if (y > next && next <= R->wb_Bottom) {   // the next page: the walk starts again, a line marks the boundary
            y0 = next, next = y0 + h;
            if (y0 >= R->wb_Top) line(&rp, ink, box.wb_Left, y0, box.wb_Right, y0);
            y = y0 + rs.rs_Spacings[0], acc = rs.rs_Scale, n = 0, k = 0;
        }
        // As in the horizontal walk, a first tick below R may still have a number that shows, so
        // the exit waits until that has been tried.
        if (y > R->wb_Bottom && k != 0) break;
        if (k == 0) {
            char text[16];
            ULONG len = 0;
            const LONG w = label.width(n * rs.rs_LabelStep, text, len);
            const LONG top = (y - rs.rs_Spacings[0]) + labelDown;
            if (w > 0 && top <= R->wb_Bottom && top + label.height() - 1 >= R->wb_Top) {
                label.draw(text, len, w, box.wb_Left + 4, top, box.wb_Left, box.wb_Right, R->wb_Top, R->wb_Bottom);
            }
            if (y > R->wb_Bottom) break;
            n++;
        }
        if (k == count - 1) {
            // The same drift correction as in the horizontal scale, measured from the top of the
            // current page.
            y += (acc - (y - y0) * 1000) / 1000;
            acc += rs.rs_Scale;
        }
        // A tick on the boundary or past it is left out; the next page's full-width line takes its
        // place.
        if (y >= R->wb_Top && y <= R->wb_Bottom && y < next)
            line(&rp, ink, box.wb_Left, y, box.wb_Left + rs.rs_Lengths[k], y);
        k = WORD((k + 1) % count);
        y += rs.rs_Spacings[k];
    }
}

// clear asks for the ground to be wiped before the scale is drawn; partial matters for the
// bevelled look alone, where it spares the frame.
void rul_DrawHorizRuler(struct WinContext *wc, struct CTAppData *ad, const struct WinBox *R, WORD clear,
                        WORD partial) {
    rt_ReportCall("rul_DrawHorizRuler", 0, IPTR(wc), IPTR(R), IPTR(partial));
    if (!wc || !ad || !R || ad->ad_RulerMode == 2 || !wc->wc_Window || !wc->wc_Window->RPort) return;
    if (!laidOut(ad->ad_Layout.dl_HRulerScaleBox)) return;
    struct RastPort rp = *wc->wc_Window->RPort;
    SetDrMd(&rp, JAM1);
    const struct DisplayLayout &dl = ad->ad_Layout;
    const struct WinBox &mark = dl.dl_HRulerMarkBox, &scale = dl.dl_HRulerScaleBox;
    const ULONG back = pen(wc, 0), dark = pen(wc, 3), light = pen(wc, 2);
    const LONG l = std::max(R->wb_Left, scale.wb_Left), r = std::min(R->wb_Right, scale.wb_Right);
    if (!bevelled(ad)) {
        if (clear) {
            fill(&rp, back, l, scale.wb_Top, r, scale.wb_Bottom);
            line(&rp, dark, l, scale.wb_Bottom, r, scale.wb_Bottom);
        }
    } else if (!partial) {
        // The frame and the ground are painted whole, whatever R is, but the scale comes back only
        // within R. A call with partial 0 therefore needs an R that covers the whole ruler, as
        // rul_DrawRulers passes it.
        const struct WinBox &outer = dl.dl_RulerFrameBox;
        fill(&rp, back, outer.wb_Left, outer.wb_Top, outer.wb_Right, outer.wb_Bottom);
        // The bevel lies one pixel outside the marker and scale boxes together, so that clearing
        // the scale box on a partial draw does not touch it.
        const LONG bl = mark.wb_Left - 1, bt = mark.wb_Top - 1, br = scale.wb_Right + 1, bb = scale.wb_Bottom + 1;
        line(&rp, dark, bl, bt, br, bt);
        line(&rp, dark, bl, bt, bl, bb);
        line(&rp, light, bl + 1, bb, br, bb);
        if (tabStrip(ad)) line(&rp, light, br, bt + 1, br, bb);
        line(&rp, dark, outer.wb_Left, outer.wb_Bottom, outer.wb_Right, outer.wb_Bottom);
        fill(&rp, back, scale.wb_Left, scale.wb_Top, scale.wb_Right, scale.wb_Bottom);
    } else if (clear) {
        fill(&rp, back, l, std::max(R->wb_Top, scale.wb_Top), r, std::min(R->wb_Bottom, scale.wb_Bottom));
    }
    rul_DrawHorizScale(wc, R);
}

void rul_DrawVertRuler(struct WinContext *wc, struct CTAppData *ad, const struct WinBox *R, WORD clear,
                       WORD partial) {
    rt_ReportCall("rul_DrawVertRuler", 0, IPTR(wc), IPTR(R), IPTR(partial));
    if (!wc || !ad || !R || ad->ad_RulerMode != 1 || !wc->wc_Window || !wc->wc_Window->RPort) return;
    if (!laidOut(ad->ad_Layout.dl_VRulerBox)) return;
    struct RastPort rp = *wc->wc_Window->RPort;
    SetDrMd(&rp, JAM1);
    const struct WinBox &box = ad->ad_Layout.dl_VRulerBox;
    const ULONG back = pen(wc, 0), dark = pen(wc, 3), light = pen(wc, 2);
    const LONG t = std::max(R->wb_Top, box.wb_Top), b = std::min(R->wb_Bottom, box.wb_Bottom);
    struct te *te = rul_PageTE(ad);
    const bool noScale = !te || te->tePageHtSPix <= 0;
    if (!bevelled(ad)) {
        // With no page height the ground is wiped even if clear is 0, since no scale will follow
        // and old ticks would remain.
        if (clear || noScale) {
            fill(&rp, back, box.wb_Left, t, box.wb_Right, b);
            line(&rp, dark, box.wb_Right, t, box.wb_Right, b);
        }
    } else if (!partial) {
        const struct WinBox &outer = ad->ad_Layout.dl_VRulerFrameBox;
        fill(&rp, back, outer.wb_Left, outer.wb_Top, outer.wb_Right, outer.wb_Bottom);
        const LONG bl = box.wb_Left - 1, bt = box.wb_Top - 1, br = box.wb_Right + 1, bb = box.wb_Bottom + 1;
        line(&rp, dark, bl, bt, br, bt);
        line(&rp, dark, bl, bt, bl, bb);
        line(&rp, light, br, bt + 1, br, bb);
        if (tabStrip(ad)) line(&rp, light, bl + 1, bb, br, bb);
        line(&rp, dark, outer.wb_Right, outer.wb_Top, outer.wb_Right, outer.wb_Bottom);
        fill(&rp, back, box.wb_Left, box.wb_Top, box.wb_Right, box.wb_Bottom);
    } else {
        // Unlike the horizontal ruler, a partial bevelled draw wipes its rows here without asking
        // clear.
        fill(&rp, back, box.wb_Left, t, box.wb_Right, b);
    }
    if (noScale) return;   // no page height: the ruler stays clear
    rul_DrawVertScale(wc, R);
}

void rul_DrawCorner(struct WinContext *wc, struct CTAppData *ad, struct RastPort *rp) {
    if (!wc || !ad || !rp || ad->ad_RulerMode != 1 || !laidOut(ad->ad_Layout.dl_VRulerBox)) return;
    const struct DisplayLayout &dl = ad->ad_Layout;
    const ULONG back = pen(wc, 0), dark = pen(wc, 3);
    // Bevelled, the corner is plain ground: the area left of the horizontal frame and above the
    // vertical one.
    if (bevelled(ad)) {
        fill(rp, back, dl.dl_VRulerFrameBox.wb_Left, dl.dl_RulerFrameBox.wb_Top, dl.dl_RulerFrameBox.wb_Left - 1,
             dl.dl_VRulerFrameBox.wb_Top - 1);
        return;
    }
    const LONG left = dl.dl_VRulerBox.wb_Left, right = dl.dl_HRulerMarkBox.wb_Left - 1;
    const LONG top = dl.dl_HRulerMarkBox.wb_Top, bottom = dl.dl_HRulerScaleBox.wb_Bottom;
    // The fill stops one pixel short of the right and bottom edges, where the two dark lines go.
    fill(rp, back, left, top, right - 1, bottom - 1);
    line(rp, dark, right, top, right, bottom);
    line(rp, dark, left, bottom, right, bottom);
    if (!wc->wc_GUI.gui_Interlaced) line(rp, dark, right - 1, top, right - 1, bottom);
}

void rul_DrawRulers(struct WinContext *wc, struct CTAppData *ad) {
    rt_ReportCall("rul_DrawRulers", 0, IPTR(wc), IPTR(ad), 0);
    if (!wc || !ad) return;
    struct te *te = rul_PageTE(ad);
    // Under a redraw lock nothing is touched, not even the stored marker position, so a mark still
    // on screen can be erased later.
    if (te && te->te_RedrawLock) return;
    // -1 makes rul_EraseCaretMarks do nothing. Since marks are drawn in complement, erasing one
    // that has already been painted over would draw it anew.
    ad->ad_RulerMarkerX = -1;   // the marks are drawn over
    if (!wc->wc_Window || !wc->wc_Window->RPort) return;
    const struct DisplayLayout &dl = ad->ad_Layout;
    if (ad->ad_RulerMode == 1) {
        struct RastPort rp = *wc->wc_Window->RPort;
        SetDrMd(&rp, JAM1);
        rul_DrawCorner(wc, ad, &rp);
    }
    if (ad->ad_RulerMode != 2) {
        // The scale box stretched up to the top of the marker box, so that R covers both bands.
        struct WinBox whole = dl.dl_HRulerScaleBox;
        whole.wb_Top = dl.dl_HRulerMarkBox.wb_Top;
        rul_DrawHorizRuler(wc, ad, &whole, 1, 0);
    }
    if (ad->ad_RulerMode == 1) rul_DrawVertRuler(wc, ad, &dl.dl_VRulerBox, 1, 0);
}
