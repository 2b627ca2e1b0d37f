// The stand-alone screen-mode requester start-up shows before the program has a screen: the Startup page's
// objects in a requester of its own, on the default public screen.
#include "startupkit.h"

#include "app/loctables.h"

#include "plat/exec.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

IPTR stprf_ReqObjectHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<struct StartupPage *>(hook->h_Data);
    if (!st || !m->ihm_Requester) return 0;
    auto *g = static_cast<struct ObjectGroup *>(m->ihm_Requester->wc_GUI.gui_Group);
    return stprf::ObjectHook(st, m, m->ihm_Event == ITEMEV_ALLMADE, g);
}

// An accepted end: the choice goes into the options.
UWORD stprf_ReqEndHook(struct EndCheckMsg *msg) {
    auto *st = static_cast<struct StartupPage *>(msg->ecm_Data);
    if (st && st->sp_Prefs) stprf::Store(st, msg->ecm_Group);
    return 0;
}

// The close hook: runs however the requester goes.
UWORD stscr_Cleanup(struct EndCheckMsg *msg) {
    Forbid();
    rt_Debug("[SB Prefs] stscr_Cleanup()\n");
    Permit();
    auto *st = static_cast<struct StartupPage *>(msg->ecm_Data);
    if (st && st->sp_Modes.lh_Head) stprf_FreeModes(&st->sp_Modes);
    return 0;
}

UWORD stprf_ReqInitHook(struct WinContext *req, struct RequesterLayout *layout, APTR) {
    auto *st = static_cast<struct StartupPage *>(req->wc_Data);
    auto *prefs = static_cast<struct StartPrefs *>(layout->rl_UserData);
    if (!st || !prefs) return 0;
    st->sp_Zero = 0;
    st->sp_Standalone = 1;
    if (!stprf::Setup(st, prefs)) return 0;
    static struct Hook itemHook;   // one requester at a time: start-up's
    tpg_InitHook(&itemHook, reinterpret_cast<HOOKFUNC>(stprf_ReqObjectHook), st);
    const WORD layoutWords[5] = {5, 0, 1, ROWSTYLE_OK_CANCEL, 4};
    return SetupPopupObject(req, stprf::Template() + 1, stprf::S_COUNT, &itemHook, stprf_ReqEndHook, nullptr,
                            layoutWords)
               ? 1
               : 0;
}

} // namespace

WORD stprf_ScreenModeRequester(struct WinContext *window, struct ViewPort *, struct StartPrefs *prefs) {
    if (!prefs) return -1;
    struct RequesterDesc d;
    InitRequesterDesc(&d, RDK_STANDALONE);
    d.rd_StringTable = ScreenModeStrings;
    d.rd_Section = reinterpret_cast<CONST_STRPTR>("T");
    d.rd_TitleIndex = stprf::T_PROGRAM;
    d.rd_InitHook = reinterpret_cast<APTR>(stprf_ReqInitHook);
    d.rd_EndHook = reinterpret_cast<APTR>(stscr_Cleanup);
    d.rd_DataSize = sizeof(struct StartupPage);
    d.rd_UserData = prefs;
    struct WinContext *req = OpenRequester(window, &d);
    if (!req) return -1;
    RunWindowLoop(req);
    const LONG result = req->wc_GUI.gui_Result;
    CloseRequester(req, result);
    return result == LONG(REQ_CANCEL) || result < 0 ? -1 : WORD(result);
}
