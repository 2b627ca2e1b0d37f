// Endnote markers in the Main bodies: counting, the walk, renumbering, deletion and texts kept in step.
#include "endnote_fixture.h"

#include "sections/endnotes.h"
#include "text/edit.h"
#include "text/undo.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

namespace {

using namespace gen_test;

// Runs the endnote functions on small documents and checks that markers and texts still belong
// together. A marker is a one-character run of mode TAM_NUMBER whose Offset holds its number, and
// the text at that place in the list, counted from 1, is its own. A test builds bodies with Main,
// fills the list with Texts, chooses the section with Current and sets carets with Place, as far
// as it needs them; then it runs an operation and compares Markers, ListTexts or, for full
// agreement, InStep.
class EndnotesTest : public EndnoteFixture {
protected:

    // A Main section whose paragraphs are written with "[n]" for a marker numbered n.
    struct Section *Main(WORD number, const std::vector<std::string> &paras) {
        struct Section *sec = Make(SECT_MAIN, number, {});
        struct te *te = sec->sec_main;
        // Clears the paragraphs that Make gave the body, so Place can count from the first string
        // given here.
        tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
        for (const std::string &s : paras) {
            // "a[1]b" becomes the runs a, * and b, with the number 1 kept aside. The body then
            // reads a*b, so a marker counts as one in caret offsets, whatever its number.
            std::vector<TRun> runs;
            std::vector<LONG> numbers;
            std::string cur;
            for (size_t i = 0; i < s.size(); ++i) {
                if (s[i] != '[') {
                    cur += s[i];
                    continue;
                }
                const size_t close = s.find(']', i);
                if (!cur.empty()) runs.push_back(TRun{cur});
                cur.clear();
                runs.push_back(TRun{"*", 20, TAM_NUMBER});
                numbers.push_back(std::stol(s.substr(i + 1, close - i - 1)));
                i = close;
            }
            // An empty string still gets one empty run, so AddPara is not handed a paragraph
            // without runs.
            if (!cur.empty() || runs.empty()) runs.push_back(TRun{cur});
            struct TextPara *p = AddPara(te, runs, 0);
            size_t k = 0;
            // The numbers go in once the paragraph exists, the first kept number to the first
            // marker run and so on, since AddPara is not given them.
            for (LONG r = 0; r < TA_COUNT(p); ++r)
                if (TA_ARRAY(p)[r].Mode == TAM_NUMBER) TA_ARRAY(p)[r].Offset = numbers[k++];
        }
        // Layout has to follow the numbers, whose digits take up room in the line, and come before
        // Place, which looks up a line.
        EXPECT_TRUE(tei_Relayout(te));
        tcr_InitCaret(te);
        return sec;
    }
    // the markers of the Main bodies in document order
    std::vector<LONG> Markers() {
        std::vector<LONG> v;
        for (struct Node *n = ad_->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            // The list links the sec_Node inside a section, so its offset is taken off to reach
            // the section itself.
            struct Section *s = reinterpret_cast<struct Section *>(reinterpret_cast<char *>(n) -
                                                                   offsetof(struct Section, sec_Node));
            if (s->sec_Type != SECT_MAIN || !s->sec_main) continue;
            for (struct TextPara *p : Paras(s->sec_main))
                for (LONG r = 0; r < TA_COUNT(p); ++r)
                    if (TA_ARRAY(p)[r].Mode == TAM_NUMBER) v.push_back(TA_ARRAY(p)[r].Offset);
        }
        return v;
    }
    // markers read 1…count in order and the list holds exactly that many texts
    void InStep() {
        const std::vector<LONG> m = Markers();
        for (size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i], LONG(i + 1)) << "marker " << i;
        // pl_Count is kept apart from the nodes, so both the count and a walk of the list are
        // compared.
        EXPECT_EQ(LONG(en_List(ad_)->pl_Count), LONG(m.size()));
        EXPECT_EQ(ListTexts().size(), m.size());
    }
    // The paragraph must exist and be laid out. Attr is worked out from the paragraph and offset
    // just set, and the line is cleared and looked up again, so that the caret's parts agree.
    void Place(struct te *te, struct TextCaret *c, int para, LONG off) {
        c->Para = Paras(te)[size_t(para)];
        c->DataOff = off;
        c->Attr = tmv_AttrIndexAt(c->Para, off);
        c->Line = nullptr;
        te_FindCaretLine(te, c, nullptr, 0);
    }
    void Current(struct Section *s) {
        ad_->ad_CurSection = s;
        ad_->ad_CurTE = s->sec_main;
    }
};

// The range takes in its start and leaves out its end. In a*b* the markers stand at offsets 1 and
// 3, so 2 to 4 finds one marker and reports number 2 as the first.
TEST_F(EndnotesTest, CountsMarkersFromStartToEnd) {
    struct Section *s = Main(0, {"a[1]b[2]", "[3]cd", "e[4]"});
    struct te *te = s->sec_main;
    struct Case { int p1; LONG o1; int p2; LONG o2; LONG count, first; } cases[] = {
        {0, 0, 2, 2, 4, 1},  // everything
        {0, 1, 0, 2, 1, 1},  // just the marker
        {0, 2, 0, 4, 1, 2},  // a marker at the end offset is left out, one at the start counted
        {0, 4, 1, 0, 0, 0},  // nothing between
        {1, 0, 2, 1, 1, 3},  // the next paragraph's first run
        {0, 3, 2, 2, 3, 2},  // across a whole paragraph
    };
    for (const Case &c : cases) {
        struct TextCaret from{}, to{};
        Place(te, &from, c.p1, c.o1);
        Place(te, &to, c.p2, c.o2);
        // Starts at -1 to prove that a range without markers writes 0.
        LONG first = -1;
        EXPECT_EQ(en_CountMarkers(te, &from, &to, &first), c.count) << c.p1 << ":" << c.o1;
        EXPECT_EQ(first, c.first) << c.p1 << ":" << c.o1;
    }
}

// With shift and stop at 0 the numbers stay as they are and the call serves as a search: it
// returns the number of the first marker at or after the caret. In ab* offset 2 gives 1; offset 3
// is past that marker, so the search crosses the empty paragraph and gives 2.
TEST_F(EndnotesTest, SearchFindsTheNextMarkerAcrossMainSections) {
    struct Section *a = Main(0, {"ab[1]", "", "[2]x"});
    struct Section *b = Main(1, {"y[3]"});
    Texts({"one", "two", "three"});
    struct Case { int para; LONG off; LONG number; } cases[] = {
        {0, 0, 1}, {0, 2, 1}, {0, 3, 2}, {1, 0, 2}, {2, 0, 2}, {2, 1, 3}, {2, 2, 3},
    };
    Current(a);
    for (const Case &c : cases) {
        Place(a->sec_main, &a->sec_main->te_CaretFrom, c.para, c.off);
        struct EndnotePos pos{};
        EXPECT_EQ(en_RenumberMarkers(ad_, &pos, 0, 0), c.number) << c.para << ":" << c.off;
    }
    Current(b);
    Place(b->sec_main, &b->sec_main->te_CaretFrom, 0, 2);
    struct EndnotePos pos{};
    EXPECT_EQ(en_RenumberMarkers(ad_, &pos, 0, 0), 4) << "none after: the count + 1";
}

// The caret stands on marker 2. Shift 10 with stop 4 changes 2, 3 and 4 across the section border
// and leaves 5 alone; stop 0 runs to the end, where 5 - 10 gives -5, as the shift is added without
// a lower limit.
TEST_F(EndnotesTest, ShiftRenumbersToTheEndOrTheStop) {
    struct Section *a = Main(0, {"[1]a[2]", "b[3]"});
    Main(1, {"[4]", "c[5]"});
    Current(a);
    Place(a->sec_main, &a->sec_main->te_CaretFrom, 0, 2);
    struct EndnotePos pos{};
    en_CaretPos(ad_, &pos);
    en_RenumberMarkers(ad_, &pos, 10, 4);
    EXPECT_EQ(Markers(), (std::vector<LONG>{1, 12, 13, 14, 5}));
    // The position is taken from the caret again, so this pass starts at the same marker, now 12.
    en_CaretPos(ad_, &pos);
    en_RenumberMarkers(ad_, &pos, -10, 0);
    EXPECT_EQ(Markers(), (std::vector<LONG>{1, 2, 3, 4, -5}));
}

// In a*b*c* and d*e the selection takes markers 3 and 4. Those after it close up across the
// section border: 5 becomes 3 and 6 becomes 4.
TEST_F(EndnotesTest, DeletingASelectionTakesItsTextsAndClosesTheGap) {
    struct Section *a = Main(0, {"a[1]b[2]c[3]", "d[4]e", "f[5]"});
    Main(1, {"g[6]"});
    Texts({"t1", "t2", "t3", "t4", "t5", "t6"});
    Current(a);
    struct te *te = a->sec_main;
    Place(te, &te->te_CaretFrom, 0, 5);   // before the third marker
    Place(te, &te->te_CaretTo, 1, 3);     // after the fourth
    te->te_CaretMode = TCM_SELECT;
    EXPECT_EQ(tcb_DeleteSel(te), 0);
    InStep();
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"t1", "t2", "t5", "t6"}));
}

// The arguments are a first place, counted from 1, and a count, cut to the list: 3 and 5 remove c
// alone, 7 and 1 remove nothing, and 0 and 2 cover places 0 and 1, of which only 1, the text a,
// exists.
TEST_F(EndnotesTest, RemovingEntriesStaysWithinTheList) {
    Main(0, {""});
    Texts({"a", "b", "c"});
    en_RemoveEntries(ad_, 3, 5);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"a", "b"}));
    en_RemoveEntries(ad_, 7, 1);
    en_RemoveEntries(ad_, 0, 2);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(en_List(ad_)->pl_Count, 1);
}

TEST_F(EndnotesTest, ReassignFollowsTheSectionOrderAndTheTextsFollowTheirMarkers) {
    Main(0, {"[1]a[2]"});
    Main(1, {"[3]"});
    Texts({"t1", "t2", "t3"});
    // the second Main section moved in front of the first
    struct Node *first = ad_->ad_Sections.lh_Head;
    while (first->ln_Succ) {
        struct Section *s = reinterpret_cast<struct Section *>(reinterpret_cast<char *>(first) -
                                                               offsetof(struct Section, sec_Node));
        if (s->sec_Type == SECT_MAIN) break;
        first = first->ln_Succ;
    }
    struct Node *second = first->ln_Succ;
    Remove(second);
    Insert(&ad_->ad_Sections, second, first->ln_Pred);
    // The markers now read 3, 1, 2 in document order. They become 1, 2, 3, and the texts are
    // reordered by the old numbers.
    EXPECT_EQ(en_BringInStep(ad_), 0);
    InStep();
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"t3", "t1", "t2"}));
}

// In reading order the markers claim 7, 1 and 1. There is no text 7, so a blank is put in; the
// first 1 gets t1 and the second a blank; t2 is left over at the end. InStep would fail here, with
// four texts for three markers.
TEST_F(EndnotesTest, AReadDocumentIsBroughtInStep) {
    // a marker without a text, two markers claiming one, and a text no marker claims
    Main(0, {"[7]a[1]", "[1]"});
    Texts({"t1", "t2"});
    en_BringInStep(ad_);
    EXPECT_EQ(Markers(), (std::vector<LONG>{1, 2, 3}));
    // the unclaimed text stays after the markers' own
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{" ", "t1", " ", "t2"}));
    EXPECT_EQ(en_List(ad_)->pl_Count, 4);
}

TEST_F(EndnotesTest, DeletingAMainSectionTakesItsTexts) {
    Main(0, {"[1]a[2]"});
    Main(1, {"b[3]"});
    Main(2, {"[4]"});
    Texts({"t1", "t2", "t3", "t4"});
    struct Node *n = ad_->ad_Sections.lh_Head;
    LONG index = 0;
    // sect_DeleteCmd takes a place among sections of all types, so index moves with each node,
    // while mains counts the Main ones up to the second.
    for (int mains = 0; n->ln_Succ; n = n->ln_Succ, ++index) {
        struct Section *s = reinterpret_cast<struct Section *>(reinterpret_cast<char *>(n) -
                                                               offsetof(struct Section, sec_Node));
        if (s->sec_Type == SECT_MAIN && ++mains == 2) break;
    }
    EXPECT_EQ(sect_DeleteCmd(&wc_, ad_, index, 1), 1);
    InStep();
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"t1", "t2", "t4"}));
}

TEST_F(EndnotesTest, UndoAndRedoKeepTextsAndNumbersInStep) {
    struct Case {
        const char *name;
        WORD action;
        HOOKFUNC hook;
        LONG value;
        int p1; LONG o1; int p2; LONG o2;
        const char *typed;   // typed over the selection after it went
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a selection holding markers", UA_CLEAR, und_TextHook, UT_CUTCLEAR, 0, 5, 1, 3, nullptr,
         {"t1", "t2", "t5", "t6"}},
        {"typing over a selected marker", UA_TYPING, und_TypingHook, 0, 0, 3, 0, 4, "x",
         {"t1", "t3", "t4", "t5", "t6"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        struct Section *a = Main(0, {"a[1]b[2]c[3]", "d[4]e", "f[5]"});
        Main(1, {"g[6]"});
        prf_FreePrefList(en_List(ad_));
        prf_InitPrefList(en_List(ad_));
        Texts({"t1", "t2", "t3", "t4", "t5", "t6"});
        Current(a);
        und_Init(&wc_, ad_);
        struct te *te = a->sec_main;
        Place(te, &te->te_CaretFrom, c.p1, c.o1);
        Place(te, &te->te_CaretTo, c.p2, c.o2);
        te->te_CaretMode = TCM_SELECT;
        // The undo step is opened before the deletion and closed after the typing, so that one
        // undo takes back both.
        ASSERT_EQ(und_Begin(ad_, c.action, c.hook, c.value, nullptr), 2);
        ASSERT_EQ(tcb_DeleteSel(te), 0);
        if (c.typed) {
            ASSERT_EQ(tcb_InsertString(te, reinterpret_cast<CONST_STRPTR>(c.typed), 0), 0);
        }
        und_End(ad_, 0);
        InStep();
        EXPECT_EQ(ListTexts(), c.after);
        und_UndoRedo(ad_);
        InStep();
        EXPECT_EQ(ListTexts(), (std::vector<std::string>{"t1", "t2", "t3", "t4", "t5", "t6"}));
        // A second call turns the undo round: the same function redoes the change.
        und_UndoRedo(ad_);
        InStep();
        EXPECT_EQ(ListTexts(), c.after);
        und_Free(ad_, 0);
    }
}

// The Insert Endnote requester refuses an empty text and stays open; a marker goes in only for a text it added.
TEST_F(EndnotesTest, InsertEndnoteAddsATextOnlyWhenOneWasGiven) {
    struct Section *a = Main(0, {"ab[1]cd"});
    Texts({"t1"});
    Current(a);
    Place(a->sec_main, &a->sec_main->te_CaretFrom, 0, 1);
    a->sec_main->te_CaretTo = a->sec_main->te_CaretFrom;
    Script("answer modal \"Insert Endnote\"\n  set 3 \"dropped\"\n  press cancel\n");
    EXPECT_EQ(en_EditDialog(&wc_), -1);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"t1"}));
    Script("answer modal \"Insert Endnote\"\n  press ok\n  expect open\n  set 3 \"new\"\n  press ok\n"
           "answer message \"\"\n  button 0\n");
    ASSERT_EQ(en_EditDialog(&wc_), 0);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"t1", "new"}));
    // The requester has appended its text at the end. The marker goes in ahead of marker 1, so it
    // takes number 1 and that text moves to the front.
    ASSERT_EQ(en_InsertMarker(&wc_), 0);
    InStep();
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"new", "t1"}));
}

// Where the caret stands decides the new marker's number; every later one moves on.
TEST_F(EndnotesTest, InsertedMarkersKeepTheNumbersInStep) {
    // In c*d of the second section offset 2 lies behind marker 3, so the new one is number 4 and
    // the old 4 becomes 5.
    struct Case { const char *name; int section; int para; LONG off; std::vector<std::string> texts; } cases[] = {
        {"before all markers", 0, 0, 0, {"n", "t1", "t2", "t3", "t4"}},
        {"at a paragraph starting with a marker", 0, 1, 0, {"t1", "n", "t2", "t3", "t4"}},
        {"in an empty paragraph", 0, 2, 0, {"t1", "t2", "n", "t3", "t4"}},
        {"in the second Main section", 1, 0, 2, {"t1", "t2", "t3", "n", "t4"}},
        {"at the end", 2, 0, 2, {"t1", "t2", "t3", "t4", "n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Entries of a braced list are evaluated from left to right, so the sections are made in
        // the order of their numbers.
        struct Section *s[3] = {Main(0, {"a[1]", "[2]b", ""}), Main(1, {"c[3]d"}), Main(2, {"[4]e"})};
        prf_FreePrefList(en_List(ad_));
        prf_InitPrefList(en_List(ad_));
        Texts({"t1", "t2", "t3", "t4", "n"});   // the requester's text comes last
        struct Section *at = s[c.section];
        Current(at);
        Place(at->sec_main, &at->sec_main->te_CaretFrom, c.para, c.off);
        at->sec_main->te_CaretTo = at->sec_main->te_CaretFrom;
        at->sec_main->te_CaretMode = TCM_INSERT;
        ASSERT_EQ(en_InsertMarker(&wc_), 0);
        InStep();
        EXPECT_EQ(ListTexts(), c.texts);
    }
}

// Memory running out at any allocation of the insertion: no marker, the requester's text gone again.
TEST_F(EndnotesTest, AFailedInsertionLeavesMarkersAndTextsAsTheyWere) {
    bool done = false;
    // Each round makes a later allocation fail. Once n passes the last one the insertion succeeds
    // and the loop ends; 100 rounds are the limit.
    for (LONG n = 0; n < 100 && !done; ++n) {
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        sect_InitList(ad_);
        prf_FreePrefList(en_List(ad_));
        prf_InitPrefList(en_List(ad_));
        struct Section *a = Main(0, {"a[1]b"});
        Texts({"t1", "new"});
        Current(a);
        Place(a->sec_main, &a->sec_main->te_CaretFrom, 0, 0);
        a->sec_main->te_CaretTo = a->sec_main->te_CaretFrom;
        a->sec_main->te_CaretMode = TCM_INSERT;
        LONG r;
        {
            // The block ends the failure before the checks, which allocate memory themselves.
            txt_test::NthFailure fail(n);
            r = en_InsertMarker(&wc_);
        }
        InStep();
        if (r == 0) {
            EXPECT_EQ(ListTexts(), (std::vector<std::string>{"new", "t1"}));
            done = true;
            break;
        }
        EXPECT_EQ(r, -1);
        EXPECT_EQ(ListTexts(), (std::vector<std::string>{"t1"})) << "failing at " << n;
        EXPECT_EQ(Markers(), (std::vector<LONG>{1})) << "failing at " << n;
    }
    // Without this the loop could use up its rounds on failures and still pass.
    EXPECT_TRUE(done);
}

// Renumbering lays out again only from the line before a changed marker: the lines end where a whole new layout
// puts them, also where a number grows a digit in the middle of a long paragraph.
TEST_F(EndnotesTest, RenumberedParagraphsBreakAsAFullLayoutDoes) {
    std::string text;
    // The insertion at the front adds 1 to each number: 9 becomes 10 inside the long paragraph and
    // gets wider, which can move the breaks after it.
    for (int i = 1; i <= 12; ++i) text += "some words of text around note[" + std::to_string(i) + "] and then more of them ";
    struct Section *a = Main(0, {text, "tail[13]"});
    std::vector<std::string> texts;
    for (int i = 1; i <= 13; ++i) texts.push_back("t" + std::to_string(i));
    Texts(texts);
    Texts({"new"});
    Current(a);
    struct te *te = a->sec_main;
    Place(te, &te->te_CaretFrom, 0, 0);
    te->te_CaretTo = te->te_CaretFrom;
    te->te_CaretMode = TCM_INSERT;
    ASSERT_EQ(en_InsertMarker(&wc_), 0);
    InStep();
    auto lines = [&] {
        std::vector<std::pair<LONG, LONG>> v;
        for (struct MinNode *m = te->te_Lines.mlh_Head; m->mln_Succ; m = m->mln_Succ) {
            auto *l = reinterpret_cast<struct TextLine *>(m);
            v.push_back({l->tlDataOff, l->tlBytes});
        }
        return v;
    };
    const auto renumbered = lines();
    ASSERT_GT(renumbered.size(), 4u);
    // The full layout replaces the lines, so the renumbered ones were copied beforehand.
    ASSERT_TRUE(tei_Relayout(te));
    EXPECT_EQ(renumbered, lines());
}

// Out of memory at any allocation of the Endnotes generation: the old text is back and nothing taken.
TEST_F(EndnotesTest, AFailedGenerationLeavesTheOldText) {
    Main(0, {"x[1]", "y[2]"});
    Main(1, {"[3]"});
    Texts({"t1", "t2", "t3"});
    ad_->ad_Prefs.dp_ENOPrefs.en_Flags = ENF_TITLE | ENF_NAMES | ENF_NAMEBLANK | ENF_NORMAL | ENF_HANG;
    ad_->ad_Prefs.dp_ENOPrefs.en_Indent = 360;
    Make(SECT_ENDNOTE, 0, {{"old one", 0}, {"old two", 0}});
    const Expected before = Dump();
    bool done = false;
    for (LONG n = 0; n < 400 && !done; ++n) {
        // Taken anew in each round as the level that a failed generation has to return to.
        const IPTR live = Live();
        LONG r;
        {
            txt_test::NthFailure fail(n);
            r = Generate();
        }
        if (r) {
            done = true;
            break;
        }
        EXPECT_EQ(Dump(), before) << "failing at " << n;
        EXPECT_EQ(Live(), live) << "failing at " << n;
    }
    EXPECT_TRUE(done);
    // Title and blank, then blank, name, blank and two texts, then blank, name, blank and one
    // text: 2 + 5 + 4 = 11.
    EXPECT_EQ(Dump().size(), 11u);
}

// Edit Endnotes: a selection fills the box, Save replaces that entry, an empty box or no selection saves
// nothing, Cancel keeps the texts, OK puts the edited ones in place in their order.
TEST_F(EndnotesTest, EditEndnotesReplacesTextsInPlace) {
    Main(0, {"[1][2][3]"});
    Texts({"one", "two", "three"});
    // Rows count from 0, so click 3 1 picks "two". Cancel returns -1 and drops the saved "zwei";
    // in the second script OK returns 0 and keeps it.
    Script("answer modal \"Edit Endnotes\"\n  expect 5.0 disabled\n  click 3 1\n  expect 5.0 enabled\n"
           "  expect 4 text \"two\"\n  set 4 \"zwei\"\n  press 5 0\n"
           "  expect 5.0 disabled\n  expect 4 text \"\"\n  press cancel\n");
    EXPECT_EQ(en_EditEntriesDialog(&wc_, en_List(ad_)), -1);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"one", "two", "three"}));
    Script("answer modal \"Edit Endnotes\"\n  click 3 1\n  set 4 \"zwei\"\n  press 5 0\n"
           "  click 3 2\n  set 4 \"\"\n  press 5 0\n"  // an empty text
           "  expect 3 rows 3\n  press ok\n");
    EXPECT_EQ(en_EditEntriesDialog(&wc_, en_List(ad_)), 0);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"one", "zwei", "three"}));
    EXPECT_EQ(en_List(ad_)->pl_Count, 3);
}

// The Endnotes section over its options: the title, the section names (a blank after each with 0x4), the
// three formats and the two kinds of number.
TEST_F(EndnotesTest, TheEndnotesSectionFollowsItsOptions) {
    struct Case {
        const char *name;
        ULONG flags;
        bool texts;
        Expected dump;   // "@" stands for the first Main section's name, "#" for the second's, "$" for the section's
        // The tab follows the format: 270 for flush left, 360 + 270 = 630 when the first line is
        // indented by 360, and the indent itself, 360, when the other lines hang.
        LONG first, left;
        std::string tabs;
    };
    const Case cases[] = {
        {"normal numbers, flush left", ENF_NORMAL | ENF_FLUSH, true,
         {"1.>t1|143", "2.>t2|143", "3.>t3|143"}, 0, 0, "1/1@270"},
        {"a title, superscript, flush and hang", ENF_TITLE | ENF_SUPER | ENF_HANG, true,
         {"$|140", "|142", "1>t1|143", "2>t2|143", "3>t3|143"}, 0, 360, "1/1@360"},
        {"section names, indented", ENF_NAMES | ENF_INDENTED | ENF_NORMAL, true,
         {"|142", "@|141", "1.>t1|143", "2.>t2|143", "|142", "#|141", "3.>t3|143"}, 360, 0, "1/1@630"},
        {"a blank after each name too", ENF_NAMES | ENF_NAMEBLANK, true,
         {"|142", "@|141", "|142", "1>t1|143", "2>t2|143", "|142", "#|141", "|142", "3>t3|143"}, 0, 0, "1/1@270"},
        {"no texts and no title", ENF_NORMAL, false, {"|0"}, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        struct Section *a = Main(0, {"x[1]", "y[2]"});
        struct Section *b = Main(1, {"[3]"});
        prf_FreePrefList(en_List(ad_));
        prf_InitPrefList(en_List(ad_));
        if (c.texts) Texts({"t1", "t2", "t3"});
        struct Section *notes = Make(SECT_ENDNOTE, 0);
        ad_->ad_Prefs.dp_ENOPrefs.en_Flags = c.flags;
        ad_->ad_Prefs.dp_ENOPrefs.en_Indent = 360;
        ASSERT_EQ(Generate(), 1);
        Expected want;
        for (std::string line : c.dump) {
            for (auto [mark, sec] : {std::pair{'@', a}, std::pair{'#', b}, std::pair{'$', notes}}) {
                const size_t at = line.find(mark);
                if (at != std::string::npos) line.replace(at, 1, sec->sec_Name);
            }
            want.push_back(line);
        }
        EXPECT_EQ(Dump(), want);
        for (struct TextPara *p : Body()) {
            // The line format is checked on the endnote texts; title, names and blanks are passed
            // over, and so is the lone paragraph of style 0 left when there are no texts.
            if (p->tpStyleId != GEN_EN_TEXT) continue;
            EXPECT_EQ(p->tpFirst, c.first);
            EXPECT_EQ(p->tpLeft, c.left);
            EXPECT_EQ(Tabs(p), c.tabs);
            // With ENF_NORMAL the number has a dot and fills 2 bytes, without it 1; the tab
            // follows as a run of one byte.
            EXPECT_EQ(Runs(p).substr(0, 8), (c.flags & ENF_NORMAL) ? "2:0 1:1 " : "1:0 1:1 ");
            EXPECT_EQ(TA_SCRIPT(&TA_ARRAY(p)[0]), (c.flags & ENF_SUPER) && !(c.flags & ENF_NORMAL) ? 2 : 0);
        }
        // The next case makes sections with the same numbers, so the list is emptied and set up
        // again.
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        sect_InitList(ad_);
    }
}

} // namespace
