// Endnotes and the index on a long document: a Main section of 100,000 words (about 200 pages) in 1,000
// paragraphs, each ending in an endnote marker. A marker inserted before all the others (every marker
// renumbered, its paragraph laid out again), one per repetition for the p99; then the Index section generated
// for 300 entries as the section list rebuilds it. Reference in the same run: the layout of the whole body.
#include "textview.h"

#include "sections/endnotes.h"
#include "sections/index.h"
#include "sections/sections.h"
#include "text/edit.h"

#include "prefs/prefs.h"

#include <algorithm>
#include <vector>

namespace {

using namespace bench_text;

// the words of the text: a vocabulary of 3,000 words over every first letter
std::string Word(long k) { return std::string(1, char('a' + k % 26)) + "erm" + std::to_string(k); }

struct Document : bench_text::SectionWindow {
    struct te *body = nullptr;

    void AddNote(const std::string &text) {
        struct Node *n = AllocNode(ULONG(text.size() + 1));
        if (!n) std::abort();
        std::memcpy(n->ln_Name, text.c_str(), text.size() + 1);
        AddTail(reinterpret_cast<struct List *>(&en_List(ad)->pl_List), n);
        ++en_List(ad)->pl_Count;
    }

    Document() {
        struct DocPrefsArea &p = ad->ad_Prefs;
        p.dp_IdxPrefs.ix_Flags = IDXF_TITLE | IDXF_LETTERS;
        prf_defStylePrefs(&p.dp_StylePrefs);
        prf_defIdxStylePrefs(&p.dp_IdxStylePrefs);
        prf_InitPrefList(en_List(ad));
        prf_InitPrefList(idx_List(ad));
        sect_InitList(ad);
        struct Section *main0 = sect_Create(&wc, SECT_MAIN, 0, nullptr, nullptr);
        if (!main0) std::abort();
        body = main0->sec_main;
        tei_FreeParaList(body, reinterpret_cast<struct List *>(&body->te_Paras));
        long k = 0;
        for (int i = 0; i < 1000; ++i) {
            std::string text;
            for (int w = 0; w < 100; ++w, ++k) text += (w ? " " : "") + Word((k * 7919) % 3000);
            struct TextPara *para = AddParagraph(body, text, 12);
            struct TextAttr marker = TA_ARRAY(para)[0];
            marker.Len = 1;
            marker.Mode = TAM_NUMBER;
            marker.Offset = i + 1;
            AppendDataStream(&para->tpData, "*", 1);
            AppendDataStream(&para->tpAttrs, &marker, sizeof marker);
            AddNote("note " + std::to_string(i + 1));
        }
        if (!tei_Relayout(body)) std::abort();
        for (long e = 0; e < 300; ++e) {
            const std::string w = Word(e * 10);
            if (idx_AddEntry(idx_List(ad), reinterpret_cast<CONST_STRPTR>(w.c_str()), LONG(w.size())) < 0) std::abort();
        }
        if (!sect_Create(&wc, SECT_INDEX, 0, nullptr, nullptr)) std::abort();
        ShowBody();
    }
    ~Document() {
        sect_Delete(ad, SECTDEL_ALL, nullptr);
        struct DocPrefsArea &p = ad->ad_Prefs;
        for (struct PrefList *l : {&p.dp_StylePrefs, &p.dp_IdxStylePrefs, en_List(ad), idx_List(ad)}) prf_FreePrefList(l);
    }

    // the body current, the caret at its start
    void ShowBody() {
        sect_Select(ad, SECT_MAIN, 0, nullptr, -1);
        ad->ad_CurTE = body;
        tcr_InitCaret(body);
    }

    // the body of the Index section saved and emptied, the index generated with its first paragraph, the saved
    // text freed
    void Index() {
        struct Section *sec = sect_Select(ad, SECT_INDEX, 0, nullptr, -1);
        struct te *te = sec->sec_main;
        ad->ad_CurTE = te;
        struct MinList saved;
        NewList(reinterpret_cast<struct List *>(&saved));
        while (struct Node *n = RemHead(reinterpret_cast<struct List *>(&te->te_Paras)))
            AddTail(reinterpret_cast<struct List *>(&saved), n);
        tei_FreeLineList(te, &te->te_Lines);
        auto *model = saved.mlh_Head->mln_Succ ? reinterpret_cast<struct TextPara *>(saved.mlh_Head) : nullptr;
        const LONG ok = idx_BuildSection(&wc, model);
        tei_FreeParaList(te, reinterpret_cast<struct List *>(&saved));
        if (!ok) std::abort();
    }
};

Document *g_doc = nullptr;

Document &Doc() {
    Boot();
    if (!g_doc) g_doc = new Document();
    return *g_doc;
}

// one insertion per repetition: the text appended, the marker put in before every other one
void BM_MarkerBeforeAll(benchmark::State &state) {
    Document &d = Doc();
    for (auto _ : state) {
        state.PauseTiming();
        d.ShowBody();
        d.AddNote("inserted");
        state.ResumeTiming();
        if (en_InsertMarker(&d.wc) != 0) std::abort();
    }
}

void BM_IndexSection(benchmark::State &state) {
    Document &d = Doc();
    for (auto _ : state) d.Index();
}

void BM_BodyLayout(benchmark::State &state) {
    Document &d = Doc();
    for (auto _ : state) benchmark::DoNotOptimize(tei_Rebuild(d.body));
}

double P99(const std::vector<double> &v) {
    std::vector<double> s(v);
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[std::min(s.size() - 1, size_t(double(s.size()) * 0.99))];
}

BENCHMARK(BM_MarkerBeforeAll)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(50)->ComputeStatistics("p99", P99);
BENCHMARK(BM_IndexSection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyLayout)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::NoGoal("BM_MarkerBeforeAll", "p99:real_ms", "p99 at most 0.1 x the layout of the whole body",
                     "BM_BodyLayout");
    sb_bench::NoGoal("BM_IndexSection", "real_ms", "at most the layout of the whole body", "BM_BodyLayout");
    return sb_bench::Run(argc, argv, nullptr, [] {
        delete g_doc;   // before the runtime goes
        g_doc = nullptr;
        Shutdown();
    });
}
