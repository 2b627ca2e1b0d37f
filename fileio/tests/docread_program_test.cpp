// A document read into a real window on the window's own process, then laid out as an opened file: its text is
// there, laid out, and takes typing.
#include "appfixture/program.h"
#include "../../app/tests/hookswap.h"
#include "testkit/input.h"

#include "docfile.h"

#include "app/cmd.h"
#include "app/window.h"
#include "fileio/docread.h"
#include "fileio/docwrite.h"
#include "fileio/initdoc.h"
#include "sections/section.h"
#include "text/te.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

using namespace doc_test;

class DocReadWindow : public sb_test::ProgramFixture {
protected:
    // Project / Open runs the read on the window's process in place of the open command.
    static IPTR open(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<DocReadWindow *>(hook->h_Data);
        if (static_cast<struct CommandMsg *>(message)->cm_Command != CMD_OPEN) return 1;
        auto *wc = static_cast<struct WinContext *>(object);
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        std::strcpy(ad->DocPath, "SYS:letter.sb");
        self->read_ = vlio_OpenDoc(wc) && ctf_InitDoc(wc, ad, FTYPE_NATIVE, INITDOC_OLDFILE);
        self->ran_ = true;
        return 1;
    }
    // Project / Open writes the window's document and reads the file back into it, on the window's process.
    static IPTR writeAndRead(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<DocReadWindow *>(hook->h_Data);
        if (static_cast<struct CommandMsg *>(message)->cm_Command != CMD_OPEN) return 1;
        auto *wc = static_cast<struct WinContext *>(object);
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        self->written_ = vlio_WriteDoc(wc, ad, reinterpret_cast<CONST_STRPTR>("SYS:typed.sb"));
        std::strcpy(ad->DocPath, "SYS:typed.sb");
        self->read_ = self->written_ == 0 && vlio_OpenDoc(wc) && ctf_InitDoc(wc, ad, FTYPE_NATIVE, INITDOC_OLDFILE);
        self->ran_ = true;
        return 1;
    }
    // a text, read while the window waits for input
    static std::string Text(struct te *te) {
        rt_test::Settle();
        std::string out;
        for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *p = reinterpret_cast<struct TextPara *>(n);
            if (!out.empty()) out += "|";
            out.append(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
        }
        return out;
    }
    void TearDown() override {
        swap_.Restore();
        ProgramFixture::TearDown();
    }
    CmdHookSwap swap_;
    std::atomic<bool> ran_{false}, read_{false};
    std::atomic<LONG> written_{-1};
};

TEST_F(DocReadWindow, ReadOnTheWindowsProcessLaidOutAndTyping) {
    const Bytes file = Form(doc_test::Join({Chunks{Dinf(), Fdta("Vera Sans.font", 0, "FONTS:"), Shd1(5, 0, "Letter"), Marker("TBDY")},
                                  Para({{"Dear Ann,", 0, 12}}), Para({{"see you ", 0, 12}, {"soon", 0, 14}})}));
    WriteFile(SysDir() + "/letter.sb", std::string(file.begin(), file.end()));
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&DocReadWindow::open), this);
    ASSERT_TRUE(rt_test::PickMenu(wc->wc_Window, 0, 1));
    for (int i = 0; i < 400 && !ran_; i++) rt_WaitTimeout(0, 5000);
    rt_test::Settle();
    swap_.Restore();
    ASSERT_TRUE(read_);
    struct te *body = ad->ad_CurSection->sec_main;
    EXPECT_EQ(std::string(ad->ad_CurSection->sec_Name), "Letter");
    EXPECT_EQ(Text(body), "Dear Ann,|see you soon");
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_LOADED);
    // laid out: the lines cover both paragraphs
    LONG lines = 0;
    for (struct MinNode *n = body->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) lines++;
    EXPECT_GE(lines, 2);
    EXPECT_EQ(td_IntegrityCheck(wc), 0);
    ASSERT_TRUE(rt_test::TypeText("Oh, "));
    EXPECT_EQ(Text(body), "Oh, Dear Ann,|see you soon");
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_MODIFIED);
    AnswerEasy("Save changes made to document?", 1);   // No: quit without saving
    EXPECT_EQ(End(), 0);
}

// Text typed into a new window, written by the document writer and read back: the same text, laid out.
TEST_F(DocReadWindow, TypedTextWrittenAndReadBack) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_TRUE(rt_test::TypeText("Hello there"));
    ASSERT_TRUE(rt_test::TypeText("\r"));
    ASSERT_TRUE(rt_test::TypeText("second line"));
    const std::string typed = Text(ad->ad_CurSection->sec_main);
    ASSERT_EQ(typed, "Hello there|second line");
    swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&DocReadWindow::writeAndRead), this);
    ASSERT_TRUE(rt_test::PickMenu(wc->wc_Window, 0, 1));
    for (int i = 0; i < 400 && !ran_; i++) rt_WaitTimeout(0, 5000);
    rt_test::Settle();
    swap_.Restore();
    EXPECT_EQ(written_, 0);
    ASSERT_TRUE(read_);
    EXPECT_EQ(Text(ad->ad_CurSection->sec_main), typed);
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_LOADED);
    EXPECT_EQ(td_IntegrityCheck(wc), 0);
    EXPECT_EQ(End(), 0);
}

} // namespace
