// Clips read into a laid-out text edit: where the paragraphs go and which format each keeps, other programs'
// text, runs, endnotes and fields by the kind of text, styles, and damaged clips that change nothing.
#include "fileio/ftxtread.h"
#include "fileio/clipboard.h"

#include "clipbytes.h"
#include "edit_fixture.h"
#include "../fuzz/memiff.h"

#include "plat/reqscript.h"
#include "prefs/records.h"
#include "text/undo.h"

#include <gtest/gtest.h>

namespace {

using namespace clip_test;

std::string fonts() { return vlfi(1) + vlfd("Square.font", 0, "SYS:TestFonts/"); }
std::string cat(const std::string &forms) { return "CAT " + be32(uint32_t(4 + forms.size())) + "FTXT" + forms; }

class ClipRead : public txt_test::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        NewList(reinterpret_cast<struct List *>(&ad_->ad_IndexLists[1].pl_List));
        NewList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_StylePrefs.pl_List));
        NewList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_IdxStylePrefs.pl_List));
    }
    void TearDown() override {
        FreeNodeList(reinterpret_cast<struct List *>(&ad_->ad_IndexLists[1].pl_List));
        FreeNodeList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_StylePrefs.pl_List));
        FreeNodeList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_IdxStylePrefs.pl_List));
        EditFixture::TearDown();
    }
    // a fresh text of these paragraphs, laid out, current, the caret placed
    void Doc(std::initializer_list<const char *> texts, int para = 0, LONG off = 0) {
        for (struct te *t : tes_) tei_Dispose(t);
        tes_.clear();
        Prepare();
        ad_->ad_CurTE = te_;
        for (const char *t : texts) AddText(te_, t);
        Layout();
        Caret(para, off);
    }
    LONG Read(const std::string &bytes, ULONG flags = FTXT_CLIP) {
        MemIFF m;
        m.bytes.assign(bytes.begin(), bytes.end());
        struct IFFHandle *iff = m.open(IFFF_READ);
        EXPECT_NE(iff, nullptr);
        if (!iff) return -1000;
        const LONG err = ftxt_Read(&wc_, iff, flags);
        MemIFF::close(iff);
        return err;
    }
    std::vector<LONG> Lefts() {
        std::vector<LONG> v;
        for (auto *p : Paras(te_)) v.push_back(p->tpLeft);
        return v;
    }
    std::vector<LONG> TabCounts() {
        std::vector<LONG> v;
        for (auto *p : Paras(te_)) v.push_back(TS_COUNT(p));
        return v;
    }
    std::vector<std::string> Notes() {
        std::vector<std::string> v;
        for (struct MinNode *n = ad_->ad_IndexLists[1].pl_List.mlh_Head; n->mln_Succ; n = n->mln_Succ)
            v.push_back(reinterpret_cast<struct Node *>(n)->ln_Name);
        return v;
    }
    void AddNote(const char *text) {
        struct Node *n = AllocNode(ULONG(std::strlen(text) + 1));
        std::strcpy(n->ln_Name, text);
        AddTail(reinterpret_cast<struct List *>(&ad_->ad_IndexLists[1].pl_List), n);
        ++ad_->ad_IndexLists[1].pl_Count;
    }
    size_t Beeps() { return Debug().Count("intuition: DisplayBeep"); }

    // three paragraphs, each with its own left indent; the second has a tab stop
    static std::string ThreeParas() {
        return form(vlch(3) + fonts() + vlrl(100, 0, 0) + run("one") + vlrl(200, 0, 0) + vltb(TABK_LEFT, 720) +
                    run("two") + vlrl(300, 0, 0) + run("three"));
    }
};

// Where each clip paragraph goes and whose format it has: the first joins the caret's text in the target's
// format (unless that paragraph was empty), the middle ones keep theirs, the last one's format goes with the
// text that followed the caret. The caret ends after the inserted text.
TEST_F(ClipRead, ParagraphsAndTheirFormats) {
    struct Case {
        const char *what;
        std::vector<const char *> doc;
        LONG off;
        std::string clip;
        std::vector<std::string> texts;
        std::vector<LONG> lefts, tabs;
        int caretPara;
        LONG caretOff;
    } const cases[] = {
        {"three into the middle", {"abcdef"}, 3, ThreeParas(), {"abcone", "two", "threedef"}, {0, 200, 300}, {1, 1, 0}, 2, 5},
        {"one keeps the target's format and tabs", {"abcdef"}, 3,
         form(vlch(1) + fonts() + vlrl(500, 0, 0) + vltb(TABK_LEFT, 99) + run("one")), {"abconedef"}, {0}, {1}, 0, 6},
        {"into an empty paragraph", {""}, 0, ThreeParas(), {"one", "two", "three"}, {100, 200, 300}, {0, 1, 0}, 2, 5},
        {"at offset 0", {"abcdef"}, 0, ThreeParas(), {"one", "two", "threeabcdef"}, {0, 200, 300}, {1, 1, 0}, 2, 5},
        {"at the end", {"abcdef"}, 6, ThreeParas(), {"abcdefone", "two", "three"}, {0, 200, 300}, {1, 1, 0}, 2, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (struct te *t : tes_) tei_Dispose(t);
        tes_.clear();
        Prepare();
        ad_->ad_CurTE = te_;
        for (const char *t : c.doc) AddTab(AddText(te_, t), TABK_RIGHT, 2000);
        Layout();
        Caret(0, c.off);
        ASSERT_EQ(Read(c.clip), 0);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Lefts(), c.lefts);
        if (std::string(c.what) != "into an empty paragraph") {
            EXPECT_EQ(TabCounts(), c.tabs);
        }
        EXPECT_EQ(CaretPara(), c.caretPara);
        EXPECT_EQ(te_->te_CaretFrom.DataOff, c.caretOff);
        EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
        EXPECT_EQ(Check(), 0);
    }
}

// A clip's stops out of order, one place twice, go in ascending with the first of the two kept.
TEST_F(ClipRead, AClipsTabStopsGoInInOrder) {
    Doc({"abcdef"}, 0, 3);
    ASSERT_EQ(Read(form(vlch(3) + fonts() + vlrl(100, 0, 0) + run("one") + vlrl(200, 0, 0) + vltb(TABK_LEFT, 500) +
                        vltb(TABK_RIGHT, 100) + vltb(TABK_LEFT, 100) + run("two") + vlrl(300, 0, 0) + run("three"))),
              0);
    struct TextPara *two = Paras(te_)[1];
    ASSERT_EQ(TS_COUNT(two), 2);
    EXPECT_EQ(TS_ARRAY(two)[0].ts_Pos, 100);
    EXPECT_EQ(TS_ARRAY(two)[0].ts_Kind, TABK_RIGHT);
    EXPECT_EQ(TS_ARRAY(two)[1].ts_Pos, 500);
    EXPECT_EQ(Check(), 0);
}

// Another program's FTXT goes in like typed text under the ASCII settings; a CAT of forms form by form.
TEST_F(ClipRead, ForeignTextLikeTypedText) {
    struct Case {
        WORD newLinePara, blankLinePara;
        std::string clip;
        std::vector<std::string> texts;
    } const cases[] = {
        {1, 0, form(chrs("a\nb")), {"xa", "by"}},
        {0, 1, form(chrs("a\nb")), {"xa by"}},
        {0, 0, form(chrs("a\nb")), {"xaby"}},
        {1, 0, cat(form(chrs("ab")) + form(chrs("c\td"))), {"xabc\tdy"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texts[0]);
        Doc({"xy"}, 0, 1);
        ad_->ad_Prefs.dp_AsciiPrefs.ap_NewLinePara = c.newLinePara;
        ad_->ad_Prefs.dp_AsciiPrefs.ap_BlankLinePara = c.blankLinePara;
        ASSERT_EQ(Read(c.clip), 0);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Check(), 0);
    }
    // as a clip file the same form is refused: a file needs the clip header
    Doc({"xy"}, 0, 1);
    const std::string before = Dump();
    EXPECT_EQ(Read(form(chrs("ab")), FTXT_FILE), FTXT_ERR_MISSING);
    EXPECT_EQ(Dump(), before);
}

// A run like the caret's grows it; another font is added to the document and gets a run of its own; a
// page-number field is dropped in a body text.
TEST_F(ClipRead, RunsMergeFontsAreAddedFieldsDropped) {
    Doc({"abcdef"}, 0, 3);
    ASSERT_EQ(Read(ownClip({"XY"})), 0);
    EXPECT_EQ(Runs(Paras(te_)[0]), "8:0");

    Doc({"abcdef"}, 0, 3);
    const LONG fontsBefore = LONG(ad_->ad_DocFonts.DataLength / sizeof(struct FontName));
    Attr page{};
    page.mode = TAM_PAGE;
    ASSERT_EQ(Read(form(vlch(1) + vlfi(2) + vlfd("Square.font", 0, "SYS:TestFonts/") + vlfd("Other.font", 7, "FONTS:") +
                        vlrl(0, 0, 0) + run("Q", Attr{1, 7}) + run("12", page) + run("R", Attr{1, 7}))),
              0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"abcQRdef"});
    EXPECT_EQ(Runs(Paras(te_)[0]), "3:0 2:0 3:0");
    EXPECT_EQ(LONG(ad_->ad_DocFonts.DataLength / sizeof(struct FontName)), fontsBefore + 1);
    EXPECT_NE(TA_ARRAY(Paras(te_)[0])[1].FontID, 0);
    EXPECT_EQ(Check(), 0);
}

// Endnote markers: in a body their texts go in and each marker takes the next number; in a master page, a
// story or a table cell the markers are dropped and no text goes in.
TEST_F(ClipRead, EndnotesByTheKindOfText) {
    Attr marker{};
    marker.mode = TAM_NUMBER;
    marker.offset = 9;
    const std::string clip = form(vlch(1) + fonts() + chunk("VLEN", std::string("first\0second\0\0", 14)) +
                                  vlrl(0, 0, 0) + run("a") + run("*", marker) + run("b") + run("*", marker));
    struct Case {
        const char *what;
        ULONG flags;
        bool master;
        std::string text;
        std::vector<std::string> notes;
    } const cases[] = {
        {"body", 0, false, "xa*b*y", {"old", "first", "second"}},
        {"master page", 0, true, "xaby", {"old"}},
        {"story", TEF_STORY, false, "xaby", {"old"}},
        {"cell", TEF_CELL, false, "xaby", {"old"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FreeNodeList(reinterpret_cast<struct List *>(&ad_->ad_IndexLists[1].pl_List));
        ad_->ad_IndexLists[1].pl_Count = 0;
        AddNote("old");
        Doc({"xy"}, 0, 1);
        te_->te_Flags |= c.flags;
        struct te *body = nullptr;
        if (c.master) {
            body = MakeTE();
            te_->te_Body = body;
        }
        ASSERT_EQ(Read(clip), 0);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(LONG(ad_->ad_IndexLists[1].pl_Count), LONG(c.notes.size()));
        if (c.notes.size() == 3) {
            EXPECT_EQ(TA_ARRAY(Paras(te_)[0])[1].Offset, 2);
            EXPECT_EQ(TA_ARRAY(Paras(te_)[0])[3].Offset, 3);
        }
        te_->te_Flags &= ~ULONG(c.flags);
        te_->te_Body = nullptr;
        EXPECT_EQ(Check(), 0);
    }
}

// As many endnote texts go in as markers: a text without its marker goes again, a marker without its text (an
// empty text ended the list early) gets a blank one.
TEST_F(ClipRead, EndnoteTextsMatchTheMarkers) {
    Attr marker{};
    marker.mode = TAM_NUMBER;
    struct Case {
        std::string vlen;
        int markers;
        std::vector<std::string> notes;
    } const cases[] = {
        {std::string("one\0two\0three\0\0", 15), 2, {"one", "two"}},
        {std::string("one\0\0lost\0\0", 11), 3, {"one", " ", " "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markers);
        FreeNodeList(reinterpret_cast<struct List *>(&ad_->ad_IndexLists[1].pl_List));
        ad_->ad_IndexLists[1].pl_Count = 0;
        Doc({"xy"}, 0, 1);
        std::string runs;
        for (int i = 0; i < c.markers; ++i) runs += run("*", marker);
        ASSERT_EQ(Read(form(vlch(1) + fonts() + chunk("VLEN", c.vlen) + vlrl(0, 0, 0) + runs)), 0);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(LONG(ad_->ad_IndexLists[1].pl_Count), LONG(c.notes.size()));
        EXPECT_EQ(Check(), 0);
    }
}

// Clips that are damaged or hold no text. A clip found wanting before the text is touched changes nothing, the
// selection included; one that fails on the way puts the text back as it was once the selection was deleted;
// the rest succeed with what the clip really holds. The screen flashes on every failure.
TEST_F(ClipRead, DamagedClips) {
    const std::string p1 = vlrl(0, 0, 0) + run("ab");
    Attr tooLong{};
    tooLong.len = 1000;
    Attr farFont{};
    farFont.font = 9;
    struct Case {
        const char *what;
        std::string clip;
        LONG err;
        std::string text;   // after a success
    } const cases[] = {
        {"an empty form", form(""), FTXT_ERR_MISSING, ""},
        {"fonts only", form(chunk("FONS", std::string(8, '\0'))), FTXT_ERR_MISSING, ""},
        {"an object clip", form(chunk("GINF", std::string(4, '\0')), "QVRT"), FTXT_ERR_MISSING, ""},
        {"a header version", form(vlch(1, 5, 1) + fonts() + p1), FTXT_ERR_VERSION, ""},
        {"no font header", form(vlch(1) + p1), FTXT_ERR_MISSING, ""},
        {"a format beyond the count", form(vlch(1) + fonts() + p1 + p1), IFFERR_MANGLED, ""},
        {"a count of 0", form(vlch(0) + fonts() + p1), IFFERR_MANGLED, ""},
        {"a run before any format", form(vlch(2) + fonts() + run("ab") + p1 + p1), IFFERR_MANGLED, ""},
        {"a short format", form(vlch(2) + fonts() + p1 + chunk("VLRL", std::string(10, '\0')) + run("ab")), IFFERR_MANGLED,
         ""},
        {"a CHRS claiming more than the clip",
         form(vlch(1) + fonts() + vlrl(0, 0, 0) + vlat(Attr{2}) + "CHRS" + be32(100000) + "ab"), -1, "xabz"},
        {"a short font record is completed", form(vlch(1) + vlfi(1) + vlfd("Square.font", 0, "SYS:TestFonts/", 60) + p1), 0,
         "xabz"},
        {"a font count beyond the records", form(vlch(1) + vlfi(5) + vlfd("Square.font", 0, "SYS:TestFonts/") + p1), 0,
         "xabz"},
        {"a font id outside the table", form(vlch(1) + fonts() + vlrl(0, 0, 0) + run("ab", farFont)), 0, "xabz"},
        {"a run longer than its characters", form(vlch(1) + fonts() + vlrl(0, 0, 0) + vlat(tooLong) + chrs("ab")), 0,
         "xabz"},
        {"a short style record and a style without one",
         form(vlch(1) + fonts() + chunk("VLSD", std::string(100, '\x05')) + vlrl(0, 0, 0, TPF_LEFT, 5) + run("ab")), 0,
         "xabz"},
        {"a VLEN without its end", form(vlch(1) + fonts() + chunk("VLEN", "note") + p1), 0, "xabz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Doc({"xyz"});
        Select(0, 1, 0, 2);
        const std::string before = Dump();
        const size_t beeps = Beeps();
        const LONG err = Read(c.clip);
        if (c.err != -1) {
            EXPECT_EQ(err, c.err);
        }
        // the reading reaches the text once it found a font header (a CHRS before that has none to reach)
        const bool early = c.clip.find("VLFI") == std::string::npos || err == FTXT_ERR_VERSION;
        if (err && early) {
            EXPECT_EQ(Dump(), before);
            EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
        } else if (err) {
            EXPECT_EQ(Texts(), std::vector<std::string>{"xz"});
        }
        if (err) {
            EXPECT_EQ(Beeps(), beeps + 1);
        } else {
            EXPECT_EQ(Texts(), std::vector<std::string>{c.text});
            for (LONG i = 0; i < TA_COUNT(Paras(te_)[0]); ++i) EXPECT_EQ(TA_ARRAY(Paras(te_)[0])[i].FontID, 0);
        }
        EXPECT_EQ(Check(), 0);
        EXPECT_TRUE(Notes().empty());
    }
}

// Another program's text that turns out damaged after some of it went in: the paragraphs and their lines are
// as they were.
TEST_F(ClipRead, ForeignTextDamagedHalfWayChangesNothing) {
    Doc({"abc", "def"}, 0, 2);
    ad_->ad_Prefs.dp_AsciiPrefs.ap_NewLinePara = 1;
    const std::string before = Dump();
    EXPECT_NE(Read(form(chrs("one\ntwo\nthree") + "CHRS" + be32(1000) + "x")), 0);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Check(), 0);
}

// The memory running out at each allocation of a three-paragraph paste with an endnote: the paragraphs come back
// byte for byte, the inserted endnote text is removed, the screen flashes; the check is clean either way.
TEST_F(ClipRead, EachAllocationFailingPutsEverythingBack) {
    Attr marker{};
    marker.mode = TAM_NUMBER;
    const std::string clip = form(vlch(3) + fonts() + chunk("VLEN", std::string("note\0\0", 6)) + vlrl(100, 0, 0) +
                                  run("one") + run("*", marker) + vlrl(200, 0, 0) + vltb(TABK_LEFT, 720) + run("two") +
                                  vlrl(300, 0, 0) + run("three"));
    bool failed = false, done = false;
    for (LONG n = 0; n < 200 && !done; ++n) {
        SCOPED_TRACE(n);
        Doc({"abcdef", "next"}, 0, 3);
        const std::string before = Dump();
        const size_t beeps = Beeps();
        LONG err = 0;
        {
            txt_test::NthFailure fail(n);
            struct rt_ReqAnswer ok {};
            ok.ra_Kind = RQK_EASY;
            for (int i = 0; i < 4; ++i) rt_ReqScriptPush(&ok);
            err = Read(clip);
        }
        rt_ReqScriptClear();
        if (err) {
            failed = true;
            EXPECT_EQ(Dump(), before);
            EXPECT_TRUE(Notes().empty());
            EXPECT_GT(Beeps(), beeps);
        } else {
            done = true;
            EXPECT_EQ(Texts(), (std::vector<std::string>{"abcone*", "two", "threedef", "next"}));
            EXPECT_EQ(Notes(), std::vector<std::string>{"note"});
        }
        EXPECT_EQ(Check(), 0);
        FreeNodeList(reinterpret_cast<struct List *>(&ad_->ad_IndexLists[1].pl_List));
        ad_->ad_IndexLists[1].pl_Count = 0;
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(done);
}

// Styles: Main to Main by name in any case; equal other kinds keep the number; different kinds, names the
// document lacks and numbers without a record take the default style; 0 stays 0.
TEST_F(ClipRead, StyleMapping) {
    Doc({"x"});
    struct Node *n = AllocNode(NEWSTYLE_NODE_PAYLOAD);
    auto *s = reinterpret_cast<struct NewStyle *>(n->ln_Name);
    s->ns_Number = 12;
    std::strcpy(s->ns_Name, "Heading");
    AddTail(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_StylePrefs.pl_List), n);
    auto record = [](UBYTE number, const char *name) {
        std::string r(280, '\0');
        r.replace(246, std::strlen(name), name);
        r[266] = char(number);
        return r;
    };
    const std::string heading = record(3, "HEADING"), missing = record(4, "Nowhere"), index = record(103, "Index 3");
    struct CollectionItem c3{nullptr, 280, const_cast<char *>(index.data())};
    struct CollectionItem c2{&c3, 280, const_cast<char *>(missing.data())};
    struct CollectionItem c1{&c2, 280, const_cast<char *>(heading.data())};
    struct Case {
        LONG src, dst, stored;
        UBYTE want;
    } const cases[] = {
        {5, 5, 3, 12},      // by name, any case
        {5, 5, 4, 9},       // a name the document lacks
        {5, 5, 7, 9},       // no record
        {5, 5, 0, 0},
        {5, 8, 3, 9},       // different kinds
        {8, 8, 103, 103},   // equal kinds other than Main: the number
        {8, 8, 300, 9},     // outside the map
        {9, 9, 3, 9},       // a kind that is none
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.src << "->" << c.dst << " " << c.stored);
        struct FtxtStyleMapping m{te_, c.src, c.dst, 9};
        struct FtxtStyleMap *map = ftxt_MapStyles(&m, &c1, -1);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(ftxt_MapId(map, c.src, c.stored), c.want);
        FreePoolMem(te_Pool(te_), map);
    }
}

// Undo and redo of a three-paragraph paste give the text back byte for byte.
TEST_F(ClipRead, UndoAndRedoOfAPaste) {
    Doc({"abcdef", "next"}, 0, 3);
    und_Init(&wc_, ad_);
    const std::string before = Dump();
    ASSERT_NE(und_Begin(ad_, UA_PASTE, und_TextHook, UT_PASTE, nullptr), 0);
    ASSERT_EQ(Read(ThreeParas()), 0);
    und_End(ad_, 0);
    const std::string after = Dump();
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Check(), 0);
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), after);
    EXPECT_EQ(Check(), 0);
    und_Free(ad_, 0);
}

} // namespace
