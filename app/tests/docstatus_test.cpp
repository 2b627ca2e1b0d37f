// The modified mark, the save question and the close function, the questions answered by script through the
// real requester (buttons counted from the left: Yes, No, Cancel; for quitting Yes, No).
#include "fileio/filereq.h"
#include "plat/reqscript.h"
#include "window_fixture.h"

#include "app/docstatus.h"
#include "app/loc.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class DocStatus : public win_test::WindowFixture {
protected:
    static void Answer(LONG button) {
        struct rt_ReqAnswer a = {};
        a.ra_Kind = RQK_EASY;
        a.ra_Button = button;
        rt_ReqScriptPush(&a);
    }
    void SetUp() override {
        WindowFixture::SetUp();
        loc_OpenCatalogs(shared_.get(), nullptr);
    }
    void TearDown() override {
        freq_FreeAslRequest(&wc_);   // the window's teardown frees the file requester a save made
        loc_CloseCatalogs(shared_.get());
        WindowFixture::TearDown();
    }
};

TEST_F(DocStatus, TheFirstChangeKeepsItsTime) {
    ctm_DocStatus(&wc_, DOCSTATUS_MODIFIED);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    ad_->ad_FirstChangeTime = 1234;
    ctm_DocStatus(&wc_, DOCSTATUS_MODIFIED);
    EXPECT_EQ(ad_->ad_FirstChangeTime, 1234u);
}

TEST_F(DocStatus, TheSaveQuestionIsAskedOnlyForAModifiedDocument) {
    ad_->ad_DocStatus = DOCSTATUS_LOADED;
    EXPECT_EQ(ctm_SaveChanges(&wc_), 1);
    EXPECT_EQ(Calls().Count("rq_EasyRequest"), 0u);
    ad_->ad_DocStatus = DOCSTATUS_MODIFIED;
    { struct rt_ReqAnswer last {}; last.ra_Kind = RQK_EASY; last.ra_Button = -1; rt_ReqScriptPush(&last); }   // the rightmost
    EXPECT_EQ(ctm_SaveChanges(&wc_), 0);   // cancelled
    ASSERT_EQ(Calls().Count("rq_EasyRequest"), 1u);
    EXPECT_EQ(Calls().Of("rq_EasyRequest")[0].args[1], 3u);   // yes, no, cancel
    EXPECT_EQ(Calls().Of("ctf_save").size() + Calls().Of("ctf_SaveDoc").size(), 0u);
}

// Saving is tried only on Yes: without a name through the save-as path, else in the document's own format;
// either failing keeps the document and says so (the file savers are not here yet: both fail).
TEST_F(DocStatus, TheSaveQuestionsAnswers) {
    struct Case {
        const char *name;
        LONG button;
        const char *docName;
        LONG result;
        size_t saveAs, save;
        bool told;
    } const cases[] = {
        {"yes, no name: save as, cancelled", 0, "", 0, 1, 0, true},
        {"yes, a name: saved in place, which fails", 0, "letter", 0, 0, 1, true},   // and says why
        {"no", 1, "letter", 1, 0, 0, false},
        {"cancel", 2, "letter", 0, 0, 0, false},
        {"closed without a button", -1, "", 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        Calls().Clear();
        ad_->ad_DocStatus = DOCSTATUS_MODIFIED;
        std::snprintf(ad_->DocName, sizeof ad_->DocName, "%s", c.docName);
        Answer(c.button);
        if (c.saveAs) {
            ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Save a document\"\n  cancel\nend\n"));
        }
        if (c.save) Answer(0);   // OK to "Could not save document."
        if (c.told) Answer(0);   // OK
        EXPECT_EQ(ctm_SaveChanges(&wc_), c.result) << c.name;
        const auto asked = Calls().Of("rq_EasyRequest");
        ASSERT_EQ(asked.size(), (c.told ? 2u : 1u) + c.save) << c.name;
        EXPECT_EQ(asked[0].text[2], "SAVEMSG") << c.name;
        if (c.told) {
            EXPECT_EQ(asked.back().text[2], "NOTSAVED") << c.name;
        }
        EXPECT_EQ(Calls().Count("ctf_save"), c.saveAs) << c.name;
        EXPECT_EQ(Calls().Count("ctf_SaveDoc"), c.save) << c.name;
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << c.name;
    }
}

// The last window's quit question answered Yes: the window closes and its close flags stay (the program ends).
TEST_F(DocStatus, YesToQuittingClosesTheLastWindow) {
    app_.sa_LaunchBlock.sa_WindowCount = 2;
    ad_->ad_DocStatus = DOCSTATUS_NEW;
    wc_.wc_GUI.wc_CloseCode = 1;
    Answer(0);
    EXPECT_EQ(ctm_CloseWin(&wc_), 1);
    ASSERT_EQ(Calls().Count("rq_EasyRequest"), 1u);
    EXPECT_EQ(Calls().Of("rq_EasyRequest")[0].text[2], "OKQUIT");
    EXPECT_EQ(wc_.wc_GUI.wc_CloseCode, 1);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
}

TEST_F(DocStatus, ClosingAsksToSaveUnlessForcedAndTheLastWindowAsksToQuit) {
    // a cancelled save keeps the window, its busy byte and no close code
    ad_->ad_DocStatus = DOCSTATUS_MODIFIED;
    ad_->ad_Busy = 0x80;
    wc_.wc_GUI.wc_CloseCode = 1;
    { struct rt_ReqAnswer last {}; last.ra_Kind = RQK_EASY; last.ra_Button = -1; rt_ReqScriptPush(&last); }   // the rightmost
    EXPECT_EQ(ctm_CloseWin(&wc_), 0);
    EXPECT_EQ(ad_->ad_Busy, 0x80);
    EXPECT_EQ(wc_.wc_GUI.wc_CloseCode, 0);
    EXPECT_EQ(ad_->ad_WinState & WINSTATE_CLOSING, 0);

    // force skips the save question only; with other windows open it closes
    Calls().Clear();
    app_.sa_LaunchBlock.sa_WindowCount = 3;
    wc_.wc_GUI.wc_CloseCode = WORD(CLOSECODE_FORCE | 1);
    EXPECT_EQ(ctm_CloseWin(&wc_), 1);
    EXPECT_EQ(Calls().Count("rq_EasyRequest"), 0u);
    EXPECT_EQ(wc_.wc_GUI.wc_CloseCode, 1);

    // the last window: "No" to quitting keeps it with a new empty document
    Calls().Clear();
    app_.sa_LaunchBlock.sa_WindowCount = 2;
    wc_.wc_GUI.wc_CloseCode = WORD(CLOSECODE_FORCE | 1);
    { struct rt_ReqAnswer last {}; last.ra_Kind = RQK_EASY; last.ra_Button = -1; rt_ReqScriptPush(&last); }   // the rightmost
    EXPECT_EQ(ctm_CloseWin(&wc_), 0);
    ASSERT_EQ(Calls().Count("rq_EasyRequest"), 1u);
    EXPECT_EQ(Calls().Of("rq_EasyRequest")[0].text[2], "OKQUIT");
    EXPECT_EQ(Calls().Count("dw_CloseDocument"), 1u);
    EXPECT_EQ(Calls().Count("dw_NewDocument"), 1u);
    EXPECT_EQ(wc_.wc_GUI.wc_CloseCode, 0);
    // a plain close of the last window (close flags not 1) does not ask
    Calls().Clear();
    ad_->ad_DocStatus = DOCSTATUS_NEW;
    EXPECT_EQ(ctm_CloseWin(&wc_), 1);
    EXPECT_EQ(Calls().Count("rq_EasyRequest"), 0u);
}

} // namespace
