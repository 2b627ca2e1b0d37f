// Typing: 1,000 characters typed one key at a time into a 100-page justified, hyphenated text, in the middle
// of a line of a middle paragraph, and at the end of a line so that the line re-wraps with every key. Each key
// is one batch of the typing loop (its insertion, re-fit and redraw); the report gives the per-key time and
// its 99th percentile. Goals: p99 under 2 ms per key, under 5 ms when the line re-wraps.
#include "fileio/docfonts.h"
#include "graphics/dbuf.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/typing.h"

#include "pixstore/pixstore.h"
#include "plat/boot.h"
#include "plat/intuition.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/pixstore.h"
#include "plat/stubs/qvshell.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "textview.h"

namespace {

using bench_text::Boot;
using bench_text::View;

constexpr int kKeys = 1000;
constexpr long kWords = 50000;   // about 100 pages

struct TextPara *MiddlePara(struct te *te) {
    long count = 0;
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) ++count;
    struct MinNode *n = te->te_Paras.mlh_Head;
    for (long i = 0; i < count / 2; ++i) n = n->mln_Succ;
    return reinterpret_cast<struct TextPara *>(n);
}

// an insertion caret at off of para, with the view scrolled so that its line is on screen
void PlaceCaret(struct te *te, struct TextPara *para, LONG off) {
    struct TextCaret *c = &te->te_CaretFrom;
    std::memset(c, 0, sizeof(*c));
    c->Para = para;
    c->DataOff = off;
    c->Attr = 0;
    struct TextLine *hint = nullptr;
    te_FindCaretLine(te, c, &hint, 0);
    LONG x = 0, top = 0, bottom = 0;
    tcr_CaretToPoint(te, c, &x, &top, &bottom);
    if (top < te->teRect[1] + 100 || top > te->teRect[3] - 100) {
        *te->teTopValPtr += top - te->teRect[1] - 300;
        if (*te->teTopValPtr < 0) *te->teTopValPtr = 0;
        tdr_UpdateRect(te, te->teRect, TDM_NORMAL);
    }
    te->te_CaretTo = *c;
    te->te_CaretMode = TCM_INSERT;
    tcr_UpdateCaretXY(te);
}

// the offset just after the last character of the caret paragraph's second line
LONG LineEnd(struct te *te, struct TextPara *para) {
    int seen = 0;
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        if (l->tlPara == para && ++seen == 2) return l->tlDataOff + l->tlBytes - 1;
    }
    return TP_CHARS(para) / 2;
}

void Report(benchmark::State &state, std::vector<double> &us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us) sum += v;
    state.counters["keys"] = double(us.size());
    state.counters["mean_us"] = sum / double(us.size());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, size_t(double(us.size()) * 0.99))];
    state.counters["max_us"] = us.back();
}

// one key: the typing loop's batch of one character
double Key(struct te *te, UBYTE ch) {
    struct WinContext *wc = te->te_Window;
    wc->wc_KeyBuf[0] = ch;
    wc->wc_KeyCount = 1;
    const auto t0 = std::chrono::steady_clock::now();
    tg_GrowKeys(te);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

const char kTyped[] = "typing goes on ";

void BM_TypeInTheMiddle(benchmark::State &state) {
    Boot();
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        View v(kWords, true);
        struct TextPara *p = MiddlePara(v.te);
        PlaceCaret(v.te, p, LineEnd(v.te, p) - 20);
        state.ResumeTiming();
        for (int k = 0; k < kKeys; ++k) us.push_back(Key(v.te, UBYTE(kTyped[k % (sizeof kTyped - 1)])));
        state.PauseTiming();
        state.counters["pages"] = double(te_PageCount(v.te));
        state.ResumeTiming();
    }
    Report(state, us);
}
BENCHMARK(BM_TypeInTheMiddle)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeAtARewrappingLineEnd(benchmark::State &state) {
    Boot();
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        View v(kWords, true);
        struct TextPara *p = MiddlePara(v.te);
        state.ResumeTiming();
        for (int k = 0; k < kKeys; ++k) {
            state.PauseTiming();
            PlaceCaret(v.te, p, LineEnd(v.te, p));   // every key lengthens the line's last word past its end
            state.ResumeTiming();
            us.push_back(Key(v.te, 'x'));
        }
    }
    Report(state, us);
}
BENCHMARK(BM_TypeAtARewrappingLineEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return bench_text::Main(argc, argv); }
