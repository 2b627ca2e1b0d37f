// Tabbed-page dialogs: creation, the group's hooks, tab sizes and places, drawing, clicks and page switches.
#include "gui/tabpages.h"

#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>

namespace {

TabsOpenedFunc g_openedSeam = nullptr;

void openedSeam(struct WinContext *req) {
    if (TabsOpenedFunc fn = g_openedSeam) fn(req, tpg_OfRequester(req));
}

// Button rows by style: string indices of section "B", -1 ends.
const WORD kStyle1[] = {0, 1, -1};
const WORD kStyle2[] = {2, 3, 1, -1};
const WORD kStyle6[] = {0, -1};
const WORD kStyle11[] = {2, 19, 20, 3, 1, -1};
const WORD kStyle12[] = {3, 1, -1};
const WORD kNone[] = {-1};

// A button is known by its place in the row, not by its string index. In rows of more than one the
// last place is Cancel: style 2 shows strings 2, 3 and 1, and tpg_ButtonHook treats place 2 as
// Cancel. An unlisted style gets no buttons.
const WORD *buttonsOf(WORD style) {
    switch (style) {
    case 1: return kStyle1;
    case 2: return kStyle2;
    case 6: return kStyle6;
    case 11: return kStyle11;
    case 12: return kStyle12;
    default: return kNone;
    }
}

WORD countOf(const WORD *b) {
    WORD n = 0;
    while (b[n] >= 0) n++;
    return n;
}

bool pointIn(WORD x, WORD y, WORD l, WORD t, WORD r, WORD b) { return x >= l && x <= r && y >= t && y <= b; }

ULONG pen(struct WinContext *wc, int which) {
    return wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[which] : ULONG(which);
}

struct ShellApp *appOf(struct WinContext *wc) {
    // The nearest context up the parent chain that has an app wins. The depth limit of 16 ends the
    // walk even if the parents form a loop.
    for (int depth = 0; wc && depth < 16; depth++) {
        if (wc->wc_App) return wc->wc_App;
        wc = wc->wc_GUI.gui_Parent;
    }
    return nullptr;
}

struct TabbedPages *groupOf(struct WinContext *req) { return tpg_OfRequester(req); }

// All pages share the one GUI record of the requester, so its per-page fields are parked in the
// page while another is shown. A field added here must be added to loadState too, or it leaks from
// one page into the next.
void saveState(struct WinContext *req, struct TabPage *p) {
    struct GuiRecord &g = req->wc_GUI;
    p->tp_SavedReady = g.gui_ObjectsReady;
    p->tp_SavedRowId = g.gui_RowId;
    p->tp_SavedActive = g.gui_ActiveObject;
    p->tp_SavedField = g.gui_ActiveField;
    p->tp_SavedLimits = g.gui_LimitsHook;
    p->tp_SavedCheck = g.gui_StringCheck;
    p->tp_SavedButton = g.gui_ButtonHook;
    p->tp_SavedRefresh = g.gui_RefreshHook;
}

void loadState(struct WinContext *req, const struct TabPage *p) {
    struct GuiRecord &g = req->wc_GUI;
    g.gui_ObjectsReady = p->tp_SavedReady;
    g.gui_RowId = p->tp_SavedRowId;
    g.gui_ActiveObject = p->tp_SavedActive;
    g.gui_ActiveField = p->tp_SavedField;
    g.gui_LimitsHook = p->tp_SavedLimits;
    g.gui_StringCheck = p->tp_SavedCheck;
    g.gui_ButtonHook = p->tp_SavedButton;
    g.gui_RefreshHook = p->tp_SavedRefresh;
}

// Slot 0 is the button row because tpg_InitPages adds it to the new group before the template's
// objects.
struct RequesterObject *buttonObject(const struct TabPage *p) {
    return p->tp_Group && p->tp_Group->og_Count > 0 ? p->tp_Group->og_Objects[0] : nullptr;
}

struct RequesterObject *mainObject(const struct TabPage *p) {
    if (!p->tp_Group || p->tp_Main < 0 || p->tp_Main >= p->tp_Group->og_Count) return nullptr;
    return p->tp_Group->og_Objects[p->tp_Main];
}

void disposeGroups(struct TabbedPages *tp) {
    for (WORD i = 0; i < tp->tpg_Count; i++) {
        struct TabPage *p = &tp->tpg_Pages[i];
        if (p->tp_Group) DisposeObjectGroup(p->tp_Group);
        p->tp_Group = nullptr;
    }
    if (tp->tpg_Requester) tp->tpg_Requester->wc_GUI.gui_Group = nullptr;
}

// Rows and tabs per row of at least 1, rows enough for every page.
void fixRows(struct TabbedPages *tp) {
    // With 7 pages, 3 per row and 1 row given, the rows go up to 3, as 2 rows hold just 6.
    // tpg_InitPages divides by tpg_TabsPerRow afterwards, so it must not stay 0.
    if (tp->tpg_TabsPerRow < 1) tp->tpg_TabsPerRow = 1;
    if (tp->tpg_TabRows < 1) tp->tpg_TabRows = 1;
    while (LONG(tp->tpg_TabRows) * tp->tpg_TabsPerRow < tp->tpg_Count) tp->tpg_TabRows++;
}

// bringForward swaps pages between tabs, so a tab's index need not equal its page's index and the
// tab has to be searched for.
WORD tabOfPage(const struct TabbedPages *tp, WORD page) {
    for (WORD i = 0; i < tp->tpg_Count; i++)
        if (tp->tpg_Tabs[i].tb_Page == &tp->tpg_Pages[page]) return i;
    return -1;
}

WORD pageIndex(const struct TabbedPages *tp, const struct TabPage *p) { return WORD(p - tp->tpg_Pages); }

void centreTitle(struct TabEntry *t) {
    const WORD w = t->tb_Page ? t->tb_Page->tp_TitleWidth : 0;
    t->tb_TitleX = WORD(t->tb_Left + (t->tb_Right - t->tb_Left + 1 - w) / 2);
}

// Brings a back-row tab's page into the front row (the front tab of its column takes the back tab's page);
// answers the front tab.
WORD bringForward(struct TabbedPages *tp, WORD tab) {
    struct TabEntry *t = &tp->tpg_Tabs[tab];
    if (t->tb_Row == 0) return tab;
    // Tabs are numbered row by row from the front, so the column is also the index of the front
    // tab in that column. With 3 per row, tab 4 is row 1, column 1, and swaps pages with tab 1.
    // Places stay with the tabs; pages move.
    const WORD front = t->tb_Column;
    struct TabEntry *f = &tp->tpg_Tabs[front];
    std::swap(f->tb_Page, t->tb_Page);
    centreTitle(f);
    centreTitle(t);
    return front;
}

void line(struct RastPort *rp, LONG x0, LONG y0, LONG x1, LONG y1) {
    Move(rp, x0, y0);
    Draw(rp, x1, y1);
}

} // namespace

struct TabbedPages *tpg_OfRequester(struct WinContext *requester) {
    if (!requester || !requester->wc_Data) return nullptr;
    auto *tp = static_cast<struct TabbedPages *>(requester->wc_Data);
    // The tpg_Kind mark tells a tab group from other data on a requester; callers must expect
    // null.
    return tp->tpg_Kind == TPG_KIND ? tp : nullptr;
}

struct TabbedPages *tpg_Create(struct WinContext *owner, WORD count) {
    if (!owner || count < 1) return nullptr;
    struct MemPool *pool = &owner->wc_GUI.gui_Pool;
    auto *tp = static_cast<struct TabbedPages *>(AllocPoolMem(pool, TPG_DATASIZE));
    if (!tp) return nullptr;
    auto *pages = static_cast<struct TabPage *>(AllocPoolArray(pool, sizeof(struct TabPage), IPTR(count)));
    auto *tabs = pages ? static_cast<struct TabEntry *>(AllocPoolArray(pool, sizeof(struct TabEntry), IPTR(count))) : nullptr;
    if (!tabs) {
        if (pages) FreePoolMem(pool, pages);
        FreePoolMem(pool, tp);
        return nullptr;
    }
    std::memset(tp, 0, TPG_DATASIZE);
    std::memset(pages, 0, sizeof(struct TabPage) * size_t(count));
    std::memset(tabs, 0, sizeof(struct TabEntry) * size_t(count));
    tp->tpg_Kind = TPG_KIND;
    tp->tpg_Owner = owner;
    tp->tpg_Pages = pages;
    tp->tpg_Tabs = tabs;
    tp->tpg_Count = count;
    tp->tpg_Pressed = -2;
    for (WORD i = 0; i < count; i++) {
        pages[i].tp_Owner = owner;
        tabs[i].tb_Page = &pages[i];
    }
    struct RequesterDesc *d = &tp->tpg_Desc;
    d->rd_EventEntry = reinterpret_cast<HOOKFUNC>(rt_HookEntry);
    d->rd_EventSubEntry = tpg_EventHook;
    d->rd_InitHook = reinterpret_cast<APTR>(tpg_InitPages);
    d->rd_LayoutHook = reinterpret_cast<APTR>(tpg_PlaceTabs);
    d->rd_EndHook = reinterpret_cast<APTR>(tpg_EndHook);
    d->rd_RefreshHook = reinterpret_cast<APTR>(tpg_RefreshHook);
    d->rd_DataSize = TPG_DATASIZE;
    d->rd_UserData = tp;
    return tp;
}

// The pool belongs to the owner, which must still exist here. An open requester works on a copy of
// the group that points at these same two arrays, so it has to be closed first.
void tpg_Free(struct TabbedPages *tp) {
    if (!tp || !tp->tpg_Owner) return;
    struct MemPool *pool = &tp->tpg_Owner->wc_GUI.gui_Pool;
    FreePoolMem(pool, tp->tpg_Tabs);
    FreePoolMem(pool, tp->tpg_Pages);
    FreePoolMem(pool, tp);
}

// Data that doesn't carry the group's mark is handed back unchanged, so callers can pass either
// kind. For a group the answer is the current page's tp_UserData, or null if the current index is
// out of range.
APTR tpg_GetGadget(APTR data) {
    auto *tp = static_cast<struct TabbedPages *>(data);
    if (!tp || tp->tpg_Kind != TPG_KIND) return data;
    if (tp->tpg_Current < 0 || tp->tpg_Current >= tp->tpg_Count) return nullptr;
    return tp->tpg_Pages[tp->tpg_Current].tp_UserData;
}

void tpg_InitHook(struct Hook *hook, HOOKFUNC function, APTR data) {
    std::memset(hook, 0, sizeof *hook);
    hook->h_Entry = function ? reinterpret_cast<HOOKFUNC>(rt_HookEntry) : nullptr;
    hook->h_SubEntry = function;
    hook->h_Data = data;
}

UWORD tpg_InitPages(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *orig = static_cast<struct TabbedPages *>(layout->rl_UserData);
    if (!orig || !req->wc_Data) return 0;
    // This copy is shallow: the requester gets its own tpg_Current, sizes and pressed tab, while
    // tpg_Pages and tpg_Tabs still point at the arrays of the original group.
    CopyBytes(orig, req->wc_Data, TPG_DATASIZE);
    struct TabbedPages *tp = groupOf(req);
    tp->tpg_Requester = req;
    struct ShellApp *app = appOf(req);
    const WORD *buttons = buttonsOf(tp->tpg_ButtonStyle);
    const WORD nButtons = countOf(buttons);
    bool ok = true;
    for (WORD i = 0; i < tp->tpg_Count && ok; i++) {
        struct TabPage *p = &tp->tpg_Pages[i];
        p->tp_Requester = req;
        if (p->tp_Build && !(p->tp_Build(p) & 0xFFFF)) {
            ok = false;
            break;
        }
        p->tp_Group = CreateObjectGroup(req, 0, p->tp_Count);
        if (!p->tp_Group) {
            ok = false;
            break;
        }
        p->tp_SavedReady = -1;
        p->tp_SavedRowId = 0;
        p->tp_SavedActive = p->tp_SavedField = -1;
        p->tp_SavedLimits = p->tp_SavedCheck = p->tp_SavedRefresh = nullptr;
        p->tp_SavedButton = reinterpret_cast<APTR>(tpg_ButtonHook);
        struct LayoutSpec specs[6];
        for (WORD b = 0; b < nButtons; b++) SetLayoutSpec(&specs[b], b, buttons[b], 0);
        struct TemplateEntry e;
        std::memset(&e, 0, sizeof e);
        e.te_Kind = OBJK_ROW;
        e.te_W1 = 2;
        e.te_W2 = UWORD(nButtons);
        e.te_W3 = -1;
        e.te_W4 = -1;
        // the engine's own Cancel: it ends at once, asks no field and no page
        e.te_W5 = WORD(TEF_MAINROW | (nButtons > 1 ? TEF_LASTCANCELS : 0));
        e.te_W6 = -1;
        e.te_StringTable = app ? reinterpret_cast<CONST_STRPTR const *>(app->sa_AppStrings2) : nullptr;
        e.te_Section = reinterpret_cast<CONST_STRPTR>("B");
        e.te_Value = -1;
        e.te_Hook = tpg_ButtonHook;
        e.te_Spec = nButtons ? specs : nullptr;
        if (!AddGroupObject(p->tp_Group, &e)) ok = false;
    }
    for (WORD i = 0; i < tp->tpg_Count && ok; i++) {
        struct TabPage *p = &tp->tpg_Pages[i];
        // Each page is set up in turn as if it were the only one: the GUI record is reset, the
        // page's group goes in, its objects are created and laid out, and saveState then keeps the
        // result. Saving last is what captures the fields set while the page was built.
        ResetRequesterLayout(req);
        req->wc_GUI.gui_ButtonHook = reinterpret_cast<APTR>(tpg_ButtonHook);
        req->wc_GUI.gui_ObjectsReady = p->tp_Main;
        tpg_InitHook(&p->tp_ItemHook, p->tp_HookEntry, p->tp_HookData);
        tp->tpg_Current = i;
        req->wc_GUI.gui_Group = p->tp_Group;
        layout->rl_Group = p->tp_Group;
        if (!p->tp_Template ||
            !CreateGroupObjects(p->tp_Group, p->tp_First, p->tp_Template, p->tp_Labels,
                                reinterpret_cast<CONST_STRPTR>("T"), p->tp_HookEntry ? &p->tp_ItemHook : nullptr)) {
            ok = false;
            break;
        }
        // the page's own layout places its objects; the layout hook moves them into the frame
        layout->rl_Width = layout->rl_Height = 0;
        layout->rl_Flags = 0;
        FinishPageLayout(hookData, layout, req);
        if (struct RequesterObject *m = mainObject(p)) {
            tp->tpg_WidestPage = WORD(std::max<LONG>(tp->tpg_WidestPage, m->ro_Width));
            tp->tpg_HighestPage = WORD(std::max<LONG>(tp->tpg_HighestPage, m->ro_Height));
        }
        if (struct RequesterObject *b = buttonObject(p))
            tp->tpg_WidestPage = WORD(std::max<LONG>(tp->tpg_WidestPage, b->ro_Width));
        saveState(req, p);
    }
    if (!ok) {
        disposeGroups(tp);
        return 0;
    }
    // a start page outside the group (one-page dialogs given a later page) is the first
    tp->tpg_Current = orig->tpg_Current >= 0 && orig->tpg_Current < tp->tpg_Count ? orig->tpg_Current : 0;
    fixRows(tp);
    for (WORD i = 0; i < tp->tpg_Count; i++) {
        tp->tpg_Tabs[i].tb_Row = WORD(i / tp->tpg_TabsPerRow);
        tp->tpg_Tabs[i].tb_Column = WORD(i % tp->tpg_TabsPerRow);
    }
    // The start page's tab has to be in the front row, the one row whose tabs touch the page
    // frame. The rows and columns must be set by then.
    const WORD start = bringForward(tp, tabOfPage(tp, tp->tpg_Current));
    (void)start;
    struct TabPage *cur = &tp->tpg_Pages[tp->tpg_Current];
    req->wc_GUI.gui_Group = cur->tp_Group;
    layout->rl_Group = cur->tp_Group;
    ResetRequesterLayout(req);
    loadState(req, cur);
    req->wc_GUI.gui_DefaultButton = tp->tpg_DefaultButton;
    // The button and refresh hooks are set after loadState because it overwrites both with the
    // page's saved ones.
    req->wc_GUI.gui_ButtonHook = reinterpret_cast<APTR>(tpg_ButtonHook);
    req->wc_GUI.gui_EndHook = nullptr;
    req->wc_GUI.gui_RefreshHook = reinterpret_cast<APTR>(tpg_PageRefresh);
    tp->tpg_Pressed = -1;
    tpg_SizeTabs(tp, req, layout, hookData);
    if (g_openedSeam && !req->wc_GUI.gui_OpenedHook) req->wc_GUI.gui_OpenedHook = reinterpret_cast<APTR>(openedSeam);
    return 1;
}

void tpg_SetOpenedSeam(TabsOpenedFunc fn) { g_openedSeam = fn; }

// Tabs get the widest title plus 12, unless the page plus 16 needs more, in which case the tabs
// are spread over that. For 3 tabs and a title of 40, the tabs need 156: a page of 100 needs just
// 116, so the tabs stay 52 wide; a page of 200 needs 216, so they grow to 72.
WORD tpg_RowWidth(WORD perRow, WORD maxTitle, WORD widest, WORD *tabWidth) {
    if (perRow < 1) perRow = 1;
    const LONG row = LONG(perRow) * (maxTitle + 12);
    if (row < widest + 16) {
        *tabWidth = WORD((widest + 16) / perRow);
        return WORD(widest + 16);
    }
    *tabWidth = WORD(maxTitle + 12);
    return WORD(row);
}

void tpg_SizeTabs(struct TabbedPages *tp, struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    struct RastPort *rp = req->wc_Window ? req->wc_Window->RPort : nullptr;
    WORD maxTitle = 0;
    for (WORD i = 0; i < tp->tpg_Count; i++) {
        struct TabPage *p = &tp->tpg_Pages[i];
        p->tp_Title = tp->tpg_TitleTable ? GetTableString(tp->tpg_TitleTable, tp->tpg_TitleSection, tp->tpg_FirstTitle + i)
                                         : nullptr;
        if (!p->tp_Title) p->tp_Title = reinterpret_cast<CONST_STRPTR>("");
        const size_t n = std::strlen(reinterpret_cast<const char *>(p->tp_Title));
        p->tp_TitleWidth = rp ? TextLength(rp, p->tp_Title, ULONG(n)) : 0;
        maxTitle = std::max(maxTitle, p->tp_TitleWidth);
    }
    fixRows(tp);
    tp->tpg_RowWidth = tpg_RowWidth(tp->tpg_TabsPerRow, maxTitle, tp->tpg_WidestPage, &tp->tpg_TabWidth);
    // Each row behind the front one is shifted 8 to the right, so the width grows by 8 a row: one
    // row needs tpg_RowWidth + 8, three need tpg_RowWidth + 24. tpg_PlaceTabs works out its right
    // edge with the same sum, and the two must agree.
    const LONG width = tp->tpg_RowWidth + (tp->tpg_TabRows - 1) * 8 + 8;
    LONG buttonHeight = 0;
    for (WORD i = 0; i < tp->tpg_Count; i++)
        if (struct RequesterObject *b = buttonObject(&tp->tpg_Pages[i])) buttonHeight = std::max<LONG>(buttonHeight, b->ro_Height);
    const bool laced = req->wc_GUI.gui_Interlaced != 0;
    tp->tpg_TopMargin = laced ? 6 : 3;
    tp->tpg_PageMargin = laced ? 8 : 3;
    tp->tpg_FrameGap = laced ? 2 : 1;
    // With a page 100 high, buttons 14, one tab row of 12 and no interlace, this is 100 + 1 + 14 +
    // 6 + 12 + 6 = 139.
    const LONG height = tp->tpg_HighestPage + tp->tpg_FrameGap + buttonHeight + 2 * tp->tpg_TopMargin +
                        LONG(tp->tpg_TabRows) * req->wc_GUI.gui_TabRowHeight + 2 * tp->tpg_PageMargin;
    if (layout) {
        // the shown page is laid out again here: before its button row takes the window's width, or the
        // row's width would stretch the page's objects past the frame
        layout->rl_Width = UWORD(width);
        layout->rl_Height = UWORD(height);
        layout->rl_Flags = RLF_SIZEGIVEN;
        FinishPageLayout(hookData, layout, req);
    }
    for (WORD i = 0; i < tp->tpg_Count; i++)
        if (struct RequesterObject *b = buttonObject(&tp->tpg_Pages[i]); b && b->ro_Width < width)
            ResizeObject(b, width - b->ro_Width, 0, RSZ_LEFT);
}

void tpg_PlaceTabs(struct WinContext *req) {
    struct TabbedPages *tp = groupOf(req);
    if (!tp || req->wc_GUI.gui_ObjectsReady == -1 || !req->wc_Window) return;
    struct Window *w = req->wc_Window;
    const WORD rowH = req->wc_GUI.gui_TabRowHeight;
    tp->tpg_Left = WORD(w->BorderLeft + 4);
    tp->tpg_Top = WORD(w->BorderTop + tp->tpg_TopMargin + tp->tpg_TabRows * rowH);
    tp->tpg_Right = WORD(tp->tpg_Left + tp->tpg_RowWidth);
    tp->tpg_Bottom = WORD(tp->tpg_Top + tp->tpg_FrameGap + tp->tpg_HighestPage + 2 * tp->tpg_PageMargin);
    const WORD baseline = w->RPort && w->RPort->Font ? WORD(w->RPort->Font->tf_Baseline) : 6;
    const bool laced = req->wc_GUI.gui_Interlaced != 0;
    for (WORD i = 0; i < tp->tpg_Count; i++) {
        struct TabEntry *t = &tp->tpg_Tabs[i];
        const WORD row = t->tb_Row, col = t->tb_Column;
        // Rows stack upwards from the frame. With tpg_Top 50 and rowH 12, the front row runs from
        // 37 to 49 and the one behind it from 24 to 36.
        t->tb_Bottom = WORD(tp->tpg_Top - 1 - row * (rowH + 1));
        t->tb_Top = WORD(t->tb_Bottom - rowH);
        t->tb_Left = WORD(tp->tpg_Left + 8 * row + col * tp->tpg_TabWidth);
        const bool last = col == tp->tpg_TabsPerRow - 1;
        // The last column ends at the frame's right edge rather than at its own width, which takes
        // up the remainder of the division in tpg_RowWidth: 217 over 3 tabs gives 72 each and
        // leaves 1.
        t->tb_Right = last ? WORD(tp->tpg_Right + 8 * row) : WORD(t->tb_Left + tp->tpg_TabWidth - 1);
        t->tb_InnerLeft = WORD(t->tb_Left + 4);
        t->tb_InnerTop = WORD(t->tb_Top + (laced ? 4 : 2));
        t->tb_InnerRight = WORD(t->tb_Right - 4);
        centreTitle(t);
        t->tb_TitleY = WORD(t->tb_Top + baseline + 4);
    }
    // the inner size the window gets (the requester is sized after this hook)
    const LONG innerRight = w->BorderLeft + tp->tpg_RowWidth + (tp->tpg_TabRows - 1) * 8 + 8;
    LONG buttonHeight = 0;
    for (WORD i = 0; i < tp->tpg_Count; i++)
        if (struct RequesterObject *b = buttonObject(&tp->tpg_Pages[i])) buttonHeight = std::max<LONG>(buttonHeight, b->ro_Height);
    const LONG innerBottom = tp->tpg_Bottom + tp->tpg_TopMargin + buttonHeight;
    const LONG fw = tp->tpg_Right - tp->tpg_Left + 1, fh = tp->tpg_Bottom - tp->tpg_Top + 1;
    for (WORD i = 0; i < tp->tpg_Count; i++) {
        struct TabPage *p = &tp->tpg_Pages[i];
        struct RequesterObject *m = mainObject(p);
        struct ObjectGroup *g = p->tp_Group;
        if (m && g) {
            // The main object is centred in the frame, and its offset then moves the page's other
            // objects so that they keep their places relative to it. With tpg_Left 4, fw 217,
            // ro_Width 100 and ro_Left 10, dx is 4 + 58 - 10 = 52. Both offsets are taken before
            // the loop because moving the main object changes its ro_Left and ro_Top.
            const LONG dx = tp->tpg_Left + (fw - m->ro_Width) / 2 - m->ro_Left;
            const LONG dy = tp->tpg_Top + tp->tpg_FrameGap + (fh - m->ro_Height) / 2 - m->ro_Top;
            for (WORD s = 1; s < g->og_Count; s++)   // the main object carries its members
                if (struct RequesterObject *o = g->og_Objects[s]) MoveObject(o, o->ro_Left + dx, o->ro_Top + dy);
        }
        // The button row is outside the frame, so it is left out of the loop above and set against
        // the bottom right corner instead.
        if (struct RequesterObject *b = buttonObject(p)) MoveObject(b, innerRight - b->ro_Width, innerBottom - b->ro_Height);
    }
}

// The flags choose the steps: clear the inside, title, outline, then the highlight. The highlight
// is drawn in pen 2 for the current page's tab; unselect draws the same lines in pen 0 to remove
// them, whichever tab it is. So tpg_Current must be up to date before the call.
void tpg_DrawTab(struct WinContext *req, WORD tab, WORD withTitle, WORD withBorder, WORD erase, WORD unselect) {
    struct TabbedPages *tp = groupOf(req);
    if (!tp || tab < 0 || tab >= tp->tpg_Count || !req->wc_Window) return;
    struct RastPort *rp = req->wc_Window->RPort;
    const struct TabEntry *t = &tp->tpg_Tabs[tab];
    SetDrMd(rp, JAM1);
    if (erase) {
        SetAPen(rp, pen(req, 0));
        RectFill(rp, t->tb_InnerLeft, t->tb_Top + 1, t->tb_InnerRight, t->tb_Bottom - 1);
    }
    if (withTitle && t->tb_Page && t->tb_Page->tp_Title) {
        SetAPen(rp, pen(req, 1));
        Move(rp, t->tb_TitleX, t->tb_TitleY);
        Text(rp, t->tb_Page->tp_Title, ULONG(std::strlen(reinterpret_cast<const char *>(t->tb_Page->tp_Title))));
    }
    if (withBorder) {
        SetAPen(rp, pen(req, 3));
        Move(rp, t->tb_Left, t->tb_Bottom);
        Draw(rp, t->tb_Left, t->tb_InnerTop);
        Draw(rp, t->tb_InnerLeft, t->tb_Top);
        Draw(rp, t->tb_InnerRight, t->tb_Top);
        Draw(rp, t->tb_Right, t->tb_InnerTop);
        Draw(rp, t->tb_Right, t->tb_Bottom);
    }
    const bool current = t->tb_Page == &tp->tpg_Pages[tp->tpg_Current];
    if (!current && !unselect) return;
    const bool last = t->tb_Column == tp->tpg_TabsPerRow - 1 || tab == tp->tpg_Count - 1;
    const LONG right = t->tb_Right - 1 - (last ? 1 : 0);
    SetAPen(rp, pen(req, unselect ? 0 : 2));
    Move(rp, t->tb_Left + 1, t->tb_Bottom + 1);
    Draw(rp, t->tb_Left + 1, t->tb_InnerTop);
    Draw(rp, t->tb_InnerLeft, t->tb_Top + 1);
    Draw(rp, t->tb_InnerRight, t->tb_Top + 1);
    Draw(rp, right, t->tb_InnerTop);
    // Just the front row touches the frame: with tpg_Top 50 its tb_Bottom is 49, so tb_Bottom + 1
    // is the frame's own top line. A back-row tab would draw over the top edge of the tabs in
    // front.
    if (t->tb_Row != 0) return;
    // the frame's line under the tab: open into the page, or closed again
    SetAPen(rp, pen(req, unselect ? 3 : 0));
    line(rp, t->tb_Left + 2, t->tb_Bottom + 1, right - 1, t->tb_Bottom + 1);
}

void tpg_DrawTitle(struct WinContext *req, WORD tab, WORD highlighted) {
    struct TabbedPages *tp = groupOf(req);
    if (!tp || tab < 0 || tab >= tp->tpg_Count || !req->wc_Window) return;
    const struct TabEntry *t = &tp->tpg_Tabs[tab];
    if (!t->tb_Page || !t->tb_Page->tp_Title) return;
    struct RastPort *rp = req->wc_Window->RPort;
    SetDrMd(rp, JAM1);
    SetAPen(rp, pen(req, highlighted ? 2 : 1));
    Move(rp, t->tb_TitleX, t->tb_TitleY);
    Text(rp, t->tb_Page->tp_Title, ULONG(std::strlen(reinterpret_cast<const char *>(t->tb_Page->tp_Title))));
}

void tpg_RefreshHook(struct WinContext *req) {
    struct TabbedPages *tp = groupOf(req);
    if (!tp || !req->wc_Window || req->wc_GUI.gui_ObjectsReady == -1) return;
    struct RastPort *rp = req->wc_Window->RPort;
    SetDrMd(rp, JAM1);
    SetAPen(rp, pen(req, 3));
    Move(rp, tp->tpg_Left, tp->tpg_Top);
    Draw(rp, tp->tpg_Right, tp->tpg_Top);
    Draw(rp, tp->tpg_Right, tp->tpg_Bottom);
    Draw(rp, tp->tpg_Left, tp->tpg_Bottom);
    Draw(rp, tp->tpg_Left, tp->tpg_Top);
    // the stacked rows' right-hand steps
    const WORD rowH = req->wc_GUI.gui_TabRowHeight;
    for (WORD r = 1; r < tp->tpg_TabRows; r++) {
        const LONG y = tp->tpg_Top - r * (rowH + 1);
        line(rp, tp->tpg_Right + 8 * (r - 1), y, tp->tpg_Right + 8 * r, y);
    }
    // the frame's raised edges
    SetAPen(rp, pen(req, 2));
    Move(rp, tp->tpg_Left + 1, tp->tpg_Bottom - 1);
    Draw(rp, tp->tpg_Left + 1, tp->tpg_Top + 1);
    Draw(rp, tp->tpg_Right - 1, tp->tpg_Top + 1);
    // The tabs come after the frame because the current one paints over the frame's top line to
    // open into the page. Drawn the other way round, the line would close it again.
    for (WORD i = 0; i < tp->tpg_Count; i++) tpg_DrawTab(req, i, 1, 1, 0, 0);
    struct TabPage *cur = &tp->tpg_Pages[tp->tpg_Current];
    if (cur->tp_Refresh) cur->tp_Refresh(cur, 0);
}

// A press just marks a tab; the switch comes on release over the same tab, and tpg_Pressed carries
// the tab between the two messages. The answer is 0 after a switch and 1 otherwise, and
// tpg_EventHook relies on that.
WORD tpg_HandleClick(struct WinContext *req, struct IntuiMessage *im) {
    struct TabbedPages *tp = groupOf(req);
    if (!tp || !im) return 1;
    const WORD x = im->MouseX, y = im->MouseY;
    auto tabAt = [&]() -> WORD {
        for (WORD i = 0; i < tp->tpg_Count; i++) {
            const struct TabEntry *t = &tp->tpg_Tabs[i];
            if (pointIn(x, y, t->tb_Left, t->tb_Top, t->tb_Right, t->tb_Bottom)) return i;
        }
        return -1;
    };
    if (im->Code != SELECTUP) {
        if (im->Code != SELECTDOWN) return 1;
        tp->tpg_Pressed = tabAt();
        if (tp->tpg_Pressed >= 0) tpg_DrawTitle(req, tp->tpg_Pressed, 1);
        return 1;
    }
    const WORD pressed = tp->tpg_Pressed;
    if (pressed < 0) return 1;
    // The title goes back to normal before the checks below, so a press that comes to nothing
    // leaves no highlight behind.
    tpg_DrawTitle(req, pressed, 0);
    const struct TabEntry *t = &tp->tpg_Tabs[pressed];
    if (tabAt() != pressed || t->tb_Page == &tp->tpg_Pages[tp->tpg_Current]) {
        tp->tpg_Pressed = -1;
        return 1;
    }
    struct TabPage *cur = &tp->tpg_Pages[tp->tpg_Current];
    // A nonzero answer from tp_Leave keeps the page. It is asked before anything is swapped or
    // hidden, so a refusal needs no undoing.
    if (cur->tp_Leave && cur->tp_Leave(cur, cur->tp_Group, 0)) {
        tp->tpg_Pressed = -1;
        return 1;
    }
    // tpg_SelectTab takes its tab from tpg_Pressed, so that is cleared afterwards.
    tpg_SelectTab(req);
    tp->tpg_Pressed = -1;
    return 0;
}

void tpg_SelectTab(struct WinContext *req) {
    struct TabbedPages *tp = groupOf(req);
    if (!tp || tp->tpg_Pressed < 0 || tp->tpg_Pressed >= tp->tpg_Count) return;
    WORD tab = tp->tpg_Pressed;
    if (tp->tpg_Tabs[tab].tb_Row != 0) {
        const WORD back = tab;
        tab = bringForward(tp, tab);
        tpg_DrawTab(req, back, 1, 1, 1, 0);
        tpg_DrawTab(req, tab, 1, 1, 1, 0);
    }
    struct TabPage *old = &tp->tpg_Pages[tp->tpg_Current];
    struct TabPage *now = tp->tpg_Tabs[tab].tb_Page;
    if (now == old) return;
    // The old page's tab is looked up after the swap because it may have moved. With 3 per row,
    // page 1 current on tab 1 and a click on tab 4, page 1 is now on tab 4, and that is the tab to
    // unselect.
    const WORD oldTab = tabOfPage(tp, tp->tpg_Current);
    tp->tpg_Current = pageIndex(tp, now);
    tpg_DrawTab(req, oldTab, 0, 0, 0, 1);
    tpg_DrawTab(req, tab, 0, 1, 0, 0);
    saveState(req, old);
    if (old->tp_Group)
        for (WORD s = 0; s < old->tp_Group->og_Count; s++)
            if (struct RequesterObject *o = old->tp_Group->og_Objects[s]) HideObject(o, s + 2);
    req->wc_GUI.gui_Group = now->tp_Group;
    loadState(req, now);
    struct RastPort *rp = req->wc_Window ? req->wc_Window->RPort : nullptr;
    if (rp) {
        // cleared before the new page's objects draw themselves
        SetAPen(rp, pen(req, 0));
        RectFill(rp, tp->tpg_Left + 3, tp->tpg_Top + 3, tp->tpg_Right - 2, tp->tpg_Bottom - 2);
    }
    if (now->tp_Group)
        for (WORD s = 0; s < now->tp_Group->og_Count; s++)
            if (struct RequesterObject *o = now->tp_Group->og_Objects[s]) ShowObject(o, s + 2);
    if (req->wc_Window) RefreshGadgets(req->wc_Window->FirstGadget, req->wc_Window, nullptr);
    if (now->tp_Shown) now->tp_Shown(now);
    // Slot 0 is the button row, so the search starts at 1 and the first object found there is
    // activated.
    if (now->tp_Group)
        for (WORD s = 1; s < now->tp_Group->og_Count; s++)
            if (struct RequesterObject *o = now->tp_Group->og_Objects[s]) {
                ActivateObject(o);
                break;
            }
}

UWORD tpg_EndHook(struct EndCheckMsg *msg) {
    struct TabbedPages *tp = msg ? groupOf(msg->ecm_Requester) : nullptr;
    if (!tp) return 0;
    // The pages' tp_End calls run before the groups are disposed, so they can still read their
    // objects. Pages the user did not open get the call too.
    for (WORD i = 0; i < tp->tpg_Count; i++)
        if (tp->tpg_Pages[i].tp_End) tp->tpg_Pages[i].tp_End(&tp->tpg_Pages[i]);
    disposeGroups(tp);
    return 0;
}

IPTR tpg_EventHook(struct Hook *, APTR object, APTR message) {
    auto *req = static_cast<struct WinContext *>(object);
    auto *ev = static_cast<struct WinEvent *>(message);
    struct TabbedPages *tp = groupOf(req);
    if (!tp || !ev) return 0;
    if (ev->we_Type == WEV_IDCMP) {
        auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
        // A finished page switch is answered with 1 and kept from the default handler; other
        // clicks, presses on tabs included, go on to it.
        if (im && im->Class == IDCMP_MOUSEBUTTONS && tpg_HandleClick(req, im) == 0) return 1;
        return DefaultRequesterEvent(req, ev);
    }
    if (ev->we_Type != WEV_ATTENTION) return 0;
    struct TabPage *cur = &tp->tpg_Pages[tp->tpg_Current];
    if (req->wc_Attention & 1) {
        // The bit is set by tpg_ButtonHook and must be cleared here, or the same press would be
        // handled again at the next attention event. The pressed button is read from the current
        // page's row. A nonzero tp_Leave keeps the dialog open; otherwise the button's value
        // becomes the result.
        req->wc_Attention &= ~1UL;
        struct RequesterObject *b = buttonObject(cur);
        const LONG button = b ? b->ro_Value : 0;
        if (!cur->tp_Leave || !cur->tp_Leave(cur, cur->tp_Group, button)) {
            req->wc_GUI.gui_Result = button;
            req->wc_GUI.gui_EndFlag = 1;
        }
        return 0;
    }
    return cur->tp_Attention ? cur->tp_Attention(req, cur->tp_Group) : 0;
}

// An ordinary button doesn't end the dialog itself: it raises bit 0 of wc_Attention, and
// tpg_EventHook asks the page later. Cancel skips that. With style 2 it is value 2 of 0 to 2; with
// style 6, n is 1 and the sole button takes the ordinary path.
IPTR tpg_ButtonHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (!object || !object->ro_Group) return 0;
    struct WinContext *req = OBJECT_REQUESTER(object);
    const struct TabbedPages *tp = groupOf(req);
    const WORD n = tp ? countOf(buttonsOf(tp->tpg_ButtonStyle)) : 0;
    if (n > 1 && object->ro_Value == n - 1) {   // Cancel ends at once, asking nobody
        object->ro_Value = -1;
        req->wc_GUI.gui_Result = LONG(REQ_CANCEL);
        req->wc_GUI.gui_EndFlag = 1;
        return 0;
    }
    req->wc_Attention |= 1;
    return 0;
}

// The refresh is passed on to the shown page with its value; the frame and tabs are drawn by
// tpg_RefreshHook, which passes 0.
void tpg_PageRefresh(struct WinContext *req, IPTR value) {
    struct TabbedPages *tp = groupOf(req);
    if (!tp) return;
    struct TabPage *cur = &tp->tpg_Pages[tp->tpg_Current];
    if (cur->tp_Refresh) cur->tp_Refresh(cur, value);
}
