// Document windows one after another in a running program: from the launch request to the window drawn, and
// from the close to its LaunchMsg back (goal: under 20 ms per window). The program runs in-process on the test
// kit's sysroot (the program fixture), beside its first window.
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include "appfixture/program.h"
#include "plat/stubs/qvshell.h"
#include "plat/timer.h"

namespace {

class WindowBench : public sb_test::ProgramFixture {
public:
    void TestBody() override {}
    bool Up() {
        SetUp();
        Start({"-W"});
        return WaitForWindows(1);
    }
    void Down() {
        End();
        TearDown();
    }
    LONG Count() {
        struct ShellApp *app = App();
        if (!app) return -1;
        LockShellApp(app);
        const LONG n = app->sa_LaunchBlock.sa_WindowCount;
        UnlockShellApp(app);
        return n;
    }
    // One window: asked for like a second start asks, waited for until drawn, closed, waited for until its
    // process replied its LaunchMsg.
    bool OneWindow() {
        Debug().Clear();
        struct ShellApp *app = App();
        struct MsgPort *reply = CreateMsgPort();
        const LONG before = Count();
        struct qvIPCM *m = SendIPCMsg(&app->sa_LaunchBlock, reply, app->sa_Port, IPCCMD_OPENWINDOW, 0, 0, 0, 0);
        bool ok = m && waitFor([&] { return Debug().Contains("ctm_LaunchCode(): window open"); });
        if (m) {
            WaitPort(reply);
            GetMsg(reply);
            FreeIPCMsg(m);
        }
        DeleteMsgPort(reply);
        struct WinContext *wc = nullptr;
        for (struct WinContext *w : Windows())
            if (w->wc_LaunchMsg && w != first_) wc = w;
        if (!ok || !wc) return false;
        CloseWindow(wc);
        return waitFor([&] { return Count() == before; });
    }
    void RememberFirst() { first_ = Windows().front(); }
    struct WinContext *first_ = nullptr;

private:
    template <typename F> bool waitFor(F done) {
        for (int i = 0; i < 100000; ++i) {
            if (done()) return true;
            rt_WaitTimeout(0, 100);
        }
        return false;
    }
};

void BM_OpenAndCloseWindows(benchmark::State &state) {
    WindowBench b;
    if (!b.Up()) {
        state.SkipWithError("no first window");
        return;
    }
    b.RememberFirst();
    for (auto _ : state)
        for (int i = 0; i < 20; ++i)
            if (!b.OneWindow()) {
                state.SkipWithError("a window did not open or close");
                break;
            }
    state.counters["s_per_window"] =
        benchmark::Counter(double(state.iterations()) * 20, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    b.Down();
}
BENCHMARK(BM_OpenAndCloseWindows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_OpenAndCloseWindows", "s_per_window", 0.02, " s");
    return sb_bench::Run(argc, argv);
}
