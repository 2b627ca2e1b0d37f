// The generated sections on a long document: a Main section of 100,000 words (about 200 pages) with 1,000
// headings over three levels and 300 titled objects; the table of contents, the outline and the table of
// illustrations each rebuilt as the section list rebuilds them (the old text saved, the new one written and
// laid out, the old one freed). Reference in the same run: the layout alone of the same generated text.
#include "textview.h"

#include "sections/generate.h"
#include "sections/sections.h"

#include "objects/illustration.h"
#include "objects/create.h"
#include "prefs/prefs.h"

#include <vector>

namespace {

using namespace bench_text;

std::vector<struct IllustrationRec> g_objects;
std::vector<std::string> g_titles;

struct Document : bench_text::SectionWindow {

    Document() {
        struct DocPrefsArea &p = ad->ad_Prefs;
        prf_defStylePrefs(&p.dp_StylePrefs);
        prf_defTofCStylePrefs(&p.dp_TofCStylePrefs);
        prf_defOLStylePrefs(&p.dp_OLStylePrefs);
        prf_defTofIStylePrefs(&p.dp_TofIStylePrefs);
        prf_defTOCPrefs(&p.dp_TOCPrefs);
        p.dp_TOCPrefs.tc_PageNumFrom = 112;
        prf_defTOIPrefs(&p.dp_TOIPrefs);
        prf_defOutlinePrefs(&p.dp_OutlinePrefs);
        sect_InitList(ad);
        struct Section *main0 = sect_Create(&wc, SECT_MAIN, 0, nullptr, nullptr);
        if (!main0) { std::fprintf(stderr, "bench: no section\n"); std::abort(); }
        struct te *te = main0->sec_main;
        tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
        // 100 words a paragraph, a heading before every paragraph: levels 1, 2, 3, 3, 2, 3, 3, ...
        static const UBYTE kLevels[] = {2, 3, 4, 4, 3, 4, 4, 3, 4, 4};
        for (int i = 0; i < 1000; ++i) {
            struct TextPara *h = AddParagraph(te, "Heading number " + std::to_string(i + 1), 12);
            h->tpStyleId = kLevels[i % 10];
            AddWords(te, 100, false);
        }
        if (!tei_Relayout(te)) { std::fprintf(stderr, "bench: no layout\n"); std::abort(); }
        for (int i = 0; i < 300; ++i) g_titles.push_back("Figure " + std::to_string(i + 1));
        for (int i = 0; i < 300; ++i)
            g_objects.push_back({reinterpret_cast<CONST_STRPTR>(g_titles[size_t(i)].c_str()),
                                 LONG((i * 7919L) % (200L * 7920)), 0, SECT_MAIN, ILLUS_BODY});
        for (WORD type : {SECT_OUTLINE, SECT_TOC, SECT_TOI})
            if (!sect_Create(&wc, type, 0, nullptr, nullptr)) {
                std::fprintf(stderr, "bench: no section %d\n", type);
                std::abort();
            }
    }
    ~Document() {
        sect_Delete(ad, SECTDEL_ALL, nullptr);
        struct DocPrefsArea &p = ad->ad_Prefs;
        for (struct PrefList *l : {&p.dp_StylePrefs, &p.dp_TofCStylePrefs, &p.dp_OLStylePrefs, &p.dp_TofIStylePrefs})
            prf_FreePrefList(l);
    }

    struct te *Select(WORD type) {
        struct Section *sec = sect_Select(ad, type, 0, nullptr, -1);
        return sec ? sec->sec_main : nullptr;
    }

    // the body saved and emptied, the generator run with its first paragraph, the saved text freed
    void Regenerate(WORD type) {
        struct te *te = Select(type);
        struct MinList saved;
        NewList(reinterpret_cast<struct List *>(&saved));
        while (struct Node *n = RemHead(reinterpret_cast<struct List *>(&te->te_Paras)))
            AddTail(reinterpret_cast<struct List *>(&saved), n);
        tei_FreeLineList(te, &te->te_Lines);
        auto *model = saved.mlh_Head->mln_Succ ? reinterpret_cast<struct TextPara *>(saved.mlh_Head) : nullptr;
        LONG ok = 0;
        switch (type) {
        case SECT_TOC: ok = toc_BuildSection(&wc, model); break;
        case SECT_OUTLINE: ok = outl_BuildSection(&wc, model); break;
        default: ok = toi_BuildSection(&wc, model); break;
        }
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

void Generate(benchmark::State &state, WORD type) {
    Document &d = Doc();
    for (auto _ : state) d.Regenerate(type);
}

void Relayout(benchmark::State &state, WORD type) {
    Document &d = Doc();
    d.Regenerate(type);
    struct te *te = d.Select(type);
    for (auto _ : state) benchmark::DoNotOptimize(tei_Rebuild(te));
}

void BM_Contents(benchmark::State &s) { Generate(s, SECT_TOC); }
void BM_ContentsLayout(benchmark::State &s) { Relayout(s, SECT_TOC); }
void BM_Outline(benchmark::State &s) { Generate(s, SECT_OUTLINE); }
void BM_OutlineLayout(benchmark::State &s) { Relayout(s, SECT_OUTLINE); }
void BM_Illustrations(benchmark::State &s) { Generate(s, SECT_TOI); }
void BM_IllustrationsLayout(benchmark::State &s) { Relayout(s, SECT_TOI); }

BENCHMARK(BM_Contents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentsLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlineLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Illustrations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IllustrationsLayout)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// the walk over the titled objects, through the object layer's seam: the benchmark's 300
APTR walk(struct CTAppData *, APTR cursor, struct IllustrationRec *out) {
    const size_t next = cursor ? size_t(reinterpret_cast<IPTR>(cursor)) : 0;
    if (next >= g_objects.size()) return nullptr;
    *out = g_objects[next];
    return reinterpret_cast<APTR>(IPTR(next + 1));
}
} // namespace

int main(int argc, char **argv) {
    gob_SetIllustrationSeam(walk);
    for (const char *kind : {"Contents", "Outline", "Illustrations"})
        sb_bench::NoGoal(std::string("BM_") + kind, "real_ms", "at most 2 x the layout alone of the same text",
                         std::string("BM_") + kind + "Layout");
    return sb_bench::Run(argc, argv, nullptr, [] {
        delete g_doc;   // before the runtime goes
        g_doc = nullptr;
        Shutdown();
    });
}
