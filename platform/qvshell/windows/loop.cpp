// The window loop and the message helpers the program's own loops use (typing gathers its keys).
#include "windows/window.h"
#include "toolkit/guiobj.h"
#include "toolkit/internal.h"
#include "rexx/host.h"

#include "plat/dos.h"
#include "plat/keymap.h"

#include <cstring>

namespace {

IPTR send(struct WinContext *wc, ULONG type, APTR message, APTR extra = nullptr) {
    struct WinEvent ev = {type, message, extra, 0};
    return qvs_InvokeHook(&wc->wc_EventHook, wc, &ev, qvs::priv(wc)->base);
}

// Once after each event while a flag is raised; the flags are the window's own, so a flag nobody clears
// gives one event per event, never a spin.
void attention(struct WinContext *wc) {
    if (wc->wc_Attention) send(wc, WEV_ATTENTION, nullptr);
}

bool ending(struct WinContext *wc) { return qvs::Ending(wc); }

void askClose(struct WinContext *wc) {
    if (!wc->wc_CloseFn || wc->wc_CloseFn(wc)) qvs::priv(wc)->closeAccepted = true;
}

struct ShellScroller *scrollerOf(struct WinContext *wc, APTR gadget) {
    if (!gadget) return nullptr;
    if (wc->wc_VScroller && gadget == &wc->wc_VScroller->ss_Gadget) return wc->wc_VScroller;
    if (wc->wc_HScroller && gadget == &wc->wc_HScroller->ss_Gadget) return wc->wc_HScroller;
    return nullptr;
}

// The shell's own part first (size changes, scrollers, the close gadget); the rest goes to the hook. A
// message is replied after the hook: messages the hook took with GatherWindowMsgs were never this one.
void handle(struct WinContext *wc, struct IntuiMessage *im) {
    qvs::WinPrivate *pv = qvs::priv(wc);
    struct QvShellBase *base = pv->base;
    const ULONG cls = im->Class;
    if ((cls & qvs::kInputClasses) && qvs::WindowBusy(base, wc->wc_Window)) {
        ReplyMsg(&im->ExecMessage);   // queued before the window went busy: input stays blocked
        return;
    }
    if (cls & (IDCMP_NEWSIZE | IDCMP_CHANGEWINDOW)) qvs_UpdateWindowBox(wc, base);
    // A main window (not a requester) was activated: the tool windows of its screen come in front of it.
    if (cls == IDCMP_ACTIVEWINDOW && !wc->wc_GUI.gui_IsRequester && im->IDCMPWindow == wc->wc_Window)
        qvs::RaiseToolWindows(base, wc->wc_Window);
    if (cls == IDCMP_GADGETDOWN || cls == IDCMP_GADGETUP) {
        if (struct ShellScroller *s = scrollerOf(wc, im->IAddress)) {
            if (cls == IDCMP_GADGETDOWN) {
                pv->dragging = s;
                if (s->ss_Start) s->ss_Start(s);
                qvs::TrackScroller(s);
            } else {
                qvs::TrackScroller(s);
                if (s->ss_End) s->ss_End(s);
                pv->dragging = nullptr;
            }
            ReplyMsg(&im->ExecMessage);
            attention(wc);
            return;
        }
    }
    if (cls == IDCMP_MOUSEMOVE && pv->dragging) qvs::TrackScroller(pv->dragging);
    // GUI objects attached to the window and shell gadget records come before the hook.
    if (qvs::GuiInput(wc, im)) {
        ReplyMsg(&im->ExecMessage);
        attention(wc);
        return;
    }
    if (cls == IDCMP_CLOSEWINDOW) {
        ReplyMsg(&im->ExecMessage);
        askClose(wc);
        if (!pv->closeAccepted) attention(wc);
        return;
    }
    send(wc, WEV_IDCMP, im);
    ReplyMsg(&im->ExecMessage);
    attention(wc);
}

// The modeless requester of wc whose window sent im, if any.
struct WinContext *childFor(struct WinContext *wc, struct IntuiMessage *im) {
    if (!im->IDCMPWindow || im->IDCMPWindow == wc->wc_Window) return nullptr;
    for (struct WinContext *c : qvs::priv(wc)->children)
        if (c->wc_Window == im->IDCMPWindow) return c;
    return nullptr;
}

} // namespace

namespace qvs {

bool Ending(struct WinContext *wc) {
    return wc->wc_GUI.wc_EndLoop || wc->wc_GUI.gui_EndFlag || priv(wc)->closeAccepted;
}

// A modeless requester's message is its own event (its hook, its close function, its attention); the
// requester goes once it ends. The parent's attention follows, since the requester's code may raise it.
void DispatchMsg(struct WinContext *wc, struct IntuiMessage *im) {
    struct WinContext *child = childFor(wc, im);
    if (!child) {
        handle(wc, im);
        return;
    }
    priv(child)->dispatching++;
    handle(child, im);
    FinishDispatch(child);
    attention(wc);
}

} // namespace qvs

// Every message waiting on the window's port through the loop's event path, without waiting; stops when
// the window is to end (the rest stays for the loop). A modeless requester shares its parent's port, so
// for one the parent's messages are handled too. Answers how many were handled.
extern "C" LONG qvs_DispatchPendingMsgs(struct WinContext *wc, struct QvShellBase *) {
    if (!wc || !wc->wc_Window || !wc->wc_Window->UserPort) return 0;
    qvs::WinPrivate *pv = qvs::priv(wc);
    struct WinContext *root = pv->parent ? pv->parent : wc;
    struct MsgPort *port = wc->wc_Window->UserPort;
    pv->dispatching++;   // a requester that ends meanwhile stays until this returns
    LONG count = 0;
    // a polled requester's "answer open" is served at its next dispatch, even with nothing queued
    if (qvs::gui::Req *r = qvs::gui::ReqOf(wc); r && !pv->parent) qvs::gui::ServeOpenAnswers(*r);
    while (!ending(wc) && !pv->closePending) {
        auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(port));
        if (!im) break;
        qvs::DispatchMsg(root, im);
        ++count;
    }
    if (pv->parent) qvs::FinishDispatch(wc);   // may close it
    else pv->dispatching--;
    return count;
}

namespace {

// The modeless requester whose window this is, if any.
struct WinContext *modelessOf(struct QvShellBase *base, struct Window *w) {
    if (!base || !w) return nullptr;
    qvs::State &st = qvs::state(base);
    std::lock_guard<std::mutex> lk(st.modelessLock);
    for (struct WinContext *c : st.modeless)
        if (c->wc_Window == w) return c;
    return nullptr;
}

} // namespace

// The next message of a window port, or NULL: for loops that serve several windows on one port. Messages of
// modeless requesters sharing the port are theirs: served here as their own events (a requester that ends
// goes at once), so the caller's loop never sees them.
extern "C" struct IntuiMessage *qvs_GetWindowMsg(struct MsgPort *port, struct QvShellBase *base) {
    if (!port) return nullptr;
    while (auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(port))) {
        struct WinContext *req = modelessOf(base, im->IDCMPWindow);
        if (!req) return im;
        qvs::priv(req)->dispatching++;
        handle(req, im);
        qvs::FinishDispatch(req);
    }
    return nullptr;
}

// Every message of the window's port (WEV_AFTEROPEN came from OpenAppWindow), one WEV_IPC per IPC signal, until wc_EndLoop, a
// requester's end flag or an accepted close (the close gadget or CTRL-C ask the close function); then one
// WEV_QUIESCE. Commands on the window's ARexx port come as WEV_REXX, one per turn.
extern "C" LONG qvs_RunWindowLoop(struct WinContext *wc, struct QvShellBase *) {
    if (!wc || !wc->wc_Window || !wc->wc_Window->UserPort) return 0;
    struct MsgPort *port = wc->wc_Window->UserPort;
    const ULONG windowSig = 1UL << port->mp_SigBit;
    attention(wc);
    while (!ending(wc)) {
        if (auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(port))) {
            qvs::DispatchMsg(wc, im);
            continue;
        }
        // One ARexx command per turn, after the window's own messages (while a modal requester runs its
        // own loop they wait on the port). A stream of commands must not starve IPC and CTRL-C: after a
        // command their signals are only looked at, without waiting.
        const bool served = qvs::rexx::ServeOne(wc, qvs::priv(wc)->base);
        if (served) attention(wc);
        const ULONG ipc = wc->wc_IPCSigMask;
        const ULONG got = served ? SetSignal(0, ipc | SIGBREAKF_CTRL_C) & (ipc | SIGBREAKF_CTRL_C)
                                 : Wait(windowSig | ipc | qvs::rexx::SignalMask(wc) | SIGBREAKF_CTRL_C);
        if (ipc && (got & ipc)) {
            send(wc, WEV_IPC, nullptr);
            attention(wc);
        }
        if (got & SIGBREAKF_CTRL_C) askClose(wc);
    }
    send(wc, WEV_QUIESCE, nullptr);
    return 1;
}

// The window's queued RAWKEY messages onto list, in order, up to the first message that changes what a key
// would do (a button, a gadget, a menu pick, a close, an activation): keys typed after a click are for the
// caret the click sets. Ticks, mouse moves and other windows' messages are passed over and stay queued.
extern "C" BOOL qvs_GatherWindowMsgs(struct Window *window, struct List *list, struct QvShellBase *) {
    if (!window || !list || !window->UserPort) return FALSE;
    BOOL moved = FALSE;
    Forbid();
    struct List *queue = &window->UserPort->mp_MsgList;
    for (struct Node *n = queue->lh_Head, *next; (next = n->ln_Succ); n = next) {
        auto *im = reinterpret_cast<struct IntuiMessage *>(n);
        if (im->IDCMPWindow != window) continue;
        if (im->Class != IDCMP_RAWKEY) {
            if (im->Class == IDCMP_INTUITICKS || im->Class == IDCMP_MOUSEMOVE) continue;
            break;
        }
        Remove(n);
        AddTail(list, n);
        moved = TRUE;
    }
    Permit();
    return moved;
}

// Gathered messages not handled go back to the front of the window's queue, in their order, ahead of
// everything that came after them.
extern "C" void qvs_ReturnWindowMsgs(struct Window *window, struct List *list, struct QvShellBase *) {
    if (!window || !list || !window->UserPort) return;
    Forbid();
    struct List *queue = &window->UserPort->mp_MsgList;
    while (struct Node *n = RemTail(list)) AddHead(queue, n);
    Permit();
}

// Replies the window's queued messages of the classes in mask; answers how many.
extern "C" LONG qvs_StripWindowMsgs(struct Window *window, ULONG classMask, struct QvShellBase *) {
    if (!window || !window->UserPort) return 0;
    LONG count = 0;
    Forbid();
    struct List *queue = &window->UserPort->mp_MsgList;
    for (struct Node *n = queue->lh_Head, *next; (next = n->ln_Succ); n = next) {
        auto *im = reinterpret_cast<struct IntuiMessage *>(n);
        if (!(im->Class & classMask) || im->IDCMPWindow != window) continue;
        Remove(n);
        ReplyMsg(&im->ExecMessage);
        ++count;
    }
    Permit();
    return count;
}

// The characters of a RAWKEY message through the default keymap, with the previous keys the message
// carries for dead keys: the count, 0 for keys without characters, -1 when room is too small.
extern "C" LONG qvs_MapKeyMsg(const struct IntuiMessage *message, STRPTR buffer, LONG room, struct QvShellBase *) {
    if (!message || message->Class != IDCMP_RAWKEY) return 0;
    struct InputEvent ie;
    std::memset(&ie, 0, sizeof ie);
    ie.ie_Class = IECLASS_RAWKEY;
    ie.ie_Code = message->Code;
    ie.ie_Qualifier = message->Qualifier;
    if (message->IAddress) std::memcpy(&ie.ie_position.ie_dead, message->IAddress, sizeof ie.ie_position.ie_dead);
    return MapRawKey(&ie, buffer, room, nullptr);
}
