// The input server: one platform process that turns keyboard, mouse and tick input into IDCMP messages,
// tracks the pointer, activation, system gadgets and the window's own gadgets, and frees replied messages.
#include "intuition/internal.h"

#include "exec/internal.h"
#include "plat/dos.h"
#include "plat/timer.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

namespace rt::intui {

namespace {

// Moves input from callers' threads to one server task. rt_InjectInput appends a copy of each
// event to a queue under g_qMutex, and serverMain takes them out one at a time and hands them to
// the key, mouse or tick handler, which sends messages to windows under the intuition lock. A
// press and its release are separate events, joined by state kept in between: g_track for system
// gadgets, the window record's activeGadget for its own. Replied messages return to g_replyPort,
// which exists before the server does and is freed by the server as it ends. Stopping sets g_quit
// first, then signals, then waits for g_running to drop before the shared state is reset.
std::mutex g_qMutex;
std::deque<struct InputEvent> g_queue;
// Set with each push and pop and cleared when the server finds the queue empty, in each case under
// g_qMutex. The last event therefore still counts as work while its handler runs, although the
// queue is already empty.
std::atomic<bool> g_busy {false};
std::atomic<bool> g_running {false};
std::atomic<bool> g_quit {false};
std::atomic<struct Task *> g_server {nullptr};
std::atomic<ULONG> g_inputSig {0}, g_quitSig {0};   // 0 until the server has its signals
std::atomic<struct MsgPort *> g_replyPort {nullptr};

UWORD g_qual = 0;          // the qualifier keys and buttons held
UBYTE g_prev[4] {};        // previous key downs: code, qualifier, code, qualifier
LONG g_px = 0, g_py = 0;   // the pointer on the front screen

enum class Op { None, Close, Depth, Drag, Size, Gadget };
// A press on a system gadget, held until the left button is released. The start point is in screen
// coordinates, so release minus start gives the move or size change directly.
struct Tracking {
    Op op = Op::None;
    struct Window *win = nullptr;
    LONG startX = 0, startY = 0;
} g_track;

constexpr ULONG kTickMicros = 100000;   // 10 a second
// The longest wait for an answer to SIZEVERIFY. The result of the wait is not looked at, so after
// this time the resize goes ahead without a reply.
constexpr ULONG kVerifyMillis = 2000;

ScreenRec *front() {
    auto &s = Screens();
    return s.empty() ? nullptr : s.front();
}

// Looks at the front screen alone. The answer is null when there is no screen, no layer at the
// point, or a layer that belongs to no window.
struct Window *windowAt(LONG x, LONG y) {
    ScreenRec *sr = front();
    if (!sr || !sr->li) return nullptr;
    struct Layer *l = WhichLayer(sr->li, x, y);
    return l ? static_cast<struct Window *>(l->Window) : nullptr;
}

// The right and bottom edges are outside: a box at 0 with width 18 holds 0 to 17, and a width of 0
// holds nothing.
bool inBox(LONG x, LONG y, LONG bx, LONG by, LONG bw, LONG bh) { return x >= bx && y >= by && x < bx + bw && y < by + bh; }

// Takes window-relative coordinates. Close and depth boxes lie inside the title bar, so they are
// tested before the drag bar, which would otherwise swallow them. With Width 200 and BorderTop 11,
// on rows 0 to 10, close is x 0 to 10, depth is x 189 to 199, and the rest drags.
Op systemGadgetAt(struct Window *w, LONG mx, LONG my) {
    if (w->Flags & WFLG_BORDERLESS) return Op::None;
    const LONG bar = w->BorderTop;
    if ((w->Flags & WFLG_CLOSEGADGET) && inBox(mx, my, 0, 0, bar, bar)) return Op::Close;
    if ((w->Flags & WFLG_DEPTHGADGET) && inBox(mx, my, w->Width - bar, 0, bar, bar)) return Op::Depth;
    if ((w->Flags & WFLG_SIZEGADGET) && inBox(mx, my, w->Width - 18, w->Height - 10, 18, 10)) return Op::Size;
    if ((w->Flags & WFLG_DRAGBAR) && my >= 0 && my < bar && mx >= 0 && mx < w->Width) return Op::Drag;
    return Op::None;
}

void keyEvent(const struct InputEvent &ie) {
    const UWORD code = ie.ie_Code;
    const bool up = (code & IECODE_UP_PREFIX) != 0;
    const UWORD raw = code & 0x7F;
    UWORD bit = 0;
    switch (raw) {
    case RAWKEY_LSHIFT: bit = IEQUALIFIER_LSHIFT; break;
    case RAWKEY_RSHIFT: bit = IEQUALIFIER_RSHIFT; break;
    case RAWKEY_CONTROL: bit = IEQUALIFIER_CONTROL; break;
    case RAWKEY_LALT: bit = IEQUALIFIER_LALT; break;
    case RAWKEY_RALT: bit = IEQUALIFIER_RALT; break;
    case RAWKEY_LAMIGA: bit = IEQUALIFIER_LCOMMAND; break;
    case RAWKEY_RAMIGA: bit = IEQUALIFIER_RCOMMAND; break;
    case RAWKEY_CAPSLOCK:
        // Caps Lock flips on the press and ignores the release. Its bit stays 0, so the hold-style
        // update below leaves it alone.
        if (!up) g_qual ^= IEQUALIFIER_CAPSLOCK;
        break;
    default: break;
    }
    if (bit) g_qual = up ? UWORD(g_qual & ~bit) : UWORD(g_qual | bit);
    // Repeat and keypad describe this one event and are taken from it; the other qualifiers come
    // from the state tracked here, whatever the event claims.
    const UWORD qual = UWORD(g_qual | (ie.ie_Qualifier & (IEQUALIFIER_REPEAT | IEQUALIFIER_NUMERICPAD)));
    // This must be the thread's only level of the lock: MenuShortcut may release one level while
    // it waits for the program to answer MENUVERIFY.
    Guard g(Lock());
    struct Window *act = ActiveWindow();
    if (act && !up && !bit && rt_KeyKind(code, qual) == KEYKIND_COMMAND) {
        // an Amiga-key shortcut picks its menu item instead of arriving as a key
        struct InputEvent plain = ie;
        plain.ie_Code = raw;
        // The command keys are left out so that the key maps to its ordinary character; shift is
        // kept because it can change which character that is.
        plain.ie_Qualifier = UWORD(qual & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT));
        char ch[4];
        // Only a key that maps to exactly one character can be a shortcut. A taken key returns
        // here and so does not enter the key history either, but its release later still goes out
        // as RAWKEY.
        if (MapRawKey(&plain, ch, sizeof ch, nullptr) == 1 && MenuShortcut(act, UBYTE(ch[0]))) return;
    }
    if (struct Window *w = act) {
        UBYTE prev[4];
        std::copy(g_prev, g_prev + 4, prev);
        Send(w, IDCMP_RAWKEY, code, qual, prev);
    }
    // Updated after the send, so a message carries the keys before its own: after A and B, the
    // message for C holds B first, then A. Releases, qualifier keys and Caps Lock never enter the
    // history.
    if (!up && !bit && raw != RAWKEY_CAPSLOCK) {
        g_prev[2] = g_prev[0];
        g_prev[3] = g_prev[1];
        g_prev[0] = UBYTE(raw);
        g_prev[1] = UBYTE(qual);
    }
}

// Starts a press on one of the window's own gadgets, with the pointer in window coordinates. The
// gadget stays in wr->activeGadget, which is how later moves and the release find it.
void pressGadget(struct Window *w, WinRec *wr, struct Gadget *gad, LONG mx, LONG my) {
    wr->activeGadget = gad;
    wr->activeInside = true;
    if ((gad->GadgetType & GTYP_GTYPEMASK) == GTYP_PROPGADGET) {
        auto *pi = static_cast<struct PropInfo *>(gad->SpecialInfo);
        LONG kx, ky, kw, kh;
        PropKnob(w, gad, &kx, &ky, &kw, &kh);
        if (pi) {
            // The offset inside the knob is kept for PropDragTo: a click at 57 on a knob that
            // starts at 50 stores 7. KNOBHIT is what lets later moves drag; a click beside the
            // knob clears it.
            if (inBox(mx, my, kx, ky, kw, kh)) {
                pi->Flags |= KNOBHIT;
                wr->dragDX = mx - kx;
                wr->dragDY = my - ky;
            } else {   // a click beside the knob moves it by one body
                pi->Flags &= ~KNOBHIT;
                if (pi->Flags & FREEHORIZ) {
                    // A body of 0 would not move the knob at all, so the step becomes MAXBODY. The
                    // sum is done in LONG and clamped before the cast: a pot of 10000 less a step
                    // of 16384 gives -6384, which becomes 0 instead of wrapping round.
                    const LONG step = pi->HorizBody ? pi->HorizBody : MAXBODY;
                    pi->HorizPot = UWORD(mx < kx ? std::max<LONG>(0, pi->HorizPot - step)
                                                 : std::min<LONG>(MAXPOT, pi->HorizPot + step));
                }
                if (pi->Flags & FREEVERT) {
                    const LONG step = pi->VertBody ? pi->VertBody : MAXBODY;
                    pi->VertPot = UWORD(my < ky ? std::max<LONG>(0, pi->VertPot - step)
                                                : std::min<LONG>(MAXPOT, pi->VertPot + step));
                }
            }
        }
    } else if (gad->Activation & GACT_TOGGLESELECT) {
        // A toggle changes at the press, and releaseGadget leaves it as it is, even when the
        // pointer has moved off by then.
        gad->Flags ^= GFLG_SELECTED;
    } else {
        gad->Flags |= GFLG_SELECTED;
    }
    RenderGadget(w, gad);
    if (gad->Activation & GACT_IMMEDIATE) Send(w, IDCMP_GADGETDOWN, 0, g_qual, gad);
}

// Ends the press that pressGadget began. activeGadget is cleared first, so later moves no longer
// drag it.
void releaseGadget(struct Window *w, WinRec *wr, LONG mx, LONG my) {
    struct Gadget *gad = wr->activeGadget;
    wr->activeGadget = nullptr;
    if (!gad) return;
    LONG x, y, wd, ht;
    GadgetBox(w, gad, &x, &y, &wd, &ht);
    const bool inside = inBox(mx, my, x, y, wd, ht);
    if ((gad->GadgetType & GTYP_GTYPEMASK) == GTYP_PROPGADGET) {
        if (auto *pi = static_cast<struct PropInfo *>(gad->SpecialInfo)) pi->Flags &= ~KNOBHIT;
        RenderGadget(w, gad);
        // A prop gadget reports GADGETUP wherever the pointer is, since a drag may well end
        // outside its box; the other gadgets need the release inside.
        if (gad->Activation & GACT_RELVERIFY) Send(w, IDCMP_GADGETUP, 0, g_qual, gad);
        return;
    }
    if (!(gad->Activation & GACT_TOGGLESELECT)) gad->Flags &= ~GFLG_SELECTED;
    RenderGadget(w, gad);
    // every press ends with a release: GADGETUP, or the button's own message (immediate-only gadgets too)
    if ((gad->Activation & GACT_RELVERIFY) && inside) Send(w, IDCMP_GADGETUP, 0, g_qual, gad);
    else Send(w, IDCMP_MOUSEBUTTONS, SELECTUP, g_qual, nullptr);
}

// Carries out a system gadget's action at the release. The tracking is copied and cleared first,
// so each early return also leaves nothing tracked for the next press.
void finishSystem(LONG x, LONG y) {
    const Tracking t = g_track;
    g_track = {};
    struct Window *w = t.win;
    if (!w || !RecOf(w) || RecOf(w)->closed) return;
    const LONG mx = x - w->LeftEdge, my = y - w->TopEdge;
    switch (t.op) {
    case Op::Close:
        // The release must land on the same gadget as the press, so sliding off it cancels the
        // close; the depth gadget follows the same rule.
        if (systemGadgetAt(w, mx, my) == Op::Close) Send(w, IDCMP_CLOSEWINDOW, 0, g_qual, nullptr);
        break;
    case Op::Depth:
        if (systemGadgetAt(w, mx, my) == Op::Depth) {
            // A null front link means no layer lies before this one: a window already in front
            // goes to the back, any other comes forward.
            if (w->WLayer && !w->WLayer->front) WindowToBack(w);
            else WindowToFront(w);
        }
        break;
    // The window moves once, at the release: a press at (100, 5) let go at (130, 25) asks for a
    // move of 30 and 20.
    case Op::Drag: MoveWindow(w, x - t.startX, y - t.startY); break;
    case Op::Size: {
        const LONG dw = x - t.startX, dh = y - t.startY;
        // A click without movement ends here, before the program is asked to verify anything.
        if (!dw && !dh) break;
        Lock().unlock();   // the program answers SIZEVERIFY on its own thread; it may call intuition
        SendAndWait(w, IDCMP_SIZEVERIFY, 0, g_qual, kVerifyMillis);
        // Taken back before going on because mouseEvent's Guard will release this level when it
        // ends.
        Lock().lock();
        // The window may have been closed while the lock was down, so its record is looked up
        // again.
        if (RecOf(w) && !RecOf(w)->closed) SizeWindow(w, dw, dh);
        break;
    }
    default: break;
    }
}

void mouseEvent(const struct InputEvent &ie) {
    // Taken once on purpose: MenuBegin and finishSystem give up one level while they wait for a
    // program's answer, and a second level would keep that program locked out.
    Guard g(Lock());
    ScreenRec *sr = front();
    LONG x = ie.ie_X, y = ie.ie_Y;
    if (sr) {
        // On a screen 640 wide, an x of 700 becomes 639, so the pointer always stays on a pixel of
        // the screen.
        x = std::clamp<LONG>(x, 0, sr->scr->Width - 1);
        y = std::clamp<LONG>(y, 0, sr->scr->Height - 1);
        sr->scr->MouseX = WORD(x);
        sr->scr->MouseY = WORD(y);
    }
    g_px = x;
    g_py = y;
    struct Window *act = ActiveWindow();
    if (act) {
        // Relative to the active window even when the pointer is elsewhere, so the values can be
        // negative or beyond its size.
        act->MouseX = WORD(x - act->LeftEdge);
        act->MouseY = WORD(y - act->TopEdge);
    }
    const UWORD code = ie.ie_Code;
    switch (code) {
    case IECODE_NOBUTTON: {
        // While a menu is open, moves belong to it and the window gets no MOUSEMOVE.
        if (MenuTracking()) {
            MenuMove(x, y);
            return;
        }
        if (!act) return;
        WinRec *wr = RecOf(act);
        const LONG mx = x - act->LeftEdge, my = y - act->TopEdge;
        bool follow = false;
        if (wr && wr->activeGadget) {
            struct Gadget *gad = wr->activeGadget;
            if ((gad->GadgetType & GTYP_GTYPEMASK) == GTYP_PROPGADGET) {
                auto *pi = static_cast<struct PropInfo *>(gad->SpecialInfo);
                if (pi && (pi->Flags & KNOBHIT)) {
                    PropDragTo(act, gad, mx, my, wr->dragDX, wr->dragDY);
                    RenderGadget(act, gad);
                }
            }
            // A held gadget with GACT_FOLLOWMOUSE makes its window receive MOUSEMOVE even without
            // WFLG_REPORTMOUSE.
            follow = (gad->Activation & GACT_FOLLOWMOUSE) != 0;
        }
        if (follow || (act->Flags & WFLG_REPORTMOUSE)) Send(act, IDCMP_MOUSEMOVE, 0, g_qual, nullptr);
        return;
    }
    case IECODE_LBUTTON: {
        // Changed before anything is sent, so SELECTDOWN already carries the button's qualifier
        // and SELECTUP no longer does.
        g_qual |= IEQUALIFIER_LEFTBUTTON;
        if (MenuTracking()) {   // picking more items while the right button is held
            MenuSelectClick(x, y);
            return;
        }
        struct Window *w = windowAt(x, y);
        if (!w) return;
        // The click that activates a window is not used up by that: it goes on to press a gadget
        // or arrive as SELECTDOWN.
        if (w != act) SetActive(w);
        WinRec *wr = RecOf(w);
        const LONG mx = x - w->LeftEdge, my = y - w->TopEdge;
        // The window's own gadgets come first, so one placed in the border wins over the system
        // gadget beneath it.
        if (struct Gadget *gad = GadgetAt(w, mx, my)) {
            pressGadget(w, wr, gad, mx, my);
            return;
        }
        const Op op = systemGadgetAt(w, mx, my);
        if (op != Op::None) {
            // Nothing is sent at this press; finishSystem acts on the release.
            g_track = {op, w, x, y};
            return;
        }
        Send(w, IDCMP_MOUSEBUTTONS, SELECTDOWN, g_qual, nullptr);
        return;
    }
    case IECODE_LBUTTON | IECODE_UP_PREFIX: {
        g_qual &= ~IEQUALIFIER_LEFTBUTTON;
        // The press was a menu pick, so its release is not passed to the window.
        if (MenuTracking()) return;
        // Checked before the active window's gadget, because the release belongs to the window
        // that was pressed, held in g_track.
        if (g_track.op != Op::None) {
            finishSystem(x, y);
            return;
        }
        if (!act) return;
        WinRec *wr = RecOf(act);
        if (wr && wr->activeGadget) {
            releaseGadget(act, wr, x - act->LeftEdge, y - act->TopEdge);
            return;
        }
        Send(act, IDCMP_MOUSEBUTTONS, SELECTUP, g_qual, nullptr);
        return;
    }
    case IECODE_RBUTTON:
    case IECODE_RBUTTON | IECODE_UP_PREFIX: {
        const bool down = !(code & IECODE_UP_PREFIX);
        g_qual = down ? UWORD(g_qual | IEQUALIFIER_RBUTTON) : UWORD(g_qual & ~IEQUALIFIER_RBUTTON);
        if (!down && MenuTracking()) {
            MenuEnd(x, y);
            return;
        }
        if (!act) return;
        // a palette without menus of its own opens its document window's, in that window
        if (down && !(act->Flags & WFLG_RMBTRAP) && !act->MenuStrip && RecOf(act)) {
            struct Window *menus = RecOf(act)->menus;
            // OpenWindowRec comes first: it confirms that the stored pointer is still an open
            // window before its fields are read.
            if (OpenWindowRec(menus) && menus->MenuStrip && !(menus->Flags & WFLG_RMBTRAP)) {
                SetActive(menus);
                MenuBegin(menus, x, y);
                return;
            }
        }
        // Flags are read here, at the press: the program switches WFLG_RMBTRAP in place
        if ((act->Flags & WFLG_RMBTRAP) || !act->MenuStrip) Send(act, IDCMP_MOUSEBUTTONS, down ? MENUDOWN : MENUUP, g_qual, nullptr);
        else if (down) MenuBegin(act, x, y);
        // A release on a window with a strip and no trap sends nothing when no menu is open, as
        // after a MENUVERIFY round that cancelled the press.
        return;
    }
    case IECODE_MBUTTON:
    case IECODE_MBUTTON | IECODE_UP_PREFIX: {
        const bool down = !(code & IECODE_UP_PREFIX);
        g_qual = down ? UWORD(g_qual | IEQUALIFIER_MIDBUTTON) : UWORD(g_qual & ~IEQUALIFIER_MIDBUTTON);
        if (act) Send(act, IDCMP_MOUSEBUTTONS, down ? MIDDLEDOWN : MIDDLEUP, g_qual, nullptr);
        return;
    }
    default: return;
    }
}

void tick() {
    Guard g(Lock());
    if (struct Window *w = ActiveWindow()) Send(w, IDCMP_INTUITICKS, 0, g_qual, nullptr);
}

// Runs on the server's task and needs g_replyPort to be set. Each message is taken off the port
// before MessageReplied frees it.
void drainReplies() {
    while (struct Message *m = GetMsg(g_replyPort.load()))
        MessageReplied(reinterpret_cast<struct IntuiMessage *>(m));
}

// The reply port was made by whoever started the server, without a signal: replies that came back before
// the server had its signals wait on it and are taken at the first round.
void serverMain(APTR) {
    // Kept in a local because the port is freed after g_replyPort has been cleared.
    struct MsgPort *replyPort = g_replyPort.load();
    // Signals belong to the task that allocates them, so this cannot be done by the starter. A
    // failed one is -1 and gives a mask of 0 below.
    const BYTE in = AllocSignal(-1), quit = AllocSignal(-1), reply = AllocSignal(-1);
    struct MsgPort *timerPort = CreateMsgPort();
    auto *treq = timerPort ? reinterpret_cast<struct TimeRequest *>(CreateIORequest(timerPort, sizeof(struct TimeRequest)))
                           : nullptr;
    // Without the port, the request or the device, the server still runs; it just makes no ticks
    // of its own.
    bool timerOpen = treq && OpenDevice(TIMERNAME, UNIT_VBLANK, &treq->tr_node, 0) == 0;
    if (reply >= 0) {
        // Under the exec lock the port gets its task and bit together with the switch from
        // PA_IGNORE to PA_SIGNAL, so no other holder of the lock sees half of it.
        ExecGuard e;
        replyPort->mp_SigTask = FindTask(nullptr);
        replyPort->mp_SigBit = UBYTE(reply);
        replyPort->mp_Flags = PA_SIGNAL;
    }
    const ULONG inputSig = in >= 0 ? 1UL << in : 0, quitSig = quit >= 0 ? 1UL << quit : 0;
    g_inputSig = inputSig;
    g_quitSig = quitSig;
    // A timer request fires once, so it is sent again after each tick, and only after WaitIO has
    // taken the previous one back.
    auto arm = [&] {
        treq->tr_node.io_Command = TR_ADDREQUEST;
        treq->tr_time.tv_secs = 0;
        treq->tr_time.tv_micro = kTickMicros;
        SendIO(&treq->tr_node);
    };
    if (timerOpen) arm();

    const ULONG replySig = reply >= 0 ? 1UL << reply : 0;
    const ULONG timerSig = timerPort ? 1UL << timerPort->mp_SigBit : 0;
    ULONG got = replySig | inputSig;   // what was queued before the signals existed
    for (;;) {
        if (got & replySig) drainReplies();
        if (g_quit) break;   // asked to stop: the flag first, then the signal (see StopInputServer)
        // The signal alone does not prove that the request is done; CheckIO does, and keeps WaitIO
        // from blocking the server.
        if ((got & timerSig) && timerOpen && CheckIO(&treq->tr_node)) {
            WaitIO(&treq->tr_node);
            tick();
            arm();
        }
        // The queue is emptied on every round, whichever signal woke the server, since one signal
        // can stand for several events.
        for (;;) {
            struct InputEvent ie;
            {
                // Held just for the removal, so that callers can queue more events while a handler
                // runs or waits for a program.
                std::lock_guard<std::mutex> q(g_qMutex);
                if (g_queue.empty()) {
                    g_busy = false;
                    break;
                }
                ie = g_queue.front();
                g_queue.pop_front();
                g_busy = true;
            }
            switch (ie.ie_Class) {
            case IECLASS_RAWKEY: keyEvent(ie); break;
            case IECLASS_RAWMOUSE:
            case IECLASS_POINTERPOS: mouseEvent(ie); break;
            case IECLASS_TIMER: tick(); break;
            default: break;
            }
            // Replies are also freed between events, so a long queue does not let them pile up.
            drainReplies();
        }
        // Signals that arrived before this call end it at once, so an event queued just after the
        // loop above found nothing is not missed.
        got = Wait(replySig | inputSig | timerSig | quitSig);
    }
    if (timerOpen) {
        // A request is always out when the timer is open. It is aborted if still pending and
        // collected either way, before the device closes and its memory goes.
        if (!CheckIO(&treq->tr_node)) AbortIO(&treq->tr_node);
        WaitIO(&treq->tr_node);
        CloseDevice(&treq->tr_node);
    }
    if (treq) DeleteIORequest(&treq->tr_node);
    if (timerPort) DeleteMsgPort(timerPort);
    {
        ExecGuard e;   // no message is made without the port: the exec lock, then intuition's
        Guard g(Lock());
        drainReplies();   // here, so that no reply comes to the port between the last look and its end
        g_replyPort = nullptr;
        FreeMem(replyPort, sizeof(struct MsgPort));
    }
    // Cleared before the signals are freed, so that later callers find 0 and do not signal a bit
    // the server has given up.
    g_inputSig = 0;
    g_quitSig = 0;
    if (in >= 0) FreeSignal(in);
    if (quit >= 0) FreeSignal(quit);
    if (reply >= 0) FreeSignal(reply);
    // Comes last: once StopInputServer sees it, it resets the state this task was using.
    g_running = false;
}

} // namespace

struct MsgPort *ReplyPort() { return g_replyPort.load(); }
UWORD Qualifiers() { return g_qual; }
void PointerPos(LONG *x, LONG *y) {
    *x = g_px;
    *y = g_py;
}

// Under the exec lock (one start at a time, and safe inside a caller's Forbid): nothing here waits for the
// server, which sets itself up on its own thread.
void StartInputServer() {
    ExecGuard e;
    if (g_server.load()) return;
    auto *port = static_cast<struct MsgPort *>(AllocMem(sizeof(struct MsgPort), MEMF_PUBLIC | MEMF_CLEAR));
    if (!port) return;
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_Node.ln_Name = const_cast<char *>("input.device replies");
    port->mp_Flags = PA_IGNORE;   // until the server has a signal for it
    NewList(&port->mp_MsgList);
    port->mp_MsgList.lh_Type = NT_MESSAGE;
    // Published before the process is created, because serverMain reads it as its first step.
    g_replyPort = port;
    g_quit = false;
    // Set here and not by the server, so that a stop right after the start still waits for it to
    // end.
    g_running = true;
    struct Process *p = rt_CreateProcess("input.device", serverMain, nullptr, 0);
    // Everything is undone and g_server stays null, so a later call can try again.
    if (!p) {
        rt_Debug("intuition: the input server does not start\n");
        g_running = false;
        g_replyPort = nullptr;
        FreeMem(port, sizeof(struct MsgPort));
        return;
    }
    g_server = &p->pr_Task;
}

void StopInputServer() {
    struct Task *server = g_server.load();
    if (!server) return;
    g_quit = true;
    if (ULONG sig = g_quitSig.load()) Signal(server, sig);   // a server still starting sees the flag
    while (g_running) rt_WaitTimeout(0, 1000);
    g_server = nullptr;
    // Events left behind are dropped, and held keys, key history and an unfinished drag are
    // forgotten, so a later start does not inherit them.
    std::lock_guard<std::mutex> q(g_qMutex);
    g_queue.clear();
    g_qual = 0;
    std::fill(g_prev, g_prev + 4, 0);
    g_px = g_py = 0;
    g_track = {};
}

} // namespace rt::intui

using namespace rt::intui;

// Copies the event, so the caller may reuse its own. The first call starts the server, which takes
// the exec lock, so it must not be made while holding the intuition lock.
extern "C" void rt_InjectInput(const struct InputEvent *event) {
    if (!event) return;
    if (!g_server.load()) StartInputServer();
    {
        std::lock_guard<std::mutex> q(g_qMutex);
        g_queue.push_back(*event);
        g_busy = true;
    }
    // a server without its signal yet looks at the queue before its first Wait
    struct Task *server = g_server.load();
    // Sent after the event is in the queue, so a woken server finds it there.
    if (ULONG sig = g_inputSig.load(); server && sig) Signal(server, sig);
}

extern "C" BOOL rt_InputIdle(void) {
    std::lock_guard<std::mutex> q(g_qMutex);
    return g_queue.empty() && !g_busy ? TRUE : FALSE;
}

// Answers for one moment: TRUE when no input is waiting, the server sleeps, the other tasks'
// window ports are empty with their owners waiting, and no reply is left to free.
extern "C" BOOL rt_IntuitionSettled(struct Task *self) {
    if (!rt_InputIdle()) return FALSE;
    // the server itself must be asleep with nothing signalled (a timer tick may have just come due)
    if (struct Task *srv = g_server.load()) {
        const UBYTE st = __atomic_load_n(&srv->tc_State, __ATOMIC_ACQUIRE);
        const ULONG waitMask = __atomic_load_n(&srv->tc_SigWait, __ATOMIC_ACQUIRE);
        const ULONG recvd = __atomic_load_n(&srv->tc_SigRecvd, __ATOMIC_ACQUIRE);
        // A task can still be marked as waiting when a signal it waits for has arrived; it is
        // about to run, so that counts as busy.
        if (st != TS_WAIT || (recvd & waitMask)) return FALSE;
    }
    rt::ExecGuard e;   // the ports' lists are read under it, and it comes before the intuition lock
    Guard g(Lock());
    for (ScreenRec *sr : Screens()) {
        for (WinRec *wr : sr->windows) {
            struct MsgPort *port = wr->win->UserPort;
            if (!port) continue;
            auto *owner = static_cast<struct Task *>(port->mp_SigTask);
            // Windows of self are left out, so that task may be awake and have unread messages
            // without changing the answer.
            if (!owner || owner == self) continue;
            if (!IsListEmpty(&port->mp_MsgList)) return FALSE;
            if (__atomic_load_n(&owner->tc_State, __ATOMIC_ACQUIRE) != TS_WAIT) return FALSE;
        }
    }
    // the replies the server still has to free count as work in flight
    if (struct MsgPort *rp = ReplyPort())
        if (!IsListEmpty(&rp->mp_MsgList)) return FALSE;
    return TRUE;
}
