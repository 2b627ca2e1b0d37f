// Caret movement with the square font: every cursor key with its qualifiers, alone and with Shift, across lines,
// paragraphs, a field and columns; the go-to commands, the Delete key's step and word and sentence units.
#include "draw_fixture.h"

#include "text/edit.h"
#include "text/tcmove.h"

using namespace txt_test;

namespace {
constexpr UWORD UP = TMV_KEY_UP, DOWN = TMV_KEY_DOWN, RIGHT = TMV_KEY_RIGHT, LEFT = TMV_KEY_LEFT;
// SHIFT is the bit of the left key only. The right Shift has its own bit, 0x02, which
// ShiftSelectionCollapsesAndTurns passes as a number.
constexpr UWORD SHIFT = 0x01, CTRL = 0x08, ALT = 0x10;
} // namespace

// Build lays out three known paragraphs, At sets an insertion point in them, and a test then sends
// a key and compares Sel() with the string Ins or the four-argument Sel makes for the expected
// state. Carets are named by paragraph number and offset, so the tables need no pointers. At, L,
// LEnd and Sel() rest on p_ and lines_ and work only after Build.
class CaretMove : public DrawFixture {
protected:
    // p0: twenty words over several lines; p1: "ab", an 8-character date field, "cd"; p2: two sentences
    void Build(const Geometry &g = Geometry()) {
        te_ = MakeTE(g);
        std::string words;
        for (int i = 0; i < 20; ++i) words += i ? " abcd" : "abcd";
        p_[0] = AddText(te_, words);
        // The pieces join to twelve characters: "ab" takes offsets 0 to 2, the field 2 to 10 and
        // "cd" 10 to 12. The caret may stand at 2 or 10 but not between them, which is why those
        // two offsets recur in the tables.
        p_[1] = AddPara(te_, {{"ab"}, {"12/21/26", 20, TAM_DATE}, {"cd"}});
        p_[2] = AddText(te_, "One two. Three four.");
        Shown(te_);
        lines_ = Lines(te_);
        ASSERT_GE(lines_.size(), 5u);
        ASSERT_EQ(lines_[1]->tlPara, p_[0]);
    }
    // Attr and Line depend on paragraph and offset, so both are worked out again here. Setting
    // DataOff alone would leave a caret whose parts disagree.
    void Place(struct TextCaret *c, int para, LONG off) {
        c->Para = p_[para];
        c->DataOff = off;
        c->Attr = tmv_AttrIndexAt(c->Para, off);
        c->Line = nullptr;
        te_FindCaretLine(te_, c, &c->Line, 0);
    }
    // Both ends get the same position, and mode and active end are reset, so nothing of the
    // previous case's selection reaches the next one.
    void At(int para, LONG off) {
        Place(&te_->te_CaretFrom, para, off);
        te_->te_CaretTo = te_->te_CaretFrom;
        te_->te_CaretMode = TCM_INSERT;
        te_->te_ActiveEnd = 0;
    }
    int ParaNo(struct TextPara *p) const {
        for (int i = 0; i < 3; ++i)
            if (p_[i] == p) return i;
        // A paragraph outside the three prints as -1, so a stray caret shows up as a failed
        // comparison.
        return -1;
    }
    struct Pos {
        int para;
        LONG off;
    };
    // Puts the whole selection state into one string, so one comparison covers it and a failure
    // prints it readably. Offsets 10 to 13 of the first paragraph, extended forward, give
    // "0:10..0:13 m1 a1". The static Sel below must keep exactly the same format.
    std::string Sel() const {
        const auto &f = te_->te_CaretFrom, &t = te_->te_CaretTo;
        return std::to_string(ParaNo(f.Para)) + ":" + std::to_string(f.DataOff) + ".." + std::to_string(ParaNo(t.Para)) +
               ":" + std::to_string(t.DataOff) + " m" + std::to_string(te_->te_CaretMode) + " a" +
               std::to_string(te_->te_ActiveEnd);
    }
    static std::string Ins(Pos p) { return Sel(p, p, 0, 0); }
    // Mode 0 is an insertion point and 1 a selection. Active 1 means the To end moves, 2 the From
    // end, and 0 that neither is marked as moving. a must be the earlier position, because the te
    // keeps From before To.
    static std::string Sel(Pos a, Pos b, int mode, int active) {
        return std::to_string(a.para) + ":" + std::to_string(a.off) + ".." + std::to_string(b.para) + ":" +
               std::to_string(b.off) + " m" + std::to_string(mode) + " a" + std::to_string(active);
    }
    // Offsets count from the start of the line's paragraph, not of the text. Inside a paragraph
    // LEnd(i) equals L(i + 1), so that offset alone does not tell which of the two lines the caret
    // is on.
    LONG L(int i) const { return lines_[size_t(i)]->tlDataOff; }
    LONG LEnd(int i) const { return lines_[size_t(i)]->tlDataOff + lines_[size_t(i)]->tlBytes; }

    struct te *te_ = nullptr;
    struct TextPara *p_[3] = {};
    // Taken once, after the layout in Build. The tests compare carets with these pointers, so a
    // new layout in the middle of a test would make them useless.
    std::vector<struct TextLine *> lines_;
};

TEST_F(CaretMove, EveryKeyMovesAndShiftExtends) {
    Build();
    const LONG len0 = TP_CHARS(p_[0]);
    // Index of the first paragraph's last line. The loop needs no bounds check because lines of
    // the second paragraph follow, and last0 + 1 is the first of those.
    const int last0 = [&] {
        int i = 0;
        while (lines_[size_t(i + 1)]->tlPara == p_[0]) ++i;
        return i;
    }();
    // The word cases follow from the text: words start at 0, 5, 10 and so on, so Ctrl Right from 2
    // gives 5, while from the blank at 4 it gives 10. In the field cases the column kept is 4,
    // which falls inside the field at 2 to 10; Down then lands on 10 and Up on 2.
    struct Case {
        const char *what;
        Pos from;
        UWORD key, qual;
        Pos to;
        int line;   // index of the caret's line, -1 unchecked
    } cases[] = {
        {"right", {0, 0}, RIGHT, 0, {0, 1}, 0},
        {"right at a line end inside the paragraph", {0, LEnd(0)}, RIGHT, 0, {0, LEnd(0) + 1}, 1},
        {"right at a paragraph end", {0, len0}, RIGHT, 0, {1, 0}, last0 + 1},
        {"right into the field", {1, 2}, RIGHT, 0, {1, 10}, -1},
        {"left out of the field", {1, 10}, LEFT, 0, {1, 2}, -1},
        {"left at a paragraph start", {1, 0}, LEFT, 0, {0, len0}, last0},
        {"another key steps right", {0, 3}, 64, 0, {0, 4}, 0},
        {"ctrl right inside a word", {0, 2}, RIGHT, CTRL, {0, 5}, 0},
        {"ctrl right before a blank skips the next word", {0, 4}, RIGHT, CTRL, {0, 10}, 0},
        {"ctrl right over a paragraph end", {0, len0 - 2}, RIGHT, CTRL, {1, 0}, -1},
        {"ctrl left inside a word", {0, 7}, LEFT, CTRL, {0, 5}, 0},
        {"ctrl left at a word start", {0, 5}, LEFT, CTRL, {0, 0}, 0},
        {"alt right to the next sentence", {2, 2}, RIGHT, ALT, {2, 9}, -1},
        {"alt left to the sentence start", {2, 12}, LEFT, ALT, {2, 9}, -1},
        {"alt down to the next paragraph", {0, 3}, DOWN, ALT, {1, 0}, -1},
        {"alt down in the last paragraph", {2, 3}, DOWN, ALT, {2, 20}, -1},
        {"alt up to the paragraph start", {1, 3}, UP, ALT, {1, 0}, -1},
        {"alt up at a paragraph start", {1, 0}, UP, ALT, {0, 0}, -1},
        {"down keeps the distance", {0, 4}, DOWN, 0, {0, L(1) + 4}, 1},
        {"up keeps the distance", {0, L(1) + 4}, UP, 0, {0, 4}, 0},
        {"down into the field goes past it", {0, L(last0) + 4}, DOWN, 0, {1, 10}, last0 + 1},
        {"up into the field goes before it", {2, 4}, UP, 0, {1, 2}, last0 + 1},
        {"up on the first line", {0, 3}, UP, 0, {0, 0}, 0},
        {"down on the last line", {2, 3}, DOWN, 0, {2, 20}, -1},
        {"ctrl up inside a line", {0, L(1) + 3}, UP, CTRL, {0, L(1)}, 1},
        {"ctrl up at a line start", {0, L(1)}, UP, CTRL, {0, 0}, 0},
        {"ctrl down from inside a line", {0, 3}, DOWN, CTRL, {0, L(1)}, 1},
        {"ctrl alt left", {0, L(1) + 3}, LEFT, CTRL | ALT, {0, L(1)}, 1},
        {"ctrl alt right keeps the line", {0, L(1) + 3}, RIGHT, CTRL | ALT, {0, LEnd(1)}, 1},
        {"ctrl alt up", {1, 3}, UP, CTRL | ALT, {0, 0}, 0},
        {"ctrl alt down", {0, 3}, DOWN, CTRL | ALT, {2, 20}, -1},
    };
    for (const Case &c : cases) {
        At(c.from.para, c.from.off);
        EXPECT_EQ(tmv_CursorKey(te_, c.key, c.qual, 0, 0), 1) << c.what;
        EXPECT_EQ(Sel(), Ins(c.to)) << c.what;
        if (c.line >= 0) {
            EXPECT_EQ(te_->te_CaretFrom.Line, lines_[size_t(c.line)]) << c.what;
        }

        // with Shift the same move extends a selection from the start; the moving end is the one that moved
        At(c.from.para, c.from.off);
        EXPECT_EQ(tmv_CursorKey(te_, c.key, c.qual | SHIFT, 0, 0), 1) << c.what << " +shift";
        // A target before the start makes the From end the moving one, so the expected ends are
        // swapped and active is 2. Ctrl Left from 7 to 5 with Shift gives 5..7 and active 2; Right
        // from 0 to 1 gives 0..1 and active 1.
        const bool back = c.to.para < c.from.para || (c.to.para == c.from.para && c.to.off < c.from.off);
        EXPECT_EQ(Sel(), back ? Sel(c.to, c.from, 1, 2) : Sel(c.from, c.to, 1, 1)) << c.what << " +shift";
    }
    // nothing to move at the ends of the text
    At(0, 0);
    // The return value tells whether the caret moved: 0 here, where 1 came back for every case
    // above.
    EXPECT_EQ(tmv_CursorKey(te_, LEFT, 0, 0, 0), 0);
    At(2, 20);
    EXPECT_EQ(tmv_CursorKey(te_, RIGHT, 0, 0, 0), 0);
    EXPECT_EQ(Sel(), Ins({2, 20}));
    EXPECT_EQ(Check(), 0);
}

TEST_F(CaretMove, ShiftSelectionCollapsesAndTurns) {
    Build();
    At(0, 10);
    for (int i = 0; i < 3; ++i) tmv_CursorKey(te_, RIGHT, SHIFT, 0, 0);
    EXPECT_EQ(Sel(), Sel({0, 10}, {0, 13}, 1, 1));
    // Five steps left from 10..13. The moving end passes 12 and 11, meets the fixed end at 10,
    // where the selection becomes an insertion point, and goes on to 9 and 8 as the From end.
    const std::string back[] = {Sel({0, 10}, {0, 12}, 1, 1), Sel({0, 10}, {0, 11}, 1, 1), Ins({0, 10}),
                                Sel({0, 9}, {0, 10}, 1, 2), Sel({0, 8}, {0, 10}, 1, 2)};
    for (const std::string &want : back) {
        EXPECT_EQ(tmv_CursorKey(te_, LEFT, 0x02, 0, 0), 1);   // the right Shift
        EXPECT_EQ(Sel(), want);
    }
    // a move without Shift starts from the moving end and leaves an insertion point
    At(0, 10);
    tmv_CursorKey(te_, RIGHT, SHIFT, 0, 0);
    tmv_CursorKey(te_, DOWN, SHIFT, 0, 0);
    // Right takes the moving end from 10 to 11, and Down keeps that distance of 11 on the next
    // line.
    EXPECT_EQ(Sel(), Sel({0, 10}, {0, L(1) + 11}, 1, 1));
    EXPECT_EQ(te_->te_CaretTo.Line, lines_[1]);
    tmv_CursorKey(te_, LEFT, 0, 0, 0);
    EXPECT_EQ(Sel(), Ins({0, L(1) + 10}));
    // a backward extension that crosses the fixed end changes the roles
    At(0, L(1) + 2);
    tmv_CursorKey(te_, RIGHT, SHIFT, 0, 0);
    tmv_CursorKey(te_, UP, SHIFT, 0, 0);
    EXPECT_EQ(Sel(), Sel({0, 3}, {0, L(1) + 2}, 1, 2));
    EXPECT_EQ(Check(), 0);
}

// Thirty short paragraphs run from the first column into the second. This test does not call
// Build, so it sets the caret from the line itself instead of using At and Sel.
TEST_F(CaretMove, DownAndUpCrossColumns) {
    Geometry g;
    g.columns = 2;
    te_ = MakeTE(g);
    MakeCurrent(te_, g);
    for (int i = 0; i < 30; ++i) AddText(te_, "p" + std::to_string(i));
    Shown(te_);
    auto lines = Lines(te_);
    // k becomes the first line of the second column, and k - 1 is the last of the first. The
    // assertion below keeps lines[k] from being read past the end when all the text fits one
    // column.
    size_t k = 1;
    while (k < lines.size() && lines[k]->tlColumn == lines[0]->tlColumn) ++k;
    ASSERT_LT(k, lines.size()) << "the text fills the first column";
    auto put = [&](struct TextLine *l, LONG off) {
        te_->te_CaretFrom = {};
        te_->te_CaretFrom.Para = l->tlPara;
        te_->te_CaretFrom.DataOff = off;
        te_->te_CaretFrom.Line = l;
        te_->te_CaretTo = te_->te_CaretFrom;
        te_->te_CaretMode = 0;
        te_->te_ActiveEnd = 0;
    };
    put(lines[k - 1], 1);
    EXPECT_EQ(tmv_CursorKey(te_, DOWN, 0, 0, 0), 1);
    EXPECT_EQ(te_->te_CaretFrom.Line, lines[k]);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 1);
    EXPECT_EQ(tmv_CursorKey(te_, UP, SHIFT, 0, 0), 1);
    EXPECT_EQ(te_->te_CaretFrom.Line, lines[k - 1]);
    EXPECT_EQ(te_->te_CaretTo.Line, lines[k]);
    put(lines[k - 1], TP_CHARS(lines[k - 1]->tlPara));
    EXPECT_EQ(tmv_CursorKey(te_, RIGHT, 0, 0, 0), 1);   // a paragraph end at the column's foot
    EXPECT_EQ(te_->te_CaretFrom.Line, lines[k]);
    EXPECT_EQ(tmv_CursorKey(te_, LEFT, 0, 0, 0), 1);
    EXPECT_EQ(te_->te_CaretFrom.Line, lines[k - 1]);
    EXPECT_EQ(Check(), 0);
}

TEST_F(CaretMove, GoToLineAndParagraph) {
    Build();
    const LONG nlines = LONG(lines_.size());
    // Lines and paragraphs are numbered from 0, and column is an offset within the one chosen.
    // Values out of range are clamped: column 999 gives the line's end, paragraph 9 the end of the
    // text, negative numbers the start. The starting point matters only for a target inside the
    // field: offset 5 becomes 10 coming from before it and 2 coming from behind.
    struct Case {
        const char *what;
        Pos from;
        UWORD key;
        LONG number, column;
        Pos to;
    } cases[] = {
        {"line 0 column 3", {2, 5}, TMV_KEY_GOTOLINE, 0, 3, {0, 3}},
        {"line 1 column 2", {0, 0}, TMV_KEY_GOTOLINE, 1, 2, {0, L(1) + 2}},
        {"a column past the line end", {0, 0}, TMV_KEY_GOTOLINE, 1, 999, {0, LEnd(1)}},
        {"a line past the last", {0, 0}, TMV_KEY_GOTOLINE, nlines, 0, {2, 20}},
        {"negative line and column", {2, 5}, TMV_KEY_GOTOLINE, -5, -3, {0, 0}},
        {"paragraph 2 offset 4", {0, 0}, TMV_KEY_GOTOPARA, 2, 4, {2, 4}},
        {"an offset past the paragraph", {0, 0}, TMV_KEY_GOTOPARA, 1, 100, {1, 12}},
        {"a paragraph past the last", {0, 0}, TMV_KEY_GOTOPARA, 9, 0, {2, 20}},
        {"negative paragraph and offset", {2, 5}, TMV_KEY_GOTOPARA, -1, -7, {0, 0}},
        {"into the field going forward", {0, 0}, TMV_KEY_GOTOPARA, 1, 5, {1, 10}},
        {"into the field going back", {2, 20}, TMV_KEY_GOTOPARA, 1, 5, {1, 2}},
    };
    for (const Case &c : cases) {
        At(c.from.para, c.from.off);
        tmv_CursorKey(te_, c.key, 0, c.number, c.column);
        EXPECT_EQ(Sel(), Ins(c.to)) << c.what;
        ASSERT_NE(te_->te_CaretFrom.Line, nullptr) << c.what;
        EXPECT_EQ(te_->te_CaretFrom.Line->tlPara, te_->te_CaretFrom.Para) << c.what;
    }
    // Shift extends to the target
    At(0, 0);
    tmv_CursorKey(te_, TMV_KEY_GOTOPARA, SHIFT, 2, 3);
    EXPECT_EQ(Sel(), Sel({0, 0}, {2, 3}, 1, 1));
    EXPECT_EQ(Check(), 0);
}

TEST_F(CaretMove, DeleteStepAndUnits) {
    Build();
    At(0, LEnd(0));   // a line end inside the paragraph: the step lands after the next line's first character
    EXPECT_EQ(tmv_NextChar(te_), 1);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, L(1) + 1);
    EXPECT_EQ(te_->te_CaretFrom.Line, lines_[1]);
    At(1, 2);   // over the whole field
    EXPECT_EQ(tmv_NextChar(te_), 1);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 10);
    At(0, TP_CHARS(p_[0]));
    EXPECT_EQ(tmv_NextChar(te_), 1);
    EXPECT_EQ(te_->te_CaretFrom.Para, p_[1]);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 0);
    At(2, 20);
    EXPECT_EQ(tmv_NextChar(te_), 0);
    // With a selection the call only collapses it: 1..4 becomes an insertion point at 4, and the 0
    // returned says that no character was stepped over.
    Place(&te_->te_CaretFrom, 2, 1);
    Place(&te_->te_CaretTo, 2, 4);
    te_->te_CaretMode = TCM_SELECT;
    EXPECT_EQ(tmv_NextChar(te_), 0);   // the selection collapses to its end
    EXPECT_EQ(te_->te_CaretMode, 0);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 4);

    // This caret is separate from the te's own two. It only names the place to look at; the
    // selection found goes into the te, with active 0 because no end has been moved yet.
    struct TextCaret c{};
    const LONG len0 = TP_CHARS(p_[0]);
    Place(&c, 0, len0 - 2);   // the last word stops at the paragraph end
    EXPECT_EQ(tmv_SelectWordAt(te_, &c), 1);
    EXPECT_EQ(Sel(), Sel({0, len0 - 4}, {0, len0}, 1, 0));
    Place(&c, 0, 7);
    EXPECT_EQ(tmv_SelectWordAt(te_, &c), 1);
    // The blank after a word belongs to it: from 7 the selection is 5..10, four letters and the
    // blank at 9. Sentences work alike, so the first one below ends at 9, after its blank.
    EXPECT_EQ(Sel(), Sel({0, 5}, {0, 10}, 1, 0));
    Place(&c, 2, 3);
    EXPECT_EQ(tmv_SelectSentenceAt(te_, &c), 1);
    EXPECT_EQ(Sel(), Sel({2, 0}, {2, 9}, 1, 0));
    Place(&c, 2, 12);
    EXPECT_EQ(tmv_SelectSentenceAt(te_, &c), 1);
    EXPECT_EQ(Sel(), Sel({2, 9}, {2, 20}, 1, 0));
    EXPECT_EQ(Check(), 0);
}

TEST_F(CaretMove, TheDrawnCaretFollowsAndLeavesNoTrace) {
    Build();
    // The text without a caret, which the last comparison must find again pixel for pixel.
    const auto before = Area(60, 60, 420, 200);
    tcr_SetSelection(te_, p_[0], 3, 3, 0);   // shows the insertion caret at x 102
    ASSERT_EQ(te_->te_CaretFrom.cx, 102);
    tmv_CursorKey(te_, RIGHT, 0, 0, 0);
    EXPECT_EQ(te_->te_CaretFrom.cx, 112);
    // Characters are 10 pixels wide, so one step right moves the caret from x 102 to 112, and that
    // pixel must differ from its left neighbour. The DrawFixture:: prefix is needed because this
    // class's own At hides the one that reads a pixel.
    EXPECT_NE(DrawFixture::At(112, 80), DrawFixture::At(111, 80));
    tmv_CursorKey(te_, DOWN, SHIFT, 0, 0);    // a selection over two lines
    tmv_CursorKey(te_, RIGHT, SHIFT, 0, 0);
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
    EXPECT_NE(Area(60, 60, 420, 200), before);
    tmv_CursorKey(te_, LEFT, SHIFT, 0, 0);
    tmv_CursorKey(te_, UP, SHIFT, 0, 0);      // back to an insertion point at 4
    EXPECT_EQ(Sel(), Ins({0, 4}));
    // The insertion caret is still drawn at this point; toggling it once takes it off, so only the
    // text is left to compare.
    tcr_ToggleCaret(te_);
    EXPECT_EQ(Area(60, 60, 420, 200), before);
    EXPECT_EQ(Check(), 0);
}
