// Caret and selection on a window with the square font: 20-point characters are 10 pixels wide from x 72, the
// first line is rows 72..95 (its baseline at 88), the next 96..119.
#include "draw_fixture.h"

#include "text/edit.h"

#include <set>

using namespace txt_test;

class Caret : public DrawFixture {
protected:
    static void Place(struct te *te, struct TextCaret *c, struct TextPara *p, LONG off) {
        c->Para = p;
        c->DataOff = off;
        c->Attr = tmv_AttrIndexAt(p, off);
        c->Line = nullptr;
        te_FindCaretLine(te, c, &c->Line, 0);
    }
};

TEST_F(Caret, PointsMapToParagraphAndOffset) {
    struct te *te = MakeTE();
    struct TextPara *p0 = AddPara(te, {{"abc"}, {"def"}});
    struct TextPara *p1 = AddPara(te, {{"ab"}, {"0123456789", 20, TAM_DATE}, {"cd"}});
    Shown(te);
    struct Case {
        WORD x, y;
        UBYTE mode;
        WORD hit;
        struct TextPara *para;
        LONG off;
        WORD attr;
    } cases[] = {
        {72 + 12, 80, 0, 1, p0, 1, 0},     // left half of the second character
        {72 + 17, 80, 0, 1, p0, 2, 0},     // right half: after it
        {72 + 32, 80, 0, 1, p0, 3, 0},     // the run boundary belongs to the left run
        {72 + 32, 80, 2, 0, nullptr, 0, 0},   // mode 2: the end of a run is no hit
        {72 + 2, 80, 2, 0, nullptr, 0, 0},    // nor offset 0
        {72 + 200, 80, 0, 1, p0, 6, 1},    // right of the line: its end
        {72 + 200, 80, 2, 0, nullptr, 0, 0},
        {72 + 52, 100, 1, 1, p1, 2, 0},    // over the field's fourth character: before the field
        {72 + 82, 100, 1, 1, p1, 12, 1},   // over its seventh: after it
        {72 + 82, 100, 0, 1, p1, 8, 1},    // mode 0 goes inside
        {100, 300, 0, 1, p1, 14, 2},       // below the text: its end
        {100, 300, 2, 0, nullptr, 0, 0},
    };
    for (const Case &c : cases) {
        struct TextCaret caret{};
        EXPECT_EQ(tcr_PointToCaret(te, c.x, c.y, &caret, c.mode), c.hit) << c.x << "," << c.y << " m" << int(c.mode);
        if (!c.hit) continue;
        EXPECT_EQ(caret.Para, c.para) << c.x << "," << c.y;
        EXPECT_EQ(caret.DataOff, c.off) << c.x << "," << c.y << " m" << int(c.mode);
        EXPECT_EQ(caret.Attr, c.attr) << c.x << "," << c.y << " m" << int(c.mode);
    }
}

TEST_F(Caret, CaretDrawnTwiceLeavesTheWindowAsItWas) {
    struct te *te = MakeTE();
    struct TextPara *p = AddText(te, "hello world");
    Shown(te);
    const auto before = Area(60, 60, 200, 130);
    tcr_SetSelection(te, p, 3, 3, 0);   // shows the insertion caret at x 102
    EXPECT_EQ(te->te_CaretMode, 0);
    EXPECT_EQ(te->te_CaretFrom.cx, 102);
    EXPECT_NE(Area(60, 60, 200, 130), before);
    EXPECT_NE(At(102, 93), At(101, 93));
    tcr_ToggleCaret(te);
    EXPECT_EQ(Area(60, 60, 200, 130), before);
}

TEST_F(Caret, SelectionSpansLinesAndParagraphs) {
    Geometry g;
    g.right = 6120 - 720 - 1000;   // a column of ten characters
    struct te *te = MakeTE(g);
    struct TextPara *p0 = AddText(te, "aaaa bbbb cccc");   // "aaaa bbbb " and "cccc"
    struct TextPara *p1 = AddText(te, "dddd");
    Shown(te);
    ASSERT_EQ(Lines(te).size(), 3u);
    const auto before = Area(60, 60, 200, 150);
    Place(te, &te->te_CaretFrom, p0, 2);
    Place(te, &te->te_CaretTo, p1, 3);
    tcr_SetCaretMode(te, 1);
    tcr_ToggleCaret(te);
    const LONG row = 20;   // below the glyphs, inside each line
    EXPECT_EQ(At(72 + 15, 72 + row), 0u);   // before the start
    EXPECT_EQ(At(72 + 25, 72 + row), 3u);   // complemented background
    EXPECT_EQ(At(72 + 5, 96 + row), 3u);    // the whole second line
    EXPECT_EQ(At(72 + 25, 120 + row), 3u);  // the last line up to the end caret
    EXPECT_EQ(At(72 + 35, 120 + row), 0u);
    tcr_ToggleCaret(te);
    EXPECT_EQ(Area(60, 60, 200, 150), before);

    // from the end of a display line: the highlight starts on the next line
    tcr_SetCaretMode(te, 2);
    tcr_SetSelection(te, p0, 10, 12, 1);
    EXPECT_EQ(te->te_CaretFrom.Line, Lines(te)[1]);
    EXPECT_EQ(At(72 + 95, 72 + row), 0u);
    EXPECT_EQ(At(72 + 5, 96 + row), 3u);
    EXPECT_EQ(At(72 + 25, 96 + row), 0u);
}

TEST_F(Caret, WordSelections) {
    struct Case {
        const char *text;
        LONG at;
        WORD trailing;
        WORD result;
        LONG from, to;
    } cases[] = {
        {"hello world", 2, 1, 1, 0, 6},
        {"hello world", 2, 0, 1, 0, 5},
        {"hello world", 5, 1, 1, 0, 6},
        {"hello world", 11, 1, 0, 11, 11},    // at the paragraph's end: nothing
        {"a,b", 1, 0, 1, 1, 2},
        {"it's", 0, 0, 1, 0, 4},
        {"caf\xe9 x", 1, 0, 1, 0, 4},
        {"2\xd7" "3", 0, 0, 1, 0, 1},
    };
    for (const Case &c : cases) {
        struct te *te = MakeTE();
        struct TextPara *p = AddText(te, c.text);
        ASSERT_TRUE(tei_Relayout(te));
        Place(te, &te->te_CaretFrom, p, c.at);
        te->te_CaretMode = 0;
        EXPECT_EQ(tcr_SelectWord(te, c.trailing), c.result) << c.text << " " << c.at;
        EXPECT_EQ(te->te_CaretFrom.DataOff, c.from) << c.text << " " << c.at;
        if (c.result) {
            EXPECT_EQ(te->te_CaretTo.DataOff, c.to) << c.text << " " << c.at;
        }
        EXPECT_EQ(te->te_ActiveEnd, c.result ? 1 : 0);
        tei_Dispose(te);
        tes_.clear();
    }
    // before a date field
    struct te *te = MakeTE();
    struct TextPara *p = AddPara(te, {{"ab"}, {"0123456789", 20, TAM_DATE}});
    ASSERT_TRUE(tei_Relayout(te));
    Place(te, &te->te_CaretFrom, p, 2);
    te->te_CaretMode = 0;
    EXPECT_EQ(tcr_SelectWord(te, 1), 0);
    EXPECT_EQ(te->te_ActiveEnd, 0);
    EXPECT_EQ(te->te_CaretMode, 0);
}

TEST_F(Caret, SelectAllOfOneEmptyParagraphIsAnInsertionPoint) {
    struct te *te = MakeTE();
    AddText(te, "");
    Shown(te);
    tcr_SelectAll(te);
    EXPECT_EQ(te->te_CaretMode, 0);
    EXPECT_EQ(te->te_ActiveEnd, 1);
    EXPECT_EQ(te->te_CaretFrom.DataOff, 0);
}

TEST_F(Caret, ACaretPastTheViewScrollsItBackInside) {
    struct te *te = MakeTE();
    struct TextPara *p = AddText(te, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    Shown(te);
    te->teRect[2] = 302;   // the caret after 24 characters is at 312: 10 pixels past the view
    Calls().Clear();
    tcr_SetCaretMode(te, 2);
    tcr_SetSelection(te, p, 24, 24, 0);
    EXPECT_EQ(Calls().Count("vs_ScrollBy"), 1u);
    EXPECT_EQ(te->te_CaretFrom.cx, 312 - 50);
}

// The distinct lines drawn (a line reaching into two bands is drawn in both).
struct DrawnLines {
    std::set<struct TextLine *> lines;
    struct TELineTrace trace{&DrawnLines::Note, this};
    static void Note(void *data, struct te *, struct TextLine *line) {
        static_cast<DrawnLines *>(data)->lines.insert(line);
    }
};

TEST_F(Caret, AfterAnInsertionOnlyTheChangedLineAndThoseBelowAreDrawn) {
    struct te *te = MakeTE();
    std::vector<struct TextPara *> paras;
    for (const char *t : {"one", "two", "three", "four", "five"}) paras.push_back(AddText(te, t));
    Shown(te);
    DrawnLines drawn;
    tdr_SetLineTrace(te, &drawn.trace);
    Place(te, &te->te_CaretFrom, paras[1], 3);
    tcr_SetCaretMode(te, 0);
    te_NewParagraph(te, 0);   // Return after "two": a new empty paragraph
    auto lines = Lines(te);
    ASSERT_EQ(lines.size(), 6u);
    // "two", then "three" .. "five"; the empty line draws nothing, "one" stays
    EXPECT_EQ(drawn.lines, (std::set<struct TextLine *>{lines[1], lines[3], lines[4], lines[5]}));
    EXPECT_EQ(te->te_CaretFrom.Para, Paras(te)[2]);

    drawn.lines.clear();
    tg_RedrawFromLine(te, lines[4], 0, 1, 0);
    EXPECT_EQ(drawn.lines, (std::set<struct TextLine *>{lines[4], lines[5]}));
    drawn.lines.clear();
    lines[5]->tlYOff = 7920 * 3;   // wholly outside the view: nothing, the rest skipped
    tg_RedrawFromLine(te, lines[5], 0, 1, 0);
    EXPECT_TRUE(drawn.lines.empty());
    tdr_SetLineTrace(te, nullptr);
}

TEST_F(Caret, TwoColumnsHitAndHighlightByColumn) {
    Geometry g;
    g.columns = 2;   // columns at 72..288 and 324..540 pixels, 5 lines each
    g.pageHeight = 720 + 720 + 5 * 240;
    struct te *te = MakeTE(g);
    for (int i = 0; i < 12; ++i) AddText(te, "xx");
    Shown(te);
    auto lines = Lines(te);
    ASSERT_EQ(lines[5]->tlColumn, 1);
    auto paras = Paras(te);
    struct Case {
        WORD x;
        struct TextPara *para;
    } cases[] = {{100, paras[0]}, {300, paras[5]}, {600, paras[5]}};
    for (const Case &c : cases) {
        struct TextCaret caret{};
        EXPECT_EQ(tcr_PointToCaret(te, c.x, 80, &caret, 0), 1);
        EXPECT_EQ(caret.Para, c.para) << c.x;
    }
    // a selection from the first column into the second
    Place(te, &te->te_CaretFrom, paras[4], 0);
    Place(te, &te->te_CaretTo, paras[6], 1);
    const LONG row = 20;
    EXPECT_EQ(tcr_CompareCarets(te, &te->te_CaretFrom, &te->te_CaretTo) < 0, true);
    tcr_SetCaretMode(te, 1);
    tcr_ToggleCaret(te);
    EXPECT_EQ(At(72 + 15, 72 + 4 * 24 + row), 3u);   // column 0's last line (its text: 20 pixels)
    EXPECT_EQ(At(72 + 15, 72 + 3 * 24 + row), 0u);
    EXPECT_EQ(At(324 + 15, 72 + row), 3u);            // column 1's first line
    EXPECT_EQ(At(324 + 5, 96 + row), 3u);             // up to the end caret on its second
    EXPECT_EQ(At(324 + 15, 96 + row), 0u);
    tcr_ToggleCaret(te);
}

TEST_F(Caret, ACaretAfterALineThatFillsTheColumnStaysInsideIt) {
    Geometry g;
    g.right = 6120 - 720 - 1000;   // ten characters
    struct te *te = MakeTE(g);
    struct TextPara *p = AddText(te, "aaaaaaaaaa");
    Shown(te);
    struct TextCaret c{};
    Place(te, &c, p, 10);
    LONG x = 0;
    tcr_CaretToPoint(te, &c, &x, nullptr, nullptr);
    EXPECT_EQ(x, 72 + 100 - 1);
}

TEST_F(Caret, AStoryIsRedrawnThroughItsPageView) {
    struct te *view = MakeTE();
    AddText(view, "page");
    Shown(view);
    struct te *story = MakeTE();
    for (const char *t : {"one", "two", "three"}) AddText(story, t);
    ASSERT_TRUE(tei_Relayout(story));
    story->te_RastPort = window_->RPort;
    story->te_Flags |= TEF_STORY;
    story->te_Owner = view;
    view->teRect[3] = 110;   // the view shows the story's first two lines only
    auto lines = Lines(story);
    Place(story, &story->te_CaretFrom, Paras(story)[1], 1);
    tcr_SetCaretMode(story, 0);
    DrawnLines drawn;
    tdr_SetLineTrace(story, &drawn.trace);
    story->te_Flags |= TEF_SHOWCARET;
    tg_RedrawStoryLines(story, lines[1], nullptr);
    EXPECT_EQ(drawn.lines, (std::set<struct TextLine *>{lines[1]}));   // "three" lies outside the view
    EXPECT_EQ(story->te_Flags & (TEF_SHOWCARET | TEF_VIEWDRAW), 0u);
    EXPECT_EQ(view->te_Flags & TEF_VIEWDRAW, 0u);
    EXPECT_EQ(story->te_CaretFrom.cx, 72 + 10);
    tdr_SetLineTrace(story, nullptr);
}

TEST_F(Caret, WithAKeyWaitingOnlyTheChangedLineIsDrawn) {
    struct te *te = MakeTE();
    for (const char *t : {"one", "two", "three", "four"}) AddText(te, t);
    Shown(te);
    ASSERT_TRUE(ModifyIDCMP(window_, IDCMP_RAWKEY));
    struct MsgPort *reply = CreateMsgPort();
    ASSERT_NE(reply, nullptr);
    struct Case {
        UWORD code;
        size_t lines;
    } cases[] = {
        {0x20, 1},          // a letter waits: the rest is left for later, and the view is stale
        {0x20 | 0x80, 4},   // a key release does not count: the stale view is drawn whole
        {0x4C, 3},          // nor a cursor key
    };
    for (const Case &c : cases) {
        struct IntuiMessage msg{};
        msg.ExecMessage.mn_ReplyPort = reply;
        msg.ExecMessage.mn_Length = sizeof(msg);
        msg.Class = IDCMP_RAWKEY;
        msg.Code = c.code;
        PutMsg(window_->UserPort, &msg.ExecMessage);
        EXPECT_EQ(te_KeysPending(&wc_), c.lines == 1 ? 1 : 0) << c.code;
        DrawnLines drawn;
        tdr_SetLineTrace(te, &drawn.trace);
        tg_RedrawFromLine(te, Lines(te)[1], 0, 1, 0);
        tdr_SetLineTrace(te, nullptr);
        EXPECT_EQ(drawn.lines.size(), c.lines) << c.code;
        Forbid();
        Remove(&msg.ExecMessage.mn_Node);   // taken back unreplied
        Permit();
    }
    DeleteMsgPort(reply);
}
