// Where a document window opens and how it is described to the shell.
#include "app/winproc.h"
#include "app/shared.h"
#include "app/window.h"

#include "app/docstatus.h"
#include "app/loc.h"
#include "app/winface.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Opens a document window and works out where it goes. ctm_OpenWindow collects the screen's
// measures, the saved box and the window count into a WinPlaceIn, and ctm_PlaceWindow turns that
// into a position, size and minimum size using arithmetic alone. The result goes into the
// descriptor passed to OpenAppWindow, along with the callbacks for events, sizing, drawing and
// closing. The event hook enters through an adapter that gives its untyped pointers their real
// types.
IPTR eventEntry(struct Hook *hook, APTR object, APTR message) {
    return IPTR(ctm_EventHook(hook, static_cast<struct WinContext *>(object), static_cast<struct WinEvent *>(message)));
}

} // namespace

void ctm_PlaceWindow(const struct WinPlaceIn *in, struct WinPlaceOut *out) {
    LONG left, top, width, height;
    out->wpo_Cascaded = 0;
    // A saved width of -1 means no box was saved; the other three saved values are not tested.
    if (in->wpi_Saved[2] != -1) {
        left = in->wpi_Saved[0];
        top = in->wpi_Saved[1];
        width = in->wpi_Saved[2];
        height = in->wpi_Saved[3];
    } else {
        left = in->wpi_Visible[0];
        top = in->wpi_Visible[1];
        // The visible rectangle includes its last pixel, so edges 0 and 639 give a width of 640.
        width = in->wpi_Visible[2] - in->wpi_Visible[0] + 1;
        height = in->wpi_Visible[3] - in->wpi_Visible[1] + 1;
        const LONG below = in->wpi_BarHeight + 2;
        // Moves the top below the screen bar while the bottom edge stays put: with a bar height of
        // 10, top 0 and height 256 become 12 and 244.
        if (top < below) {
            height -= below - top;
            top = below;
        }
        // From the third window on, windows take half the size and step diagonally by sequence
        // number. Sequence 3 with a left border of 4, font height 8 and top border 2 moves 8 right
        // and 22 down.
        if (in->wpi_WindowCount > 2) {
            const LONG n = LONG(in->wpi_Sequence) - 1;
            left += n * in->wpi_LeftBorder;
            top += n * (in->wpi_FontHeight + in->wpi_TopBorder + 1);
            width >>= 1;
            height >>= 1;
            out->wpo_Cascaded = 1;
        }
    }
    const LONG minW = 212, minH = in->wpi_Interlaced || in->wpi_ScreenHeight >= 400 ? 251 : 173;
    if (width < minW) width = minW;
    if (height < minH) height = minH;
    // The size is already raised to the minimum here, so the shift uses the final width: on a
    // 640-wide screen, left 500 with width 300 becomes 340. A negative left means the window is
    // wider than the screen, and it then takes the full width.
    if (left + width > in->wpi_ScreenWidth) left = in->wpi_ScreenWidth - width;
    if (top + height > in->wpi_ScreenHeight) top = in->wpi_ScreenHeight - height;
    if (left < 0) {
        left = 0;
        width = in->wpi_ScreenWidth;
    }
    if (top < 0) {
        top = 0;
        height = in->wpi_ScreenHeight;
    }
    out->wpo_Left = WORD(left);
    out->wpo_Top = WORD(top);
    out->wpo_Width = WORD(width);
    out->wpo_Height = WORD(height);
    out->wpo_MinWidth = WORD(minW);
    out->wpo_MinHeight = WORD(minH);
}

struct WinContext *ctm_OpenWindow(struct ShellApp *app, struct LaunchMsg *lm) {
    auto *shared = static_cast<struct AppShared *>(app->sa_Shared);
    struct AppWindowDesc d;
    std::memset(&d, 0, sizeof d);
    struct Screen *screen = static_cast<struct Screen *>(app->sa_Screen);
    struct Screen *locked = nullptr;
    if (screen) {
        d.awd_Screen = screen;
        d.awd_ScreenType = CUSTOMSCREEN;
    } else {
        d.awd_ScreenType = WBENCHSCREEN;
        // Only a screen locked here is remembered in locked, so an application's own screen is
        // never unlocked below.
        screen = locked = LockPubScreen(nullptr);
    }

    struct WinPlaceIn in;
    std::memset(&in, 0, sizeof in);
    if (screen) {
        in.wpi_ScreenWidth = screen->Width;
        in.wpi_ScreenHeight = screen->Height;
        in.wpi_Interlaced = (screen->ViewPort.Modes & LACE) != 0;
        in.wpi_BarHeight = screen->BarHeight;
        in.wpi_LeftBorder = screen->WBorLeft;
        in.wpi_TopBorder = screen->WBorTop;
        in.wpi_FontHeight = screen->Font ? WORD(screen->Font->ta_YSize) : 8;
        struct Rectangle r = {0, 0, WORD(screen->Width - 1), WORD(screen->Height - 1)};
        GetScreenVisibleRect(screen, &r);
        in.wpi_Visible[0] = r.MinX;
        in.wpi_Visible[1] = r.MinY;
        in.wpi_Visible[2] = r.MaxX;
        in.wpi_Visible[3] = r.MaxY;
    }
    // Without shared preferences, -1 selects the computed placement.
    for (int i = 0; i < 4; ++i) in.wpi_Saved[i] = shared ? shared->as_Prefs.as_DispPrefs.dsp_WinBox[i] : WORD(-1);
    in.wpi_WindowCount = app->sa_LaunchBlock.sa_WindowCount;
    // The fallback of 1 gives a cascade offset of zero.
    in.wpi_Sequence = lm && lm->lm_IPC ? lm->lm_IPC->pir_Sequence : 1;
    struct WinPlaceOut out;
    ctm_PlaceWindow(&in, &out);

    if (shared) d.awd_Font = shared->as_ScrFontAttr;
    d.awd_App = app;
    d.awd_Strings = AppStrings;
    d.awd_Section = "APPLTEXT";
    d.awd_LaunchMsg = lm;
    ops_init(&d.awd_EventHook, eventEntry, nullptr);
    d.awd_SizeFn = ctm_SizeWin;
    d.awd_DrawFn = ctm_DrawMain;
    d.awd_CloseFn = ctm_CloseWin;
    d.awd_FreeFn = ctm_FreeMain;
    d.awd_DataSize = sizeof(struct CTAppData);
    d.awd_Words[2] = d.awd_Words[3] = ULONG(-1);
    d.awd_Left = out.wpo_Left;
    d.awd_Top = out.wpo_Top;
    d.awd_Width = out.wpo_Width;
    d.awd_Height = out.wpo_Height;
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    d.awd_MinWidth = out.wpo_MinWidth;
    d.awd_MinHeight = out.wpo_MinHeight;
    const WORD flags[7] = {1, 1, 1, 1, 0, 1, -1};
    std::memcpy(d.awd_Flags, flags, sizeof flags);
    d.awd_Cascaded = out.wpo_Cascaded;

    struct WinContext *wc = OpenAppWindow(&d, 1);
    if (wc) {
        wc->wc_Window->Flags |= WFLG_REPORTMOUSE;
    } else {
        DisplayBeep(screen);
    }
    // The lock is held until here because both the opening and the beep use the screen.
    if (locked) UnlockPubScreen(nullptr, locked);
    return wc;
}
