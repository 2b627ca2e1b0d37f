// The mouse in the text of a real document window: presses, Shift+presses and double clicks go through the
// input server to the window's edit gadget, and from its handler to the text (the clock frozen, so that two
// presses at one moment are a double click).
#include "appfixture/program.h"
#include "testkit/input.h"

#include "app/window.h"
#include "text/edit.h"
#include "text/mouse.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WindowMouse : public sb_test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        rt_test::Clock::Freeze({2026, 12, 27, 8, 0});
        Start({"-W"});
        ASSERT_TRUE(WaitForWindows(1));
        wc_ = Windows()[0];
        win_ = wc_->wc_Window;
        ad_ = static_cast<struct CTAppData *>(wc_->wc_Data);
        rt_test::Settle();
        ASSERT_TRUE(rt_test::TypeText("one two three\nfour five"));
        rt_test::Settle();
        te_ = ad_->ad_CurTE;
        ASSERT_NE(te_, nullptr);
    }
    void TearDown() override {
        if (Running()) {
            EXPECT_EQ(End(), 0);
        }
        ProgramFixture::TearDown();
    }
    struct TextPara *Para(int n) const {
        struct MinNode *node = te_->te_Paras.mlh_Head;
        for (int i = 0; i < n && node->mln_Succ; ++i) node = node->mln_Succ;
        return reinterpret_cast<struct TextPara *>(node);
    }
    // the window position in the middle of the line just before character `off` of paragraph `para`
    void Where(int para, LONG off, LONG *x, LONG *y) const {
        struct TextCaret c{};
        c.Para = Para(para);
        c.DataOff = off;
        struct TextLine *hint = nullptr;
        te_FindCaretLine(te_, &c, &hint, 0);
        LONG top = 0, bottom = 0;
        tcr_CaretToPoint(te_, &c, x, &top, &bottom);
        *x += 1;
        *y = (top + bottom) / 2;
    }
    void ClickAt(int para, LONG off) {
        LONG x = 0, y = 0;
        Where(para, off, &x, &y);
        rt_test::ClickIn(win_, x, y);
        rt_test::Settle();
    }
    LONG From() const { return te_->te_CaretFrom.DataOff; }
    LONG To() const { return te_->te_CaretTo.DataOff; }

    struct WinContext *wc_ = nullptr;
    struct Window *win_ = nullptr;
    struct CTAppData *ad_ = nullptr;
    struct te *te_ = nullptr;
};

// A press in the text puts the insertion point there; the release comes as the gadget's own.
TEST_F(WindowMouse, APressPlacesTheCaret) {
    ClickAt(0, 4);
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(te_->te_CaretFrom.Para, Para(0));
    EXPECT_EQ(From(), 4);
    EXPECT_FALSE(ad_->ad_MouseState.mis_Flags & MIS_HELD);
    rt_test::Clock::Advance(2);
    ClickAt(1, 2);
    EXPECT_EQ(te_->te_CaretFrom.Para, Para(1));
    EXPECT_EQ(From(), 2);
}

// Shift+press after an insertion point selects up to the press (active end 1); before it, from the press to
// the insertion point (active end 2).
TEST_F(WindowMouse, ShiftPressExtendsFromTheInsertionPoint) {
    struct {
        LONG caret, press, from, to;
        UBYTE activeEnd;
    } const cases[] = {{4, 9, 4, 9, 1}, {8, 2, 2, 8, 2}};
    for (const auto &c : cases) {
        rt_test::Clock::Advance(2);
        ClickAt(0, c.caret);
        ASSERT_EQ(From(), c.caret);
        rt_test::Clock::Advance(2);
        rt_test::KeyDown(0x60);   // left Shift
        ClickAt(0, c.press);
        rt_test::KeyUp(0x60);
        rt_test::Settle();
        EXPECT_EQ(te_->te_CaretMode, TCM_SELECT) << c.press;
        EXPECT_EQ(From(), c.from) << c.press;
        EXPECT_EQ(To(), c.to) << c.press;
        EXPECT_EQ(te_->te_ActiveEnd, c.activeEnd) << c.press;
    }
}

// A double click on a word selects it with its blank; at a paragraph's end (no word) an insertion point stays
// where it was pressed, and a further click there is no triple click.
TEST_F(WindowMouse, DoubleClicks) {
    ClickAt(0, 5);
    ClickAt(0, 5);   // the clock stands still: within the double-click time
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
    EXPECT_EQ(From(), 4);
    EXPECT_EQ(To(), 8);   // "two "
    rt_test::Clock::Advance(2);
    const LONG end = 13;   // "one two three"
    ClickAt(0, end);
    ClickAt(0, end);
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(From(), end);
    ClickAt(0, end);
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(From(), end);
}

} // namespace
