// The generated sections' tests: a drawing window fixture with the document's page settings, the factory
// style lists and options, the built-in texts (requesters), sections made through the section list, and
// paragraphs written with a style number; a generation is the section list's rebuilding of the current
// section, and the dump shows each paragraph as "text|style" (tabs as '>').
#pragma once

#include "../../text/tests/draw_fixture.h"
#include "../../text/tests/edit_fixture.h"

#include "sections/generate.h"
#include "sections/sections.h"
#include "sections/datetime.h"

#include "app/loc.h"
#include "app/loctables.h"
#include "app/shared.h"
#include "app/window.h"
#include "objects/illustration.h"
#include "prefs/prefs.h"
#include "text/tdraw.h"

#include "plat/reqscript.h"

#include <memory>
#include <string>
#include <vector>

namespace gen_test {

using Expected = std::vector<std::string>;

using txt_test::TRun;

// what the illustration walk of the page views hands out while a test runs (illustration_double.cpp)
extern std::vector<struct IllustrationRec> g_illustrations;

// One paragraph for Make or Add; the style number ends up in tpStyleId, which Dump shows after the
// bar.
struct Heading {
    std::string text;   // '>' becomes a tab run
    UBYTE style;
    UWORD flags = 0;
};

// A test fills sections with Make, rebuilds the current one with Generate and compares Dump with
// the expected list. The window context points into this object's own members, so they must last
// until TearDown is through.
class GenFixture : public txt_test::DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        shared_ = std::make_unique<AppShared>();
        std::memset(shared_.get(), 0, sizeof(AppShared));
        loc_OpenCatalogs(shared_.get(), nullptr);
        std::memset(&app_, 0, sizeof app_);
        // The semaphore is set up after the memset, which would wipe it.
        InitSemaphore(&app_.sa_Lock);
        app_.sa_Shared = shared_.get();
        app_.sa_AppStrings = AppStrings;
        app_.sa_AppStrings2 = ShellTexts;
        std::strcpy(app_.sa_ProgName, "Scribora");
        wc_.wc_App = &app_;
        wc_.wc_Kind = 1;
        struct DocPrefsArea &p = ad_->ad_Prefs;
        p.dp_PgePrefs.pg_Width = 6120;
        p.dp_PgePrefs.pg_Height = 7920;
        p.dp_PgePrefs.pg_Pages = 1;
        p.dp_DocPrefs.dp_TabInterval = 360;
        ad_->ad_DisplayScale[0] = ad_->ad_DisplayScale[1] = 72;
        const WORD view[4] = {4, 30, 603, 409};
        std::memcpy(ad_->ad_ViewRect, view, sizeof view);
        // The loop variable is a reference, so every section type gets these same settings in the
        // document itself.
        for (struct SectionPrefs &s : p.dp_SectPrefs.sp_Sect) s = {720, 720, 720, 720, 0, 0, 1, 180, 1, 0, 0, 0, ""};
        // The style lists filled here are freed one by one in TearDown; a list added here needs
        // its place there too.
        prf_defStylePrefs(&p.dp_StylePrefs);
        prf_defIdxStylePrefs(&p.dp_IdxStylePrefs);
        prf_defTofCStylePrefs(&p.dp_TofCStylePrefs);
        prf_defOLStylePrefs(&p.dp_OLStylePrefs);
        prf_defFNStylePrefs(&p.dp_FNStylePrefs);
        prf_defBibStylePrefs(&p.dp_BibStylePrefs);
        prf_defTofIStylePrefs(&p.dp_TofIStylePrefs);
        prf_defTOCPrefs(&p.dp_TOCPrefs);
        prf_defTOIPrefs(&p.dp_TOIPrefs);
        prf_defOutlinePrefs(&p.dp_OutlinePrefs);
        prf_defBibPrefs(&p.dp_BibPrefs);
        prf_InitPrefList(&ad_->ad_IndexLists[2]);
        vs_ = {};
        hs_ = {};
        wc_.wc_VScroller = &vs_;
        wc_.wc_HScroller = &hs_;
        sect_InitList(ad_);
        g_illustrations.clear();
    }
    void TearDown() override {
        // An answer still waiting means a requester the test expected never opened. The script is
        // then cleared so that the answer cannot reach the next test.
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "answers left over";
        rt_ReqScriptClear();
        g_illustrations.clear();
        // The sections go first, while the style lists, the catalogs and the base fixture's
        // document still exist.
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        struct DocPrefsArea &p = ad_->ad_Prefs;
        for (struct PrefList *l : {&p.dp_StylePrefs, &p.dp_IdxStylePrefs, &p.dp_TofCStylePrefs, &p.dp_OLStylePrefs,
                                   &p.dp_FNStylePrefs, &p.dp_BibStylePrefs, &p.dp_TofIStylePrefs, &ad_->ad_IndexLists[2]})
            prf_FreePrefList(l);
        loc_CloseCatalogs(shared_.get());
        DrawFixture::TearDown();
    }

    // A failed ASSERT returns from this function only; the calling test runs on, though it is
    // marked as failed.
    void Script(const std::string &text) { ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(text.c_str()))); }

    // A section of the type (made current) whose body holds these paragraphs, laid out.
    struct Section *Make(WORD type, WORD number, const std::vector<Heading> &paras = {}) {
        struct Section *sec = sect_Create(&wc_, type, number, nullptr, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the check is followed by
        // a plain return.
        EXPECT_NE(sec, nullptr);
        if (!sec) return nullptr;
        struct te *te = sec->sec_main;
        // The paragraphs the new section came with are dropped, so that it holds just the given
        // ones.
        tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
        for (const Heading &h : paras) Add(te, h);
        // The body is never left without a paragraph: an empty list gives one empty paragraph.
        if (paras.empty()) AddText(te, "");
        EXPECT_TRUE(tei_Relayout(te));
        // The caret holds pointers to a paragraph and a line, so it is set anew once the new ones
        // exist and are laid out.
        tcr_InitCaret(te);
        return sec;
    }
    // Cuts the text at each '>': "a>b" gives the runs "a", a tab and "b". A '>' can therefore not
    // be written as an ordinary character.
    struct TextPara *Add(struct te *te, const Heading &h) {
        std::vector<TRun> runs;
        std::string cur;
        for (char c : h.text) {
            if (c != '>') {
                cur += c;
                continue;
            }
            if (!cur.empty()) runs.push_back(TRun{cur});
            cur.clear();
            runs.push_back(TRun{"\t", 20, TAM_TAB});
        }
        // Text left after the last tab becomes the final run. "a>" gets no empty run at its end,
        // but an empty text gets one, so a paragraph has at least one run.
        if (!cur.empty() || runs.empty()) runs.push_back(TRun{cur});
        struct TextPara *p = AddPara(te, runs, h.flags);
        p->tpStyleId = h.style;
        return p;
    }

    // The current section rebuilt by the section list (its failure shown when report is set).
    LONG Generate(WORD report = 0) { return sect_Regenerate(&wc_, ad_, report); }
    void Relayout() { EXPECT_TRUE(tei_Relayout(ad_->ad_CurSection->sec_main)); }

    // The length comes from TP_CHARS, not from a terminator. Tabs turn back into '>', so results
    // read like the headings they were made from.
    static std::string Text(struct TextPara *p) {
        std::string s(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
        for (char &c : s)
            if (c == '\t') c = '>';
        return s;
    }
    // A paragraph "a", tab, "b" in style 3 comes out as "a>b|3".
    Expected Dump() {
        std::vector<std::string> v;
        for (struct TextPara *p : Paras(ad_->ad_CurSection->sec_main)) v.push_back(Text(p) + "|" + std::to_string(p->tpStyleId));
        return v;
    }
    std::vector<struct TextPara *> Body() { return Paras(ad_->ad_CurSection->sec_main); }
    // runs as "len:mode"
    static std::string Runs(struct TextPara *p) {
        std::string s;
        for (LONG i = 0; i < TA_COUNT(p); ++i)
            s += (i ? " " : "") + std::to_string(TA_ARRAY(p)[i].Len) + ":" + std::to_string(TA_ARRAY(p)[i].Mode);
        return s;
    }
    // Each stop is written as kind/leader@position, with blanks between: kind 1, leader 0 at 360
    // gives "1/0@360". No stops give an empty string.
    static std::string Tabs(struct TextPara *p) {
        std::string s;
        for (LONG i = 0; i < TS_COUNT(p); ++i) {
            const struct TabStop &t = TS_ARRAY(p)[i];
            s += (i ? " " : "") + std::to_string(t.ts_Kind) + "/" + std::to_string(t.ts_Leader) + "@" +
                 std::to_string(t.ts_Pos);
        }
        return s;
    }
    // The count of live blocks in the window's pool; taken before and after a call, it shows
    // whether the call left any behind.
    IPTR Live() { return MEMPOOL_LIVE_BLOCKS(&wc_.wc_GUI.gui_Pool); }

    std::unique_ptr<AppShared> shared_;
    struct ShellApp app_;
    struct ShellScroller vs_, hs_;
};

} // namespace gen_test
