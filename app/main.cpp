// The program: find or create the one instance, hand a second start's document to it, or set the application
// up, ask for its first window, run the application loop and shut down in order.
#include "app/launch.h"
#include "app/loc.h"
#include "app/setup.h"
#include "app/startup.h"

#include "objects/registry.h"
#include "pending/objects.h"
#include "gui/toolwin.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"
#include "prefs/prefs.h"

namespace {

const char kInstance[] = "Scribora";
const char kProcess[] = "Scribora_Process";

BPTR lockDocument(const struct StartupData *sd) {
    if (!sd->sd_DocDir || !sd->sd_DocName[0]) return 0;
    BPTR old = CurrentDir(sd->sd_DocDir);
    BPTR doc = Lock(sd->sd_DocName, SHARED_LOCK);
    CurrentDir(old);
    return doc;
}

// A second start: the document goes to the running instance, which owns the lock when it answers 0.
void handOver(struct ShellApp *found, struct StartupData *sd, struct MsgPort *port, BPTR *doc) {
    struct qvIPCM *msg = nullptr;
    if (found->sa_Port) {
        *doc = lockDocument(sd);
        msg = SendIPCMsg(&found->sa_LaunchBlock, port, found->sa_Port, IPCCMD_OPENWINDOW, UQUAD(*doc), 0, 0, 0);
    }
    UnlockShellApp(found);
    if (!msg) return;
    WaitPort(port);
    GetMsg(port);
    if (msg->im_Res1 == 0) *doc = 0;
    FreeIPCMsg(msg);
}

} // namespace

LONG m_Main(LONG argc, char **argv) {
    LONG status = M_EXIT_OK;
    BPTR doc = 0;
    struct MsgPort *port = nullptr;
    struct StartupData *sd = m_DoStartupStuff(argc, argv);
    if (!sd) {
        status = m_StartStatus;
        m_CloseLibraries();
        return status;
    }
    const bool convert = (sd->sd_Flags & SDF_AUTOCONVERT) != 0;
    const LONG failed = convert ? M_EXIT_CONVERT : M_EXIT_FAIL;
    struct ShellApp *found = nullptr, *app = nullptr;

    port = CreateIPCPort(nullptr, 0, 0);
    if (!port) {
        status = failed;
        goto end;
    }
    {
        // A conversion never hands over: the running instance would open a window and convert nothing. It
        // makes an application of its own that nobody else can find.
        IPTR key = LockShellList(SHELLLIST_APPS);
        found = convert ? nullptr : FindShellApp(kInstance);
        if (found) {
            LockShellApp(found);
        } else if ((app = CreateShellApp(kInstance, kProcess, port, reinterpret_cast<APTR>(ctm_LaunchCode)))) {
            if (!convert) AddShellApp(app);
            LockShellApp(app);
        }
        UnlockShellList(key);
    }
    if (found) {
        handOver(found, sd, port, &doc);
        goto end;
    }
    if (!app) {
        status = failed;
        goto end;
    }
    port = nullptr;   // the application's now; DeleteShellApp disposes of it

    {
        app->sa_AppStrings = AppStrings;
        app->sa_AppStrings2 = ShellTexts;
        const BPTR oldDir = CurrentDir(sd->sd_ProgDir);
        // A conversion asks nobody: requesters say their text on the console and end cancelled.
        if (convert) rt_SetNonInteractive(TRUE);
        if (m_AppSetup(app, sd)) {
            doc = lockDocument(sd);
            tw_StartServer(app);
            if (SendIPCMsg(&app->sa_LaunchBlock, app->sa_Port, app->sa_Port, IPCCMD_OPENWINDOW, UQUAD(doc), 0, 0, 0))
                app->sa_LaunchBlock.sa_WindowCount++;
        }
        const BPTR progDir = sd->sd_ProgDir;
        sd->sd_ProgDir = 0;
        m_FreeStartupData(sd);
        sd = nullptr;
        if (RunShellApp(app)) doc = 0;
        gob_app_FreeClasses();
        if (convert) {
            auto *shared = static_cast<struct AppShared *>(app->sa_Shared);
            status = shared && shared->as_ConvertResult == 1 ? M_EXIT_OK : M_EXIT_CONVERT;
        }
        if (!convert) prf_SavePrefs(nullptr, app, nullptr, PP_TOOLWINDOWS);   // a conversion changes no settings
        CurrentDir(oldDir);
        UnLock(progDir);
        DeleteShellApp(app);
        if (convert) rt_SetNonInteractive(FALSE);
    }

end:
    if (doc) UnLock(doc);
    if (port) DeleteIPCPort(port);
    if (sd) m_FreeStartupData(sd);
    m_CloseLibraries();
    return status;
}
