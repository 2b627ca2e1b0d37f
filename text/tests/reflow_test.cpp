// Re-flow into columns and pages with record reuse; the integrity check is the oracle after every step.
#include "text_fixture.h"

using namespace txt_test;

namespace {

// 20-point text: characters 100 wide, lines 240 high; a page of 6120 with 720 margins has a 4680-wide column
// (47 characters) and a band of 6480 (27 lines).
std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string("word");
    return s;
}

} // namespace

class Reflow : public TextFixture {
protected:
    struct te *Laid(const Geometry &g = Geometry()) {
        struct te *te = MakeTE(g);
        MakeCurrent(te, g);
        return te;
    }
    // the range from first up to stop (none: to the end of the text)
    LONG Run(struct te *te, struct TextPara *first, struct TextLine *line = nullptr, struct TextPara *stop = nullptr) {
        if (!stop) stop = reinterpret_cast<struct TextPara *>(&te->te_Paras.mlh_Tail);
        struct ReflowRange rr = {te, first, line, stop, nullptr, nullptr, nullptr};
        const LONG r = te_ReflowParas(&rr);
        outFirst_ = rr.rr_OutFirst;
        outLast_ = rr.rr_OutLast;
        return r;
    }
    struct TextLine *outFirst_ = nullptr, *outLast_ = nullptr;
};

TEST_F(Reflow, PagesAndCheck) {
    struct te *te = Laid();
    for (int i = 0; i < 30; ++i) AddText(te, "line " + std::to_string(i));
    ASSERT_TRUE(tei_Relayout(te));
    auto lines = Lines(te);
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0]->tlYOff, 720);
    EXPECT_EQ(lines[26]->tlYOff, 720 + 26 * 240);   // the band's last line
    EXPECT_EQ(lines[27]->tlYOff, 7920 + 720);       // the next page
    EXPECT_EQ(lines[0]->tlBaseLine, 160);
    EXPECT_EQ(te_PageCount(te), 2);
    EXPECT_EQ(*te->teTotHtPtr, 2 * 792);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Reflow, ThreeColumns) {
    Geometry g;
    g.pageWidth = 12240;
    g.columns = 3;
    struct te *te = Laid(g);
    for (int i = 0; i < 27 * 3 + 1; ++i) AddText(te, "x");
    ASSERT_TRUE(tei_Relayout(te));
    auto lines = Lines(te);
    EXPECT_EQ(lines[26]->tlColumn, 0);
    EXPECT_EQ(lines[27]->tlColumn, 1);      // the bottom of column 0 goes on at the top of column 1
    EXPECT_EQ(lines[27]->tlYOff, 720);
    EXPECT_EQ(lines[54]->tlColumn, 2);
    EXPECT_EQ(lines[81]->tlColumn, 0);      // after the last column: the next page
    EXPECT_EQ(lines[81]->tlYOff, 7920 + 720);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Reflow, PageBreaks) {
    struct te *te = Laid();
    AddText(te, "first", TPF_LEFT | TPF_SINGLE | TPF_PAGEBREAK);   // already at the band top: stays
    AddText(te, "second", TPF_LEFT | TPF_SINGLE | TPF_PAGEBREAK);  // moves to the next page
    ASSERT_TRUE(tei_Relayout(te));
    auto lines = Lines(te);
    EXPECT_EQ(lines[0]->tlYOff, 720);
    EXPECT_EQ(lines[1]->tlYOff, 7920 + 720);
    EXPECT_EQ(Check(), 0);
    // a master page ignores the flag
    struct te *master = MakeTE();
    master->te_Body = te;
    AddText(master, "a");
    AddText(master, "b", TPF_LEFT | TPF_SINGLE | TPF_PAGEBREAK);
    ASSERT_TRUE(tei_Relayout(master));
    EXPECT_EQ(Lines(master)[1]->tlYOff, 720 + 240);
}

TEST_F(Reflow, RecordReuse) {
    struct te *te = Laid();
    struct TextPara *p = AddText(te, Words(40));   // 5-character words: 9 to a 47-character line
    struct TextPara *after = AddText(te, "after");
    ASSERT_TRUE(tei_Relayout(te));
    auto before = Lines(te);
    ASSERT_EQ(before.size(), 6u);   // five lines and the second paragraph

    // unchanged text: every record keeps its identity
    ASSERT_EQ(Run(te, p), 0);
    EXPECT_EQ(Lines(te), before);

    // from a middle line: the records before it stay, the first changed line is that one
    ASSERT_EQ(Run(te, p, before[2]), 0);
    EXPECT_EQ(outFirst_, before[2]);
    EXPECT_EQ(Lines(te), before);
    EXPECT_EQ(Check(), 0);

    // two lines fewer: the last two records of the range go
    p->tpData.DataLength = ULONG(Words(22).size());
    TA_ARRAY(p)[0].Len = LONG(p->tpData.DataLength);
    ASSERT_EQ(Run(te, p, nullptr, after), 0);
    auto fewer = Lines(te);
    ASSERT_EQ(fewer.size(), 4u);
    EXPECT_EQ(fewer[0], before[0]);
    EXPECT_EQ(fewer[2], before[2]);
    EXPECT_EQ(fewer[3], before[5]);   // the next paragraph's line, moved up
    EXPECT_EQ(fewer[3]->tlYOff, 720 + 3 * 240);
    EXPECT_EQ(Check(), 0);

    // one more line: all records reused in order, one added after them
    const std::string more = Words(31);
    p->tpData.DataLength = 0;
    AppendDataStream(&p->tpData, more.data(), ULONG(more.size()));
    TA_ARRAY(p)[0].Len = LONG(more.size());
    ASSERT_EQ(Run(te, p, nullptr, after), 0);
    auto grown = Lines(te);
    ASSERT_EQ(grown.size(), 5u);
    EXPECT_EQ(grown[0], before[0]);
    EXPECT_EQ(grown[2], before[2]);
    EXPECT_EQ(grown[4], before[5]);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Reflow, ShiftStopsAtTheFirstLineInPlace) {
    struct te *te = Laid();
    struct TextPara *p = AddText(te, "short");
    struct TextPara *next = AddText(te, "next");
    AddText(te, "last");
    ASSERT_TRUE(tei_Relayout(te));
    auto lines = Lines(te);
    ASSERT_EQ(Run(te, p, nullptr, next), 0);
    // no height changed: the shift answers the line before the first following line
    EXPECT_EQ(outLast_, lines[0]);
}

TEST_F(Reflow, NewLineFailureStopsConsistently) {
    struct te *te = Laid();
    struct TextPara *p = AddText(te, "one");
    AddText(te, "two");
    ASSERT_TRUE(tei_Relayout(te));
    // the paragraph grows by a line, and the record for it cannot be had
    const std::string more = Words(12);
    p->tpData.DataLength = 0;
    AppendDataStream(&p->tpData, more.data(), ULONG(more.size()));
    TA_ARRAY(p)[0].Len = LONG(more.size());
    {
        PoolFailure fail(0);
        EXPECT_NE(Run(te, p), 0);
    }
    // whatever was fitted stays linked and readable; a full relayout afterwards is clean
    ASSERT_TRUE(tei_Relayout(te));
    EXPECT_EQ(Check(), 0);
    {
        PoolFailure fail(1);
        EXPECT_FALSE(tei_Relayout(te));
        EXPECT_TRUE(Lines(te).empty());
    }
}

TEST_F(Reflow, PageCount) {
    struct te *te = Laid();
    AddText(te, "a");
    ASSERT_TRUE(tei_Relayout(te));
    Lines(te)[0]->tlYOff = 7920;   // exactly at the page boundary
    EXPECT_EQ(te_PageCount(te), 2);
    te->te_PageHeight = 0;
    EXPECT_EQ(te_PageCount(te), 0);
}

TEST_F(Reflow, ReflowStartLine) {
    struct te *te = Laid();
    struct TextPara *p = AddText(te, Words(20));
    ASSERT_TRUE(tei_Relayout(te));
    auto lines = Lines(te);
    ASSERT_GE(lines.size(), 2u);
    struct TextLine *second = lines[1];
    te->te_CaretFrom.Para = p;
    te->te_CaretFrom.Line = second;
    struct {
        LONG caret;
        struct TextLine *expected;
    } cases[] = {
        {second->tlDataOff + 2, lines[0]},   // inside the line's first word
        {second->tlDataOff + 7, second},     // a blank between the second character and the caret
    };
    for (const auto &c : cases) {
        te->te_CaretFrom.DataOff = c.caret;
        EXPECT_EQ(te_ReflowStartLine(te), c.expected) << c.caret;
    }
    te->te_CaretFrom.Line = lines[0];
    te->te_CaretFrom.DataOff = 2;
    EXPECT_EQ(te_ReflowStartLine(te), lines[0]);
}

TEST_F(Reflow, RefitCaretPara) {
    struct te *te = Laid();
    struct TextPara *p = AddText(te, "abc");
    AddText(te, "next");
    ASSERT_TRUE(tei_Relayout(te));
    auto before = Lines(te);
    te->te_CaretFrom.Para = p;
    // typed text makes the paragraph two lines long
    const std::string more = Words(12);
    p->tpData.DataLength = 0;
    AppendDataStream(&p->tpData, more.data(), ULONG(more.size()));
    TA_ARRAY(p)[0].Len = LONG(more.size());
    struct ReflowRange rr = {te, p, before[0], nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(te_RefitCaretPara(te, &rr), 0);
    auto after = Lines(te);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[1]);
    EXPECT_EQ(after[2]->tlYOff, 720 + 2 * 240);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Reflow, StoryFrameThatMayNotGrow) {
    Geometry g;
    g.pageWidth = 720;
    g.pageHeight = 90 + 480;
    g.top = g.bottom = g.left = g.right = 0;
    struct te *te = MakeTE(g);
    te->te_Flags |= TEF_STORY;
    te->te_FirstPageMode = 1;
    for (int i = 0; i < 4; ++i) AddText(te, "x");
    Calls().Clear();
    ASSERT_TRUE(tei_Relayout(te));
    auto lines = Lines(te);
    ASSERT_EQ(lines.size(), 4u);
    // the frame holds two lines; the story refuses to grow, so the rest runs on past its band
    EXPECT_EQ(lines[2]->tlYOff, 480);
    EXPECT_EQ(lines[3]->tlYOff, 720);
    EXPECT_GT(Calls().Count("gob_app_TextChanged"), 0u);
    EXPECT_EQ(te->te_Flags & TEF_GREW, 0u);
    te->te_Active = 1;
    struct TextPara *first = Paras(te)[0];
    ASSERT_EQ(Run(te, first), 0);
    te_UpdateTextHeight(te, 0, 0);
    EXPECT_GT(Calls().Count("stg_CheckFit"), 0u);
}

TEST_F(Reflow, RefitAtCaretMovesTheCaret) {
    struct te *te = Laid();
    struct TextPara *p = AddText(te, "abc");
    ASSERT_TRUE(tei_Relayout(te));
    struct TextLine *l = Lines(te)[0];
    te->te_CaretFrom.Para = p;
    te->te_CaretFrom.Line = l;
    te->te_CaretFrom.DataOff = 3;
    const std::string more = "abc" + std::string(" ") + Words(12);
    p->tpData.DataLength = 0;
    AppendDataStream(&p->tpData, more.data(), ULONG(more.size()));
    TA_ARRAY(p)[0].Len = LONG(more.size());
    ASSERT_EQ(te_RefitAtCaret(te, l, LONG(more.size()) - 3, &te->te_CaretFrom, nullptr, 0), 0);
    EXPECT_EQ(te->te_CaretFrom.DataOff, LONG(more.size()));
    EXPECT_EQ(te->te_CaretFrom.Line, Lines(te).back());
    EXPECT_EQ(Check(), 0);
}

TEST_F(Reflow, ShorterTextScrollsTheViewUp) {
    struct te *te = Laid();
    for (int i = 0; i < 60; ++i) AddText(te, "x");
    ASSERT_TRUE(tei_Relayout(te));
    te->te_Active = 1;
    const LONG total = *te->teTotHtPtr;
    EXPECT_EQ(total, 3 * 792);
    *te->teTopValPtr = 2000;                 // the view near the end
    // a window with a real scroller: the text sets its values through the shell's attributes
    struct AppWindowDesc d;
    std::memset(&d, 0, sizeof d);
    d.awd_ScreenType = WBENCHSCREEN;
    d.awd_Width = 300;
    d.awd_Height = 200;
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    d.awd_Flags[AWDF_SCROLLERS] = AWD_SCROLL_VERT;
    struct WinContext *win = OpenAppWindow(&d, 1);
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->wc_VScroller, nullptr);
    te->te_Scroller = win->wc_VScroller;
    Calls().Clear();
    te_UpdateTextHeight(te, 792, total);     // one page left
    EXPECT_EQ(*te->teTotHtPtr, 792);
    EXPECT_EQ(Calls().Count("vs_ScrollBy"), 1u);
    IPTR top = 0, tot = 0, vis = 0;
    ASSERT_TRUE(GetGuiAttr(win->wc_VScroller, GUIA_Top, &top));
    ASSERT_TRUE(GetGuiAttr(win->wc_VScroller, GUIA_Total, &tot));
    ASSERT_TRUE(GetGuiAttr(win->wc_VScroller, GUIA_Visible, &vis));
    EXPECT_EQ(LONG(top), *te->teTopValPtr);
    EXPECT_EQ(LONG(tot), 792);
    EXPECT_EQ(LONG(vis), *te->teDspHtPtr);
    Calls().Clear();
    te_UpdateTextHeight(te, 792, 792);       // no change: nothing to do
    EXPECT_EQ(Calls().Size(), 0u);
    te->te_Scroller = nullptr;
    CloseAppWindow(win);
}
