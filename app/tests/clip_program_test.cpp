// A person copies and pastes in a document window through the Edit menu: the typed text goes to clipboard
// unit 0 and comes back at the caret, with its paragraph break. (Copy and Paste are posted as the menus send
// them: a pick through the opened menu can land before the window answered the menu's verify and found the
// items enabled.)
#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/window.h"
#include "fileio/clipboard.h"
#include "plat/intuition.h"
#include "text/te.h"
#include "text/textmodel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ProgramClip : public sb_test::ProgramFixture {
protected:
    static std::string Text(struct CTAppData *ad) { return sb_test::BodyText(ad); }
};

TEST_F(ProgramClip, EditCopyAndPasteThroughTheClipboard) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_TRUE(rt_test::TypeText("Dear Ann,\nhello"));
    ASSERT_EQ(Text(ad), "Dear Ann,|hello");
    ASSERT_TRUE(rt_test::PickMenu(wc->wc_Window, 1, 6));   // Select All
    rt_test::Settle();
    ASSERT_TRUE(rt_test::PostMenuPick(wc->wc_Window, UWORD(FULLMENUNUM(1, 3, NOSUB))));   // Copy
    ASSERT_EQ(Text(ad), "Dear Ann,|hello");
    ASSERT_TRUE(rt_test::TypeText("X"));   // replaces the selection
    ASSERT_EQ(Text(ad), "X");
    ASSERT_TRUE(rt_test::PostMenuPick(wc->wc_Window, UWORD(FULLMENUNUM(1, 4, NOSUB))));   // Paste
    EXPECT_EQ(Text(ad), "XDear Ann,|hello");
    // a string clip (as the number sum leaves one) pastes as plain text
    ASSERT_FALSE(ftxt_CopyToClip(nullptr, reinterpret_cast<CONST_STRPTR>(" 12.50")));
    ASSERT_TRUE(rt_test::PostMenuPick(wc->wc_Window, UWORD(FULLMENUNUM(1, 4, NOSUB))));
    EXPECT_EQ(Text(ad), "XDear Ann,|hello 12.50");
    EXPECT_EQ(End(), 0);
}

} // namespace
