// The window's face under load. Scrolling a 100-page document in a 1024 x 768 window with both rulers, by 16
// pixels (goal: p99 under 4 ms) and by a page (goal: p99 under 30 ms), the rulers and the exposed text drawn.
// The status line's tick with nothing changed: bar_UpdateStatus(63, 1) (goal: under 20 µs).
#include "textview.h"

#include "app/scroll.h"
#include "app/loc.h"
#include "app/shared.h"
#include "gui/bar.h"
#include "gui/layout.h"
#include "text/te.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Times scrolling and the idle status tick against windows built by hand, without the rest of the
// program's startup. ScrollView holds a laid-out text edit that both scroll benchmarks share, so
// the second starts at the position the first left. BarWindow holds a separate window with its
// button strip already drawn. Both are built on first use, after the runtime has booted. The
// scroll cases time each call themselves and publish a p99 counter, which main checks against its
// limits.
constexpr LONG kWidth = 1024, kHeight = 768;

// A text edit of about 100 pages in a 1024 x 768 window of its own screen, laid out with both rulers.
struct ScrollView {
    struct WinContext wc;
    struct CTAppData *ad = new CTAppData();
    struct te *te = nullptr;
    struct Screen *pub = nullptr;
    struct Window *win = nullptr;
    struct RenderContext rc{};
    struct RastPort drawRP;
    ScrollView() {
        std::memset(&wc, 0, sizeof wc);
        std::memset(ad, 0, sizeof *ad);
        wc.wc_Data = ad;
        ctf_InitDefaultSans(&wc);
        InitDataStream(&wc.wc_GUI.gui_Pool, &ad->ad_FontDefs);
        bench_text::OpenScreenWindow(kWidth, kHeight, pub, win);
        wc.wc_Window = win;
        // The box edges are inclusive: a width of 1024 gives 0 to 1023.
        wc.wc_InnerBox = {0, 0, WORD(kWidth - 1), WORD(kHeight - 1)};
        InitRastPort(&drawRP);
        rc.rc_Window = &wc;
        rc.rc_DrawRP = &drawRP;
        ad->ad_Render = &rc;
        ad->ad_RulerMode = 1;
        ad->ad_Prefs.dp_DispPrefs.dsp_Rulers = 1;
        // Comes after the window box and the ruler settings and before the edit box is read, since
        // the text view takes its four edges from that box.
        com_InitDisplayData(&wc);
        const struct WinBox &e = ad->ad_Layout.dl_EditBox;
        struct TECreateInfo ci;
        bench_text::PageInfo(ci);
        ci.ci_RastPort = win->RPort;
        ci.ci_View[0] = e.wb_Left, ci.ci_View[1] = e.wb_Top, ci.ci_View[2] = e.wb_Right, ci.ci_View[3] = e.wb_Bottom;
        te = tei_Create(&ci, &wc);
        bench_text::UseDocFonts(te, ad);
        ad->ad_CurTE = te;
        bench_text::AddWords(te, 50000, false);
        tei_Relayout(te);
        *te->teTotHtPtr = te_TotalHeight(te);
        *te->teDspHtPtr = e.wb_Bottom - e.wb_Top + 1;
        *te->teTotWdPtr = *te->teDspWdPtr = e.wb_Right - e.wb_Left + 1;
        // Cleared last, once the text is laid out and the total and visible sizes the scroller
        // works from are in place.
        te->te_RedrawLock = 0;
    }
};

// Boot comes first because the constructor opens a screen and a window. The view is held by
// pointer and never deleted, so no destructor runs at exit.
ScrollView &TheView() {
    bench_text::Boot();
    static ScrollView *v = new ScrollView();   // kept for the whole run
    return *v;
}

// Scrolls down by `step` pixels per iteration and turns round at either end.
void scroll(benchmark::State &state, LONG step) {
    ScrollView &v = TheView();
    state.counters["pages"] = double(te_PageCount(v.te));
    // The largest top position at which the view is still filled with text.
    const LONG max = *v.te->teTotHtPtr - *v.te->teDspHtPtr;
    LONG dir = 1;
    std::vector<double> micros;
    for (auto _ : state) {
        const LONG top = *v.te->teTopValPtr;
        // Turning before a step that would overshoot keeps every timed scroll a full step. With a
        // max of 100 and a step of 16, a top of 96 would go to 112, so the direction flips and the
        // view moves to 80. The text must be at least two steps taller than the view for this to
        // hold.
        if ((dir > 0 && top + step > max) || (dir < 0 && top - step < 0)) dir = -dir;
        // The clock brackets the scroll call alone; the turning check and the push into the vector
        // stay out of the p99.
        const auto t0 = std::chrono::steady_clock::now();
        vs_ScrollBy(v.te, -1, -1, 0, dir * step);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    // With 2000 samples this picks index 1980, which leaves 19 slower ones above it; with 200 it
    // picks 198, which leaves one. The empty test keeps size() - 1 from wrapping.
    if (!micros.empty()) state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_ScrollBy16Pixels(benchmark::State &state) { scroll(state, 16); }
// The iteration count is fixed so that the p99 rests on a known number of samples.
BENCHMARK(BM_ScrollBy16Pixels)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// One page is the visible height of the view. Reading it here also builds the view before the loop
// starts.
void BM_ScrollByAPage(benchmark::State &state) { scroll(state, *TheView().te->teDspHtPtr); }
BENCHMARK(BM_ScrollByAPage)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A shell window with the bar made and drawn once.
struct BarWindow {
    struct ShellApp app{};
    AppShared *shared = static_cast<AppShared *>(std::calloc(1, sizeof(AppShared)));
    struct CTAppData *ad = new CTAppData();
    struct WinContext *wc = nullptr;
    // Room for the image set described in the constructor: 2 words a row * 16 rows * 1 plane * 100
    // images = 3200 words. The set points into this vector, so it must not be resized.
    std::vector<UWORD> pixels = std::vector<UWORD>(200 * 16, 0);
    ULONG palette[1] = {0x80000001UL};
    static IPTR eventHook(struct Hook *, APTR, APTR message) {
        // Answers 1 to the after-open event and 0 to all others. It can't use wc_Data or wc_App,
        // which are set only when OpenAppWindow has returned.
        return static_cast<struct WinEvent *>(message)->we_Type == WEV_AFTEROPEN ? 1 : 0;
    }
    static WORD closeFn(struct WinContext *) { return 1; }
    BarWindow() {
        std::memset(ad, 0, sizeof *ad);
        loc_OpenCatalogs(shared, nullptr);
        IconImageSet &s = shared->as_ButtonImages;
        // A row of 20 pixels needs two 16-bit words.
        s.ImgWords = 2, s.ImgWidth = 20, s.ImgHeight = 16, s.ImgPlanes = 1, s.ImgCount = 100;
        s.ImgPixels = pixels.data();
        s.ImgPalette = palette;
        InitSemaphore(&app.sa_Lock);
        app.sa_Shared = shared;
        struct AppWindowDesc d;
        std::memset(&d, 0, sizeof d);
        d.awd_ScreenType = WBENCHSCREEN;
        d.awd_EventHook.h_Entry = eventHook;
        d.awd_CloseFn = closeFn;
        d.awd_Width = 640;
        d.awd_Height = 200;
        d.awd_MaxWidth = d.awd_MaxHeight = -1;
        const WORD flags[7] = {0, 1, 1, 1, 0, 1, 0};
        std::memcpy(d.awd_Flags, flags, sizeof flags);
        wc = OpenAppWindow(&d, 1);
        if (!wc) std::abort();
        wc->wc_Data = ad;
        wc->wc_App = &app;
        ad->ad_Prefs.dp_DispPrefs.dsp_InfoStrip = 1;
        ad->ad_RulerMode = 2;
        com_InitDisplayData(wc);
        if (!bar_CreateButtonStrip(wc, ad, shared)) std::abort();
        // This first full update puts the current values on show, so the timed ticks find nothing
        // changed.
        bar_UpdateStatus(wc, BARF_ALL, 0);
    }
};

void BM_StatusTickWithNothingChanged(benchmark::State &state) {
    bench_text::Boot();
    static BarWindow *b = new BarWindow();
    for (auto _ : state) bar_UpdateStatus(b->wc, BARF_ALL, 1);
}
BENCHMARK(BM_StatusTickWithNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_ScrollBy16Pixels", "p99_us", 4000, " us");
    sb_bench::AtMost("BM_ScrollByAPage", "p99_us", 30000, " us");
    // This limit is in milliseconds, so 20 µs is written 0.02, although the benchmark itself
    // reports in microseconds.
    sb_bench::AtMost("BM_StatusTickWithNothingChanged", "real_ms", 0.02, " ms");
    return bench_text::Main(argc, argv);
}
