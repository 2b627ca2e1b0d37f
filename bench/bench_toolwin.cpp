// Activating a document window with all three palettes open and 8 strips of 21 buttons: tw_SyncToolWindows
// refills them from it through the tool-window process (every item a request the window waits for, about 200
// in all). Two windows take turns; the p99 of one activation is reported as a counter (goal: under 10 ms).
#include "app/shared.h"
#include "app/window.h"
#include "gui/strips.h"
#include "gui/toolwin.h"
#include "prefs/prefs.h"

#include "plat/boot.h"
#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>


namespace {

// Eight words in all, which is what the sizes set below ask for: 1 word a row x 2 rows x 2 planes
// x 2 images. Change one of those sizes and this table has to change with it.
const UWORD kPixels[] = {0xFFFF, 0x0000, 0x0000, 0xFFFF, 0xF0F0, 0x0F0F, 0x0F0F, 0xF0F0};
const ULONG kPalette[] = {0x80000001UL, 0x80000002UL};

// Sorts the caller's vector in place, so the order of the runs is lost. The index is rounded down:
// 400 samples give 396, the 397th smallest, with three slower ones above it. No samples give 0.
double p99(std::vector<double> &v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
}

constexpr int kStrips = 8, kButtons = 21;

// A window with a strip panel (the button palette's pictures) and 8 strips of 21 buttons, every other one a
// user action (command -1 in the palette).
struct Doc {
    // ad_Strip.ss_Panel points at the panel inside this same object, so a Doc must stay where it
    // was built; a copy would still point into the first one.
    struct WinContext wc;
    struct CTAppData *ad;
    struct ButtonPanel panel;
    explicit Doc(struct ShellApp *app, const struct PanelImageDesc &image) {
        std::memset(&wc, 0, sizeof wc);
        wc.wc_App = app;
        InitMemPool(&wc.wc_GUI.gui_Pool);
        wc.wc_IPCPort = CreateIPCPort(nullptr, 0, 0);
        ad = static_cast<struct CTAppData *>(AllocVec(sizeof(struct CTAppData), MEMF_CLEAR));
        wc.wc_Data = ad;
        std::memset(&panel, 0, sizeof panel);
        panel.pnl_Image = image;
        ad->ad_Strip.ss_Panel = &panel;
        ButtonStripSet &set = ad->ad_Prefs.dp_ButtonStrips;
        // The list header has to be set up before the first AddTail, because zeroed memory is not
        // an empty Exec list.
        prf_InitPrefList(&set);
        for (int s = 0; s < kStrips; s++) {
            struct Node *n = AllocNode(sizeof(struct ButtonStrip));
            if (!n) { std::fputs("no strip node\n", stderr); std::abort(); }
            // The record hangs off the node's ln_Name, and the node itself is what gets linked
            // into the list.
            auto *strip = reinterpret_cast<struct ButtonStrip *>(n->ln_Name);
            prf_InitPrefList(&strip->bs_Buttons);
            strip->bs_Id = ULONG(s + 1);
            for (int k = 0; k < kButtons; k++) {
                struct Node *b = AllocNode(sizeof(struct StripButton));
                if (!b) { std::fputs("no button node\n", stderr); std::abort(); }
                auto *button = reinterpret_cast<struct StripButton *>(b->ln_Name);
                // The icon index is 0 or 1, matching the two images in the panel. Button k = 0
                // gets icon 0, UA_MENU and command 1; k = 1 gets icon 1, UA_AREXXCMD and command
                // 2.
                button->sb_Icon = k % 2;
                button->sb_Action.ua_Kind = k % 2 ? UA_AREXXCMD : UA_MENU;
                button->sb_Action.ua_Command = UWORD(k + 1);
                AddTail(reinterpret_cast<struct List *>(&strip->bs_Buttons.pl_List), b);
                // AddTail knows nothing of pl_Count, so the count is raised by hand with each
                // node.
                strip->bs_Buttons.pl_Count++;
            }
            AddTail(reinterpret_cast<struct List *>(&set.pl_List), n);
            set.pl_Count++;
        }
    }
    ~Doc() {
        // The strips go first, since their list header lies inside the block that ad points to.
        bst_FreeStrips(&ad->ad_Prefs.dp_ButtonStrips);
        FreeVec(ad);
        DeleteIPCPort(wc.wc_IPCPort);
        FreeMemPool(&wc.wc_GUI.gui_Pool);
    }
};

void BM_ActivateWithAllPalettesOpen(benchmark::State &state) {
    static bool booted = false;
    if (!booted) {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        if (!QvShellBase) { std::fputs("no qvshell\n", stderr); std::abort(); }
        booted = true;
    }
    static struct ShellApp app;
    static struct AppShared shared;
    // Statics are zeroed only at program start, so a further call has to clear them itself, and
    // before InitSemaphore, whose work the clearing would wipe out.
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
    // The message and the record live on this stack while the other process holds pointers to
    // them, so the function may not return before the reply has come to the done port.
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
    // The new process makes its port in its own time, so the loop after this polls once a tick
    // until there is one to talk to.
    PutMsg(&p->pr_MsgPort, &lm.lm_Message);
    while (!tw_ServerPort(&shared)) Delay(1);
    {
        struct PanelImageDesc image;
        std::memset(&image, 0, sizeof image);
        image.pid_Pixels = kPixels;
        image.pid_Words = 1, image.pid_Width = 16, image.pid_Height = 2, image.pid_Planes = 2, image.pid_Count = 2;
        image.pid_Palette = kPalette;
        Doc a(&app, image), b(&app, image);
        // Braces evaluate from left to right, so the palettes open in this order, all from window
        // a. A result of 0 means opened.
        const LONG opened[] = {tw_OpenToolsPalette(&a.wc), tw_OpenButtonsPalette(&a.wc), tw_OpenStylePalette(&a.wc)};
        for (LONG r : opened)
            if (r != 0) {
                std::fprintf(stderr, "a palette did not open: %ld %ld %ld\n", long(opened[0]), long(opened[1]), long(opened[2]));
                std::abort();
            }
        std::vector<double> times;
        bool second = false;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            const ULONG mask = tw_SyncToolWindows(second ? &b.wc : &a.wc);
            // 7 is 4 + 2 + 1, one bit for each palette. A mask of 5 would mean one was left out,
            // and the short time would not count as a full activation.
            if (mask != 7) {   // all three refilled
                std::fprintf(stderr, "activation refilled %lx\n", static_cast<unsigned long>(mask));
                std::abort();
            }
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
        // WaitPort leaves the message on the port, so GetMsg has to take it off. Both replies are
        // collected before a and b go out of scope, and it does not matter which arrives first.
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
// The fixed 400 runs give the p99 enough samples and 200 activations to each window.
BENCHMARK(BM_ActivateWithAllPalettesOpen)->Iterations(400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // The goal is checked against the p99_ms counter, not the mean time the benchmark itself
    // reports.
    sb_bench::AtMost("BM_ActivateWithAllPalettesOpen", "p99_ms", 10, " ms");
    return sb_bench::Run(argc, argv);
}
