// The tab strip: one row of tabs under a page object whose sub-objects are the pages; the pages not shown are
// parked off the window.
#include "gui/tabpages.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>

namespace {

// Any negative ro_Left counts as parked, in park() and in tpc_SelectTab alike, so a page in view
// must have a left edge of 0 or more.
constexpr LONG kParked = -1000;

// Without a DrawInfo the pen's index itself serves as the pen number.
ULONG pen(struct WinContext *wc, int which) {
    return wc && wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[which] : ULONG(which);
}

// Null until the strip has a requester with a window; the drawing functions then return early, and
// tpc_Layout takes title widths as 0.
struct RastPort *rpOf(const struct TabStrip *ts) {
    return ts->ts_Requester && ts->ts_Requester->wc_Window ? ts->ts_Requester->wc_Window->RPort : nullptr;
}

bool laced(const struct TabStrip *ts) { return ts->ts_Requester && ts->ts_Requester->wc_GUI.gui_Interlaced; }

WORD tabRowHeight(const struct TabStrip *ts) { return ts->ts_Requester ? ts->ts_Requester->wc_GUI.gui_TabRowHeight : 0; }

// Remembers the page's place before moving it away. A page already parked is left alone, or the
// saved place would be overwritten with kParked and the page could not come back.
void park(struct TabStripTab *t) {
    struct RequesterObject *o = t->tt_Page;
    if (!o || o->ro_Left < 0) return;
    t->tt_SavedLeft = WORD(o->ro_Left);
    t->tt_SavedTop = WORD(o->ro_Top);
    MoveObject(o, kParked, kParked);
}

// Pen and draw mode are the caller's to set; the position comes from the first tpc_Draw.
void title(struct RastPort *rp, const struct TabStripTab *t) {
    if (!t->tt_Title) return;
    Move(rp, t->tt_TitleX, t->tt_TitleY);
    Text(rp, t->tt_Title, ULONG(std::strlen(reinterpret_cast<const char *>(t->tt_Title))));
}

} // namespace

// Measures pages and titles, sizes the page object round them and leaves only the first page in
// view. Tab positions wait for tpc_Draw, which is why ts_Fixed is cleared here.
void tpc_Layout(struct WinContext *req, struct ObjectGroup *, struct RequesterObject *pageObject, struct TabStrip *ts) {
    ts->ts_Requester = req;
    ts->ts_PageObject = pageObject;
    ts->ts_Current = 0;
    ts->ts_Count = 0;
    ts->ts_Pressed = -1;
    ts->ts_Fixed = 0;
    if (!pageObject) return;
    // The clamp keeps the loop from writing past ts_Tabs, whatever ts_Slots holds.
    const WORD slots = std::clamp<WORD>(ts->ts_Slots, 0, TPC_MAXTABS);
    LONG widest = 0, highest = 0;
    for (WORD i = 0; i < slots; i++) {
        const struct GadgetSlot &s = pageObject->ro_Gadgets[i];
        if (!s.gs_Element) continue;
        auto *sub = static_cast<struct RequesterObject *>(s.gs_Element);
        // Empty slots are skipped, so tabs are packed: with slots 0 and 2 filled, slot 2 becomes
        // tab 1 and takes title ts_FirstTitle + 1.
        struct TabStripTab *t = &ts->ts_Tabs[ts->ts_Count++];
        std::memset(t, 0, sizeof *t);
        t->tt_Page = sub;
        t->tt_Id = sub->ro_Id;
        widest = std::max<LONG>(widest, sub->ro_Width + ((s.gs_Flags & GSF_WIDETAB) ? 16 : 0));
        highest = std::max<LONG>(highest, sub->ro_Height);
    }
    // Also guards the division by ts_Count below.
    if (ts->ts_Count == 0) return;   // nothing to lay out
    struct RastPort *rp = rpOf(ts);
    LONG widestTitle = 0;
    for (WORD i = 0; i < ts->ts_Count; i++) {
        struct TabStripTab *t = &ts->ts_Tabs[i];
        t->tt_Title = ts->ts_TitleTable ? GetTableString(ts->ts_TitleTable, ts->ts_TitleSection, ts->ts_FirstTitle + i) : nullptr;
        // strlen and Text need a pointer, so a missing title is never left null.
        if (!t->tt_Title) t->tt_Title = reinterpret_cast<CONST_STRPTR>("");
        t->tt_TitleWidth = rp ? TextLength(rp, t->tt_Title, ULONG(std::strlen(reinterpret_cast<const char *>(t->tt_Title)))) : 0;
        widestTitle = std::max<LONG>(widestTitle, t->tt_TitleWidth);
    }
    const LONG row = LONG(ts->ts_Count) * (widestTitle + 8);
    // The row is at least as wide as the widest page plus 16. Three tabs with a widest title of 40
    // need 144: with pages 200 wide the row is 216 and each tab 72; with pages 100 wide it stays
    // 144, each tab 48.
    if (row < widest + 16) {
        ts->ts_TabWidth = WORD((widest + 16) / ts->ts_Count);
        ts->ts_RowWidth = WORD(widest + 16);
    } else {
        ts->ts_TabWidth = WORD(widestTitle + 8);
        ts->ts_RowWidth = WORD(row);
    }
    const bool l = laced(ts);
    ts->ts_TopMargin = l ? 16 : 10;
    ts->ts_LowerMargin = l ? 6 : 4;
    ts->ts_GapAbove = l ? 8 : 4;
    ts->ts_GapBelow = l ? 6 : 3;
    ts->ts_FrameGap = l ? 2 : 1;
    ts->ts_Left = WORD(pageObject->ro_Left + 8);
    ts->ts_Top = WORD(pageObject->ro_Top + ts->ts_TopMargin);
    ts->ts_Right = WORD(ts->ts_Left + ts->ts_RowWidth - 1);
    // Edges are inclusive, hence the - 1: a highest page of 100 with gaps 4 and 3 gives a frame
    // 107 high.
    ts->ts_Bottom = WORD(ts->ts_Top + ts->ts_GapAbove + highest + ts->ts_GapBelow - 1);
    // The amount is the difference from the present width: for a row of 216 and an object 200 wide
    // it is 32, leaving 8 on either side of the row.
    ResizeObject(pageObject, ts->ts_RowWidth - pageObject->ro_Width + 16, 0, RSZ_RIGHT);
    ts->ts_FrameHeight = WORD(ts->ts_Bottom - ts->ts_Top + 1);
    ResizeObject(pageObject, 0,
                 ts->ts_FrameHeight + tabRowHeight(ts) + ts->ts_FrameGap + ts->ts_TopMargin + ts->ts_LowerMargin -
                     pageObject->ro_Height,
                 RSZ_BELOW);
    // Reference point from which tpc_Draw works out how far the page object has moved since.
    ts->ts_PageLeft = WORD(pageObject->ro_Left);
    ts->ts_PageTop = WORD(pageObject->ro_Top);
    for (WORD i = 0; i < ts->ts_Count; i++) {
        struct RequesterObject *o = ts->ts_Tabs[i].tt_Page;
        MoveObject(o, ts->ts_Left + (ts->ts_RowWidth - o->ro_Width) / 2, ts->ts_Top + ts->ts_GapAbove);
    }
    // Parking comes after the centring above, so that the saved places are the final ones. Tab 0
    // is ts_Current and stays.
    for (WORD i = 1; i < ts->ts_Count; i++) park(&ts->ts_Tabs[i]);
}

void tpc_Draw(struct TabStrip *ts) {
    struct RastPort *rp = rpOf(ts);
    if (!rp || ts->ts_Count == 0) return;
    const bool l = laced(ts);
    // Done once per layout, since the shifts are added to the stored edges and a second pass would
    // add them again.
    if (!ts->ts_Fixed) {
        // the requester's layout may have moved the page object since it was laid out
        const WORD dx = WORD(ts->ts_PageObject->ro_Left - ts->ts_PageLeft);
        const WORD dy = WORD(ts->ts_PageObject->ro_Top - ts->ts_PageTop);
        ts->ts_Left += dx, ts->ts_Right += dx, ts->ts_Top += dy, ts->ts_Bottom += dy;
        const WORD baseline = rp->Font ? WORD(rp->Font->tf_Baseline) : 6;
        for (WORD i = 0; i < ts->ts_Count; i++) {
            struct TabStripTab *t = &ts->ts_Tabs[i];
            // Parked pages did not keep their place in the layout, so their saved positions are
            // shifted instead. Tab 0's page is in view, and park() records its position when it is
            // left.
            if (i > 0) t->tt_SavedLeft += dx, t->tt_SavedTop += dy;
            t->tt_Left = WORD(ts->ts_Left + i * ts->ts_TabWidth);
            // The last tab takes up the remainder of the division: a row of 217 with three tabs
            // gives widths 72, 72 and 73.
            t->tt_Right = i == ts->ts_Count - 1 ? ts->ts_Right : WORD(t->tt_Left + ts->ts_TabWidth - 1);
            t->tt_Top = WORD(ts->ts_Bottom + 1);
            t->tt_Bottom = WORD(ts->ts_Bottom + tabRowHeight(ts));
            t->tt_InnerLeft = WORD(t->tt_Left + 4);
            t->tt_InnerRight = WORD(t->tt_Right - 4);
            t->tt_InnerTop = WORD(t->tt_Bottom - (l ? 4 : 2));   // where the lower corners are cut
            // Centres the title: a tab from 10 to 81 with a title 40 wide starts it at 26, leaving
            // 16 pixels on both sides.
            t->tt_TitleX = WORD(t->tt_Left + (t->tt_Right - t->tt_Left - t->tt_TitleWidth + 1) / 2);
            // Text() takes the baseline as its y, not the top of the letters.
            t->tt_TitleY = WORD(ts->ts_Bottom + baseline + 3);
        }
        ts->ts_Fixed = 1;
    }
    SetDrMd(rp, JAM1);
    SetAPen(rp, pen(ts->ts_Requester, 3));
    Move(rp, ts->ts_Left, ts->ts_Top);
    Draw(rp, ts->ts_Right, ts->ts_Top);
    Draw(rp, ts->ts_Right, ts->ts_Bottom);
    Draw(rp, ts->ts_Left, ts->ts_Bottom);
    Draw(rp, ts->ts_Left, ts->ts_Top);
    SetAPen(rp, pen(ts->ts_Requester, 2));
    const WORD in = l ? 2 : 1;
    Move(rp, ts->ts_Left + in, ts->ts_Bottom - in);
    Draw(rp, ts->ts_Left + in, ts->ts_Top + in);
    Draw(rp, ts->ts_Right - in, ts->ts_Top + in);
    // The tabs follow the frame because the current one opens a gap in the frame's bottom line,
    // which drawing the frame later would close.
    for (WORD i = 0; i < ts->ts_Count; i++) tpc_DrawTab(ts->ts_Requester, ts, i, 1, 1, 0, 0);
}

// The flags choose the parts to draw, but the current tab gets its inner edge and the opening in
// the frame even when all are 0. Nothing is drawn before tpc_Draw has fixed the positions.
void tpc_DrawTab(struct WinContext *req, struct TabStrip *ts, WORD tab, WORD withTitle, WORD withBorder, WORD erase,
                 WORD unselect) {
    struct RastPort *rp = rpOf(ts);
    if (!rp || tab < 0 || tab >= ts->ts_Count || !ts->ts_Fixed) return;
    const struct TabStripTab *t = &ts->ts_Tabs[tab];
    SetDrMd(rp, JAM1);
    if (erase) {
        SetAPen(rp, pen(req, 0));
        RectFill(rp, t->tt_InnerLeft, t->tt_Top, t->tt_InnerRight, t->tt_Bottom - 1);
    }
    if (withTitle) {
        SetAPen(rp, pen(req, 1));
        title(rp, t);
    }
    if (withBorder) {
        SetAPen(rp, pen(req, 3));
        Move(rp, t->tt_Left, t->tt_Top);
        Draw(rp, t->tt_Left, t->tt_InnerTop);
        Draw(rp, t->tt_InnerLeft, t->tt_Bottom);
        Draw(rp, t->tt_InnerRight, t->tt_Bottom);
        Draw(rp, t->tt_Right, t->tt_InnerTop);
        Draw(rp, t->tt_Right, t->tt_Top);
    }
    if (tab != ts->ts_Current && !unselect) return;
    // Unselecting retraces the same lines in pen 0 to wipe the inner edge.
    SetAPen(rp, pen(req, unselect ? 0 : 2));
    Move(rp, t->tt_Left + 1, t->tt_Top);
    Draw(rp, t->tt_Left + 1, t->tt_InnerTop);
    Draw(rp, t->tt_InnerLeft, t->tt_Bottom - 1);
    Draw(rp, t->tt_InnerRight, t->tt_Bottom - 1);
    Draw(rp, t->tt_Right - 1, t->tt_InnerTop);
    Draw(rp, t->tt_Right - 1, t->tt_Top);
    // the frame's line over the tab: open into the frame, or closed again; the frame's corners stay
    const LONG from = t->tt_Left + 1 + (tab == 0 ? 1 : 0);
    // For three tabs in a row from 10 to 225, tab 0 opens 12 to 80 and tab 1 opens 83 to 152.
    const LONG to = t->tt_Right - 1 - (tab == ts->ts_Count - 1 ? 1 : 0);
    SetAPen(rp, pen(req, unselect ? 3 : 0));
    Move(rp, from, ts->ts_Bottom);
    Draw(rp, to, ts->ts_Bottom);
}

void tpc_Highlight(struct WinContext *req, struct TabStrip *ts, WORD tab, WORD highlighted) {
    struct RastPort *rp = rpOf(ts);
    if (!rp || tab < 0 || tab >= ts->ts_Count) return;
    SetDrMd(rp, JAM1);
    SetAPen(rp, pen(req, highlighted ? 2 : 1));
    title(rp, &ts->ts_Tabs[tab]);
}

// Returns -1 until tpc_Draw has set the tab edges. Both edges count as inside, and the cut corners
// count too.
WORD tpc_TabAt(struct TabStrip *ts, struct IntuiMessage *im) {
    if (!ts->ts_Fixed) return -1;
    for (WORD i = 0; i < ts->ts_Count; i++) {
        const struct TabStripTab *t = &ts->ts_Tabs[i];
        if (im->MouseX >= t->tt_Left && im->MouseX <= t->tt_Right && im->MouseY >= t->tt_Top && im->MouseY <= t->tt_Bottom)
            return i;
    }
    return -1;
}

// A switch needs press and release on the same tab. Returns 0 only when tpc_SelectTab was called,
// otherwise 1.
WORD tpc_HandleClick(struct WinContext *req, struct IntuiMessage *im, struct TabStrip *ts) {
    if (!im || ts->ts_Count == 0) return 1;
    if (im->Code != SELECTUP) {
        ts->ts_Pressed = tpc_TabAt(ts, im);
        if (ts->ts_Pressed >= 0) tpc_Highlight(req, ts, ts->ts_Pressed, 1);
        return 1;
    }
    const WORD pressed = ts->ts_Pressed;
    // Cleared before the early returns, so no press outlives its release.
    ts->ts_Pressed = -1;
    if (pressed < 0) return 1;
    tpc_Highlight(req, ts, pressed, 0);
    if (tpc_TabAt(ts, im) != pressed || pressed == ts->ts_Current) return 1;
    const WORD id = WORD(ts->ts_Tabs[ts->ts_Current].tt_Id);
    // The callback gets the id of the tab being left, while that is still current; a zero result
    // keeps it.
    if (ts->ts_Change && !ts->ts_Change(req, ts, id)) return 1;
    // tpc_SelectTab reads its target from ts_Pressed, so it is set just for the call.
    ts->ts_Pressed = pressed;
    tpc_SelectTab(req, ts);
    ts->ts_Pressed = -1;
    return 0;
}

// Returns the tab current afterwards, which is the old one if ts_Pressed is out of range or
// already current.
WORD tpc_SelectTab(struct WinContext *req, struct TabStrip *ts) {
    const WORD to = ts->ts_Pressed;
    if (to < 0 || to >= ts->ts_Count || to == ts->ts_Current) return ts->ts_Current;
    const WORD from = ts->ts_Current;
    tpc_DrawTab(req, ts, from, 0, 0, 0, 1);
    ts->ts_Current = to;
    // Must follow the change of ts_Current, as tpc_DrawTab opens the frame only for the current
    // tab.
    tpc_DrawTab(req, ts, to, 0, 1, 0, 0);
    park(&ts->ts_Tabs[from]);
    struct TabStripTab *t = &ts->ts_Tabs[to];
    if (t->tt_Page && t->tt_Page->ro_Left < 0) MoveObject(t->tt_Page, t->tt_SavedLeft, t->tt_SavedTop);
    if (struct RastPort *rp = rpOf(ts)) {
        SetAPen(rp, pen(req, 0));
        // Wipes what the old page left, inset to spare the frame's lines; the new page has to be
        // drawn after this.
        RectFill(rp, ts->ts_Left + 3, ts->ts_Top + 3, ts->ts_Right - 2, ts->ts_Bottom - 2);
    }
    if (t->tt_Page) RedrawObject(t->tt_Page);
    return ts->ts_Current;
}
