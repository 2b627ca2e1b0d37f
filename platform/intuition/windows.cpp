// Windows: opening and closing, IDCMP ports, borders and frames, geometry, activation and refresh.
// Every window is a smart-refresh layer with its own backing bitmap; its RastPort covers the whole window
// (borders included), so the inner area starts at BorderLeft/BorderTop.
#include "intuition/internal.h"

#include "exec/internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace rt::intui {

namespace {

// The window that holds the activation, or null for none. It is a bare pointer that owns nothing,
// so it has to leave a window before that window's memory goes: CloseWindow does it through
// SetActive, WindowsForget by clearing it directly.
struct Window *g_active = nullptr;

LONG clampL(LONG v, LONG lo, LONG hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A close or depth gadget, a drag bar or a title gives a title bar. A size gadget alone does not,
// and a title that is non-null but empty still counts.
bool hasTitleBar(const struct Window *w) {
    return !(w->Flags & WFLG_BORDERLESS) &&
           (w->Title || (w->Flags & (WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_DEPTHGADGET)));
}

// Rebuilds the list programs walk (FirstWindow, NextWindow) from the record vector. It has to run
// after every change to the vector, or the chain would still lead to a window that was taken out.
void relinkWindows(ScreenRec *sr) {
    sr->scr->FirstWindow = sr->windows.empty() ? nullptr : sr->windows.front()->win;
    for (size_t i = 0; i < sr->windows.size(); i++)
        sr->windows[i]->win->NextWindow = i + 1 < sr->windows.size() ? sr->windows[i + 1]->win : nullptr;
}

// Keep the record's z-order the layers' z-order (front first).
void reorder(ScreenRec *sr) {
    // Layers that belong to no window of this screen match nothing and are passed over.
    std::vector<WinRec *> sorted;
    for (struct Layer *l = sr->li ? sr->li->top_layer : nullptr; l; l = l->back)
        for (WinRec *wr : sr->windows)
            if (wr->win->WLayer == l) sorted.push_back(wr);
    // The new order is taken only when every window was found among the layers. A shorter result
    // would drop records from the screen, so then the old order stays and only the links are
    // rebuilt.
    if (sorted.size() == sr->windows.size()) sr->windows = sorted;
    relinkWindows(sr);
    SyncLayerInfo(sr);
}

} // namespace

struct Window *ActiveWindow() { return g_active; }

// Works out the border sizes from the flags, the title and the screen's font, so Flags, Title and
// the record's screen must be set first. The inner size comes from Width and Height, so every size
// change needs another call.
void LayoutBorders(WinRec *wr) {
    struct Window *w = wr->win;
    struct Screen *s = wr->screen->scr;
    const int fontH = wr->screen->font ? wr->screen->font->tf_YSize : 8;
    if (w->Flags & WFLG_BORDERLESS) {
        w->BorderLeft = w->BorderTop = w->BorderRight = w->BorderBottom = 0;
    } else {
        w->BorderLeft = s->WBorLeft;
        w->BorderRight = s->WBorRight;
        // With a top border of 2 and a font 8 high, a title bar makes this 2 + 8 + 1 = 11; without
        // one it stays 2.
        w->BorderTop = BYTE(hasTitleBar(w) ? s->WBorTop + fontH + 1 : s->WBorTop);
        w->BorderBottom = s->WBorBottom;
        // The size gadget needs a wider border to stand in. With neither side named it goes to the
        // right; with both flags set, both borders grow. These widths replace the screen's, they
        // are not added to them.
        if (w->Flags & WFLG_SIZEGADGET) {
            if (w->Flags & WFLG_SIZEBBOTTOM) w->BorderBottom = 10;
            if ((w->Flags & WFLG_SIZEBRIGHT) || !(w->Flags & WFLG_SIZEBBOTTOM)) w->BorderRight = 18;
        }
    }
    // In the first call from OpenWindowTagList the window is still 1 by 1, so with borders of 4
    // and 4 this gives -7. The second call, after the real size is set, puts it right.
    w->GZZWidth = WORD(w->Width - w->BorderLeft - w->BorderRight);
    w->GZZHeight = WORD(w->Height - w->BorderTop - w->BorderBottom);
}

// Paints the border strips, then the bevel, the title and the gadget marks, each over the one
// before. The active look comes from WFLG_WINDOWACTIVE, so the flag must be changed before the
// call.
void DrawFrame(WinRec *wr) {
    struct Window *w = wr->win;
    if (w->Flags & WFLG_BORDERLESS) return;
    struct RastPort rp = *w->RPort;   // a copy: the program's pens and modes stay as they are
    rp.Layer = nullptr;               // the frame is drawn outside any clip or refresh state
    // The layer's own backing bitmap starts at the window's top left corner, so all coordinates
    // below are relative to the window and not to the screen.
    rp.BitMap = w->WLayer ? w->WLayer->BitMap : w->RPort->BitMap;
    const UWORD *pens = wr->screen->pens;
    const bool active = (w->Flags & WFLG_WINDOWACTIVE) != 0;
    // These are the last column and row, not sizes. In a window 120 wide W is 119, and a right
    // border of 18 fills columns 102 to 119.
    const LONG W = w->Width - 1, H = w->Height - 1;
    SetDrMd(&rp, JAM1);
    SetAPen(&rp, pens[active ? FILLPEN : BACKGROUNDPEN]);
    if (w->BorderTop > 0) RectFill(&rp, 0, 0, W, w->BorderTop - 1);
    if (w->BorderLeft > 0) RectFill(&rp, 0, 0, w->BorderLeft - 1, H);
    if (w->BorderRight > 0) RectFill(&rp, W - w->BorderRight + 1, 0, W, H);
    if (w->BorderBottom > 0) RectFill(&rp, 0, H - w->BorderBottom + 1, W, H);
    SetAPen(&rp, pens[SHINEPEN]);
    // One Move is enough for the whole bevel: each Draw goes on from where the last one ended,
    // first up the left and along the top in the light pen, then down the right and back along the
    // bottom in the dark one.
    Move(&rp, 0, H);
    Draw(&rp, 0, 0);
    Draw(&rp, W, 0);
    SetAPen(&rp, pens[SHADOWPEN]);
    Draw(&rp, W, H);
    Draw(&rp, 0, H);
    if (w->Title && wr->screen->font && w->BorderTop > 2) {
        SetFont(&rp, wr->screen->font);
        SetAPen(&rp, pens[active ? FILLTEXTPEN : TEXTPEN]);
        // The title starts after the square that the close gadget takes, and the room leaves a
        // like square for the depth gadget. With a top border of 11 and both gadgets in a window
        // 150 wide, tx is 15 and room is 149 - 15 - 13 = 121.
        const LONG tx = (w->Flags & WFLG_CLOSEGADGET) ? w->BorderTop + 4 : 4;
        Move(&rp, tx, 1 + wr->screen->font->tf_Baseline);
        const char *t = reinterpret_cast<const char *>(w->Title);
        const LONG room = W - tx - ((w->Flags & WFLG_DEPTHGADGET) ? w->BorderTop + 2 : 2);
        if (room > 0) {
            struct TextExtent te;
            // TextFit returns how many characters fit the room and the border's height, so a long
            // title is cut at a whole character and does not run into the right end of the bar.
            const ULONG n = TextFit(&rp, reinterpret_cast<CONST_STRPTR>(t), ULONG(std::strlen(t)), &te, nullptr, 1,
                                    ULONG(room), w->BorderTop);
            Text(&rp, reinterpret_cast<CONST_STRPTR>(t), n);
        }
    }
    if (w->Flags & WFLG_CLOSEGADGET) {   // a small box at the left of the title bar
        SetAPen(&rp, pens[SHADOWPEN]);
        // With a top border of 11, b is 10 and the box runs from 3 to 7 both ways, so it keeps its
        // place in the bar as the font grows.
        const LONG b = w->BorderTop - 1;
        RectFill(&rp, b / 3, b / 3, b - b / 3, b - b / 3);
    }
    if (w->Flags & WFLG_SIZEGADGET) {
        SetAPen(&rp, pens[SHADOWPEN]);
        Move(&rp, W - 2, H - 8);
        Draw(&rp, W - 2, H - 2);
        Draw(&rp, W - 12, H - 2);
    }
    // the gadgets that live in the border (a program's scrollers) stand on the frame, so they are drawn again
    // after it, whatever drew it: a size change, the activation, a new title, RefreshWindowFrame
    constexpr UWORD kInBorder = GACT_RIGHTBORDER | GACT_LEFTBORDER | GACT_TOPBORDER | GACT_BOTTOMBORDER;
    for (struct Gadget *g = w->FirstGadget; g; g = g->NextGadget)
        if (g->Activation & kInBorder) RenderGadget(w, g);
}

// Finds a window by comparing pointers in the screens' lists and does not read through w. It can
// therefore be asked about a window that may be gone already, as CloseWindow does with returnTo;
// the answer is then null.
WinRec *OpenWindowRec(const struct Window *w) {
    if (!w) return nullptr;
    for (ScreenRec *sr : Screens())
        for (WinRec *wr : sr->windows)
            if (wr->win == w && !wr->closed) return wr;
    return nullptr;
}

// Moves the activation: the old window loses its flag, is redrawn and told, and then the new one
// gets the same. Null leaves no window active, and the window that is active already gets neither
// a redraw nor a message. The callers here hold the intuition lock.
void SetActive(struct Window *w) {
    struct Window *old = g_active;
    if (old == w) return;
    g_active = w;
    if (old) {
        if (WinRec *o = RecOf(old); o && !o->closed) {
            // The flag goes before the frame is drawn, since DrawFrame picks its pens by it.
            old->Flags &= ~WFLG_WINDOWACTIVE;
            DrawFrame(o);
            Send(old, IDCMP_INACTIVEWINDOW, 0, Qualifiers(), nullptr);
        }
    }
    if (w) {
        w->Flags |= WFLG_WINDOWACTIVE;
        if (WinRec *n = RecOf(w)) DrawFrame(n);
        Send(w, IDCMP_ACTIVEWINDOW, 0, Qualifiers(), nullptr);
    }
    SetBaseActive(w, w ? w->WScreen : nullptr);
}

// Shutdown, under the exec lock and then the intuition lock. Messages still unread on a window's port are
// intuition's to free, as in CloseWindow (a tick may have come just before the end).
void WindowsForget(ScreenRec *sr) {
    for (WinRec *wr : sr->windows) {
        // Cleared directly and not through SetActive, which would draw frames and send messages to
        // windows that are being taken down.
        if (g_active == wr->win) g_active = nullptr;
        StripMessages(wr->win);
        if (wr->win->WLayer) DeleteLayer(0, wr->win->WLayer);
        // Only a port that intuition made is deleted; one the program put into UserPort stays the
        // program's. The messages were stripped above, while the port still existed.
        if (wr->ownUserPort && wr->win->UserPort) DeleteMsgPort(wr->win->UserPort);
        std::free(wr->win);
        wr->win = nullptr;
        delete wr;
    }
    sr->windows.clear();
    SetBaseActive(nullptr, nullptr);
}

} // namespace rt::intui

using namespace rt::intui;

// Reads the tags, picks the screen, settles the size, makes the layer, draws the frame, and only
// then hands over the port, the gadgets and the activation. Each failure returns null, and once
// the record exists it is freed and the visitor count given back first.
extern "C" struct Window *OpenWindowTagList(const void *, const struct TagItem *tagList) {
    // For the sizes -1 stands for a tag that was not given, so 0 can still be a real request and
    // is raised to the smallest size further down.
    LONG left = 0, top = 0, width = -1, height = -1, innerW = -1, innerH = -1;
    LONG minW = 0, minH = 0;
    ULONG maxW = 0, maxH = 0;
    ULONG idcmp = 0, flags = 0;
    CONST_STRPTR title = nullptr, screenTitle = nullptr, pubName = nullptr;
    struct Screen *custom = nullptr, *pub = nullptr;
    struct Gadget *gadgets = nullptr;
    bool autoAdjust = false, activate = false, pubNamed = false;
    const WORD *zoom = nullptr;
    struct TagItem *state = const_cast<struct TagItem *>(tagList);
    while (struct TagItem *ti = NextTagItem(&state)) {
        const IPTR d = ti->ti_Data;
        // A Boolean tag with data 0 clears its bit, while WA_Flags only adds bits, so the order of
        // tags counts: WA_DragBar with 0 after a WA_Flags that holds WFLG_DRAGBAR takes the bar
        // away, and before it has no effect.
        auto flag = [&](ULONG f) { flags = d ? (flags | f) : (flags & ~f); };
        switch (ti->ti_Tag) {
        case WA_Left: left = LONG(d); break;
        case WA_Top: top = LONG(d); break;
        case WA_Width: width = LONG(d); break;
        case WA_Height: height = LONG(d); break;
        case WA_InnerWidth: innerW = LONG(d); break;
        case WA_InnerHeight: innerH = LONG(d); break;
        case WA_MinWidth: minW = LONG(d); break;
        case WA_MinHeight: minH = LONG(d); break;
        case WA_MaxWidth: maxW = ULONG(d); break;
        case WA_MaxHeight: maxH = ULONG(d); break;
        case WA_IDCMP: idcmp = ULONG(d); break;
        case WA_Flags: flags |= ULONG(d); break;
        case WA_Title: title = reinterpret_cast<CONST_STRPTR>(d); break;
        case WA_ScreenTitle: screenTitle = reinterpret_cast<CONST_STRPTR>(d); break;
        case WA_CustomScreen: custom = reinterpret_cast<struct Screen *>(d); break;
        case WA_PubScreen: pub = reinterpret_cast<struct Screen *>(d); break;
        case WA_PubScreenName: pubName = reinterpret_cast<CONST_STRPTR>(d); pubNamed = true; break;
        case WA_Zoom: zoom = reinterpret_cast<const WORD *>(d); break;
        case WA_Gadgets: gadgets = reinterpret_cast<struct Gadget *>(d); break;
        case WA_AutoAdjust: autoAdjust = d != 0; break;
        case WA_Activate: activate = d != 0; break;
        case WA_SizeGadget: flag(WFLG_SIZEGADGET); break;
        case WA_DragBar: flag(WFLG_DRAGBAR); break;
        case WA_DepthGadget: flag(WFLG_DEPTHGADGET); break;
        case WA_CloseGadget: flag(WFLG_CLOSEGADGET); break;
        case WA_Backdrop: flag(WFLG_BACKDROP); break;
        case WA_ReportMouse: flag(WFLG_REPORTMOUSE); break;
        case WA_NoCareRefresh: flag(WFLG_NOCAREREFRESH); break;
        case WA_Borderless: flag(WFLG_BORDERLESS); break;
        case WA_RMBTrap: flag(WFLG_RMBTRAP); break;
        case WA_SizeBRight: flag(WFLG_SIZEBRIGHT); break;
        case WA_SizeBBottom: flag(WFLG_SIZEBBOTTOM); break;
        case WA_GimmeZeroZero: flag(WFLG_GIMMEZEROZERO); break;
        case WA_NewLookMenus: flag(WFLG_NEWLOOKMENUS); break;
        default: break;   // busy pointer, zoom, backfill, ...: accepted
        }
    }
    // The flag becomes a request that is served at the end. WFLG_WINDOWACTIVE is taken out because
    // SetActive sets it; left in, the first DrawFrame would show an active frame for a window that
    // may not be.
    if (flags & WFLG_ACTIVATE) activate = true;
    flags &= ~(WFLG_ACTIVATE | WFLG_WINDOWACTIVE);

    // What needs the exec lock comes before the intuition lock: the input server's start, the first use of
    // the default font (it may load the font engine) and the window's port.
    StartInputServer();
    rt_DefaultFont();
    struct PortKeeper {   // a port made here and not handed to the window goes after the intuition lock
        struct MsgPort *port = nullptr;
        ~PortKeeper() {
            if (port) DeleteMsgPort(port);
        }
    } ownPort;
    // Without IDCMP classes no port is made and UserPort stays null until ModifyIDCMP asks for one
    // or the program sets its own.
    if (idcmp && !(ownPort.port = CreateMsgPort())) return nullptr;
    // Declared after ownPort, so on each return the lock is released first and the port deleted
    // after it. Swapping the two would delete the port inside the lock.
    Guard g(Lock());
    ScreenRec *sr = nullptr;
    bool visitor = false;
    // A custom screen wins over WA_PubScreen, and that over a name. A WA_PubScreenName of null
    // falls through to the default screen.
    if (custom) {
        sr = RecOf(custom);
    } else if (pub) {
        sr = RecOf(pub);
        visitor = true;
    } else if (pubNamed && pubName) {
        struct Screen *s = LockPubScreen(pubName);
        if (!s) return nullptr;
        sr = RecOf(s);
        visitor = true;   // the lock taken here becomes the window's visitor count
    } else {
        sr = DefaultScreen();
        // Counted by hand, as no LockPubScreen was called on this path; the decrement in
        // CloseWindow or in a failure below balances it.
        if (sr) sr->visitors++;
        visitor = true;
    }
    if (!sr) return nullptr;

    // Zeroed memory, so the pointers and sizes not set below are null or 0. The window and its
    // record are two allocations and are freed apart, with free and delete.
    auto *w = static_cast<struct Window *>(std::calloc(1, sizeof(struct Window)));
    auto *wr = new WinRec;
    wr->win = w;
    wr->screen = sr;
    wr->visitor = visitor;
    w->wd_Private = wr;
    w->WScreen = sr->scr;
    if (zoom) {
        wr->hasZoom = true;
        // The box is copied, so the caller's array need not outlive the call. ZipWindow reads it
        // as left, top, width and height.
        std::memcpy(wr->zoom, zoom, sizeof wr->zoom);
        flags |= WFLG_HASZOOM;
    }
    w->Flags = flags;
    if (title) {
        // The title is copied into the record and Title points into that copy, so it must be set
        // again whenever the string changes. The screen title is not copied: the caller has to
        // keep it alive.
        wr->title = reinterpret_cast<const char *>(title);
        w->Title = reinterpret_cast<UBYTE *>(const_cast<char *>(wr->title.c_str()));
    }
    w->ScreenTitle = reinterpret_cast<UBYTE *>(const_cast<STRPTR>(screenTitle));
    w->DetailPen = UBYTE(sr->pens[DETAILPEN]);
    w->BlockPen = UBYTE(sr->pens[BLOCKPEN]);
    w->IFont = sr->font;
    w->Width = 1;
    w->Height = 1;
    LayoutBorders(wr);
    const LONG bw = w->BorderLeft + w->BorderRight, bh = w->BorderTop + w->BorderBottom;
    // An inner size wins over WA_Width and WA_Height whatever the order of the tags: 100 inside
    // borders of 4 and 4 makes a window 108 wide.
    if (innerW >= 0) width = innerW + bw;
    if (innerH >= 0) height = innerH + bh;
    const LONG sw = sr->scr->Width, sh = sr->scr->Height;
    // A size not given reaches to the edge of the screen: at left 40 on a screen 640 wide it is
    // 600. The lines after this keep at least one inner pixel each way.
    if (width < 0) width = sw - left;
    if (height < 0) height = sh - top;
    if (width < bw + 1) width = bw + 1;
    if (height < bh + 1) height = bh + 1;
    if (autoAdjust) {
        // The size is cut before the position, so the upper bound for left and top cannot be
        // negative. On a screen 640 wide, a width of 200 at left 500 moves to 440, and a width of
        // 700 becomes 640 at left 0.
        width = std::min(width, sw);
        height = std::min(height, sh);
        left = clampL(left, 0, sw - width);
        top = clampL(top, 0, sh - height);
    }
    // Without WA_AutoAdjust a window that sticks out is refused, not trimmed: left 500 and width
    // 200 end at 700 on a screen 640 wide.
    if (width > 8192 || height > 8192 || left + width > sw || top + height > sh || left < 0 || top < 0) {
        if (!autoAdjust) {
            rt_Debug("intuition: window %ldx%ld at %ld,%ld does not fit its screen\n", long(width), long(height),
                     long(left), long(top));
            if (visitor && sr->visitors > 0) sr->visitors--;
            std::free(w);
            delete wr;
            return nullptr;
        }
    }
    w->LeftEdge = WORD(left);
    w->TopEdge = WORD(top);
    w->Width = WORD(width);
    w->Height = WORD(height);
    // Limits not given become the opening size, so such a window keeps its size in ChangeWindowBox
    // until WindowLimits widens them.
    w->MinWidth = WORD(minW ? minW : width);
    w->MinHeight = WORD(minH ? minH : height);
    w->MaxWidth = UWORD(maxW ? maxW : width);
    w->MaxHeight = UWORD(maxH ? maxH : height);
    LayoutBorders(wr);

    // Layer bounds include their last pixel, hence the - 1: left 20 and width 120 cover columns 20
    // to 139.
    struct Layer *layer = (flags & WFLG_BACKDROP)
        ? CreateBehindLayer(sr->li, sr->bm, left, top, left + width - 1, top + height - 1, LAYERSMART, nullptr)
        : CreateUpfrontLayer(sr->li, sr->bm, left, top, left + width - 1, top + height - 1, LAYERSMART, nullptr);
    if (!layer) {
        if (visitor && sr->visitors > 0) sr->visitors--;
        std::free(w);
        delete wr;
        return nullptr;
    }
    layer->Window = w;
    w->WLayer = layer;
    w->RPort = layer->rp;
    w->BorderRPort = layer->rp;
    if (sr->font) SetFont(w->RPort, sr->font);
    SetAPen(w->RPort, sr->pens[TEXTPEN]);
    SetBPen(w->RPort, sr->pens[BACKGROUNDPEN]);
    // the window's area starts in the background colour
    {
        struct RastPort rp = *layer->rp;
        rp.Layer = nullptr;
        rp.BitMap = layer->BitMap;
        SetAPen(&rp, sr->pens[BACKGROUNDPEN]);
        SetDrMd(&rp, JAM1);
        RectFill(&rp, 0, 0, width - 1, height - 1);
    }

    // The record is added at the end of the list where its layer was made, at the back for a
    // backdrop and else in front; reorder then takes the exact order from the layers.
    if (flags & WFLG_BACKDROP) sr->windows.push_back(wr);
    else sr->windows.insert(sr->windows.begin(), wr);
    reorder(sr);
    DrawFrame(wr);
    if (idcmp) {
        // The port and the classes are in place before SetActive below, so the window's first
        // IDCMP_ACTIVEWINDOW has somewhere to go. Clearing ownPort.port keeps PortKeeper from
        // deleting a port that is now the window's.
        w->UserPort = ownPort.port;
        ownPort.port = nullptr;
        wr->ownUserPort = true;
        w->IDCMPFlags = idcmp;
    }
    if (gadgets) AddGList(w, gadgets, ~0U, -1, nullptr);
    // When no window is active, a new one becomes active even without asking. The window active
    // until now is noted first, because SetActive overwrites it and CloseWindow wants to go back
    // to it.
    if (activate || !ActiveWindow()) {
        wr->returnTo = ActiveWindow();
        SetActive(w);
    }
    return w;
}

// Takes the window apart in the order its parts depend on each other: activation, menus, messages,
// list entry, layer, port. The record may stay after that, marked closed, so a second call returns
// at once and OpenWindowRec no longer finds it.
extern "C" void CloseWindow(struct Window *window) {
    WinRec *wr = RecOf(window);
    if (!wr || wr->closed) return;
    rt::ExecGuard e;   // its messages are stripped and its port deleted under the exec lock, which comes first
    Guard g(Lock());
    ScreenRec *sr = wr->screen;
    // a requester or dialog that took the activation gives it back to the window it came from, still open
    if (ActiveWindow() == window) SetActive(OpenWindowRec(wr->returnTo) ? wr->returnTo : nullptr);
    MenuForget(window);
    StripMessages(window);
    auto it = std::find(sr->windows.begin(), sr->windows.end(), wr);
    // Out of the list before reorder runs, or the screen's window chain would still hold a window
    // without a layer.
    if (it != sr->windows.end()) sr->windows.erase(it);
    if (window->WLayer) DeleteLayer(0, window->WLayer);
    window->WLayer = nullptr;
    window->RPort = nullptr;
    reorder(sr);
    // Messages were stripped above, so none is left queued on the port when it goes. A shared port
    // that the program set in UserPort is left alone, as ownUserPort is false for it.
    if (wr->ownUserPort && window->UserPort) DeleteMsgPort(window->UserPort);
    window->UserPort = nullptr;
    if (wr->visitor && sr->visitors > 0) sr->visitors--;
    wr->closed = true;
    // the window record itself goes with its last message
    ReleaseIfDone(wr);
}

// Classes without a port make one; no classes drop a port made by intuition, with its messages; in
// other cases only the flags change. If the port cannot be made, the result is FALSE and the old
// classes stay.
extern "C" BOOL ModifyIDCMP(struct Window *window, ULONG flags) {
    WinRec *wr = RecOf(window);
    if (!wr) return FALSE;
    rt::ExecGuard e;   // as in CloseWindow
    Guard g(Lock());
    if (flags && !window->UserPort) {
        window->UserPort = CreateMsgPort();
        if (!window->UserPort) return FALSE;
        wr->ownUserPort = true;
    } else if (!flags && wr->ownUserPort && window->UserPort) {
        // The unread messages are queued on this port, so they are taken off before it is deleted.
        StripMessages(window);
        DeleteMsgPort(window->UserPort);
        window->UserPort = nullptr;
        wr->ownUserPort = false;
    }
    window->IDCMPFlags = flags;
    return TRUE;
}

extern "C" void ActivateWindow(struct Window *window) {
    if (!RecOf(window)) return;
    Guard g(Lock());
    SetActive(window);
}

extern "C" void rt_SetMenuWindow(struct Window *window, struct Window *menus) {
    if (!RecOf(window)) return;
    Guard g(Lock());
    RecOf(window)->menus = menus;
}

extern "C" void WindowToFront(struct Window *window) {
    WinRec *wr = RecOf(window);
    if (!wr || !window->WLayer) return;
    Guard g(Lock());
    UpfrontLayer(0, window->WLayer);
    // The layers have moved already, and reorder reads the window order back from them.
    reorder(wr->screen);
}

extern "C" void WindowToBack(struct Window *window) {
    WinRec *wr = RecOf(window);
    if (!wr || !window->WLayer) return;
    Guard g(Lock());
    BehindLayer(0, window->WLayer);
    reorder(wr->screen);
}

// Moving, sizing and zooming all end here. A request that does not fit is trimmed: first to the
// window's limits, then to the screen, and the position last, when the final size is known.
extern "C" void ChangeWindowBox(struct Window *window, LONG left, LONG top, LONG width, LONG height) {
    WinRec *wr = RecOf(window);
    if (!wr || !window->WLayer) return;
    Guard g(Lock());
    const struct Screen *s = wr->screen->scr;
    width = clampL(width, window->MinWidth > 0 ? window->MinWidth : 1, window->MaxWidth ? window->MaxWidth : s->Width);
    height = clampL(height, window->MinHeight > 0 ? window->MinHeight : 1,
                    window->MaxHeight ? window->MaxHeight : s->Height);
    // This comes after the limits, so the screen's size wins even over a larger MinWidth.
    width = std::min<LONG>(width, s->Width);
    height = std::min<LONG>(height, s->Height);
    left = clampL(left, 0, s->Width - width);
    top = clampL(top, 0, s->Height - height);
    // MoveSizeLayer takes differences, so they are worked out before the window's fields change.
    // On a screen 640 wide, a window 200 wide at 400 that is asked to go to 500 stops at 440, and
    // dx is 40.
    const LONG dx = left - window->LeftEdge, dy = top - window->TopEdge;
    const LONG dw = width - window->Width, dh = height - window->Height;
    if (!dx && !dy && !dw && !dh) {
        // the caller prepared for a change (the program takes its gadgets away): it finishes on this message
        Send(window, IDCMP_CHANGEWINDOW, 0, Qualifiers(), nullptr);
        return;
    }
    // On failure the window keeps its old box and no message is sent.
    if (MoveSizeLayer(window->WLayer, dx, dy, dw, dh) == 0) return;
    window->LeftEdge = WORD(left);
    window->TopEdge = WORD(top);
    window->Width = WORD(width);
    window->Height = WORD(height);
    window->RPort = window->WLayer->rp;
    window->BorderRPort = window->RPort;
    // The new size must be in the window by now, since both the inner size and the frame are
    // worked out from it.
    LayoutBorders(wr);
    DrawFrame(wr);
    // A plain move sends only IDCMP_CHANGEWINDOW. A size change sends IDCMP_NEWSIZE before it, and
    // a refresh between them if either side grew: dw 8 with dh -4 sends all three, while shrinking
    // both ways sends no refresh.
    if (dw || dh) {
        Send(window, IDCMP_NEWSIZE, 0, Qualifiers(), nullptr);
        if ((dw > 0 || dh > 0) && !(window->Flags & WFLG_NOCAREREFRESH))
            Send(window, IDCMP_REFRESHWINDOW, 0, Qualifiers(), nullptr);
    }
    Send(window, IDCMP_CHANGEWINDOW, 0, Qualifiers(), nullptr);
    SyncLayerInfo(wr->screen);
}

extern "C" void MoveWindow(struct Window *window, LONG dx, LONG dy) {
    if (!window) return;
    ChangeWindowBox(window, window->LeftEdge + dx, window->TopEdge + dy, window->Width, window->Height);
}

// The limits apply here too: a window opened without maximum tags does not grow, and the program
// gets just the IDCMP_CHANGEWINDOW of an unchanged box.
extern "C" void SizeWindow(struct Window *window, LONG dx, LONG dy) {
    if (!window) return;
    ChangeWindowBox(window, window->LeftEdge, window->TopEdge, window->Width + dx, window->Height + dy);
}

extern "C" void ZipWindow(struct Window *window) {
    WinRec *wr = RecOf(window);
    if (!wr || !wr->hasZoom) return;   // without a WA_Zoom box there is nothing to switch to
    // The present box is saved before the change and then takes the place of the zoom box, so the
    // next call switches back to it.
    const WORD box[4] = {window->LeftEdge, window->TopEdge, window->Width, window->Height};
    ChangeWindowBox(window, wr->zoom[0], wr->zoom[1], wr->zoom[2], wr->zoom[3]);
    std::memcpy(wr->zoom, box, sizeof wr->zoom);
    window->Flags ^= WFLG_ZOOMED;
}

// Zero keeps a limit, and a maximum of 0xFFFF means the screen's size. A limit that would shut out
// the present size is set to that size and makes the result FALSE, but the others still take
// effect: minWidth 400 for a window 300 wide gives 300 and FALSE.
extern "C" BOOL WindowLimits(struct Window *window, LONG minWidth, LONG minHeight, ULONG maxWidth, ULONG maxHeight) {
    if (!RecOf(window)) return FALSE;
    Guard g(Lock());
    const struct Screen *s = window->WScreen;
    BOOL ok = TRUE;
    auto pick = [](LONG v, LONG cur) { return v == 0 ? cur : v; };
    LONG nMinW = pick(minWidth, window->MinWidth), nMinH = pick(minHeight, window->MinHeight);
    ULONG nMaxW = maxWidth == 0 ? window->MaxWidth : (maxWidth == 0xFFFF ? ULONG(s->Width) : maxWidth);
    ULONG nMaxH = maxHeight == 0 ? window->MaxHeight : (maxHeight == 0xFFFF ? ULONG(s->Height) : maxHeight);
    if (nMinW > window->Width) { nMinW = window->Width; ok = FALSE; }
    if (nMinH > window->Height) { nMinH = window->Height; ok = FALSE; }
    if (nMaxW < ULONG(window->Width)) { nMaxW = window->Width; ok = FALSE; }
    if (nMaxH < ULONG(window->Height)) { nMaxH = window->Height; ok = FALSE; }
    window->MinWidth = WORD(nMinW);
    window->MinHeight = WORD(nMinH);
    // Capped before the cast, as a UWORD would wrap: 70000 would turn into 4464.
    window->MaxWidth = UWORD(std::min<ULONG>(nMaxW, 0xFFFF));
    window->MaxHeight = UWORD(std::min<ULONG>(nMaxH, 0xFFFF));
    return ok;
}

// For either title -1 means leave it as it is, while null takes it away. Only a change to the
// window's title redraws the frame.
extern "C" void SetWindowTitles(struct Window *window, CONST_STRPTR windowTitle, CONST_STRPTR screenTitle) {
    WinRec *wr = RecOf(window);
    if (!wr) return;
    Guard g(Lock());
    if (windowTitle != reinterpret_cast<CONST_STRPTR>(-1)) {
        if (windowTitle) {
            wr->title = reinterpret_cast<const char *>(windowTitle);
            // Assigning the string may move its characters, so Title is pointed at them anew.
            window->Title = reinterpret_cast<UBYTE *>(const_cast<char *>(wr->title.c_str()));
        } else {
            window->Title = nullptr;
        }
        DrawFrame(wr);
    }
    if (screenTitle != reinterpret_cast<CONST_STRPTR>(-1))
        window->ScreenTitle = reinterpret_cast<UBYTE *>(const_cast<STRPTR>(screenTitle));
}

extern "C" void RefreshWindowFrame(struct Window *window) {
    WinRec *wr = RecOf(window);
    if (!wr) return;
    Guard g(Lock());
    DrawFrame(wr);
}

// Goes straight to the layer's BeginUpdate without the intuition lock. Each call needs its
// EndRefresh to end the update.
extern "C" void BeginRefresh(struct Window *window) {
    if (!window || !window->WLayer) return;
    BeginUpdate(window->WLayer);
}

extern "C" void EndRefresh(struct Window *window, BOOL complete) {
    if (!window || !window->WLayer) return;
    EndUpdate(window->WLayer, complete ? 1 : 0);
}
