// Arranging sections on a large document: 50 main sections, each with a text of 40 endnote markers (2,000
// endnotes and their texts), the first main section moved last (the order record made, applied and freed)
// on every iteration, as the Arrange Sections command does after its requester.
#include "textview.h"

#include "sections/endnotes.h"
#include "sections/sections.h"
#include "sections/sord.h"
#include "sections/ptab.h"
#include "sections/section.h"

#include "prefs/prefs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace bench_text;

const int kMains = 50;
const int kNotesPerMain = 40;

struct Document : bench_text::SectionWindow {

    Document() {
        sect_InitList(ad);
        prf_InitPrefList(en_List(ad));
        LONG number = 1;
        for (int m = 0; m < kMains; ++m) {
            struct Section *sec = sect_Create(&wc, SECT_MAIN, WORD(m), nullptr, nullptr);
            if (!sec) {
                std::fprintf(stderr, "bench: no section\n");
                std::abort();
            }
            std::snprintf(sec->sec_Name, sizeof sec->sec_Name, "Part %d", m + 1);
            struct te *te = sec->sec_main;
            tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
            // a paragraph of words with a marker after each of its 40 sentences
            std::string text;
            for (int k = 0; k < kNotesPerMain; ++k) text += "A sentence that ends with a note*";
            struct TextPara *para = AddParagraph(te, text, 12);
            para->tpAttrs.DataLength = 0;
            struct TextAttr words;
            std::memset(&words, 0, sizeof words);
            words.FSize = 12;
            words.Width = 100;
            words.Leading = 12;
            for (int k = 0; k < kNotesPerMain; ++k) {
                struct TextAttr a = words;
                a.Len = 32;
                AppendDataStream(&para->tpAttrs, &a, sizeof a);
                a.Len = 1;
                a.Mode = TAM_NUMBER;
                a.Offset = number;
                AppendDataStream(&para->tpAttrs, &a, sizeof a);
                const std::string note = "The text of endnote " + std::to_string(number++);
                struct Node *n = AllocNode(ULONG(note.size() + 1));
                if (!n) {
                    std::fprintf(stderr, "bench: no endnote text\n");
                    std::abort();
                }
                std::memcpy(n->ln_Name, note.c_str(), note.size() + 1);
                AddTail(reinterpret_cast<struct List *>(&en_List(ad)->pl_List), n);
                ++en_List(ad)->pl_Count;
            }
            if (!tei_Relayout(te)) {
                std::fprintf(stderr, "bench: no layout\n");
                std::abort();
            }
            tcr_InitCaret(te);
        }
        sect_Select(ad, SECT_MAIN, 0, nullptr, -1);
    }
    ~Document() {
        sect_Delete(ad, SECTDEL_ALL, nullptr);
        prf_FreePrefList(en_List(ad));
    }
};

Document *g_doc = nullptr;

Document &Doc() {
    Boot();
    if (!g_doc) g_doc = new Document();
    return *g_doc;
}

// The first main section moved last: the order record made, changed as a drag leaves it, applied, freed.
void BM_ArrangeFirstLast(benchmark::State &state) {
    Document &d = Doc();
    for (auto _ : state) {
        struct SectionOrder *order = sord_Collect(d.ad);
        if (!order) {
            std::fprintf(stderr, "bench: no order record\n");
            std::abort();
        }
        AddTail(&order->so_Entries, RemHead(&order->so_Entries));
        sord_Apply(&d.wc, order);
        sord_Free(order);
    }
}

BENCHMARK(BM_ArrangeFirstLast)->Unit(benchmark::kMillisecond);

// The tab strip of a 1024 x 768 window: 40 sections, the current one 500 pages long (its body a single line on
// the last page), both rows shown.
struct StripWindow {
    struct WinContext wc;
    struct CTAppData *ad = nullptr;
    struct Screen *pub = nullptr;
    struct Window *win = nullptr;
    struct Section sections[40];
    struct te body;
    struct TextLine line;
    struct PageTabs *tabs = nullptr;

    StripWindow() {
        ad = bench_text::NewWindowData(wc, 768);
        OpenScreenWindow(1024, 768, pub, win);
        wc.wc_Window = win;
        ad->ad_Prefs.dp_PgePrefs.pg_Width = 6120;
        ad->ad_Prefs.dp_PgePrefs.pg_Height = 7920;
        ad->ad_DisplayScale[0] = ad->ad_DisplayScale[1] = 72;
        ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs = PTAB_SHOW_PAGES | PTAB_SHOW_SECTIONS;
        sect_InitList(ad);
        std::memset(sections, 0, sizeof sections);
        std::memset(&body, 0, sizeof body);
        std::memset(&line, 0, sizeof line);
        for (int i = 0; i < 40; ++i) {
            sections[i].sec_Type = SECT_MAIN;
            sections[i].sec_Number = WORD(i);
            std::snprintf(sections[i].sec_Name, sizeof sections[i].sec_Name, "Chapter %d of the book", i + 1);
            AddTail(&ad->ad_Sections, &sections[i].sec_Node);
        }
        body.te_PageHeight = 792;
        NewList(reinterpret_cast<struct List *>(&body.te_Lines));
        line.tlYOff = 499 * 792;
        AddTail(reinterpret_cast<struct List *>(&body.te_Lines), reinterpret_cast<struct Node *>(&line.tl_Node));
        sections[3].sec_main = &body;
        ad->ad_CurSectionIndex = 3;
        tabs = ptab_Create(&wc);
        if (!tabs) {
            std::fprintf(stderr, "bench: no tab strip\n");
            std::abort();
        }
        ad->ad_PageTabs = tabs;
        ptab_Refresh(&wc);
    }
    ~StripWindow() {
        ptab_Free(tabs);
        ad->ad_PageTabs = nullptr;
        CloseWindow(win);
        CloseScreen(pub);
        bench_text::FreeWindowData(wc, ad);
    }
};

StripWindow *g_strip = nullptr;

StripWindow &Strip() {
    Boot();
    if (!g_strip) g_strip = new StripWindow();
    return *g_strip;
}

// The whole strip laid out for the window's box and drawn, as after a resize.
void BM_StripLayoutAndDraw(benchmark::State &state) {
    StripWindow &s = Strip();
    for (auto _ : state) {
        struct WinBox box = {0, 0, 1023, 767};
        ptab_Layout(s.tabs, &box, 0);
        ptab_Draw(&s.wc);
    }
    state.counters["pages"] = s.tabs->pt_PageCount;
}

// A timer tick with the page count unchanged: the current page's tab looked up again.
void BM_StripTick(benchmark::State &state) {
    StripWindow &s = Strip();
    struct WinBox box = {0, 0, 1023, 767};
    ptab_Layout(s.tabs, &box, 0);
    for (auto _ : state) ptab_Relayout(&s.wc);
}

BENCHMARK(BM_StripLayoutAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripTick)->Unit(benchmark::kMicrosecond)->ComputeStatistics("p99", [](const std::vector<double> &v) {
    std::vector<double> s(v);
    std::sort(s.begin(), s.end());
    return s.empty() ? 0.0 : s[size_t(double(s.size() - 1) * 0.99)];
})->Repetitions(20);

} // namespace

int main(int argc, char **argv) {
    sb_bench::NoGoal("BM_ArrangeFirstLast", "real_ms", "under 50 ms for 50 sections of 2,000 endnotes");
    sb_bench::NoGoal("BM_StripLayoutAndDraw", "real_ms", "under 1 ms");
    sb_bench::NoGoal("BM_StripTick", "p99:real_ms", "p99 under 20 us, as the status line's tick");
    return sb_bench::Run(argc, argv, nullptr, [] {
        delete g_doc;   // before the runtime goes
        g_doc = nullptr;
        delete g_strip;
        g_strip = nullptr;
        Shutdown();
    });
}
