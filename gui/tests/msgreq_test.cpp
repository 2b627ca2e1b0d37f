// The message requesters: the easy requester's texts and answers, the error requester, the missing-font
// questions, the replacement font and the missing-fonts list.
#include "req_fixture.h"

#include "gui/msgreq.h"
#include "fileio/docfonts.h"
#include "prefs/records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using req_test::ReqFixture;

// Exercises the requesters without a user: a test queues answers, through pushEasy or a script,
// calls a requester, then compares the returned button with the expected one and the debug log's
// "[REQ]" rows or object-tree dump with the expected texts. The fixture's TearDown fails a test
// that leaves an answer queued, so the queued answers must match the requesters shown. Seams and
// the non-interactive switch outlive a single call, so the tests that set them put them back
// before they end.
class MsgReq : public ReqFixture {
protected:
    void pushEasy(LONG button, const std::string &match = "") {
        struct rt_ReqAnswer a;
        std::memset(&a, 0, sizeof a);
        a.ra_Kind = RQK_EASY;
        a.ra_Button = button;
        std::snprintf(a.ra_Match, sizeof a.ra_Match, "%s", match.c_str());
        rt_ReqScriptPush(&a);
    }
};

// Each name, "B" or "L", is followed by its texts, and a caller's first text counts from 0 after
// the name: with first 2, two buttons read "Cancel" and "100%s %d".
CONST_STRPTR const kTable[] = {"B",    "Yes",        "No",        "Cancel", "100%s %d",
                               "L",    "Line one.",  "Line two.", "Line three.", "50% off",
                               nullptr};

TEST_F(MsgReq, EasyRequestAnswersTheButtonFromTheLeft) {
    struct Case {
        // A mark of 0 puts the underscore before the first label, as in "_Yes|No"; the rows with 1
        // expect none.
        WORD buttons, first, mark;
        LONG pressed;   // from the left; -1 cancels (the system's 0, the rightmost)
        WORD answer;
        const char *row;
    } cases[] = {
        {2, 0, 0, 0, 0, "_Yes|No"},
        {2, 0, 0, 1, 1, "_Yes|No"},
        {2, 0, 0, -1, 1, "_Yes|No"},
        {1, 0, 0, 0, 0, "_Yes"},
        {1, 0, 0, -1, 0, "_Yes"},
        {3, 0, 1, 0, 0, "Yes|No|Cancel"},
        {3, 0, 1, 1, 1, "Yes|No|Cancel"},
        {3, 0, 1, 2, 2, "Yes|No|Cancel"},
        {3, 0, 1, -1, 2, "Yes|No|Cancel"},
        {2, 2, 1, 0, 0, "Cancel|100%s %d"},   // texts are never formats
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // The first three cases log the same row, so without clearing, a row left by one case
        // would satisfy the next.
        Debug().Clear();
        pushEasy(c.pressed);
        EXPECT_EQ(rq_EasyRequest(&wc_, c.buttons, c.mark, 0, 1, kTable, "B", "L", c.first, 0), c.answer);
        EXPECT_TRUE(Debug().Contains(std::string("[REQ] easy \"Scribora\" ") + c.row));
    }
}

// A requester that cannot show (the system answers -1) is the rightmost button, every caller's cancel.
LONG cannotShow(struct Window *, const struct EasyStruct *, ULONG *, const APTR) { return -1; }

TEST_F(MsgReq, EasyRequestThatCannotShowAnswersTheRightmostButton) {
    rq_SetEasyRequestSeam(cannotShow);
    // The seam stands in for the system, so no answer is queued; -1 must become 0, 1 and 2 for
    // one, two and three buttons.
    for (WORD buttons = 1; buttons <= 3; buttons++)
        EXPECT_EQ(rq_EasyRequest(&wc_, buttons, 0, 0, 1, kTable, "B", "L", 0, 0), buttons - 1) << buttons;
    rq_SetEasyRequestSeam(nullptr);
}

TEST_F(MsgReq, EasyRequestJoinsLinesCutsLongTextsAndBeeps) {
    // the body as built: the lines joined by new lines; a '%' shown as it is
    pushEasy(0, "Line one.\nLine two.\nLine three.\n50% off");
    EXPECT_EQ(rq_EasyRequest(&wc_, 2, 0, 0, 4, kTable, "B", "L", 0, 0), 0);
    // An answer whose text does not match stays queued, so an empty queue shows that the body
    // matched the four joined lines.
    EXPECT_EQ(rt_ReqScriptPending(), 0u);

    const std::string longLine(1100, 'x'), longLabel(200, 'y');
    CONST_STRPTR const table[] = {"B", "Z", longLabel.c_str(), "L", longLine.c_str(), "tail", nullptr};
    Debug().Clear();
    pushEasy(0);
    EXPECT_EQ(rq_EasyRequest(&wc_, 2, 0, 1, 2, table, "B", "L", 0, 0), 0);
    // the row ends at 127 characters
    ASSERT_EQ(ReqLines().size(), 1u);
    // The label is cut, not dropped: "_Z|" takes 3 characters and leaves 124 of the 127 for the
    // 200 'y's.
    EXPECT_EQ(ReqLines()[0], "[REQ] easy \"Scribora\" _Z|" + std::string(124, 'y'));
    EXPECT_TRUE(Debug().Contains("DisplayBeep"));

    // the body ends at 1023 characters
    pushEasy(0, std::string(127, 'x'));   // matches nothing: the queue keeps it
    // This answer carries no match text and presses button 1, so a result of 1 tells it from the
    // unmatched one, which would give 0.
    pushEasy(1);
    EXPECT_EQ(rq_EasyRequest(&wc_, 2, 0, 0, 2, table, "B", "L", 0, 0), 1);
    // Discards the unmatched answer, which TearDown would otherwise report as left over.
    rt_ReqScriptClear();
}

TEST_F(MsgReq, EasyRequestDuringAConversionSaysItsLinesAndCancels) {
    rt_SetNonInteractive(TRUE);
    testing::internal::CaptureStdout();
    // Nothing is queued: the call returns the cancel button, 3 - 1 = 2, and prints the title and
    // the two lines to standard output.
    const WORD answer = rq_EasyRequest(&wc_, 3, 0, 0, 2, kTable, "B", "L", 0, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    rt_SetNonInteractive(FALSE);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(out, "Scribora\nLine one.\nLine two.\n");
}

TEST_F(MsgReq, ShowErrHasTwoLinesAndOneOk) {
    Script("answer message \"\"\n  dump\n  button 0\nend\n");
    com_ShowErr(&wc_, 0, 8);
    EXPECT_TRUE(Debug().Contains("[REQ] message \"Scribora\" OK"));   // no title of its own: the program's name
    const std::string dump = Dump();
    EXPECT_NE(dump.find("\"Invalid Amount.\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Amount is too large.\""), std::string::npos) << dump;
}

TEST_F(MsgReq, MissingFontAsksWithTheQuotedPathAndName) {
    struct FontName font;
    std::memset(&font, 0, sizeof font);
    std::strcpy(font.fn_Name, "Vera Sans.font");
    std::strcpy(font.fn_Path, "FONTS:");
    struct Case {
        // Select adds a button on the left, so the same position changes meaning: button 0 is
        // MFA_SELECT with it and MFA_RETRY2 without. Esc and close give the rightmost answer, Use
        // Default.
        WORD select;
        const char *step;
        UWORD answer;
        const char *row;
    } cases[] = {
        {1, "button 0", MFA_SELECT, "Select|Retry|Use Default"},
        {1, "button 1", MFA_RETRY3, "Select|Retry|Use Default"},
        {1, "esc", MFA_DEFAULT3, "Select|Retry|Use Default"},
        {0, "button 0", MFA_RETRY2, "Retry|Use Default"},
        {0, "button 1", MFA_DEFAULT2, "Retry|Use Default"},
        {0, "close", MFA_DEFAULT2, "Retry|Use Default"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.step);
        Debug().Clear();
        Script(std::string("answer message \"Font not found.\"\n  dump\n  ") + c.step + "\nend\n");
        EXPECT_EQ(mr_AskMissingFont(&wc_, &font, c.select), c.answer);
        EXPECT_TRUE(Debug().Contains(std::string("[REQ] message \"Font not found.\" ") + c.row));
        // The outer quotes come from the dump and the inner ones from the message; path and name
        // are joined as they stand, the path ending in its own colon.
        EXPECT_NE(Dump().find("text \"\"FONTS:Vera Sans.font\"\"\n"), std::string::npos) << Dump();
    }
    // a record from a file need not end its fields: they are read within their sizes
    std::memset(font.fn_Name, 'n', sizeof font.fn_Name);
    std::memset(font.fn_Path, 'p', sizeof font.fn_Path);
    Script("answer message \"Font not found.\"\n  button 1\nend\n");
    EXPECT_EQ(mr_AskMissingFont(&wc_, &font, 0), MFA_DEFAULT2);
}

WORD g_chosen;
WORD chooser(struct WinContext *, struct CTAppData *, struct FontName *, WORD flag) {
    EXPECT_EQ(flag, 1);
    return g_chosen;
}

TEST_F(MsgReq, ReplacementFontCountsDocumentFontsAndUsableFiles) {
    mr_SetChooseFontSeam(chooser);
    struct FontName font;
    std::memset(&font, 0, sizeof font);
    const struct {
        WORD chosen;
        UWORD answer;
        size_t cantOpen;
    } cases[] = {{0, 1, 0}, {3, 1, 0}, {-2, 1, 0}, {-1, 0, 0}, {-3, 0, 1}};
    for (const auto &c : cases) {
        Calls().Clear();
        g_chosen = c.chosen;
        // Only -3 brings up a further requester; an answer scripted for the other cases would stay
        // queued and fail TearDown.
        if (c.cantOpen) Script("answer easy \"\"\n  button 0\nend\n");
        EXPECT_EQ(mr_ChooseReplacementFont(&wc_, &font), c.answer) << c.chosen;
        EXPECT_EQ(Calls().Count("crsec_CantOpenMsg"), c.cantOpen) << c.chosen;
    }
    mr_SetChooseFontSeam(nullptr);
}

TEST_F(MsgReq, MissingFontsListStoresTheChoice) {
    Script("answer modal \"One or more fonts can't be found.\"\n  dump\n  choose 3 2\n  press ok\nend\n");
    EXPECT_EQ(mr_ListRequest(&wc_), 0);
    // The fixture zeroed this field, so 2 can only come from the choose step.
    EXPECT_EQ(ad_->ad_FontChoice, 2);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("\"OK\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"Cancel\""), std::string::npos) << dump;   // OK only
    EXPECT_NE(dump.find("Select and reset font names."), std::string::npos) << dump;
}

} // namespace

#include "gui/valuereq.h"

namespace {

TEST_F(MsgReq, DuringAConversionNothingWaitsAndEachEndsAsCancelled) {
    struct FontName font;
    std::memset(&font, 0, sizeof font);
    std::strcpy(font.fn_Name, "Gone.font");
    // A value other than 0, so that a cancel which cleared or overwrote it would show.
    ad_->ad_AskedValue = 5;
    rt_SetNonInteractive(TRUE);
    testing::internal::CaptureStdout();
    com_ShowErr(&wc_, 18, 21);
    const UWORD font2 = mr_AskMissingFont(&wc_, &font, 0), font3 = mr_AskMissingFont(&wc_, &font, 1);
    const UWORD value = vr_AskValue(&wc_, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    rt_SetNonInteractive(FALSE);
    EXPECT_EQ(font2, MFA_DEFAULT2);
    EXPECT_EQ(font3, MFA_DEFAULT3);
    EXPECT_EQ(value, REQ_CANCEL);
    EXPECT_EQ(ad_->ad_AskedValue, 5);
    EXPECT_NE(out.find("Processing error.\nCan't update section.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Font not found.\n\"Gone.font\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Font Size"), std::string::npos) << out;
}

} // namespace
