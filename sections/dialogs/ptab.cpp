// The section tab strip: its record, its layout in the window's box, following the document, and the clicks.
#include "sections/ptab.h"
#include "ptabint.h"
#include "app/window.h"
#include "app/shared.h"
#include "app/cmd.h"
#include "gui/bar.h"
#include "sections/sections.h"
#include "sections/section.h"
#include "../secintern.h"
#include "text/te.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/exec.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the record of a window's tab strip, places the page and section tabs around the page
// frame, and turns mouse presses into page and section changes. ptab_Create builds the record from
// the window's pool and attaches kOps, the table through which the functions here are reached;
// layout has to run before there are tabs to draw or click. layout takes the strip's box and hands
// back the smaller page box, while refresh and relayout re-read the document and lay the strip out
// again when a count has changed. click remembers the pressed tab until the button is released.
struct CTAppData *dataOf(struct PageTabs *t) { return static_cast<struct CTAppData *>(t->pt_Data); }

// Reads the option as it is now; pt_Shows holds the value of the last layout, and layout compares
// the two to notice that a row was switched on or off.
WORD shows(struct PageTabs *t) {
    return WORD(dataOf(t)->ad_Prefs.dp_DispPrefs.dsp_ClickTabs & (PTAB_SHOW_PAGES | PTAB_SHOW_SECTIONS));
}

// The nodes only grow: a larger array from the window's pool takes the old one's nodes.
template <typename Node> bool grow(struct MemPool *pool, Node *&nodes, WORD &count, LONG want) {
    // The count changes only after a successful allocation, so on failure the old array stays
    // valid and the caller can go on with fewer tabs. Doubling keeps repeated growth rare: with 4
    // nodes, a wish for 5 gives 8.
    if (want <= count) return true;
    const LONG n = std::max<LONG>(want, LONG(count) * 2);
    auto *more = static_cast<Node *>(AllocPoolArray(pool, sizeof(Node), IPTR(n)));
    if (!more) return false;
    if (nodes) {
        std::memcpy(more, nodes, size_t(count) * sizeof(Node));
        FreePoolMem(pool, nodes);
    }
    nodes = more;
    count = WORD(n);
    return true;
}

// A copy of the window's port lets the strip set its own font and pens without disturbing the
// window's. Without a window the port has no bitmap, and the drawing functions then refuse to
// draw.
struct RastPort *newPort(struct MemPool *pool, struct Window *w, struct TextFont *font) {
    auto *rp = static_cast<struct RastPort *>(AllocPoolArray(pool, sizeof(struct RastPort), 1));
    if (!rp) return nullptr;
    if (w && w->RPort) *rp = *w->RPort;
    else InitRastPort(rp);
    if (font) SetFont(rp, font);
    return rp;
}

WORD firstPage(struct PageTabs *t) {
    WORD first = 0;
    sect_PageRange(dataOf(t), dataOf(t)->ad_CurSectionIndex, &first, nullptr);
    return first;
}

// An Exec list ends in a tail node whose ln_Succ is null; the loop stops there without counting
// it.
WORD sectionCount(struct CTAppData *ad) {
    WORD n = 0;
    for (struct Node *nd = ad->ad_Sections.lh_Head; nd && nd->ln_Succ; nd = nd->ln_Succ) n++;
    return n;
}

bool inside(const struct WinBox &b, WORD x, WORD y) {
    return x >= b.wb_Left && x <= b.wb_Right && y >= b.wb_Top && y <= b.wb_Bottom;
}

// The visible page tabs show the pages from the row of the current page on, wrapping to page 0.
void numberPages(struct PageTabs *t) {
    // With 4 tabs a row, 10 pages and current page 6, the front row starts at page 4; 8 tabs then
    // show 4 to 9, 0 and 1, and tab 2 is the current one. ptab_PageRows caps the tabs at the page
    // count, so no page appears twice.
    const WORD per = std::max<WORD>(t->pt_TabsPerRow, 1);
    const WORD cur = t->pt_CurrentPage < 0 ? 0 : t->pt_CurrentPage;
    t->pt_FirstTabPage = WORD(cur - cur % per);
    t->pt_CurPageTab = -1;
    const WORD count = std::max<WORD>(t->pt_PageCount, 1);
    for (WORD i = 0; i < t->pt_TabsShown; i++) {
        struct PageTabNode &n = t->pt_PageTabs[i];
        n.ptn_Page = WORD((t->pt_FirstTabPage + i) % count);
        if (n.ptn_Page == t->pt_CurrentPage) t->pt_CurPageTab = i;
    }
}

// Row 0 stands directly on the frame and later rows go up behind it, each 4 pixels further right.
// With a frame top of 50 and 14-pixel rows, row 0 covers 36 to 49 and row 1 covers 22 to 35. The
// frame box and tab width must be set beforehand.
void placePages(struct PageTabs *t) {
    const WORD per = std::max<WORD>(t->pt_TabsPerRow, 1), rowH = t->pt_RowH;
    const WORD ascent = t->pt_PageRP && t->pt_PageRP->Font ? WORD(t->pt_PageRP->Font->tf_Baseline) : 0;
    const WORD fontH = t->pt_PageRP && t->pt_PageRP->Font ? WORD(t->pt_PageRP->Font->tf_YSize) : 0;
    for (WORD i = 0; i < t->pt_TabsShown; i++) {
        struct PageTabNode &n = t->pt_PageTabs[i];
        n.ptn_Row = WORD(i / per);
        n.ptn_Place = WORD(i % per);
        n.ptn_Box.wb_Left = WORD(t->pt_FrameBox.wb_Left + 4 * n.ptn_Row + n.ptn_Place * t->pt_PageTabWidth);
        n.ptn_Box.wb_Right = WORD(n.ptn_Box.wb_Left + t->pt_PageTabWidth - 1);
        n.ptn_Box.wb_Bottom = WORD(t->pt_FrameBox.wb_Top - 1 - n.ptn_Row * rowH);
        n.ptn_Box.wb_Top = WORD(n.ptn_Box.wb_Bottom - rowH + 1);
        n.ptn_Inner = {WORD(n.ptn_Box.wb_Left + 2), WORD(n.ptn_Box.wb_Top + 2), WORD(n.ptn_Box.wb_Right - 2),
                       WORD(n.ptn_Box.wb_Bottom)};
        n.ptn_Baseline = WORD(n.ptn_Box.wb_Top + (rowH - fontH) / 2 + ascent);
    }
    numberPages(t);
}

// Measures the names in the section port's font, since that is the font they are drawn in, and
// lets ptab_SectionRow choose the labels and the first section.
void layoutSections(struct PageTabs *t) {
    struct CTAppData *ad = dataOf(t);
    const WORD count = sectionCount(ad);
    WORD widest = 0;
    for (struct Node *nd = ad->ad_Sections.lh_Head; nd && nd->ln_Succ; nd = nd->ln_Succ) {
        struct Section *s = sect_OfNode(nd);
        const auto *name = reinterpret_cast<CONST_STRPTR>(s->sec_Name);
        widest = std::max<WORD>(widest, TextLength(t->pt_SectionRP, name, ULONG(std::strlen(s->sec_Name))));
    }
    const WORD e = WORD(t->pt_FrameBox.wb_Right - t->pt_FrameBox.wb_Left + 1);
    struct SectionRow row = {};
    ptab_SectionRow(e, count, widest, t->pt_CurSection, &row);
    WORD shown = row.sr_Shown;
    if (!grow(t->pt_Pool, t->pt_SectionTabs, t->pt_SectionTabCount, shown)) shown = t->pt_SectionTabCount;
    t->pt_LabelMode = row.sr_Mode;
    t->pt_SectionTabWidth = row.sr_TabWidth;
    t->pt_SectionTabsShown = shown;
    t->pt_FirstSection = row.sr_First;
    // This field holds the number of sections, not a tab index; refresh compares it with the list
    // to see whether sections were added or removed.
    t->pt_SectionTab = count;
    t->pt_CurSectionTab = -1;
    const WORD top = WORD(t->pt_FrameBox.wb_Bottom + 1);
    for (WORD i = 0; i < shown; i++) {
        struct SectionTabNode &n = t->pt_SectionTabs[i];
        n.stn_Place = i;
        // In mode 2 the last tab is the plus tab and carries the section that follows the ones
        // shown. With 10 sections, 5 tabs and a first section of 8, the tabs carry 8, 9, 0 and 1,
        // and the plus tab carries 2.
        n.stn_Plus = WORD(row.sr_Mode == 2 && i == shown - 1);
        n.stn_Section = WORD((row.sr_First + i) % std::max<WORD>(count, 1));
        n.stn_Box.wb_Left = WORD(t->pt_FrameBox.wb_Left + i * row.sr_TabWidth);
        // A tab is 7 pixels wider than the step to the next one, so neighbours overlap: from a
        // left edge of 10 with a step of 36, the first covers 10 to 52 and the second starts at
        // 46.
        n.stn_Box.wb_Right = WORD(n.stn_Box.wb_Left + row.sr_TabWidth + 7 - 1);
        // The last tab is stretched to the frame's right edge when less than a tab's width is left
        // over; a negative remainder also gets here and pulls an overhanging tab back in.
        if (i == shown - 1 && t->pt_FrameBox.wb_Right - n.stn_Box.wb_Right < row.sr_TabWidth)
            n.stn_Box.wb_Right = t->pt_FrameBox.wb_Right;
        n.stn_Box.wb_Top = top;
        n.stn_Box.wb_Bottom = WORD(top + t->pt_RowH - 1);
        n.stn_Inner = {WORD(n.stn_Box.wb_Left + 2), top, WORD(n.stn_Box.wb_Right - 2), WORD(n.stn_Box.wb_Bottom - 2)};
        if (!n.stn_Plus && n.stn_Section == t->pt_CurSection) t->pt_CurSectionTab = i;
    }
}

// The box is both input and result: it comes in as the whole strip and goes out as the page area
// inside the frame. Mode 1 returns the stored page box when neither the box nor the shown rows
// changed; mode 0 lays everything out regardless.
void layout(struct PageTabs *t, struct WinBox *box, LONG mode) {
    struct CTAppData *ad = dataOf(t);
    const WORD show = shows(t);
    const bool changed = std::memcmp(&t->pt_Box, box, sizeof *box) != 0 || show != t->pt_Shows;
    if (mode == 1 && !changed) {
        *box = t->pt_PageBox;
        return;
    }
    t->pt_Box = *box;
    t->pt_Shows = show;
    if (mode == 0) t->pt_ViewMoved = 0;   // the window takes this view box
    // the page at the window's resolution (720 units an inch)
    const LONG pageW = ad->ad_Prefs.dp_PgePrefs.pg_Width, pageH = ad->ad_Prefs.dp_PgePrefs.pg_Height;
    // A page 5950 units wide on a display of 72 dots an inch becomes 595 pixels. The clamp comes
    // before the cast so that a huge page can't wrap to a negative WORD.
    t->pt_PageW = WORD(std::clamp<LONG>(pageW * ad->ad_DisplayScale[0] / 720, 0, 0x7FFF));
    t->pt_PageH = WORD(std::clamp<LONG>(pageH * ad->ad_DisplayScale[1] / 720, 0, 0x7FFF));
    const WORD boxW = WORD(box->wb_Right - box->wb_Left + 1), boxH = WORD(box->wb_Bottom - box->wb_Top + 1);
    const bool pages = show & PTAB_SHOW_PAGES, sections = show & PTAB_SHOW_SECTIONS;
    struct PageRows rows = {};
    ptab_PageRows(WORD(std::min<LONG>(t->pt_PageW + 10, 0x7FFF)), boxW, boxH, t->pt_RowH, t->pt_PageCount, &rows);
    WORD tabs = pages ? rows.pr_TabsShown : 0;
    if (!grow(t->pt_Pool, t->pt_PageTabs, t->pt_PageTabCount, tabs)) tabs = t->pt_PageTabCount;
    t->pt_PageRows = rows.pr_Rows;
    t->pt_RowsShown = pages ? rows.pr_RowsShown : 0;
    t->pt_TabsPerRow = rows.pr_TabsPerRow;
    t->pt_TabsShown = tabs;
    t->pt_PageTabWidth = rows.pr_TabWidth;

    const WORD border = t->pt_Border ? 6 : 2;
    const LONG freeH = boxH - 2 * border - t->pt_RowsShown * t->pt_RowH -
                       (sections ? t->pt_RowH + (t->pt_Border ? 0 : 2) : 0) - 10;
    const LONG freeW = boxW - 22 - (pages ? 4 * (t->pt_RowsShown - 1) : 0);
    // The 10 extra pixels are the 5-pixel margins between frame and page on both sides. The
    // minimum of 11 leaves a page box of one pixel in a box that is too small, never an inverted
    // one.
    const LONG frameW = std::max<LONG>(std::min<LONG>(t->pt_PageW + 10, freeW), 11);
    const LONG frameH = std::max<LONG>(std::min<LONG>(t->pt_PageH + 10, freeH), 11);
    t->pt_FrameBox.wb_Left = WORD(box->wb_Left + 6);
    t->pt_FrameBox.wb_Top = WORD(box->wb_Top + border + t->pt_RowsShown * t->pt_RowH);
    t->pt_FrameBox.wb_Right = WORD(t->pt_FrameBox.wb_Left + frameW - 1);
    t->pt_FrameBox.wb_Bottom = WORD(t->pt_FrameBox.wb_Top + frameH - 1);
    t->pt_PageBox = {WORD(t->pt_FrameBox.wb_Left + 5), WORD(t->pt_FrameBox.wb_Top + 5),
                     WORD(t->pt_FrameBox.wb_Right - 5), WORD(t->pt_FrameBox.wb_Bottom - 5)};
    // Both rows of tabs are placed relative to pt_FrameBox, so this has to come after the frame is
    // settled.
    placePages(t);
    if (sections && (mode == 0 || changed)) layoutSections(t);
    if (!sections) t->pt_SectionTab = 0, t->pt_SectionTabsShown = 0;
    *box = t->pt_PageBox;
}

// Laid out again in the box of the last layout (a new page count or section list); more page-tab rows or
// fewer move the view, which the window then follows.
void relayoutSame(struct PageTabs *t) {
    // The local copy keeps the true box: layout writes it back over the widened pt_Box and then
    // replaces the copy with the page box. The old view has to be saved before that call to be
    // compared afterwards.
    struct WinBox box = t->pt_Box;
    const struct WinBox view = t->pt_PageBox;
    t->pt_Box.wb_Right = WORD(t->pt_Box.wb_Right + 1);   // the box "changed": everything laid out again
    layout(t, &box, 1);
    if (std::memcmp(&view, &t->pt_PageBox, sizeof view) != 0) t->pt_ViewMoved = 1;
}

// Both ends of the range count, so pages 3 to 7 make 5; an empty or reversed range still counts as
// one page.
void takePageCount(struct PageTabs *t) {
    WORD first = 0, last = 0;
    sect_PageRange(dataOf(t), dataOf(t)->ad_CurSectionIndex, &first, &last);
    t->pt_PageCount = WORD(std::max(last - first + 1, 1));
}

// Takes a page counted from 0 within the section. If the front row already has it, just the old
// and new tabs are redrawn; otherwise the rows are renumbered. With 4 tabs a row showing from page
// 4, going to 6 moves the highlight to tab 2, while going to 9 starts the rows at 8. A match in a
// back row doesn't count, because the highlighted tab opens into the frame.
void goToPage(struct PageTabs *t, LONG page) {
    if (!(shows(t) & PTAB_SHOW_PAGES) || page == t->pt_CurrentPage) return;
    struct CTAppData *ad = dataOf(t);
    // The old flags are restored rather than the bit cleared, so a caller that was already busy,
    // such as relayout, stays busy.
    const UBYTE busy = ad->ad_Busy;
    ad->ad_Busy |= ADBUSY_BUSY;
    const WORD old = t->pt_CurPageTab;
    t->pt_CurrentPage = WORD(std::clamp<LONG>(page, 0, std::max<WORD>(t->pt_PageCount, 1) - 1));
    t->pt_CurPageTab = -1;
    for (WORD i = 0; i < t->pt_TabsShown; i++)
        if (t->pt_PageTabs[i].ptn_Page == t->pt_CurrentPage && t->pt_PageTabs[i].ptn_Row == 0) t->pt_CurPageTab = i;
    if (t->pt_CurPageTab < 0) {
        numberPages(t);
        ptab_DrawPageRows(t, 1);
    } else {
        if (old >= 0) ptab_DrawPageTab(t, old);
        ptab_DrawPageTab(t, t->pt_CurPageTab);
    }
    ad->ad_Busy = busy;
}

// Takes the current page from the scroll position, unlike relayout, which follows the caret. A
// changed page or section count moves the frame or the tabs, so the whole strip is laid out and
// drawn again.
void refresh(struct PageTabs *t) {
    struct CTAppData *ad = dataOf(t);
    const UBYTE busy = ad->ad_Busy;
    ad->ad_Busy |= ADBUSY_BUSY;
    struct te *te = ad->ad_CurTE;
    t->pt_CurrentPage = te ? ptab_CurPage(t->pt_Window ? t->pt_Window->wc_Top : 0, te->tePageHtSPix) : 0;
    t->pt_CurSection = ad->ad_CurSectionIndex;
    if (shows(t)) {
        const WORD oldCount = t->pt_PageCount, oldFirst = t->pt_FirstSection;
        takePageCount(t);
        if (t->pt_CurrentPage >= t->pt_PageCount) t->pt_CurrentPage = 0;
        const WORD sections = sectionCount(ad);
        if (oldCount != t->pt_PageCount || t->pt_SectionTab != sections) {
            relayoutSame(t);
            ptab_DrawStrip(t);
        } else {
            numberPages(t);
            if (t->pt_CurrentPage != 0) ptab_DrawPageRows(t, 1);
            if (shows(t) & PTAB_SHOW_SECTIONS) {
                // In mode 2 the row shows a slice of the sections that depends on the current one,
                // so it may have to start elsewhere; the other modes start at section 0.
                if (t->pt_LabelMode == 2) layoutSections(t);
                if (oldFirst != t->pt_FirstSection) ptab_DrawSectionRow(t);
                else {
                    t->pt_CurSectionTab = -1;
                    for (WORD i = 0; i < t->pt_SectionTabsShown; i++)
                        if (!t->pt_SectionTabs[i].stn_Plus && t->pt_SectionTabs[i].stn_Section == t->pt_CurSection)
                            t->pt_CurSectionTab = i;
                    ptab_DrawSectionRow(t);
                }
            }
        }
    }
    ad->ad_Busy = busy;
}

void relayout(struct PageTabs *t) {
    struct CTAppData *ad = dataOf(t);
    if (!shows(t)) return;
    const UBYTE busy = ad->ad_Busy;
    ad->ad_Busy |= ADBUSY_BUSY;
    const WORD old = t->pt_PageCount;
    takePageCount(t);
    if (old == t->pt_PageCount) {
        // The caret's page counts through the document while the tabs count within the section:
        // caret page 12 in a section starting at page 10 is tab page 2.
        goToPage(t, bar_GetCaretPage(ad, 0) - firstPage(t));
    } else {
        relayoutSame(t);
        ptab_DrawPageRows(t, 1);
    }
    ad->ad_Busy = busy;
}

// The pressed fields are cleared before drawing because the drawing functions read them to decide
// on the pressed fill; the saved indexes say which tabs to redraw. The busy bit that click set on
// the press ends here.
void forget(struct PageTabs *t) {
    const WORD page = t->pt_PressedPageTab, section = t->pt_PressedSectionTab;
    t->pt_PressedPageTab = t->pt_PressedSectionTab = -1;
    t->pt_PressedPage = t->pt_PressedSection = -1;
    if (page >= 0) ptab_DrawPageTab(t, page);
    if (section >= 0) ptab_DrawSectionTab(t, section);
    dataOf(t)->ad_Busy &= UBYTE(~ADBUSY_BUSY);
}

// A press notes the tab and its page or section and fills it; the change happens on release, and
// only over the same tab. Releasing elsewhere ends in forget.
void click(struct PageTabs *t, struct IntuiMessage *im) {
    struct CTAppData *ad = dataOf(t);
    const WORD x = im->MouseX, y = im->MouseY;
    if (im->Code == SELECTDOWN) {
        ad->ad_Busy |= ADBUSY_BUSY;
        t->pt_PressedPageTab = t->pt_PressedSectionTab = -1;
        t->pt_PressedPage = t->pt_PressedSection = -1;
        for (WORD i = 0; i < t->pt_TabsShown && t->pt_PressedPageTab < 0; i++)
            if (inside(t->pt_PageTabs[i].ptn_Box, x, y)) t->pt_PressedPageTab = i;
        if (t->pt_PressedPageTab >= 0) {
            t->pt_PressedPage = t->pt_PageTabs[t->pt_PressedPageTab].ptn_Page;
            ptab_DrawPageTab(t, t->pt_PressedPageTab);
            return;
        }
        // the tabs overlap by 7 pixels: the later one is in front
        for (WORD i = WORD(t->pt_SectionTabsShown - 1); i >= 0 && t->pt_PressedSectionTab < 0; i--)
            if (inside(t->pt_SectionTabs[i].stn_Box, x, y)) t->pt_PressedSectionTab = i;
        if (t->pt_PressedSectionTab >= 0) {
            t->pt_PressedSection = t->pt_SectionTabs[t->pt_PressedSectionTab].stn_Section;
            ptab_DrawSectionTab(t, t->pt_PressedSectionTab);
        }
        return;
    }
    if (im->Code != SELECTUP) return;
    const WORD pt = t->pt_PressedPageTab, st = t->pt_PressedSectionTab;
    if (pt >= 0 && inside(t->pt_PageTabs[pt].ptn_Box, x, y) && t->pt_PressedPage != t->pt_CurrentPage) {
        // forget resets pt_PressedPage, so the number is copied first. The command gets the page
        // counted from te_FirstPage: page 2 with a first page of 10 sends 12.
        const WORD page = t->pt_PressedPage;
        forget(t);
        goToPage(t, page);
        const WORD first = ad->ad_CurTE ? ad->ad_CurTE->te_FirstPage : 0;
        cmd_Defer(t->pt_Window, 41, 1, IPTR(LONG(page) + first), 0);
        return;
    }
    if (st >= 0 && pt < 0) {
        // Searches from the last tab down, as the press does, so that a point in a 7-pixel overlap
        // resolves to the same tab both times.
        WORD hit = -1;
        for (WORD i = WORD(t->pt_SectionTabsShown - 1); i >= 0 && hit < 0; i--)
            if (inside(t->pt_SectionTabs[i].stn_Box, x, y)) hit = i;
        const WORD section = t->pt_PressedSection;
        if (hit == st && (section != t->pt_CurSection || t->pt_SectionTabs[st].stn_Plus)) {
            forget(t);
            const WORD old = t->pt_CurSectionTab;
            t->pt_CurSection = section;
            // A new section can shift the slice in mode 2: with 10 sections and 5 tabs starting at
            // 0, the plus tab carries section 4, and clicking it makes the row start at 4.
            if (t->pt_LabelMode == 2) {
                layoutSections(t);
                ptab_DrawSectionRow(t);
            } else {
                t->pt_CurSectionTab = hit;
                if (old >= 0) ptab_DrawSectionTab(t, old);
                ptab_DrawSectionTab(t, hit);
            }
            cmd_Defer(t->pt_Window, 43, 1, IPTR(LONG(section)), 0);
            return;
        }
    }
    forget(t);
}

// The record goes last because it holds the other pointers. ptab_Create also calls this for a
// strip that is only partly built.
void freeStrip(struct PageTabs *t) {
    struct MemPool *pool = t->pt_Pool;
    FreePoolMem(pool, t->pt_PageRP);
    FreePoolMem(pool, t->pt_SectionRP);
    FreePoolMem(pool, t->pt_PageTabs);
    FreePoolMem(pool, t->pt_SectionTabs);
    FreePoolMem(pool, t);
}

// Filled by position, so the order must match the members of PageTabOps.
const struct PageTabOps kOps = {freeStrip, layout, refresh, relayout, goToPage, click, forget, ptab_DrawStrip,
                                ptab_DrawPageRows};

} // namespace

// Returns null without a context, without its data or when memory runs out. grow reads the node
// pointers and counts straight from the new record, so this relies on AllocPoolArray handing out
// zeroed memory.
extern "C" struct PageTabs *ptab_Create(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad) return nullptr;
    auto *shared = static_cast<struct AppShared *>(wc->wc_App ? wc->wc_App->sa_Shared : nullptr);
    struct MemPool *pool = &wc->wc_GUI.gui_Pool;
    auto *t = static_cast<struct PageTabs *>(AllocPoolArray(pool, sizeof(struct PageTabs), 1));
    if (!t) return nullptr;
    t->pt_Pool = pool;
    struct Window *w = wc->wc_Window;
    struct TextFont *pageFont = shared && shared->as_RulerFont ? shared->as_RulerFont : (w && w->RPort ? w->RPort->Font : nullptr);
    struct TextFont *sectFont = shared && shared->as_ScrFont ? shared->as_ScrFont : (w && w->RPort ? w->RPort->Font : nullptr);
    t->pt_PageRP = newPort(pool, w, pageFont);
    t->pt_SectionRP = newPort(pool, w, sectFont);
    if (!t->pt_PageRP || !t->pt_SectionRP || !grow(pool, t->pt_PageTabs, t->pt_PageTabCount, 1) ||
        !grow(pool, t->pt_SectionTabs, t->pt_SectionTabCount, 2)) {
        freeStrip(t);
        return nullptr;
    }
    t->pt_Ops = &kOps;
    t->pt_Window = wc;
    t->pt_Data = ad;
    t->pt_Border = 1;
    const struct TextFont *f = t->pt_PageRP->Font;
    t->pt_RowH = ptab_RowHeight(f ? WORD(f->tf_YSize) : 8);
    t->pt_PageCount = 1;
    t->pt_CurrentPage = 0;
    // Tab indexes start at 0, so "none" has to be -1.
    t->pt_CurPageTab = t->pt_PressedPageTab = t->pt_CurSectionTab = t->pt_PressedSectionTab = -1;
    t->pt_PressedPage = t->pt_PressedSection = -1;
    t->pt_BackPen = wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[STDPEN_BACKGROUND] : 0;
    return t;
}
