// The tool-window process: its loop over the command port and the shared window port, the tool windows with
// their items (laid out in cells, drawn, pressed and sent to the owner window), and its end.
#include "gui/toolwin.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs the palettes as a process of their own, which sleeps on two ports: one takes commands from
// other processes, the other is shared by the palette windows for their input. A document window
// fills a palette by clearing it, which makes that window the owner, then adding items and finally
// asking for the layout and drawing. A press marks an item selected, and its end sends the item's
// command to the owner's port. Items, gadgets and pen tables live in the server's pool, which is
// freed only after the last window has closed. Changes to the window list take the server's lock,
// and saved placements are written under the application's lock.
constexpr ULONG kIdcmp = 0xC062C;           // REFRESHWINDOW MOUSEBUTTONS GADGETDOWN CLOSEWINDOW RAWKEY (IN)ACTIVEWINDOW
constexpr ULONG kIdcmpSizing = 0x20C062E;   // and NEWSIZE, CHANGEWINDOW
constexpr LONG kIpcRunCommand = 128;

struct PenInfo *pensOf(struct ToolWinServer *s) { return s->tws_App ? static_cast<struct PenInfo *>(s->tws_App->sa_PenInfo) : nullptr; }

// Without pen information the index serves as the pen number.
ULONG stdPen(struct ToolWinServer *s, int which) {
    struct PenInfo *pi = pensOf(s);
    return pi ? pi->pi_StdPens[which] : ULONG(which);
}

// A colour with the top bit set names a standard pen in its low byte, and an index above 6 falls
// back to pen 1: 0x80000002 gives standard pen 2, 0x80000009 gives pen 1. Other values are RGB
// colours whose pen must go back through releasePen with the same colour value. The result is -1
// when an RGB colour is asked for without pen information.
LONG getPen(struct ToolWinServer *s, ULONG colour) {
    if (colour & 0x80000000UL) {
        const ULONG n = colour & 0xFF;
        return LONG(stdPen(s, n <= 6 ? int(n) : 1));
    }
    struct PenInfo *pi = pensOf(s);
    return pi ? ObtainRgbPen(pi, colour & 0xFFFFFF, 0) : -1;
}

void releasePen(struct ToolWinServer *s, ULONG colour, LONG pen) {
    // Standard pens were not obtained by getPen, so they must not be given back here.
    if ((colour & 0x80000000UL) || pen < 0 || !pensOf(s)) return;
    ReleaseRgbPen(pensOf(s), pen);
}

void obtainPens(struct ToolWindow *w) {
    struct ToolWinServer *s = w->tw_Server;
    w->tw_BackPen = getPen(s, w->tw_Background);
    // Standard pen 2 also draws the light edge of an unselected cell, which would vanish on a
    // background of the same pen. The RGB pen is returned and the colour rewritten as standard pen
    // 0, so that releasePens does not release it a second time.
    if (!(w->tw_Background & 0x80000000UL) && w->tw_BackPen == LONG(stdPen(s, 2))) {
        releasePen(s, w->tw_Background, w->tw_BackPen);
        w->tw_Background = 0x80000000UL;
        w->tw_BackPen = LONG(stdPen(s, 0));
    }
    if (!w->tw_Image.pid_Palette || w->tw_Image.pid_Planes < 1) return;
    w->tw_Pens = static_cast<LONG *>(AllocPoolMem(&s->tws_Pool, sizeof(LONG) * w->tw_Image.pid_Planes));
    // Without the table the pictures are still drawn, in the text pen.
    if (!w->tw_Pens) return;
    for (UWORD p = 0; p < w->tw_Image.pid_Planes; p++) w->tw_Pens[p] = getPen(s, w->tw_Image.pid_Palette[p]);
}

// Uses the colours in the image's palette to tell which pens to return, so that palette has to
// stay valid as long as the window does.
void releasePens(struct ToolWindow *w) {
    struct ToolWinServer *s = w->tw_Server;
    releasePen(s, w->tw_Background, w->tw_BackPen);
    w->tw_BackPen = -1;
    if (!w->tw_Pens) return;
    for (UWORD p = 0; p < w->tw_Image.pid_Planes; p++) releasePen(s, w->tw_Image.pid_Palette[p], w->tw_Pens[p]);
    FreePoolMem(&s->tws_Pool, w->tw_Pens);
    w->tw_Pens = nullptr;
}

struct ToolWindow *findWindow(struct ToolWinServer *s, UWORD id) {
    for (struct Node *n = s->tws_Windows.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        if (reinterpret_cast<struct ToolWindow *>(n)->tw_Id == id) return reinterpret_cast<struct ToolWindow *>(n);
    return nullptr;
}

// A null result tells the message loop that the window is not in the list, and the message is then
// only replied to.
struct ToolWindow *windowOf(struct ToolWinServer *s, struct Window *win) {
    for (struct Node *n = s->tws_Windows.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        if (reinterpret_cast<struct ToolWindow *>(n)->tw_Window == win) return reinterpret_cast<struct ToolWindow *>(n);
    return nullptr;
}

struct PalettePlace *placeOf(struct ToolWinServer *s, UWORD id) {
    // The placement table is indexed from TOOLWIN_TOOLS, so ids outside that range have no saved
    // place.
    if (!s->tws_Places || id < TOOLWIN_TOOLS || id > TOOLWIN_STYLES) return nullptr;
    return &s->tws_Places[id - TOOLWIN_TOOLS];
}

void freeGadgets(struct ToolWindow *w) {
    struct ToolWinServer *s = w->tw_Server;
    // The gadgets have to leave the window's list before their memory goes, since Intuition still
    // walks that list.
    if (w->tw_Gadgets && w->tw_Window) RemoveGList(w->tw_Window, w->tw_Gadgets, LONG(w->tw_GadgetCount));
    for (struct Gadget *g = w->tw_Gadgets, *next; g; g = next) {
        // The link is read before the gadget holding it is freed. Freeing through the Gadget
        // pointer relies on ItemGadget starting with its Gadget.
        next = g->NextGadget;
        FreePoolMem(&s->tws_Pool, g);
    }
    w->tw_Gadgets = nullptr;
    w->tw_GadgetCount = 0;
    // A null gadget also marks an item as not shown, and drawItem skips it.
    for (struct Node *n = w->tw_Items.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        reinterpret_cast<struct ToolItem *>(n)->ti_Gadget = nullptr;
}

void clearItems(struct ToolWindow *w) {
    struct ToolWinServer *s = w->tw_Server;
    // The gadgets go first because they point at the items freed below.
    freeGadgets(w);
    while (struct Node *n = RemHead(&w->tw_Items)) {
        auto *it = reinterpret_cast<struct ToolItem *>(n);
        if (it->ti_Text) FreePoolMem(&s->tws_Pool, it->ti_Text);
        FreePoolMem(&s->tws_Pool, it);
    }
    // The pressed item has just been freed, so a later button release must not find it.
    w->tw_Pressed = nullptr;
    w->tw_Widest = 0;
}

// Appends one item in the order received, which is also the order of the cells. If memory runs out
// the item is dropped and the list stays as it was.
void addItem(struct ToolWindow *w, const struct ToolItemDesc *d) {
    struct ToolWinServer *s = w->tw_Server;
    auto *it = static_cast<struct ToolItem *>(AllocPoolMem(&s->tws_Pool, sizeof(struct ToolItem)));
    if (!it) return;
    std::memset(it, 0, sizeof *it);
    it->ti_Window = w;
    it->ti_Value = d->tid_Value;
    it->ti_Group = d->tid_Group;
    it->ti_Flags = d->tid_Flags;
    it->ti_Command = d->tid_Command;
    for (int i = 0; i < 3; i++) it->ti_Args[i] = d->tid_Args[i];
    // For this kind tid_Value is the address of a string, for the others a picture number. A null
    // address becomes an empty text.
    if (w->tw_Kind == 1) {
        // the text is copied: the window that sent it may free it
        const char *t = d->tid_Value ? reinterpret_cast<const char *>(d->tid_Value) : "";
        const size_t n = std::strlen(t);
        it->ti_Text = static_cast<char *>(AllocPoolMem(&s->tws_Pool, n + 1));
        if (!it->ti_Text) {
            FreePoolMem(&s->tws_Pool, it);
            return;
        }
        std::memcpy(it->ti_Text, t, n + 1);
        // The sender's address is cleared, as only the copy may be used from here on.
        it->ti_Value = 0;
        if (w->tw_Window) {
            const WORD width = TextLength(w->tw_Window->RPort, reinterpret_cast<CONST_STRPTR>(it->ti_Text), ULONG(n));
            // Keeps the widest text so far, from which layoutItems derives the column width.
            // clearItems sets it back to 0.
            w->tw_Widest = UWORD(std::max<LONG>(w->tw_Widest, width));
        }
    }
    AddTail(&w->tw_Items, &it->ti_Node);
}

LONG innerWidth(const struct Window *win) { return win->Width - win->BorderLeft - win->BorderRight; }
LONG innerHeight(const struct Window *win) { return win->Height - win->BorderTop - win->BorderBottom; }

// Gives the items cells from left to right and top to bottom, one gadget for each item that fits.
// The old gadgets must already be gone, as relayout sees to, because the new chain starts at
// tw_Gadgets and the count is added to. Nothing is drawn here.
void layoutItems(struct ToolWindow *w) {
    struct Window *win = w->tw_Window;
    struct ToolWinServer *s = w->tw_Server;
    if (!win) return;
    const LONG iw = innerWidth(win), ih = innerHeight(win);
    if (w->tw_Kind == 1) {
        w->tw_CellHeight = WORD((w->tw_Font ? w->tw_Font->tf_YSize : 8) + 2);
        const LONG fit = w->tw_Widest + 4;
        // Text goes into columns only if at least two fit, otherwise one column takes the full
        // width. With a widest text of 60 a cell needs 64: an inner width of 130 gives two columns
        // of 64, while 120 gives one of 120.
        w->tw_CellWidth = WORD(fit > 0 && iw >= 2 * fit ? fit : iw);
    } else {
        w->tw_CellWidth = WORD(w->tw_Image.pid_Width + 2);
        w->tw_CellHeight = WORD(w->tw_Image.pid_Height + 2);
    }
    // These count the cells really filled, not those that would fit: 6 items with room for 4
    // across give 4 columns and 2 rows. fitWindow and the saved placement use them.
    w->tw_Columns = w->tw_Rows = 0;
    if (w->tw_CellWidth < 1 || w->tw_CellHeight < 1) return;   // nothing fits a cell of no size
    const LONG cols = iw / w->tw_CellWidth, rows = ih / w->tw_CellHeight;
    LONG i = 0, number = 1;
    struct Gadget **link = &w->tw_Gadgets;
    for (struct Node *n = w->tw_Items.lh_Head; n && n->ln_Succ; n = n->ln_Succ, i++) {
        auto *it = reinterpret_cast<struct ToolItem *>(n);
        if (cols < 1 || i >= cols * rows) break;   // no cell left: not shown
        auto *g = static_cast<struct ItemGadget *>(AllocPoolMem(&s->tws_Pool, sizeof(struct ItemGadget)));
        if (!g) break;
        std::memset(g, 0, sizeof *g);
        const LONG col = i % cols, row = i / cols;
        g->ig_Gadget.LeftEdge = WORD(win->BorderLeft + col * w->tw_CellWidth);
        g->ig_Gadget.TopEdge = WORD(win->BorderTop + row * w->tw_CellHeight);
        g->ig_Gadget.Width = w->tw_CellWidth;
        g->ig_Gadget.Height = w->tw_CellHeight;
        // Intuition draws no highlight of its own, since drawItem shows the selected state.
        g->ig_Gadget.Flags = GFLG_GADGHNONE;
        g->ig_Gadget.Activation = GACT_IMMEDIATE;
        g->ig_Gadget.GadgetType = GTYP_BOOLGADGET;
        g->ig_Gadget.GadgetID = TOOLWIN_GADGETID;
        // The high word counts the items from 0x101 and the low word is the window id, so the
        // first item of window 3 gets 0x01010003.
        g->ig_Gadget.UserData = reinterpret_cast<APTR>(IPTR(((number++ + 0x100) << 16) | w->tw_Id));
        g->ig_Item = it;
        it->ti_Gadget = &g->ig_Gadget;
        *link = &g->ig_Gadget;
        // The link moves to the new gadget's next field, so the chain keeps item order and ends in
        // the null left by the memset.
        link = &g->ig_Gadget.NextGadget;
        w->tw_GadgetCount++;
        w->tw_Columns = UWORD(std::max<LONG>(w->tw_Columns, col + 1));
        w->tw_Rows = UWORD(std::max<LONG>(w->tw_Rows, row + 1));
    }
    // The first -1 appends after the window's existing gadgets, the second takes the whole chain.
    if (w->tw_Gadgets) AddGList(win, w->tw_Gadgets, -1, -1, nullptr);
}

// Draws one cell at its gadget's box: the fill, the edges, then the text or picture. A selected
// cell swaps the light and dark edges so that it looks pushed in.
void drawItem(struct ToolWindow *w, struct ToolItem *it) {
    struct Window *win = w->tw_Window;
    struct Gadget *g = it->ti_Gadget;
    if (!win || !g) return;
    struct ToolWinServer *s = w->tw_Server;
    struct RastPort *rp = win->RPort;
    const bool selected = (it->ti_Flags & 1) != 0;
    // A background pen that could not be had is -1 and becomes pen 0 here.
    const ULONG fill = selected ? stdPen(s, 4) : (w->tw_Kind == 1 ? stdPen(s, 0) : ULONG(std::max<LONG>(0, w->tw_BackPen)));
    const ULONG light = selected ? stdPen(s, 3) : stdPen(s, 2), dark = selected ? stdPen(s, 2) : stdPen(s, 3);
    // If the text pen equals the selection fill, the text would disappear in a selected cell, so
    // pen 5 replaces it.
    const ULONG textPen = selected && stdPen(s, 1) == stdPen(s, 4) ? stdPen(s, 5) : stdPen(s, 1);
    const LONG l = g->LeftEdge, t = g->TopEdge, r = l + g->Width - 1, b = t + g->Height - 1;
    SetDrMd(rp, JAM1);
    SetAPen(rp, fill);
    RectFill(rp, l, t, r, b);
    SetAPen(rp, light);
    Move(rp, l, b);
    Draw(rp, l, t);
    Draw(rp, r, t);
    SetAPen(rp, dark);
    // Starting one pixel down and stopping one pixel short leaves the top right and bottom left
    // corners to the light edge.
    Move(rp, r, t + 1);
    Draw(rp, r, b);
    Draw(rp, l + 1, b);
    if (w->tw_Kind == 1) {
        if (!it->ti_Text || !w->tw_Font) return;
        struct TextExtent te;
        // Cuts the text to the characters that fit the cell, so a long one does not run into its
        // neighbour.
        const ULONG n = TextFit(rp, reinterpret_cast<CONST_STRPTR>(it->ti_Text), ULONG(std::strlen(it->ti_Text)), &te,
                                nullptr, 1, ULONG(std::max(0, g->Width - 2)), ULONG(g->Height));
        SetAPen(rp, textPen);
        Move(rp, l + 2, t + w->tw_Font->tf_Baseline + 1);
        Text(rp, reinterpret_cast<CONST_STRPTR>(it->ti_Text), n);
        return;
    }
    // a picture number outside the set draws no picture (numbers come from documents and preferences)
    const LONG n = LONG(it->ti_Value);
    const struct PanelImageDesc &im = w->tw_Image;
    if (n < 0 || ULONG(n) >= im.pid_Count || !im.pid_Pixels || im.pid_Words < 1) return;
    const UWORD planes = std::max<UWORD>(1, im.pid_Planes);
    // The planes are interleaved row by row, so the next row of one plane lies a full set of plane
    // rows further on, in bytes.
    const LONG modulo = LONG(im.pid_Words) * planes * 2;
    for (UWORD p = 0; p < planes; p++) {
        const LONG pen = w->tw_Pens && w->tw_Pens[p] >= 0 ? w->tw_Pens[p] : LONG(textPen);   // no pen: the text pen
        SetAPen(rp, ULONG(pen));
        // Skips the earlier pictures, then the earlier planes of the first row. With height 10,
        // one word per row and 2 planes, picture 3 plane 1 starts at (3*10*1*2 + 1*1)*2 = 122
        // bytes, and its rows are 4 bytes apart.
        const IPTR offset = (IPTR(n) * im.pid_Height * im.pid_Words * planes + IPTR(p) * im.pid_Words) * 2;
        BltTemplate(reinterpret_cast<const UBYTE *>(im.pid_Pixels) + offset, 0, modulo, rp, l + 1, t + 1,
                    im.pid_Width, im.pid_Height);
    }
}

void redraw(struct ToolWindow *w) {
    struct Window *win = w->tw_Window;
    if (!win) return;
    // The whole inner area is cleared first, which removes cells left from an earlier layout.
    SetAPen(win->RPort, stdPen(w->tw_Server, 0));
    RectFill(win->RPort, win->BorderLeft, win->BorderTop, win->Width - win->BorderRight - 1,
             win->Height - win->BorderBottom - 1);
    for (struct Node *n = w->tw_Items.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        drawItem(w, reinterpret_cast<struct ToolItem *>(n));
}

void relayout(struct ToolWindow *w) {
    freeGadgets(w);
    layoutItems(w);
}

void setState(struct ToolWindow *w, struct ToolItem *it, bool on) {
    // An unchanged item is not redrawn, which avoids flicker when a group is run through.
    if (((it->ti_Flags & 1) != 0) == on) return;
    it->ti_Flags = UWORD(on ? it->ti_Flags | 1 : it->ti_Flags & ~1);
    drawItem(w, it);
}

// An item with group 0 is selected only while it is held. A grouped one stays selected after
// release, and pressing it first turns off the others with the same group number.
void selectItem(struct ToolWindow *w, struct ToolItem *it, bool press) {
    if (!press) {
        if (!it->ti_Group) setState(w, it, false);
        return;
    }
    if (it->ti_Group)
        for (struct Node *n = w->tw_Items.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
            auto *o = reinterpret_cast<struct ToolItem *>(n);
            if (o != it && o->ti_Group == it->ti_Group) setState(w, o, false);
        }
    setState(w, it, true);
}

// Posts the command without waiting. The message comes back to the server's command port as a
// reply, and serverLoop frees it there.
void sendItem(struct ToolWindow *w, struct ToolItem *it) {
    struct ToolWinServer *s = w->tw_Server;
    if (!w->tw_Owner || !s->tws_App) return;
    // The owner's port is looked up and used under the application's lock, so it cannot be
    // withdrawn in between by code that takes the same lock.
    LockShellApp(s->tws_App);
    if (w->tw_Owner->wc_IPCPort)
        SendIPCMsg(&s->tws_App->sa_LaunchBlock, s->twh_ipcPort, w->tw_Owner->wc_IPCPort, kIpcRunCommand,
                   UQUAD(QUAD(it->ti_Command)), it->ti_Args[0], it->ti_Args[1], it->ti_Args[2]);
    UnlockShellApp(s->tws_App);
}

// Unlinks and frees one window, so the pointer is dead afterwards. It takes the server's lock and
// the application's lock one after the other, never both at once.
void closeWindow(struct ToolWindow *w) {
    struct ToolWinServer *s = w->tw_Server;
    ObtainSemaphore(&s->tws_Lock);
    Remove(&w->tw_Node);
    if (w->tw_Window && s->tws_Handler) RemToolWindowFromToolHandler(s->tws_Handler, w->tw_Window);
    ReleaseSemaphore(&s->tws_Lock);
    if (struct PalettePlace *pl = placeOf(s, w->tw_Id); pl && w->tw_Window) {
        // the placements are the application's: written under its lock, as the windows and the Display page do
        if (s->tws_App) LockShellApp(s->tws_App);
        pl->pl_Left = w->tw_Window->LeftEdge;
        pl->pl_Top = w->tw_Window->TopEdge;
        // The cell counts and the window position are still valid here, as the window closes only
        // further down.
        pl->pl_Count2 = WORD(w->tw_Rows);
        pl->pl_Count1 = WORD(w->tw_Columns);
        pl->pl_Width = w->tw_CellWidth;
        pl->pl_Flags |= 2;
        if (s->tws_App) UnlockShellApp(s->tws_App);
    }
    if (w->tw_Kind != 1) releasePens(w);
    // Must come before CloseWindow, because the gadgets are removed from the open window.
    clearItems(w);
    if (w->tw_Window) {
        // The port is shared with the other palettes. Messages for this window are taken out and
        // the port detached before the flags go to 0, as ModifyIDCMP would otherwise delete the
        // port. Forbid keeps Intuition from adding a message in between.
        Forbid();
        StripWindowMsgs(w->tw_Window, 0xFFFFFFFFUL);
        w->tw_Window->UserPort = nullptr;
        ModifyIDCMP(w->tw_Window, 0);
        Permit();
        CloseWindow(w->tw_Window);
    }
    FreeVec(w);
}

// Opens an empty window with no owner; the items come with later requests. Null is returned if the
// memory, the window or the tool handler fails.
struct ToolWindow *openWindow(struct ToolWinServer *s, UWORD id, const struct ToolWinDesc *d) {
    auto *w = static_cast<struct ToolWindow *>(AllocVec(sizeof(struct ToolWindow), MEMF_PUBLIC | MEMF_CLEAR));
    if (!w) return nullptr;
    w->tw_Server = s;
    w->tw_BackPen = -1;
    w->tw_Id = id;
    w->tw_Kind = d->twd_Kind;
    w->tw_Resizable = d->twd_Resizable;
    w->tw_Node.ln_Name = nullptr;
    InitList(&w->tw_Items);
    struct Screen *screen = s->tws_App ? static_cast<struct Screen *>(s->tws_App->sa_Screen) : nullptr;
    // Sizes below 1 are raised to 1, so the inner area is at least one pixel each way.
    const LONG cols = std::max<LONG>(1, d->twd_Columns), rows = std::max<LONG>(1, d->twd_Rows);
    const LONG cw = std::max<LONG>(1, d->twd_CellWidth), ch = std::max<LONG>(1, d->twd_CellHeight);
    // Without an application screen the public screen name is null, which means the default public
    // screen. IDCMP starts at 0 so that Intuition creates no port for the window.
    const struct TagItem tags[] = {
        {WA_Left, IPTR(d->twd_Left)},
        {WA_Top, IPTR(d->twd_Top)},
        {WA_InnerWidth, IPTR(cols * cw)},
        {WA_InnerHeight, IPTR(rows * ch)},
        {WA_IDCMP, 0},
        {WA_Flags, IPTR(d->twd_Resizable ? 0x2F : 0xE)},
        {WA_AutoAdjust, TRUE},
        {screen ? ULONG(WA_CustomScreen) : ULONG(WA_PubScreenName), IPTR(screen)},
        {TAG_DONE, 0},
    };
    w->tw_Window = OpenWindowTagList(nullptr, tags);
    if (!w->tw_Window) {
        FreeVec(w);
        return nullptr;
    }
    w->tw_Window->UserData = reinterpret_cast<BYTE *>(w);
    SetDrMd(w->tw_Window->RPort, JAM1);
    if (w->tw_Kind == 1) {
        w->tw_Font = static_cast<struct TextFont *>(d->twd_Source);
        if (w->tw_Font) SetFont(w->tw_Window->RPort, w->tw_Font);
    } else if (d->twd_Source) {
        // Only the descriptor is copied. The pixels and palette it points at have to outlive the
        // window.
        w->tw_Image = *static_cast<const struct PanelImageDesc *>(d->twd_Source);
        w->tw_Background = d->twd_Background;
        obtainPens(w);
    }
    if (w->tw_Resizable) {
        // Text cells can have any width, so the cell height serves as the least width; pictures
        // need one whole cell.
        const LONG minW = w->tw_Kind == 1 ? ch : cw;
        WindowLimits(w->tw_Window, WORD(w->tw_Window->BorderLeft + w->tw_Window->BorderRight + minW),
                     WORD(w->tw_Window->BorderTop + w->tw_Window->BorderBottom + ch), 0xFFFF, 0xFFFF);
    }
    // The list entry and the tool handler's entry are made under one lock, so others taking it see
    // both or neither.
    ObtainSemaphore(&s->tws_Lock);
    AddTail(&s->tws_Windows, &w->tw_Node);
    const BOOL ok = s->tws_Handler ? AddToolWindowToToolHandler(s->tws_Handler, w->tw_Window) : TRUE;
    ReleaseSemaphore(&s->tws_Lock);
    if (!ok) {
        closeWindow(w);
        return nullptr;
    }
    // The shared port has to be in place before the flags are set, or ModifyIDCMP would create one
    // for this window.
    w->tw_Window->UserPort = s->tws_WindowPort;
    ModifyIDCMP(w->tw_Window, w->tw_Resizable ? kIdcmpSizing : kIdcmp);
    return w;
}

// Shrinks the window to its filled cells and never enlarges it. With borders of 8 in total and 3
// columns of 20 the width needed is 68: a window 80 wide loses 12, one 60 wide keeps its width.
void fitWindow(struct ToolWindow *w) {
    struct Window *win = w->tw_Window;
    const LONG needW = win->BorderLeft + win->BorderRight + LONG(w->tw_Columns) * w->tw_CellWidth;
    const LONG needH = win->BorderTop + win->BorderBottom + LONG(w->tw_Rows) * w->tw_CellHeight;
    const LONG dw = win->Width > needW ? needW - win->Width : 0, dh = win->Height > needH ? needH - win->Height : 0;
    if (dw || dh) SizeWindow(win, dw, dh);
}

// One message of a tool window; true when the window is to close.
bool windowEvent(struct ToolWindow *w, struct IntuiMessage *im) {
    struct Window *win = w->tw_Window;
    switch (im->Class) {
    case IDCMP_GADGETDOWN: {
        auto *g = static_cast<struct Gadget *>(im->IAddress);
        // Only gadgets with this id were made by layoutItems and can be read as an ItemGadget.
        if (!g || g->GadgetID != TOOLWIN_GADGETID) return false;
        struct ToolItem *it = reinterpret_cast<struct ItemGadget *>(g)->ig_Item;
        w->tw_Pressed = it;
        selectItem(w, it, true);
        return false;
    }
    // Any of these ends the press, so losing activation also sends the command. Without a pressed
    // item they do nothing.
    case IDCMP_MOUSEBUTTONS: case IDCMP_GADGETUP: case IDCMP_INACTIVEWINDOW:
        if (struct ToolItem *it = w->tw_Pressed) {
            // Cleared before sending, so one press sends one command even if a second of these
            // events follows.
            w->tw_Pressed = nullptr;
            selectItem(w, it, false);
            sendItem(w, it);
        }
        return false;
    case IDCMP_NEWSIZE: case IDCMP_CHANGEWINDOW:
        // The number of cells that fit depends on the inner size, so the gadgets are rebuilt
        // before the drawing.
        relayout(w);
        redraw(w);
        return false;
    case IDCMP_REFRESHWINDOW:
        redraw(w);
        return false;
    case IDCMP_CLOSEWINDOW: return true;
    case IDCMP_RAWKEY: {
        // Bit 7 marks the release of a key.
        if (im->Code & 0x80) return false;
        // 0x45 is Escape, and 0x40 below is the space bar.
        if (im->Code == 0x45) return true;
        if (im->Code == 0x40) {
            fitWindow(w);
            return false;
        }
        if (im->Code < 0x4C || im->Code > 0x4F) return false;
        // The cursor keys move the window by 16 pixels, or by 1 with Control held. Shift takes it
        // to the screen's edge instead: on a screen 256 high, a window at top 40 with height 100
        // moves down by 116.
        const LONG step = (im->Qualifier & 0x08) ? 1 : 16;
        const bool edge = (im->Qualifier & 0x03) != 0;
        struct Screen *scr = win->WScreen;
        LONG dx = 0, dy = 0;
        switch (im->Code) {
        case 0x4C: dy = edge ? -win->TopEdge : -step; break;
        case 0x4D: dy = edge && scr ? scr->Height - win->TopEdge - win->Height : step; break;
        case 0x4E: dx = edge && scr ? scr->Width - win->LeftEdge - win->Width : step; break;
        default: dx = edge ? -win->LeftEdge : -step; break;
        }
        MoveWindow(win, dx, dy);
        return false;
    }
    default: return false;
    }
}

void handleWindowMsgs(struct ToolWinServer *s) {
    while (struct IntuiMessage *im = GetWindowMsg(s->tws_WindowPort)) {
        struct ToolWindow *w = windowOf(s, im->IDCMPWindow);
        // Closing is only noted here and done after the reply, since closeWindow frees the window
        // and strips its messages from the port.
        const bool close = w && windowEvent(w, im);
        ReplyMsg(&im->ExecMessage);
        if (close) closeWindow(w);
    }
}

// The palettes stay open, but empty and without an owner. The pointer must not remain, because
// sendItem would read the port of a window that is gone.
void dropOwner(struct ToolWinServer *s, struct WinContext *owner) {
    for (struct Node *n = s->tws_Windows.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        auto *w = reinterpret_cast<struct ToolWindow *>(n);
        if (w->tw_Owner != owner) continue;
        clearItems(w);
        w->tw_Owner = nullptr;
        rt_SetMenuWindow(w->tw_Window, nullptr);
    }
}

void toolRequest(struct ToolWinServer *s, struct ToolWinMsg *m) {
    struct ToolWindow *w = findWindow(s, m->twm_Id);
    // The default answer says only whether the palette exists. A request that is ignored because
    // the sender is not the owner still gets TOOLRES_DONE.
    m->twm_Result = w ? TOOLRES_DONE : TOOLRES_NOWINDOW;
    const bool owner = w && w->tw_Owner == m->twm_Owner;
    switch (m->twm_Command) {
    case TOOLCMD_OPEN:
        // A palette already open comes to the front and keeps its items and owner.
        if (w) WindowToFront(w->tw_Window);
        else if (openWindow(s, m->twm_Id, &m->twm_Desc)) m->twm_Result = TOOLRES_DONE;
        break;
    case TOOLCMD_CLOSE:
        if (owner) closeWindow(w);
        break;
    case TOOLCMD_CLEAR:
        // Clearing is how a window takes over a palette, whoever owned it before. Adding,
        // finishing and closing work only for the owner set here.
        if (w) {
            clearItems(w);
            w->tw_Owner = m->twm_Owner;
            // the right button in the palette opens its owner's menus
            rt_SetMenuWindow(w->tw_Window, w->tw_Owner ? w->tw_Owner->wc_Window : nullptr);
        }
        break;
    case TOOLCMD_ADDITEM:
        if (owner) addItem(w, &m->twm_Item);
        break;
    case TOOLCMD_DONE:
        ReplyMsg(&m->twm_Message);   // the window does not wait for the drawing
        // The message belongs to the sender again after the reply, so only values taken from it
        // earlier are used. The return avoids a second reply.
        if (owner) {
            relayout(w);
            redraw(w);
        }
        return;
    case TOOLCMD_DROPOWNER:
        m->twm_Result = TOOLRES_DONE;
        // Covers every palette of that owner; the id in the message plays no part.
        dropOwner(s, m->twm_Owner);
        break;
    default: break;
    }
    ReplyMsg(&m->twm_Message);
}

// false when IPCCMD_QUIT came.
bool ipcRequest(struct ToolWinServer *s, struct qvIPCM *m) {
    bool go = true;
    switch (m->im_Command) {
    case IPCCMD_TOOLWIN_SELECT: {
        // The arguments are copied before the reply, after which the sender may free the message.
        const UWORD id = UWORD(m->im_Arg0);
        auto *owner = reinterpret_cast<struct WinContext *>(IPTR(m->im_Arg1));
        const LONG command = LONG(m->im_Arg2);
        const IPTR arg = IPTR(m->im_Arg3);
        m->im_Res1 = 0;
        ReplyMsg(&m->im_Message);
        struct ToolWindow *w = findWindow(s, id);
        if (!w || w->tw_Owner != owner) return true;
        for (struct Node *n = w->tw_Items.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
            auto *it = reinterpret_cast<struct ToolItem *>(n);
            // as a press: only a grouped item stays drawn selected after it
            if (it->ti_Command == command && it->ti_Args[0] == arg) {
                if (it->ti_Group) selectItem(w, it, true);
                break;
            }
        }
        return true;
    }
    case 64:   // IPCCMD_TOOLWIN_BUTTONHIT: no item carries a key code; the chord is the window's
        m->im_Res1 = 0;
        break;
    case IPCCMD_QUIT:
        m->im_Res1 = 0;
        Forbid();
        s->tws_Running = 0;
        Permit();
        go = false;
        break;
    default: m->im_Res1 = 1; break;
    }
    ReplyMsg(&m->im_Message);
    return go;
}

bool isNamed(const struct Message *m, const char *name) {
    return m->mn_Node.ln_Name && std::strcmp(m->mn_Node.ln_Name, name) == 0;
}

// Empties the command port, since one signal can stand for several messages. A quit does not stop
// the loop: later messages are still answered and the result stays false.
bool serverLoop(struct ToolWinServer *s) {
    bool go = true;
    while (struct Message *m = GetMsg(s->twh_ipcPort)) {
        if (isNamed(m, "qvTOOL")) {
            if (m->mn_Node.ln_Type != NT_REPLYMSG) toolRequest(s, reinterpret_cast<struct ToolWinMsg *>(m));
        } else if (isNamed(m, "qvIPCM")) {
            // A reply is one of the messages sent by sendItem, finished by its receiver and freed
            // here.
            if (m->mn_Node.ln_Type == NT_REPLYMSG) FreeIPCMsg(reinterpret_cast<struct qvIPCM *>(m));
            else if (!ipcRequest(s, reinterpret_cast<struct qvIPCM *>(m))) go = false;
        } else if (m->mn_ReplyPort && m->mn_ReplyPort != s->twh_ipcPort) {
            ReplyMsg(m);
        }
    }
    return go;
}

// The end: open palettes are recorded as open and closed (their boxes saved); the command port goes under
// Forbid after the running flag and the server's port field, answering every request still queued.
void serverExit(struct ToolWinServer *s) {
    if (s->tws_Places) {
        if (s->tws_App) LockShellApp(s->tws_App);
        // The open bits are rebuilt from the window list, which has to happen before the loop
        // below empties it.
        for (int i = 0; i < 3; i++) s->tws_Places[i].pl_Flags &= UBYTE(~1);
        for (struct Node *n = s->tws_Windows.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
            if (struct PalettePlace *pl = placeOf(s, reinterpret_cast<struct ToolWindow *>(n)->tw_Id)) pl->pl_Flags |= 1;
        if (s->tws_App) UnlockShellApp(s->tws_App);
    }
    // closeWindow takes the application's lock itself to save the box, so the lock was given back
    // above.
    while (s->tws_Windows.lh_Head && s->tws_Windows.lh_Head->ln_Succ)
        closeWindow(reinterpret_cast<struct ToolWindow *>(s->tws_Windows.lh_Head));
    Forbid();
    s->tws_Running = 0;
    // Kept in a local because the field is cleared before the queue is emptied.
    struct MsgPort *port = s->twh_ipcPort;
    s->twh_ipcPort = nullptr;
    while (struct Message *m = port ? GetMsg(port) : nullptr) {
        if (isNamed(m, "qvTOOL") && m->mn_Node.ln_Type != NT_REPLYMSG) {
            reinterpret_cast<struct ToolWinMsg *>(m)->twm_Result = TOOLRES_NOTRUNNING;
            ReplyMsg(m);
        } else if (isNamed(m, "qvIPCM")) {
            if (m->mn_Node.ln_Type == NT_REPLYMSG) FreeIPCMsg(reinterpret_cast<struct qvIPCM *>(m));
            else ReplyMsg(m);
        } else if (m->mn_ReplyPort && m->mn_ReplyPort != port) {
            ReplyMsg(m);
        }
    }
    Permit();
    if (port) DeleteIPCPort(port);
    if (s->tws_WindowPort) DeleteIPCPort(s->tws_WindowPort);
    s->tws_WindowPort = nullptr;
    // Comes last, since closing the windows gives items, gadgets and pens back to this pool.
    FreeMemPool(&s->tws_Pool);
}

bool serverInit(struct ToolWinServer *s) {
    s->tws_WindowPort = CreateIPCPort(nullptr, 0, 0);
    // The only step that can fail comes first, so a failure leaves nothing here to undo.
    if (!s->tws_WindowPort) return false;
    InitMemPool(&s->tws_Pool);
    InitList(&s->tws_Windows);
    InitSemaphore(&s->tws_Lock);
    Forbid();
    // Set last, so that anyone who sees the flag finds the list, lock and pool ready.
    s->tws_Running = 1;
    Permit();
    return true;
}

void serverWait(struct ToolWinServer *s) {
    // The masks are worked out once, as both ports last until serverExit.
    const ULONG cmdSig = 1UL << s->twh_ipcPort->mp_SigBit, winSig = 1UL << s->tws_WindowPort->mp_SigBit;
    for (;;) {
        const ULONG got = Wait(cmdSig | winSig | SIGBREAKF_CTRL_F);
        bool go = true;
        // Commands come before window input, so a palette closed by a request has its pending
        // input stripped before it is read. After a quit the window messages of this round are
        // still handled.
        if (got & cmdSig) go = serverLoop(s);
        if (got & (winSig | SIGBREAKF_CTRL_F)) handleWindowMsgs(s);
        if (!go) break;
    }
    serverExit(s);
}

} // namespace

void tw_ServerEntry(void) {
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    // The launch message arrives at the process's own port and is kept unanswered until the
    // process ends.
    WaitPort(&me->pr_MsgPort);
    auto *lm = reinterpret_cast<struct LaunchMsg *>(GetMsg(&me->pr_MsgPort));
    if (!lm) return;
    lm->lm_Result = 0;
    struct ShellApp *app = lm->lm_App;
    auto *s = reinterpret_cast<struct ToolWinServer *>(lm->lm_Document);
    if (s) {
        if (!s->tws_App) s->tws_App = app;
        // Held while the command port is published and the server set up, so code taking the same
        // lock does not meet a half-made server.
        LockShellApp(app);
        bool locked = true;
        struct MsgPort *port = CreateIPCPort(nullptr, 0, 0);
        if (port) {
            if (lm->lm_IPC) {
                lm->lm_IPC->pir_Port = port;
                lm->lm_IPC->pir_Flags |= PIRF_PORT;
            }
            s->twh_ipcPort = port;
            if (serverInit(s)) {
                UnlockShellApp(app);
                // Remembers that the lock has gone back. serverWait needs it free, as sending
                // commands and saving placements both take it.
                locked = false;
                lm->lm_Result = 1;
                serverWait(s);   // deletes the port
            } else {
                s->twh_ipcPort = nullptr;
                DeleteIPCPort(port);
            }
            if (lm->lm_IPC) {
                lm->lm_IPC->pir_Flags &= ~PIRF_PORT;
                lm->lm_IPC->pir_Port = nullptr;
            }
        }
        if (locked) UnlockShellApp(app);
    }
    ReplyMsg(&lm->lm_Message);   // the last thing the process does
}
