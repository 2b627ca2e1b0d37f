// The View menu's options: palettes opened and closed, guide bits toggled, the tool bar's mode and the
// button strip's number and edge; each layout change re-lays the window out.
#include "app/viewopts.h"
#include "app/window.h"
#include "app/shared.h"
#include "app/cmd.h"
#include "gui/toolwin.h"
#include "text/te.h"
#include "text/tdraw.h"
#include "plat/stubs/qvshell.h"
#include "pending/appwindow.h"
#include "pending/views.h"

namespace {

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

}  // namespace

void vopt_SetPaletteOpen(struct WinContext *wc, WORD palette, WORD open) {
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    if (!shared || palette < 0 || palette > 2) return;
    LockShellApp(wc->wc_App);
    UBYTE &flags = shared->as_Prefs.as_PalettePrefs.pal_Place[palette].pl_Flags;
    flags = open ? UBYTE(flags | 0x1) : UBYTE(flags & ~0x1);
    UnlockShellApp(wc->wc_App);
}

void vopt_ViewCommand(struct WinContext *wc, struct CTAppData *, ULONG command) {
    switch (command) {
    case 252: tw_OpenButtonsPalette(wc); vopt_SetPaletteOpen(wc, 1, 1); break;
    case 253: tw_CloseToolWindow(wc, 202); vopt_SetPaletteOpen(wc, 1, 0); break;
    case 254: tw_OpenToolsPalette(wc); vopt_SetPaletteOpen(wc, 0, 1); break;
    case 255: tw_CloseToolWindow(wc, 201); vopt_SetPaletteOpen(wc, 0, 0); break;
    case 256: tw_OpenStylePalette(wc); vopt_SetPaletteOpen(wc, 2, 1); break;
    case 257: tw_CloseToolWindow(wc, 203); vopt_SetPaletteOpen(wc, 2, 0); break;
    default: break;
    }
}

// The guide bits live in the display settings; the drawing reads the window's working copy.
void vopt_DisplayToggle(struct WinContext *wc, struct CTAppData *ad, ULONG command) {
    UBYTE &guides = ad->ad_Prefs.dp_DispPrefs.dsp_Guides;
    const UBYTE before = guides;
    switch (command) {
    case 258: guides ^= 0x01; break;
    case 259: guides ^= 0x02; break;
    case 260: guides ^= 0x04; break;
    case 261: guides ^= 0x08; break;
    case 262: guides = 0; break;
    default: return;
    }
    ad->ad_GuideFlags = guides;
    if (guides == before) return;
    if (struct te *te = ad->ad_CurTE) {
        tdr_UpdateRect(te, te->teRect, 2);
        tcr_ToggleInsertCaret(te);
    }
    ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
}

void vopt_ViewMode(struct WinContext *wc, struct CommandMsg *msg) {
    struct DispPrefs &dp = dataOf(wc)->ad_Prefs.dp_DispPrefs;
    switch (msg->cm_Command) {
    case 263: dp.dsp_CommandStrip = 1, dp.dsp_CommandShown = 1; break;
    case 264: dp.dsp_CommandStrip = 2, dp.dsp_CommandShown = 1; break;
    case 265: dp.dsp_CommandStrip = 0, dp.dsp_CommandShown = 0; break;
    default: return;
    }
    vopt_RelayoutWindow(wc, 1, 1);
}

void vopt_ViewMode2(struct WinContext *wc, struct CommandMsg *msg) {
    struct DispPrefs &dp = dataOf(wc)->ad_Prefs.dp_DispPrefs;
    const ULONG cmd = msg->cm_Command;
    if (cmd >= 243 && cmd <= 250) {
        dp.dsp_Strip = UBYTE(cmd - 242);
        if (dp.dsp_StripPos == 0) dp.dsp_StripPos = 1;
    } else if (cmd == 251) {
        dp.dsp_StripPos = 0;
    } else if (cmd == 60) {
        // the order of the edge commands 295-298: left, top, right, bottom
        static const UBYTE kPos[5] = {0, 2, 1, 3, 4};
        const IPTR a = msg->cm_Arg1;
        dp.dsp_StripPos = a >= 1 && a <= 4 ? kPos[a] : 0;
    } else {
        return;
    }
    vopt_RelayoutWindow(wc, 1, 1);
}
