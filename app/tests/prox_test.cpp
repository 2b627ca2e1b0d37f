// The speller engine record and the hyphenation set-up of a window.
#include "window_fixture.h"

#include "app/bases.h"
#include "app/prox.h"
#include "plat/sbspell.h"
#include "plat/stubs/sbspell.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

class Prox : public win_test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        for (int i = 0; i < 3; ++i) {
            tes_[i] = std::make_unique<te>();
            std::memset(tes_[i].get(), 0, sizeof(te));
            ad_->ad_TextEdits[i] = tes_[i].get();
        }
        ad_->ad_Prefs.dp_HyPrefs.hy_On = 1;   // the defaults: on, mode 0, engine started
        ad_->ad_Prefs.dp_HyPrefs.hy_Memory = 0;
        ad_->ad_Prefs.dp_HyPrefs.hy_Method = 0;
    }
    std::vector<int> Bytes() const {
        return {tes_[0]->teHyphInit, tes_[1]->teHyphInit, tes_[2]->teHyphInit};
    }
    std::unique_ptr<te> tes_[3];
};

TEST_F(Prox, DefaultsMakeTheRecordAndStartHyphenation) {
    const IPTR blocks = MEMPOOL_LIVE_BLOCKS(&wc_.wc_GUI.gui_Pool);
    ctm_InitProx(&wc_, ad_.get());
    ASSERT_NE(ad_->ad_SpellEngine, nullptr);
    EXPECT_EQ(ad_->ad_SpellEngine->se_Pool, &wc_.wc_GUI.gui_Pool);
    EXPECT_EQ(ad_->ad_HyphActive, 1);
    EXPECT_EQ(Bytes(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(Debug().Contains("[Speller] top_init()"));
    EXPECT_TRUE(Debug().Contains("[Speller] sah_init()"));

    ctm_ExitSAHyph(&wc_, ad_.get());
    EXPECT_EQ(ad_->ad_HyphActive, 0);
    EXPECT_EQ(Bytes(), (std::vector<int>{1, 1, 1}));   // kept until the next start
    EXPECT_TRUE(Debug().Contains("[Speller] sah_exit()"));
    ctm_ExitProx(&wc_, ad_.get());
    EXPECT_EQ(ad_->ad_SpellEngine, nullptr);
    EXPECT_TRUE(Debug().Contains("[Speller] top_exit()"));
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&wc_.wc_GUI.gui_Pool), blocks);
}

TEST_F(Prox, TheDoNotStartByteAndHyphenationOff) {
    struct Case {
        const char *what;
        WORD on;
        UBYTE noStart;
    } cases[] = {{"do not start", 1, 1}, {"hyphenation off", 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Debug().Clear();
        ad_->ad_Prefs.dp_HyPrefs.hy_On = c.on;
        ad_->ad_Prefs.dp_HyPrefs.hy_Method = c.noStart;
        ctm_InitProx(&wc_, ad_.get());
        EXPECT_NE(ad_->ad_SpellEngine, nullptr);   // the window can still open
        EXPECT_EQ(ad_->ad_HyphActive, 0);
        EXPECT_EQ(Bytes(), (std::vector<int>{0, 0, 0}));
        EXPECT_FALSE(Debug().Contains("[Speller] sah_init()"));
        ctm_ExitProx(&wc_, ad_.get());
    }
}

// The patterns follow the document's language code: German for "de", American English for "none" and for a
// code without patterns of its own; a language whose file is missing is not hyphenated, and the window opens.
TEST_F(Prox, HyphenationPatternsOfTheDocumentsLanguage) {
    SbSpellBase = OpenLibrary(SBSPELL_NAME, 0);
    ASSERT_NE(SbSpellBase, nullptr);
    struct {
        const char *code;
        const char *points;   // of "paragraph": "pa-ra-graph" in German, "para-graph" in English
    } cases[] = {{"de", "2 4"}, {"none", "4"}, {"fr", "4"}, {"en_US", "4"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        std::memset(ad_->ad_Prefs.dp_SplPrefs.sp_Language, 0, 8);
        std::memcpy(ad_->ad_Prefs.dp_SplPrefs.sp_Language, c.code, std::strlen(c.code));
        ctm_InitProx(&wc_, ad_.get());
        ASSERT_NE(ad_->ad_SpellEngine, nullptr);
        EXPECT_EQ(ad_->ad_HyphActive, 1);
        APTR patterns = ad_->ad_SpellEngine->se_Words[0];
        std::string points = "none";
        if (patterns) {
            struct HyphBreak b[8];
            const LONG n = HyphWord(patterns, reinterpret_cast<CONST_STRPTR>("paragraph"), 9, 2, 3, b, 8);
            points.clear();
            for (LONG i = 0; i < n; ++i) points += (i ? " " : "") + std::to_string(b[i].hb_Keep);
        }
        EXPECT_EQ(points, c.points);
        ctm_ExitSAHyph(&wc_, ad_.get());
        EXPECT_EQ(ad_->ad_SpellEngine->se_Words[0], nullptr);
        ctm_ExitProx(&wc_, ad_.get());
    }
    // no patterns in the drawer: no error, nothing to split with
    struct SpellEngine engine {};
    EXPECT_EQ(sah_init(0, reinterpret_cast<CONST_STRPTR>("RAM:"), 1, &engine), 0);
    EXPECT_EQ(engine.se_Words[0], nullptr);
    CloseLibrary(SbSpellBase);
    SbSpellBase = nullptr;
}

} // namespace
