// A small program that starts the way the application does: find the running instance and hand it the
// document, or become the instance, open the document in a window and serve until the windows are gone.
//
//     qvinstance_probe DOCUMENT SETUP_MILLIS WINDOWS
//
// DOCUMENT "-" starts without a document. The window that finds WINDOWS windows opened broadcasts SHUTDOWN.
// It prints what the test checks, one fact a line.
#include "common.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// Runs one start of the application and reports what became of its document lock. main finds or
// creates the application while the shell list is locked. If it was found, main sends the document
// there and reports as second; if not, it queues its own window message, runs the application
// until RunShellApp returns and reports as instance. The hooks opened and debugLine gather the
// paths and the release count that the closing facts are made from.
struct QvShellBase *QvShellBase = nullptr;

namespace {

std::mutex g_out;
std::vector<std::string> g_opened;
std::atomic<int> g_proxyReleases {0};

// The whole line goes out in one write under the mutex, so facts from different threads do not
// mix. A failed write ends the process at once with status 3.
void say(const std::string &line) {
    std::lock_guard<std::mutex> lock(g_out);
    std::string l = line + "\n";
    if (write(1, l.data(), l.size()) < 0) std::_Exit(3);
}

// say takes g_out itself and std::mutex is not recursive, so that call has to finish before the
// lock for g_opened is taken here.
void opened(const char *host) {
    say(std::string("opened ") + host);
    std::lock_guard<std::mutex> lock(g_out);
    g_opened.push_back(host);
}

void debugLine(const char *line, void *) {
    // The count depends on the exact wording of this debug line; if the text changes, the probe
    // reports 0 proxy releases.
    if (std::strstr(line, "proxy: the document went to the running instance")) g_proxyReleases++;
    std::string l = std::string("debug ") + line;
    if (l.back() != '\n') l += '\n';
    if (write(2, l.data(), l.size()) < 0) std::_Exit(3);
}

// An exclusive lock is refused while another lock on the same file is held, so a shared lock left
// behind makes this return false.
bool freeHere(const char *name) {
    BPTR x = Lock(name, EXCLUSIVE_LOCK);
    UnLock(x);
    return x != 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) return 2;
    rt_SetDebugCapture(debugLine, nullptr);
    const char *docName = argv[1];
    int setupMillis = std::atoi(argv[2]);
    probe::g.broadcastAt = std::atoi(argv[3]);
    probe::g.opened = opened;
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!QvShellBase) return 4;

    struct MsgPort *port = CreateIPCPort(nullptr, 0, 0);
    // The list stays locked from the search until the new application is added, so two starts
    // cannot both find nothing and both create one.
    IPTR key = LockShellList(SHELLLIST_APPS);
    struct ShellApp *app = FindShellApp("Scribora");
    bool found = app != nullptr;
    if (found) {
        LockShellApp(app);
    } else if ((app = CreateShellApp("Scribora", "Scribora_Process", port, reinterpret_cast<APTR>(probe::WindowEntry)))) {
        AddShellApp(app);
        LockShellApp(app);
    }
    UnlockShellList(key);
    if (!app) return 5;

    int mainUnlocks = 0;
    bool none = std::strcmp(docName, "-") == 0;
    BPTR doc = none ? 0 : Lock(docName, SHARED_LOCK);
    if (!doc && !none) return 6;
    if (found) {
        struct qvIPCM *m = SendIPCMsg(&app->sa_LaunchBlock, port, app->sa_Port, IPCCMD_OPENWINDOW, doc, 0, 0, 0);
        UnlockShellApp(app);
        // Starts as a failure, so a message that could not be sent counts as refused. Only result
        // 0 means the lock was taken over; otherwise main still owns it and releases it below.
        QUAD result = 1;
        if (m) {
            WaitPort(port);
            GetMsg(port);
            result = m->im_Res1;
            FreeIPCMsg(m);
        }
        if (result != 0 && doc) {
            UnLock(doc);
            ++mainUnlocks;
        }
        say("role second");
        say("result " + std::to_string(result));
        say("main unlocks " + std::to_string(mainUnlocks));
        say("proxy releases " + std::to_string(g_proxyReleases.load()));
        say(std::string("free ") + (none || freeHere(docName) ? "yes" : "no"));
        DeleteIPCPort(port);
        CloseLibrary(&QvShellBase->qb_Library);
        return 0;
    }

    if (setupMillis > 0) rt_WaitTimeout(0, UQUAD(setupMillis) * 1000);   // a long set-up, holding the lock
    SendIPCMsg(&app->sa_LaunchBlock, port, port, IPCCMD_LAUNCH, UQUAD(probe::ToolEntry), 0, 0, 0);
    if (SendIPCMsg(&app->sa_LaunchBlock, port, port, IPCCMD_OPENWINDOW, doc, 0, 0, 0)) app->sa_LaunchBlock.sa_WindowCount++;
    LONG taken = RunShellApp(app);
    // Read right after RunShellApp returns, before the output below, so a tool that ends later is
    // not reported as ended in time.
    bool toolGone = probe::g.toolEnded.load();
    if (!taken && doc) {
        UnLock(doc);
        ++mainUnlocks;
    }
    say("role instance");
    say("run result " + std::to_string(taken));
    say(std::string("tool ended before return ") + (toolGone ? "yes" : "no"));
    say("broadcast result " + std::to_string(probe::g.broadcastResult.load()));
    say("window count " + std::to_string(app->sa_LaunchBlock.sa_WindowCount));
    say("main unlocks " + std::to_string(mainUnlocks));
    say("window unlocks " + std::to_string(probe::g.windowUnlocks.load()));
    DeleteShellApp(app);
    bool allFree = true;
    // With no opened documents the answer stays yes; after the first one still locked, the &&
    // skips the remaining checks.
    for (const std::string &h : g_opened) {
        char name[1024];
        allFree = allFree && rt_PlatformPath(h.c_str(), name, sizeof name) && freeHere(name);
    }
    say(std::string("free ") + (allFree ? "yes" : "no"));
    CloseLibrary(&QvShellBase->qb_Library);
    return 0;
}
