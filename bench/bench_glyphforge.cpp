// glyphforge: FontTextWidth over a 100,000-word text and DrawFontText of a page into an off-screen bitmap,
// with the glyph cache warm (one instance for all runs) and cold (a fresh instance each run).
#include "../include/glyphforge/glyphforge.h"   // the program's records (bench/ has no include path of its own)

#include "plat/boot.h"
#include "plat/dos.h"
#include "plat/graphics.h"
#include "plat/stubs/glyphforge.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

// Times width measuring and page drawing through the glyphforge library, once with a font kept
// open across iterations and once with the font reopened in each. S() boots the runtime, opens the
// library into GlyphForgeBase and builds the sample text on its first call, so every benchmark
// calls it before it opens a font. The text and page lines are shared read-only by all cases. The
// teardown passed to Run closes the library before it takes the runtime down.
struct Library *GlyphForgeBase = nullptr;

namespace {

constexpr struct OutputSpec kScreen = {720, 720};
constexpr const char *kFont = "FONTS:Vera Sans.font";

struct Setup {
    Setup() {
        rt_Boot(0, nullptr);   // benchmarks of the build tree get the build's PROGDIR, where the libraries are
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);
        // The probe needs the library base, so it runs only when OpenLibrary succeeded; a font
        // that won't open ends the run here and not inside a benchmark.
        if (!GlyphForgeBase || !probe()) std::abort();
        const char *words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "Scribora", "page"};
        // 7 and 10 share no factor, so any ten words in a row use each vocabulary entry once:
        // indices 0, 7, 4, 1, 8, 5, 2, 9, 6, 3. Ten words with their spaces take 54 characters,
        // which makes 540,000 in all.
        for (int i = 0; i < 100000; ++i) {
            text += words[(i * 7) % 10];
            text += ' ';
        }
        // The 60 lines take the first 4,800 characters in fixed cuts of 80, so a line can begin or
        // end inside a word.
        for (int line = 0; line < 60; ++line) page.push_back(text.substr(size_t(line) * 80, 80));
    }
    static bool probe() {
        struct SizedFont *sf = OpenSizedFont(kFont, 120, 0, &kScreen, 100);
        CloseSizedFont(sf);
        return sf != nullptr;
    }
    std::string text;
    std::vector<std::string> page;
};

// Setup runs on the first call only. The benchmarks call this ahead of their loops to keep that
// cost out of the timing.
Setup &S() {
    static Setup s;
    return s;
}

UWORD WidthOfText(struct SizedFont *sf) {
    // FontTextWidth takes 16-bit lengths and sums: measure word by word, as line fitting does
    const std::string &t = S().text;
    ULONG total = 0;
    size_t start = 0;
    while (start < t.size()) {
        size_t end = t.find(' ', start);
        if (end == std::string::npos) end = t.size();
        // The length takes in the space after the word: "the " runs from 0 to 3, so 4 characters
        // are measured and the next word starts at 4. Every word in the text has such a space, the
        // last one too.
        total += FontTextWidth(sf, t.data() + start, WORD(end - start + 1), 0);
        start = end + 1;
    }
    // Only the low 16 bits come back. The callers use the value just to keep the work from being
    // optimized away, never as a real width.
    return UWORD(total);
}

void BM_TextWidthWarm(benchmark::State &state) {
    S();
    struct SizedFont *sf = OpenSizedFont(kFont, 120, 0, &kScreen, 100);
    // An untimed pass over the whole text fills the cache, so the first timed pass is as warm as
    // the later ones.
    WidthOfText(sf);
    for (auto _ : state) benchmark::DoNotOptimize(WidthOfText(sf));
    CloseSizedFont(sf);
}

void BM_TextWidthCold(benchmark::State &state) {
    S();
    for (auto _ : state) {
        // Opening and closing the font are inside the timed loop, so the cold figure includes them
        // as well as the glyph work.
        struct SizedFont *sf = OpenSizedFont(kFont, 120, 0, &kScreen, 100);
        benchmark::DoNotOptimize(WidthOfText(sf));
        CloseSizedFont(sf);
    }
}

void DrawPage(struct SizedFont *sf, struct RastPort *rp) {
    WORD y = 150;
    for (const std::string &line : S().page) {
        // Set again for each line because the call gets its address; a line must not start from
        // what the previous one left there.
        WORD x = 100;
        DrawFontText(sf, rp, line.data(), LONG(line.size()), &x, &y, 0, 1, 0, 0, 0, nullptr, 0);
        // The last of the 60 lines lands at 150 + 59 * 140 = 8410, well inside a WORD.
        y = WORD(y + 140);
    }
}

void BM_DrawPage(benchmark::State &state, bool warm, bool antiAlias) {
    S();
    // The bitmap is cleared only here, so later iterations draw the same page over itself.
    struct BitMap *bm = AllocBitMap(640, 880, antiAlias ? 24 : 1,
                                    antiAlias ? BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888)
                                              : BMF_CLEAR | BMF_STANDARD,
                                    nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    struct SizedFont *sf = warm ? OpenSizedFont(kFont, 120, 0, &kScreen, 100) : nullptr;
    if (warm) DrawPage(sf, &rp);
    for (auto _ : state) {
        // In the cold case the font lives for one iteration; in the warm case the instance opened
        // before the loop serves them all.
        if (!warm) sf = OpenSizedFont(kFont, 120, 0, &kScreen, 100);
        DrawPage(sf, &rp);
        if (!warm) CloseSizedFont(sf);
    }
    if (warm) CloseSizedFont(sf);
    DeinitRastPort(&rp);
    FreeBitMap(bm);
}

BENCHMARK(BM_TextWidthWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextWidthCold)->Unit(benchmark::kMillisecond);
// The capture name becomes part of the benchmark's name, and the goal in main finds this case as
// BM_DrawPage/warm_1bit.
BENCHMARK_CAPTURE(BM_DrawPage, warm_1bit, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPage, cold_1bit, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPage, warm_antialiased, true, true)->Unit(benchmark::kMillisecond);

} // namespace

// The runtime goes down before the program's statics do.
int main(int argc, char **argv) {
    sb_bench::NoGoal("BM_TextWidthWarm", "real_ms", "100,000 words measured in under 5 ms");
    sb_bench::NoGoal("BM_TextWidthCold", "real_ms", "at most 2 x the warm measure", "BM_TextWidthWarm");
    sb_bench::NoGoal("BM_DrawPage/warm_1bit", "real_ms", "a page under 2 ms");
    return sb_bench::Run(argc, argv, nullptr, [] {
        // The base is still null when a filter left out every benchmark, since S() then never ran.
        if (GlyphForgeBase) CloseLibrary(GlyphForgeBase);
        GlyphForgeBase = nullptr;
        rt_Shutdown();
    });
}
