// The macro table's object entries: 10,000 boxes of one view walked with the first and next entries against a
// plain walk of the same list in the same run, and 1,000 boxes made through the box entry.
// Goals for the report: the walk under 3 x the plain walk; 1,000 boxes under 100 ms.
#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/objmacros.h"
#include "objects/rcontext.h"
#include "objects/registry.h"

#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/library.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

// Compares walking objects by id through the macro entries with following the list nodes directly,
// and times making boxes through the macro entry. The three benchmarks share one World with one
// activated view, and its current list carries over from one benchmark to the next. BM_PlainWalk
// therefore depends on the boxes BM_MacroWalk leaves behind, while the other two empty the list
// themselves.
extern "C" struct QvShellBase *QvShellBase;

namespace {

constexpr int kWalked = 10000, kMade = 1000;

struct World {
    struct WinContext wc = {};
    struct CTAppData *ad = nullptr;
    World() {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ad = static_cast<struct CTAppData *>(AllocVec(sizeof(struct CTAppData), MEMF_CLEAR));
        wc.wc_Data = ad;
        ad->ad_Handlers = hl_NewList(&wc);
        gob_app_NewRenderContext(&wc, ad);
        gob_app_SetResolution(&wc, ad, 72, 72);
        doh_Setup(ad->ad_Handlers);
        gob_app_MakeClasses();
        APTR view = view_New(ad, rc_CurrentPage(ad->ad_Render));
        struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
        if (view) DoShellMethodA(view, &act);
    }
    struct ObjectHolder *holder() const { return static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder); }
    // Takes the head object until only the list's tail node is left. Each object is removed from
    // the list before it is disposed, because the loop advances only when the head changes and a
    // disposed object must not stay linked.
    void empty() {
        struct MinList *list = holder()->doh_currentlist;
        while (list->mlh_Head->mln_Succ) {
            APTR o = list->mlh_Head;
            struct ShellMsg rem = {DOBM_REMOVE};
            DoShellMethodA(o, &rem);
            struct ShellMsg dispose = {OM_DISPOSE};
            DoShellMethodA(o, &dispose);
        }
    }
};

World &world() {
    static World w;
    return w;
}

void BM_MacroWalk(benchmark::State &state) {
    World &w = world();
    w.empty();
    // A grid of 100 by 100 boxes, 60 wide at steps of 72, so neighbours stand 12 apart; box 9,999
    // lies at 7128, 7128. Emptying first keeps the count at kWalked even when the library calls
    // this function more than once.
    for (int i = 0; i < kWalked; i++) mft_DrawBox(w.ad, (i % 100) * 72, (i / 100) * 72, 60, 60, 0);
    ULONG n = 0;
    for (auto _ : state) {
        n = 0;
        // An id of 0 ends the walk, so no object may carry it.
        for (ULONG id = mft_FirstObject(w.ad, 0); id; id = mft_NextObject(w.ad, id, 0)) ++n;
        benchmark::DoNotOptimize(n);
    }
    // n restarts on every pass, so this checks the last walk only.
    if (n != kWalked) state.SkipWithError("the walk missed objects");
}

void BM_PlainWalk(benchmark::State &state) {
    World &w = world();
    for (auto _ : state) {
        ULONG n = 0;
        // Reading do_ID makes the plain walk touch each object's data and not just its links.
        for (struct MinNode *m = w.holder()->doh_currentlist->mlh_Head; m->mln_Succ; m = m->mln_Succ)
            n += reinterpret_cast<struct DocObject *>(m)->do_ID != 0;
        benchmark::DoNotOptimize(n);
    }
}

void BM_MakeBoxes(benchmark::State &state) {
    World &w = world();
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the previous pass's boxes, or those left by the walks, stays outside the
        // timing.
        w.empty();
        state.ResumeTiming();
        for (int i = 0; i < kMade; i++)
            if (!mft_DrawBox(w.ad, (i % 40) * 144, (i / 40) * 144, 100, 100, 0)) state.SkipWithError("a box failed");
    }
}

} // namespace

// Registration order is run order here, and the plain walk needs the macro walk's boxes.
BENCHMARK(BM_MacroWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeBoxes)->Unit(benchmark::kMillisecond);
int main(int argc, char **argv) {
    sb_bench::RatioAtMost("BM_MacroWalk", "BM_PlainWalk", "cpu_ms", 3);
    sb_bench::AtMost("BM_MakeBoxes", "real_ms", 100, " ms");
    return sb_bench::Run(argc, argv);
}
