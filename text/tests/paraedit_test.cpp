// Paragraph editing: splits with the inherited format, joins, character, tab-run and empty-run insertion.
#include "edit_fixture.h"

using namespace txt_test;

// Splits, joins and inserts into paragraphs by calling the editing functions directly, then
// compares the text and the run list left behind. Each test builds its paragraphs from runs and
// lays them out before a caret is placed, because a caret holds a line pointer besides its
// paragraph, offset and run index (Attr). Most calls work at te_CaretFrom and answer 0 on success.
// A run prints as length:mode, with /size added when the size is not 20, so "2:0/24 1:1" is two
// text characters at size 24 and one tab.
class ParaEdit : public EditFixture {};

TEST_F(ParaEdit, SplitAtStartHandsOverEverything) {
    Prepare();
    AddPara(te_, {{"ab", 24}, {"c"}});
    Layout();
    Caret(0, 0);
    ASSERT_EQ(te_SplitPara(te_, 1, 1), 0);
    auto p = Paras(te_);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(Text(p[0]), "");
    // A paragraph keeps at least one run even with no text, so typing there still has looks to
    // start from.
    EXPECT_EQ(Runs(p[0]), "0:0/24");   // the first run's attributes
    EXPECT_EQ(Text(p[1]), "abc");
    EXPECT_EQ(Runs(p[1]), "2:0/24 1:0");
}

TEST_F(ParaEdit, SplitAtEndGivesOneEmptyCopiedRun) {
    Prepare();
    AddPara(te_, {{"ab"}, {"\t", 20, TAM_TAB}});
    Layout();
    // Offset 3 is the end of the text: two letters and the tab.
    Caret(0, 3);
    ASSERT_EQ(te_SplitPara(te_, 0, 1), 0);
    auto p = Paras(te_);
    EXPECT_EQ(Text(p[0]), "ab\t");
    EXPECT_EQ(Runs(p[0]), "2:0 1:1");
    EXPECT_EQ(Text(p[1]), "");
    // The copied run is text (mode 0) although the run it follows is a tab; "0:1" here would be an
    // empty tab run.
    EXPECT_EQ(Runs(p[1]), "0:0");
}

TEST_F(ParaEdit, SplitAtRunBoundaryAndInsideRun) {
    Prepare();
    AddPara(te_, {{"abc"}, {"de", 24}});
    AddPara(te_, {{"uvwxyz"}});
    Layout();
    // Offset 3 is where "abc" ends and "de" starts, so the runs part cleanly and neither side gets
    // an empty one.
    Caret(0, 3);
    ASSERT_EQ(te_SplitPara(te_, 0, 1), 0);
    auto p = Paras(te_);
    EXPECT_EQ(Runs(p[0]), "3:0");
    EXPECT_EQ(Runs(p[1]), "2:0/24");
    // The first split moved "uvwxyz" from index 1 to 2. Its single run of 6 is cut into 2 and 4.
    Caret(2, 2);
    ASSERT_EQ(te_SplitPara(te_, 0, 1), 0);
    p = Paras(te_);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"abc", "de", "uv", "wxyz"}));
    EXPECT_EQ(Runs(p[2]), "2:0");
    EXPECT_EQ(Runs(p[3]), "4:0");
}

TEST_F(ParaEdit, SplitInheritsFormatThroughTheMask) {
    Prepare();
    // All 16 flag bits are set, so any bit the split drops will show.
    struct TextPara *P = AddText(te_, "abcd", 0xFFFF);
    P->tpLeft = 100;
    P->tpRight = 200;
    P->tpFirst = 300;
    P->tpHotZone = 40;
    P->tpStyleId = 2;
    AddTab(P, TABK_RIGHT, 1440);
    Layout();
    Caret(0, 2);
    ASSERT_EQ(te_SplitPara(te_, 0, 0), 0);
    struct TextPara *N = Paras(te_)[1];
    EXPECT_EQ(P->tpFlags, 0xFFFF);
    // Equality checks both ways: no bit of the mask is lost and none outside it gets through.
    EXPECT_EQ(N->tpFlags, TPF_SPLITMASK);
    EXPECT_EQ(N->tpLeft, 100);
    EXPECT_EQ(N->tpRight, 200);
    EXPECT_EQ(N->tpFirst, 300);
    EXPECT_EQ(N->tpHotZone, 40);
    EXPECT_EQ(N->tpStyleId, 2);   // no style is found: the style stays
    ASSERT_EQ(TS_COUNT(N), 1);
    EXPECT_EQ(TS_ARRAY(N)[0].ts_Pos, 1440);
}

TEST_F(ParaEdit, ReturnAndPageBreakMoveTheCaret) {
    Prepare();
    AddText(te_, "hello world");
    Layout();
    Caret(0, 5);
    te_NewParagraph(te_, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"hello", " world"}));
    EXPECT_EQ(CaretPara(), 1);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 0);
    ASSERT_NE(te_->te_CaretFrom.Line, nullptr);
    EXPECT_EQ(te_->te_CaretFrom.Line->tlPara, Paras(te_)[1]);
    EXPECT_EQ(Check(), 0);

    // Behind the leading blank of " world", so the second split has text on both sides.
    Caret(1, 1);
    te_NewParagraph(te_, 1);
    auto p = Paras(te_);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[2]->tpFlags & TPF_PAGEBREAK);
    EXPECT_FALSE(p[1]->tpFlags & TPF_PAGEBREAK);
    // the new paragraph starts on the next page
    struct TextLine *l = tei_FirstLineOfPara(te_, p[2]);
    ASSERT_NE(l, nullptr);
    // Line offsets count on from page to page, so anything on the second page is at least one page
    // height down.
    EXPECT_GE(l->tlYOff, te_->te_PageHeight);
    EXPECT_EQ(Check(), 0);
}

TEST_F(ParaEdit, JoinRemovesAnEmptyPreviousParagraph) {
    Prepare();
    AddText(te_, "", TPF_LEFT | TPF_PAGEBREAK);
    AddText(te_, "abc");
    Layout();
    Caret(1, 0);
    struct TextLine *out = nullptr;
    ASSERT_EQ(te_JoinParas(te_, Paras(te_)[0], &te_->te_CaretFrom, &out), 0);
    auto p = Paras(te_);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Text(p[0]), "abc");
    // The break was set on the empty paragraph, and it outlives the join.
    EXPECT_TRUE(p[0]->tpFlags & TPF_PAGEBREAK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->tlPara, p[0]);
    EXPECT_EQ(te_->te_CaretFrom.Line, out);
}

TEST_F(ParaEdit, JoinMergesEqualMeetingRuns) {
    Prepare();
    AddPara(te_, {{"ab", 24}, {"cd"}});
    AddPara(te_, {{"ef"}, {"gh", 24}});
    AddPara(te_, {{"ij", 24}});
    Layout();
    Caret(1, 0);
    struct TextLine *out = nullptr;
    ASSERT_EQ(te_JoinParas(te_, Paras(te_)[0], &te_->te_CaretFrom, &out), 0);
    auto p = Paras(te_);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"abcdefgh", "ij"}));
    // "cd" and "ef" meet with equal looks and become one run of 4, giving three runs instead of
    // four.
    EXPECT_EQ(Runs(p[0]), "2:0/24 4:0 2:0/24");
    // The caret stood at offset 0 of the second paragraph; the 4 characters now before it move it
    // to 4.
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 4);
    EXPECT_EQ(te_->te_CaretFrom.Para, p[0]);
    // the joined paragraph's lines are laid out again
    struct ReflowRange rr{};
    rr.rr_TE = te_;
    rr.rr_FirstPara = p[0];
    // The line handed back by the join is where the new layout starts.
    rr.rr_FirstLine = out;
    rr.rr_StopPara = p[1];
    ASSERT_EQ(te_ReflowParas(&rr), 0);
    EXPECT_EQ(Check(), 0);
}

TEST_F(ParaEdit, JoinDropsAnEmptyLastRun) {
    Prepare();
    AddPara(te_, {{"ab"}, {"", 24}});
    AddPara(te_, {{"cd", 30}});
    Layout();
    Caret(1, 0);
    struct TextLine *out = nullptr;
    ASSERT_EQ(te_JoinParas(te_, Paras(te_)[0], &te_->te_CaretFrom, &out), 0);
    // The empty size 24 run is gone; kept, it would show as 0:0/24 in the middle.
    EXPECT_EQ(Runs(Paras(te_)[0]), "2:0 2:0/30");
}

TEST_F(ParaEdit, InsertCharsAndTabRun) {
    Prepare();
    AddText(te_, "abcd");
    Layout();
    Caret(0, 2);
    struct TextLine *out = nullptr;
    ASSERT_EQ(te_InsertChars(te_, reinterpret_cast<CONST_STRPTR>("XY"), 2, &out, 1), 0);
    struct TextPara *p = Paras(te_)[0];
    EXPECT_EQ(Text(p), "abXYcd");
    EXPECT_EQ(Runs(p), "6:0");
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 2);   // the caller moves the caret
    // a tab in the middle of a run: head, tab, tail
    Caret(0, 3);
    ASSERT_EQ(te_InsertTabRun(te_, &te_->te_CaretFrom), 0);
    // Only an empty tab run exists so far. Offset 3 is also the end of run 0, so Attr must name
    // run 1 for the tab character to land in it.
    EXPECT_EQ(te_->te_CaretFrom.Attr, 1);
    ASSERT_EQ(te_InsertChars(te_, reinterpret_cast<CONST_STRPTR>("\t"), 1, &out, 1), 0);
    EXPECT_EQ(Text(p), "abX\tYcd");
    EXPECT_EQ(Runs(p), "3:0 1:1 3:0");
    // at a run's end the tab run follows; at offset 0 it goes first
    Caret(0, 4);
    ASSERT_EQ(te_InsertTabRun(te_, &te_->te_CaretFrom), 0);
    EXPECT_EQ(te_->te_CaretFrom.Attr, 2);
    ASSERT_EQ(te_InsertChars(te_, reinterpret_cast<CONST_STRPTR>("\t"), 1, &out, 1), 0);
    // Neighbouring tabs are not merged: each has a run of its own.
    EXPECT_EQ(Runs(p), "3:0 1:1 1:1 3:0");
    Caret(0, 0);
    ASSERT_EQ(te_InsertTabRun(te_, &te_->te_CaretFrom), 0);
    EXPECT_EQ(te_->te_CaretFrom.Attr, 0);
    EXPECT_EQ(Runs(p), "0:1 3:0 1:1 1:1 3:0");
}

TEST_F(ParaEdit, TabRunInEmptyParagraphTakesPendingLooks) {
    Prepare();
    AddText(te_, "");
    Layout();
    Caret(0, 0);
    te_->te_Pending = TA_ARRAY(Paras(te_)[0])[0];
    te_->te_Pending.FSize = 30;
    te_->te_PendingPtr = &te_->te_Pending;
    ASSERT_EQ(te_InsertTabRun(te_, &te_->te_CaretFrom), 0);
    // The paragraph's empty run gives way to the tab run, so one run is left, not two.
    EXPECT_EQ(Runs(Paras(te_)[0]), "0:1/30");
    // Pending looks are used up by the insertion.
    EXPECT_EQ(te_->te_PendingPtr, nullptr);
}

TEST_F(ParaEdit, EmptyRunBesideAField) {
    Prepare();
    AddPara(te_, {{"ab"}, {"12/01/26", 20, TAM_DATE}});
    Layout();
    Caret(0, 10);   // after the field
    ASSERT_EQ(te_InsertEmptyRun(te_, &te_->te_CaretFrom, &Paras(te_)[0]->tpAttrs), 0);
    EXPECT_EQ(Runs(Paras(te_)[0]), "2:0 8:2 0:0");
    EXPECT_EQ(te_->te_CaretFrom.Attr, 2);
    Caret(0, 2);
    // Offset 2 is both the end of "ab" and the start of the field; Attr decides which side is
    // meant.
    te_->te_CaretFrom.Attr = 1;   // before the field
    ASSERT_EQ(te_InsertEmptyRun(te_, &te_->te_CaretFrom, &Paras(te_)[0]->tpAttrs), 0);
    EXPECT_EQ(Runs(Paras(te_)[0]), "2:0 0:0 8:2 0:0");
    EXPECT_EQ(te_->te_CaretFrom.Attr, 1);
}

TEST_F(ParaEdit, FindCaretLineBoundaryRule) {
    Prepare();
    // three lines of "aaaa " at 100 units a character in a 4680-unit column: 46 characters a line
    std::string s;
    for (int i = 0; i < 20; ++i) s += "aaaa ";
    AddText(te_, s);
    Layout();
    auto lines = Lines(te_);
    ASSERT_GE(lines.size(), 2u);
    // This offset belongs to two lines, as the end of the first and the start of the second.
    const LONG b = lines[1]->tlDataOff;
    struct TextCaret c{};
    c.Para = Paras(te_)[0];
    c.DataOff = b;
    struct TextLine *h = lines[0];
    te_FindCaretLine(te_, &c, &h, 0);
    EXPECT_EQ(c.Line, lines[0]);   // reached from before: the earlier line
    h = lines[1];
    te_FindCaretLine(te_, &c, &h, 0);
    EXPECT_EQ(c.Line, lines[1]);   // the start line begins there
    c.DataOff = b + 1;
    h = lines[0];
    te_FindCaretLine(te_, &c, &h, 0);
    EXPECT_EQ(c.Line, lines[1]);
    // The start line is also an output: it is moved on to the line found.
    EXPECT_EQ(h, lines[1]);
}
