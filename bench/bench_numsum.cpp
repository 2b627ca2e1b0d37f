// The number sum over 60 laid-out lines of figures, the result written to clipboard unit 0, and that write
// alone (the clipboard device's share of the time). Goal for the report: under 1 ms a sum.
#include "app/window.h"
#include "fileio/clipboard.h"
#include "fileio/docfonts.h"
#include "gui/numsum.h"
#include "text/te.h"

#include "plat/boot.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "textview.h"

namespace {

struct Figures {
    struct WinContext wc;
    struct CTAppData *ad = nullptr;
    struct te *te = nullptr;

    Figures() {
        ad = bench_text::NewWindowData(wc, 800);
        struct TECreateInfo ci;
        bench_text::PageInfo(ci);
        ci.ci_View[2] = 640;
        ci.ci_View[3] = 800;
        ci.ci_DefFlags = TPF_LEFT | TPF_SINGLE;
        te = tei_Create(&ci, &wc);
        bench_text::UseDocFonts(te, ad);
        ad->ad_CurTE = te;
        for (int i = 0; i < 60; ++i) {
            const std::string text = "Item " + std::to_string(i + 1) + ": " + std::to_string(1000 + i * 37) + "," +
                                     std::to_string(100 + i * 7) + "." + std::to_string(10 + i) + " due";
            bench_text::AddParagraph(te, text, 8);
        }
        tei_Relayout(te);
    }
    ~Figures() {
        tei_Dispose(te);
        bench_text::FreeWindowData(wc, ad);
    }
};

void BM_SumNumbers60Lines(benchmark::State &state) {
    bench_text::Boot();
    Figures f;
    // the whole page: every line of the text lies in it
    const LONG rect[4] = {0, 0, 611, 791};
    for (auto _ : state) bst_SumNumbers(&f.wc, rect);
}
BENCHMARK(BM_SumNumbers60Lines)->Unit(benchmark::kMicrosecond);

void BM_ClipboardWriteAlone(benchmark::State &state) {
    bench_text::Boot();
    for (auto _ : state) ftxt_CopyToClip(nullptr, reinterpret_cast<CONST_STRPTR>("123456.78"));
}
BENCHMARK(BM_ClipboardWriteAlone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_SumNumbers60Lines", "real_ms", 1, " ms");
    return bench_text::Main(argc, argv);
}
