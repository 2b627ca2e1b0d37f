// The text display: redrawing a full page of 12-point Vera Sans (justified) into a 640 x 800 window of an 8-plane screen through the
// band buffer, and placing the caret at every paragraph of a 100-page text (its line found from the previous
// one, its window position measured). Goal for the report: a page redraw under 10 ms.
#include "fileio/docfonts.h"
#include "graphics/dbuf.h"
#include "text/tdraw.h"

#include "pixstore/pixstore.h"
#include "plat/boot.h"
#include "plat/intuition.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/pixstore.h"
#include "plat/stubs/qvshell.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textview.h"

namespace {

using bench_text::Boot;
using bench_text::View;

void BM_PageRedraw(benchmark::State &state) {
    Boot();
    View v(1000);   // more than a page
    tdr_UpdateRect(v.te, v.te->teRect, TDM_NORMAL);   // fonts and buffer made once
    for (auto _ : state) tdr_UpdateRect(v.te, v.te->teRect, TDM_NORMAL);
}
BENCHMARK(BM_PageRedraw)->Unit(benchmark::kMillisecond);

void BM_CaretThrough100Pages(benchmark::State &state) {
    Boot();
    View v(50000);
    long placed = 0;
    for (auto _ : state) {
        struct TextCaret c{};
        struct TextLine *hint = nullptr;
        for (struct MinNode *n = v.te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            c.Para = reinterpret_cast<struct TextPara *>(n);
            c.DataOff = TP_CHARS(c.Para) / 2;
            te_FindCaretLine(v.te, &c, &hint, 0);
            LONG x = 0, top = 0, bottom = 0;
            tcr_CaretToPoint(v.te, &c, &x, &top, &bottom);
            benchmark::DoNotOptimize(x);
            ++placed;
        }
    }
    state.SetItemsProcessed(placed);
    state.counters["pages"] = double(te_PageCount(v.te));
}
BENCHMARK(BM_CaretThrough100Pages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("BM_PageRedraw", "real_ms", 10, " ms");
    sb_bench::NoGoal("BM_CaretThrough100Pages", "real_ms", "under 20 ms for the 100 pages");
    return bench_text::Main(argc, argv);
}
