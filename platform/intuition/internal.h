// intuition internals: the layer's records behind Screen and Window, the intuition lock and the input server.
#pragma once

#include "plat/intuition.h"
#include "plat/keymap.h"

#include <mutex>
#include "exec/srcloc.h"
#include <string>
#include <vector>

namespace rt::intui {

// The intuition lock guards the screen and window lists and every geometry change. It is recursive, sits
// inside the exec lock and is never held while waiting for it or across a Wait (IDCMP verify waits drop it
// first): calls that need the exec lock take it before this one, and messages made under it are delivered
// after its last level is released (lock.cpp).
class IntuiLock {
public:
    void lock(const rt::SourceLoc &at = rt::SourceLoc::current());
    void unlock();
};
IntuiLock &Lock();
int LockDepth();   // the calling thread's levels

class Guard {
public:
    explicit Guard(IntuiLock &l, const rt::SourceLoc &at = rt::SourceLoc::current()) : l_(l) {
        l_.lock(at);
    }
    ~Guard() { l_.unlock(); }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    IntuiLock &l_;
};

struct WinRec;

struct ScreenRec {
    struct Screen *scr = nullptr;
    struct BitMap *bm = nullptr;            // the screen bitmap (AllocBitMap'd; scr->RastPort.BitMap)
    struct Layer_Info *li = nullptr;        // NewLayerInfo'd; scr->LayerInfo is kept a copy of it
    std::string title;
    std::string pubName;                    // "" for a private screen
    bool isDefault = false;                 // the "Workbench" screen
    bool isPrivate = false;                 // PubScreenStatus PSNF_PRIVATE
    int visitors = 0;                       // LockPubScreen counts and visitor windows
    ULONG beeps = 0;
    struct Task *pubTask = nullptr;
    LONG pubSig = -1;
    struct TextFont *font = nullptr;        // the screen font (topaz 8 by default)
    struct FontAttr fontAttr {};
    std::string fontName;
    UWORD pens[NUMDRIPENS + 1] {};
    struct DrawInfo drawInfo {};
    std::vector<WinRec *> windows;          // front to back
};

struct WinRec {
    struct Window *win = nullptr;
    ScreenRec *screen = nullptr;
    std::string title;
    bool ownUserPort = false;
    bool closed = false;                    // CloseWindow ran; the record lives on while messages are out
    int outstanding = 0;                    // messages sent and not yet replied
    bool tickOut = false;                   // an INTUITICKS message is out
    bool visitor = false;                   // counts as a visitor of its public screen
    struct Gadget *activeGadget = nullptr;  // being pressed or dragged
    bool activeInside = false;
    LONG dragDX = 0, dragDY = 0;            // prop knob drag offset
    bool busyPointer = false;               // WA_BusyPointer
    struct Window *returnTo = nullptr;      // the window it took the activation from when it opened
    struct Window *menus = nullptr;         // rt_SetMenuWindow: whose menus the right button opens here
    bool hasZoom = false;                   // WA_Zoom: the alternate box ZipWindow switches to
    WORD zoom[4] {};
};

inline WinRec *RecOf(const struct Window *w) { return w ? static_cast<WinRec *>(w->wd_Private) : nullptr; }
inline ScreenRec *RecOf(const struct Screen *s) { return s ? static_cast<ScreenRec *>(s->sc_Private) : nullptr; }

// base.cpp
void SetBaseActive(struct Window *w, struct Screen *s);
void SetBaseFirstScreen(struct Screen *s);

// screens.cpp
std::vector<ScreenRec *> &Screens();      // front to back
ScreenRec *DefaultScreen();               // opens the default public screen on first use
void SyncLayerInfo(ScreenRec *sr);        // copy the layers' Layer_Info into the Screen record
void ScreensShutdown();

// windows.cpp
void DrawFrame(WinRec *wr);
void LayoutBorders(WinRec *wr);
void SetActive(struct Window *w);         // sends INACTIVEWINDOW / ACTIVEWINDOW
WinRec *OpenWindowRec(const struct Window *w);   // the record of an open window, NULL for any other pointer
struct Window *ActiveWindow();
void WindowsForget(ScreenRec *sr);

// gadgets.cpp
void GadgetBox(const struct Window *w, const struct Gadget *g, LONG *x, LONG *y, LONG *wd, LONG *ht);
void RenderGadget(struct Window *w, struct Gadget *g);
struct Gadget *GadgetAt(struct Window *w, LONG x, LONG y);
void PropKnob(const struct Window *w, const struct Gadget *g, LONG *kx, LONG *ky, LONG *kw, LONG *kh);
void PropDragTo(struct Window *w, struct Gadget *g, LONG x, LONG y, LONG dx, LONG dy);

// lock.cpp: a counted message goes to its window's port at once when the caller holds the exec lock, else
// when the caller's last level of the intuition lock is released (then only if the window still wants it).
void Deliver(WinRec *wr, struct IntuiMessage *im);

// idcmp.cpp: messages are allocated per message and counted per window; replies come back to the input
// server's reply port, which frees them.
struct IntuiMessage *NewMessage(WinRec *wr, ULONG cls, UWORD code, UWORD qual, APTR iaddr);
// Sends to the window's UserPort when the class is in IDCMPFlags (through Deliver); answers the message or
// NULL. The message may already be gone when the caller did not hold the exec lock.
struct IntuiMessage *Send(struct Window *w, ULONG cls, UWORD code, UWORD qual, APTR iaddr);
// Sends and waits (real time, at most `millis`) for the reply; TRUE when replied in time. Called without the
// intuition lock.
bool SendAndWait(struct Window *w, ULONG cls, UWORD code, UWORD qual, ULONG millis, UWORD *repliedCode = nullptr);
void MessageReplied(struct IntuiMessage *im);   // on the reply port: free and count down
struct MsgPort *ReplyPort();                   // the input server's reply port
void StripMessages(struct Window *w);          // take the window's messages off its port and free them; the
                                               // caller holds the exec lock, then the intuition lock
void ReleaseIfDone(WinRec *wr);                // frees a closed record once nothing is out
void ForgetClosedWindows();                    // shutdown

// menus.cpp (input server thread; the intuition lock held once)
bool MenuTracking();
void MenuBegin(struct Window *w, LONG x, LONG y);
void MenuMove(LONG x, LONG y);
void MenuSelectClick(LONG x, LONG y);
void MenuEnd(LONG x, LONG y);
void MenuForget(struct Window *w);
bool MenuShortcut(struct Window *w, UBYTE ch);
void MenuComposeOverlay(ScreenRec *sr, ULONG *pixels, ULONG pitch);   // the open menu over a composed image

// input.cpp
void StartInputServer();   // takes the exec lock: called before the intuition lock
void StopInputServer();
UWORD Qualifiers();
void PointerPos(LONG *x, LONG *y);

} // namespace rt::intui
