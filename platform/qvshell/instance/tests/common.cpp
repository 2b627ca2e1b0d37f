/*
 * Plays the program's side of the shell for the tests: processes that take a LaunchMsg from their
 * own port, publish an IPC port through it, serve that port until their stop command and finally
 * reply the LaunchMsg. Windows stop on IPCCMD_SHUTDOWN and the tool server on IPCCMD_QUIT, which
 * ShutdownHook broadcasts when at most one window is left. What happened is recorded in the shared
 * g, which the tests read afterwards.
 */
#include "common.h"

#include <cstring>

namespace probe {

Counters g;

namespace {

constexpr UQUAD kLimitMicros = 20000000;   // a window that is never told to close gives up after this

struct LaunchMsg *takeLaunch() {
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    // WaitPort only waits and leaves the message queued; GetMsg takes it off.
    WaitPort(&me->pr_MsgPort);
    return reinterpret_cast<struct LaunchMsg *>(GetMsg(&me->pr_MsgPort));
}

struct MsgPort *makePort(struct LaunchMsg *lm) {
    // The application lock is held so that others who take it see pir_Port and PIRF_PORT change
    // together. If no port could be made, the flag stays clear.
    LockShellApp(lm->lm_App);
    struct MsgPort *port = CreateIPCPort(nullptr, 0, 0);
    lm->lm_IPC->pir_Port = port;
    if (port) lm->lm_IPC->pir_Flags |= PIRF_PORT;
    UnlockShellApp(lm->lm_App);
    return port;
}

// Serves the port until stopCommand arrives; replies are freed, other requests answered with 1.
void serve(struct MsgPort *port, ULONG stopCommand) {
    UQUAD waited = 0;
    for (bool stop = false; !stop && waited < kLimitMicros;) {
        // Only waits that time out count: 200 silent ones of 100000 reach the limit of 20000000,
        // and traffic does not advance it.
        if (!rt_WaitTimeout(1UL << port->mp_SigBit, 100000)) waited += 100000;
        while (struct Message *m = GetMsg(port)) {
            auto *im = reinterpret_cast<struct qvIPCM *>(m);
            if (m->mn_Node.ln_Type == NT_REPLYMSG) {
                FreeIPCMsg(im);
                continue;
            }
            bool last = im->im_Command == stopCommand;
            im->im_Res1 = last ? 0 : 1;
            ReplyMsg(m);
            stop = stop || last;
        }
    }
}

} // namespace

IPTR ShutdownHook(struct Hook *, APTR appArg, APTR message) {
    auto *app = static_cast<struct ShellApp *>(appArg);
    g.hookCalls++;
    // The count still includes the window that is closing, so 1 means it is the last.
    if (*static_cast<ULONG *>(message) == IPCCMD_SHUTDOWN && app->sa_LaunchBlock.sa_WindowCount <= 1) {
        g.quitBroadcasts++;
        SendIPCMsg(&app->sa_LaunchBlock, app->sa_Port, app->sa_Port, IPCCMD_BROADCAST, IPCCMD_QUIT, 0, 0, 0);
    }
    return 0;
}

void WindowEntry() {
    struct LaunchMsg *lm = takeLaunch();
    BPTR old = CurrentDir(lm->lm_DirLock);
    BPTR doc = BPTR(lm->lm_Document);
    // Clearing the field marks the document as taken; this process must now release the lock.
    lm->lm_Document = 0;
    lm->lm_Result = 0;
    lm->lm_IPC->pir_ShutdownHook.h_Entry = ShutdownHook;
    // Sequence 3 sets bit 2, value 4; twenty windows numbered 1 to 20 give (1 << 20) - 1.
    if (ULONG n = lm->lm_IPC->pir_Sequence; n >= 1 && n <= 64) g.windowSequences |= 1ULL << (n - 1);
    if (lm->lm_Kind != LAUNCH_WINDOW && lm->lm_Kind != LAUNCH_ENTRY) g.wrongKinds++;
    struct MsgPort *port = makePort(lm);
    if (port) {
        Forbid();
        if (g.portCount < 64) g.ports[g.portCount++] = port;
        Permit();
    }
    g.windowsOpened++;
    if (doc) {
        char host[1024];
        if (rt_HostPathFromLock(doc, host, sizeof host) && g.opened) g.opened(host);
        UnLock(doc);
        g.windowUnlocks++;
        doc = 0;
    }
    // Counts each window that gets here, with or without a document. The increment gives every
    // window a different number, so just one can match broadcastAt.
    int docs = ++g.docsOpened;
    if (port && g.broadcastAt && docs == g.broadcastAt) {
        // CMD_QUIT: the broadcast goes out while this window is one of its targets
        struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
        struct ShellApp *app = lm->lm_App;
        LockShellApp(app);
        struct qvIPCM *m = SendIPCMsg(&app->sa_LaunchBlock, reply, app->sa_Port, IPCCMD_BROADCAST, IPCCMD_SHUTDOWN,
                                      0, 0, 0);
        UnlockShellApp(app);
        if (m) {
            WaitPort(reply);
            GetMsg(reply);
            g.broadcastResult = int(m->im_Res1);
            FreeIPCMsg(m);
        }
        DeleteIPCPort(reply);
    }
    if (port) {
        serve(port, IPCCMD_SHUTDOWN);
        Forbid();
        // The entry is cleared before the port is deleted, so a test that walks g.ports under
        // Forbid does not find a dead one.
        for (int i = 0; i < g.portCount; ++i)
            if (g.ports[i] == port) g.ports[i] = nullptr;
        Permit();
        DeleteIPCPort(port);
    }
    CurrentDir(old);
    lm->lm_Result = 1;
    g.windowsEnded++;
    // Forbid keeps the receiver of the reply from running until this process has ended. lm is not
    // to be touched after the reply.
    Forbid();
    ReplyMsg(&lm->lm_Message);
}

void CarelessEntry() {}

void ToolEntry() {
    struct LaunchMsg *lm = takeLaunch();
    // Expects to be the run's first launch, so a test has to request it before any window.
    if (lm->lm_Kind != LAUNCH_ENTRY || lm->lm_IPC->pir_Sequence != 1) g.wrongKinds++;
    lm->lm_Result = 0;
    struct MsgPort *port = makePort(lm);
    if (port) {
        serve(port, IPCCMD_QUIT);
        DeleteIPCPort(port);
    }
    lm->lm_Result = 1;
    g.toolEnded = true;
    Forbid();
    ReplyMsg(&lm->lm_Message);
}

} // namespace probe
