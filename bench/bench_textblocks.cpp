// A letter page of 200 text blocks turned by 30 degrees (12-point default sans, 30 characters each, 72 dpi,
// 1-plane page bitmap) drawn through the class, against the same 200 texts drawn flat with one font straight
// through DrawFontText, in the same run: what the block adds (its dispatch, origin, colours and the turned
// glyphs) over the text drawing itself.
// Goal for the report (ratio of CPU time, blocks / flat text, printed at the end): at most 2.
#include "benchkit.h"
#include "app/handlers.h"
#include "app/window.h"
#include "glyphforge/glyphforge.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "objects/txtbox.h"

#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/library.h"
#include "plat/qvshell.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;
extern "C" struct Library *GlyphForgeBase;

namespace {

constexpr int kBlocks = 200;
constexpr LONG kPageW = 612, kPageH = 792;   // pixels at 72 dpi
constexpr const char *kText = "the quick brown fox jumps over";

struct World {
    struct WinContext wc = {};
    struct CTAppData *ad = nullptr;
    std::vector<APTR> blocks;
    struct BitMap *bm = nullptr;
    struct RastPort rp = {};
    World() {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);
        if (!QvShellBase || !GlyphForgeBase) std::abort();
        ad = static_cast<struct CTAppData *>(AllocVec(sizeof(struct CTAppData), MEMF_CLEAR));
        wc.wc_Data = ad;
        ad->ad_Handlers = hl_NewList(&wc);
        gob_app_NewRenderContext(&wc, ad);
        gob_app_SetResolution(&wc, ad, 72, 72);
        doh_Setup(ad->ad_Handlers);
        gob_app_MakeClasses();
        ad->ad_Render->rc_Flags |= RC_PRINTING;   // 12-bit colours as pens: no screen
        ad->ad_Prefs.dp_ColorPrefs.cp_Colors[1].ce_RGB = 0xFFFFFF;
        struct TypePrefs type = {};
        std::strcpy(type.tp_Font.fn_Name, "Vera Sans.font");
        std::strcpy(type.tp_Font.fn_Path, "FONTS:");
        type.tp_Size = 12;
        type.tp_Width = 100;
        type.tp_Colour = 1;
        for (int i = 0; i < kBlocks; ++i) {
            // four columns of fifty rows over the page, in 1/720 inch
            const LONG x = 360 + (i % 4) * 1440, y = 360 + (i / 4) * 144;
            const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {TXBA_TypeSpec, IPTR(&type)},
                                           {TXBA_Text, IPTR(kText)},  {DOBA_Left, IPTR(x)},
                                           {DOBA_Top, IPTR(y)},       {DOBA_Rotation, 30},
                                           {TAG_DONE, 0}};
            APTR o = NewShellObjectA(nullptr, TXTBOX_CLASS, tags);
            if (!o) std::abort();
            blocks.push_back(o);
        }
        bm = AllocBitMap(kPageW, kPageH, 1, BMF_CLEAR, nullptr);
        if (!bm) std::abort();
        InitRastPort(&rp);
        rp.BitMap = bm;
    }
};

World &world() {
    static World w;
    return w;
}

void blocksDrawn(benchmark::State &state) {
    World &w = world();
    struct dobDraw draw = {DOBM_DRAW, &w.rp, {0, 0, kPageW, kPageH}, {0, 0}, nullptr};
    for (APTR o : w.blocks) DoShellMethodA(o, &draw);   // fonts opened and glyphs cached before timing
    for (auto _ : state) {
        for (APTR o : w.blocks) DoShellMethodA(o, &draw);
        benchmark::ClobberMemory();
    }
}

void flatText(benchmark::State &state) {
    World &w = world();
    const struct OutputSpec spec = {720, 720};
    struct SizedFont *sf = OpenSizedFont(reinterpret_cast<CONST_STRPTR>("FONTS:Vera Sans.font"), 120, 0, &spec, 100);
    if (!sf) std::abort();
    const LONG n = LONG(std::strlen(kText));
    auto page = [&] {
        for (int i = 0; i < kBlocks; ++i) {
            WORD x = WORD(360 + (i % 4) * 1440), y = WORD(360 + (i / 4) * 144);
            DrawFontText(sf, &w.rp, reinterpret_cast<CONST_STRPTR>(kText), n, &x, &y, 0, 0xFFF, 0xFFFFFF, 0, 0, nullptr, 2);
        }
    };
    page();
    for (auto _ : state) {
        page();
        benchmark::ClobberMemory();
    }
    CloseSizedFont(sf);
}


} // namespace

int main(int argc, char **argv) {
    benchmark::RegisterBenchmark("blocks", blocksDrawn);
    benchmark::RegisterBenchmark("flat text", flatText);
    sb_bench::RatioAtMost("blocks", "flat text", "cpu_ms", 2);   // CPU time: a shared machine
    return sb_bench::Run(argc, argv);
}
