// The character format conversions and the opening of a format's font, over a text edit with a real font
// table (the test kit's square font as font 0 and its italic variant as font 1).
#include "text_fixture.h"

#include "styles/formats.h"

#include "prefs/records.h"
#include "text/attrs.h"

#include "plat/reqscript.h"

#include <cstring>

namespace {

using txt_test::TextFixture;

class CharFormats : public TextFixture {
protected:
    void PrepareSysroot() override {
        TextFixture::PrepareSysroot();
        gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Other");
    }
    void SetUp() override {
        TextFixture::SetUp();
        struct FontName italic;
        std::memset(&italic, 0, sizeof italic);
        std::strcpy(italic.fn_Name, "Square Italic.font");
        std::strcpy(italic.fn_Path, "SYS:TestFonts/");
        ASSERT_TRUE(ctf_AddDocFont(&wc_, &italic));
        te_ = MakeTE();
        ASSERT_NE(te_, nullptr);
    }
    static struct TypePrefs Format() {
        struct TypePrefs t;
        std::memset(&t, 0, sizeof t);
        std::strcpy(t.tp_Font.fn_Name, "Square.font");
        t.tp_Size = 12, t.tp_Leading = 14, t.tp_Width = 100, t.tp_Oblique = -5;
        t.tp_Style = TAS_BOLD | TAS_ITALIC, t.tp_Script = 2, t.tp_Case = 1, t.tp_Colour = 3;
        return t;
    }
    static void Answer() { ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer easy \"\"\n  button 0\nend\n"))); }
    struct te *te_ = nullptr;
};

// The 22 bytes of a run: style byte 9, case and position in byte 10, the slant's low byte at 16, byte 17 0;
// italic picks the italic variant's id, a format without bold or italic keeps its own.
TEST_F(CharFormats, FormatToAttrGivesTheRunsBytes) {
    struct TypePrefs t = Format();
    t.tp_Style = TAS_ITALIC | TAS_UNDERLINE;
    struct TextAttr a;
    std::memset(&a, 0xAB, sizeof a);
    cf_FormatToAttr(te_, &t, &a);
    const UBYTE want[22] = {0, 0, 0, 0, 1, 0, 12, 0, 3, 0x11, 0x12, 0, 0, 0, 0, 0, 0xFB, 0, 100, 0, 14, 0};
    EXPECT_EQ(std::memcmp(&a, want, sizeof want), 0);
    t.tp_Style = TAS_STRIKE;
    cf_FormatToAttr(te_, &t, &a);
    EXPECT_EQ(a.FontID, 0);
    EXPECT_EQ(a.Style, TAS_STRIKE);
}

// Back from a run: every character field as it was, the name and path from the table, the id and the
// applied kinds untouched; a font id the table lacks gives the default font, nothing past the table read.
TEST_F(CharFormats, AttrToFormatReadsTheRunAndTheTable) {
    const struct TypePrefs t = Format();
    struct TextAttr a;
    cf_FormatToAttr(nullptr, &t, &a);
    struct TypePrefs back;
    std::memset(&back, 0x5A, sizeof back);
    cf_AttrToFormat(&a, te_, &back);
    EXPECT_STREQ(back.tp_Font.fn_Name, "Square.font");
    EXPECT_STREQ(back.tp_Font.fn_Path, "SYS:TestFonts/");
    EXPECT_EQ(back.tp_Font.fn_ID, 0x5A5A);
    EXPECT_EQ(back.tp_NotApplied, 0x5A5A);
    EXPECT_EQ(std::memcmp(&back.tp_Size, &t.tp_Size, 2 * 8), 0);   // size .. colour
    a.FontID = 77;
    cf_AttrToFormat(&a, te_, &back);
    EXPECT_STREQ(back.tp_Font.fn_Name, DOCFONT_DEFAULT);
    EXPECT_STREQ(back.tp_Font.fn_Path, "");
    a.FontID = 1;
    cf_AttrToFormat(&a, te_, &back);
    EXPECT_STREQ(back.tp_Font.fn_Name, "Square Italic.font");
}

TEST_F(CharFormats, ApplyOptionsToTheChangeMask) {
    struct Case {
        UWORD set;
        WORD mask;
    } const cases[] = {{0, 0},          {APPLY_ALL, 0x3DF},   {APPLY_TYPEFACE | APPLY_STYLE, 0x005},
                       {APPLY_COLOUR, 0x200}, {APPLY_SIZE, 0x002}, {APPLY_LEADING, 0x010}, {APPLY_WIDTH, 0x040},
                       {APPLY_OBLIQUE, 0x100}, {APPLY_POSITION, 0x008}, {APPLY_CASE, 0x080},
                       {0xFE00, 0}};   // bits past the nine kinds select nothing
    for (const Case &c : cases) {
        ad_->ad_ChangeMask = -1;
        EXPECT_EQ(cf_StyleFlagsToMask(ad_, c.set), c.mask) << c.set;
        EXPECT_EQ(ad_->ad_ChangeMask, c.mask);
    }
}

TEST_F(CharFormats, StyleBitsAndBoxes) {
    struct Case {
        UWORD style, boxes, back;
    } const cases[] = {{0, SBOX_PLAIN, 0},
                       {TAS_BOLD, SBOX_BOLD, TAS_BOLD},
                       {TAS_UNDERLINE | TAS_ITALIC, SBOX_ULINE | SBOX_ITALIC, TAS_UNDERLINE | TAS_ITALIC},
                       {TAS_DOUBLEULINE | TAS_BOLD | TAS_ITALIC, SBOX_DOUBLE | SBOX_BOLD | SBOX_ITALIC,
                        TAS_DOUBLEULINE | TAS_BOLD | TAS_ITALIC},
                       {TAS_STRIKE, SBOX_STRIKE, TAS_STRIKE},
                       {TAS_UNDERLINE | TAS_STRIKE, SBOX_ULINE, TAS_UNDERLINE},   // one line kind at most
                       {ULINE_SPELL | TAS_BOLD, SBOX_BOLD, TAS_BOLD}};            // the speller's marks are no style
    for (const Case &c : cases) {
        EXPECT_EQ(cf_StyleToButtons(c.style), c.boxes) << c.style;
        EXPECT_EQ(cf_ButtonsToStyle(c.boxes), c.back) << c.style;
    }
    EXPECT_EQ(cf_ButtonsToStyle(SBOX_PLAIN | SBOX_BOLD), TAS_BOLD);
}

// The four answers of the font check: a font of the table, one on disk that joins it with the next id (and
// a failing add told as no memory), one that cannot be opened, and a default font whatever its path.
TEST_F(CharFormats, OpenStyleFontOverTheFourAnswers) {
    struct TypePrefs t = Format();
    std::strcpy(t.tp_Font.fn_Name, "Square Italic.font");
    t.tp_Font.fn_ID = 9;
    EXPECT_TRUE(sty_OpenStyleFont(&wc_, ad_, &t));
    EXPECT_EQ(t.tp_Font.fn_ID, 1);

    std::strcpy(t.tp_Font.fn_Name, "Other.font");
    std::strcpy(t.tp_Font.fn_Path, "SYS:TestFonts/");
    {
        txt_test::StreamFailure full(170);
        Calls().Clear();
        Answer();
        EXPECT_FALSE(sty_OpenStyleFont(&wc_, ad_, &t));
        EXPECT_EQ(Calls().Count("ctm_NotEnufMemMsg"), 1u);
        EXPECT_EQ(ad_->ad_DocFontCount, 2);
    }
    EXPECT_TRUE(sty_OpenStyleFont(&wc_, ad_, &t));
    EXPECT_EQ(t.tp_Font.fn_ID, 2);
    EXPECT_EQ(ad_->ad_DocFontCount, 3);
    EXPECT_EQ(ctf_FindFont(ad_, reinterpret_cast<CONST_STRPTR>("Other.font")), 2);

    std::strcpy(t.tp_Font.fn_Name, "Nowhere.font");
    t.tp_Font.fn_ID = 5;
    Calls().Clear();
    Answer();
    EXPECT_FALSE(sty_OpenStyleFont(&wc_, ad_, &t));
    EXPECT_EQ(Calls().Count("crsec_CantOpenMsg"), 1u);
    EXPECT_EQ(t.tp_Font.fn_ID, 5);
    EXPECT_EQ(ad_->ad_DocFontCount, 3);

    // any other answer below 0 (an id past what a word holds) stores nothing and is no failure
    struct FontName odd = {};
    std::strcpy(odd.fn_Name, "Odd.font");
    odd.fn_ID = 0x9000;
    ASSERT_TRUE(AppendDataStream(&ad_->ad_DocFonts, &odd, sizeof odd));
    std::strcpy(t.tp_Font.fn_Name, "Odd.font");
    t.tp_Font.fn_ID = 5;
    EXPECT_TRUE(sty_OpenStyleFont(&wc_, ad_, &t));
    EXPECT_EQ(t.tp_Font.fn_ID, 5);
    ad_->ad_DocFonts.DataLength -= sizeof odd;

    // a factory style's built-in name opens the face it stands for
    std::strcpy(t.tp_Font.fn_Name, "QuorSerif");
    t.tp_Font.fn_Path[0] = 0;
    EXPECT_TRUE(sty_OpenStyleFont(&wc_, ad_, &t));
    EXPECT_STREQ(t.tp_Font.fn_Name, "Vera Serif.font");
    EXPECT_EQ(t.tp_Font.fn_ID, 3);

    std::strcpy(t.tp_Font.fn_Name, "vera sans.font");
    std::strcpy(t.tp_Font.fn_Path, "Work:");
    EXPECT_TRUE(sty_OpenStyleFont(&wc_, ad_, &t));
    EXPECT_EQ(t.tp_Font.fn_ID, 0);
    EXPECT_STREQ(t.tp_Font.fn_Path, "");
}

} // namespace
