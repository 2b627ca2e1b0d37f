// graphics: RectFill, a glyph row through BltTemplate and a 600 x 100 ClipBlit band, on XRGB and on 8 planes.
#include "plat/boot.h"
#include "plat/graphics.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

namespace {

struct Target {
    BitMap *bm = nullptr;
    RastPort rp;
    explicit Target(bool chunky) {
        rt_Boot(0, nullptr);
        bm = chunky ? AllocBitMap(1024, 768, 24, BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888), nullptr)
                    : AllocBitMap(1024, 768, 8, BMF_CLEAR, nullptr);
        InitRastPort(&rp);
        rp.BitMap = bm;
        SetDrMd(&rp, JAM1);
        SetAPen(&rp, 5);
    }
    ~Target() {
        FreeBitMap(bm);
        rt_Shutdown();
    }
};

void rectFill(benchmark::State &st) {
    Target t(st.range(0) != 0);
    for (auto _ : st) {
        RectFill(&t.rp, 13, 7, 612, 106);   // 600 x 100, not byte-aligned at either end
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 600 * 100);
}

void glyphRow(benchmark::State &st) {
    Target t(st.range(0) != 0);
    // One row of a 12-pixel glyph, drawn the way the glyph cache draws it (whole bytes of the row).
    static const UBYTE row[2] = {0x3F, 0xC0};
    int x = 0;
    for (auto _ : st) {
        BltTemplate(row, 0, 2, &t.rp, x, 40, 16, 1);
        x = (x + 7) & 511;
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations());
}

void clipBlitBand(benchmark::State &st) {
    Target t(st.range(0) != 0);
    SetAPen(&t.rp, 3);
    RectFill(&t.rp, 0, 0, 700, 300);
    for (auto _ : st) {
        ClipBlit(&t.rp, 10, 100, &t.rp, 17, 100, 600, 100, 0xC0);   // overlapping right shift
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * 600 * 100);
}

BENCHMARK(rectFill)->ArgName("xrgb")->Arg(1)->Arg(0);
BENCHMARK(glyphRow)->ArgName("xrgb")->Arg(1)->Arg(0);
BENCHMARK(clipBlitBand)->ArgName("xrgb")->Arg(1)->Arg(0);

} // namespace

int main(int argc, char **argv) {
    sb_bench::NoGoal("", "", "each case at most the time of a plain memset of the same pixels x 2");
    return sb_bench::Run(argc, argv);
}
