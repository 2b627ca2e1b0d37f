// A macro changing a real window's box the way the macro library does: the table's size preparation, then
// ChangeWindowBox, both on the window's own process. The window's size handling pairs the two, so its
// gadgets come off and go back once and it is laid out once, and drawn only at the new size.
#include "appfixture/program.h"
#include "appfixture/tabstrip.h"
#include "hookswap.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/cmd.h"
#include "app/macros.h"
#include "app/macrotable.h"
#include "app/menus.h"
#include "app/window.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"
#include "text/te.h"
#include "text/teda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

class MacroSize : public sb_test::ProgramFixture {
protected:
    static std::map<const struct Gadget *, int> Gadgets(struct Window *w) {
        rt_test::Settle();
        std::map<const struct Gadget *, int> seen;
        for (struct Gadget *g = w->FirstGadget; g; g = g->NextGadget) seen[g]++;
        return seen;
    }

    // The command hook stands in for the macro: a pick of Project / Open runs it on the window's process.
    // The window waits (settled) while the hook is swapped.
    void Install(struct WinContext *wc) {
        swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&MacroSize::macro), this);
    }
    void Restore() { swap_.Restore(); }
    void TearDown() override {
        Restore();
        ProgramFixture::TearDown();
    }
    // Picks the item that runs the macro and waits until the window has handled what it sent itself.
    bool RunMacro(struct Window *w, WORD dw, WORD dh) {
        dw_ = dw;
        dh_ = dh;
        ran_ = false;
        if (!rt_test::PickMenu(w, 0, 1)) return false;
        for (int i = 0; i < 400 && !ran_; i++) rt_WaitTimeout(0, 5000);
        rt_test::Settle();
        return ran_;
    }

    static IPTR macro(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<MacroSize *>(hook->h_Data);
        auto *wc = static_cast<struct WinContext *>(object);
        if (static_cast<struct CommandMsg *>(message)->cm_Command != CMD_OPEN) return 1;
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        auto *table = static_cast<const struct MacroFunctionTable *>(ad->ad_MacroFuncs);
        struct Window *w = wc->wc_Window;
        table->mft_SizePrepare(wc, nullptr);
        self->preparedBusy_ = (ad->ad_WinState & WINSTATE_SIZEPREPARED) && (ad->ad_Busy & ADBUSY_BUSY);
        self->tabBands_ = tabBandsOn(wc, ad);
        ChangeWindowBox(w, w->LeftEdge, w->TopEdge, w->Width + self->dw_, w->Height + self->dh_);
        self->ran_ = true;
        return 1;
    }

    // The tab strip's two bands on the window, placed below and right of its page frame.
    static bool tabBandsOn(struct WinContext *wc, struct CTAppData *ad) {
        const auto *tabs = sb_test::TabStrip(ad);
        struct Window *w = wc->wc_Window;
        if (!tabs || (ad->ad_Banded & 0xC) != 0xC) return false;
        int on = 0;
        for (struct Gadget *g = w->FirstGadget; g; g = g->NextGadget) on += g == &ad->ad_SizeBands[2] || g == &ad->ad_SizeBands[3];
        const struct Gadget &bottom = ad->ad_SizeBands[2], &right = ad->ad_SizeBands[3];
        return on == 2 && w->Height - 1 + bottom.TopEdge == tabs->pt_FrameBox.wb_Bottom + 1 &&
               w->Width - 1 + right.LeftEdge == tabs->pt_FrameBox.wb_Right + 1;
    }

    CmdHookSwap swap_;
    WORD dw_ = 0, dh_ = 0;
    std::atomic<bool> ran_ {false};
    bool preparedBusy_ = false;
    bool tabBands_ = false;
};

// Smaller, then back to the first size (growing brings a refresh too): each time one layout, and no draw
// before it.
TEST_F(MacroSize, PrepareThenChangeBoxLaysTheWindowOutOnceAtItsNewSize) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Window *w = wc->wc_Window;
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_NE(ad->ad_MacroFuncs, nullptr);
    const auto gadgets = Gadgets(w);
    const UWORD attached = ad->ad_Attached;
    const struct PageTabs *tabs = sb_test::TabStrip(ad);
    ASSERT_NE(tabs, nullptr);
    const struct WinBox room = tabs->pt_Box;   // the edit area before the tab strip's part
    Install(wc);

    struct Step {
        WORD dw, dh;          // the change the macro asks for
        WORD right, bottom;   // the edges of the tab strip's room then, from the first
    } const steps[] = {{-200, -150, -200, -150}, {200, 150, 0, 0}};
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << s.dw << "," << s.dh);
        Calls().Clear();
        ASSERT_TRUE(RunMacro(w, s.dw, s.dh));
        EXPECT_TRUE(preparedBusy_);   // the table's slot took the gadgets away before the box changed
        EXPECT_TRUE(tabBands_);       // and put the tab strip's bands on
        // one layout (the page tabs follow it), and the window drawn only after it, at the new size
        const std::vector<rt_test::Call> calls = Calls().All();
        EXPECT_EQ(Calls().Count("ptab_Layout"), 1u);
        const auto layout = std::find_if(calls.begin(), calls.end(),
                                         [](const rt_test::Call &c) { return c.callee == "ptab_Layout"; });
        const auto drawn = std::find_if(calls.begin(), calls.end(),
                                        [](const rt_test::Call &c) { return c.callee == "ctm_DrawMain"; });
        ASSERT_NE(drawn, calls.end());
        EXPECT_LT(layout, drawn);
        EXPECT_EQ(Gadgets(w), gadgets);   // each gadget back once, no band left
        EXPECT_EQ(ad->ad_Attached, attached);
        EXPECT_EQ(ad->ad_WinState & WINSTATE_SIZEPREPARED, 0);
        EXPECT_EQ(ad->ad_Banded, 0);
        EXPECT_FALSE(sb_test::StaysBusy(ad));
        EXPECT_EQ(tabs->pt_Box.wb_Right, room.wb_Right + s.right);
        EXPECT_EQ(tabs->pt_Box.wb_Bottom, room.wb_Bottom + s.bottom);
        const struct WinBox view = sb_test::StripView(tabs);
        EXPECT_EQ(ad->ad_Layout.dl_EditBox.wb_Right, view.wb_Right);
        EXPECT_EQ(ad->ad_Layout.dl_EditBox.wb_Bottom, view.wb_Bottom);
        const struct Gadget &g = ad->ad_TEData->td_Gadget;
        EXPECT_EQ(g.LeftEdge + g.Width - 1, ad->ad_Layout.dl_EditBox.wb_Right);
        EXPECT_EQ(ad->ad_CurTE->teRect[2], ad->ad_Layout.dl_EditBox.wb_Right);
        EXPECT_EQ(ad->ad_CurTE->teRect[3], ad->ad_Layout.dl_EditBox.wb_Bottom);
    }
    Restore();
    EXPECT_EQ(End(), 0);
}


// A user-menu item picked from the "User" menu of a real window: the pick hands the dispatcher the item's
// number, the dispatcher runs the macro, and the entry queues its command. The hook records what reaches it
// and hands the user-menu command on; the entry is put in on the window's process, as settings would.
class UserMenuPick : public sb_test::ProgramFixture {
protected:
    void Install(struct WinContext *wc) {
        swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&UserMenuPick::hook), this);
    }
    void Restore() { swap_.Restore(); }
    void TearDown() override {
        Restore();
        ProgramFixture::TearDown();
    }
    std::vector<std::pair<ULONG, IPTR>> Take(size_t n) {
        for (int i = 0; i < 400; i++) {
            {
                std::lock_guard<std::mutex> l(mutex_);
                if (got_.size() >= n) break;
            }
            rt_WaitTimeout(0, 5000);
        }
        rt_test::Settle();
        std::lock_guard<std::mutex> l(mutex_);
        std::vector<std::pair<ULONG, IPTR>> out;
        out.swap(got_);
        return out;
    }

    static IPTR hook(struct Hook *h, APTR object, APTR message) {
        auto *self = static_cast<UserMenuPick *>(h->h_Data);
        auto *wc = static_cast<struct WinContext *>(object);
        auto *msg = static_cast<struct CommandMsg *>(message);
        {
            std::lock_guard<std::mutex> l(self->mutex_);
            self->got_.push_back({msg->cm_Command, msg->cm_Arg1});
        }
        if (msg->cm_Command == CMD_OPEN && !self->added_) {
            auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
            struct Node *n = AllocNode(sizeof(struct UserMenuEntry));
            if (!n) return 0;
            auto *e = reinterpret_cast<struct UserMenuEntry *>(n->ln_Name);
            e->ume_Kind = UME_COMMAND;
            e->ume_Command = CMD_SAVE;
            e->ume_KeySlot = -1;
            std::strcpy(e->ume_Name, "Keep");
            AddTail(reinterpret_cast<struct List *>(&ad->ad_Prefs.dp_MacroPrefs.pl_List), n);
            ad->ad_Prefs.dp_MacroPrefs.pl_Count++;
            mnu_SetFKeyItems(wc, ad, FULLMENUNUM(8, NOITEM, NOSUB));
            self->added_ = true;
            return 1;
        }
        if (msg->cm_Command != CMD_USERMENUITEM) return 1;
        // the dispatcher finds the window data through its own hook record: put it back for this call
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        const struct Hook mine = ad->ad_CmdHook;
        ad->ad_CmdHook = self->swap_.saved;
        const IPTR result = InvokeHook(&ad->ad_CmdHook, object, message);
        ad->ad_CmdHook = mine;
        return result;
    }

    CmdHookSwap swap_;
    std::mutex mutex_;
    std::vector<std::pair<ULONG, IPTR>> got_;
    bool added_ = false;
};

TEST_F(UserMenuPick, AnItemOfTheUserMenuRunsItsEntry) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Window *w = wc->wc_Window;
    Install(wc);
    ASSERT_TRUE(rt_test::PickMenu(w, 0, 1));   // Project / Open puts the entry in
    ASSERT_EQ(Take(1).size(), 1u);
    ASSERT_TRUE(added_);
    Calls().Clear();

    ASSERT_TRUE(rt_test::PickMenu(w, 8, 2));   // the first entry, behind "Other" and the bar: its item number
    const std::vector<std::pair<ULONG, IPTR>> got = Take(2);
    const std::vector<std::pair<ULONG, IPTR>> want = {{CMD_USERMENUITEM, 2}, {CMD_SAVE, 0}};
    EXPECT_EQ(got, want);
    const std::vector<rt_test::Call> macros = Calls().Of("ctm_doMacro");
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].args[0], IPTR(wc));
    EXPECT_EQ(LONG(macros[0].args[2]), MACRO_USERMENU);
    Restore();
    EXPECT_EQ(End(), 0);
}

} // namespace
