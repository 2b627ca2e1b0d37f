// The menus of a real document window: the strip after opening, the state a menu display brings, and what
// a person's picks by mouse and by the Amiga keys hand the command hook (a recording hook in place of the
// dispatcher, so that nothing runs).
#include "appfixture/program.h"
#include "hookswap.h"
#include "testkit/input.h"

#include "app/cmd.h"
#include "app/menus.h"
#include "app/shared.h"
#include "app/window.h"
#include "plat/intuition.h"
#include "plat/keymap.h"

#include <gtest/gtest.h>

#include <memory>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using Queued = std::pair<ULONG, IPTR>;   // command, first argument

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

    // The input that follows the swap reaches the window through its port.
    void Record(struct WinContext *wc) {
        swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&ProgramMenus::record), this);
    }
    void TearDown() override {
        Restore();
        ProgramFixture::TearDown();
    }
    void Restore() { swap_.Restore(); }
    // What reached the hook since the last call: waits (real time) for `n` commands, then for the window to
    // settle, so that anything more would show too.
    std::vector<Queued> Take(size_t n) {
        for (int i = 0; i < 400; i++) {
            {
                std::lock_guard<std::mutex> l(mutex_);
                if (got_.size() >= n) break;
            }
            rt_WaitTimeout(0, 5000);
        }
        rt_test::Settle();
        std::lock_guard<std::mutex> l(mutex_);
        std::vector<Queued> out;
        out.swap(got_);
        return out;
    }

    static IPTR record(struct Hook *hook, APTR, APTR message) {
        auto *self = static_cast<ProgramMenus *>(hook->h_Data);
        auto *msg = static_cast<struct CommandMsg *>(message);
        std::lock_guard<std::mutex> l(self->mutex_);
        self->got_.push_back({msg->cm_Command, msg->cm_Arg1});
        return 1;
    }

    CmdHookSwap swap_;
    std::mutex mutex_;
    std::vector<Queued> got_;
};

void amigaKey(char c) {
    rt_test::KeyDown(RAWKEY_RAMIGA);
    ASSERT_TRUE(rt_test::TypeText(std::string(1, c).c_str())) << c;
    rt_test::KeyUp(RAWKEY_RAMIGA);
}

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

// One item of every menu and one sub-item of every sub-menu, picked with the mouse; a ghosted one queues
// nothing. Then three items in one press queue in pick order.
TEST_F(ProgramMenus, MousePicksReachTheirCommands) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Window *w = wc->wc_Window;
    Record(wc);
    struct Row {
        ULONG menu, item, sub;
        std::vector<Queued> queued;
    } const rows[] = {
        {0, 1, NOSUB, {{2, 0}}},       {0, 0, 1, {{304, 0}}},   // Project / Open, New / sub 1
        {1, 4, NOSUB, {{17, 0}}},                                // Edit / Paste
        {2, 9, NOSUB, {{288, 0}}},     {2, 0, 4, {{34, 0}}},     // View, Zoom / 100 %
        {3, 0, NOSUB, {{290, 0}}},                               // Section
        {4, 0, NOSUB, {{61, 0}}},      {4, 19, 0, {{22, 0}}},  {4, 20, 0, {{26, 0}}},
        {5, 0, NOSUB, {{8, 0}}},       {5, 2, 2, {}},           {5, 3, 2, {}},   // rotation: off with the text tool
        {6, 0, NOSUB, {{307, 0}}},                               // Tables
        {7, 1, NOSUB, {{283, 0}}},     {7, 0, 3, {{133, 0}}},    // Tools, Language / sub 3
        {8, 0, 3, {{192, 0}}},                                   // User / Other / sub 3
    };
    for (const Row &r : rows) {
        ASSERT_TRUE(rt_test::PickMenu(w, r.menu, r.item, r.sub)) << r.menu << "/" << r.item << "/" << r.sub;
        EXPECT_EQ(Take(r.queued.size()), r.queued) << r.menu << "/" << r.item << "/" << r.sub;
    }
    ASSERT_TRUE(rt_test::PickMenus(w, {FULLMENUNUM(1, 4, NOSUB), FULLMENUNUM(0, 1, NOSUB), FULLMENUNUM(2, 0, 4)}));
    EXPECT_EQ(Take(3), (std::vector<Queued> {{17, 0}, {2, 0}, {34, 0}}));
    Restore();
    EXPECT_EQ(End(), 0);
}

// Every row of the table as a MENUPICK posted to the window, its number counted from the table: the row's
// command through the window's loop and queue, nothing for titles, bars and sub-menu parents.
TEST_F(ProgramMenus, EveryRowsPickReachesItsCommand) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Window *w = wc->wc_Window;
    auto table = std::make_unique<MenuTableBuf>();
    mnu_FillMenuTable(static_cast<struct AppShared *>(wc->wc_App->sa_Shared), table.get());
    Record(wc);
    const struct NewMenu *e = table->mt_Entries;
    int menu = -1, item = -1, sub = -1;
    for (int i = 0; e[i].nm_Type != NM_END; i++) {
        if (e[i].nm_Type == NM_TITLE) {
            menu++, item = -1;
            continue;
        }
        if (e[i].nm_Type == NM_ITEM) item++, sub = -1;
        else sub++;
        const bool isSub = e[i].nm_Type == NM_SUB;
        const bool parent = !isSub && e[i + 1].nm_Type == NM_SUB;
        const ULONG command = e[i].nm_Label == NM_BARLABEL || parent ? 0 : ULONG(IPTR(e[i].nm_UserData));
        const IPTR arg = command == CMD_REMOVESECTION || command == CMD_DEFINESTYLES ? IPTR(isSub ? sub : item) : 0;
        ASSERT_TRUE(rt_test::PostMenuPick(w, UWORD(FULLMENUNUM(menu, item, isSub ? sub : NOSUB)))) << i;
        const std::vector<Queued> want = command ? std::vector<Queued> {{command, arg}} : std::vector<Queued> {};
        EXPECT_EQ(Take(want.size()), want) << "row " << i << ": " << menu << "/" << item << "/" << sub;
    }
    Restore();
    EXPECT_EQ(End(), 0);
}

// Every Amiga-key shortcut (Shift for "@") queues its item's command. With every item enabled and the verify
// round off, the keys show the strip's own mapping; with the round on, a key meets the state a menu display
// would show: Cut with nothing selected does nothing.
TEST_F(ProgramMenus, EveryShortcutQueuesItsCommand) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Window *w = wc->wc_Window;
    Record(wc);
    const ULONG idcmp = w->IDCMPFlags;
    ASSERT_TRUE(idcmp & IDCMP_MENUVERIFY);
    ModifyIDCMP(w, idcmp & ~ULONG(IDCMP_MENUVERIFY));
    ULONG mn = 0;
    for (struct Menu *m = w->MenuStrip; m; m = m->NextMenu, mn++) {
        OnMenu(w, FULLMENUNUM(mn, NOITEM, NOSUB));
        ULONG in = 0;
        for (struct MenuItem *it = m->FirstItem; it; it = it->NextItem, in++) {
            OnMenu(w, FULLMENUNUM(mn, in, NOSUB));
            ULONG sn = 0;
            for (struct MenuItem *s = it->SubItem; s; s = s->NextItem) OnMenu(w, FULLMENUNUM(mn, in, sn++));
        }
    }
    const std::pair<char, ULONG> keys[] = {
        {'n', 1},   {'o', 2},   {'s', 3},   {'w', 4},   {'p', 9},   {'q', 12},  {'z', 278}, {'x', 15}, {'c', 16},
        {'v', 17},  {'d', 18},  {'a', 19},  {'@', 169}, {'0', 20},  {'1', 21},  {'f', 123}, {'r', 127},
        {'g', 41},  {'=', 61},  {'t', 182}, {'.', 183}, {'l', 39},  {'3', 22},  {'5', 23},  {'7', 24},
        {'8', 25},  {'4', 26},  {'6', 27},  {'9', 28},  {'2', 8},   {'j', 115}, {'k', 116}, {'u', 322},
        {'y', 323}};
    for (auto [key, command] : keys) {
        amigaKey(key);
        EXPECT_EQ(Take(1), (std::vector<Queued> {{command, 0}})) << key;
    }

    ModifyIDCMP(w, idcmp);
    OnMenu(w, FULLMENUNUM(1, 2, NOSUB));   // Cut, as a stale strip would have it
    amigaKey('x');
    EXPECT_EQ(Take(0), std::vector<Queued> {});
    EXPECT_FALSE(enabled(w, FULLMENUNUM(1, 2, NOSUB)));
    amigaKey('o');
    EXPECT_EQ(Take(1), (std::vector<Queued> {{2, 0}}));
    Restore();
    EXPECT_EQ(End(), 0);
}

} // namespace
