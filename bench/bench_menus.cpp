// The menu state of a 100-page document with everything selected, computed and applied as a menu display
// asks for it (goal: p99 under 1 ms, since the input server waits for the verify round).
#include "textview.h"

#include "app/loc.h"
#include "app/menus.h"
#include "text/edit.h"
#include "text/undo.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

struct Doc {
    bench_text::View view{50000};
    MenuTableBuf table{};
    AppShared *shared = static_cast<AppShared *>(std::calloc(1, sizeof(AppShared)));
    Doc() {
        und_Init(&view.wc, view.ad);
        tcr_SelectAll(view.te);
        loc_OpenCatalogs(shared, nullptr);   // the built-in texts
        mnu_FillMenuTable(shared, &table);
        view.ad->ad_MenuHandle = CreateMenuStrip(&view.wc, table.mt_Entries, nullptr);
        if (!view.ad->ad_MenuHandle) {
            std::fprintf(stderr, "bench: no menu strip\n");
            std::abort();
        }
        SetMenuStrip(view.win, view.ad->ad_MenuHandle->mh_Strip);
        view.ad->ad_SectionCount = 1;
        view.ad->ad_TextSectionCount = 1;
    }
};

Doc &TheDoc() {
    bench_text::Boot();
    static Doc *doc = new Doc();   // kept for the whole run
    return *doc;
}

void BM_MenuStateOnVerify(benchmark::State &state) {
    Doc &d = TheDoc();
    state.counters["pages"] = double(te_PageCount(d.view.te));
    struct IntuiMessage im = {};
    im.Class = IDCMP_MENUVERIFY;
    im.Code = MENUHOT;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        mnu_UpdateMenus(&d.view.wc, &im);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_MenuStateOnVerify)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_MenuStateOnVerify", "p99_us", 1000, " us");
    return bench_text::Main(argc, argv);
}
