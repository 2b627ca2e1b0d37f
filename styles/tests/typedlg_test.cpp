// The Type Specs dialog by scripted answers: a record as it opens and as OK writes it, the style boxes' rules,
// the refused numbers, the font check on OK, the text at the caret, and Cancel.
#include "req_fixture.h"

#include "styles/formats.h"

#include "fileio/docfonts.h"
#include "prefs/records.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/glyphforge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

// ids: 3 Set Default, 4 name, 5 Select..., 6 colours, 7 the numbers (0 size, 1 leading, 2 width, 3 oblique),
// 8 style boxes, 9 position, 10 case, 12 Apply Options
class TypeSpecs : public req_test::ReqFixture {
protected:
    // a font the requester offers whose file is no outline font
    void PrepareSysroot() override {
        ReqFixture::PrepareSysroot();
        std::ofstream(OwnFontsDrawer() + "/Broken.font") << "not a font";
    }
    void SetUp() override {
        ReqFixture::SetUp();
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);
        ASSERT_NE(GlyphForgeBase, nullptr);
        ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
        for (int i = 0; i < 16; i++) std::snprintf(ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[i].ce_Name, 16, "Colour %d", i);
    }
    void TearDown() override {
        FreeDataStream(&ad_->ad_DocFonts);
        if (GlyphForgeBase) CloseLibrary(GlyphForgeBase);
        GlyphForgeBase = nullptr;
        ReqFixture::TearDown();
    }
    LONG Run(const std::string &steps, struct TypePrefs *target, WORD showApply = 1) {
        Script("answer modal \"Type Specs\"\n" + steps + "end\n");
        return cf_DoTypeSpecsDialog(&wc_, target, showApply);
    }
    static struct TypePrefs Record() {
        struct TypePrefs t;
        std::memset(&t, 0, sizeof t);
        std::strcpy(t.tp_Font.fn_Name, DOCFONT_DEFAULT);
        t.tp_Size = 12, t.tp_Leading = 14, t.tp_Width = 100, t.tp_Oblique = -5, t.tp_Style = TAS_BOLD;
        t.tp_Script = 2, t.tp_Case = 1, t.tp_Colour = 3;
        t.tp_NotApplied = UWORD(~(APPLY_SIZE | APPLY_STYLE) & APPLY_ALL);
        return t;
    }
    std::string Line(const char *id) {
        for (const std::string &l : DumpLines())
            if (l.find(std::string(id) + " ") != std::string::npos && l.find(std::string(id) + " ") < 8) return l;
        return "";
    }
};

// A record opens as it is: bold alone of the style boxes, Superscript, Small Caps, its colour and the kinds it
// applies; OK without a change gives back the same bytes; Cancel after changes leaves them.
TEST_F(TypeSpecs, ARecordOpensAsItIsAndComesBackTheSame) {
    struct TypePrefs rec = Record();
    const struct TypePrefs before = rec;
    EXPECT_EQ(Run("  dump\n  expect 8 value 16\n  expect 9 value 1\n  expect 10 value 1\n  expect 6 value 3\n"
                  "  expect 12 value 260\n  press ok\n", &rec), 0);
    EXPECT_NE(Line("3").find("hidden"), std::string::npos) << Dump();
    EXPECT_NE(Line("7").find("field 0 \"12\""), std::string::npos) << Line("7");
    EXPECT_NE(Line("7").find("\"-5\""), std::string::npos) << Line("7");
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);

    EXPECT_EQ(Run("  set 7.0 \"30\"\n  toggle 8 5 on\n  choose 9 2\n  click 6 7\n  press cancel\n", &rec), -1);
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);

    // the changes OK keeps: each field changed ticks its kind; the nine kinds alone are stored
    rec.tp_NotApplied = APPLY_ALL;
    EXPECT_EQ(Run("  set 7.0 \"30\"\n  set 7.3 \"20\"\n  toggle 8 5 on\n  choose 9 2\n  choose 10 2\n  click 6 7\n"
                  "  press ok\n", &rec), 0);
    EXPECT_EQ(rec.tp_Size, 30);
    EXPECT_EQ(rec.tp_Oblique, 20);
    EXPECT_EQ(rec.tp_Style, TAS_BOLD | TAS_ITALIC);
    EXPECT_EQ(rec.tp_Script, 1);   // Subscript
    EXPECT_EQ(rec.tp_Case, 2);
    EXPECT_EQ(rec.tp_Colour, 7);
    EXPECT_EQ(rec.tp_NotApplied,
              UWORD(APPLY_ALL & ~(APPLY_SIZE | APPLY_OBLIQUE | APPLY_STYLE | APPLY_POSITION | APPLY_CASE | APPLY_COLOUR)));
}

// Unset position, case and style open disabled on Normal and Plain, and OK stores 0; with the group not shown
// every kind is applied and the group is disabled.
TEST_F(TypeSpecs, UnsetKindsOpenDisabledAndStoreZero) {
    struct TypePrefs rec = Record();
    rec.tp_Script = rec.tp_Case = rec.tp_Style = 0xFFFF;
    rec.tp_NotApplied = 0x00F0;
    EXPECT_EQ(Run("  expect 8 disabled\n  expect 9 disabled\n  expect 10 disabled\n  expect 9 value 0\n"
                  "  expect 12 disabled\n  expect 12 value 511\n  press ok\n", &rec, 0), 0);
    EXPECT_EQ(rec.tp_Script, 0);
    EXPECT_EQ(rec.tp_Case, 0);
    EXPECT_EQ(rec.tp_Style, 0);
    EXPECT_EQ(rec.tp_NotApplied, 0);
}

// The style boxes: Plain alone clears the others, a line kind replaces another, bold and italic keep each
// other, the last box unticked ticks Plain; every click ticks Style.
TEST_F(TypeSpecs, TheStyleBoxesRules) {
    struct Case {
        UWORD style;
        const char *steps;
        LONG boxes;
    } const cases[] = {
        {TAS_BOLD | TAS_UNDERLINE, "  toggle 8 0 on\n", SBOX_PLAIN},
        {TAS_BOLD | TAS_UNDERLINE, "  toggle 8 2 on\n", SBOX_DOUBLE | SBOX_BOLD},
        {TAS_BOLD | TAS_UNDERLINE, "  toggle 8 5 on\n", SBOX_ULINE | SBOX_BOLD | SBOX_ITALIC},
        {TAS_BOLD | TAS_UNDERLINE, "  toggle 8 4 off\n", SBOX_ULINE},
        {TAS_BOLD | TAS_UNDERLINE, "  toggle 8 1 off\n", SBOX_BOLD},
        {TAS_BOLD, "  toggle 8 4 off\n", SBOX_PLAIN},
        {0, "  toggle 8 3 on\n", SBOX_STRIKE},
        {TAS_ITALIC | TAS_STRIKE, "  toggle 8 3 off\n  toggle 8 5 off\n", SBOX_PLAIN},
    };
    for (const Case &c : cases) {
        struct TypePrefs rec = Record();
        rec.tp_Style = c.style;
        rec.tp_NotApplied = APPLY_ALL;
        EXPECT_EQ(Run(std::string(c.steps) + "  expect 8 value " + std::to_string(c.boxes) + "\n  expect 12 value " +
                          std::to_string(APPLY_STYLE) + "\n  press ok\n", &rec), 0) << c.steps;
        EXPECT_EQ(rec.tp_Style, cf_ButtonsToStyle(UWORD(c.boxes))) << c.steps;
    }
}

// Numbers outside their limits are refused on OK with the amount check's message; the dialog stays open and
// the record keeps its bytes until a good value goes in.
TEST_F(TypeSpecs, NumbersOutsideTheirLimitsAreRefused) {
    struct Case {
        const char *field, *typed;
    } const cases[] = {{"7.0", "3"}, {"7.0", "361"}, {"7.1", "256"}, {"7.2", "3"}, {"7.3", "21"}, {"7.3", "-21"}};
    for (const Case &c : cases) {
        struct TypePrefs rec = Record();
        const struct TypePrefs before = rec;
        EXPECT_EQ(Run(std::string("  set ") + c.field + " \"" + c.typed + "\"\n  press ok\n  expect " + c.field +
                          " focus\n  press cancel\nend\nanswer message \"\"\n  button 0\n",
                      &rec), -1) << c.field << " " << c.typed;
        EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0) << c.field << " " << c.typed;
    }
    struct TypePrefs rec = Record();
    EXPECT_EQ(Run("  set 7.0 \"360\"\n  set 7.1 \"4\"\n  set 7.2 \"255\"\n  set 7.3 \"-20\"\n  press ok\n", &rec), 0);
    EXPECT_EQ(rec.tp_Size, 360);
    EXPECT_EQ(rec.tp_Leading, 4);
    EXPECT_EQ(rec.tp_Width, 255);
    EXPECT_EQ(rec.tp_Oblique, -20);
}

// A typed font on disk but not in the document joins the table on OK with the next id; one that does not
// open is refused with the cannot-open requester; the default font is id 0 with an empty path.
TEST_F(TypeSpecs, TheTypedFontIsCheckedAndAdded) {
    struct TypePrefs rec = Record();
    EXPECT_EQ(Run("  set 4 \"Nowhere.font\"\n  press ok\n  expect 4 focus\n  set 4 \"Vera Serif.font\"\n  press ok\n"
                  "end\nanswer easy \"\"\n  button 0\n",
                  &rec), 0);
    EXPECT_STREQ(rec.tp_Font.fn_Name, "Vera Serif.font");
    EXPECT_EQ(rec.tp_Font.fn_ID, 1);
    EXPECT_EQ(ad_->ad_DocFontCount, 2);
    EXPECT_EQ(rec.tp_NotApplied & APPLY_TYPEFACE, 0);
    std::strcpy(rec.tp_Font.fn_Path, "Work:");
    EXPECT_EQ(Run("  set 4 \"vera sans.font\"\n  press ok\n", &rec), 0);
    EXPECT_EQ(rec.tp_Font.fn_ID, 0);
    EXPECT_STREQ(rec.tp_Font.fn_Name, DOCFONT_DEFAULT);   // the table's name
    EXPECT_STREQ(rec.tp_Font.fn_Path, "");
}

// Select... takes the font requester's choice into the name and ticks Typeface; a font that does not open is
// told and changes nothing; a cancelled requester changes nothing.
TEST_F(TypeSpecs, SelectChoosesAFont) {
    struct TypePrefs rec = Record();
    rec.tp_NotApplied = APPLY_ALL;
    EXPECT_EQ(Run("  press 5 0\n  expect 4 text \"Vera Sans.font\"\n  press 5 0\n  expect 4 text \"Vera Sans.font\"\n"
                  "  expect 12 value 0\n  press 5 0\n  expect 4 text \"Vera Sans Bold.font\"\n  expect 12 value 1\n"
                  "  press ok\nend\n"
                  "answer font \"Select Font\"\n  font \"Broken\" 12\nend\nanswer easy \"\"\n  button 0\nend\n"
                  "answer font \"Select Font\"\n  cancel\nend\n"
                  "answer font \"Select Font\"\n  font \"Vera Sans Bold\" 12\n",
                  &rec), 0);
    EXPECT_STREQ(rec.tp_Font.fn_Name, "Vera Sans Bold.font");
    EXPECT_EQ(rec.tp_Font.fn_ID, 1);   // joined the document's fonts on OK
    EXPECT_EQ(rec.tp_NotApplied, APPLY_ALL & ~APPLY_TYPEFACE);
}

// The text at the caret: the pending run first; unchanged, no kind is applied; a size typed leaves the run and
// the mask of the size for the command, Set Default the format as the document's default.
TEST_F(TypeSpecs, TheTextAtTheCaret) {
    struct te te;
    std::memset(&te, 0, sizeof te);
    struct TextPara para;
    std::memset(&para, 0, sizeof para);
    te_InitParaStreams(&wc_.wc_GUI.gui_Pool, &para);
    struct TextAttr run = {};
    run.Len = 4, run.FSize = 18, run.Leading = 20, run.Width = 100, run.Style = TAS_UNDERLINE, run.ScriptCase = 0x21;
    ASSERT_TRUE(AppendDataStream(&para.tpAttrs, &run, sizeof run));
    ASSERT_TRUE(AppendDataStream(&para.tpData, "text", 4));
    te.te_CaretFrom.Para = te.te_CaretTo.Para = &para;
    te.te_CaretFrom.DataOff = 2;
    te.te_FontNames = &ad_->ad_DocFonts;
    te.te_Window = &wc_;
    ad_->ad_CurTE = &te;
    ad_->ad_ChangeMask = 0x7777;

    EXPECT_EQ(Run("  expect 3 shown\n  expect 7 text \"18\"\n  expect 8 value 2\n  expect 9 value 2\n"
                  "  expect 12 value 0\n  press ok\n", nullptr), 0);
    EXPECT_EQ(ad_->ad_ChangeMask, 0);
    EXPECT_EQ(ad_->ad_TypeSpecsAttr.FSize, 18);

    struct TextAttr pending = run;
    pending.FSize = 40;
    te.te_PendingPtr = &pending;
    EXPECT_EQ(Run("  expect 7 text \"40\"\n  set 7.0 \"24\"\n  toggle 3 0 on\n  press ok\n", nullptr), 0);
    EXPECT_EQ(ad_->ad_ChangeMask, 0x002);
    EXPECT_EQ(ad_->ad_TypeSpecsAttr.FSize, 24);
    EXPECT_EQ(ad_->ad_TypeSpecsAttr.Style, TAS_UNDERLINE);
    EXPECT_EQ(ad_->ad_TypeSpecsAttr.ScriptCase, 0x21);
    EXPECT_EQ(UWORD(ad_->ad_Prefs.dp_TypePrefs.tp_Size), 24);
    EXPECT_STREQ(ad_->ad_Prefs.dp_TypePrefs.tp_Font.fn_Name, DOCFONT_DEFAULT);

    const struct TextAttr kept = ad_->ad_TypeSpecsAttr;
    EXPECT_EQ(Run("  set 7.0 \"30\"\n  press cancel\n", nullptr), -1);
    EXPECT_EQ(ad_->ad_ChangeMask, 0x002);
    EXPECT_EQ(std::memcmp(&ad_->ad_TypeSpecsAttr, &kept, sizeof kept), 0);
    ad_->ad_CurTE = nullptr;
    FreeDataStream(&para.tpAttrs);
    FreeDataStream(&para.tpData);
    FreeDataStream(&para.tpTabs);
}

} // namespace
