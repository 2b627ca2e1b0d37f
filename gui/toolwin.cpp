// The tool-window process's set-up and the requests document windows send it.
#include "gui/toolwin.h"
#include "app/shared.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

struct ToolWinServer *tw_AllocServer(struct ShellApp *app, struct Screen *screen) {
    auto *s = static_cast<struct ToolWinServer *>(AllocVec(sizeof(struct ToolWinServer), MEMF_PUBLIC | MEMF_CLEAR));
    if (!s) return nullptr;
    s->tws_Handler = CreateToolWindowHandler(screen);
    if (!s->tws_Handler) {
        FreeVec(s);
        return nullptr;
    }
    s->tws_App = app;
    if (auto *shared = app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr)
        s->tws_Places = shared->as_Prefs.as_PalettePrefs.pal_Place;
    return s;
}

void tw_FreeServer(struct ToolWinServer *server) {
    if (!server) return;
    if (server->tws_Handler) DeleteToolWindowHandler(server->tws_Handler);
    FreeVec(server);
}

ULONG tw_StartServer(struct ShellApp *app) {
    rt_ReportCall("tw_StartServer", 0, IPTR(app), 0, 0);
    auto *shared = app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
    if (!shared || !shared->as_ToolWinServer) return 1;
    LockShellApp(app);
    struct qvIPCM *m = SendIPCMsg(&app->sa_LaunchBlock, app->sa_Port, app->sa_Port, IPCCMD_LAUNCH,
                                  UQUAD(IPTR(tw_ServerEntry)), UQUAD(IPTR(shared->as_ToolWinServer)), 0, 0);
    UnlockShellApp(app);
    (void)m;
    return 1;
}

struct MsgPort *tw_ServerPort(struct AppShared *shared) {
    rt_ReportCall("tw_ServerPort", 0, IPTR(shared), 0, 0);
    struct ToolWinServer *s = shared ? shared->as_ToolWinServer : nullptr;
    if (!s) return nullptr;
    Forbid();
    struct MsgPort *port = s->tws_Running ? s->twh_ipcPort : nullptr;
    Permit();
    return port;
}

struct ToolWinMsg *tw_AllocMsg(struct WinContext *wc) {
    if (!wc) return nullptr;
    auto *m = static_cast<struct ToolWinMsg *>(AllocPoolMem(&wc->wc_GUI.gui_Pool, sizeof(struct ToolWinMsg)));
    if (!m) return nullptr;
    std::memset(m, 0, sizeof *m);
    m->twm_Message.mn_ReplyPort = CreateIPCPort(nullptr, 0, 0);
    if (m->twm_Message.mn_ReplyPort) {
        m->twm_Message.mn_Node.ln_Name = const_cast<STRPTR>("qvTOOL");
        m->twm_Message.mn_Length = UWORD(sizeof *m);
        m->twm_Owner = wc;
    }
    return m;
}

namespace {
ULONG g_failPostAlloc = 0;   // the test seam: the allocation that fails, counted down
} // namespace

void tw_FailPostAlloc(ULONG nth) { g_failPostAlloc = nth; }

struct ToolWinMsg *tw_AllocPostMsg(struct WinContext *wc, struct ToolWinMsg *with, ULONG extra) {
    if (!wc || !with || !with->twm_Message.mn_ReplyPort) return nullptr;
    if (g_failPostAlloc && --g_failPostAlloc == 0) return nullptr;
    auto *m = static_cast<struct ToolWinMsg *>(AllocPoolMem(&wc->wc_GUI.gui_Pool, sizeof(struct ToolWinMsg) + extra));
    if (!m) return nullptr;
    std::memset(m, 0, sizeof *m + extra);
    m->twm_Message.mn_ReplyPort = with->twm_Message.mn_ReplyPort;
    m->twm_Message.mn_Node.ln_Name = const_cast<STRPTR>("qvTOOL");
    m->twm_Message.mn_Length = UWORD(sizeof *m);
    m->twm_Owner = wc;
    m->twm_Posted = 1;
    return m;
}

namespace {

struct ToolWinServer *serverOf(struct WinContext *wc) {
    struct AppShared *shared = wc && wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    return shared ? shared->as_ToolWinServer : nullptr;
}

// The window never waits for a process that is gone: the running flag and the port are read under Forbid,
// in which the process clears them before it deletes the port (replying every request still queued).
bool put(struct WinContext *wc, struct ToolWinMsg *m) {
    struct ToolWinServer *s = serverOf(wc);
    if (!s) return false;
    m->twm_Owner = wc;
    Forbid();
    if (!s->tws_Running || !s->twh_ipcPort) {
        Permit();
        return false;
    }
    PutMsg(s->twh_ipcPort, &m->twm_Message);
    Permit();
    return true;
}

} // namespace

LONG tw_PostMsg(struct WinContext *wc, struct ToolWinMsg *m) {
    if (!m || !m->twm_Message.mn_ReplyPort) return TOOLRES_NOTRUNNING;
    m->twm_Result = TOOLRES_NOTRUNNING;
    return put(wc, m) ? TOOLRES_DONE : TOOLRES_NOTRUNNING;
}

namespace {

// Every posted request is answered, even by a process on its way out: each answer that comes in while this
// one is awaited is freed and counted off, so that none is awaited twice or never. With `all` the wait also
// takes every posted answer still out.
LONG awaitAnswer(struct WinContext *wc, struct ToolWinMsg *m, ULONG *posted, bool all) {
    if (!m) return TOOLRES_NOTRUNNING;
    m->twm_Result = TOOLRES_NOTRUNNING;
    struct MsgPort *port = m->twm_Message.mn_ReplyPort;
    if (!port) return TOOLRES_NOTRUNNING;
    bool waiting = put(wc, m);
    while (waiting || (all && *posted)) {
        WaitPort(port);
        while (struct Message *r = GetMsg(port)) {
            auto *tm = reinterpret_cast<struct ToolWinMsg *>(r);
            if (tm == m) {
                waiting = false;
            } else if (tm->twm_Posted) {
                if (*posted) --*posted;
                tw_FreeMsg(wc, tm);
            }
        }
    }
    return m->twm_Result;
}

} // namespace

LONG tw_DoMsgAfter(struct WinContext *wc, struct ToolWinMsg *m, ULONG posted) { return awaitAnswer(wc, m, &posted, true); }

LONG tw_DoMsgAmid(struct WinContext *wc, struct ToolWinMsg *m, ULONG *posted) {
    ULONG none = 0;
    return awaitAnswer(wc, m, posted ? posted : &none, false);
}

LONG tw_DoMsg(struct WinContext *wc, struct ToolWinMsg *m) { return tw_DoMsgAfter(wc, m, 0); }

void tw_FreeMsg(struct WinContext *wc, struct ToolWinMsg *m) {
    if (!m) return;
    if (m->twm_Message.mn_ReplyPort && !m->twm_Posted) DeleteIPCPort(m->twm_Message.mn_ReplyPort);
    if (wc) FreePoolMem(&wc->wc_GUI.gui_Pool, m);
}
