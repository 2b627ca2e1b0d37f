// The tool-window handler, modeless requesters in their parent's loop, DispatchPendingMsgs, GetWindowMsg and
// the screen's visible rectangle.
#include "shell_fixture.h"
#include "plat/reqscript.h"
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "plat/layers.h"
#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"
#include "testkit/input.h"

namespace {

constexpr UQUAD kSafety = 5000000;   // real microseconds to wait for the loop process

// One window process: opens a document-like window, runs its loop, closes it. The hook's work is the test's.
struct LoopRun {
    struct Task *parent = nullptr;
    struct Task *process = nullptr;
    struct WinContext *wc = nullptr;
    std::function<void(struct WinContext *, struct WinEvent *)> onEvent;
    std::atomic<bool> finished {false};
    std::atomic<bool> stop {false};
};

IPTR loopHook(struct Hook *hook, APTR object, APTR message) {
    auto *run = static_cast<LoopRun *>(hook->h_Data);
    if (run->onEvent) run->onEvent(static_cast<struct WinContext *>(object), static_cast<struct WinEvent *>(message));
    return 1;
}

WORD closeWhenStopped(struct WinContext *wc) {
    return WORD(static_cast<LoopRun *>(wc->wc_EventHook.h_Data)->stop.load() ? 1 : 0);
}

struct AppWindowDesc describe(LoopRun *run, WORD left, WORD top, WORD width, WORD height) {
    static CONST_STRPTR const strings[] = {"APPLTEXT", "Main", nullptr};
    struct AppWindowDesc d;
    std::memset(&d, 0, sizeof d);
    d.awd_ScreenType = WBENCHSCREEN;
    d.awd_Strings = strings;
    d.awd_Section = "APPLTEXT";
    d.awd_EventHook.h_Entry = loopHook;
    d.awd_EventHook.h_Data = run;
    d.awd_CloseFn = closeWhenStopped;
    d.awd_DataSize = 64;
    d.awd_Left = left;
    d.awd_Top = top;
    d.awd_Width = width;
    d.awd_Height = height;
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    const WORD flags[7] = {0, 1, 1, 1, 0, 1, 0};
    std::memcpy(d.awd_Flags, flags, sizeof flags);
    return d;
}

void windowProcess(APTR arg) {
    auto *run = static_cast<LoopRun *>(arg);
    struct AppWindowDesc d = describe(run, 40, 40, 400, 300);
    run->wc = OpenAppWindow(&d, 1);
    Signal(run->parent, SIGF_SINGLE);
    if (!run->wc) return;
    RunWindowLoop(run->wc);
    CloseAppWindow(run->wc);
    run->finished = true;
    Signal(run->parent, SIGF_SINGLE);
}

int depthOf(struct Window *w) {
    int d = 0;
    for (struct Layer *l = w->WLayer; l->front; l = l->front) ++d;
    return d;
}

struct Window *plainWindow(LONG left, LONG top, LONG width, LONG height, ULONG idcmp = 0) {
    const struct TagItem tags[] = {{WA_Left, IPTR(left)},  {WA_Top, IPTR(top)},   {WA_Width, IPTR(width)},
                                   {WA_Height, IPTR(height)}, {WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET},
                                   {WA_IDCMP, idcmp},        {TAG_DONE, 0}};
    return OpenWindowTagList(nullptr, tags);
}

class QvToolWin : public qvs_test::ShellFixture {
protected:
    bool start(LoopRun &run) {
        run.parent = FindTask(nullptr);
        SetSignal(0, SIGF_SINGLE);
        struct Process *p = rt_CreateProcess("qvtoolwin", windowProcess, &run, 0);
        if (!p) return false;
        if (rt_WaitTimeout(SIGF_SINGLE, kSafety) != SIGF_SINGLE || !run.wc) return false;
        run.process = &p->pr_Task;   // not by name: the window process before may still be ending
        rt_test::Settle();
        return true;
    }
    void stop(LoopRun &run) {
        run.stop = true;
        Signal(run.process, SIGBREAKF_CTRL_C);
        ASSERT_EQ(rt_WaitTimeout(SIGF_SINGLE, kSafety), SIGF_SINGLE);
        ASSERT_TRUE(run.finished.load());
    }
};

// ---- the tool-window handler ---------------------------------------------------------------------

// Two tool windows behind the main window come in front of it, in their own order, when a click activates
// it; once they left the handler they stay where they are.
TEST_F(QvToolWin, ToolWindowsComeInFrontOfTheActivatedMainWindowUntilRemoved) {
    LoopRun run;
    ASSERT_TRUE(start(run));
    struct Window *main = run.wc->wc_Window;
    struct ToolWindowHandler *handler = CreateToolWindowHandler(main->WScreen);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(AddMainWindowToToolHandler(handler, main));   // the document window registers, as the program does
    struct Window *lower = plainWindow(600, 300, 120, 90);
    struct Window *upper = plainWindow(640, 330, 120, 90);
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_TRUE(AddToolWindowToToolHandler(handler, upper));
    EXPECT_TRUE(AddToolWindowToToolHandler(handler, lower));
    EXPECT_TRUE(AddToolWindowToToolHandler(handler, lower));   // once only
    WindowToBack(upper);
    WindowToBack(lower);   // back to front: lower, upper, main
    ActivateWindow(upper);
    rt_test::Settle();
    ASSERT_GT(depthOf(upper), depthOf(main));

    rt_test::ClickIn(main, 100, 100);
    rt_test::Settle();
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, main);
    EXPECT_EQ(depthOf(upper), 0);
    EXPECT_EQ(depthOf(lower), 1);
    EXPECT_GT(depthOf(main), depthOf(lower));

    // activating a tool window moves nothing, and neither does activating the main window when the tools
    // are in front already
    ActivateWindow(lower);
    rt_test::ClickIn(main, 100, 100);
    rt_test::Settle();
    EXPECT_EQ(depthOf(upper), 0);
    EXPECT_EQ(depthOf(lower), 1);

    EXPECT_TRUE(RemToolWindowFromToolHandler(handler, lower));
    EXPECT_FALSE(RemToolWindowFromToolHandler(handler, lower));
    WindowToBack(lower);
    WindowToBack(upper);
    ActivateWindow(lower);
    rt_test::ClickIn(main, 100, 100);
    rt_test::Settle();
    EXPECT_EQ(depthOf(upper), 0);                  // still registered
    EXPECT_GT(depthOf(lower), depthOf(main));      // no longer

    EXPECT_TRUE(RemToolWindowFromToolHandler(handler, upper));
    EXPECT_TRUE(RemMainWindowFromToolHandler(handler, main));
    EXPECT_FALSE(RemMainWindowFromToolHandler(handler, main));   // only once
    DeleteToolWindowHandler(handler);
    EXPECT_FALSE(AddToolWindowToToolHandler(nullptr, upper));
    CloseWindow(upper);
    CloseWindow(lower);
    stop(run);
}

// A handler for another screen leaves this screen's windows alone; a handler deleted with windows still
// registered forgets them.
TEST_F(QvToolWin, AHandlerServesOnlyItsScreen) {
    LoopRun run;
    ASSERT_TRUE(start(run));
    struct Window *main = run.wc->wc_Window;
    const struct TagItem st[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 4}, {TAG_DONE, 0}};
    struct Screen *other = OpenScreenTagList(nullptr, st);
    ASSERT_NE(other, nullptr);
    ScreenToBack(other);
    struct ToolWindowHandler *handler = CreateToolWindowHandler(other);
    ASSERT_NE(handler, nullptr);
    struct Window *tool = plainWindow(600, 300, 120, 90);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(AddToolWindowToToolHandler(handler, tool));
    WindowToBack(tool);
    ActivateWindow(tool);
    rt_test::ClickIn(main, 100, 100);
    rt_test::Settle();
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, main);
    EXPECT_GT(depthOf(tool), depthOf(main));
    DeleteToolWindowHandler(handler);
    CloseWindow(tool);
    CloseScreen(other);
    stop(run);
}

// ---- modeless requesters -------------------------------------------------------------------------

struct ModelessRun {
    std::mutex lock;
    struct ModelessSlot slot;
    struct RequesterDesc desc;
    std::vector<struct WinContext *> opened;   // what each open answered
    std::vector<ULONG> childClasses;           // IDCMP classes the requester's hook saw
    std::vector<struct Task *> childTasks;     // on which task
    std::atomic<int> parentKeys {0};
    std::atomic<bool> closedInHook {false};
};
ModelessRun *g_modeless = nullptr;

IPTR childHook(struct Hook *, APTR object, APTR message) {
    auto *wc = static_cast<struct WinContext *>(object);
    auto *ev = static_cast<struct WinEvent *>(message);
    if (ev->we_Type != WEV_IDCMP || wc != g_modeless->slot.ms_Requester) return 1;
    auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
    {
        std::lock_guard<std::mutex> lk(g_modeless->lock);
        g_modeless->childClasses.push_back(im->Class);
        g_modeless->childTasks.push_back(FindTask(nullptr));
    }
    char c = 0;
    if (im->Class == IDCMP_RAWKEY && MapKeyMsg(im, &c, 1) == 1 && c == 'q') {
        CloseModelessRequester(&g_modeless->slot);   // from its own hook: it goes after this message
        g_modeless->closedInHook = g_modeless->slot.ms_Requester == nullptr;
        wc->wc_Attention = 1;                         // the loop reads the context after the hook
    }
    return 1;
}

UWORD letEnd(struct EndCheckMsg *) { return 0; }

TEST_F(QvToolWin, AModelessSlotHoldsARequesterServedByItsParentsLoop) {
    CONST_STRPTR const strings[] = {"T", "Find", "Search For", nullptr};
    ModelessRun m;
    g_modeless = &m;
    std::memset(&m.slot, 0xA5, sizeof m.slot);
    InitModelessSlot(&m.slot);
    EXPECT_EQ(m.slot.ms_Requester, nullptr);
    EXPECT_EQ(m.slot.ms_Parent, nullptr);
    EXPECT_EQ(m.slot.ms_Reserved[0], nullptr);
    EXPECT_EQ(m.slot.ms_Reserved[1], nullptr);
    CloseModelessRequester(&m.slot);   // empty: left alone
    CloseModelessRequester(nullptr);

    std::memset(&m.desc, 0, sizeof m.desc);
    m.desc.rd_StringTable = strings;
    m.desc.rd_Section = "T";
    m.desc.rd_EventEntry = childHook;
    m.desc.rd_DataSize = 12;
    int limits = 0;
    m.desc.rd_LimitsHook = &limits;   // where the event hook's data word would be
    m.desc.rd_EndHook = reinterpret_cast<APTR>(letEnd);

    // Keys in the main window: o opens the requester, c closes it (twice: the second finds the slot empty).
    LoopRun run;
    run.onEvent = [&m](struct WinContext *wc, struct WinEvent *ev) {
        if (ev->we_Type != WEV_IDCMP) return;
        auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
        if (im->Class != IDCMP_RAWKEY || (im->Code & 0x80)) return;
        m.parentKeys++;
        char c = 0;
        MapKeyMsg(im, &c, 1);
        if (c == 'o') {
            struct WinContext *r = OpenModelessRequester(wc, &m.slot, &m.desc);
            std::lock_guard<std::mutex> lk(m.lock);
            m.opened.push_back(r);
        } else if (c == 'c') {
            CloseModelessRequester(&m.slot);
            CloseModelessRequester(&m.slot);
        }
    };
    ASSERT_TRUE(start(run));
    struct Window *main = run.wc->wc_Window;

    // a modeless requester is left open by its scripted answer
    for (int i = 0; i < 6; i++) ASSERT_TRUE(rt_ReqScriptLoad("answer modeless \"Find\"\n  stay\n"));
    ASSERT_TRUE(rt_test::TypeText("o"));
    rt_test::Settle();
    ASSERT_EQ(m.opened.size(), 1u);
    struct WinContext *req = m.opened[0];
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(m.slot.ms_Requester, req);
    EXPECT_EQ(m.slot.ms_Parent, run.wc);
    struct Window *rw = req->wc_Window;
    ASSERT_NE(rw, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(rw->Title), "Find");
    EXPECT_EQ(rw->UserPort, main->UserPort);
    EXPECT_EQ(rw->WScreen, main->WScreen);
    EXPECT_EQ(req->wc_GUI.gui_Parent, run.wc);
    EXPECT_EQ(req->wc_GUI.gui_IsRequester, GUIREQ_MODELESS);
    ASSERT_NE(req->wc_Data, nullptr);
    EXPECT_EQ(req->wc_GUI.gui_ButtonHook, nullptr);   // 80 is the button hook; the layout hook is not copied
    EXPECT_EQ(req->wc_GUI.gui_LimitsHook, &limits);
    EXPECT_EQ(req->wc_GUI.gui_EndHook, reinterpret_cast<APTR>(letEnd));
    EXPECT_STREQ(req->wc_GUI.gui_Section, "T");
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, rw);

    // its input reaches its own hook, on the parent's process, not the parent's hook. (The release of the "o"
    // that opened it may have reached it already, depending on when the parent activated it: count from here.)
    {
        std::lock_guard<std::mutex> lk(m.lock);
        m.childClasses.clear();
    }
    const int keysBefore = m.parentKeys;
    ASSERT_TRUE(rt_test::TypeText("x"));
    rt_test::ClickIn(rw, rw->Width / 2, rw->Height / 2);
    rt_test::Settle();
    EXPECT_EQ(m.parentKeys.load(), keysBefore);
    {
        std::lock_guard<std::mutex> lk(m.lock);
        int keys = 0, buttons = 0;
        for (ULONG c : m.childClasses) keys += c == IDCMP_RAWKEY, buttons += c == IDCMP_MOUSEBUTTONS;
        EXPECT_EQ(keys, 2);      // down and up
        EXPECT_EQ(buttons, 2);
        for (struct Task *t : m.childTasks) EXPECT_EQ(t, run.process);
    }

    // opening into a slot that holds one answers that one
    rt_test::ClickIn(main, 20, 280);   // clear of the requester
    ASSERT_TRUE(rt_test::TypeText("o"));
    rt_test::Settle();
    ASSERT_EQ(m.opened.size(), 2u);
    EXPECT_EQ(m.opened[1], req);
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, rw);

    // closed from the parent's hook: the slot is empty, the second close harmless
    rt_test::ClickIn(main, 20, 280);   // clear of the requester
    ASSERT_TRUE(rt_test::TypeText("c"));
    rt_test::Settle();
    EXPECT_EQ(m.slot.ms_Requester, nullptr);
    EXPECT_EQ(m.slot.ms_Parent, nullptr);
    EXPECT_FALSE(Debug().Contains("holds no open requester"));

    // its close gadget closes it in the parent's loop and empties the slot
    ASSERT_TRUE(rt_test::TypeText("o"));
    rt_test::Settle();
    ASSERT_EQ(m.opened.size(), 3u);
    ASSERT_NE(m.slot.ms_Requester, nullptr);
    rt_test::ClickIn(m.slot.ms_Requester->wc_Window, 2, 2);
    rt_test::Settle();
    EXPECT_EQ(m.slot.ms_Requester, nullptr);
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, main);   // the closed requester gives the activation back

    // closed from its own hook: the slot empties at once, the window after the message
    rt_test::ClickIn(main, 20, 280);   // clear of the requester
    ASSERT_TRUE(rt_test::TypeText("o"));
    rt_test::Settle();
    ASSERT_NE(m.slot.ms_Requester, nullptr);
    ASSERT_TRUE(rt_test::TypeText("q"));
    rt_test::Settle();
    EXPECT_TRUE(m.closedInHook.load());
    EXPECT_EQ(m.slot.ms_Requester, nullptr);
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, main);

    // one left open goes with its parent (the sanitizer reports what would be left behind)
    rt_test::ClickIn(main, 20, 280);   // clear of the requester
    ASSERT_TRUE(rt_test::TypeText("o"));
    rt_test::Settle();
    ASSERT_NE(m.slot.ms_Requester, nullptr);
    stop(run);
    EXPECT_EQ(m.slot.ms_Requester, nullptr);
    g_modeless = nullptr;
}

// ---- waiting messages ----------------------------------------------------------------------------

TEST_F(QvToolWin, DispatchPendingMsgsHandlesWhatIsQueuedWithoutWaiting) {
    LoopRun run;
    std::vector<UWORD> codes;
    int endAt = 0;
    run.onEvent = [&](struct WinContext *wc, struct WinEvent *ev) {
        if (ev->we_Type != WEV_IDCMP) return;
        auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
        if (im->Class != IDCMP_RAWKEY) return;
        codes.push_back(im->Code);
        if (int(codes.size()) == endAt) wc->wc_GUI.wc_EndLoop = 1;
    };
    struct AppWindowDesc d = describe(&run, 40, 40, 320, 220);
    struct WinContext *wc = OpenAppWindow(&d, 1);
    ASSERT_NE(wc, nullptr);
    struct Window *w = wc->wc_Window;
    ModifyIDCMP(w, w->IDCMPFlags & ~ULONG(IDCMP_INTUITICKS));
    rt_test::Settle();
    StripWindowMsgs(w, 0xFFFFFFFFu);
    EXPECT_EQ(DispatchPendingMsgs(wc), 0);   // nothing waiting: back at once

    ASSERT_TRUE(rt_test::TypeText("ab"));
    rt_test::Settle();
    EXPECT_EQ(DispatchPendingMsgs(wc), 4);
    EXPECT_EQ(codes, (std::vector<UWORD>{0x20, 0xA0, 0x35, 0xB5}));
    EXPECT_EQ(DispatchPendingMsgs(wc), 0);

    // a window that is to end stops there; the rest stays queued
    codes.clear();
    endAt = 1;
    ASSERT_TRUE(rt_test::TypeText("a"));
    rt_test::Settle();
    EXPECT_EQ(DispatchPendingMsgs(wc), 1);
    EXPECT_EQ(StripWindowMsgs(w, IDCMP_RAWKEY), 1);
    EXPECT_EQ(DispatchPendingMsgs(nullptr), 0);
    CloseAppWindow(wc);
}

// A port shared by several windows gives their messages in the order they came.
TEST_F(QvToolWin, GetWindowMsgGivesASharedPortsMessagesInOrder) {
    struct MsgPort *port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    struct Window *a = plainWindow(100, 100, 150, 100);
    struct Window *b = plainWindow(400, 100, 150, 100);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (struct Window *w : {a, b}) {
        w->UserPort = port;
        ModifyIDCMP(w, IDCMP_MOUSEBUTTONS);
    }
    rt_test::ClickIn(a, 50, 50);
    rt_test::ClickIn(b, 50, 50);
    rt_test::ClickIn(a, 60, 60);
    rt_test::Settle();
    std::vector<std::pair<struct Window *, UWORD>> got;
    while (struct IntuiMessage *im = GetWindowMsg(port)) {
        got.emplace_back(im->IDCMPWindow, im->Code);
        ReplyMsg(&im->ExecMessage);
    }
    const std::vector<std::pair<struct Window *, UWORD>> want = {
        {a, SELECTDOWN}, {a, SELECTUP}, {b, SELECTDOWN}, {b, SELECTUP}, {a, SELECTDOWN}, {a, SELECTUP}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(GetWindowMsg(port), nullptr);
    EXPECT_EQ(GetWindowMsg(nullptr), nullptr);
    CloseWindow(a);
    CloseWindow(b);
    DeleteMsgPort(port);
}

// A loop of its own over a window's port (GetWindowMsg) serves the modeless requesters sharing it: their
// messages reach their hooks, one closing itself goes; the loop gets only its own window's messages.
TEST_F(QvToolWin, GetWindowMsgServesTheModelessRequestersOnThePort) {
    CONST_STRPTR const strings[] = {"T", "Find", nullptr};
    ModelessRun m;
    g_modeless = &m;
    InitModelessSlot(&m.slot);
    std::memset(&m.desc, 0, sizeof m.desc);
    m.desc.rd_StringTable = strings;
    m.desc.rd_Section = "T";
    m.desc.rd_EventEntry = childHook;
    m.desc.rd_DataSize = 12;
    m.desc.rd_EndHook = reinterpret_cast<APTR>(letEnd);
    LoopRun run;
    struct AppWindowDesc d = describe(&run, 40, 40, 320, 220);
    struct WinContext *wc = OpenAppWindow(&d, 1);
    ASSERT_NE(wc, nullptr);
    struct Window *main = wc->wc_Window;
    ModifyIDCMP(main, IDCMP_MOUSEBUTTONS | IDCMP_RAWKEY);
    ASSERT_TRUE(rt_ReqScriptLoad("answer modeless \"Find\"\n  stay\n"));
    struct WinContext *req = OpenModelessRequester(wc, &m.slot, &m.desc);
    ASSERT_NE(req, nullptr);
    struct Window *rw = req->wc_Window;
    ModifyIDCMP(rw, IDCMP_MOUSEBUTTONS | IDCMP_RAWKEY | IDCMP_CLOSEWINDOW);
    rt_test::Settle();
    StripWindowMsgs(main, 0xFFFFFFFFu);
    StripWindowMsgs(rw, 0xFFFFFFFFu);
    m.childClasses.clear();
    rt_test::ClickIn(rw, 20, rw->Height / 2);
    rt_test::ClickIn(main, 50, 50);
    rt_test::Settle();
    std::vector<std::pair<struct Window *, UWORD>> got;
    while (struct IntuiMessage *im = GetWindowMsg(main->UserPort)) {
        got.emplace_back(im->IDCMPWindow, im->Code);
        ReplyMsg(&im->ExecMessage);
    }
    const std::vector<std::pair<struct Window *, UWORD>> want = {{main, SELECTDOWN}, {main, SELECTUP}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(m.childClasses, (std::vector<ULONG> {IDCMP_MOUSEBUTTONS, IDCMP_MOUSEBUTTONS}));
    // "q" in the requester closes it from its own hook: it goes once its message was served
    rt_test::ClickIn(rw, 20, rw->Height / 2);
    ASSERT_TRUE(rt_test::TypeText("q"));
    rt_test::Settle();
    while (struct IntuiMessage *im = GetWindowMsg(main->UserPort)) {
        EXPECT_EQ(im->IDCMPWindow, main);
        ReplyMsg(&im->ExecMessage);
    }
    EXPECT_EQ(m.slot.ms_Requester, nullptr);
    CloseAppWindow(wc);
    g_modeless = nullptr;
}

// ---- the screen ----------------------------------------------------------------------------------

TEST_F(QvToolWin, GetScreenVisibleRectIsTheScreenBelowItsTitleBar) {
    struct Screen *wb = LockPubScreen(nullptr);
    ASSERT_NE(wb, nullptr);
    struct Rectangle r = {-1, -1, -1, -1};
    ASSERT_TRUE(GetScreenVisibleRect(nullptr, &r));   // the default public screen
    EXPECT_EQ(r.MinX, 0);
    EXPECT_EQ(r.MinY, wb->BarHeight + 1);
    EXPECT_EQ(r.MaxX, wb->Width - 1);
    EXPECT_EQ(r.MaxY, wb->Height - 1);
    struct Rectangle same = {};
    ASSERT_TRUE(GetScreenVisibleRect(wb, &same));
    EXPECT_EQ(std::memcmp(&r, &same, sizeof r), 0);
    UnlockPubScreen(nullptr, wb);

    const struct TagItem st[] = {{SA_Width, 800}, {SA_Height, 600}, {SA_Depth, 4}, {TAG_DONE, 0}};
    struct Screen *own = OpenScreenTagList(nullptr, st);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(GetScreenVisibleRect(own, &r));
    EXPECT_EQ(r.MinY, own->BarHeight + 1);
    EXPECT_EQ(r.MaxX, 799);
    EXPECT_EQ(r.MaxY, 599);
    CloseScreen(own);
    EXPECT_FALSE(GetScreenVisibleRect(nullptr, nullptr));
}

} // namespace
