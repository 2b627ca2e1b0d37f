// A document window's process: it takes its LaunchMsg, opens and sets up its window, opens the document,
// converts it and ends when the program was started with a target, otherwise serves the window until it
// closes; then it tears the window down and replies the LaunchMsg as its last action.
#include "fileio/docopen.h"
#include "app/launch.h"
#include "app/dispatch.h"
#include "app/cmd.h"
#include "app/shared.h"
#include "app/startup.h"
#include "app/window.h"
#include "app/winproc.h"

#include "gui/toolwin.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"
#include "plat/utility.h"

#include <cstring>

namespace {

void console(CONST_STRPTR text) {
    if (BPTR out = Output()) m_ConsoleWrite(out, text);
}

// The conversion of a start with a target: 1 only when the conversion command answered 1. With a document
// that did not open nothing is converted (an empty document would be written over the target).
WORD convert(struct WinContext *wc, const char *target, bool documentFailed) {
    if (documentFailed) {
        console("Scribora: Could not open the document to convert\n");
        return 0;
    }
    const char *dot = std::strrchr(target, '.');
    if (!dot || !dot[1]) return 0;   // no suffix: nothing to say
    const ULONG command = m_TargetCommand(target);
    if (!command) {
        console("Scribora: Unknown target file suffix\n");
        return 0;
    }
    // the file type goes as the command's second argument
    const IPTR type = command == CMD_SAVENAMED ? IPTR(FTYPE_ASCII) : 0;
    if (cmd_RunNow(wc, command, IPTR(target), type, 0) == 1) return 1;
    console("Scribora: Could not write the target file\n");
    return 0;
}

IPTR shutdownEntry(struct Hook *hook, APTR object, APTR message) {
    return IPTR(ctm_ShutDownHook(hook, static_cast<struct ShellApp *>(object), static_cast<ULONG *>(message)));
}

} // namespace

void ctm_LaunchCode(void) {
    // 1-2: the LaunchMsg; its directory is ours for the process's life, the document lock too
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    WaitPort(&me->pr_MsgPort);
    auto *lm = reinterpret_cast<struct LaunchMsg *>(GetMsg(&me->pr_MsgPort));
    const BPTR oldDir = CurrentDir(lm->lm_DirLock);
    BPTR doc = BPTR(lm->lm_Document);
    const ULONG docArg = lm->lm_DocArg;
    lm->lm_Document = 0;
    lm->lm_DocArg = 0;
    lm->lm_Result = 0;
    struct ShellApp *app = lm->lm_App;
    auto *shared = static_cast<struct AppShared *>(app->sa_Shared);
    // 3-4
    char target[sizeof app->sa_Target] = {0};
    if (app->sa_Target[0]) std::memcpy(target, app->sa_Target, sizeof target - 1);
    ops_init(&lm->lm_IPC->pir_ShutdownHook, shutdownEntry, nullptr);

    // 5-6
    LockShellApp(app);
    bool locked = true;
    struct WinContext *wc = nullptr;
    struct MsgPort *port = CreateIPCPort(nullptr, 0, 0);
    if (port) {
        lm->lm_IPC->pir_Port = port;
        lm->lm_IPC->pir_Flags |= PIRF_PORT;
        wc = ctm_OpenWindow(app, lm);
    }
    if (wc) {
        wc->wc_IPCPort = port;
        wc->wc_IPCSigMask = 1UL << port->mp_SigBit;
        // 7-8
        if (ctm_AppInit(wc, doc)) {
            rt_Debug("[Scribora] %s(): window open\n", "ctm_LaunchCode");   // and drawn
            const bool kind2 = lm->lm_Kind == LAUNCH_WINDOW;
            UnlockShellApp(app);
            locked = false;
            ScreenToFront(wc->wc_Window->WScreen);
            // 9-10
            if (kind2) tw_OpenToolWindows(wc);
            LONG result = 1;
            bool documentFailed = false;
            if (doc) {
                result = cmd_RunNow(wc, CMD_OPEN, IPTR(doc), docArg, 0);
                documentFailed = result == 0;
                if (kind2 && result == 0) result = 1;   // such a window stays open, empty
                UnLock(doc);
                doc = 0;
            }
            // 11: a conversion never enters the loop; main reads the outcome after the application loop
            if (target[0]) {
                const WORD outcome = convert(wc, target, documentFailed);
                LockShellApp(app);
                if (shared) shared->as_ConvertResult = outcome;
                UnlockShellApp(app);
                result = 0;
            }
            lm->lm_Result = ULONG(result);
            // 12
            if (result) RunWindowLoop(wc);
        }
        // 13
        LockShellApp(app);
        lm->lm_IPC->pir_Flags &= ~PIRF_PORT;
        lm->lm_IPC->pir_Port = nullptr;
        UnlockShellApp(app);
        CloseAppWindow(wc);
    } else if (port) {
        lm->lm_IPC->pir_Flags &= ~PIRF_PORT;
        lm->lm_IPC->pir_Port = nullptr;
    }
    // 14
    if (locked) UnlockShellApp(app);
    if (port) DeleteIPCPort(port);
    if (doc) UnLock(doc);
    CurrentDir(oldDir);
    // 15: the reply is the last thing the process does; it ends without holding Forbid
    ReplyMsg(&lm->lm_Message);
}
