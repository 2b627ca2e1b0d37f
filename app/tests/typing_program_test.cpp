// A person at a new document's window: typed keys reach its text and mark it modified, Edit / Undo and the
// Amiga key Z take the typing back, and Control with the keypad "+" zooms the window.
#include "appfixture/program.h"
#include "appfixture/tabstrip.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/shared.h"
#include "app/window.h"
#include "plat/intuition.h"
#include "plat/keymap.h"
#include "text/te.h"
#include "text/textmodel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ProgramTyping : public sb_test::ProgramFixture {
protected:
    // The body text, read while the window waits for input.
    static std::string Text(struct CTAppData *ad) { return sb_test::BodyText(ad); }
};

TEST_F(ProgramTyping, KeysReachTheNewDocumentAndUndoTakesThemBack) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_NE(ad->ad_CurTE, nullptr);
    // the window cannot be made smaller than its bars, two (three) buttons and the tab strip need
    struct Window *w = wc->wc_Window;
    const auto *shared = static_cast<const struct AppShared *>(App()->sa_Shared);
    const struct PageTabs *tabs = sb_test::TabStrip(ad);
    ASSERT_NE(tabs, nullptr);
    WORD tabW = 0, tabH = 0;
    ptab_Size(wc, &tabW, &tabH);
    EXPECT_EQ(tabW, 122);
    EXPECT_EQ(tabH, 102 + tabs->pt_RowH);
    EXPECT_EQ(w->MinWidth, tabW + w->BorderLeft + w->BorderRight + 2 * shared->as_ButtonImages.ImgWidth + 28);
    EXPECT_EQ(w->MinHeight, tabH + w->BorderTop + w->BorderBottom + 3 * shared->as_ButtonImages.ImgHeight + 62);
    EXPECT_EQ(Text(ad), "");
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_NEW);

    ASSERT_TRUE(rt_test::TypeText("Dear Ann,\nhello"));
    EXPECT_EQ(Text(ad), "Dear Ann,|hello");
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_MODIFIED);

    // Edit / Undo takes the last typing back
    ASSERT_TRUE(rt_test::PickMenu(wc->wc_Window, 1, 0));
    const std::string afterMenu = Text(ad);
    EXPECT_NE(afterMenu, "Dear Ann,|hello");
    ASSERT_TRUE(rt_test::TypeText("Bye"));
    EXPECT_EQ(Text(ad), afterMenu + "Bye");
    // and so does the Amiga key Z
    rt_test::KeyDown(RAWKEY_RAMIGA);
    ASSERT_TRUE(rt_test::TypeText("z"));
    rt_test::KeyUp(RAWKEY_RAMIGA);
    EXPECT_EQ(Text(ad), afterMenu);

    // Control with the keypad "+" queued together: the next zoom step, drawn at its scale (the Control press
    // alone starts the typing loop, which must leave the "+" to the window)
    const WORD scale = ad->ad_DisplayScale[0];
    rt_test::KeyDown(0x63);
    rt_test::KeyDown(0x5E);   // keypad +
    rt_test::KeyUp(0x5E);
    rt_test::KeyUp(0x63);
    rt_test::Settle();
    EXPECT_EQ(ad->ad_Zoom, 25);
    EXPECT_GT(ad->ad_DisplayScale[0], scale);
    EXPECT_EQ(ad->ad_CurTE->te_XDpi, ad->ad_DisplayScale[0]);
    EXPECT_EQ(End(), 0);
}

// Control with a letter in a new document: no character goes in, the document stays new and unmodified, and
// Undo has nothing to take back.
TEST_F(ProgramTyping, ControlLettersNeverBecomeText) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_NE(ad->ad_CurTE, nullptr);
    for (UWORD raw : {UWORD(0x35), UWORD(0x20), UWORD(0x17), UWORD(0x37), UWORD(0x12)}) {   // B A I M E
        rt_test::KeyDown(RAWKEY_CONTROL);
        rt_test::KeyDown(raw, IEQUALIFIER_CONTROL);
        rt_test::KeyUp(raw, IEQUALIFIER_CONTROL);
        rt_test::KeyUp(RAWKEY_CONTROL);
        rt_test::Settle();
        EXPECT_EQ(Text(ad), "") << std::hex << raw;
        EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_NEW) << std::hex << raw;
    }
    EXPECT_EQ(End(), 0);
}

// An Amiga key is never text: with its item ghosted (nothing to undo, nothing selected) or with no item at all
// the text and the undo step stay as they were; with its item enabled the command runs.
TEST_F(ProgramTyping, AmigaKeysThatPickNothingTypeNothing) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_NE(ad->ad_CurTE, nullptr);
    auto amiga = [](const char *keys) {
        rt_test::KeyDown(RAWKEY_RAMIGA);
        const bool typed = rt_test::TypeText(keys);
        rt_test::KeyUp(RAWKEY_RAMIGA);
        return typed;
    };
    ASSERT_TRUE(amiga("z"));   // Undo with nothing to undo
    EXPECT_EQ(Text(ad), "");
    EXPECT_EQ(ad->ad_Undo.uc_Action, 0);

    ASSERT_TRUE(rt_test::TypeText("one"));
    ASSERT_EQ(Text(ad), "one");
    const WORD step = ad->ad_Undo.uc_Action;
    ASSERT_GT(step, 0);
    const struct {
        const char *keys, *why;
    } rows[] = {
        {"x", "Cut, nothing selected"}, {"c", "Copy, nothing selected"}, {"b", "no item"},
        {"e", "no item"},               {"H", "no item, Shift held"},    {"bxe", "three in a row"},
    };
    for (const auto &r : rows) {
        ASSERT_TRUE(amiga(r.keys)) << r.why;
        EXPECT_EQ(Text(ad), "one") << r.why;
        EXPECT_EQ(ad->ad_Undo.uc_Action, step) << r.why;
    }
    ASSERT_TRUE(amiga("z"));   // now the item is enabled and takes the typing back
    EXPECT_EQ(Text(ad), "");
    EXPECT_EQ(End(), 0);
}

} // namespace
