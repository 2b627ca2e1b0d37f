// After a dialog of each kind closes, the document window is the active window again and the keys a person
// types next reach its text.
#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/window.h"
#include "plat/intuition.h"
#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <string>

extern "C" struct Library *IntuitionBase;

namespace {

class ProgramFocus : public sb_test::ProgramFixture {};

TEST_F(ProgramFocus, KeysReachTheTextAfterEachKindOfDialog) {
    const struct {
        ULONG menu, item;
        const char *script;   // the answer, given while the dialog is open
        const char *shown;    // its line in the requester log
    } rows[] = {
        {0, 13, "answer modal \"\"\n  ok\nend\n", "[REQ] modal"},        // Project / About...
        {0, 14, "answer modal \"\"\n  cancel\nend\n", "[REQ] modal"},    // Project / Preferences...
        {4, 0, "answer font \"\"\n  cancel\nend\n", "[REQ] font"},       // Layout / Font...
        {3, 0, "answer modal \"\"\n  cancel\nend\n", "[REQ] modal"},     // Section / Create...
        {0, 1, "answer file \"\"\n  cancel\nend\n", "[REQ] file"},       // Project / Open
    };
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    std::string typed;
    char next = '1';
    for (const auto &r : rows) {
        SCOPED_TRACE(std::to_string(r.menu) + "/" + std::to_string(r.item));
        ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(r.script)));
        ASSERT_TRUE(rt_test::PickMenu(wc->wc_Window, r.menu, r.item));
        rt_test::Settle();
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the dialog was shown and answered";
        EXPECT_TRUE(Debug().Contains(r.shown));
        EXPECT_EQ(reinterpret_cast<struct IntuitionBase *>(IntuitionBase)->ActiveWindow, wc->wc_Window);
        const char key[2] = {next++, 0};
        ASSERT_TRUE(rt_test::TypeText(key));
        typed += key[0];
        EXPECT_EQ(sb_test::BodyText(ad), typed);
    }
    EXPECT_FALSE(Debug().Contains("[REQ] unscripted"));
    rt_ReqScriptClear();
    AnswerEasy("Save changes made to document?", 1);   // No
    EXPECT_EQ(End(), 0);
}

} // namespace
