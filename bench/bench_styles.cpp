// The formats over a whole document: Paste Ruler (command 21) and Justify (command 66) over a selection of
// 2,500 paragraphs (100 pages), each with the re-layout and the undo step it makes, against laying the same
// body out (tei_Rebuild) in the same run. Goal for the report: each at most 1.2 times the rebuild. The view's
// drawing is held (te_RedrawLock) as the rebuild draws nothing; the Draw variants show what it adds.
// The Type Specs dialog opened on the text at the caret and confirmed by script, in a document of 200 fonts:
// goal under 15 ms.
#include "textview.h"

#include "app/dispatch.h"
#include "styles/formats.h"
#include "text/edit.h"
#include "text/te.h"

#include "plat/reqscript.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const long kParagraphs = 2500;

struct Doc {
    bench_text::View view{0};
    Doc() {
        struct CTAppData *ad = view.ad;
        for (long i = 0; i < kParagraphs; ++i) {
            struct TextPara *p = bench_text::AddParagraph(
                view.te, "Paragraph " + std::to_string(i) + " of the formats benchmark, two lines of twelve-point "
                         "text in one run, so that twenty-five of them fill a page of the letter-sized body.", 12);
            p->tpFlags = TPF_LEFT | TPF_SINGLE;
        }
        tei_Relayout(view.te);
        und_Init(&view.wc, ad);
        ad->ad_CmdHook.h_Entry = rt_HookEntry;
        ad->ad_CmdHook.h_SubEntry = cmd_Dispatch;
        NewList(&ad->DeferredCmdQueue);
        // the ruler clip: the first paragraph's format, centred, with a stop
        struct TextPara *first = reinterpret_cast<struct TextPara *>(view.te->te_Paras.mlh_Head);
        first->tpFlags = TPF_CENTER | TPF_ONEHALF;
        first->tpLeft = 360;
        tcr_SetSelection(view.te, first, 0, 0, 0);
        cmd_RunNow(&view.wc, CMD_COPYRULER, 0, 0, 0);
        first->tpFlags = TPF_LEFT | TPF_SINGLE;
        first->tpLeft = 0;
        tcr_SelectAll(view.te);
        view.te->te_RedrawLock = 1;
    }
    void Run(ULONG command, IPTR a1) { cmd_RunNow(&view.wc, command, a1, 0, 0); }
    long Pages() { return te_PageCount(view.te); }
};

Doc &TheDoc() {
    bench_text::Boot();
    static Doc *doc = new Doc();   // kept for the whole run
    return *doc;
}

void BM_RebuildBody(benchmark::State &state) {
    Doc &d = TheDoc();
    for (auto _ : state) benchmark::DoNotOptimize(tei_Rebuild(d.view.te));
}
BENCHMARK(BM_RebuildBody)->Unit(benchmark::kMillisecond)->Iterations(5);

// Paste Ruler over the selection; the undo of each paste keeps the next one a change.
void BM_PasteRuler(benchmark::State &state) {
    Doc &d = TheDoc();
    state.counters["pages"] = double(d.Pages());
    for (auto _ : state) {
        d.Run(CMD_PASTERULER, 0);
        state.PauseTiming();
        d.Run(CMD_UNDO, 0);
        tcr_SelectAll(d.view.te);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteRuler)->Unit(benchmark::kMillisecond)->Iterations(5);

// Justify centre and left by turns over the selection.
void BM_JustifySelection(benchmark::State &state) {
    Doc &d = TheDoc();
    IPTR align = 2;
    for (auto _ : state) {
        d.Run(CMD_JUSTIFY, align);
        align = align == 2 ? 0 : 2;
    }
}
BENCHMARK(BM_JustifySelection)->Unit(benchmark::kMillisecond)->Iterations(6);

// The same with the view drawn, for the report only.
void BM_JustifySelectionDrawn(benchmark::State &state) {
    Doc &d = TheDoc();
    d.view.te->te_RedrawLock = 0;
    IPTR align = 2;
    for (auto _ : state) {
        d.Run(CMD_JUSTIFY, align);
        align = align == 2 ? 0 : 2;
    }
    d.view.te->te_RedrawLock = 1;
}
BENCHMARK(BM_JustifySelectionDrawn)->Unit(benchmark::kMillisecond)->Iterations(6);

// The Type Specs dialog on the caret's text of a document whose font table holds 200 fonts, the caret's run in
// the last of them: opened, a size typed, confirmed (the font check and the run it leaves for command 182).
void BM_TypeSpecsDialog(benchmark::State &state) {
    Doc &d = TheDoc();
    struct CTAppData *ad = d.view.ad;
    static bool filled = false;
    if (!filled) {
        for (int i = 1; i < 200; ++i) {
            struct FontName f = {};
            std::snprintf(f.fn_Name, sizeof f.fn_Name, "Bench Face %03d.font", i);
            std::strcpy(f.fn_Path, "FONTS:");
            f.fn_ID = ctf_NextFontId(&ad->ad_DocFonts);
            AppendDataStream(&ad->ad_DocFonts, &f, sizeof f);
            ad->ad_DocFontCount = UWORD(ad->ad_DocFontCount + 1);
        }
        filled = true;
    }
    struct TextPara *first = reinterpret_cast<struct TextPara *>(d.view.te->te_Paras.mlh_Head);
    const UWORD font = TA_ARRAY(first)[0].FontID;
    // the caret's run names the table's last font, which the dialog's check finds by name (it need not open)
    TA_ARRAY(first)[0].FontID = 199;
    tcr_SetSelection(d.view.te, first, 1, 0, 0);
    long done = 0;
    for (auto _ : state) {
        rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer modal \"\"\n  set 7.0 \"14\"\n  ok\nend\n"));
        if (cf_DoTypeSpecsDialog(&d.view.wc, nullptr, 1) != -1 && ad->ad_ChangeMask == 0x002) ++done;
    }
    state.counters["confirmed"] = double(done) / double(state.iterations());
    TA_ARRAY(first)[0].FontID = font;
    tcr_SelectAll(d.view.te);
}
BENCHMARK(BM_TypeSpecsDialog)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv) {
    for (const char *name : {"BM_PasteRuler", "BM_JustifySelection"})   // CPU time: a shared machine
        sb_bench::RatioAtMost(name, "BM_RebuildBody", "cpu_ms", 1.2);
    sb_bench::AtMost("BM_TypeSpecsDialog", "real_ms", 15, " ms");
    return bench_text::Main(argc, argv);
}
