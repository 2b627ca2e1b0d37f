// The indent, hanging-indent and bullet commands on one and several paragraphs.
#include "edit_fixture.h"

#include "text/indent.h"

using namespace txt_test;

// Checks the paragraph indent commands through a window context: set values, steps, hanging
// indents, bullets and their undo. The commands are handed only the window, so PrepareCur makes
// the fixture's te the current one before they run. Each test then adds paragraphs, lays them out,
// places a caret or selection, runs the command and compares the paragraph fields, runs or dumps.
class Indent : public EditFixture {
protected:
    struct te *PrepareCur() {
        Prepare();
        ad_->ad_CurTE = te_;
        return te_;
    }
};

TEST_F(Indent, SetIndentRefusesOutsideTheColumn) {
    PrepareCur();
    AddText(te_, "abc");
    AddText(te_, "def");
    Layout();
    Select(0, 1, 1, 1);
    // One unit past the column width and one below zero both answer 0 and must leave the old
    // indent of 0.
    EXPECT_EQ(te_SetParaIndent(&wc_, te_->te_ColWidth[0] + 1, TIK_LEFT, 0), 0);
    EXPECT_EQ(te_SetParaIndent(&wc_, -1, TIK_LEFT, 0), 0);
    EXPECT_EQ(Paras(te_)[0]->tpLeft, 0);
    EXPECT_EQ(te_SetParaIndent(&wc_, 720, TIK_LEFT, 0), 1);
    EXPECT_EQ(te_SetParaIndent(&wc_, 360, TIK_FIRST, 1), 1);
    EXPECT_EQ(te_SetParaIndent(&wc_, 100, TIK_RIGHT, 0), 1);
    EXPECT_EQ(te_SetParaIndent(&wc_, 50, TIK_HOTZONE, 0), 1);
    for (auto *p : Paras(te_)) {
        EXPECT_EQ(p->tpLeft, 720);
        EXPECT_EQ(p->tpFirst, 360);
        EXPECT_EQ(p->tpRight, 100);
        EXPECT_EQ(p->tpHotZone, 50);
    }
    EXPECT_EQ(Check(), 0);
}

TEST_F(Indent, StepsClampAtZeroAndTheLimit) {
    PrepareCur();
    struct TextPara *p = AddText(te_, "abc");
    p->tpFirst = 200;
    p->tpLeft = 500;
    Layout();
    Caret(0, 1);
    // A step is 360: 200 stops at 0 while 500 becomes 140. Stepping back gives 360 and 500, so a
    // clamped indent does not regain its old value.
    EXPECT_EQ(te_IndentLeft(&wc_), 1);
    EXPECT_EQ(p->tpFirst, 0);
    EXPECT_EQ(p->tpLeft, 140);
    EXPECT_EQ(te_IndentRight(&wc_), 1);
    EXPECT_EQ(p->tpFirst, 360);
    EXPECT_EQ(p->tpLeft, 500);
    sec_.sec_Prefs.se_Inside = 720;
    sec_.sec_Prefs.se_Outside = 720;
    // Twenty steps add up to 7200, enough to run both indents into the limit: the page width less
    // the two 720 margins.
    for (int i = 0; i < 20; ++i) te_IndentRight(&wc_);
    EXPECT_EQ(p->tpLeft, te_->te_PageWidth - 1440);
    EXPECT_EQ(p->tpFirst, te_->te_PageWidth - 1440);
}

TEST_F(Indent, HangingIndentOnSeveralParagraphs) {
    PrepareCur();
    struct TextPara *a = AddText(te_, "abc");
    a->tpFirst = 720;
    struct TextPara *b = AddText(te_, "def");
    b->tpFirst = 100;
    b->tpLeft = 400;
    AddTab(b, TABK_RIGHT, 200);
    AddTab(b, TABK_LEFT, 460);
    Layout();
    Select(0, 0, 1, 2);
    // The expected values fit the smaller of first and left as the new first indent, with left 360
    // beyond it: 720 and 0 give 0 and 360, 100 and 400 give 100 and 460.
    EXPECT_EQ(te_HangingIndent(&wc_), 1);
    EXPECT_EQ(a->tpFirst, 0);
    EXPECT_EQ(a->tpLeft, 360);
    ASSERT_EQ(TS_COUNT(a), 1);
    EXPECT_EQ(TS_ARRAY(a)[0].ts_Kind, TABK_LEFT);
    EXPECT_EQ(TS_ARRAY(a)[0].ts_Pos, 360);
    EXPECT_EQ(b->tpFirst, 100);
    EXPECT_EQ(b->tpLeft, 460);
    ASSERT_EQ(TS_COUNT(b), 2);   // a stop already there is not added twice
    EXPECT_EQ(TS_ARRAY(b)[0].ts_Pos, 200);
    EXPECT_EQ(TS_ARRAY(b)[1].ts_Pos, 460);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Indent, BulletsOnSeveralParagraphs) {
    PrepareCur();
    AddText(te_, "one");
    AddText(te_, "\xB7\ttwo");
    AddText(te_, "");
    AddPara(te_, {{"fo", 24}, {"ur"}});
    Layout();
    Select(0, 1, 3, 2);
    EXPECT_EQ(te_AddBullets(&wc_), 1);
    auto p = Paras(te_);
    // The paragraph that already has a bullet and the empty one inside the selection stay as they
    // were.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"\xB7\tone", "\xB7\ttwo", "", "\xB7\tfour"}));
    EXPECT_EQ(Runs(p[0]), "1:0 1:1 3:0");
    // Bullet and tab are runs of their own and take size 24 from the paragraph's first run.
    EXPECT_EQ(Runs(p[3]), "1:0/24 1:1/24 2:0/24 2:0");
    EXPECT_EQ(p[0]->tpLeft, 360);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 3);
    EXPECT_EQ(te_->te_CaretTo.DataOff, 4);
    // Offset 4 is the boundary between "fo" and "ur"; it belongs to the left run, now third after
    // the two inserted ones.
    EXPECT_EQ(te_->te_CaretTo.Attr, 2);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Indent, BulletAtTheCaret) {
    PrepareCur();
    AddText(te_, "abc");
    AddText(te_, "");
    Layout();
    Caret(0, 1);
    EXPECT_EQ(te_AddBullets(&wc_), 1);
    EXPECT_EQ(Text(Paras(te_)[0]), "\xB7\tabc");
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 3);
    EXPECT_EQ(te_->te_CaretFrom.Attr, 2);
    // the empty caret paragraph without a selection gets one; its own run is reused
    Caret(1, 0);
    EXPECT_EQ(te_AddBullets(&wc_), 1);
    EXPECT_EQ(Text(Paras(te_)[1]), "\xB7\t");
    EXPECT_EQ(Runs(Paras(te_)[1]), "1:0 1:1");
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 2);
    // No text run follows the tab here, so the caret ends in the tab's run.
    EXPECT_EQ(te_->te_CaretFrom.Attr, 1);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Indent, IndentUndoAndRedo) {
    PrepareCur();
    und_Init(&wc_, ad_);
    AddText(te_, "abc");
    struct TextPara *b = AddText(te_, "def");
    b->tpFirst = 720;
    Layout();
    Select(0, 0, 1, 1);
    const std::string before = Dump();
    ASSERT_EQ(und_Begin(ad_, UA_INDENT, und_FormatHook, 0, nullptr), 2);
    te_HangingIndent(&wc_);
    und_End(ad_, 0);
    const std::string after = Dump();
    // The same call first undoes the step and, called again, redoes it.
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Check(), 0);
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), after);
    EXPECT_EQ(Check(), 0);
    und_Free(ad_, 0);
}
