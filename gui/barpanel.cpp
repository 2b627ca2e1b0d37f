// The button bar's panel and object: the ten cells, their layout, clicks and help titles.
#include "gui/bar.h"
#include "gui/strip.h"
#include "app/window.h"
#include "app/attach.h"
#include "app/shared.h"
#include "app/cmd.h"
#include "app/loc.h"
#include "app/loctables.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"
#include "text/teda.h"

#include <cstring>

namespace {

// Builds the bar, lays out its cells and answers its messages. bar_CreateButtonStrip makes a panel
// from a fixed template, sets its two hooks and wraps it in a strip object. bar_StripHook serves
// layout and drawing: the layout message for the first entry starts a new pass through
// bar_InitIcons, and the boxes it settles go into bid_Cells, where the status fields look for
// them. bar_ButtonHook turns clicks into deferred commands and help messages into window titles.
// The shared state is the BarIconData on pnl_UserData, made in the first layout pass and freed
// before the panel.
constexpr ULONG kBarBackground = 0xCCCCCC;
constexpr ULONG kCmdDisplayPrefs = 173, kCmdGoToPage = 41, kCmdInsertTime = 23, kCmdInsertDate = 22;
constexpr LONG kLastPage = 32767;

#define BAR_CELL(n, picture) {PEK_HEADER, n, PEF_OWNBUTTON | PEF_PUSH, 0, picture, nullptr, nullptr}
// The order of the entries is the cell number used everywhere else: kCellMask, the width tables in
// bar_LayoutIcons, queueClick and the help texts are indexed by it. Moving a cell means changing
// all of them together.
const struct PanelEntry kBarTemplate[BAR_CELLS + 1] = {
    BAR_CELL(0, 49),  BAR_CELL(1, 53),  BAR_CELL(2, 116), BAR_CELL(3, 122), BAR_CELL(4, 124),
    BAR_CELL(5, 123), BAR_CELL(6, 117), BAR_CELL(7, 57),  BAR_CELL(8, 41),  BAR_CELL(9, 140),
    {PEK_END, 0, 0, 0, 0, nullptr, nullptr},
};
#undef BAR_CELL

// The status cells and their mask bits (0: a picture cell).
constexpr ULONG kCellMask[BAR_CELLS] = {BARF_Y, BARF_X, 0, 0, BARF_PAGE, 0, 0, BARF_TIME, BARF_DATE, BARF_LANGUAGE};

struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

struct BarIconData *iconData(struct ButtonPanel *panel) {
    return panel ? static_cast<struct BarIconData *>(panel->pnl_UserData) : nullptr;
}

// The cell a panel message names: its entry's index (every entry is a cell of its own).
LONG cellOf(const struct ButtonPanel *panel, const struct PanelEntry *e) {
    if (!e || !panel->pnl_Entries) return -1;
    // The index is the distance from the first entry, so the entry must point into this panel's
    // own array. The end entry gives BAR_CELLS and is turned into -1.
    const LONG n = LONG(e - panel->pnl_Entries);
    return n >= 0 && n < BAR_CELLS ? n : -1;
}

void freeIconData(struct WinContext *wc, struct ButtonPanel *panel) {
    struct BarIconData *bid = iconData(panel);
    if (!bid) return;
    // The pen is -1 when none was obtained, and then there is nothing to release.
    if (bid->bid_BackPen >= 0 && wc->wc_DrawInfo) ReleaseRgbPen(wc->wc_DrawInfo, bid->bid_BackPen);
    FreePoolMem(&wc->wc_GUI.gui_Pool, bid);
    // Clearing the pointer lets a second call return early and makes a later layout allocate
    // afresh.
    panel->pnl_UserData = nullptr;
}

// Commands are queued, not run here. The page cells work from the top page in view, not the
// caret's page: with page 4 on top, cell 3 asks for 3, cell 4 for 4 and cell 5 for 5. Time and
// date are not inserted in object mode. A cell of -1 falls to the default and does nothing.
void queueClick(struct WinContext *wc, struct CTAppData *ad, LONG cell) {
    switch (cell) {
    case 0:
    case 1: cmd_Defer(wc, kCmdDisplayPrefs, 0, 0, 0); break;
    case 2: cmd_Defer(wc, kCmdGoToPage, 1, 0, 0); break;
    case 3: cmd_Defer(wc, kCmdGoToPage, 1, IPTR(bar_GetTopPage(ad) - 1), 0); break;
    case 4: cmd_Defer(wc, kCmdGoToPage, 0, IPTR(bar_GetTopPage(ad)), 0); break;
    case 5: cmd_Defer(wc, kCmdGoToPage, 1, IPTR(bar_GetTopPage(ad) + 1), 0); break;
    case 6: cmd_Defer(wc, kCmdGoToPage, 1, IPTR(kLastPage), 0); break;
    case 7: if (!ad->ad_ObjectMode) cmd_Defer(wc, kCmdInsertTime, 0, 0, 0); break;
    case 8: if (!ad->ad_ObjectMode) cmd_Defer(wc, kCmdInsertDate, 0, 0, 0); break;
    default: break;   // the language cell runs nothing
    }
}

}  // namespace

void bar_InitHook(struct Hook *hook, HOOKFUNC function, APTR data) { bst_InitHook(hook, function, data); }

void bar_InitLabels(struct AppShared *shared) {
    // the catalogs fill every table when they open; this fills them once otherwise
    if (!BarLabels[0]) loc_OpenCatalogs(shared, nullptr);
}

struct ButtonPanel *bar_BuildButtonList(struct WinContext *wc, struct AppShared *shared, LONG number) {
    struct CTAppData *ad = dataOf(wc);
    // Number 0 is the only list there is; other numbers give no panel.
    if (number != 0 || !ad) return nullptr;
    struct ButtonPanel *panel = CreateButtonPanel(wc, kBarTemplate);
    if (!panel) return nullptr;
    bar_InitLabels(shared);
    if (wc->wc_App) LockShellApp(wc->wc_App);
    bar_InitHook(&panel->pnl_Hook, bar_ButtonHook, nullptr);
    if (shared) bst_DescribeImages(&shared->as_ButtonImages, &panel->pnl_Image);
    panel->pnl_Background = kBarBackground;
    // The layout hook is stored in the window's data and the panel holds just a pointer to it, so
    // that data must outlive the panel.
    bar_InitHook(&ad->ad_Bar.bb_LayoutHook, bar_StripHook, ad);
    panel->pnl_LayoutHook = &ad->ad_Bar.bb_LayoutHook;
    if (wc->wc_App) UnlockShellApp(wc->wc_App);
    return panel;
}

UWORD bar_CreateButtonStrip(struct WinContext *wc, struct CTAppData *ad, struct AppShared *shared) {
    struct ButtonPanel *panel = bar_BuildButtonList(wc, shared, 0);
    if (!panel) return 0;
    // The panel is recorded before the object exists because bar_ResetFields and bar_UpdateStatus
    // reach the BarIconData through bb_Panel. Layout or drawing before this point would find none.
    ad->ad_Bar.bb_Panel = panel;
    const struct WinBox &b = ad->ad_Layout.dl_BarIconBox;
    const struct TagItem t[7] = {
        {GUIA_Context, IPTR(wc)},
        {GA_Left, IPTR(b.wb_Left)},
        {GA_Top, IPTR(b.wb_Top)},
        {GA_Width, IPTR(b.wb_Right - b.wb_Left + 1)},
        {GA_Height, IPTR(b.wb_Bottom - b.wb_Top + 1)},
        {ICSA_Panel, IPTR(panel)},
        {TAG_END, 0},
    };
    ad->ad_ButtonBar = NewGuiObjectA(nullptr, ICONSTRIP_CLASS, t);
    if (!ad->ad_ButtonBar) return 0;   // the panel stays with the window and goes with it
    // The object is made even when the info strip is switched off; it is then just not added to
    // the window, and the attached bit stays unset.
    if (ad->ad_Prefs.dp_DispPrefs.dsp_InfoStrip && AddGuiObject(wc, ad->ad_ButtonBar)) ad->ad_Attached |= ATTACH_BAR;
    return 1;
}

// The order matters: the object uses the panel, so it goes first, and the icon data hangs on the
// panel, so it is freed while the panel still exists. Both pointers end up null, which makes a
// second call harmless.
void bar_FreeButtonStrip(struct WinContext *wc, struct CTAppData *ad) {
    if (ad->ad_ButtonBar) DisposeGuiObject(ad->ad_ButtonBar);
    ad->ad_ButtonBar = nullptr;
    if (struct ButtonPanel *panel = ad->ad_Bar.bb_Panel) {
        freeIconData(wc, panel);
        FreeButtonPanel(panel);
    }
    ad->ad_Bar.bb_Panel = nullptr;
}

void bar_DrawSeparator(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad || !ad->ad_Prefs.dp_DispPrefs.dsp_InfoStrip || !wc->wc_Window || !wc->wc_Window->RPort) return;
    struct RastPort *rp = wc->wc_Window->RPort;
    const struct WinBox &b = ad->ad_Layout.dl_BarBox;
    SetDrMd(rp, JAM1);
    SetAPen(rp, 0);
    // The background fill covers the cells too, so the object is refreshed after it, and the line
    // along the top edge is drawn last.
    RectFill(rp, b.wb_Left, b.wb_Top, b.wb_Right, b.wb_Bottom);
    if (ad->ad_ButtonBar) RefreshGuiObject(ad->ad_ButtonBar);
    SetAPen(rp, wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[3] : 3);
    Move(rp, b.wb_Left, b.wb_Top);
    Draw(rp, b.wb_Right, b.wb_Top);
}

void bar_LayoutIcons(struct CTAppData *, struct IconData *id, struct IconData *data) {
    // The record is read as a whole BarIconData, so the caller must pass the block that hangs on
    // the panel and not a bare IconData.
    auto *bid = reinterpret_cast<struct BarIconData *>(data);
    const WORD button = WORD(bid->bid_PicWidth + 2);
    static const WORD kWidth[BAR_CELLS] = {100, 100, 0, 0, 80, 0, 0, 80, 80, 80};
    static const WORD kMax[BAR_CELLS] = {-1, -1, 0, 0, 80, 0, 0, -1, -1, -1};
    LONG total = 0;
    for (WORD i = 0; i < BAR_CELLS && i < id->id_Count; i++) {
        struct IconSlot &s = id->id_Icons[i];
        // A zero in kWidth marks a picture cell, which takes the picture's width plus 2 and a
        // maximum of twice that. With pictures 20 pixels wide, the four picture cells take 22 each
        // and the six text cells 520 together, so the total is 608.
        s.is_Size = kWidth[i] ? kWidth[i] : button;
        s.is_Max = kWidth[i] ? kMax[i] : WORD(2 * button);
        s.is_Gap = 0;
        total += s.is_Size;
    }
    id->id_Used = total;
}

void bar_InitIcons(struct WinContext *wc, struct ButtonPanel *panel) {
    struct CTAppData *ad = dataOf(wc);
    struct BarIconData *bid = iconData(panel);
    if (!bid) {
        bid = static_cast<struct BarIconData *>(AllocPoolMem(&wc->wc_GUI.gui_Pool, sizeof(struct BarIconData)));
        if (!bid) return;
        std::memset(bid, 0, sizeof *bid);
        bid->bid_Layout.id_Icons = bid->bid_Slots;
        bid->bid_Layout.id_Count = BAR_CELLS;
        bid->bid_Layout.id_Gaps = 0;   // every cell is in group 0: the cells fill the bar
        bid->bid_BackPen = wc->wc_DrawInfo ? ObtainRgbPen(wc->wc_DrawInfo, kBarBackground, 0) : -1;
        // The block must hang on the panel before the reset, which looks it up there. Without the
        // reset the zeroed cache would pass for real values, such as position 0.
        panel->pnl_UserData = bid;
        bar_ResetFields(wc, BARF_ALL);
    }
    // This runs on each pass, not just the first: a right edge of -1 keeps bar_DrawField away from
    // a cell until it has its new box.
    for (struct WinBox &c : bid->bid_Cells) c = {0, 0, -1, -1};
    bid->bid_PicWidth = WORD(panel->pnl_Image.pid_Width);
    const struct WinBox &box = ad->ad_Layout.dl_BarIconBox;
    com_InitIconData(ad, panel, box.wb_Left, WORD(box.wb_Right - box.wb_Left + 1), bar_LayoutIcons);
}

IPTR bar_StripHook(struct Hook *, APTR object, APTR message) {
    auto *panel = static_cast<struct ButtonPanel *>(object);
    struct WinContext *wc = panel->pnl_Window;
    if (!wc || !dataOf(wc)) return 0;
    switch (*static_cast<const ULONG *>(message)) {
    case PNLMSG_LAYOUT: {
        auto *msg = static_cast<struct PanelLayoutMsg *>(message);
        // The message for the first entry stands for the start of a pass, so the sizes are
        // computed once there and the following entries use them.
        if (msg->plm_Entry == panel->pnl_Entries) bar_InitIcons(wc, panel);
        struct BarIconData *bid = iconData(panel);
        // Without the icon data, as after a failed allocation, the cell gets an inverted box and
        // counts as not placed.
        if (!bid) {
            *msg->plm_Box = {1, 0, 0, 0};
            return 0;
        }
        com_LayoutIcon(wc, panel, msg, 0);
        // the cells stand in the bar's icon box, whatever box the object was given
        struct WinBox &b = *msg->plm_Box;
        if (b.wb_Left <= b.wb_Right) {
            b.wb_Top = dataOf(wc)->ad_Layout.dl_BarIconBox.wb_Top;
            // The height is the picture's plus one pixel above and below: with top 40 and a 20
            // pixel picture the bottom is 61, which is 22 rows.
            b.wb_Bottom = WORD(b.wb_Top + panel->pnl_Image.pid_Height + 1);
        }
        const LONG cell = cellOf(panel, msg->plm_Entry);
        if (cell >= 0) bid->bid_Cells[cell] = *msg->plm_Box;
        return 0;
    }
    case PNLMSG_DRAWCELL: {
        auto *msg = static_cast<struct PanelDrawMsg *>(message);
        const LONG cell = cellOf(panel, msg->pdr_Entry);
        if (cell < 0 || !kCellMask[cell]) {
            PanelDefaultAction(panel, message);
            return 0;
        }
        // a status cell: the panel draws its frame without the picture, the field its text
        const struct PanelEntry *entry = msg->pdr_Entry;
        // The entry is taken out of the message only for the default drawing and put back
        // afterwards, so the sender gets its message unchanged.
        msg->pdr_Entry = nullptr;
        PanelDefaultAction(panel, message);
        msg->pdr_Entry = entry;
        // Update 0 forces the text out even if the value is the cached one, since the frame was
        // just redrawn.
        bar_UpdateStatus(wc, kCellMask[cell], 0);
        return 0;
    }
    default: return 0;
    }
}

IPTR bar_ButtonHook(struct Hook *, APTR object, APTR message) {
    auto *panel = static_cast<struct ButtonPanel *>(object);
    struct WinContext *wc = panel->pnl_Window;
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return 0;
    auto *hit = static_cast<struct PanelHitMsg *>(message);
    switch (hit->phm_Type) {
    case PNLMSG_HIT: queueClick(wc, ad, cellOf(panel, hit->phm_Entry)); return 1;
    case PNLMSG_HELPON: {
        // the language cell has no help of its own: the normal title stays
        const LONG cell = cellOf(panel, hit->phm_Entry);
        CONST_STRPTR text = cell >= 0 && cell < 9 ? GetTableString(BarLabels, "R", cell) : nullptr;
        // A screen title of -1 tells SetWindowTitles to leave the screen's title alone.
        if (text && *text && wc->wc_Window) SetWindowTitles(wc->wc_Window, text, reinterpret_cast<CONST_STRPTR>(-1));
        else teda_SetWinTitle(wc);
        return 0;
    }
    case PNLMSG_HELPOFF: teda_SetWinTitle(wc); return 0;
    default: return 0;
    }
}
