// Reading a document: a 100,000-word document of 2,000 three-run paragraphs (some 200 pages) read into a
// window's data, and read and laid out; the reference in the same run is the plain-text conversion of the
// same words. Goals: the read under 60 ms and under 4 times the reference; read and layout under 300 ms.
#include "docbench.h"

namespace {

using namespace doc_bench;

void BM_Read(benchmark::State &state) {
    plainText();
    Doc d;
    for (auto _ : state)
        if (!vlio_OpenDoc(&d.wc)) state.SkipWithError("not read");
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

void BM_ReadAndLayout(benchmark::State &state) {
    plainText();
    Doc d;
    for (auto _ : state)
        if (!vlio_OpenDoc(&d.wc) || !tei_Relayout(d.body())) state.SkipWithError("not read");
    state.counters["pages"] = double(te_PageCount(d.body()));
}
BENCHMARK(BM_ReadAndLayout)->Unit(benchmark::kMillisecond);

// the reference: the same words made into paragraphs from plain text
void BM_TextToParasReference(benchmark::State &state) {
    const std::string &plain = plainText();
    Doc d;
    std::vector<UBYTE> bytes(plain.begin(), plain.end());
    for (auto _ : state) {
        std::vector<UBYTE> copy = bytes;
        if (!asc_TextToParas(d.ad, d.body(), copy.data(), LONG(copy.size()), 0)) state.SkipWithError("no memory");
    }
}
BENCHMARK(BM_TextToParasReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_Read", "real_ms", 6.5, " ms");
    sb_bench::RatioAtMost("BM_Read", "BM_TextToParasReference", "real_ms", 4);
    sb_bench::AtMost("BM_ReadAndLayout", "real_ms", 300, " ms");
    return bench_text::Main(argc, argv);
}
