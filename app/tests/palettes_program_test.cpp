// The About box's tabs and the floating palettes in the running program: commands sent to a window as the
// tool-window process sends them, a person's clicks in a palette, and palettes that come back at the next start.
#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/shared.h"
#include "app/window.h"
#include "app/winproc.h"
#include "gui/tabpages.h"
#include "gui/toolwin.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class Palettes : public sb_test::ProgramFixture {
protected:
    struct AppShared *shared() {
        struct ShellApp *app = App();
        return app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
    }
    // A command as the tool-window process sends it; it runs at the window's attention.
    void send(struct WinContext *wc, ULONG command, IPTR a1 = 0) {
        sb_test::SendWindowCommand(wc, command, a1);
        rt_test::Settle();
    }
    // The palette's window record while it is open (the process's list, under its lock).
    struct ToolWindow *palette(UWORD id) {
        struct ToolWinServer *s = shared() ? shared()->as_ToolWinServer : nullptr;
        if (!s) return nullptr;
        struct ToolWindow *found = nullptr;
        ObtainSemaphore(&s->tws_Lock);
        for (struct Node *n = s->tws_Windows.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
            if (reinterpret_cast<struct ToolWindow *>(n)->tw_Id == id) found = reinterpret_cast<struct ToolWindow *>(n);
        ReleaseSemaphore(&s->tws_Lock);
        return found;
    }
    // Waits (real time) until the condition holds; false after five seconds.
    template <typename F> static bool waitFor(F done) {
        for (int i = 0; i < 1000; i++) {
            if (done()) return true;
            rt_WaitTimeout(0, 5000);
        }
        return done();
    }
    bool placeOpen(int n) {
        LockShellApp(App());
        const bool open = shared()->as_Prefs.as_PalettePrefs.pal_Place[n].pl_Flags & 1;
        UnlockShellApp(App());
        return open;
    }
    // A view command, done when the window has marked the palette's placement open or closed; then a request
    // of our own: the process handles requests in order, so the palette's layout is done when it is answered.
    void view(struct WinContext *wc, ULONG command, int place, bool open) {
        send(wc, command);
        EXPECT_TRUE(waitFor([&] { return placeOpen(place) == open; })) << command;
        syncProcess();
    }
    void syncProcess() {
        struct WinContext me;
        std::memset(&me, 0, sizeof me);
        me.wc_App = App();
        InitMemPool(&me.wc_GUI.gui_Pool);
        if (struct ToolWinMsg *m = tw_AllocMsg(&me)) {
            m->twm_Command = TOOLCMD_CLOSE;
            m->twm_Id = 999;
            tw_DoMsg(&me, m);
            tw_FreeMsg(&me, m);
        }
        FreeMemPool(&me.wc_GUI.gui_Pool);
    }
    int dispatched(ULONG command, IPTR a1) {
        int n = 0;
        for (const rt_test::Call &c : Calls().Of("cmd_Dispatch"))
            if (c.args[1] == command && c.args[2] == a1) n++;
        return n;
    }
};

// Once the About box is on the screen: click the tab of the Programmers page (back row), then OK.
void clickProgrammers(struct WinContext *, struct TabbedPages *tp) {
    std::string script = "answer modal \"About\"\n  dump\n";
    for (WORD i = 0; tp && i < tp->tpg_Count; i++) {
        const struct TabEntry &t = tp->tpg_Tabs[i];
        if (t.tb_Page != &tp->tpg_Pages[4]) continue;
        if (t.tb_Row == 0) script += "  # already in the front row\n";
        script += "  mouse " + std::to_string((t.tb_Left + t.tb_Right) / 2) + " " +
                  std::to_string((t.tb_Top + t.tb_Bottom) / 2) + "\n";
    }
    script += "  dump\n  press ok\nend\n";
    rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(script.c_str()));
}

TEST_F(Palettes, AboutBoxSwitchesToABackRowTab) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    tpg_SetOpenedSeam(clickProgrammers);
    Debug().Clear();
    send(Windows()[0], 285);
    // the first dump shows the About page, the second the Programmers page
    std::vector<std::string> shown;
    auto dumps = [&] {
        shown.clear();
        for (const std::string &l : Debug().Lines())
            if (l.find("display") != std::string::npos) shown.push_back(l);
        return shown.size() >= 2;
    };
    EXPECT_TRUE(waitFor(dumps));
    tpg_SetOpenedSeam(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Scribora 7.0 - Created"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("Text engine and page layout:"), std::string::npos) << shown[1];
    EXPECT_FALSE(Debug().Contains("[REQ] failed"));
    EXPECT_EQ(End(), 0);
}

// View commands open and close the palettes; a click in the tools palette runs its command in the window.
TEST_F(Palettes, ViewCommandsAndAClickInThePalette) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    view(wc, 254, 0, true);   // alone: the style palette would open over it, at the same default place
    struct ToolWindow *tools = palette(TOOLWIN_TOOLS);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->tw_Owner, wc);
    struct ToolItem *centre = nullptr;   // item 2: alignment 1
    int k = 0;
    for (struct Node *n = tools->tw_Items.lh_Head; n->ln_Succ; n = n->ln_Succ)
        if (++k == 2) centre = reinterpret_cast<struct ToolItem *>(n);
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(centre->ti_Gadget, nullptr);
    const struct Gadget *g = centre->ti_Gadget;
    Calls().Clear();
    AnswerEasy("Not enough memory to undo this action.\nDo you wish to continue?", 0);
    rt_test::Click(tools->tw_Window->LeftEdge + g->LeftEdge + g->Width / 2,
                   tools->tw_Window->TopEdge + g->TopEdge + g->Height / 2);
    // the process sends the command to the window's IPC port: it runs when the window serves that port
    EXPECT_TRUE(waitFor([&] { return dispatched(66, 1) == 1; }));
    rt_test::Settle();
    EXPECT_EQ(dispatched(66, 1), 1);
    view(wc, 256, 2, true);
    ASSERT_NE(palette(TOOLWIN_STYLES), nullptr);
    view(wc, 255, 0, false);
    view(wc, 257, 2, false);
    EXPECT_EQ(palette(TOOLWIN_TOOLS), nullptr);
    EXPECT_EQ(palette(TOOLWIN_STYLES), nullptr);
    EXPECT_EQ(End(), 0);
}

// With a palette the active window, the right button opens the document window's menus, and what is picked
// there runs in the document window: Project / Save As asks for the file.
TEST_F(Palettes, TheMenusOpenOverAnActivePalette) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    view(wc, 254, 0, true);
    struct ToolWindow *tools = palette(TOOLWIN_TOOLS);
    ASSERT_NE(tools, nullptr);
    struct Window *pw = tools->tw_Window;
    // a click on the palette's drag bar makes it the active window
    rt_test::Click(pw->LeftEdge + pw->Width / 2, pw->TopEdge + pw->BorderTop / 2);
    rt_test::Settle();
    ASSERT_NE(pw->Flags & WFLG_WINDOWACTIVE, 0u);
    ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Save a document\"\n  cancel\nend\n"));
    ASSERT_TRUE(rt_test::PickMenu(wc->wc_Window, 0, 3));
    EXPECT_TRUE(waitFor([&] { return rt_ReqScriptPending() == 0; })) << "the save requester did not open";
    rt_test::Settle();
    EXPECT_NE(wc->wc_Window->Flags & WFLG_WINDOWACTIVE, 0u) << "the menus are the document window's";
    EXPECT_EQ(End(), 0);
}

// The button palette shows every button of the window's strips; a click runs the button's command in it.
TEST_F(Palettes, ButtonPaletteRunsAStripButtonsCommand) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    view(wc, 252, 1, true);
    struct ToolWindow *buttons = palette(TOOLWIN_BUTTONS);
    ASSERT_NE(buttons, nullptr);
    std::vector<struct ToolItem *> items;
    for (struct Node *n = buttons->tw_Items.lh_Head; n->ln_Succ; n = n->ln_Succ)
        items.push_back(reinterpret_cast<struct ToolItem *>(n));
    ASSERT_EQ(items.size(), 30u);   // the default strips: 21 and 9 buttons
    struct ToolItem *zoom = items[16];   // strip 1's 17th button
    ASSERT_EQ(zoom->ti_Command, 31);
    ASSERT_NE(zoom->ti_Gadget, nullptr);
    const struct Gadget *g = zoom->ti_Gadget;
    Calls().Clear();
    rt_test::Click(buttons->tw_Window->LeftEdge + g->LeftEdge + g->Width / 2,
                   buttons->tw_Window->TopEdge + g->TopEdge + g->Height / 2);
    EXPECT_TRUE(waitFor([&] { return dispatched(31, 0) == 1; }));
    view(wc, 253, 1, false);
    EXPECT_EQ(palette(TOOLWIN_BUTTONS), nullptr);
    EXPECT_EQ(End(), 0);
}

// A palette open at the end comes back at the next start, where it was.
TEST_F(Palettes, AnOpenPaletteComesBackWhereItWas) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    view(Windows()[0], 256, 2, true);
    struct ToolWindow *styles = palette(TOOLWIN_STYLES);
    ASSERT_NE(styles, nullptr);
    MoveWindow(styles->tw_Window, 17, 23);
    rt_test::Settle();
    const LONG left = styles->tw_Window->LeftEdge, top = styles->tw_Window->TopEdge;
    EXPECT_EQ(End(), 0);

    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    ASSERT_TRUE(waitFor([&] { return palette(TOOLWIN_STYLES) != nullptr; }));
    syncProcess();
    styles = palette(TOOLWIN_STYLES);
    EXPECT_EQ(styles->tw_Window->LeftEdge, left);
    EXPECT_EQ(styles->tw_Window->TopEdge, top);
    EXPECT_EQ(palette(TOOLWIN_TOOLS), nullptr);
    EXPECT_EQ(End(), 0);
}

} // namespace
