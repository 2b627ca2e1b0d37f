// ARexx round trips. Goals: one host command from a script, in process, under 0.2 ms p99; one command
// through the port's socket from a connected client, under 2 ms p99. Both report p99_us as a counter.
#include "rexx/frame.h"
#include "instance/wire.h"

#include "plat/boot.h"
#include "plat/stubs/qvshell.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Times ARexx commands by two routes into the same window: from a script run in process, and from
// a client on the port's socket. window() boots the runtime once and starts a process that opens
// the window, creates the host and runs the event loop, where hook answers the commands. The two
// sides meet through SIGF_SINGLE, sent when the window is up or has failed and again when it has
// closed, and through the reports counter. The function main passes to Run ends the process before
// the runtime is shut down.
struct QvShellBase *QvShellBase = nullptr;

namespace {

// A window on a process of its own whose hook answers every command at once; REPORT keeps its argument.
struct Window {
    struct Task *parent = nullptr;
    struct Task *process = nullptr;
    struct WinContext *wc = nullptr;
    struct ARexxHost *host = nullptr;
    std::atomic<int> reports {0};
    std::string report;
};

IPTR hook(struct Hook *h, APTR, APTR message) {
    auto *w = static_cast<Window *>(h->h_Data);
    auto *ev = static_cast<struct WinEvent *>(message);
    if (ev->we_Type != WEV_REXX) return 1;
    if (std::strcmp(static_cast<const char *>(ev->we_Message), "REPORT") == 0) {
        // The text is stored before the counter goes up, because BM_ScriptCommand reads report as
        // soon as it sees the count change.
        w->report = static_cast<const char *>(ev->we_Extra);
        w->reports++;
    }
    return 0;
}

void windowProcess(APTR arg) {
    auto *w = static_cast<Window *>(arg);
    static CONST_STRPTR const strings[] = {"APPLTEXT", "bench", nullptr};
    struct AppWindowDesc d;
    std::memset(&d, 0, sizeof d);
    d.awd_ScreenType = WBENCHSCREEN;
    d.awd_Strings = strings;
    d.awd_Section = "APPLTEXT";
    d.awd_EventHook.h_Entry = hook;
    d.awd_EventHook.h_Data = w;
    d.awd_DataSize = 64;
    d.awd_Width = 200;
    d.awd_Height = 150;
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    d.awd_MinWidth = d.awd_MinHeight = 50;
    w->wc = OpenAppWindow(&d, 1);
    if (w->wc) w->host = CreateARexxHost("Scribo", 0);
    if (w->wc) w->wc->wc_RexxHost = w->host;
    // Sent on failure too, so that window() need not wait out its timeout; it then tells the cases
    // apart by whether host is set.
    Signal(w->parent, SIGF_SINGLE);
    if (!w->wc || !w->host) return;
    RunWindowLoop(w->wc);   // until CTRL-C (no close function: it closes)
    DeleteARexxHost(w->host);
    w->wc->wc_RexxHost = nullptr;
    CloseAppWindow(w->wc);
    Signal(w->parent, SIGF_SINGLE);
}

Window *g_window = nullptr;

Window &window() {
    static Window *w = g_window = [] {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        if (!QvShellBase) std::abort();
        auto *win = new Window;
        // Set before the process starts, because the process signals this task.
        win->parent = reinterpret_cast<struct Task *>(FindTask(nullptr));
        if (!rt_CreateProcess("bench window", windowProcess, win, 0) || rt_WaitTimeout(SIGF_SINGLE, 5000000) == 0 ||
            !win->host) {
            std::fprintf(stderr, "bench_rexx: no window with a host\n");
            std::abort();
        }
        win->process = reinterpret_cast<struct Task *>(FindTask("bench window"));
        return win;
    }();
    return *w;
}

// A script of 2000 commands that times each one itself (10 us buckets) and reports the 99th percentile.
void BM_ScriptCommand(benchmark::State &state) {
    Window &w = window();
    // 'NOP' is quoted so that it goes to the host instead of running as a REXX instruction. A
    // command of 0.000034 s falls in bucket 3. The last loop adds buckets until 1980 commands are
    // covered and leaves b one past the last bucket added, so if that was bucket 3 the script
    // reports 40, the bucket's upper edge in microseconds.
    const char *script =
        "n = 2000; h. = 0; call time 'R'\n"
        "do i = 1 to n; t = time('E'); 'NOP'; b = trunc((time('E') - t) * 100000); h.b = h.b + 1; end\n"
        "c = 0; do b = 0 while c < n * 0.99; c = c + h.b; end\n"
        "'REPORT' b * 10\n";
    double p99 = 0;
    for (auto _ : state) {
        // Read before the script is sent, so a report that arrives at once is not missed.
        const int before = w.reports.load();
        if (!SendARexxCommand(w.host, script, REXXF_COMMANDLINE)) {
            state.SkipWithError("the script did not start");
            break;
        }
        while (w.reports.load() == before) rt_WaitTimeout(0, 200);
        // Keeps the worst of the runs' percentiles, not their average.
        p99 = std::max(p99, std::atof(w.report.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    state.counters["p99_us"] = p99;
}
// Real time is used because this thread mostly sleeps while the script runs, and its CPU time
// would show little of the work.
BENCHMARK(BM_ScriptCommand)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int connectPort(const char *port) {
    char dir[512];
    if (!rt_RuntimeDir(dir, sizeof dir)) return -1;
    const std::string path = std::string(dir) + "/rexx/" + port;
    struct sockaddr_un sa {};
    // Leaves room for the closing zero byte that the memcpy below copies along with the path.
    if (path.size() >= sizeof sa.sun_path) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd, reinterpret_cast<struct sockaddr *>(&sa), sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void BM_SocketCommand(benchmark::State &state) {
    Window &w = window();
    int fd = connectPort(GetARexxPortName(w.host));
    if (fd < 0) {
        state.SkipWithError("no socket");
        return;
    }
    const std::vector<uint8_t> frame = qvs::rexxwire::EncodeRequest("NOP");
    std::vector<double> micros;
    micros.reserve(100000);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        uint8_t reply[qvs::rexxwire::kReplyHeader];
        // One request is in flight at a time over a single connection. Only the header's bytes are
        // read, which relies on the answer to NOP having nothing after them; leftover bytes would
        // be taken for the next reply.
        if (!qvs::wire::WriteFull(fd, frame.data(), frame.size()) ||
            !qvs::wire::ReadFull(fd, reply, sizeof reply, 5000)) {
            state.SkipWithError("no answer");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    close(fd);
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        // With 1000 samples this is index 989 of the sorted times.
        state.counters["p99_us"] = micros[size_t(double(micros.size() - 1) * 0.99)];
    }
}
BENCHMARK(BM_SocketCommand)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_ScriptCommand", "p99_us", 200, " us");
    sb_bench::AtMost("BM_SocketCommand", "p99_us", 2000, " us");
    return sb_bench::Run(argc, argv, nullptr, [] {
        // Stays null when neither benchmark called window(), and then there is nothing to take
        // down.
        if (g_window) {   // the window and its host go before the runtime
            // Clears any signal left over, so that the wait below ends on the one windowProcess
            // sends after closing its window.
            SetSignal(0, SIGF_SINGLE);
            Signal(g_window->process, SIGBREAKF_CTRL_C);
            rt_WaitTimeout(SIGF_SINGLE, 5000000);
            CloseLibrary(&QvShellBase->qb_Library);
            rt_Shutdown();
        }
    });
}
