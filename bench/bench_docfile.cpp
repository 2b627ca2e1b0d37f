// Opening and saving a document as the person meets it, in a running program (the program fixture): the open
// command on the 200-page document until its window is drawn, and on the same words as plain text for
// reference; the save command on the opened document until the file is in place (synced). Goals: open under
// 400 ms and under twice the plain text; save under 120 ms.
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include "appfixture/program.h"
#include "docbench.h"
#include "windowjob.h"

#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/doclife.h"
#include "app/window.h"
#include "app/winproc.h"
#include "plat/stubs/qvshell.h"

#include <atomic>
#include <chrono>
#include <functional>

namespace {

class DocFileBench : public bench_jobs::ProgramWindow {
public:
    bool Up() {
        if (!StartWindow()) return false;
        std::string plain;
        bool ok = false;
        if (!OnWindow([&](struct WinContext *) {
                doc_bench::makeFiles(plain);
                const BPTR f = Open(reinterpret_cast<CONST_STRPTR>("T:bench.txt"), MODE_NEWFILE);
                if (!f) return;
                ok = Write(f, plain.data(), LONG(plain.size())) == LONG(plain.size());
                Close(f);
            }))
            return false;
        return ok;
    }
    void Down() {
        AnswerEasy("Save changes made to document?", 1);
        End();
        TearDown();
    }
    // Opens path into the window, emptied first: the seconds the open command took (-1 failed).
    double TimeOpen(const char *path) {
        double secs = -1;
        OnWindow([&](struct WinContext *w) {
            auto *ad = static_cast<struct CTAppData *>(w->wc_Data);
            dw_CloseDocument(w);
            dw_NewDocument(w, ad, 2);
            const BPTR lock = Lock(reinterpret_cast<CONST_STRPTR>(path), SHARED_LOCK);
            if (!lock) return;
            const auto t0 = std::chrono::steady_clock::now();
            const LONG r = Dispatch(w, CMD_OPEN, IPTR(lock));
            const auto t1 = std::chrono::steady_clock::now();
            UnLock(lock);
            if (r) secs = std::chrono::duration<double>(t1 - t0).count();
        });
        return secs;
    }
    // The save command on the window's named document.
    double TimeSave() {
        double secs = -1;
        OnWindow([&](struct WinContext *w) {
            auto *ad = static_cast<struct CTAppData *>(w->wc_Data);
            if (!ad->DocName[0]) return;
            const auto t0 = std::chrono::steady_clock::now();
            const LONG r = Dispatch(w, CMD_SAVE, 0);
            const auto t1 = std::chrono::steady_clock::now();
            if (r) secs = std::chrono::duration<double>(t1 - t0).count();
        });
        return secs;
    }

private:
    LONG Dispatch(struct WinContext *w, ULONG cmd, IPTR a1) {
        auto *ad = static_cast<struct CTAppData *>(w->wc_Data);
        const struct Hook mine = ad->ad_CmdHook;
        ad->ad_CmdHook = jobs_.SavedHook();
        const LONG result = cmd_RunNow(w, cmd, a1, 0, 0);
        ad->ad_CmdHook = mine;
        return result;
    }
};

void openBench(benchmark::State &state, const char *path) {
    DocFileBench b;
    if (!b.Up()) {
        state.SkipWithError("no window or no files");
        return;
    }
    for (auto _ : state) {
        const double secs = b.TimeOpen(path);
        if (secs < 0) {
            state.SkipWithError("the open failed");
            break;
        }
        state.SetIterationTime(secs);
    }
    b.Down();
}

void BM_OpenDocument(benchmark::State &state) { openBench(state, doc_bench::kPath); }
BENCHMARK(BM_OpenDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenSameWordsAsPlainText(benchmark::State &state) { openBench(state, "T:bench.txt"); }
BENCHMARK(BM_OpenSameWordsAsPlainText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveDocument(benchmark::State &state) {
    DocFileBench b;
    if (!b.Up() || b.TimeOpen(doc_bench::kPath) < 0) {
        state.SkipWithError("no document opened");
        return;
    }
    for (auto _ : state) {
        const double secs = b.TimeSave();
        if (secs < 0) {
            state.SkipWithError("the save failed");
            break;
        }
        state.SetIterationTime(secs);
    }
    b.Down();
}
BENCHMARK(BM_SaveDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_OpenDocument", "real_ms", 400, " ms");
    sb_bench::RatioAtMost("BM_OpenDocument", "BM_OpenSameWordsAsPlainText", "real_ms", 2);
    sb_bench::AtMost("BM_SaveDocument", "real_ms", 120, " ms");
    return sb_bench::Run(argc, argv);
}
