// Bold over the whole of a 100-page document, queued and drained as a menu pick is, and its undo through the
// command hook.
#include "textview.h"

#include "app/dispatch.h"
#include "text/edit.h"

namespace {

// Times bold and its undo on one shared, fully selected document. The constructor sets up undo,
// the command hook and the deferred queue before any command is issued. Each benchmark pairs one
// Bold with one Undo and pauses the timer around the half it is not measuring, so the document
// returns to its starting state for the next round.
struct Doc {
    bench_text::View view{50000};
    Doc() {
        struct CTAppData *ad = view.ad;
        und_Init(&view.wc, ad);
        ad->ad_CmdHook.h_Entry = rt_HookEntry;
        ad->ad_CmdHook.h_SubEntry = cmd_Dispatch;
        NewList(&ad->DeferredCmdQueue);
        // Selected only once, so both commands rely on the selection lasting through every round.
        tcr_SelectAll(view.te);
    }
    void Bold() {
        cmd_Defer(&view.wc, CMD_BOLD, 0, 0, 0);
        // Deferring only queues the command; draining carries it out, so both steps are timed.
        cmd_DrainQueue(&view.wc, view.ad);
    }
    void Undo() { cmd_RunNow(&view.wc, CMD_UNDO, 0, 0, 0); }
};

Doc &TheDoc() {
    bench_text::Boot();
    static Doc *doc = new Doc();   // kept for the whole run
    return *doc;
}

void BM_BoldWholeDocument(benchmark::State &state) {
    Doc &d = TheDoc();
    state.counters["pages"] = double(te_PageCount(d.view.te));
    for (auto _ : state) {
        d.Bold();
        state.PauseTiming();
        d.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BoldWholeDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UndoBold(benchmark::State &state) {
    Doc &d = TheDoc();
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed, but needed to give the undo something to reverse.
        d.Bold();
        state.ResumeTiming();
        d.Undo();
    }
}
BENCHMARK(BM_UndoBold)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    sb_bench::NoGoal("BM_BoldWholeDocument", "real_ms", "bold over 100 pages under 100 ms");
    sb_bench::NoGoal("BM_UndoBold", "real_ms", "its undo at most the bold itself", "BM_BoldWholeDocument");
    return bench_text::Main(argc, argv);
}
