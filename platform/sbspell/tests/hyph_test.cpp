// sbspell.library's hyphenation: the English patterns of the sysroot on words whose syllables a dictionary
// gives, capitals and ISO-8859-1 letters, the call's minima over the file's, non-standard breaks of small
// pattern files of our own, and the hyphenation library's own word lists where ../shared/external has them.
#include "plat/dos.h"
#include "plat/sbspell.h"
#include "plat/stubs/sbspell.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct Library *SbSpellBase = nullptr;

namespace {

class Hyph : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SysrootFixture::SetUp());
        SbSpellBase = OpenLibrary(SBSPELL_NAME, 0);
        ASSERT_NE(SbSpellBase, nullptr);
    }
    void TearDown() override {
        for (APTR h : open_) HyphClose(h);
        if (SbSpellBase) CloseLibrary(SbSpellBase);
        SbSpellBase = nullptr;
        SysrootFixture::TearDown();
    }
    APTR Open(const std::string &path) {
        APTR h = HyphOpen(reinterpret_cast<CONST_STRPTR>(path.c_str()));
        if (h) open_.push_back(h);
        return h;
    }
    // A pattern file of the test's own, opened.
    APTR Patterns(const std::string &name, const std::string &text) {
        const std::string host = TmpDir() + "/" + name;
        std::ofstream(host, std::ios::binary) << text;
        char path[512];
        if (!rt_PlatformPath(host.c_str(), reinterpret_cast<STRPTR>(path), LONG(sizeof(path)))) return nullptr;
        return Open(path);
    }
    // The heads' lengths of a word's breaks ("4 7"), "-1" for a refusal; non-standard breaks as keep/cut/pre/post.
    static std::string Points(APTR h, const std::string &word, LONG left = 2, LONG right = 3) {
        struct HyphBreak b[HYPH_MAXWORD];
        const LONG n = HyphWord(h, reinterpret_cast<CONST_STRPTR>(word.data()), LONG(word.size()), left, right, b,
                                HYPH_MAXWORD);
        if (n < 0) return "-1";
        std::string out;
        for (LONG i = 0; i < n; ++i) {
            if (!out.empty()) out += ' ';
            out += std::to_string(b[i].hb_Keep);
            if (b[i].hb_Cut || b[i].hb_Pre[0] || b[i].hb_Post[0])
                out += "/" + std::to_string(b[i].hb_Cut) + "/" + b[i].hb_Pre + "/" + b[i].hb_Post;
        }
        return out;
    }
    std::vector<APTR> open_;
};

TEST_F(Hyph, EnglishPatternsAtDictionarySyllables) {
    APTR en = Open("PROGDIR:SBSpell/hyph_en_US.dic");
    ASSERT_NE(en, nullptr) << "the English patterns are missing from PROGDIR:SBSpell/ (scripts/bootstrap installs "
                              "hyphen-en-us)";
    struct {
        const char *word;
        const char *points;   // the dictionary's syllables within two letters before, three after
    } cases[] = {
        {"paragraph", "4"},            // para-graph
        {"dressmaking", "5 8"},        // dress-mak-ing
        {"tenderhearted", "3 6"},      // ten-der-heart-ed: "ed" is too short a tail
        {"Paragraph", "4"},            // capitals alike
        {"PARAGRAPH", "4"},
        {"r\xe9sum\xe9", "2"},         // ré-su-mé in ISO-8859-1
        {"prot\xe9g\xe9", "3"},        // pro-té-gé
        {"the", ""},
        {"some", ""},
        {"trial", ""},                 // tri-al: "al" too short
        {"across", ""},                // a-cross: "a" too short
        {"x", ""},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(Points(en, c.word), c.points) << c.word;
    EXPECT_EQ(Points(en, std::string(HYPH_MAXWORD + 1, 'a')), "-1");
    EXPECT_EQ(Points(nullptr, "paragraph"), "-1");
}

TEST_F(Hyph, TheCallsMinimaHoldWhateverTheFileSays) {
    APTR h = Patterns("any.dic", "ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\na1\n");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Points(h, "abababa", 2, 3), "3");
    EXPECT_EQ(Points(h, "abababa", 1, 1), "1 3 5");
}

TEST_F(Hyph, NonStandardBreaksInEitherSet) {
    // Schiffahrt: "Schiff-" + "fahrt" (the head one longer); Zucker: "Zuk-" + "ker" (a letter of it changed)
    const std::string pats = "f1f/ff=f,1,2\nc1k/k=,1,1\n";
    for (const char *set : {"ISO8859-1", "UTF-8"}) {
        APTR h = Patterns(std::string(set) + ".dic", std::string(set) + "\n" + pats);
        ASSERT_NE(h, nullptr) << set;
        EXPECT_EQ(Points(h, "Schiffahrt"), "4/2/ff/f") << set;
        EXPECT_EQ(Points(h, "zucker"), "2/1/k/") << set;
        EXPECT_EQ(Points(h, "\xe9zucker"), "3/1/k/") << set;   // positions in characters, not bytes
    }
}

TEST_F(Hyph, MissingOrForeignFile) {
    EXPECT_EQ(Open("PROGDIR:SBSpell/hyph_xx.dic"), nullptr);
    EXPECT_EQ(Open("PROGDIR:SBSpell"), nullptr);   // a drawer
    EXPECT_EQ(HyphOpen(nullptr), nullptr);
    HyphClose(nullptr);
}

// The patterns are read at the first word, not at the open: a file taken away before it leaves a handle that
// refuses, one taken away after it keeps its points; a handle never asked closes clean.
TEST_F(Hyph, PatternsReadAtTheFirstWord) {
    const std::string text = "ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\na1\n";
    APTR gone = Patterns("gone.dic", text), kept = Patterns("kept.dic", text);
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Points(kept, "abab", 1, 1), "1 3");
    ASSERT_EQ(std::remove((TmpDir() + "/gone.dic").c_str()), 0);
    ASSERT_EQ(std::remove((TmpDir() + "/kept.dic").c_str()), 0);
    EXPECT_EQ(Points(gone, "abab", 1, 1), "-1");
    EXPECT_EQ(Points(kept, "abab", 1, 1), "1 3");
    HyphClose(HyphOpen(reinterpret_cast<CONST_STRPTR>("PROGDIR:SBSpell/hyph_en_US.dic")));
}

// The hyphenation library's own English list: every word's points as its expected file has them (the file
// sets the same minima as the program).
TEST_F(Hyph, TheLibrarysOwnWordList) {
    std::string dir;
    for (const char *d : {SB_SOURCE_DIR "/../shared/external/hyphen/tests", SB_SOURCE_DIR "/../../shared/external/hyphen/tests"})
        if (std::ifstream(std::string(d) + "/base.pat")) dir = d;
    if (dir.empty()) GTEST_SKIP() << "../shared/external/hyphen is not there";
    std::ifstream pat(dir + "/base.pat", std::ios::binary);
    std::stringstream text;
    text << pat.rdbuf();
    APTR h = Patterns("base.dic", text.str());
    ASSERT_NE(h, nullptr);
    std::ifstream words(dir + "/base.word"), hyph(dir + "/base.hyph");
    std::string w, e;
    int checked = 0;
    while (std::getline(words, w) && std::getline(hyph, e)) {
        std::string expect;
        LONG chars = 0;
        for (char c : e) {
            if (c == '=') expect += (expect.empty() ? "" : " ") + std::to_string(chars);
            else ++chars;
        }
        EXPECT_EQ(Points(h, w), expect) << w;
        ++checked;
    }
    EXPECT_GT(checked, 4000);
}

} // namespace
