// Text fonts: cache sizes and keys, variants and siblings, built-in names, justification shares and hit
// testing, and the fonts that cannot be had.
#include "text_fixture.h"

using namespace txt_test;

class Fonts : public TextFixture {
protected:
    LONG Entries() const { return LONG(ad_->ad_FontDefs.DataLength / sizeof(struct FontDef)); }
    void AddFontRecord(const char *name, const char *path = "SYS:TestFonts/") {
        struct FontName rec;
        std::memset(&rec, 0, sizeof(rec));
        std::strcpy(rec.fn_Name, name);
        std::strcpy(rec.fn_Path, path);
        ASSERT_TRUE(ctf_AddDocFont(&wc_, &rec));
    }
};

TEST_F(Fonts, CacheSizes) {
    struct te *te = MakeTE();
    struct {
        UBYTE scriptCase;
        UBYTE mode;
        WORD micro;
    } cases[] = {{0x02, TAM_TEXT, 69}, {0x10, TAM_TEXT, 84}, {0x12, TAM_TEXT, 48}, {0x00, TAM_NUMBER, 69}, {0, 0, 120}};
    for (const auto &c : cases) {
        struct TextAttr a = MakeAttr({"x", 12, c.mode, c.scriptCase});
        struct FontDef *d = tf_FontForAttr(te, &a);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->micropoints, c.micro);
        EXPECT_NE(d->glyphforgespec, nullptr);
    }
}

TEST_F(Fonts, CacheKey) {
    struct te *te = MakeTE();
    struct TextAttr a = MakeAttr({"x", 12}), b = a;
    b.Color = 5;
    EXPECT_EQ(tf_FontForAttr(te, &a), tf_FontForAttr(te, &b));
    EXPECT_EQ(Entries(), 1);
    b = a;
    b.Width = 50;
    EXPECT_NE(tf_FontForAttr(te, &a), tf_FontForAttr(te, &b));
    b = a;
    b.Oblique = 6;
    tf_FontForAttr(te, &b);
    EXPECT_EQ(Entries(), 3);
    EXPECT_EQ(tf_CharWidth(tf_FontForAttr(te, &a), 'x'), 60);
}

TEST_F(Fonts, FontZeroThatCannotBeOpened) {
    // a file that is there but is no font: the search stops at it and the open fails
    gf_test::WriteFile(SysDir() + "/TestFonts/Bad.font", {1, 2, 3});
    std::strcpy(reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data)->fn_Name, "Bad.font");
    struct te *te = MakeTE();
    struct TextAttr a = MakeAttr({"x", 12});
    struct FontDef *d = tf_FontForAttr(te, &a);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(tf_CharWidth(d, 'x'), 0);
    // text in it is laid out with widths 0 and checks clean
    AddText(te, "abc def", 0, 12);
    ASSERT_TRUE(tei_Relayout(te));
    ASSERT_EQ(Lines(te).size(), 1u);
    EXPECT_EQ(Lines(te)[0]->tlBytes, 7);
    EXPECT_EQ(Lines(te)[0]->tlMps, Lines(te)[0]->tlXOff2);
    MakeCurrent(te);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Fonts, CacheThatCannotGrow) {
    struct te *te = MakeTE();
    struct TextAttr a = MakeAttr({"x", 12}), b = MakeAttr({"x", 14});
    {
        // empty: there is no first entry to fall back on
        StreamFailure fail(170);
        EXPECT_EQ(tf_FontForAttr(te, &a), nullptr);
    }
    struct FontDef *first = tf_FontForAttr(te, &a);
    ASSERT_NE(first, nullptr);
    StreamFailure fail(170);
    EXPECT_EQ(tf_FontForAttr(te, &b), first);   // the first entry serves
    EXPECT_EQ(Entries(), 1);
}

TEST_F(Fonts, NameVariants) {
    struct te *te = MakeTE();
    struct {
        const char *name;
        WORD variant;
    } cases[] = {{"Vera Sans Bold Italic.font", 3}, {"MyBold.font", 1}, {"Bolder.font", 0}, {"Italics.font", 0},
                 {"Italic.font", 2}, {"Gothic_BoldItalic", 3}, {"Vera Sans.font", 0}};
    for (const auto &c : cases) {
        struct FontName rec;
        std::memset(&rec, 0, sizeof(rec));
        std::strcpy(rec.fn_Name, c.name);
        EXPECT_EQ(tf_FontNameVariant(te, 0, &rec), c.variant) << c.name;
    }
    EXPECT_EQ(tf_FontNameVariant(te, 99, nullptr), -1);
}

TEST_F(Fonts, StyleChanges) {
    const WORD table[5][4] = {{1, 1, 3, 3}, {0, 0, 2, 2}, {2, 3, 2, 3}, {0, 1, 0, 1}, {0, 0, 0, 0}};
    for (WORD c = 0; c < 5; ++c)
        for (WORD v = 0; v < 4; ++v) EXPECT_EQ(tf_ApplyStyleChange(v, c), table[c][v]);
    EXPECT_EQ(tf_ApplyStyleChange(2, 9), 2);
}

TEST_F(Fonts, Siblings) {
    struct te *te = MakeTE();
    gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Sq Bold");
    gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Sq Italic");
    gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Sq Bold Italic");
    gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Gothic_Italic");
    AddFontRecord("Sq.font");                       // id 1
    AddFontRecord("Gothic");                        // id 2: one of the program's own fonts
    const WORD bold = tf_VariantFontId(te, 1, FONTV_BOLD, 0);
    ASSERT_GE(bold, 0);
    EXPECT_STREQ(tf_FindFontName(te, bold)->fn_Name, "Sq Bold.font");
    EXPECT_EQ(tf_VariantFontId(te, 1, FONTV_BOLD, 0), bold);   // found in the table now
    const WORD gi = tf_VariantFontId(te, 2, FONTV_ITALIC, 0);
    ASSERT_GE(gi, 0);
    EXPECT_STREQ(tf_FindFontName(te, gi)->fn_Name, "Gothic_Italic.font");
    // from the bold face: strip on gives the italic face, strip off the bold italic one
    const WORD si = tf_VariantFontId(te, bold, FONTV_ITALIC, 1);
    const WORD sbi = tf_VariantFontId(te, bold, FONTV_ITALIC, 0);
    ASSERT_GE(si, 0);
    ASSERT_GE(sbi, 0);
    EXPECT_STREQ(tf_FindFontName(te, si)->fn_Name, "Sq Italic.font");
    EXPECT_STREQ(tf_FindFontName(te, sbi)->fn_Name, "Sq Bold Italic.font");
    // no such file: -1, nothing added
    const UWORD count = ad_->ad_DocFontCount;
    EXPECT_EQ(tf_VariantFontId(te, 2, FONTV_BOLD, 0), -1);
    EXPECT_EQ(ad_->ad_DocFontCount, count);
}

TEST_F(Fonts, BuiltinNames) {
    struct {
        const char *in, *out;
        BOOL mapped;
    } cases[] = {
        {"QuorSans_BoldItalic", "Vera Sans Bold Italic.font", TRUE},
        {"QuorSans_Bold", "Vera Sans Bold.font", TRUE},
        {"quorsans_italic", "Vera Sans Italic.font", TRUE},
        {"QuorSans", "Vera Sans.font", TRUE},
        {"quorserif_Italic", "Vera Serif.font", TRUE},
        {"QuorSerif_BoldItalic", "Vera Serif Bold.font", TRUE},
        {"QuorSerif", "Vera Serif.font", TRUE},
        {"QuorSans_Wide", "Vera Sans.font", TRUE},   // unknown suffix: the plain family
        {"Times.font", "Times.font", FALSE},
    };
    for (const auto &c : cases) {
        char name[46];
        std::strcpy(name, c.in);
        EXPECT_EQ(tf_MapBuiltinFont(name, sizeof(name)), c.mapped) << c.in;
        EXPECT_STREQ(name, c.out);
    }
    char small[10] = "QuorSans";
    tf_MapBuiltinFont(small, sizeof(small));
    EXPECT_EQ(std::strlen(small), 9u);   // never past the buffer
}

TEST_F(Fonts, JustifiedWidthsAndHits) {
    struct te *te = MakeTE();
    struct TextPara *p = AddText(te, "ab cd ef gh more", TPF_JUSTIFY | TPF_SINGLE, 12);
    struct TextLine line{};
    line.tlPara = p;
    line.tlBytes = 12;      // "ab cd ef gh " of a longer paragraph
    line.tlSpaces = 3;
    line.tlMps = 10;
    // blanks get 4, 4 and 2 extra units
    EXPECT_EQ(tf_LineTextWidth(te, &line, reinterpret_cast<CONST_STRPTR>(TP_TEXT(p)), 3), 3 * 60 + 4);
    EXPECT_EQ(tf_LineTextWidth(te, &line, reinterpret_cast<CONST_STRPTR>(TP_TEXT(p)), 6), 6 * 60 + 8);
    EXPECT_EQ(tf_LineTextWidth(te, &line, reinterpret_cast<CONST_STRPTR>(TP_TEXT(p)), 9), 9 * 60 + 10);
    EXPECT_EQ(tf_LineTextWidth(te, &line, reinterpret_cast<CONST_STRPTR>(TP_TEXT(p)), 11), 11 * 60 + 10);
    // hit testing: the middle of a character counts it, just left of it does not
    line.tlSpaces = 0;
    EXPECT_EQ(tf_LineCharsAtX(te, 30, &line), 1);
    EXPECT_EQ(tf_LineCharsAtX(te, 29, &line), 0);
    EXPECT_EQ(tf_LineCharsAtX(te, 90, &line), 2);
}

TEST_F(Fonts, FontPathSearch) {
    struct te *te = MakeTE();
    char path[256];
    // the font's own directory first
    ASSERT_NE(tf_FontPath(te, 0, reinterpret_cast<STRPTR>(path), 0), nullptr);
    EXPECT_STREQ(path, "SYS:TestFonts/Square.font");
    // a file in FONTS: under a trailing part of a directory that does not exist
    AddFontRecord("Vera Sans Bold.font", "Work:Fonts/Sub/");
    tf_FontPath(te, 1, reinterpret_cast<STRPTR>(path), 0);
    EXPECT_STREQ(path, "FONTS:Vera Sans Bold.font");
    // found nowhere: the default font
    AddFontRecord("Missing.font", "Work:Fonts/Sub/");
    tf_FontPath(te, 2, reinterpret_cast<STRPTR>(path), 0);
    EXPECT_STREQ(path, "FONTS:Vera Sans.font");
    EXPECT_EQ(tf_FontPath(te, 77, reinterpret_cast<STRPTR>(path), 0), nullptr);
}

// A small-caps run is the first text of a fresh cache: the capitals' size joins the cache after the run's own
// and may move it, so the run's font is found again before it is measured (the sanitizer sees a stale one).
TEST_F(Fonts, ASmallCapsRunFirstInTheCacheIsMeasuredOnLiveEntries) {
    struct te *te = MakeTE();
    for (int i = 0; i < 2; ++i) AddPara(te, {TRun{"Small Caps", UWORD(14 + i), TAM_TEXT, 0x10}}, TPF_LEFT | TPF_SINGLE);
    ASSERT_TRUE(tei_Relayout(te));
    EXPECT_EQ(Check(), 0);
    EXPECT_GE(Entries(), 4);
}
