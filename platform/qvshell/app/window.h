// What the window loop shares with the window's set-up: the shell's private part of a WinContext.
#pragma once

#include "core/internal.h"

namespace qvs {

struct WinPrivate {
    struct QvShellBase *base = nullptr;
    struct TextFont *font = nullptr;            // the description's font, when it opened
    struct PenInfo *ownPens = nullptr;          // made for this window when the application has none for its screen
    struct ShellScroller *dragging = nullptr;   // the scroller the user holds
    bool closeAccepted = false;
};

inline WinPrivate *priv(struct WinContext *wc) { return static_cast<WinPrivate *>(wc->wc_Private); }

// Input classes a busy window does not get.
constexpr ULONG kInputClasses = IDCMP_RAWKEY | IDCMP_VANILLAKEY | IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE |
                                IDCMP_GADGETDOWN | IDCMP_GADGETUP | IDCMP_MENUPICK | IDCMP_MENUVERIFY |
                                IDCMP_CLOSEWINDOW | IDCMP_MENUHELP | IDCMP_GADGETHELP;

bool WindowBusy(struct QvShellBase *base, struct Window *window);
void ForgetBusy(struct QvShellBase *base, struct Window *window);

// The scroller's offset from its knob; the move call-back (or *ss_Top) when it changed.
void TrackScroller(struct ShellScroller *scroller);

} // namespace qvs
