// Drawing the tab strip on its own raster ports: the background, the page frame with its 3-D edges, the tabs
// as rounded outlines (shine on the left and top, shadow on the right), their labels, the highlighted tab open
// towards the frame and a pressed tab filled in the pressed pen.
#include "ptabint.h"
#include "app/window.h"
#include "app/loctables.h"
#include "sections/section.h"
#include "../secintern.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct Pens {
    ULONG back, shine, shadow, text, pressed;
};

// The window shows a row (the options as they are now, not as last laid out) and has something to draw on.
bool drawable(struct PageTabs *t) {
    const auto *ad = static_cast<const struct CTAppData *>(t->pt_Data);
    const bool shown = ad && (ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs & (PTAB_SHOW_PAGES | PTAB_SHOW_SECTIONS));
    return shown && t->pt_Window && t->pt_Window->wc_Window && t->pt_Window->wc_Window->RPort && t->pt_PageRP &&
           t->pt_PageRP->BitMap;
}

Pens pensOf(struct PageTabs *t) {
    const struct PenInfo *pi = t->pt_Window->wc_DrawInfo;
    if (!pi) return {ULONG(t->pt_BackPen), 2, 1, 1, 3};
    // the window's pens are the shell's standard pens (their own order), the labels in its text pen
    return {ULONG(t->pt_BackPen), pi->pi_StdPens[STDPEN_SHINE], pi->pi_StdPens[STDPEN_SHADOW],
            pi->pi_StdPens[STDPEN_TEXT], pi->pi_StdPens[STDPEN_FILL]};
}

void fill(struct RastPort *rp, ULONG pen, LONG l, LONG t, LONG r, LONG b) {
    if (r < l || b < t) return;
    SetAPen(rp, pen);
    RectFill(rp, l, t, r, b);
}

// Every edge of the strip is straight across or down: filled as a one-pixel rectangle, which costs a span a
// row where a drawn line costs a step a pixel.
void line(struct RastPort *rp, ULONG pen, LONG x0, LONG y0, LONG x1, LONG y1) {
    SetAPen(rp, pen);
    if (x0 == x1 || y0 == y1) {
        RectFill(rp, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        return;
    }
    Move(rp, x0, y0);
    Draw(rp, x1, y1);
}

void label(struct RastPort *rp, ULONG pen, const char *text, const struct WinBox &b, LONG baseline) {
    const ULONG n = ULONG(std::strlen(text));
    if (!n) return;
    const auto *s = reinterpret_cast<CONST_STRPTR>(text);
    const LONG w = TextLength(rp, s, n);
    SetAPen(rp, pen);
    SetDrMd(rp, JAM1);
    Move(rp, (b.wb_Left + b.wb_Right + 1 - w) / 2, baseline);
    Text(rp, s, n);
}

// The highlighted section tab, filled as a polygon over a temporary raster of its size.
void fillSectionTab(struct RastPort *rp, ULONG pen, const struct WinBox &b) {
    const ULONG w = ULONG(b.wb_Right - b.wb_Left + 1 + 15) & ~15UL, h = ULONG(b.wb_Bottom - b.wb_Top + 1);
    PLANEPTR plane = AllocRaster(w, h);
    if (!plane) {
        fill(rp, pen, b.wb_Left + 1, b.wb_Top, b.wb_Right - 1, b.wb_Bottom - 1);
        return;
    }
    struct TmpRas tmp;
    struct AreaInfo area;
    UBYTE vectors[5 * 8] = {};
    InitTmpRas(&tmp, plane, LONG(RASSIZE(w, h)));
    InitArea(&area, vectors, 8);
    struct TmpRas *oldTmp = rp->TmpRas;
    struct AreaInfo *oldArea = rp->AreaInfo;
    rp->TmpRas = &tmp;
    rp->AreaInfo = &area;
    SetAPen(rp, pen);
    AreaMove(rp, b.wb_Left + 1, b.wb_Top);
    AreaDraw(rp, b.wb_Right - 1, b.wb_Top);
    AreaDraw(rp, b.wb_Right - 1, b.wb_Bottom - 2);
    AreaDraw(rp, b.wb_Right - 2, b.wb_Bottom - 1);
    AreaDraw(rp, b.wb_Left + 2, b.wb_Bottom - 1);
    AreaDraw(rp, b.wb_Left + 1, b.wb_Bottom - 2);
    AreaEnd(rp);
    WaitBlit();
    rp->TmpRas = oldTmp;
    rp->AreaInfo = oldArea;
    FreeRaster(plane, w, h);
}

void drawFrame(struct PageTabs *t, const Pens &p) {
    struct RastPort *rp = t->pt_PageRP;
    const struct WinBox &f = t->pt_FrameBox;
    line(rp, p.shine, f.wb_Left, f.wb_Bottom, f.wb_Left, f.wb_Top);
    line(rp, p.shine, f.wb_Left, f.wb_Top, f.wb_Right, f.wb_Top);
    line(rp, p.shadow, f.wb_Right, f.wb_Top + 1, f.wb_Right, f.wb_Bottom);
    line(rp, p.shadow, f.wb_Left + 1, f.wb_Bottom, f.wb_Right, f.wb_Bottom);
    // the four edge rectangles between the frame and the view
    fill(rp, p.back, f.wb_Left + 1, f.wb_Top + 1, f.wb_Right - 1, f.wb_Top + 4);
    fill(rp, p.back, f.wb_Left + 1, f.wb_Bottom - 4, f.wb_Right - 1, f.wb_Bottom - 1);
    fill(rp, p.back, f.wb_Left + 1, f.wb_Top + 5, f.wb_Left + 4, f.wb_Bottom - 5);
    fill(rp, p.back, f.wb_Right - 4, f.wb_Top + 5, f.wb_Right - 1, f.wb_Bottom - 5);
}

} // namespace

void ptab_SectionLabel(struct PageTabs *t, WORD index, char *out, LONG size) {
    out[0] = 0;
    const struct SectionTabNode &n = t->pt_SectionTabs[index];
    auto *ad = static_cast<struct CTAppData *>(t->pt_Data);
    struct Section *sec = nullptr;
    WORD at = 0;
    for (struct Node *nd = ad->ad_Sections.lh_Head; nd && nd->ln_Succ; nd = nd->ln_Succ, at++)
        if (at == n.stn_Section) sec = sect_OfNode(nd);
    char text[PTAB_LABELSIZE] = {};
    const auto key = reinterpret_cast<CONST_STRPTR>("L");
    if (n.stn_Plus) {
        CONST_STRPTR s = GetTableString(PageTabStrings, key, 9);
        std::snprintf(text, sizeof text, "%s", s ? reinterpret_cast<const char *>(s) : "+");
    } else if (!sec) {
        return;
    } else if (t->pt_LabelMode == 0) {
        std::snprintf(text, sizeof text, "%s", sec->sec_Name);
    } else if (sec->sec_Type == 5) {
        std::snprintf(text, sizeof text, "%ld", long(sec->sec_Number) + 1);
    } else if (sec->sec_Type <= 8) {
        CONST_STRPTR s = GetTableString(PageTabStrings, key, sec->sec_Type);
        std::snprintf(text, sizeof text, "%s", s ? reinterpret_cast<const char *>(s) : "");
    }
    ptab_FitLabel(t->pt_SectionRP, reinterpret_cast<CONST_STRPTR>(text), WORD(t->pt_SectionTabWidth - 7), out, size);
}

namespace {

WORD sectionFirstPage(struct PageTabs *t) {
    auto *ad = static_cast<struct CTAppData *>(t->pt_Data);
    WORD first = 0;
    sect_PageRange(ad, ad->ad_CurSectionIndex, &first, nullptr);
    return first;
}

// One page tab; `first` is the section's first page number; on a cleared row the tab's box is not cleared
// again.
void drawPageTab(struct PageTabs *t, WORD index, const Pens &p, WORD first, bool cleared) {
    struct RastPort *rp = t->pt_PageRP;
    const struct PageTabNode &n = t->pt_PageTabs[index];
    const struct WinBox &b = n.ptn_Box;
    const bool current = index == t->pt_CurPageTab, pressed = index == t->pt_PressedPageTab;
    if (!cleared) fill(rp, p.back, b.wb_Left, b.wb_Top, b.wb_Right, b.wb_Bottom);
    line(rp, p.shine, b.wb_Left, b.wb_Bottom, b.wb_Left, b.wb_Top + 2);
    line(rp, p.shine, b.wb_Left + 1, b.wb_Top + 1, b.wb_Left + 1, b.wb_Top + 1);
    line(rp, p.shine, b.wb_Left + 2, b.wb_Top, b.wb_Right - 2, b.wb_Top);
    line(rp, p.shadow, b.wb_Right - 1, b.wb_Top + 1, b.wb_Right - 1, b.wb_Top + 1);
    line(rp, p.shadow, b.wb_Right, b.wb_Top + 2, b.wb_Right, b.wb_Bottom);
    if (pressed) fill(rp, p.pressed, n.ptn_Inner.wb_Left, n.ptn_Inner.wb_Top, n.ptn_Inner.wb_Right, n.ptn_Inner.wb_Bottom);
    // the frame's top edge under the tab: open under the highlighted tab of the front row
    if (n.ptn_Row == 0) {
        const ULONG under = current ? p.back : p.shine;
        line(rp, under, b.wb_Left + 1, t->pt_FrameBox.wb_Top, b.wb_Right - 1, t->pt_FrameBox.wb_Top);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%ld", long(first) + n.ptn_Page);
    ptab_FitLabel(rp, reinterpret_cast<CONST_STRPTR>(text), WORD(t->pt_PageTabWidth - 7), t->pt_Label, PTAB_LABELSIZE);
    label(rp, p.text, t->pt_Label, b, n.ptn_Baseline);
}

// The rows, back rows first, so the front row covers their lower edges like stacked cards.
void drawRows(struct PageTabs *t, bool cleared) {
    const Pens p = pensOf(t);
    const WORD first = sectionFirstPage(t);
    for (WORD i = WORD(t->pt_TabsShown - 1); i >= 0; i--)
        if (i != t->pt_CurPageTab) drawPageTab(t, i, p, first, cleared);
    if (t->pt_CurPageTab >= 0 && t->pt_CurPageTab < t->pt_TabsShown)
        drawPageTab(t, t->pt_CurPageTab, p, first, cleared);
}

} // namespace

void ptab_DrawPageTab(struct PageTabs *t, WORD index) {
    if (!drawable(t) || index < 0 || index >= t->pt_TabsShown) return;
    drawPageTab(t, index, pensOf(t), sectionFirstPage(t), false);
}

void ptab_DrawSectionTab(struct PageTabs *t, WORD index) {
    if (!drawable(t) || index < 0 || index >= t->pt_SectionTabsShown) return;
    const Pens p = pensOf(t);
    struct RastPort *rp = t->pt_SectionRP;
    const struct SectionTabNode &n = t->pt_SectionTabs[index];
    const struct WinBox &b = n.stn_Box;
    const bool current = index == t->pt_CurSectionTab, pressed = index == t->pt_PressedSectionTab;
    if (current) fillSectionTab(rp, p.back, b);
    else fill(rp, p.back, b.wb_Left, b.wb_Top + 1, b.wb_Right, b.wb_Bottom);
    line(rp, p.shine, b.wb_Left, b.wb_Top + 1, b.wb_Left, b.wb_Bottom - 2);
    line(rp, p.shine, b.wb_Left + 1, b.wb_Bottom - 1, b.wb_Left + 1, b.wb_Bottom - 1);
    line(rp, p.shadow, b.wb_Left + 2, b.wb_Bottom, b.wb_Right - 2, b.wb_Bottom);
    line(rp, p.shadow, b.wb_Right - 1, b.wb_Bottom - 1, b.wb_Right - 1, b.wb_Bottom - 1);
    line(rp, p.shadow, b.wb_Right, b.wb_Top + 1, b.wb_Right, b.wb_Bottom - 2);
    if (pressed) fill(rp, p.pressed, n.stn_Inner.wb_Left, n.stn_Inner.wb_Top + 1, n.stn_Inner.wb_Right, n.stn_Inner.wb_Bottom);
    // the frame's bottom edge over the tab: open over the highlighted one
    line(rp, current ? p.back : p.shadow, b.wb_Left + 1, t->pt_FrameBox.wb_Bottom, b.wb_Right - 1,
         t->pt_FrameBox.wb_Bottom);
    ptab_SectionLabel(t, index, t->pt_Label, PTAB_LABELSIZE);
    const struct TextFont *f = rp->Font;
    const LONG fontH = f ? f->tf_YSize : 0, ascent = f ? f->tf_Baseline : 0;
    label(rp, p.text, t->pt_Label, b, b.wb_Top + (t->pt_RowH - fontH) / 2 + ascent);
}

LONG ptab_DrawPageRows(struct PageTabs *t, WORD clear) {
    if (!drawable(t) || !(t->pt_Shows & PTAB_SHOW_PAGES) || t->pt_RowsShown <= 0) return 0;
    if (clear) {
        const Pens p = pensOf(t);
        fill(t->pt_PageRP, p.back, t->pt_Box.wb_Left, t->pt_FrameBox.wb_Top - t->pt_RowsShown * t->pt_RowH,
             t->pt_Box.wb_Right, t->pt_FrameBox.wb_Top - 1);
    }
    drawRows(t, clear);
    return 1;
}

void ptab_DrawSectionRow(struct PageTabs *t) {
    if (!drawable(t) || !(t->pt_Shows & PTAB_SHOW_SECTIONS)) return;
    const Pens p = pensOf(t);
    fill(t->pt_SectionRP, p.back, t->pt_Box.wb_Left, t->pt_FrameBox.wb_Bottom + 1, t->pt_Box.wb_Right,
         t->pt_FrameBox.wb_Bottom + t->pt_RowH);
    line(t->pt_SectionRP, p.shadow, t->pt_FrameBox.wb_Left + 1, t->pt_FrameBox.wb_Bottom, t->pt_FrameBox.wb_Right,
         t->pt_FrameBox.wb_Bottom);
    for (WORD i = 0; i < t->pt_SectionTabsShown; i++)
        if (i != t->pt_CurSectionTab) ptab_DrawSectionTab(t, i);
    ptab_DrawSectionTab(t, t->pt_CurSectionTab);   // in front
}

void ptab_DrawStrip(struct PageTabs *t) {
    if (!drawable(t) || !t->pt_Shows) return;
    const Pens p = pensOf(t);
    struct RastPort *rp = t->pt_PageRP;
    const struct WinBox &b = t->pt_Box, &f = t->pt_FrameBox;
    // the strip's bands around the frame
    fill(rp, p.back, b.wb_Left, b.wb_Top, b.wb_Right, f.wb_Top - 1);
    fill(rp, p.back, b.wb_Left, f.wb_Bottom + 1, b.wb_Right, b.wb_Bottom);
    fill(rp, p.back, b.wb_Left, f.wb_Top, f.wb_Left - 1, f.wb_Bottom);
    fill(rp, p.back, f.wb_Right + 1, f.wb_Top, b.wb_Right, f.wb_Bottom);
    drawFrame(t, p);
    if ((t->pt_Shows & PTAB_SHOW_PAGES) && t->pt_RowsShown > 0) drawRows(t, true);   // on the cleared band
    ptab_DrawSectionRow(t);
}
