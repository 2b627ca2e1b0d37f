// A document window's process, in its first form: it takes its LaunchMsg (the directory lock made current, the
// document lock taken over), opens one window and runs it until it is closed, then replies.
#include "app/launch.h"
#include "app/shared.h"
#include "app/window.h"

#include "app/loc.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>

namespace {

// Requests on the window's IPC port: the end of the application closes the window; replies are ours to free.
void serveIPC(struct WinContext *wc) {
    while (struct Message *m = GetMsg(wc->wc_IPCPort)) {
        auto *im = reinterpret_cast<struct qvIPCM *>(m);
        if (m->mn_Node.ln_Type == NT_REPLYMSG) {
            FreeIPCMsg(im);
            continue;
        }
        const bool end = im->im_Command == IPCCMD_QUIT || im->im_Command == IPCCMD_SHUTDOWN;
        if (end) wc->wc_GUI.wc_EndLoop = 1;
        im->im_Res1 = end ? 0 : 1;
        ReplyMsg(m);
    }
}

IPTR eventHook(struct Hook *, APTR object, APTR message) {
    auto *wc = static_cast<struct WinContext *>(object);
    auto *ev = static_cast<struct WinEvent *>(message);
    if (ev && ev->we_Type == WEV_IPC && wc->wc_IPCPort) serveIPC(wc);
    return 1;
}

WORD closeWin(struct WinContext *) { return 1; }

} // namespace

void ctm_LaunchCode(void) {
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    WaitPort(&me->pr_MsgPort);
    auto *lm = reinterpret_cast<struct LaunchMsg *>(GetMsg(&me->pr_MsgPort));
    const BPTR oldDir = CurrentDir(lm->lm_DirLock);
    BPTR doc = BPTR(lm->lm_Document);
    lm->lm_Document = 0;
    lm->lm_DocArg = 0;
    lm->lm_Result = 0;
    struct ShellApp *app = lm->lm_App;

    struct AppWindowDesc d = {};
    bool converting = false;
    LockShellApp(app);
    auto *shared = static_cast<struct AppShared *>(app->sa_Shared);
    auto *screen = static_cast<struct Screen *>(app->sa_Screen);
    if (app->sa_Flags & SAF_OWNSCREEN) {
        d.awd_Screen = screen;
        d.awd_ScreenType = CUSTOMSCREEN;
    } else {
        d.awd_ScreenType = WBENCHSCREEN;
    }
    if (shared) d.awd_Font = shared->as_ScrFontAttr;
    converting = app->sa_Target[0] != 0;
    const bool tall = screen && ((screen->ViewPort.Modes & LACE) || screen->Height > 399);
    if (screen) {
        d.awd_Left = 0;
        d.awd_Top = WORD(screen->BarHeight + 1);
        d.awd_Width = screen->Width;
        d.awd_Height = WORD(std::max(0, screen->Height - d.awd_Top));
    }
    UnlockShellApp(app);
    d.awd_App = app;
    d.awd_Strings = AppStrings;
    d.awd_Section = "APPLTEXT";
    d.awd_LaunchMsg = lm;
    d.awd_EventHook.h_Entry = eventHook;
    d.awd_CloseFn = closeWin;
    d.awd_DataSize = CTM_WINDATA_SIZE;
    d.awd_Words[2] = d.awd_Words[3] = ULONG(-1);
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    d.awd_MinWidth = 212;
    d.awd_MinHeight = tall ? 251 : 173;
    const WORD flags[7] = {1, 1, 1, 1, 0, 1, -1};
    std::copy(flags, flags + 7, d.awd_Flags);

    struct WinContext *wc = OpenAppWindow(&d, 1);
    if (wc) {
        rt_Debug("[Scribora] %s(): window open\n", __func__);
        wc->wc_Window->UserData = reinterpret_cast<BYTE *>(wc);
        struct MsgPort *port = CreateIPCPort(nullptr, 0, 0);
        LockShellApp(app);
        if (port) {
            wc->wc_IPCPort = port;
            wc->wc_IPCSigMask = 1UL << port->mp_SigBit;
            lm->lm_IPC->pir_Port = port;
            lm->lm_IPC->pir_Flags |= PIRF_PORT;
        }
        UnlockShellApp(app);
        // A conversion keeps no window: nothing is converted yet, so it answers that it did not convert.
        if (!converting) {
            RunWindowLoop(wc);
            lm->lm_Result = 1;
        }
        LockShellApp(app);
        lm->lm_IPC->pir_Flags &= ~PIRF_PORT;
        lm->lm_IPC->pir_Port = nullptr;
        UnlockShellApp(app);
        CloseAppWindow(wc);
        if (port) DeleteIPCPort(port);
    }
    if (doc) UnLock(doc);
    CurrentDir(oldDir);
    Forbid();
    ReplyMsg(&lm->lm_Message);
}
