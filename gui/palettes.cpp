// The document window's side of the floating palettes: opening, closing and filling them through the
// tool-window process, and marking the window's state in them.
#include "gui/toolwin.h"
#include "app/loctables.h"
#include "app/shared.h"
#include "app/window.h"
#include "gui/strip.h"
#include "gui/strips.h"
#include "sections/sections.h"
#include "objects/tblcmd.h"
#include "pending/tables.h"
#include "prefs/prefs.h"
#include "text/te.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// The tools palette: picture, group, command, argument 1 (arguments 2 and 3 are 0).
struct ToolEntry {
    WORD picture, group, command, arg;
};
const ToolEntry kTools[TW_TOOLITEMS] = {
    {0, 1, 66, 0},   {1, 1, 66, 1},   {2, 1, 66, 2},   {3, 1, 66, 3},     // alignment
    {4, 2, 67, 0},   {5, 2, 67, 1},   {6, 2, 67, 2},   {7, 2, 67, 3},     // line spacing
    {8, 3, 56, 0},   {9, 3, 56, 1},   {10, 3, 56, 2},  {11, 3, 56, 3},    // drawing tool
    {24, 4, 57, 0},  {25, 4, 57, 1},  {26, 4, 57, 2},  {27, 4, 57, 3},  {28, 4, 57, 4},
    {29, 4, 57, 5},  {44, 4, 57, 6},  {45, 4, 57, 7},  {43, 4, 57, 8},  {30, 4, 57, 9},   // tool mode
    {31, 0, 279, 0},                                                    // make a text block
    {16, 5, 68, 0},                                                     // hyphenation off
    {36, 6, 58, 2},  {37, 6, 58, 1},  {38, 6, 58, 0},                   // the part edited
    {17, 5, 68, 1},                                                     // hyphenation on
};

constexpr ULONG kToolsBackground = 0xCCCCCC;

StyleListFunc g_styleList = nullptr;
StyleIndexFunc g_styleIndex = nullptr;

struct AppShared *sharedOf(struct WinContext *wc) {
    return wc && wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
}

struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// The window's state for a command of the table.
LONG stateFor(struct WinContext *wc, WORD command) {
    const struct CTAppData *ad = dataOf(wc);
    if (!ad) return -1;
    switch (command) {
    case 66: return ad->ad_ParaAlign;
    case 67: return ad->ad_ParaSpacing;
    case 56: return ad->ad_DrawTool;
    case 57: return ad->ad_ObjectMode;
    case 68: return ad->ad_ParaHyphen;
    case 58: return ad->ad_EditPart;
    default: return -1;
    }
}

struct PalettePlace placeOf(struct WinContext *wc, UWORD id) {
    struct PalettePlace p;
    std::memset(&p, 0, sizeof p);
    struct AppShared *shared = sharedOf(wc);
    if (!shared || id < TOOLWIN_TOOLS || id > TOOLWIN_STYLES) return p;
    LockShellApp(wc->wc_App);
    p = shared->as_Prefs.as_PalettePrefs.pal_Place[id - TOOLWIN_TOOLS];
    UnlockShellApp(wc->wc_App);
    return p;
}

// Where a palette opens: its saved box (what the palette takes of it), else right of the window.
void position(struct WinContext *wc, UWORD id, struct ToolWinDesc *d) {
    const struct PalettePlace p = placeOf(wc, id);
    if (p.pl_Flags & 2) {
        d->twd_Left = p.pl_Left;
        d->twd_Top = p.pl_Top;
        // a box from the preferences file with no columns, rows or cell width keeps the defaults
        if (id != TOOLWIN_TOOLS && p.pl_Count1 >= 1 && p.pl_Count2 >= 1) {
            d->twd_Columns = p.pl_Count1;
            d->twd_Rows = p.pl_Count2;
        }
        if (id == TOOLWIN_STYLES && p.pl_Width >= 1) d->twd_CellWidth = p.pl_Width;
        return;
    }
    if (struct Window *w = wc->wc_Window) {
        d->twd_Left = WORD(w->LeftEdge + w->Width);
        d->twd_Top = w->TopEdge;
    }
}

LONG openWith(struct WinContext *wc, struct ToolWinDesc *d, LONG (*fill)(struct WinContext *, struct ToolWinMsg *)) {
    struct ToolWinMsg *m = tw_AllocMsg(wc);
    if (!m) return TOOLRES_NOTRUNNING;
    m->twm_Command = TOOLCMD_OPEN;
    m->twm_Id = d->twd_Id;
    m->twm_Desc = *d;
    LONG r = tw_DoMsg(wc, m);
    r = r == TOOLRES_DONE ? fill(wc, m) : TOOLRES_NOTRUNNING;
    tw_FreeMsg(wc, m);
    return r;
}

LONG send(struct WinContext *wc, struct ToolWinMsg *m, UWORD command, UWORD id) {
    m->twm_Command = command;
    m->twm_Id = id;
    return tw_DoMsg(wc, m);
}

// One fill's items go out without a wait each; the closing TOOLCMD_DONE is answered after all of them.
struct Fill {
    struct WinContext *wc;
    struct ToolWinMsg *m;
    UWORD id;
    ULONG posted;
};

void setItem(struct ToolItemDesc *d, IPTR value, UWORD group, bool selected, LONG command, IPTR arg) {
    std::memset(d, 0, sizeof *d);
    d->tid_Value = value;
    d->tid_Group = group;
    d->tid_Flags = selected ? 1 : 0;
    d->tid_Command = command;
    d->tid_Args[0] = arg;
}

// A text item carries its own copy of the text: the process reads it after this window has gone on.
void addItem(Fill &f, IPTR value, const char *text, UWORD group, bool selected, LONG command, IPTR arg) {
    const size_t n = text ? std::strlen(text) + 1 : 0;
    struct ToolWinMsg *p = tw_AllocPostMsg(f.wc, f.m, ULONG(n));
    if (!p) {
        // no memory for a posted request: this one item waits for its answer (and counts off the answers of
        // posted items that come in first, which the closing wait must not wait for again)
        setItem(&f.m->twm_Item, text ? IPTR(text) : value, group, selected, command, arg);
        f.m->twm_Command = TOOLCMD_ADDITEM;
        f.m->twm_Id = f.id;
        tw_DoMsgAmid(f.wc, f.m, &f.posted);
        return;
    }
    if (text) {
        char *copy = reinterpret_cast<char *>(p + 1);
        std::memcpy(copy, text, n);
        value = IPTR(copy);
    }
    setItem(&p->twm_Item, value, group, selected, command, arg);
    p->twm_Command = TOOLCMD_ADDITEM;
    p->twm_Id = f.id;
    if (tw_PostMsg(f.wc, p) == TOOLRES_DONE) ++f.posted;
    else tw_FreeMsg(f.wc, p);
}

LONG finish(Fill &f) {
    f.m->twm_Command = TOOLCMD_DONE;
    f.m->twm_Id = f.id;
    return tw_DoMsgAfter(f.wc, f.m, f.posted);
}

} // namespace

void tw_SetStyleSeams(StyleListFunc list, StyleIndexFunc index) {
    g_styleList = list;
    g_styleIndex = index;
}

LONG tw_UpdateToolsPalette(struct WinContext *wc, struct ToolWinMsg *m) {
    const LONG r = send(wc, m, TOOLCMD_CLEAR, TOOLWIN_TOOLS);
    if (r != TOOLRES_DONE) return r;
    Fill f{wc, m, TOOLWIN_TOOLS, 0};
    for (const ToolEntry &e : kTools)
        addItem(f, IPTR(e.picture), nullptr, UWORD(e.group), stateFor(wc, e.command) == e.arg, e.command,
                IPTR(e.arg));
    return finish(f);
}

LONG tw_UpdateButtonsPalette(struct WinContext *wc, struct ToolWinMsg *m) {
    struct CTAppData *ad = dataOf(wc);
    const LONG r = send(wc, m, TOOLCMD_CLEAR, TOOLWIN_BUTTONS);
    if (r != TOOLRES_DONE) return r;
    Fill f{wc, m, TOOLWIN_BUTTONS, 0};
    const struct MinList *strips = ad ? &ad->ad_Prefs.dp_ButtonStrips.pl_List : nullptr;
    for (auto *s = strips ? reinterpret_cast<struct Node *>(strips->mlh_Head) : nullptr; s && s->ln_Succ; s = s->ln_Succ) {
        auto *strip = reinterpret_cast<struct ButtonStrip *>(s->ln_Name);
        if (!strip) continue;
        const struct MinList &buttons = strip->bs_Buttons.pl_List;
        for (auto *n = reinterpret_cast<struct Node *>(buttons.mlh_Head); n && n->ln_Succ; n = n->ln_Succ) {
            auto *b = reinterpret_cast<struct StripButton *>(n->ln_Name);
            if (!b) continue;
            // a menu-command button carries only the action's first bytes: its kind and command
            if (b->sb_Action.ua_Kind == UA_MENU)
                addItem(f, IPTR(b->sb_Icon), nullptr, 0, false, b->sb_Action.ua_Command, 0);
            else
                addItem(f, IPTR(b->sb_Icon), nullptr, 0, false, -1, IPTR(&b->sb_Action));
        }
    }
    return finish(f);
}

LONG tw_FillStylePalette(struct WinContext *wc, struct ToolWinMsg *m) {
    struct CTAppData *ad = dataOf(wc);
    APTR styles = nullptr;
    WORD current = 0;
    if (ad) {
        // the caret's paragraph: in the active text object's text when the current one is not an object's
        struct te *te = ad->ad_CurTE, *cellTe = te, *saved = nullptr;
        const bool cell = te && !(te->te_Flags & (TEF_CELL | TEF_STORY));
        if (cell) {
            tblcmd_EnterCellTE(ad, &cellTe, &saved);
            if (cellTe) te = cellTe;
        }
        styles = (g_styleList ? g_styleList : sect_CurrentStyleList)(ad);
        const struct TextPara *para = te ? te->te_CaretFrom.Para : nullptr;
        current = (g_styleIndex ? g_styleIndex : sect_StyleIndex)(ad, styles, para ? para->tpStyleId : 0);
        if (cell) tblcmd_LeaveCellTE(ad, cellTe, saved);
    }
    const LONG r = send(wc, m, TOOLCMD_CLEAR, TOOLWIN_STYLES);
    if (r != TOOLRES_DONE) return r;
    CONST_STRPTR none = GetTableString(StyleStrings, "PS", 0);
    Fill f{wc, m, TOOLWIN_STYLES, 0};
    addItem(f, 0, none ? reinterpret_cast<const char *>(none) : "", 1, current == 0, TW_CMD_APPLYSTYLE, 0);
    WORD position = 0;
    const auto *list = static_cast<const struct PrefList *>(styles);
    if (list && list->pl_List.mlh_Head)
        for (auto *n = reinterpret_cast<struct Node *>(list->pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ) {
            ++position;
            auto *style = reinterpret_cast<const struct NewStyle *>(n->ln_Name);
            if (!style) continue;
            // names come from files: read within the field
            char name[sizeof style->ns_Name + 1];
            std::memcpy(name, style->ns_Name, sizeof style->ns_Name);
            name[sizeof style->ns_Name] = 0;
            addItem(f, 0, name, 1, position == current, TW_CMD_APPLYSTYLE, IPTR(position));
        }
    return finish(f);
}

LONG tw_OpenToolsPalette(struct WinContext *wc) {
    struct AppShared *shared = sharedOf(wc);
    if (!shared) return TOOLRES_NOTRUNNING;
    // the icon image set lives in AppShared for the whole run; the process copies this description
    const struct IconImageSet &set = shared->as_IconImages;
    struct PanelImageDesc image;
    bst_DescribeImages(&set, &image);
    struct ToolWinDesc d;
    std::memset(&d, 0, sizeof d);
    d.twd_Source = &image;
    d.twd_Kind = 0;
    d.twd_Id = TOOLWIN_TOOLS;
    d.twd_CellWidth = WORD(set.ImgWidth + 2);
    d.twd_CellHeight = WORD(set.ImgHeight + 2);
    d.twd_Columns = 4;
    d.twd_Rows = 7;
    d.twd_Background = kToolsBackground;
    position(wc, TOOLWIN_TOOLS, &d);
    return openWith(wc, &d, tw_UpdateToolsPalette);
}

LONG tw_OpenButtonsPalette(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    const struct ButtonPanel *panel = ad ? ad->ad_Strip.ss_Panel : nullptr;
    if (!panel || !sharedOf(wc)) return TOOLRES_NOTRUNNING;   // no strip panel: not opened
    // the panel's pictures are AppShared's button set (the whole run); the process copies the description
    struct PanelImageDesc image = panel->pnl_Image;
    struct ToolWinDesc d;
    std::memset(&d, 0, sizeof d);
    d.twd_Source = &image;
    d.twd_Kind = 0;
    d.twd_Id = TOOLWIN_BUTTONS;
    d.twd_CellWidth = WORD(image.pid_Width + 2);
    d.twd_CellHeight = WORD(image.pid_Height + 2);
    d.twd_Columns = 3;
    d.twd_Rows = 11;
    d.twd_Resizable = 1;
    d.twd_Background = panel->pnl_Background;
    position(wc, TOOLWIN_BUTTONS, &d);
    return openWith(wc, &d, tw_UpdateButtonsPalette);
}

LONG tw_OpenStylePalette(struct WinContext *wc) {
    struct AppShared *shared = sharedOf(wc);
    if (!shared) return TOOLRES_NOTRUNNING;
    struct ToolWinDesc d;
    std::memset(&d, 0, sizeof d);
    d.twd_Source = shared->as_ScrFont;
    d.twd_Kind = 1;
    d.twd_Id = TOOLWIN_STYLES;
    d.twd_CellWidth = 80;
    d.twd_CellHeight = WORD((shared->as_ScrFont ? shared->as_ScrFont->tf_YSize : 8) + 2);
    d.twd_Columns = 1;
    d.twd_Rows = 10;
    d.twd_Resizable = 1;
    position(wc, TOOLWIN_STYLES, &d);
    return openWith(wc, &d, tw_FillStylePalette);
}

LONG tw_OpenToolWindows(struct WinContext *wc) {
    LONG r = 0;
    if (placeOf(wc, TOOLWIN_TOOLS).pl_Flags & 1) r = tw_OpenToolsPalette(wc);
    if (placeOf(wc, TOOLWIN_BUTTONS).pl_Flags & 1) r = tw_OpenButtonsPalette(wc);
    if (placeOf(wc, TOOLWIN_STYLES).pl_Flags & 1) r = tw_OpenStylePalette(wc);
    return r;
}

LONG tw_CloseToolWindow(struct WinContext *wc, UWORD id) {
    if (id < TOOLWIN_TOOLS || id > TOOLWIN_STYLES) return TOOLRES_NOWINDOW;
    struct ToolWinMsg *m = tw_AllocMsg(wc);
    if (!m) return TOOLRES_NOTRUNNING;
    const LONG r = send(wc, m, TOOLCMD_CLOSE, id);
    tw_FreeMsg(wc, m);
    return r;
}

ULONG tw_SyncToolWindows(struct WinContext *wc) {
    struct ToolWinMsg *m = tw_AllocMsg(wc);
    if (!m) return 0;
    ULONG mask = 0;
    if (tw_UpdateToolsPalette(wc, m) == TOOLRES_DONE) mask |= 1;
    if (tw_UpdateButtonsPalette(wc, m) == TOOLRES_DONE) mask |= 2;
    if (tw_FillStylePalette(wc, m) == TOOLRES_DONE) mask |= 4;
    tw_FreeMsg(wc, m);
    return mask;
}

void tw_RefreshStylePalette(struct WinContext *wc) {
    struct ToolWinMsg *m = tw_AllocMsg(wc);
    if (!m) return;
    tw_FillStylePalette(wc, m);
    tw_FreeMsg(wc, m);
}

LONG tw_SendToolCmd(struct WinContext *wc, LONG id, LONG command, LONG value) {
    rt_ReportCall("tw_SendToolCmd", 0, IPTR(id), IPTR(command), IPTR(value));
    struct AppShared *shared = sharedOf(wc);
    struct ToolWinServer *s = shared ? shared->as_ToolWinServer : nullptr;
    if (!s || !wc->wc_IPCPort) return 0;
    LockShellApp(wc->wc_App);
    Forbid();
    struct MsgPort *port = s->tws_Running ? s->twh_ipcPort : nullptr;
    // sent inside Forbid: the process deletes its port only after clearing the field in Forbid
    if (port)
        SendIPCMsg(&wc->wc_App->sa_LaunchBlock, wc->wc_IPCPort, port, IPCCMD_TOOLWIN_SELECT, UQUAD(id), UQUAD(IPTR(wc)),
                   UQUAD(QUAD(command)), UQUAD(QUAD(value)));
    Permit();
    UnlockShellApp(wc->wc_App);
    return 0;
}

void tw_ReplaceStrips(struct WinContext *wc, ButtonStripSet *fresh) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad || !fresh) return;
    ButtonStripSet &set = ad->ad_Prefs.dp_ButtonStrips;
    if (fresh == &set) return;
    ButtonStripSet old;
    prf_InitPrefList(&old);
    bst_MoveList(&old.pl_List, &set.pl_List);
    old.pl_Count = set.pl_Count;
    bst_MoveList(&set.pl_List, &fresh->pl_List);
    set.pl_Count = fresh->pl_Count;
    prf_InitPrefList(fresh);
    // the strip and the button palette hold the old buttons' records: both show the new ones first
    if (ad->ad_Strip.ss_Panel) bst_LayoutStrip(wc, ad);
    if (struct ToolWinMsg *m = tw_AllocMsg(wc)) {
        tw_UpdateButtonsPalette(wc, m);
        tw_FreeMsg(wc, m);
    }
    bst_FreeStrips(&old);
}
