// The formats over a whole document: Paste Ruler (command 21) and Justify (command 66) over a selection of
// 2,500 paragraphs (100 pages), each with the re-layout and the undo step it makes, against laying the same
// body out (tei_Rebuild) in the same run. Goal for the report: each at most 1.2 times the rebuild. The view's
// drawing is held (te_RedrawLock) as the rebuild draws nothing; the Draw variants show what it adds.
// The Type Specs dialog opened on the text at the caret and confirmed by script, in a document of 200 fonts:
// goal under 15 ms.
// The paragraph styles over 100 pages (50,000 words in 2,500 paragraphs: 2,000 "Body", 400 "Indented Body",
// 100 headings): re-applying every Body paragraph (marked), laid out and drawn, at most 1.5 times laying the
// body out; with nothing marked under 0.5 ms; applying a style to 100 selected paragraphs p99 under 5 ms;
// Return in a styled paragraph within 5 % of Return in an unstyled one.
#include "textview.h"

#include "app/dispatch.h"
#include "app/doclife.h"
#include "styles/formats.h"
#include "styles/styles.h"
#include "prefs/prefs.h"
#include "sections/section.h"
#include "text/edit.h"
#include "text/te.h"

#include "plat/reqscript.h"

#include <algorithm>
#include <chrono>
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

// ---- the styles ----

struct StyledDoc {
    bench_text::View view{0};
    struct Section sec = {};
    StyledDoc() {
        struct CTAppData *ad = view.ad;
        NewList(reinterpret_cast<struct List *>(&ad->ad_Prefs.dp_StylePrefs.pl_List));
        prf_defStylePrefs(&ad->ad_Prefs.dp_StylePrefs);
        const std::string words = "styled words of the styles benchmark in a paragraph of twenty words that the "
                                  "style gives its look again";
        for (long i = 0; i < kParagraphs; ++i) {
            struct TextPara *p = bench_text::AddParagraph(view.te, words, 12);
            p->tpFlags = TPF_LEFT | TPF_SINGLE;
            p->tpStyleId = UBYTE(i % 25 == 0 ? 2 : i % 25 < 5 ? 7 : 6);   // 100 headings, 400 indented, 2,000 body
        }
        InitList(&ad->ad_Sections);
        sec.sec_Type = 5;
        sec.sec_main = view.te;
        AddTail(&ad->ad_Sections, &sec.sec_Node);
        ad->ad_CurSection = &sec;
        // every paragraph wears its style once
        for (struct MinNode *n = view.te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *p = reinterpret_cast<struct TextPara *>(n);
            sty_ApplyToPara(&view.wc, p, sty_FindStyle(&view.wc, p->tpStyleId, STYFIND_NUMBER));
        }
        tei_Relayout(view.te);
        view.te->te_RedrawLock = 0;
    }
    void MarkBody() {
        for (struct MinNode *n = view.te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *p = reinterpret_cast<struct TextPara *>(n);
            if (p->tpStyleId == 6) p->tpFlags |= TPF_RESTYLE;
        }
    }
    void Place(struct TextCaret *c, struct TextPara *p, LONG off) {
        c->Para = p;
        c->DataOff = off;
        c->Attr = tmv_AttrIndexAt(p, off);
        c->Line = nullptr;
        struct TextLine *hint = nullptr;
        te_FindCaretLine(view.te, c, &hint, 0);
    }
    // from offset `from` of one paragraph to offset `to` of another (the same: the caret)
    void Select(struct TextPara *a, LONG from, struct TextPara *b, LONG to) {
        Place(&view.te->te_CaretFrom, a, from);
        Place(&view.te->te_CaretTo, b, to);
        view.te->te_CaretMode = a == b && from == to ? TCM_INSERT : TCM_SELECT;
    }
    struct TextPara *Para(long index) {
        struct MinNode *n = view.te->te_Paras.mlh_Head;
        while (index-- > 0 && n->mln_Succ) n = n->mln_Succ;
        return reinterpret_cast<struct TextPara *>(n);
    }
};

StyledDoc &Styled() {
    bench_text::Boot();
    static StyledDoc *doc = new StyledDoc();
    return *doc;
}

void BM_RebuildStyledBody(benchmark::State &state) {
    StyledDoc &d = Styled();
    for (auto _ : state) benchmark::DoNotOptimize(tei_Rebuild(d.view.te));
}
BENCHMARK(BM_RebuildStyledBody)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every Body paragraph marked, as the Styles dialog leaves them after Body changed: re-applied, laid out and
// the view drawn.
void BM_ReapplyEveryBody(benchmark::State &state) {
    StyledDoc &d = Styled();
    long ok = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.MarkBody();
        state.ResumeTiming();
        ok += sty_ReapplyChanged(&d.view.wc, 0);
    }
    state.counters["ok"] = double(ok) / double(state.iterations());
}
BENCHMARK(BM_ReapplyEveryBody)->Unit(benchmark::kMillisecond)->Iterations(5);

// Nothing marked: the walk over the paragraphs and the redraw of the view.
void BM_ReapplyNothingMarked(benchmark::State &state) {
    StyledDoc &d = Styled();
    for (auto _ : state) benchmark::DoNotOptimize(sty_ReapplyChanged(&d.view.wc, 0));
}
BENCHMARK(BM_ReapplyNothingMarked)->Unit(benchmark::kMillisecond)->Iterations(50);

// 100 selected paragraphs in the middle of the document take "Indented Body" and "Body" by turns.
void BM_ApplyStyleTo100(benchmark::State &state) {
    StyledDoc &d = Styled();
    d.Select(d.Para(1200), 0, d.Para(1300), 0);
    std::vector<double> ms;
    WORD number = 7;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sty_ApplyStyle(&d.view.wc, number, STYFIND_NUMBER));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        number = number == 7 ? 6 : 7;
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    d.Select(d.Para(0), 0, d.Para(0), 0);
}
BENCHMARK(BM_ApplyStyleTo100)->Unit(benchmark::kMillisecond)->Iterations(100);

// Return in the middle of a paragraph with a style naming a next style, and in one without a style; the
// two halves are joined again outside the timing.
void returnIn(benchmark::State &state, UBYTE style) {
    StyledDoc &d = Styled();
    struct NewStyle *indented = sty_FindStyle(&d.view.wc, 7, STYFIND_NUMBER);
    if (indented) indented->ns_Next = 7;   // "Body" follows
    struct TextPara *p = d.Para(1001);
    const UBYTE old = p->tpStyleId;
    p->tpStyleId = style;
    for (auto _ : state) {
        state.PauseTiming();
        d.Select(p, 40, p, 40);
        state.ResumeTiming();
        te_NewParagraph(d.view.te, 0);
        state.PauseTiming();
        struct TextPara *n = reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ);
        struct TextCaret at = {};
        at.Para = n;
        te_JoinParas(d.view.te, p, &at, nullptr);
        dw_UpdateView(d.view.ad, d.view.te, p, p, 0, 1);
        state.ResumeTiming();
    }
    p->tpStyleId = old;
    if (indented) indented->ns_Next = 0;
}
void BM_ReturnStyled(benchmark::State &state) { returnIn(state, 7); }
void BM_ReturnUnstyled(benchmark::State &state) { returnIn(state, 0); }
BENCHMARK(BM_ReturnUnstyled)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_ReturnStyled)->Unit(benchmark::kMicrosecond)->Iterations(40);

} // namespace

int main(int argc, char **argv) {
    sb_bench::RatioAtMost("BM_ReapplyEveryBody", "BM_RebuildStyledBody", "cpu_ms", 1.5);
    sb_bench::AtMost("BM_ReapplyNothingMarked", "real_ms", 0.5, " ms");
    sb_bench::AtMost("BM_ApplyStyleTo100", "p99_ms", 5, " ms");
    sb_bench::RatioAtMost("BM_ReturnStyled", "BM_ReturnUnstyled", "cpu_ms", 1.05);
    for (const char *name : {"BM_PasteRuler", "BM_JustifySelection"})   // CPU time: a shared machine
        sb_bench::RatioAtMost(name, "BM_RebuildBody", "cpu_ms", 1.2);
    sb_bench::AtMost("BM_TypeSpecsDialog", "real_ms", 15, " ms");
    return bench_text::Main(argc, argv);
}
