// Control with the keypad "+" on a 100-page document, from the key to the window drawn at the new zoom: the
// fonts opened at the new scale, every text edit given it, the scrollers and the frame parts and the text
// drawn (goal: under 150 ms).
#include "textview.h"

#include "app/fkeys.h"
#include "plat/keymap.h"
#include "sections/section.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

struct Doc {
    bench_text::View view{50000};
    struct Section sec{};
    Doc() {
        struct CTAppData *ad = view.ad;
        InitList(&ad->ad_Sections);
        sec.sec_Type = 5;
        sec.sec_main = view.te;
        AddTail(&ad->ad_Sections, &sec.sec_Node);
        ad->ad_CurSection = &sec;
        ad->ad_Prefs.dp_DispPrefs.dsp_DpiX = ad->ad_Prefs.dp_DispPrefs.dsp_DpiY = 72;
        ad->ad_Zoom = 20;
        ad->ad_DisplayScale[0] = ad->ad_DisplayScale[1] = 72;
        view.wc.wc_GUI.gui_Interlaced = 1;
        view.wc.wc_TotalHeight = te_TotalHeight(view.te);
    }
};

Doc &TheDoc() {
    bench_text::Boot();
    static Doc *doc = new Doc();   // kept for the whole run
    return *doc;
}

// keypad "+" or "-" with Control held
LONG ZoomKey(Doc &d, UWORD code) {
    struct IntuiMessage im = {};
    im.Class = IDCMP_RAWKEY;
    im.Code = code;
    im.Qualifier = IEQUALIFIER_CONTROL;
    im.IDCMPWindow = d.view.win;
    return ctrl_key(&d.view.wc, &im);
}

void BM_ControlPlusZoomUntilDrawn(benchmark::State &state) {
    Doc &d = TheDoc();
    state.counters["pages"] = double(te_PageCount(d.view.te));
    std::vector<double> millis;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ZoomKey(d, 0x5E);   // 100 % to 125 %
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        ZoomKey(d, 0x4A);   // and back
        state.ResumeTiming();
    }
    if (d.view.ad->ad_Zoom != 20) state.SkipWithError("the zoom did not come back");
    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) {
        state.counters["p50_ms"] = millis[millis.size() / 2];
        state.counters["max_ms"] = millis.back();
    }
}
BENCHMARK(BM_ControlPlusZoomUntilDrawn)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_ControlPlusZoomUntilDrawn", "real_ms", 150, " ms");
    return bench_text::Main(argc, argv);
}
