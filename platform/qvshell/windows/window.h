// What the window loop shares with the window's set-up: the shell's private part of a WinContext.
#pragma once

#include "core/internal.h"

#include <vector>

namespace qvs {

struct WinPrivate {
    struct QvShellBase *base = nullptr;
    struct TextFont *font = nullptr;            // the description's font, when it opened
    struct PenInfo *ownPens = nullptr;          // made for this window when the application has none for its screen
    struct ShellScroller *dragging = nullptr;   // the scroller the user holds
    bool closeAccepted = false;
    // Modeless requesters: a parent serves its children's messages (they share its window port).
    std::vector<struct WinContext *> children;
    struct WinContext *parent = nullptr;        // set in a modeless requester
    struct ModelessSlot *slot = nullptr;        // the slot that holds it
    int dispatching = 0;                        // its messages are being handled: closing waits until after
    bool closePending = false;
    void *engine = nullptr;                     // the requester engine's state (gui/engine.h), in requesters
};

inline WinPrivate *priv(struct WinContext *wc) { return static_cast<WinPrivate *>(wc->wc_Private); }

// Input classes a busy window does not get.
constexpr ULONG kInputClasses = IDCMP_RAWKEY | IDCMP_VANILLAKEY | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE |
                                IDCMP_GADGETDOWN | IDCMP_GADGETUP | IDCMP_MENUPICK | IDCMP_MENUVERIFY |
                                IDCMP_CLOSEWINDOW | IDCMP_MENUHELP | IDCMP_GADGETHELP;

// How OpenAppWindow and OpenModelessRequester open a window: the title given (not the description's) and,
// with sharedPort, the window's messages on that port (a modeless requester uses its parent's).
struct OpenOptions {
    bool ownTitle = false;
    CONST_STRPTR title = nullptr;
    struct MsgPort *sharedPort = nullptr;
};
struct WinContext *OpenContext(const struct AppWindowDesc *desc, ULONG kind, const OpenOptions &options,
                               struct QvShellBase *base);

// The loop's event path for one message of wc's port: a modeless child's messages go to the child.
void DispatchMsg(struct WinContext *wc, struct IntuiMessage *im);
bool Ending(struct WinContext *wc);

// Modeless requesters (app/modeless.cpp): closes one (after its message is handled when that is under way),
// and every child of a window that is closing.
void CloseModeless(struct WinContext *child);
void FinishDispatch(struct WinContext *child);
void CloseChildren(struct WinContext *parent);

// The tool-window handler (gui/toolwin.cpp): main was activated; the tool windows of its screen come in front.
void RaiseToolWindows(struct QvShellBase *base, struct Window *main);

bool WindowBusy(struct QvShellBase *base, struct Window *window);
void ForgetBusy(struct QvShellBase *base, struct Window *window);

// The scroller's offset from its knob; the move call-back (or *ss_Top) when it changed.
void TrackScroller(struct ShellScroller *scroller);
// Shows the scroller's values in its gadget (no call-back).
void UpdateScroller(struct WinContext *wc, struct ShellScroller *scroller);

} // namespace qvs
