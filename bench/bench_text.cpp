// The text engine: full re-flow of 100,000 words of 12-point Vera Sans (about 200 pages, justified, with and
// without hyphenation), a one-paragraph re-flow in the middle of that text, and the memory a 100-page text
// takes. Goals for the report: a full re-flow under 100 ms, a one-paragraph re-flow under 0.2 ms, under 30 MB
// for 100 pages.
#include "fileio/docfonts.h"
#include "text/te.h"

#include "plat/boot.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "textview.h"

namespace {

using bench_text::Boot;

// A text edit without a window: layout only.

struct Doc {
    struct WinContext wc;
    struct CTAppData *ad = nullptr;
    struct te *te = nullptr;

    Doc(long words, bool hyphenate) {
        ad = bench_text::NewWindowData(wc, 400);
        struct TECreateInfo ci;
        bench_text::PageInfo(ci);
        ci.ci_View[2] = 640;
        ci.ci_View[3] = 400;
        ci.ci_DefHotZone = 180;
        ci.ci_Hyphenation = hyphenate;
        te = tei_Create(&ci, &wc);
        bench_text::UseDocFonts(te, ad);
        bench_text::AddWords(te, words, hyphenate);
    }
    ~Doc() {
        tei_Dispose(te);
        bench_text::FreeWindowData(wc, ad);
    }
    // the bytes the text's records and buffers take (pool headers of 16 bytes included)
    long Bytes() const {
        long bytes = 0, blocks = 0;
        for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *p = reinterpret_cast<struct TextPara *>(n);
            bytes += long(sizeof(*p) + p->tpData.BufferLength + p->tpAttrs.BufferLength + p->tpTabs.BufferLength);
            blocks += 1 + (p->tpData.Data != nullptr) + (p->tpAttrs.Data != nullptr);
        }
        for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            bytes += long(sizeof(struct TextLine));
            ++blocks;
        }
        return bytes + blocks * 16;
    }
};

void BM_FullReflow(benchmark::State &state) {
    Boot();
    Doc doc(100000, state.range(0) != 0);
    tei_Relayout(doc.te);   // fonts opened once, as in a document already shown
    for (auto _ : state) benchmark::DoNotOptimize(tei_Relayout(doc.te));
    state.counters["pages"] = double(te_PageCount(doc.te));
}
BENCHMARK(BM_FullReflow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OneParagraphReflow(benchmark::State &state) {
    Boot();
    Doc doc(100000, state.range(0) != 0);
    tei_Relayout(doc.te);
    struct MinNode *n = doc.te->te_Paras.mlh_Head;
    for (int i = 0; i < 500; ++i) n = n->mln_Succ;
    auto *para = reinterpret_cast<struct TextPara *>(n);
    for (auto _ : state) {
        struct ReflowRange rr = {doc.te, para, nullptr, reinterpret_cast<struct TextPara *>(n->mln_Succ), nullptr,
                                 nullptr, nullptr};
        benchmark::DoNotOptimize(te_ReflowParas(&rr));
    }
}
BENCHMARK(BM_OneParagraphReflow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MemoryOf100Pages(benchmark::State &state) {
    Boot();
    for (auto _ : state) {
        Doc doc(50000, false);
        tei_Relayout(doc.te);
        state.counters["pages"] = double(te_PageCount(doc.te));
        state.counters["MB"] = double(doc.Bytes()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_MemoryOf100Pages)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_FullReflow/0", "real_ms", 100, " ms");
    sb_bench::AtMost("BM_FullReflow/1", "real_ms", 100, " ms");
    sb_bench::AtMost("BM_OneParagraphReflow/0", "real_ms", 0.2, " ms");
    sb_bench::AtMost("BM_OneParagraphReflow/1", "real_ms", 0.2, " ms");
    sb_bench::AtMost("BM_MemoryOf100Pages", "MB", 30, " MB");
    return bench_text::Main(argc, argv);
}
