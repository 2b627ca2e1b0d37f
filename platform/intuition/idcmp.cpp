// IDCMP messages: one allocation per message, counted per window, replied back to the input server's port.
// A closed window's record lives on until its last message has come back, so messages the program gathered
// and still holds stay valid after CloseWindow.
#include "intuition/internal.h"

#include "exec/internal.h"
#include "plat/timer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace rt::intui {

namespace {

constexpr ULONG kMagic = 0x49444D53;   // "IDMS"

struct IMsg {
    struct IntuiMessage im;
    UBYTE prevKeys[4];   // RAWKEY: what IAddress points at (previous key downs, most recent first)
    WinRec *wr;
    ULONG magic;
};

std::vector<WinRec *> g_closed;   // closed windows with messages still out

IMsg *imsgOf(struct IntuiMessage *im) {
    auto *m = reinterpret_cast<IMsg *>(im);
    return m && m->magic == kMagic ? m : nullptr;
}

void freeMsg(IMsg *m) {
    m->magic = 0;
    std::free(m);
}

} // namespace

struct IntuiMessage *NewMessage(WinRec *wr, ULONG cls, UWORD code, UWORD qual, APTR iaddr) {
    auto *m = static_cast<IMsg *>(std::calloc(1, sizeof(IMsg)));
    if (!m) return nullptr;
    m->magic = kMagic;
    m->wr = wr;
    struct IntuiMessage *im = &m->im;
    im->ExecMessage.mn_Node.ln_Type = NT_MESSAGE;
    im->ExecMessage.mn_ReplyPort = ReplyPort();
    im->ExecMessage.mn_Length = sizeof(struct IntuiMessage);
    im->Class = cls;
    im->Code = code;
    im->Qualifier = qual;
    im->IAddress = iaddr;
    im->IDCMPWindow = wr->win;
    LONG px, py;
    PointerPos(&px, &py);
    im->MouseX = WORD(px - wr->win->LeftEdge);
    im->MouseY = WORD(py - wr->win->TopEdge);
    CurrentTime(&im->Seconds, &im->Micros);
    return im;
}

struct IntuiMessage *Send(struct Window *w, ULONG cls, UWORD code, UWORD qual, APTR iaddr) {
    Guard g(Lock());
    WinRec *wr = RecOf(w);
    if (!wr || wr->closed || !w->UserPort || !(w->IDCMPFlags & cls)) return nullptr;
    if (cls == IDCMP_INTUITICKS) {
        if (wr->tickOut) return nullptr;   // one tick at a time: the next only after this one came back
        wr->tickOut = true;
    }
    struct IntuiMessage *im = NewMessage(wr, cls, code, qual, iaddr);
    if (!im) return nullptr;
    if (cls == IDCMP_RAWKEY && iaddr) {
        IMsg *m = imsgOf(im);
        std::memcpy(m->prevKeys, iaddr, sizeof m->prevKeys);
        im->IAddress = m->prevKeys;
    }
    wr->outstanding++;
    Deliver(wr, im);
    return im;
}

// Only the input server calls this, and never with the intuition lock held, so the program can call
// intuition while it answers.
bool SendAndWait(struct Window *w, ULONG cls, UWORD code, UWORD qual, ULONG millis, UWORD *repliedCode) {
    struct IntuiMessage *im;
    {
        ExecGuard e;   // posted at once, so the message is on the port (or not made) when Send returns
        im = Send(w, cls, code, qual, nullptr);
    }
    if (!im) return true;   // nobody asked for it: nothing to wait for
    struct MsgPort *port = ReplyPort();
    const UQUAD until = rt_MonotonicMicros() + UQUAD(millis) * 1000u;
    bool back = false;
    while (!back) {
        struct Message *msg;
        while ((msg = GetMsg(port))) {
            auto *rim = reinterpret_cast<struct IntuiMessage *>(msg);
            if (rim == im) {
                back = true;
                if (repliedCode) *repliedCode = rim->Code;
            }
            MessageReplied(rim);
        }
        if (back) break;
        const UQUAD now = rt_MonotonicMicros();
        if (now >= until) break;
        rt_WaitTimeout(1UL << port->mp_SigBit, until - now);
    }
    return back;
}

void MessageReplied(struct IntuiMessage *im) {
    IMsg *m = imsgOf(im);
    if (!m) {
        rt_Debug("intuition: a message that is not intuition's came back to its reply port\n");
        return;
    }
    WinRec *wr = m->wr;
    Guard g(Lock());
    if (im->Class == IDCMP_INTUITICKS) wr->tickOut = false;
    wr->outstanding--;
    freeMsg(m);
    ReleaseIfDone(wr);
}

void StripMessages(struct Window *w) {
    struct MsgPort *port = w->UserPort;
    if (!port) return;
    std::vector<struct IntuiMessage *> mine;
    ExecGuard e;   // the caller's, one level more
    for (struct Node *n = port->mp_MsgList.lh_Head; n->ln_Succ;) {
        struct Node *next = n->ln_Succ;
        auto *im = reinterpret_cast<struct IntuiMessage *>(n);
        if (imsgOf(im) && im->IDCMPWindow == w) {
            Remove(n);
            mine.push_back(im);
        }
        n = next;
    }
    for (struct IntuiMessage *im : mine) MessageReplied(im);
}

void ReleaseIfDone(WinRec *wr) {
    if (!wr->closed) return;
    if (wr->outstanding > 0) {
        if (std::find(g_closed.begin(), g_closed.end(), wr) == g_closed.end()) g_closed.push_back(wr);
        return;
    }
    auto it = std::find(g_closed.begin(), g_closed.end(), wr);
    if (it != g_closed.end()) g_closed.erase(it);
    std::free(wr->win);
    delete wr;
}

void ForgetClosedWindows() {
    for (WinRec *wr : g_closed) {
        rt_Debug("intuition: a closed window still had %d messages out at shutdown\n", wr->outstanding);
        std::free(wr->win);
        delete wr;
    }
    g_closed.clear();
}

} // namespace rt::intui
