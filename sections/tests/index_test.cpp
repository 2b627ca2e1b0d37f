// The index: its entries in order without case, finding them at word starts of the Main sections, marking them
// from the text, the Index section over its options and page numbering, its requester and its failures.
#include "gen_fixture.h"

#include "sections/index.h"
#include "text/edit.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

namespace {

using namespace gen_test;

class IndexTest : public GenFixture {
protected:
    void SetUp() override {
        GenFixture::SetUp();
        prf_InitPrefList(idx_List(ad_));
        ad_->ad_Prefs.dp_IdxPrefs.ix_Flags = 0;
    }
    void TearDown() override {
        idx_FreePageRefs(idx_List(ad_));
        prf_FreePrefList(idx_List(ad_));
        GenFixture::TearDown();
    }
    static CONST_STRPTR S(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }
    LONG Add(const char *text) { return idx_AddEntry(idx_List(ad_), S(text), LONG(std::strlen(text))); }
    void Entries(std::initializer_list<const char *> texts) {
        for (const char *t : texts) ASSERT_GE(Add(t), 0) << t;
    }
    std::vector<std::string> List() {
        std::vector<std::string> v;
        struct PrefList *l = idx_List(ad_);
        for (struct MinNode *m = l->pl_List.mlh_Head; m && m->mln_Succ; m = m->mln_Succ)
            v.push_back(reinterpret_cast<const char *>(IDX_ENTRY(m)->ie_Text));
        EXPECT_EQ(size_t(l->pl_Count), v.size());
        return v;
    }
    void Clear() {
        prf_FreePrefList(idx_List(ad_));
        prf_InitPrefList(idx_List(ad_));
    }
    // A Main section of plain paragraphs; one starting with '|' starts a new page.
    struct Section *Main(WORD number, const std::vector<std::string> &paras) {
        std::vector<Heading> hs;
        for (const std::string &p : paras)
            hs.push_back(p[0] == '|' ? Heading{p.substr(1), 0, TPF_PAGEBREAK} : Heading{p, 0});
        struct Section *s = Make(SECT_MAIN, number, hs);
        ad_->ad_CurTE = s->sec_main;
        return s;
    }
    void Restart() {
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        sect_InitList(ad_);
        Clear();
    }
    // the document pages the entry was found on
    std::vector<LONG> Found(const char *entry, LONG total = 8) {
        EXPECT_EQ(idx_AllocPageRefs(idx_List(ad_), total), 1);
        EXPECT_EQ(idx_CollectPages(&wc_, idx_List(ad_)), 1);
        std::vector<LONG> v;
        for (struct MinNode *m = idx_List(ad_)->pl_List.mlh_Head; m->mln_Succ; m = m->mln_Succ)
            if (CompareStringsNoCase(IDX_ENTRY(m)->ie_Text, S(entry)) == 0)
                for (LONG p = 0; p < total; ++p)
                    if ((IDX_ENTRY(m)->ie_Pages[1 + p / 32] >> (p % 32)) & 1) v.push_back(p);
        idx_FreePageRefs(idx_List(ad_));
        return v;
    }
    Expected Index(ULONG flags) {
        ad_->ad_Prefs.dp_IdxPrefs.ix_Flags = flags;
        Make(SECT_INDEX, 0);
        EXPECT_EQ(Generate(), 1);
        return Dump();
    }
    void Place(struct TextCaret *c, struct te *te, int para, LONG off) {
        c->Para = Paras(te)[size_t(para)];
        c->DataOff = off;
        c->Attr = tmv_AttrIndexAt(c->Para, off);
        c->Line = nullptr;
        te_FindCaretLine(te, c, nullptr, 0);
    }
    void Select(struct te *te, int p1, LONG o1, int p2, LONG o2) {
        Place(&te->te_CaretFrom, te, p1, o1);
        Place(&te->te_CaretTo, te, p2, o2);
        te->te_CaretMode = TCM_SELECT;
    }
    void Caret(struct te *te, int p, LONG o) {
        Place(&te->te_CaretFrom, te, p, o);
        te->te_CaretTo = te->te_CaretFrom;
        te->te_CaretMode = TCM_INSERT;
    }
    ULONG Beeps() { return rt_BeepCount(screen_); }
    // the system requester's answer: its buttons counted from the left
    static void Easy(LONG button) {
        struct rt_ReqAnswer a = {};
        a.ra_Kind = RQK_EASY;
        a.ra_Button = button;
        rt_ReqScriptPush(&a);
    }
};

// Trimmed, kept in order without case (Latin-1 letters too), no two equal apart from case; removal likewise.
TEST_F(IndexTest, EntriesStayInOrderWithoutDuplicatesApartFromCase) {
    Entries({"apple", "cherry"});
    struct Case {
        const char *text;
        LONG place;
    };
    const Case cases[] = {
        {"  Apple  ", -1}, {"Banana", 1}, {"", -1}, {" \t ", -1}, {"zebra", 3}, {"Aardvark", 0},
        {"\xC9""cole", 5}, {"\xE9""cole", -1}, {"CHERRY", -1},
    };
    for (const Case &c : cases) EXPECT_EQ(Add(c.text), c.place) << '"' << c.text << '"';
    // accented capitals fold to their small letters, which sort after z
    EXPECT_EQ(List(), (std::vector<std::string>{"Aardvark", "apple", "Banana", "cherry", "zebra", "\xC9""cole"}));
    EXPECT_EQ(idx_RemoveEntry(idx_List(ad_), S("\xE9""COLE")), 1);
    EXPECT_EQ(idx_RemoveEntry(idx_List(ad_), S("none")), 0);
    EXPECT_EQ(List(), (std::vector<std::string>{"Aardvark", "apple", "Banana", "cherry", "zebra"}));
}

// An entry is found at a word start, without case, when the text after it is not a letter.
TEST_F(IndexTest, EntriesAreFoundAtWordStartsNotFollowedByALetter) {
    struct Case {
        const char *text, *entry;
        bool found;
    };
    const Case cases[] = {
        {"the cat, sat", "cat", true},      {"cat'", "cat", true},          {"cats", "cat", false},
        {"(cat)", "cat", false},            {"scat cat", "cat", true},      {"CAT", "cat", true},
        {"cat\xE9", "cat", false},          {"cat\xD7", "cat", true},       {"ca", "cat", false},
        {"\xE9""cole", "\xC9""cole", true}, {"a big dog", "big dog", true}, {"a big  dog", "big dog", false},
        {"  cat", "cat", true},             {"tomcat", "cat", false},
    };
    for (const Case &c : cases) {
        Restart();
        Main(0, {c.text});
        Entries({"bird", c.entry, "zoo"});
        EXPECT_EQ(Found(c.entry), c.found ? std::vector<LONG>{0} : std::vector<LONG>{}) << '"' << c.text << '"';
    }
}

// The Index section over the options and the page numbering: by document across the Main sections, by section
// with each section's numbers, prefix ("--" within a prefixed range) and number format; letter headers with a
// blank line before every one but the first; entries not found are left out.
TEST_F(IndexTest, TheIndexSectionListsEntriesWithTheirPages) {
    struct Case {
        const char *name;
        ULONG flags;
        WORD numbering;
        UBYTE format0, format1;
        const char *prefix1;
        Expected dump;
    };
    const Case cases[] = {
        {"by document", 0, 0, 0, 0, "",
         {"apple    1-2, 4|104", "Avocado    1|104", "banana    3, 5-6|104"}},
        {"a title and letter headers", IDXF_TITLE | IDXF_LETTERS, 0, 0, 0, "",
         {"Index|101", "|102", "A|103", "apple    1-2, 4|104", "Avocado    1|104", "|102", "B|103",
          "banana    3, 5-6|104"}},
        {"by section", IDXF_LETTERS, 1, 0, 0, "",
         {"A|103", "apple    1-2, 4|104", "Avocado    1|104", "|102", "B|103", "banana    3, 1-2|104"}},
        {"by section, letters, roman with a prefix", 0, 1, 3, 1, "A-",
         {"apple    A-B, D|104", "Avocado    A|104", "banana    C, A-I--A-II|104"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        struct Section *m0 = Main(0, {"apple Avocado", "|apple, once more", "|banana split", "|the apple"});
        struct Section *m1 = Main(1, {"banana", "|Banana."});
        Entries({"apple", "Avocado", "banana", "zebra"});
        ad_->ad_Prefs.dp_PgePrefs.pg_Numbering = c.numbering;
        m0->sec_Prefs.se_NumberFormat = c.format0;
        m1->sec_Prefs.se_NumberFormat = c.format1;
        std::strcpy(m1->sec_Prefs.se_Prefix, c.prefix1);
        m0->sec_Prefs.se_FirstPage = m1->sec_Prefs.se_FirstPage = 1;
        EXPECT_EQ(Index(c.flags), c.dump);
        for (struct MinNode *m = idx_List(ad_)->pl_List.mlh_Head; m->mln_Succ; m = m->mln_Succ)
            EXPECT_EQ(IDX_ENTRY(m)->ie_Pages, nullptr);   // freed after the generation
    }
    // nothing found and no title: one empty paragraph; a body without a page height is one page
    Restart();
    Main(0, {"nothing here"});
    Entries({"apple"});
    EXPECT_EQ(Index(IDXF_LETTERS), (Expected{"|0"}));
    Restart();
    struct Section *flat = Main(0, {"apple", "|apple"});
    flat->sec_main->te_PageHeight = 0;
    Entries({"apple"});
    EXPECT_EQ(Index(0), (Expected{"apple    1|104"}));
}

// Out of memory at any allocation of the generation: the old text is back, the message shown, nothing taken
// and no page bitmap left.
TEST_F(IndexTest, AFailedGenerationLeavesTheOldTextAndNoBitmaps) {
    Main(0, {"apple banana", "|cherry apple"});
    Entries({"apple", "banana", "cherry"});
    ad_->ad_Prefs.dp_IdxPrefs.ix_Flags = IDXF_TITLE | IDXF_LETTERS;
    Make(SECT_INDEX, 0, {{"old one", 0}, {"old two", 0}});
    const Expected before = Dump();
    bool done = false;
    for (LONG n = 0; n < 400 && !done; ++n) {
        const IPTR live = Live();
        Calls().Clear();
        Script("answer easy \"Not enough memory!\"\n  button 0\n");
        LONG r;
        {
            txt_test::NthFailure fail(n);
            r = Generate();
        }
        for (struct MinNode *m = idx_List(ad_)->pl_List.mlh_Head; m->mln_Succ; m = m->mln_Succ)
            EXPECT_EQ(IDX_ENTRY(m)->ie_Pages, nullptr) << "failing at " << n;
        if (r) {
            rt_ReqScriptClear();   // the message's answer is not taken
            done = true;
            break;
        }
        EXPECT_EQ(Dump(), before) << "failing at " << n;
        EXPECT_EQ(Live(), live) << "failing at " << n;
        EXPECT_EQ(Calls().Count("ctm_NotEnufMemMsg"), 1u) << "failing at " << n;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(Dump(), (Expected{"Index|101", "|102", "A|103", "apple    1-2|104", "|102", "B|103", "banana    1|104",
                                "|102", "C|103", "cherry    2|104"}));
}

// The selection as one entry: within one paragraph, at most 255 bytes, not blank, not there yet; anything else
// flashes the screen and changes nothing. The word at the caret, with the caret kept.
TEST_F(IndexTest, MarkingASelectionOrTheWordAtTheCaret) {
    struct Section *s = Main(0, {"big dog runs", "second line", std::string(300, 'x')});
    struct te *te = s->sec_main;
    struct Case {
        int p1;
        LONG o1;
        int p2;
        LONG o2;
        LONG result;
    };
    const Case cases[] = {
        {0, 0, 0, 7, 1},      // "big dog"
        {0, 7, 0, 0, 0},      // the same backwards: already there
        {0, 4, 1, 3, 0},      // two paragraphs
        {0, 3, 0, 4, 0},      // a blank
        {2, 0, 2, 256, 0},    // too long
        {2, 0, 2, 255, 1},
    };
    for (const Case &c : cases) {
        const ULONG beeps = Beeps();
        Select(te, c.p1, c.o1, c.p2, c.o2);
        EXPECT_EQ(idx_MarkSelection(ad_), c.result) << c.p1 << ":" << c.o1 << "-" << c.p2 << ":" << c.o2;
        EXPECT_EQ(Beeps(), beeps + (c.result ? 0 : 1));
    }
    EXPECT_EQ(List(), (std::vector<std::string>{"big dog", std::string(255, 'x')}));
    Caret(te, 1, 2);
    EXPECT_EQ(idx_MarkWord(ad_), 1);
    EXPECT_EQ(te->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(te->te_CaretFrom.DataOff, 2);
    EXPECT_EQ(idx_MarkWord(ad_), 0);   // "second" is there now
    EXPECT_EQ(List().size(), 3u);
}

// Each word of a selection across paragraphs; the first word already there ends the walk, the words before it
// stay. Without a selection nothing happens.
TEST_F(IndexTest, MarkingEachWordStopsAtTheFirstOneThere) {
    struct Section *s = Main(0, {"one, two's", "three four"});
    struct te *te = s->sec_main;
    Caret(te, 0, 0);
    EXPECT_EQ(idx_MarkEachWord(ad_), 1);
    EXPECT_TRUE(List().empty());
    Entries({"four"});
    Select(te, 0, 1, 1, 10);
    EXPECT_EQ(idx_MarkEachWord(ad_), 0);
    EXPECT_EQ(List(), (std::vector<std::string>{"four", "ne", "three", "two's"}));
}

// Edit Index Entries: a selection fills the box; Return adds, Save replaces the selection, an equal text apart
// from case only changes the case, Delete, Delete All after its question; Cancel keeps the entries, OK rebuilds
// them in order.
TEST_F(IndexTest, TheEntryRequesterEditsAWorkingCopy) {
    Entries({"beta", "delta"});
    Script("answer modal \"Edit Index Entries\"\n  expect 5.2 disabled\n  expect 5.3 enabled\n"
           "  click 3 1\n  expect 4 text \"delta\"\n  expect 5.2 enabled\n  press 5 2\n"   // Delete
           "  expect 3 rows 1\n  press 5 3\n"                                              // Delete All, cancelled
           "  expect 3 rows 1\n  press cancel\n");
    Easy(1);
    EXPECT_EQ(idx_EditEntriesDialog(&wc_, idx_List(ad_)), -1);
    EXPECT_EQ(List(), (std::vector<std::string>{"beta", "delta"}));
    Script("answer modal \"Edit Index Entries\"\n"
           "  set 4 \"  Alpha \"\n  press 5 1\n"             // Save without a selection adds, trimmed
           "  click 3 1\n  set 4 \"gamma\"\n  press 5 1\n"   // Save over beta
           "  set 4 \"DELTA\"\n  press 5 1\n"                // equal apart from case: the case changes
           "  set 4 \"dropped\"\n  press 5 0\n"              // New empties the box
           "  set 4 \"  \"\n  press 5 1\n"                   // a blank text adds nothing
           "  expect 3 rows 3\n  press ok\n");
    EXPECT_EQ(idx_EditEntriesDialog(&wc_, idx_List(ad_)), 0);
    EXPECT_EQ(List(), (std::vector<std::string>{"Alpha", "DELTA", "gamma"}));
    Script("answer modal \"Edit Index Entries\"\n  press 5 3\n  expect 3 rows 0\n  expect 5.3 disabled\n  press ok\n");
    Easy(0);
    EXPECT_EQ(idx_EditEntriesDialog(&wc_, idx_List(ad_)), 0);
    EXPECT_TRUE(List().empty());
}

} // namespace
