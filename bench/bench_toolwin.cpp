// Activating a document window with the palettes open: tw_SyncToolWindows refills them from it through the
// tool-window process (every item a request the window waits for). Two windows take turns; the p99 of one
// activation is reported as a counter (goal: under 10 ms).
#include "app/shared.h"
#include "app/window.h"
#include "gui/toolwin.h"

#include "plat/boot.h"
#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

struct QvShellBase *QvShellBase;

namespace {

const UWORD kPixels[] = {0xFFFF, 0x0000, 0x0000, 0xFFFF, 0xF0F0, 0x0F0F, 0x0F0F, 0xF0F0};
const ULONG kPalette[] = {0x80000001UL, 0x80000002UL};

double p99(std::vector<double> &v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
}

struct Doc {
    struct WinContext wc;
    struct CTAppData *ad;
    explicit Doc(struct ShellApp *app) {
        std::memset(&wc, 0, sizeof wc);
        wc.wc_App = app;
        InitMemPool(&wc.wc_GUI.gui_Pool);
        wc.wc_IPCPort = CreateIPCPort(nullptr, 0, 0);
        ad = static_cast<struct CTAppData *>(AllocVec(sizeof(struct CTAppData), MEMF_CLEAR));
        wc.wc_Data = ad;
    }
    ~Doc() {
        FreeVec(ad);
        DeleteIPCPort(wc.wc_IPCPort);
        FreeMemPool(&wc.wc_GUI.gui_Pool);
    }
};

void BM_ActivateWithPalettesOpen(benchmark::State &state) {
    static bool booted = false;
    if (!booted) {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        if (!QvShellBase) std::abort();
        booted = true;
    }
    static struct ShellApp app;
    static struct AppShared shared;
    std::memset(&app, 0, sizeof app);
    std::memset(&shared, 0, sizeof shared);
    InitSemaphore(&app.sa_Lock);
    app.sa_Shared = &shared;
    struct Screen *screen = LockPubScreen(nullptr);
    struct IconImageSet &set = shared.as_IconImages;
    set.ImgWords = 1, set.ImgWidth = 16, set.ImgHeight = 2, set.ImgPlanes = 2, set.ImgCount = 2;
    set.ImgPixels = const_cast<UWORD *>(kPixels);
    set.ImgPalette = const_cast<ULONG *>(kPalette);
    shared.as_ScrFont = screen->RastPort.Font;
    shared.as_ToolWinServer = tw_AllocServer(&app, screen);
    struct ToolWinServer *server = shared.as_ToolWinServer;
    struct MsgPort *done = CreateMsgPort();
    struct LaunchMsg lm;
    struct ProcessIPCRecord pir;
    std::memset(&lm, 0, sizeof lm);
    std::memset(&pir, 0, sizeof pir);
    lm.lm_Message.mn_ReplyPort = done;
    lm.lm_App = &app;
    lm.lm_IPC = &pir;
    lm.lm_Kind = LAUNCH_ENTRY;
    lm.lm_Document = IPTR(server);
    struct Process *p = StartProcess("tool windows", 0, reinterpret_cast<APTR>(tw_ServerEntry), 0);
    PutMsg(&p->pr_MsgPort, &lm.lm_Message);
    while (!tw_ServerPort(&shared)) Delay(1);
    {
        Doc a(&app), b(&app);
        tw_OpenToolsPalette(&a.wc);
        tw_OpenStylePalette(&a.wc);
        std::vector<double> times;
        bool second = false;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(tw_SyncToolWindows(second ? &b.wc : &a.wc));
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            second = !second;
        }
        state.counters["p99_ms"] = p99(times);
        struct qvIPCM quit;
        std::memset(&quit, 0, sizeof quit);
        struct MsgPort *reply = CreateMsgPort();
        quit.im_Message.mn_Node.ln_Name = const_cast<STRPTR>("qvIPCM");
        quit.im_Message.mn_ReplyPort = reply;
        quit.im_Command = IPCCMD_QUIT;
        PutMsg(tw_ServerPort(&shared), &quit.im_Message);
        WaitPort(done);
        GetMsg(done);
        WaitPort(reply);
        GetMsg(reply);
        DeleteMsgPort(reply);
    }
    DeleteMsgPort(done);
    tw_FreeServer(server);
    UnlockPubScreen(nullptr, screen);
}
BENCHMARK(BM_ActivateWithPalettesOpen)->Iterations(400)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
