// Closing a real window with a modified document: the save question and the last window's quit question,
// answered by script through the program's own requester (buttons counted from the left).
#include "appfixture/program.h"
#include "testkit/input.h"

#include "app/window.h"
#include "plat/reqscript.h"

#include <gtest/gtest.h>

namespace {

constexpr const char *kSave = "Save changes made to document?";

class CloseQuestions : public sb_test::ProgramFixture {
protected:
    // As the first typed key leaves it; the window's process waits (settled) meanwhile.
    static void Modify(struct WinContext *wc) {
        rt_test::Settle();
        static_cast<struct CTAppData *>(wc->wc_Data)->ad_DocStatus = DOCSTATUS_MODIFIED;
    }
};

TEST_F(CloseQuestions, CancelKeepsTheWindowAndNoClosesIt) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    Modify(wc);
    AnswerEasy(kSave, 2);   // Cancel
    CloseWindow(wc);
    rt_test::Settle();
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_TRUE(Running());
    EXPECT_EQ(static_cast<struct CTAppData *>(wc->wc_Data)->ad_DocStatus, DOCSTATUS_MODIFIED);

    AnswerEasy(kSave, 1);   // No: the document goes unsaved
    CloseWindow(wc);
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_FALSE(Debug().Contains("[REQ] unscripted"));
}

} // namespace
