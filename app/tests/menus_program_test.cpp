// The menus of a real document window: the strip after opening and the state a menu display brings.
#include "appfixture/program.h"
#include "testkit/input.h"

#include "app/window.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ProgramMenus : public sb_test::ProgramFixture {
protected:
    static std::string label(struct Window *w, ULONG n) {
        struct MenuItem *mi = ItemAddress(w->MenuStrip, n);
        if (!mi || !mi->ItemFill) return "";
        return reinterpret_cast<const char *>(static_cast<struct IntuiText *>(mi->ItemFill)->IText);
    }
    static bool enabled(struct Window *w, ULONG n) {
        struct MenuItem *mi = ItemAddress(w->MenuStrip, n);
        return mi && (mi->Flags & ITEMENABLED);
    }
};

TEST_F(ProgramMenus, TheWindowsStripFollowsTheDocument) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Window *w = wc->wc_Window;
    ASSERT_NE(w->MenuStrip, nullptr);
    int menus = 0;
    for (struct Menu *m = w->MenuStrip; m; m = m->NextMenu) menus++;
    EXPECT_EQ(menus, 9);
    EXPECT_EQ(label(w, FULLMENUNUM(1, 0, NOSUB)), "Can't Undo");
    EXPECT_TRUE(ItemAddress(w->MenuStrip, FULLMENUNUM(7, 0, 0))->Flags & CHECKED);   // language None

    // showing the menus brings them up to date: nothing selected, nothing to undo
    ASSERT_TRUE(rt_test::PickMenu(w, 2, 7));   // View / Go To Selection
    rt_test::Settle();
    EXPECT_FALSE(enabled(w, FULLMENUNUM(1, 2, NOSUB)));   // Cut
    EXPECT_FALSE(enabled(w, FULLMENUNUM(1, 0, NOSUB)));   // Undo
    EXPECT_TRUE(enabled(w, FULLMENUNUM(1, 4, NOSUB)));    // Paste is never changed
    EXPECT_EQ(End(), 0);
}

} // namespace
