// Plain text in and out: 100,000 words (about 600 KB in 5,000 paragraphs) made into paragraphs, the same
// made into paragraphs and laid out, and the laid-out body written as text through the write path; the
// reference in the same run is a memchr split of the same bytes into lines.
#include "textview.h"

#include "fileio/plaintext.h"
#include "sections/section.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// The generated text is built once and fed to each benchmark, so the conversion times and the
// line-split baseline refer to identical bytes. Doc supplies the view and section that the
// converting benchmarks work on, and main ties the results together by benchmark name.
constexpr long kWords = 100000;

// 5,000 paragraphs of 20 words, each ended by a line feed
const std::string &bodyBytes() {
    static std::string text;
    // The first call fills the static string and later calls return it, so only that call pays for
    // the building.
    if (!text.empty()) return text;
    static const char *const kList[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dogs",
                                        "Scribora", "arranges", "paragraphs", "into", "justified", "lines"};
    for (long w = 0; w < kWords; ++w) {
        // w * 7 alternates between 0 and 7 modulo 14, and w / 13 shifts the pair every 13 words: w
        // = 0 gives "the", w = 1 "dogs", w = 13 index 92 % 14 = 8.
        text += kList[(w * 7 + w / 13) % 14];
        text += (w % 20 == 19) ? '\n' : ' ';
    }
    return text;
}

struct Doc {
    std::unique_ptr<bench_text::View> view;
    struct Section sec;
    explicit Doc(long words) : view(std::make_unique<bench_text::View>(words)) {
        std::memset(&sec, 0, sizeof sec);
        sec.sec_main = view->te;
        sec.sec_Type = 5;
        view->ad->ad_CurSection = &sec;
        view->ad->ad_Prefs.dp_AsciiPrefs = {1, 0, 1, 0};
    }
    // The application data holds a raw pointer to sec, and sec is destroyed before view, so the
    // pointer is cleared first.
    ~Doc() { view->ad->ad_CurSection = nullptr; }
};

void BM_LineSplit(benchmark::State &state) {
    const std::string &text = bodyBytes();
    for (auto _ : state) {
        long lines = 0;
        const char *p = text.data(), *end = p + text.size();
        while (p < end) {
            const void *lf = std::memchr(p, '\n', size_t(end - p));
            // Steps past the line feed; a tail without one would count as a last line and end the
            // loop. This text ends in a line feed, giving 5,000.
            p = lf ? static_cast<const char *>(lf) + 1 : end;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LineSplit)->Unit(benchmark::kMillisecond);

void convert(benchmark::State &state, bool layout) {
    bench_text::Boot();
    Doc doc(0);
    for (auto _ : state) {
        state.PauseTiming();
        // The converter takes a writable pointer, so each pass gets its own copy, made while the
        // clock is stopped.
        std::string bytes = bodyBytes();
        state.ResumeTiming();
        if (!asc_TextToParas(doc.view->ad, doc.view->te, reinterpret_cast<UBYTE *>(bytes.data()), LONG(bytes.size()),
                             0))
            state.SkipWithError("conversion failed");
        // SkipWithError does not leave the loop body, so layout still runs after a failed
        // conversion.
        if (layout && !tei_Relayout(doc.view->te)) state.SkipWithError("layout failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bodyBytes().size()));
}

void BM_TextToParas(benchmark::State &state) { convert(state, false); }
BENCHMARK(BM_TextToParas)->Unit(benchmark::kMillisecond);

void BM_TextToParasAndLayout(benchmark::State &state) { convert(state, true); }
BENCHMARK(BM_TextToParasAndLayout)->Unit(benchmark::kMillisecond);

void BM_ExportFile(benchmark::State &state) {
    bench_text::Boot();
    Doc doc(0);
    std::string bytes = bodyBytes();
    // Conversion and layout happen once, ahead of the loop, so only the export is timed.
    asc_TextToParas(doc.view->ad, doc.view->te, reinterpret_cast<UBYTE *>(bytes.data()), LONG(bytes.size()), 0);
    tei_Relayout(doc.view->te);
    std::strcpy(doc.view->ad->DocPath, "T:bench_plaintext.txt");
    for (auto _ : state)
        if (asc_ExportFile(&doc.view->wc, doc.view->ad, ~UQUAD(0)) != ASC_OK) state.SkipWithError("export failed");
}
BENCHMARK(BM_ExportFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::RatioAtMost("BM_TextToParas", "BM_LineSplit", "real_ms", 6);
    sb_bench::NoGoal("BM_TextToParasAndLayout", "real_ms", "at most 20 x the line split", "BM_LineSplit");
    sb_bench::NoGoal("BM_ExportFile", "real_ms", "at most 6 x the line split", "BM_LineSplit");
    return bench_text::Main(argc, argv);
}
