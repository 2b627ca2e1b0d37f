// Application windows: OpenAppWindow/CloseAppWindow, the inner box, the two scrollers and the busy count.
#include "windows/window.h"
#include "toolkit/pens.h"
#include "toolkit/guiobj.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// The classes the program handles, and the shell's own (close, scrollers, size changes).
constexpr ULONG kWindowIDCMP = IDCMP_CLOSEWINDOW | IDCMP_RAWKEY | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE |
                               IDCMP_GADGETDOWN | IDCMP_GADGETUP | IDCMP_MENUPICK | IDCMP_MENUVERIFY |
                               IDCMP_ACTIVEWINDOW | IDCMP_INACTIVEWINDOW | IDCMP_INTUITICKS |
                               IDCMP_CHANGEWINDOW | IDCMP_NEWSIZE | IDCMP_SIZEVERIFY;

struct ShellScroller *newScroller(struct WinContext *wc, bool vertical) {
    auto *s = qvs::NewScrollerObject(qvs::priv(wc)->base);   // a shell object: DoShellMethodA reaches it
    if (!s) return nullptr;
    struct Window *w = wc->wc_Window;
    struct Gadget *g = &s->ss_Gadget;
    g->GadgetType = GTYP_PROPGADGET;
    g->Activation = GACT_IMMEDIATE | GACT_RELVERIFY | GACT_FOLLOWMOUSE;
    g->GadgetRender = &s->ss_Knob;
    g->SpecialInfo = &s->ss_Prop;
    g->UserData = s;
    s->ss_Prop.Flags = AUTOKNOB | PROPNEWLOOK | (vertical ? FREEVERT : FREEHORIZ);
    s->ss_Prop.HorizBody = s->ss_Prop.VertBody = MAXBODY;
    // In the border, clear of the size gadget's corner; relative, so a resize keeps them in place.
    if (vertical) {
        g->GadgetID = 1;
        g->Flags = GFLG_RELRIGHT | GFLG_RELHEIGHT;
        g->Activation |= GACT_RIGHTBORDER;
        g->LeftEdge = WORD(3 - w->BorderRight);
        g->Width = WORD(std::max(w->BorderRight - 4, 1));
        g->TopEdge = WORD(w->BorderTop + 1);
        g->Height = WORD(-(w->BorderTop + w->BorderBottom + 2));
        s->ss_Orientation = 1;
        s->ss_Total = &wc->wc_TotalHeight;
        s->ss_Visible = &wc->wc_VisibleHeight;
        s->ss_Top = &wc->wc_Top;
    } else {
        g->GadgetID = 2;
        g->Flags = GFLG_RELBOTTOM | GFLG_RELWIDTH;
        g->Activation |= GACT_BOTTOMBORDER;
        // the bottom border's height, a pixel of frame above and below it
        g->TopEdge = WORD(2 - w->BorderBottom);
        g->Height = WORD(std::max(w->BorderBottom - 2, 1));
        g->LeftEdge = WORD(w->BorderLeft + 1);
        g->Width = WORD(-(w->BorderLeft + w->BorderRight + 2));
        s->ss_Total = &wc->wc_TotalWidth;
        s->ss_Visible = &wc->wc_VisibleWidth;
        s->ss_Top = &wc->wc_Left;
    }
    s->ss_Flags = SCROLLERF_REFRESH;
    s->ss_Context = wc;
    return s;
}

} // namespace

namespace qvs {

void UpdateScroller(struct WinContext *wc, struct ShellScroller *s) {
    if (!s || !s->ss_Total || !s->ss_Visible || !s->ss_Top) return;
    const LONG total = *s->ss_Total, visible = *s->ss_Visible, top = *s->ss_Top;
    ULONG body = MAXBODY, pot = 0;
    if (total > visible && visible >= 0) {
        body = ULONG((UQUAD(visible) * MAXBODY) / UQUAD(total));
        const LONG range = total - visible;
        const LONG at = std::clamp<LONG>(top, 0, range);
        pot = ULONG((UQUAD(at) * MAXPOT + UQUAD(range) / 2) / UQUAD(range));
    }
    struct PropInfo *pi = &s->ss_Prop;
    const ULONG hPot = s->ss_Orientation ? pi->HorizPot : pot, vPot = s->ss_Orientation ? pot : pi->VertPot;
    const ULONG hBody = s->ss_Orientation ? pi->HorizBody : body, vBody = s->ss_Orientation ? body : pi->VertBody;
    if (s->ss_Flags & SCROLLERF_REFRESH) {
        NewModifyProp(&s->ss_Gadget, wc->wc_Window, nullptr, pi->Flags, hPot, vPot, hBody, vBody, 1);
    } else {
        pi->HorizPot = UWORD(hPot);
        pi->VertPot = UWORD(vPot);
        pi->HorizBody = UWORD(hBody);
        pi->VertBody = UWORD(vBody);
    }
}

} // namespace qvs

namespace {

void freeScrollers(struct WinContext *wc) {
    for (struct ShellScroller **sp : {&wc->wc_VScroller, &wc->wc_HScroller}) {
        if (!*sp) continue;
        if (wc->wc_Window) RemoveGadget(wc->wc_Window, &(*sp)->ss_Gadget);
        qvs::FreeScrollerObject(qvs::priv(wc)->base, *sp);
        *sp = nullptr;
    }
}

} // namespace

namespace qvs {

void TrackScroller(struct ShellScroller *s) {
    if (!s->ss_Total || !s->ss_Visible || !s->ss_Top) return;
    const LONG range = *s->ss_Total - *s->ss_Visible;
    if (range <= 0) return;
    const UWORD pot = s->ss_Orientation ? s->ss_Prop.VertPot : s->ss_Prop.HorizPot;
    const LONG offset = LONG((UQUAD(pot) * UQUAD(range) + MAXPOT / 2) / MAXPOT);
    const LONG old = *s->ss_Top;
    if (offset == old) return;
    if (s->ss_Move) s->ss_Move(s, offset, offset - old);
    else *s->ss_Top = offset;
}

bool WindowBusy(struct QvShellBase *base, struct Window *window) {
    State &st = state(base);
    std::lock_guard<std::mutex> lk(st.busyLock);
    auto it = st.busy.find(window);
    return it != st.busy.end() && it->second.count > 0;
}

void ForgetBusy(struct QvShellBase *base, struct Window *window) {
    State &st = state(base);
    std::lock_guard<std::mutex> lk(st.busyLock);
    st.busy.erase(window);
}

} // namespace qvs

extern "C" void qvs_UpdateWindowBox(struct WinContext *wc, struct QvShellBase *) {
    if (!wc || !wc->wc_Window) return;
    struct Window *w = wc->wc_Window;
    wc->wc_InnerBox.wb_Left = w->BorderLeft;
    wc->wc_InnerBox.wb_Top = w->BorderTop;
    wc->wc_InnerBox.wb_Right = WORD(w->Width - w->BorderRight - 1);
    wc->wc_InnerBox.wb_Bottom = WORD(w->Height - w->BorderBottom - 1);
}

extern "C" void qvs_UpdateWindowScrollers(struct WinContext *wc, struct QvShellBase *) {
    if (!wc || !wc->wc_Window) return;
    qvs::UpdateScroller(wc, wc->wc_VScroller);
    qvs::UpdateScroller(wc, wc->wc_HScroller);
}

// The window is complete before WEV_AFTEROPEN (its data, its size): the program sets the window up there, so
// that the window's data exists before anything is run in it. A 0 answer fails the open.
extern "C" struct WinContext *qvs_OpenAppWindow(const struct AppWindowDesc *d, ULONG kind, struct QvShellBase *base) {
    struct WinContext *wc = qvs::OpenContext(d, kind, qvs::OpenOptions{}, base);
    if (wc && wc->wc_EventHook.h_Entry) {
        struct WinEvent ev = {WEV_AFTEROPEN, nullptr, nullptr, 0};
        if (qvs_InvokeHook(&wc->wc_EventHook, wc, &ev, base) == 0) {
            qvs_CloseAppWindow(wc, base);
            return nullptr;
        }
    }
    return wc;
}

struct WinContext *qvs::OpenContext(const struct AppWindowDesc *d, ULONG kind, const OpenOptions &opt,
                                    struct QvShellBase *base) {
    if (!d) return nullptr;
    auto *wc = static_cast<struct WinContext *>(qvs::AllocClear(sizeof(struct WinContext)));
    auto *pv = new (std::nothrow) qvs::WinPrivate;
    if (!wc || !pv) {
        qvs::FreeBlock(wc);
        delete pv;
        return nullptr;
    }
    pv->base = base;
    wc->wc_Private = pv;
    if (d->awd_DataSize && !(wc->wc_Data = AllocVec(d->awd_DataSize, MEMF_ANY | MEMF_CLEAR))) {
        qvs_CloseAppWindow(wc, base);
        return nullptr;
    }

    const WORD *f = d->awd_Flags;
    const WORD scrollers = f[AWDF_SCROLLERS] == -1 ? (AWD_SCROLL_VERT | AWD_SCROLL_HORIZ) : f[AWDF_SCROLLERS];
    ULONG flags = WFLG_SMART_REFRESH | WFLG_NEWLOOKMENUS;
    if (f[AWDF_SIZEGADGET]) flags |= WFLG_SIZEGADGET;
    if (f[AWDF_DRAGBAR]) flags |= WFLG_DRAGBAR;
    if (f[AWDF_DEPTHGADGET]) flags |= WFLG_DEPTHGADGET;
    if (f[AWDF_CLOSEGADGET]) flags |= WFLG_CLOSEGADGET;
    if (f[AWDF_BACKDROP]) flags |= WFLG_BACKDROP;
    if (f[AWDF_ACTIVATE]) flags |= WFLG_ACTIVATE;
    if (scrollers & AWD_SCROLL_VERT) flags |= WFLG_SIZEBRIGHT;
    if (scrollers & AWD_SCROLL_HORIZ) flags |= WFLG_SIZEBBOTTOM;
    CONST_STRPTR title = opt.ownTitle ? opt.title
                         : d->awd_Strings && d->awd_Section ? qvs_GetTableString(d->awd_Strings, d->awd_Section, 0, base)
                                                            : nullptr;
    auto limit = [](WORD v) { return v < 0 ? IPTR(0xFFFF) : IPTR(v); };
    std::vector<struct TagItem> tags = {
        {WA_Left, IPTR(LONG(d->awd_Left))}, {WA_Top, IPTR(LONG(d->awd_Top))},
        {WA_Width, IPTR(LONG(d->awd_Width))}, {WA_Height, IPTR(LONG(d->awd_Height))},
        {WA_MinWidth, IPTR(std::max<WORD>(d->awd_MinWidth, 0))}, {WA_MinHeight, IPTR(std::max<WORD>(d->awd_MinHeight, 0))},
        {WA_MaxWidth, limit(d->awd_MaxWidth)}, {WA_MaxHeight, limit(d->awd_MaxHeight)},
        {WA_Flags, flags}, {WA_IDCMP, opt.sharedPort ? 0 : kWindowIDCMP}, {WA_AutoAdjust, TRUE},
    };
    if (title) tags.push_back({WA_Title, IPTR(title)});
    if (d->awd_Screen && d->awd_ScreenType == CUSTOMSCREEN) tags.push_back({WA_CustomScreen, IPTR(d->awd_Screen)});
    else if (d->awd_Screen) tags.push_back({WA_PubScreen, IPTR(d->awd_Screen)});
    tags.push_back({TAG_DONE, 0});
    struct Window *w = OpenWindowTagList(nullptr, tags.data());
    if (!w) {
        qvs_CloseAppWindow(wc, base);
        return nullptr;
    }

    if (opt.sharedPort) {
        // No port of its own: the messages go where the owner of the port reads them.
        Forbid();
        w->UserPort = opt.sharedPort;
        Permit();
        ModifyIDCMP(w, kWindowIDCMP);
    }
    wc->wc_Window = w;
    w->UserData = reinterpret_cast<BYTE *>(wc);   // the shell's windows name their context (tests find a requester's objects so)
    wc->wc_Kind = kind;
    wc->wc_App = d->awd_App;
    wc->wc_CloseFn = d->awd_CloseFn;
    wc->wc_EventHook = d->awd_EventHook;
    wc->wc_EventHook.h_MinNode.mln_Succ = wc->wc_EventHook.h_MinNode.mln_Pred = nullptr;
    wc->wc_SizeFn = d->awd_SizeFn;
    wc->wc_DrawFn = d->awd_DrawFn;
    wc->wc_LaunchMsg = d->awd_LaunchMsg;
    wc->wc_GUI.gui_Section = d->awd_Section;
    wc->wc_GUI.gui_StringTable = d->awd_Strings;
    struct Screen *scr = w->WScreen;
    wc->wc_GUI.gui_Interlaced = WORD((scr->ViewPort.Modes & LACE) || scr->Height >= 400);

    struct PenInfo *appPens = d->awd_App ? static_cast<struct PenInfo *>(d->awd_App->sa_PenInfo) : nullptr;
    if (appPens && appPens->pi_Screen == scr) {
        wc->wc_DrawInfo = appPens;
    } else {
        pv->ownPens = wc->wc_DrawInfo = qvs_CreateScreenPens(scr, base);
    }
    wc->wc_ScreenFlags = UWORD(wc->wc_DrawInfo && wc->wc_DrawInfo->pi_Depth >= 4 ? 1 : 0);

    if (d->awd_Font.ta_Name && (pv->font = OpenFont(&d->awd_Font))) SetFont(w->RPort, pv->font);

    if (scrollers & AWD_SCROLL_VERT) wc->wc_VScroller = newScroller(wc, true);
    if (scrollers & AWD_SCROLL_HORIZ) wc->wc_HScroller = newScroller(wc, false);
    if ((scrollers & AWD_SCROLL_VERT && !wc->wc_VScroller) || (scrollers & AWD_SCROLL_HORIZ && !wc->wc_HScroller)) {
        qvs_CloseAppWindow(wc, base);
        return nullptr;
    }
    for (struct ShellScroller *s : {wc->wc_VScroller, wc->wc_HScroller})
        if (s) {
            AddGadget(w, &s->ss_Gadget, 0xFFFFFFFFu);
            RefreshGList(&s->ss_Gadget, w, nullptr, 1);
        }
    qvs_UpdateWindowBox(wc, base);
    wc->wc_FreeFn = d->awd_FreeFn;   // only a window that opened whole is handed to it
    if (wc->wc_SizeFn) wc->wc_SizeFn(wc);
    return wc;
}

extern "C" void qvs_CloseAppWindow(struct WinContext *wc, struct QvShellBase *base) {
    if (!wc) return;
    qvs::WinPrivate *pv = qvs::priv(wc);
    // Modeless requesters still open use this window's port: they go first, while their slots still exist.
    if (pv) qvs::CloseChildren(wc);
    if (wc->wc_Window && wc->wc_FreeFn) wc->wc_FreeFn(wc);
    if (pv) qvs::ForgetGuiWindow(wc);   // objects the free function left attached
    freeScrollers(wc);
    if (wc->wc_Window) {
        qvs::ForgetBusy(base, wc->wc_Window);
        CloseWindow(wc->wc_Window);
        wc->wc_Window = nullptr;
    }
    if (pv) {
        if (pv->font) CloseFont(pv->font);
        qvs::FreePenInfo(pv->ownPens);
        delete pv;
    }
    qvs_FreeMemPool(&wc->wc_GUI.gui_Pool, base);
    if (wc->wc_Data) FreeVec(wc->wc_Data);
    qvs::FreeBlock(wc);
}

// A count per window that stops at 0. While it is above 0 the window gets no input: its input classes are
// taken out of its IDCMP set (and the loop drops input still queued), and it shows the busy pointer.
// ClearBusyPointer at 0 still puts the normal pointer back (the program resets its pointer shapes that way).
extern "C" ULONG qvs_SetBusyPointer(struct Window *window, struct QvShellBase *base) {
    if (!window) return 0;
    qvs::State &st = qvs::state(base);
    std::lock_guard<std::mutex> lk(st.busyLock);
    qvs::State::Busy &b = st.busy[window];
    if (b.count++ == 0) {
        b.blocked = window->IDCMPFlags & qvs::kInputClasses;
        ULONG keep = window->IDCMPFlags & ~qvs::kInputClasses;
        if (b.blocked) ModifyIDCMP(window, keep ? keep : IDCMP_REQCLEAR);   // never 0: that would close the port
        struct TagItem busy[] = {{WA_BusyPointer, TRUE}, {TAG_DONE, 0}};
        SetWindowPointerA(window, busy);
    }
    return b.count;
}

extern "C" ULONG qvs_ClearBusyPointer(struct Window *window, struct QvShellBase *base) {
    if (!window) return 0;
    qvs::State &st = qvs::state(base);
    std::lock_guard<std::mutex> lk(st.busyLock);
    auto it = st.busy.find(window);
    if (it == st.busy.end() || it->second.count == 0) {
        ClearPointer(window);
        return 0;
    }
    if (--it->second.count) return it->second.count;
    ClearPointer(window);
    if (const ULONG blocked = it->second.blocked) {
        ULONG now = window->IDCMPFlags;
        if (now == IDCMP_REQCLEAR) now = 0;
        ModifyIDCMP(window, now | blocked);
    }
    st.busy.erase(it);
    return 0;
}

// The part of a screen a window can use: our display shows the whole screen, so it is everything below the
// title bar (rows 0 to BarHeight). NULL is the default public screen.
extern "C" BOOL qvs_GetScreenVisibleRect(struct Screen *screen, struct Rectangle *rect, struct QvShellBase *) {
    if (!rect) return FALSE;
    struct Screen *s = screen ? screen : LockPubScreen(nullptr);
    if (!s) return FALSE;
    rect->MinX = 0;
    rect->MinY = WORD(std::min<LONG>(s->BarHeight + 1, s->Height - 1));
    rect->MaxX = WORD(s->Width - 1);
    rect->MaxY = WORD(s->Height - 1);
    if (!screen) UnlockPubScreen(nullptr, s);
    return TRUE;
}
