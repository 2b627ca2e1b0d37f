// Line fitting with the square font: 20-point characters are 100 units wide, so every break is exact.
#include "text_fixture.h"

#include "app/bases.h"
#include "app/prox.h"
#include "plat/dos.h"
#include "plat/sbspell.h"
#include "plat/stubs/sbspell.h"

#include <fstream>

using namespace txt_test;

namespace {

// A column of the given width from the left page edge: a page of that width without margins.
Geometry Column(WORD width) {
    Geometry g;
    g.pageWidth = width;
    g.left = g.right = 0;
    return g;
}

} // namespace

class Fit : public TextFixture {
protected:
    // Fits one line of the paragraph from offset, the previous line given or none.
    struct TextLine FitOne(struct te *te, struct TextPara *p, LONG off = 0, struct TextLine *prev = nullptr,
                           WORD *answer = nullptr) {
        struct TextLine line{};
        struct FitState fs{};
        fs.fsPara = p;
        fs.fsLine = &line;
        fs.fsPrevLine = prev;
        fs.fsOffset = off;
        fs.fsRemaining = TP_CHARS(p) - off;
        fs.fsY = 720;
        const WORD r = ti_FitLineWP(te, &fs);
        if (answer) *answer = r;
        consumed_ = fs.fsConsumed;
        return line;
    }
    LONG consumed_ = 0;
};

TEST_F(Fit, WordsAndTrailingBlank) {
    struct te *te = MakeTE(Column(999));   // the line is right - left + 1 = 1000 wide
    struct TextPara *p = AddText(te, "aaa bbb cccccc");
    struct TextLine l1 = FitOne(te, p);
    EXPECT_EQ(l1.tlXOff2, 1000);
    EXPECT_EQ(l1.tlBytes, 8);
    EXPECT_EQ(l1.tlSpaces, 1);
    EXPECT_EQ(l1.tlSpChrs, 1);
    EXPECT_EQ(l1.tlSpMps, 100);
    EXPECT_EQ(l1.tlMps, 300);
    EXPECT_EQ(l1.tlLineHt, 240);
    struct TextLine l2 = FitOne(te, p, 8, &l1);
    EXPECT_EQ(l2.tlBytes, 6);
    EXPECT_EQ(l2.tlMps, 400);
    EXPECT_EQ(consumed_, 6);
}

TEST_F(Fit, EmptyParagraphAndNoRuns) {
    struct te *te = MakeTE(Column(999));
    struct TextPara *p = AddPara(te, {{"", 12}});
    struct TextLine l = FitOne(te, p);
    EXPECT_EQ(l.tlBytes, 0);
    EXPECT_EQ(l.tlMps, l.tlXOff2);
    EXPECT_EQ(l.tlLineHt, 144);
    struct TextPara *none = AddPara(te, {});
    WORD answer = 1;
    FitOne(te, none, 0, nullptr, &answer);
    EXPECT_EQ(answer, 0);
}

TEST_F(Fit, LongWordsAndNarrowColumns) {
    struct {
        WORD column;
        const char *text;
        WORD bytes;
    } cases[] = {
        {999, "abcdefghijkl", 10},   // broken between characters
        {49, "abcdef", 1},           // narrower than a character: one per line
        {999, "ab                    ", 22},   // trailing blanks never overflow
    };
    for (const auto &c : cases) {
        struct te *te = MakeTE(Column(c.column));
        struct TextPara *p = AddText(te, c.text);
        struct TextLine l = FitOne(te, p);
        EXPECT_EQ(l.tlBytes, c.bytes) << c.text;
    }
}

TEST_F(Fit, RightTab) {
    struct te *te = MakeTE(Column(1999));
    struct TextPara *p = AddPara(te, {{"x"}, {"\t", 20, TAM_TAB}, {"ab"}});
    AddTab(p, TABK_RIGHT, 600);
    struct TextLine l = FitOne(te, p);
    EXPECT_EQ(TA_ARRAY(p)[1].Offset, 300);
    EXPECT_EQ(l.tlBytes, 4);
    EXPECT_EQ(l.tlMps, 2000 - 600);

    struct TextPara *q = AddPara(te, {{"x"}, {"\t", 20, TAM_TAB}, {"abcdefgh"}});
    AddTab(q, TABK_RIGHT, 600);
    struct TextLine m = FitOne(te, q);
    EXPECT_EQ(TA_ARRAY(q)[1].Offset, 0);
    EXPECT_EQ(m.tlMps, 2000 - (100 + 500 + 300));   // the overshoot is charged to the line
}

TEST_F(Fit, DecimalTab) {
    for (WORD mark : {0, 1}) {
        ad_->ad_Prefs.dp_DocPrefs.dp_Decimal = mark;
        struct te *te = MakeTE(Column(1999));
        struct TextPara *p = AddPara(te, {{"\t", 20, TAM_TAB}, {"3,25"}});
        AddTab(p, TABK_DECIMAL, 1000);
        FitOne(te, p);
        // comma: "3" ends at the stop; period: all four characters end there
        EXPECT_EQ(TA_ARRAY(p)[0].Offset, mark == 1 ? 900 : 600) << mark;
    }
}

TEST_F(Fit, DefaultTabs) {
    struct {
        LONG indent;
        LONG expected;
    } cases[] = {{360, 360}, {359, 1}};   // reached at 360 goes to 720, at 359 to 360
    for (const auto &c : cases) {
        struct te *te = MakeTE(Column(4000));
        struct TextPara *p = AddPara(te, {{"\t", 20, TAM_TAB}, {"a"}});
        p->tpFirst = c.indent;
        FitOne(te, p);
        EXPECT_EQ(TA_ARRAY(p)[0].Offset, c.expected) << c.indent;
    }
}

TEST_F(Fit, LineHeightFromLargestRun) {
    struct te *te = MakeTE(Column(999));
    // a 14-point superscript run in 12-point text: the line is as high as 14 points
    struct TextPara *p = AddPara(te, {{"ab", 12}, {"cd", 14, TAM_TEXT, 0x02}, {"ef", 12}});
    EXPECT_EQ(FitOne(te, p).tlLineHt, 168);
    // only one character of it reaches the line: 12 points
    struct te *narrow = MakeTE(Column(60 * 2 + 70 + 5));
    struct TextPara *q = AddPara(narrow, {{"ab", 12}, {"cdcd", 14}});
    struct TextLine l = FitOne(narrow, q);
    EXPECT_EQ(l.tlBytes, 3);
    EXPECT_EQ(l.tlLineHt, 144);
}

TEST_F(Fit, VariableSpacingUsesLeading) {
    struct te *te = MakeTE(Column(999));
    struct TextPara *p = AddText(te, "ab", TPF_LEFT | TPF_VARIABLE, 20);
    TA_ARRAY(p)[0].Leading = 30;
    EXPECT_EQ(FitOne(te, p).tlLineHt, 300);
}

class Hyphen : public Fit {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Fit::SetUp());
        SbSpellBase = OpenLibrary(SBSPELL_NAME, 0);
        ASSERT_NE(SbSpellBase, nullptr);
        english_.se_Words[0] = HyphOpen(reinterpret_cast<CONST_STRPTR>("PROGDIR:SBSpell/hyph_en_US.dic"));
        ASSERT_NE(english_.se_Words[0], nullptr) << "the English hyphenation patterns are missing (scripts/bootstrap)";
    }
    void TearDown() override {
        for (struct SpellEngine *e : {&english_, &own_})
            if (e->se_Words[0]) HyphClose(e->se_Words[0]);
        if (SbSpellBase) CloseLibrary(SbSpellBase);
        SbSpellBase = nullptr;
        Fit::TearDown();
    }
    // Patterns of the test's own: written to a file and opened into their own engine record.
    struct SpellEngine *OwnPatterns(const std::string &text) {
        const std::string host = TmpDir() + "/own.dic";
        std::ofstream(host, std::ios::binary) << text;
        char path[512];
        EXPECT_TRUE(rt_PlatformPath(host.c_str(), reinterpret_cast<STRPTR>(path), LONG(sizeof(path))));
        own_.se_Words[0] = HyphOpen(reinterpret_cast<CONST_STRPTR>(path));
        EXPECT_NE(own_.se_Words[0], nullptr);
        return &own_;
    }
    struct te *HyphTE(WORD width, struct SpellEngine *engine) {
        struct te *te = MakeTE(Column(width));
        te->teHyphInit = 1;
        te->te_HyphRec = engine;
        return te;
    }
    // The previous line: fitted from "xx " with the given free room; this line starts with the word.
    struct TextLine Prev(struct TextPara *p, WORD mps, WORD bytes) {
        struct TextLine prev{};
        prev.tlPara = p;
        prev.tlBytes = bytes;
        prev.tlMps = mps;
        prev.tlSpaces = 0;
        prev.tlSpChrs = 1;
        prev.tlSpMps = 100;
        return prev;
    }
    // The head that the line after "xx " pulls up of the word, given the previous line's room.
    std::string Head(struct SpellEngine *engine, const std::string &word, WORD room) {
        struct te *te = HyphTE(9999, engine);
        struct TextPara *p = AddText(te, "xx " + word, TPF_LEFT | TPF_SINGLE | TPF_HYPHEN);
        p->tpHotZone = 0;
        struct TextLine prev = Prev(p, WORD(room + 100), 3);
        FitOne(te, p, 3, &prev);
        return word.substr(0, size_t(prev.tlHyChrs));
    }
    struct SpellEngine english_ {}, own_ {};
};

// Each character and the hyphen are 100 wide, so a head of n letters needs a room of (n + 1) * 100.
TEST_F(Hyphen, HeadsAtLegalPointsOnly) {
    struct {
        const char *word;
        WORD room;
        const char *head;   // by the dictionary's syllables, two letters before the break, three after
    } cases[] = {
        {"paragraph", 9000, "para"},             // para-graph
        {"paragraph", 400, ""},                  // "para-" is 500 wide
        {"dressmaking", 9000, "dressmak"},       // dress-mak-ing
        {"dressmaking", 800, "dress"},
        {"tenderhearted", 9000, "tender"},       // ten-der-heart-ed: "ed" is too short a tail
        {"tenderhearted", 500, "ten"},
        {"Paragraph", 9000, "Para"},
        {"PARAGRAPH", 9000, "PARA"},
        {"paragraph.", 9000, "para"},            // the full stop is no part of the word
        {"paragraph's", 9000, "para"},           // the possessive goes with the tail
        {"don't", 9000, ""},
        {"the", 9000, ""},
        {"some", 9000, ""},
        {"into", 9000, ""},
        {"trial", 9000, ""},                     // tri-al: "al" too short
        {"first", 9000, ""},
        {"across", 9000, ""},                    // a-cross: "a" too short
        {"paragraph2", 9000, ""},                // a word with a digit is not split
        {"mp3player", 9000, ""},
        {"r\xe9sum\xe9", 9000, "r\xe9"},          // ré-su-mé in ISO-8859-1
        {"prot\xe9g\xe9", 9000, "pro"},           // pro-té-gé
    };
    for (const auto &c : cases) EXPECT_EQ(Head(&english_, c.word, c.room), c.head) << c.word << " in " << c.room;
}

TEST_F(Hyphen, NoPatternsNoSplit) {
    struct SpellEngine none {};
    EXPECT_EQ(Head(&none, "paragraph", 9000), "");
    EXPECT_EQ(Head(nullptr, "paragraph", 9000), "");
}

TEST_F(Hyphen, TriesShrinkToTheNextLegalPoint) {
    // a break after every letter: the heads of "abcdefg" are "abcd" and "ab" (three letters stay after)
    struct SpellEngine *every = OwnPatterns("ISO8859-1\na1\nb1\nc1\nd1\ne1\nf1\ng1\n");
    struct {
        WORD room;
        WORD moved;
    } cases[] = {{700, 4}, {500, 4}, {400, 2}, {300, 2}, {250, 0}};
    for (const auto &c : cases) {
        struct te *te = HyphTE(999, every);
        struct TextPara *p = AddText(te, "xx abcdefg", TPF_LEFT | TPF_SINGLE | TPF_HYPHEN);
        p->tpHotZone = 0;
        struct TextLine prev = Prev(p, WORD(c.room + 100), 3);
        struct TextLine l = FitOne(te, p, 3, &prev);
        EXPECT_EQ(prev.tlHyChrs, c.moved) << c.room;
        EXPECT_EQ(l.tlDataOff, 3 + c.moved) << c.room;
        if (c.moved) {
            EXPECT_EQ(prev.tlHyMps, (c.moved + 1) * 100);   // with the hyphen
            EXPECT_EQ(prev.tlBytes, 3 + c.moved);
            EXPECT_EQ(consumed_, c.moved + l.tlBytes);
        }
    }
}

// Non-standard breaks of the patterns give the split kinds, in any language: "Schiff-" and "fahrt" (kind 2,
// the head one letter longer), "Zuk-" and "ker" (kind 1, its last letter changed).
TEST_F(Hyphen, NonStandardBreaksGiveTheSplitKinds) {
    struct SpellEngine *own = OwnPatterns("ISO8859-1\nf1f/ff=f,1,2\nc1k/k=,1,1\n");
    struct {
        const char *word;
        WORD chars, kind;
        UBYTE added;
        WORD width;
    } cases[] = {{"Schiffahrt", 5, 2, 'f', 700}, {"Zucker", 3, 1, 'k', 400}};
    for (const auto &c : cases) {
        struct te *te = HyphTE(9999, own);
        struct TextPara *p = AddText(te, std::string("xx ") + c.word, TPF_LEFT | TPF_SINGLE | TPF_HYPHEN);
        p->tpHotZone = 0;
        struct TextLine prev = Prev(p, 3000, 3);
        struct TextLine l = FitOne(te, p, 3, &prev);
        EXPECT_EQ(prev.tlHyChrs, c.chars) << c.word;
        EXPECT_EQ(prev.tlHyKind, c.kind) << c.word;
        EXPECT_EQ(prev.tlHyChar, c.added) << c.word;
        EXPECT_EQ(prev.tlHyMps, c.width) << c.word;
        EXPECT_EQ(l.tlDataOff, 3 + c.chars) << c.word;
    }
}

TEST_F(Hyphen, LimitsAndMethod) {
    struct {
        const char *word;
        UBYTE method;
        WORD hotZone;
        WORD moved;
    } cases[] = {
        {"paragraph", 0, 0, 4},
        {"paragraph", 2, 0, 4},
        {"paragraph", 1, 0, 0},                   // method 1 never hyphenates
        {"counterrevolutionary", 0, 0, 17},       // 20 characters: coun-ter-rev-o-lu-tion-ar-y
        {"institutionalization", 0, 0, 16},       // 20: in-sti-tu-tion-al-i-za-tion
        {"institutionalizations", 0, 0, 0},       // 21 characters
        {"paragraph", 0, 2900, 0},                // room not above the hot zone
    };
    for (const auto &c : cases) {
        ad_->ad_Prefs.dp_HyPrefs.hy_Method = c.method;
        struct te *te = HyphTE(9999, &english_);
        struct TextPara *p = AddText(te, std::string("xx ") + c.word, TPF_LEFT | TPF_SINGLE | TPF_HYPHEN);
        p->tpHotZone = c.hotZone;
        struct TextLine prev = Prev(p, 3000, 3);
        FitOne(te, p, 3, &prev);
        EXPECT_EQ(prev.tlHyChrs, c.moved) << c.word << " method " << int(c.method);
    }
    // the start of a paragraph's first line is never split
    struct te *te = HyphTE(999, &english_);
    struct TextPara *p = AddText(te, "paragraph", TPF_LEFT | TPF_SINGLE | TPF_HYPHEN);
    struct TextLine prev = Prev(p, 3000, 0);
    FitOne(te, p, 0, &prev);
    EXPECT_EQ(prev.tlHyChrs, 0);
}

TEST_F(Hyphen, HeadGivenBackWhenItNoLongerSplits) {
    struct te *te = MakeTE(Column(999));
    te->teHyphInit = 1;
    struct TextPara *p = AddText(te, "xx ab", TPF_LEFT | TPF_SINGLE | TPF_HYPHEN);
    p->tpHotZone = 0;
    // the previous line holds "xx a" with "a-" as its head; now the word "ab" has 2 characters
    struct TextLine prev{};
    prev.tlPara = p;
    prev.tlBytes = 4;
    prev.tlHyChrs = 1;
    prev.tlHyMps = 200;
    prev.tlMps = 100;
    prev.tlSpaces = 1;
    prev.tlSpChrs = 1;
    prev.tlSpMps = 100;
    struct FitState fs{};
    struct TextLine line{};
    fs.fsPara = p;
    fs.fsLine = &line;
    fs.fsPrevLine = &prev;
    fs.fsOffset = 4;
    fs.fsRemaining = 1;
    // k = 1 + 1 = 2 characters: fewer than 3, so nothing is split and nothing given back
    EXPECT_EQ(ti_FitLineWP(te, &fs), 1);
    EXPECT_EQ(prev.tlHyChrs, 1);
}

TEST_F(Fit, CentreTab) {
    struct te *te = MakeTE(Column(1999));
    // "ab" (200) centred on a stop at 1000: its half goes left of the stop
    struct TextPara *p = AddPara(te, {{"\t", 20, TAM_TAB}, {"ab"}});
    AddTab(p, TABK_CENTER, 1000);
    FitOne(te, p);
    EXPECT_EQ(TA_ARRAY(p)[0].Offset, 900);
}

TEST_F(Fit, SecondLeftTabMovesWithItsWord) {
    struct te *te = MakeTE(Column(999));
    // stops at 200 and 500: "a" tab "b" tab "cccccccc" does not fit after the second tab
    struct TextPara *p = AddPara(te, {{"a"}, {"\t", 20, TAM_TAB}, {"b"}, {"\t", 20, TAM_TAB}, {"cccccccc"}});
    AddTab(p, TABK_LEFT, 200);
    AddTab(p, TABK_LEFT, 500);
    struct TextLine l = FitOne(te, p);
    EXPECT_EQ(l.tlBytes, 3);   // "a", the first tab and "b": the second tab goes down with the word
}
