// Closing a real window with a modified document: the save question and the last window's quit question,
// answered by script through the program's own requester (buttons counted from the left).
#include "appfixture/program.h"
#include "testkit/filefault.h"
#include "testkit/input.h"

#include "app/window.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "plat/keymap.h"
#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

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

namespace {

// "Yes" with a save that fails (the file cannot be made): whether the close gadget or Project / Quit asked,
// the save requester names the file, the program goes on, the window keeps its text, and both messages say so.
TEST_F(CloseQuestions, YesWithASaveThatFailsKeepsTheWindowAndSaysSo) {
    const char *kNotSaved = "The document was not saved.\nIts window stays open with the changes.";
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "Amiga-Q" : "close gadget");
        Start({"-W"});
        ASSERT_TRUE(WaitForWindows(1));
        struct WinContext *wc = Windows()[0];
        ASSERT_TRUE(rt_test::TypeText("keep me"));
        rt_test::Settle();
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        AnswerEasy(kSave, 0);   // Yes
        ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Save a document\"\n  file \"Home:kept.sb\"\nend\n"));
        AnswerEasy("Could not save document.\nDisk may be write protected or not available.", 0);
        AnswerEasy(kNotSaved, 0);
        rt_test::FileFault::FailNewFile(1);
        if (quit) {
            rt_test::KeyDown(RAWKEY_RAMIGA);
            ASSERT_TRUE(rt_test::TypeText("q"));
            rt_test::KeyUp(RAWKEY_RAMIGA);
        } else {
            CloseWindow(wc);
        }
        // the quit reaches the window through the shell's broadcast, which no settling of the input sees
        for (int i = 0; i < 1000 && rt_ReqScriptPending() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rt_test::Settle();
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "both the question and the message were shown";
        EXPECT_TRUE(Running());
        ASSERT_EQ(Windows().size(), 1u);
        EXPECT_EQ(Windows()[0], wc);
        EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_MODIFIED);
        struct TextPara *p = reinterpret_cast<struct TextPara *>(ad->ad_CurTE->te_Paras.mlh_Head);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p))), "Keep me");   // the first letter capitalised as typed
        EXPECT_FALSE(Debug().Contains("[REQ] unscripted"));
        EXPECT_FALSE(std::ifstream(HomeDir() + "/kept.sb").good());
        EXPECT_EQ(std::string(ad->DocName), "");
        rt_test::FileFault::Clear();
        EXPECT_EQ(End(), 0);
    }
}

// "Yes" on an untitled document saves it through the save requester, and the window closes.
TEST_F(CloseQuestions, YesSavesAnUntitledDocumentThroughTheSaveRequester) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    ASSERT_TRUE(rt_test::TypeText("keep me"));
    rt_test::Settle();
    AnswerEasy(kSave, 0);   // Yes
    ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Save a document\"\n  file \"Home:kept.sb\"\nend\n"));
    CloseWindow(wc);
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_FALSE(Debug().Contains("[REQ] unscripted"));
    std::ifstream in(HomeDir() + "/kept.sb", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().substr(0, 4), "FORM");
    EXPECT_NE(bytes.str().find("Keep me"), std::string::npos);
}

} // namespace
