// Sorting 2,000 one-line paragraphs of random words, re-fit included (goal: under 50 ms a sort). The runs
// alternate ascending and descending, so each one reorders the whole range.
#include "textview.h"

#include "app/dispatch.h"
#include "app/wincmds.h"
#include "text/edit.h"
#include "text/tdraw.h"

#include <random>

namespace {

// Times the sort commands on one document that is built once and reused. The constructor routes
// the command hook to cmd_Dispatch, fills the view with paragraphs and lays them out; the
// benchmark then calls Sort with the direction flipped each time. Every run therefore starts from
// the order the previous one left.
struct Doc {
    bench_text::View view{0};
    Doc() {
        struct CTAppData *ad = view.ad;
        ad->ad_CmdHook.h_Entry = rt_HookEntry;
        ad->ad_CmdHook.h_SubEntry = cmd_Dispatch;
        NewList(&ad->DeferredCmdQueue);
        static const char *const kWords[] = {"apple", "Birch", "cedar", "delta", "Echo", "fern", "glade",
                                             "harbour", "Iris", "juniper", "kelp", "larch", "Maple", "nettle"};
        // The fixed seed gives the same text on every run, so timings can be compared.
        std::mt19937 rng(2000);
        for (int i = 0; i < 2000; ++i) {
            std::string text;
            for (int w = 0; w < 5; ++w) {
                if (w) text += ' ';
                // The 14 must match the number of entries in kWords.
                text += kWords[rng() % 14];
            }
            bench_text::AddParagraph(view.te, text, 12);
        }
        tei_Relayout(view.te);
    }
    LONG Sort(bool descending) {
        // Selects everything before each sort, so the range does not depend on what the last
        // command left selected.
        tcr_SelectAll(view.te);
        return cmd_RunNow(&view.wc, descending ? CMD_SORTDESCENDING : CMD_SORTASCENDING, 0, 0, 0);
    }
};

Doc &TheDoc() {
    // Boot comes before the first View is built.
    bench_text::Boot();
    static Doc *doc = new Doc();   // kept for the whole run
    return *doc;
}

void BM_SortParagraphs(benchmark::State &state) {
    Doc &d = TheDoc();
    bool down = false;
    state.counters["paragraphs"] = 2000;
    for (auto _ : state) {
        if (d.Sort(down) != 1) state.SkipWithError("nothing sorted");
        down = !down;
    }
}
BENCHMARK(BM_SortParagraphs)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_SortParagraphs", "real_ms", 50, " ms");
    return bench_text::Main(argc, argv);
}
