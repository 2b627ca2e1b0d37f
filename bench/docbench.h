// The document benchmarks' document: 100,000 words in 2,000 three-run paragraphs (some 200 pages) as a file at
// kPath, the same words as plain text, and a window's data with the settings a new window has.
#pragma once

#include "textview.h"

#include "../fileio/tests/docfile.h"
#include "fileio/docread.h"
#include "fileio/plaintext.h"
#include "prefs/prefs.h"
#include "app/shared.h"
#include "sections/sections.h"
#include "plat/dos.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace doc_bench {

using namespace doc_test;


constexpr const char *kPath = "T:bench.sb";
// makeFiles cuts each paragraph into runs of 20, 10 and 20 words, which must add up to
// kWordsPerPara or the word numbering would repeat or skip between paragraphs.
constexpr int kParas = 2000, kWordsPerPara = 50;

// Picks each word from its running number in the whole document, so the text is the same in each
// run and pieces of a paragraph join up. w * 7 alone gives only 0 or 7 modulo 14; w / 13 brings in
// the other words. For para 1, from 20, the first w is 70: (490 + 5) % 14 = 5, "over". Each word
// ends in a space, so pieces can be concatenated directly.
inline std::string words(int para, int from, int count) {
    static const char *const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dogs",
                                         "Scribora", "arranges", "paragraphs", "into", "justified", "lines"};
    std::string s;
    for (int i = 0; i < count; i++) {
        const int w = para * kWordsPerPara + from + i;
        s += kWords[(w * 7 + w / 13) % 14];
        s += ' ';
    }
    return s;
}

// the document file, and the same words as plain text (a carriage return after each paragraph)
inline void makeFiles(std::string &plain) {
    Chunks c{Dinf(), Fdta("Vera Sans.font", 0, "FONTS:"), Marker("TBDY")};
    for (int p = 0; p < kParas; p++) {
        const std::string a = words(p, 0, 20), b = words(p, 20, 10), d = words(p, 30, 20);
        // The middle run differs in its last field, which sets it apart from its neighbours.
        for (const Chunk &x : Para({{a, 0, 12}, {b, 0, 12, 0, 1}, {d, 0, 12}})) c.push_back(x);
        plain += a + b + d + '\r';
    }
    const Bytes file = Form(c);
    BPTR f = Open(reinterpret_cast<CONST_STRPTR>(kPath), MODE_NEWFILE);
    if (!f) std::abort();
    Write(f, const_cast<uint8_t *>(file.data()), LONG(file.size()));
    Close(f);
}

// Needs the runtime booted first, which plainText() does along with writing the file that DocPath
// names.
struct Doc {
    struct WinContext wc;
    struct CTAppData *ad;
    Doc() {
        std::memset(&wc, 0, sizeof wc);
        ad = new CTAppData();
        std::memset(ad, 0, sizeof *ad);
        wc.wc_Data = ad;
        wc.wc_VisibleHeight = 800;
        // the program's default page, section, paragraph and character settings, as a new window has them
        auto *shared = static_cast<struct AppShared *>(std::calloc(1, sizeof(struct AppShared)));
        prf_PresetPrefs(shared);
        const struct PrefArea &a = shared->as_Prefs;
        struct DocPrefsArea &p = ad->ad_Prefs;
        p.dp_PgePrefs = a.as_PgePrefs;
        p.dp_SectPrefs = a.as_SectPrefs;
        p.dp_ParPrefs = a.as_ParPrefs;
        p.dp_TypePrefs = a.as_TypePrefs;
        p.dp_DispPrefs = a.as_DispPrefs;
        p.dp_DocPrefs = a.as_DocPrefs;
        p.dp_AsciiPrefs = a.as_AsciiPrefs;
        prf_FreePrefs(shared);
        std::free(shared);
        // A zeroed list header is not a valid empty list: its head must point at its own tail node
        // before anything walks it.
        for (struct PrefList *l : lists()) NewList(reinterpret_cast<struct List *>(&l->pl_List));
        ctf_InitDefaultSans(&wc);
        InitDataStream(&wc.wc_GUI.gui_Pool, &ad->ad_FontDefs);
        sect_InitList(ad);
        if (!sect_Create(&wc, SECT_MAIN, 0, nullptr, nullptr)) std::abort();
        std::strcpy(ad->DocPath, kPath);
    }
    // Sections go first, while the lists and fonts still exist; the pool goes after the streams,
    // as ad_FontDefs was set up on it, and ad last, since the lists lie inside it.
    ~Doc() {
        sect_Delete(ad, SECTDEL_ALL, nullptr);
        for (struct PrefList *l : lists()) prf_FreePrefList(l);
        ctf_CloseFonts(ad);
        FreeDataStream(&ad->ad_FontDefs);
        FreeDataStream(&ad->ad_DocFonts);
        FreeDataStream(&ad->ad_FontChanges);
        FreeMemPool(&wc.wc_GUI.gui_Pool);
        delete ad;
    }
    // Shared by constructor and destructor, so that what is initialised is also freed; a list
    // added to the document belongs here too.
    std::vector<struct PrefList *> lists() {
        struct DocPrefsArea &p = ad->ad_Prefs;
        return {&p.dp_StylePrefs, &p.dp_IdxStylePrefs, &p.dp_TofCStylePrefs, &p.dp_OLStylePrefs,
                &p.dp_FNStylePrefs, &p.dp_BibStylePrefs, &p.dp_TofIStylePrefs, &p.dp_MacroPrefs, &p.dp_FontPrefs,
                &p.dp_RTFFontPrefs, &p.dp_ButtonStrips, &p.dp_ACList, &ad->ad_IndexLists[0], &ad->ad_IndexLists[1],
                &ad->ad_IndexLists[2], &ad->ad_GuideLists[0], &ad->ad_GuideLists[1]};
    }
    struct te *body() { return ad->ad_CurSection->sec_main; }
};

// The first call boots the runtime and writes the file; later calls find the string filled and
// return the same one.
inline std::string &plainText() {
    static std::string plain;
    if (plain.empty()) {
        bench_text::Boot();
        makeFiles(plain);
    }
    return plain;
}

} // namespace doc_bench
