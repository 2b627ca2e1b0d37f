// The selection as a FORM FTXT, byte for byte: the header, the fonts used, the styles, the paragraphs with their
// formats, tab stops and runs, and a line feed after every paragraph but the last for other readers.
#include "fileio/clipboard.h"

#include "clipbytes.h"
#include "edit_fixture.h"
#include "../fuzz/memiff.h"

#include "prefs/records.h"
#include "prefs/prefs.h"
#include "plat/stubs/qvshell.h"
#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace clip_test;

class ClipWrite : public txt_test::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        Prepare();
        ad_->ad_CurTE = te_;
        struct FontName f;
        std::memset(&f, 0, sizeof f);
        std::strcpy(f.fn_Name, "Second.font");
        std::strcpy(f.fn_Path, "FONTS:");
        f.fn_ID = 1;
        AppendDataStream(&ad_->ad_DocFonts, &f, sizeof f);
        NewList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_StylePrefs.pl_List));
        NewList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_IdxStylePrefs.pl_List));
    }
    void TearDown() override {
        FreeNodeList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_StylePrefs.pl_List));
        FreeNodeList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_IdxStylePrefs.pl_List));
        EditFixture::TearDown();
    }
    std::string Write(LONG *err = nullptr) {
        MemIFF m;
        struct IFFHandle *iff = m.open(IFFF_WRITE);
        EXPECT_NE(iff, nullptr);
        if (!iff) return "";
        const LONG e = ftxt_WriteSelection(&wc_, iff);
        MemIFF::close(iff);
        if (err) *err = e;
        return std::string(m.bytes.begin(), m.bytes.end());
    }
    static std::string Fonts(bool second) {
        return vlfi(second ? 2 : 1) + vlfd("Square.font", 0, "SYS:TestFonts/") +
               (second ? vlfd("Second.font", 1, "FONTS:") : "");
    }
    void AddStyle(struct PrefList *list, UBYTE number, const char *name) {
        struct Node *n = AllocNode(NEWSTYLE_NODE_PAYLOAD);
        ASSERT_NE(n, nullptr);
        auto *s = reinterpret_cast<struct NewStyle *>(n->ln_Name);
        s->ns_Number = number;
        std::strcpy(s->ns_Name, name);
        AddTail(reinterpret_cast<struct List *>(&list->pl_List), n);
        ++list->pl_Count;
    }
};

// Inside one paragraph: one VLRL, no VLEN, font 0 always written, no line feed after the only paragraph.
TEST_F(ClipWrite, ASelectionInsideOneParagraph) {
    AddPara(te_, {{"ab"}, {"cdef", 24}});
    Layout();
    Select(0, 1, 0, 4);
    EXPECT_EQ(Write(), form(vlch(1) + Fonts(false) + vlrl(0, 0, 0) + run("b") + run("cd", Attr{2, 0, 24})));
    // the marks are gone again
    for (const struct FontName &f : {reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data)[0],
                                     reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data)[1]})
        EXPECT_GE(WORD(f.fn_ID), 0);
}

// Two paragraphs with a second font, a tab stop, a bold run and a marker; the line feed after the first
// paragraph's last CHRS is outside its run's length. An empty paragraph in between writes VLAT 0 and "\n".
TEST_F(ClipWrite, ParagraphsWithFontsTabsAndAMarker) {
    struct TextPara *p0 = AddPara(te_, {{"one "}, {"bold", 20, TAM_TEXT, 0, 1}});
    TA_ARRAY(p0)[1].Style = TAS_BOLD;
    p0->tpLeft = 360;
    p0->tpFirst = -120;
    AddTab(p0, TABK_RIGHT, 1440);
    AddText(te_, "");
    AddPara(te_, {{"two"}, {"*", 20, TAM_NUMBER}, {" end"}});
    TA_ARRAY(Paras(te_)[2])[1].Offset = 1;
    // the marker's text travels with it
    struct PrefList *notes = &ad_->ad_IndexLists[1];
    prf_InitPrefList(notes);
    struct Node *note = AllocNode(5);
    std::memcpy(note->ln_Name, "note", 5);
    AddTail(reinterpret_cast<struct List *>(&notes->pl_List), note);
    notes->pl_Count = 1;
    Layout();
    Select(0, 0, 2, 5);
    Attr bold{4, 1, 20, 0, TAS_BOLD};
    Attr marker{1, 0, 20, 0, 0, 0, TAM_NUMBER, 1};
    const std::string written = Write();
    prf_FreePrefList(notes);
    const std::string want =
        form(vlch(3) + Fonts(true) + chunk("VLEN", std::string("note\0\0", 6)) + vlrl(360, 0, -120) + vltb(TABK_RIGHT, 1440) + run("one ") + vlat(bold) +
             chrs("bold\n") + vlrl(0, 0, 0) + vlat(Attr{}) + chrs("\n") + vlrl(0, 0, 0) + run("two") +
             vlat(marker) + chrs("*") + run(" ", Attr{1}));
    EXPECT_EQ(written, want);
}

// Where the covered runs start and end, and how many characters of the first and last they cover.
TEST_F(ClipWrite, SelRunsTable) {
    AddPara(te_, {{"abc"}, {"def", 24}, {"gh"}});
    AddText(te_, "");
    AddPara(te_, {{"xy"}, {"z", 24}});
    AddText(te_, "last");
    Layout();
    auto para = [&](int i) { return Paras(te_)[size_t(i)]; };
    struct Case {
        const char *what;
        int p1;
        LONG o1;
        int p2;
        LONG o2;
        int para;
        LONG first, count, firstCount, lastCount;
    } const cases[] = {
        {"start at a run's end goes to the next run", 0, 3, 0, 7, 0, 1, 2, 3, 1},
        {"both ends in one run", 0, 4, 0, 6, 0, 1, 1, 2, 2},
        {"the end at offset 0 covers nothing of the first run", 0, 1, 3, 0, 3, 0, 1, 0, 0},
        {"an empty paragraph in the middle", 0, 1, 3, 0, 1, 0, 1, 0, 0},
        {"a middle paragraph whole", 0, 1, 3, 2, 2, 0, 2, 2, 1},
        {"a start at the paragraph's end keeps its last run", 0, 8, 2, 1, 0, 2, 1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.p1, c.o1, c.p2, c.o2);
        struct TextAttr *runs = nullptr;
        LONG fc = -1, lc = -1;
        const LONG n = ftxt_SelRuns(&te_->te_CaretFrom, &te_->te_CaretTo, para(c.para), &runs, &fc, &lc);
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(runs - TA_ARRAY(para(c.para)), c.first);
        EXPECT_EQ(fc, c.firstCount);
        EXPECT_EQ(lc, c.lastCount);
    }
}

// Styles: each used style once, found by number in the section's list; an Index section's styles keep their
// numbers (base 101); a style below its group's base is never written (nor marked outside the set).
TEST_F(ClipWrite, StylesOfTheCopiedParagraphs) {
    AddStyle(&ad_->ad_Prefs.dp_StylePrefs, 3, "Heading");
    AddStyle(&ad_->ad_Prefs.dp_IdxStylePrefs, 102, "Index 1");
    AddStyle(&ad_->ad_Prefs.dp_IdxStylePrefs, 5, "Stray");
    AddText(te_, "a")->tpStyleId = 3;
    AddText(te_, "b")->tpStyleId = 3;
    AddText(te_, "c")->tpStyleId = 7;   // no such style: nothing written
    Layout();
    Select(0, 0, 2, 1);
    std::string out = Write();
    auto count = [&](const std::string &id) {
        size_t n = 0;
        for (size_t i = out.find(id); i != std::string::npos; i = out.find(id, i + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("VLSD"), 1u);
    const size_t at = out.find("VLSD");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(be32(280), out.substr(at + 4, 4));
    EXPECT_EQ(out.substr(at + 8 + 246, 8), std::string("Heading\0", 8));
    EXPECT_EQ(UBYTE(out[at + 8 + 266]), 3);

    sec_.sec_Type = 8;
    for (struct TextPara *p : Paras(te_)) p->tpStyleId = 102;
    Paras(te_)[2]->tpStyleId = 5;   // below the index group's base
    out = Write();
    EXPECT_EQ(count("VLSD"), 1u);
    EXPECT_EQ(UBYTE(out[out.find("VLSD") + 8 + 266]), 102);
    EXPECT_NE(out.find(vlch(3, 8)), std::string::npos);
    EXPECT_NE(out.find(vlrl(0, 0, 0, TPF_LEFT | TPF_SINGLE, 102)), std::string::npos);
}

// An insertion point is not copied: the writer refuses and unit 0 keeps the clip it had.
TEST_F(ClipWrite, AnInsertionPointIsNotCopied) {
    AddText(te_, "abc");
    Layout();
    ASSERT_FALSE(ftxt_CopyToClip(&wc_, reinterpret_cast<CONST_STRPTR>("kept")));
    Caret(0, 1);
    LONG err = 0;
    Write(&err);
    EXPECT_EQ(err, IFFERR_WRITE);
    EXPECT_TRUE(ftxt_CopyToClip(&wc_, nullptr));
    BPTR f = Open(reinterpret_cast<CONST_STRPTR>("CLIPS:0"), MODE_OLDFILE);
    ASSERT_NE(f, 0u);
    char buf[64] = {0};
    const LONG n = Read(f, buf, sizeof buf);
    Close(f);
    EXPECT_EQ(std::string(buf, size_t(n > 0 ? n : 0)), form(chrs("kept")));
}

} // namespace
