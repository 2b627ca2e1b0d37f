// Typing: keys typed into a 100-page justified, hyphenated text through the typing loop (te_KeyInput), each
// key's messages (down and up) put on the window's port directly, with the window's undo context set up so
// that every batch runs its typing step, on a window with an object holder as every window has. Three cases:
// one key at a time in the middle of a line of a middle paragraph; one key at a time at the end of a line, so
// that the line re-wraps with every key; a burst of 32 queued keys taken as one batch. The report gives mean,
// p50, p99 and max per key (a burst's time shared by its keys). Goals: p99 under 2 ms per key in the middle of
// a line, under 5 ms when the line re-wraps.
#include "fileio/docfonts.h"
#include "graphics/dbuf.h"
#include "objects/holder.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/typing.h"
#include "text/undo.h"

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
using bench_text::MiddlePara;
using bench_text::View;

constexpr int kKeys = 1000;
constexpr int kBurst = 32;
constexpr long kWords = 50000;   // about 100 pages

// an insertion caret at off of para, with the view scrolled so that its line is on screen
void PlaceCaret(struct te *te, struct TextPara *para, LONG off) {
    struct TextCaret *c = &te->te_CaretFrom;
    std::memset(c, 0, sizeof(*c));
    c->Para = para;
    c->DataOff = off;
    c->Attr = tmv_AttrIndexAt(para, off);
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

void Report(benchmark::State &state, std::vector<double> &us, const char *goal) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us) sum += v;
    state.counters["keys"] = double(us.size());
    state.counters["mean_us"] = sum / double(us.size());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, size_t(double(us.size()) * 0.99))];
    state.counters["max_us"] = us.back();
    state.SetLabel(goal);
}

// The window's port, fed directly: a key's down and up messages, replied by the loop into nothing.
struct Keys {
    struct Window *win;
    std::vector<struct IntuiMessage> msgs;
    explicit Keys(struct Window *w) : win(w), msgs(2 * kBurst) {
        if (!ModifyIDCMP(win, IDCMP_RAWKEY) || !win->UserPort) {
            std::fprintf(stderr, "bench: no window port\n");
            std::abort();
        }
    }
    // the raw codes of the keymap's letters and the space
    static UWORD Code(char ch) { return bench_text::RawKeyCode(ch); }
    void Queue(const char *text, int n) {
        for (int i = 0; i < n; ++i)
            for (int up = 0; up < 2; ++up) {
                struct IntuiMessage *m = &msgs[size_t(2 * i + up)];
                std::memset(m, 0, sizeof(*m));
                m->ExecMessage.mn_Length = sizeof(*m);
                m->Class = IDCMP_RAWKEY;
                m->Code = UWORD(Code(text[i]) | (up ? 0x80 : 0));
                m->IDCMPWindow = win;
                PutMsg(win->UserPort, &m->ExecMessage);
            }
    }
};

// One call of the typing loop over what is queued; its time in microseconds.
double Type(View &v, Keys &k, const char *text, int n) {
    k.Queue(text, n);
    const auto t0 = std::chrono::steady_clock::now();
    te_KeyInput(&v.wc, v.te, nullptr);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

const char kTyped[] = "typing goes on ";

// the lines drawn, counted through the display's line trace
struct LineCount {
    long lines = 0;
    struct TELineTrace trace{&LineCount::Note, this};
    static void Note(void *data, struct te *, struct TextLine *) { ++static_cast<LineCount *>(data)->lines; }
};

struct Typist {
    View v{kWords, true};
    Keys keys{v.win};
    LineCount count;
    Typist() {
        und_Init(&v.wc, v.ad);
        tdr_SetLineTrace(v.te, &count.trace);
        // every window gets an object holder at set-up: typing must stay as fast with one (an empty holder:
        // no layer, no active object)
        static struct ObjectHolder holder{};
        v.ad->ad_ObjectHolder = &holder;
    }
    ~Typist() {
        v.ad->ad_ObjectHolder = nullptr;
        tdr_SetLineTrace(v.te, nullptr);
        und_Free(v.ad, 0);
    }
};

void BM_TypeInTheMiddle(benchmark::State &state) {
    Boot();
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        Typist t;
        struct TextPara *p = MiddlePara(t.v.te);
        PlaceCaret(t.v.te, p, LineEnd(t.v.te, p) - 20);
        state.ResumeTiming();
        t.count.lines = 0;
        for (int k = 0; k < kKeys; ++k) us.push_back(Type(t.v, t.keys, &kTyped[k % (sizeof kTyped - 1)], 1));
        state.PauseTiming();
        state.counters["pages"] = double(te_PageCount(t.v.te));
        state.counters["lines_per_key"] = double(t.count.lines) / kKeys;
        state.ResumeTiming();
    }
    Report(state, us, "goal: p99 <= 0.1 x a page redraw");
}
BENCHMARK(BM_TypeInTheMiddle)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeAtARewrappingLineEnd(benchmark::State &state) {
    Boot();
    std::vector<double> us;
    long lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Typist t;
        struct TextPara *p = MiddlePara(t.v.te);
        state.ResumeTiming();
        for (int k = 0; k < kKeys; ++k) {
            state.PauseTiming();
            PlaceCaret(t.v.te, p, LineEnd(t.v.te, p));   // every key lengthens the line's last word past its end
            t.count.lines = 0;
            state.ResumeTiming();
            us.push_back(Type(t.v, t.keys, "x", 1));
            lines += t.count.lines;
        }
    }
    state.counters["lines_per_key"] = double(lines) / double(us.size() ? us.size() : 1);
    Report(state, us, "goal: p99 <= 0.2 x a page redraw");
}
BENCHMARK(BM_TypeAtARewrappingLineEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeABurstOf32Keys(benchmark::State &state) {
    Boot();
    std::vector<double> us;
    static const char burst[] = "the burst of keys typed ahead xy";
    static_assert(sizeof burst - 1 == kBurst, "32 keys");
    for (auto _ : state) {
        state.PauseTiming();
        Typist t;
        struct TextPara *p = MiddlePara(t.v.te);
        PlaceCaret(t.v.te, p, LineEnd(t.v.te, p) - 20);
        state.ResumeTiming();
        for (int k = 0; k < kKeys / kBurst; ++k) {
            const double call = Type(t.v, t.keys, burst, kBurst);
            for (int i = 0; i < kBurst; ++i) us.push_back(call / kBurst);
        }
    }
    Report(state, us, "a batch per burst; per key");
}
BENCHMARK(BM_TypeABurstOf32Keys)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference of the typing goals, in the same run: bench_textdraw's full page redraw, the same code.
void BM_PageRedraw(benchmark::State &state) {
    Boot();
    View v(1000);   // more than a page
    tdr_UpdateRect(v.te, v.te->teRect, TDM_NORMAL);   // fonts and buffer made once
    for (auto _ : state) tdr_UpdateRect(v.te, v.te->teRect, TDM_NORMAL);
}
BENCHMARK(BM_PageRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::RatioAtMost("BM_TypeInTheMiddle", "p99_us", "BM_PageRedraw", "real_us", 0.1);
    sb_bench::AtMost("BM_TypeInTheMiddle", "p99_us", 600, " us");
    sb_bench::RatioAtMost("BM_TypeAtARewrappingLineEnd", "p99_us", "BM_PageRedraw", "real_us", 0.2);
    sb_bench::NoGoal("BM_TypeABurstOf32Keys", "p99_us", "p99 per key at most the mid-line key's");
    return bench_text::Main(argc, argv);
}
