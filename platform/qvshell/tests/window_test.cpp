// Application windows and their loop: typing through RunWindowLoop on a process of its own, attention,
// close, busy count, gathering keys, scrollers.
#include "shell_fixture.h"
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"
#include "testkit/input.h"

namespace {

constexpr UQUAD kSafety = 5000000;   // real microseconds to wait for the loop process

// What one window's hook and functions saw; written by the loop process, read by the test thread.
struct LoopRun {
    struct Task *parent = nullptr;
    struct WinContext *wc = nullptr;
    std::mutex lock;
    std::vector<UWORD> codes;           // every RAWKEY, in order
    std::string text;                   // what MapKeyMsg made of them
    std::vector<ULONG> events;          // WinEvent types
    int raiseAtKey = -1;                // raise wc_Attention at this key press (1 = first)
    bool clearAttention = true;         // the WEV_ATTENTION handler clears the flag
    int keyDowns = 0;
    int raisedAt = -1;                  // index in events of the event that raised it
    std::atomic<int> closeAsked {0};
    std::atomic<int> closeAnswers {1};  // refuses while the asks so far are below this number minus one
    std::atomic<int> sized {0};
    std::atomic<int> freed {0};
    std::atomic<bool> finished {false};
    IPTR afterOpenAnswer = 1;           // what the hook answers WEV_AFTEROPEN
    int sizedAtAfterOpen = -1;          // the size calls made when it came

    int count(ULONG type) {
        std::lock_guard<std::mutex> lk(lock);
        int n = 0;
        for (ULONG t : events) n += t == type;
        return n;
    }
    size_t keys() {
        std::lock_guard<std::mutex> lk(lock);
        return codes.size();
    }
};

IPTR eventHook(struct Hook *hook, APTR object, APTR message) {
    auto *run = static_cast<LoopRun *>(hook->h_Data);
    auto *wc = static_cast<struct WinContext *>(object);
    auto *ev = static_cast<struct WinEvent *>(message);
    std::lock_guard<std::mutex> lk(run->lock);
    run->events.push_back(ev->we_Type);
    if (ev->we_Type == WEV_ATTENTION && run->clearAttention) wc->wc_Attention = 0;
    if (ev->we_Type == WEV_AFTEROPEN) {
        run->sizedAtAfterOpen = run->sized.load();
        return run->afterOpenAnswer;
    }
    if (ev->we_Type != WEV_IDCMP) return 1;
    auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
    if (im->Class != IDCMP_RAWKEY) return static_cast<IPTR>(-2);
    run->codes.push_back(im->Code);
    char buf[8];
    const LONG n = MapKeyMsg(im, buf, sizeof buf);
    if (n > 0) run->text.append(buf, size_t(n));
    if (!(im->Code & 0x80) && ++run->keyDowns == run->raiseAtKey) {
        wc->wc_Attention |= 0x100;
        run->raisedAt = int(run->events.size()) - 1;
    }
    return static_cast<IPTR>(-2);
}

LoopRun *runOf(struct WinContext *wc) { return static_cast<LoopRun *>(wc->wc_EventHook.h_Data); }
void sizeFn(struct WinContext *wc) { runOf(wc)->sized++; }
void freeFn(struct WinContext *wc) { runOf(wc)->freed++; }
WORD closeFn(struct WinContext *wc) {
    LoopRun *run = runOf(wc);
    return WORD(++run->closeAsked >= run->closeAnswers ? 1 : 0);
}

CONST_STRPTR const kStrings[] = {"APPLTEXT", "Scribora test", "second", nullptr};

struct AppWindowDesc describe(LoopRun *run) {
    struct AppWindowDesc d;
    std::memset(&d, 0, sizeof d);
    d.awd_ScreenType = WBENCHSCREEN;
    d.awd_Strings = kStrings;
    d.awd_Section = "APPLTEXT";
    d.awd_EventHook.h_Entry = eventHook;
    d.awd_EventHook.h_Data = run;
    d.awd_SizeFn = sizeFn;
    d.awd_CloseFn = closeFn;
    d.awd_FreeFn = freeFn;
    d.awd_DataSize = 10896;
    d.awd_Words[2] = d.awd_Words[3] = 0xFFFFFFFFu;
    d.awd_Left = 40;
    d.awd_Top = 30;
    d.awd_Width = 320;
    d.awd_Height = 220;
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    d.awd_MinWidth = 212;
    d.awd_MinHeight = 173;
    const WORD flags[7] = {1, 1, 1, 1, 0, 1, -1};
    std::memcpy(d.awd_Flags, flags, sizeof flags);
    return d;
}

// The window process: open, tell the test, run the loop, close, tell the test.
void windowProcess(APTR arg) {
    auto *run = static_cast<LoopRun *>(arg);
    struct AppWindowDesc d = describe(run);
    run->wc = OpenAppWindow(&d, 1);
    Signal(run->parent, SIGF_SINGLE);
    if (!run->wc) return;
    RunWindowLoop(run->wc);
    CloseAppWindow(run->wc);
    run->finished = true;
    Signal(run->parent, SIGF_SINGLE);
}

class QvWindow : public qvs_test::ShellFixture {
protected:
    // Starts the window process and waits for its window.
    bool start(LoopRun &run) {
        run.parent = FindTask(nullptr);
        SetSignal(0, SIGF_SINGLE);
        struct Process *p = rt_CreateProcess("qvwindow", windowProcess, &run, 0);
        if (!p) return false;
        if (rt_WaitTimeout(SIGF_SINGLE, kSafety) != SIGF_SINGLE || !run.wc) return false;
        process_ = &p->pr_Task;   // not by name: the window process before may still be ending
        rt_test::Settle();
        return true;
    }
    // Ends the loop through its close function (CTRL-C asks it) and waits for the window to go.
    void stop(LoopRun &run) {
        run.closeAnswers = 0;
        if (process_) Signal(process_, SIGBREAKF_CTRL_C);
        ASSERT_EQ(rt_WaitTimeout(SIGF_SINGLE, kSafety), SIGF_SINGLE);
        ASSERT_TRUE(run.finished.load());
    }
    struct Task *process_ = nullptr;
};

// ---- the loop ------------------------------------------------------------------------------------

// WEV_AFTEROPEN comes once, from OpenAppWindow when the window is complete (sized), before it returns; a 0
// answer closes the window again through its free function, and the open answers NULL.
TEST_F(QvWindow, AfterOpenComesFromOpenAppWindowAndAZeroAnswerFailsTheOpen) {
    for (IPTR answer : {IPTR(1), IPTR(0)}) {
        LoopRun run;
        run.afterOpenAnswer = answer;
        struct AppWindowDesc d = describe(&run);
        struct WinContext *wc = OpenAppWindow(&d, 1);
        EXPECT_EQ(run.count(WEV_AFTEROPEN), 1);
        EXPECT_EQ(run.sizedAtAfterOpen, 1);
        EXPECT_EQ(wc != nullptr, answer != 0);
        EXPECT_EQ(run.freed.load(), answer ? 0 : 1);
        if (wc) CloseAppWindow(wc);
        EXPECT_EQ(run.freed.load(), 1);
    }
    // a window without an event hook opens as before
    LoopRun run;
    struct AppWindowDesc d = describe(&run);
    d.awd_EventHook.h_Entry = nullptr;
    struct WinContext *wc = OpenAppWindow(&d, 1);
    ASSERT_NE(wc, nullptr);
    CloseAppWindow(wc);
}

TEST_F(QvWindow, TypingThroughTheLoopSeesEachRawKeyOnceAndOneAttentionPerRaise) {
    LoopRun run;
    run.raiseAtKey = 3;
    ASSERT_TRUE(start(run));
    EXPECT_EQ(run.count(WEV_AFTEROPEN), 1);
    EXPECT_EQ(run.sized.load(), 1);
    ASSERT_TRUE(rt_test::TypeText("Hello"));
    rt_test::Settle();
    {
        std::lock_guard<std::mutex> lk(run.lock);
        const std::vector<UWORD> want = {0x60, 0x25, 0xA5, 0xE0, 0x12, 0x92, 0x28, 0xA8, 0x28, 0xA8, 0x18, 0x98};
        EXPECT_EQ(run.codes, want);
        EXPECT_EQ(run.text, "Hello");
        EXPECT_EQ(run.events.front(), ULONG(WEV_AFTEROPEN));
    }
    EXPECT_EQ(run.count(WEV_ATTENTION), 1);
    EXPECT_EQ(run.wc->wc_Attention, 0u);
    EXPECT_EQ(run.count(WEV_QUIESCE), 0);
    stop(run);
    EXPECT_EQ(run.count(WEV_QUIESCE), 1);
    EXPECT_EQ(run.events.back(), ULONG(WEV_QUIESCE));
    EXPECT_EQ(run.freed.load(), 1);
}

// A flag the window never clears gives one WEV_ATTENTION after each event from the raise on, and the loop
// still goes to sleep (Settle waits for that).
TEST_F(QvWindow, AStuckAttentionFlagNeverSpins) {
    rt_test::Clock::Freeze({2026, 12, 21, 9, 30});   // no ticks: only typed events
    LoopRun run;
    run.raiseAtKey = 1;
    run.clearAttention = false;
    ASSERT_TRUE(start(run));
    ASSERT_TRUE(rt_test::TypeText("ab"));
    rt_test::Settle();
    {
        std::lock_guard<std::mutex> lk(run.lock);
        ASSERT_GE(run.raisedAt, 0);
        int others = 0, attention = 0;
        for (size_t i = size_t(run.raisedAt); i < run.events.size(); ++i) {
            if (run.events[i] != WEV_ATTENTION) {
                ++others;
                continue;
            }
            ++attention;
            EXPECT_NE(run.events[i - 1], ULONG(WEV_ATTENTION)) << "two in a row at " << i;
        }
        EXPECT_EQ(others, 4);   // a down, a up, b down, b up
        EXPECT_EQ(attention, others);
    }
    const size_t before = run.events.size();
    rt_test::Settle();
    EXPECT_EQ(run.events.size(), before);
    EXPECT_NE(run.wc->wc_Attention, 0u);
    stop(run);
}

TEST_F(QvWindow, RefusingCloseFunctionKeepsTheLoopRunning) {
    LoopRun run;
    run.closeAnswers = 100;   // refuse
    ASSERT_TRUE(start(run));
    rt_test::ClickIn(run.wc->wc_Window, 2, 2);   // the close gadget
    rt_test::Settle();
    EXPECT_EQ(run.closeAsked.load(), 1);
    EXPECT_FALSE(run.finished.load());
    ASSERT_TRUE(rt_test::TypeText("x"));
    rt_test::Settle();
    EXPECT_EQ(run.keys(), 2u);   // still handled
    EXPECT_EQ(run.count(WEV_QUIESCE), 0);

    run.closeAnswers = 0;   // accept now
    rt_test::ClickIn(run.wc->wc_Window, 2, 2);
    ASSERT_EQ(rt_WaitTimeout(SIGF_SINGLE, kSafety), SIGF_SINGLE);
    EXPECT_TRUE(run.finished.load());
    EXPECT_EQ(run.closeAsked.load(), 2);
    EXPECT_EQ(run.count(WEV_QUIESCE), 1);
}

TEST_F(QvWindow, EndLoopEndsAfterTheCurrentEvent) {
    LoopRun run;
    ASSERT_TRUE(start(run));
    run.wc->wc_GUI.wc_EndLoop = 1;
    ASSERT_TRUE(rt_test::TypeText("q"));   // an event wakes the loop, which then sees the flag
    ASSERT_EQ(rt_WaitTimeout(SIGF_SINGLE, kSafety), SIGF_SINGLE);
    EXPECT_TRUE(run.finished.load());
    EXPECT_EQ(run.closeAsked.load(), 0);
    EXPECT_EQ(run.count(WEV_QUIESCE), 1);
}

// ---- busy count ----------------------------------------------------------------------------------

TEST_F(QvWindow, BusyCountBlocksInputWhileAboveZeroAndStopsAtZero) {
    LoopRun run;
    ASSERT_TRUE(start(run));
    struct Window *w = run.wc->wc_Window;
    EXPECT_EQ(SetBusyPointer(w), 1u);
    EXPECT_EQ(SetBusyPointer(w), 2u);
    EXPECT_EQ(ClearBusyPointer(w), 1u);
    EXPECT_EQ(rt_PointerKind(w), 1u);   // the busy pointer shows while the count is above 0
    ASSERT_TRUE(rt_test::TypeText("a"));
    rt_test::Settle();
    EXPECT_EQ(run.keys(), 0u);   // blocked at 1
    rt_test::ClickIn(w, 2, 2);    // so is the close gadget
    rt_test::Settle();
    EXPECT_EQ(run.closeAsked.load(), 0);

    EXPECT_EQ(ClearBusyPointer(w), 0u);
    EXPECT_EQ(rt_PointerKind(w), 0u);
    static UWORD sprite[6] = {0, 0, 0x8000, 0x8000, 0, 0};
    SetPointer(w, sprite, 1, 16, 0, 0);
    EXPECT_EQ(ClearBusyPointer(w), 0u);   // stays at 0, and puts the normal pointer back
    EXPECT_EQ(rt_PointerKind(w), 0u);
    ASSERT_TRUE(rt_test::TypeText("b"));
    rt_test::Settle();
    EXPECT_EQ(run.keys(), 2u);

    EXPECT_EQ(SetBusyPointer(w), 1u);     // one Set is busy again: the extra Clear was not counted
    ASSERT_TRUE(rt_test::TypeText("c"));
    rt_test::Settle();
    EXPECT_EQ(run.keys(), 2u);
    EXPECT_EQ(ClearBusyPointer(w), 0u);
    ASSERT_TRUE(rt_test::TypeText("d"));
    rt_test::Settle();
    EXPECT_EQ(run.keys(), 4u);
    EXPECT_EQ(run.text, "bd");
    stop(run);
}

// ---- windows without a loop ------------------------------------------------------------------------

TEST_F(QvWindow, OpenAppWindowMakesTheContextAndCloseFreesIt) {
    LoopRun run;
    struct AppWindowDesc d = describe(&run);
    struct WinContext *wc = OpenAppWindow(&d, 1);
    ASSERT_NE(wc, nullptr);
    struct Window *w = wc->wc_Window;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(wc->wc_Kind, 1u);
    EXPECT_STREQ(reinterpret_cast<const char *>(w->Title), "Scribora test");
    ASSERT_NE(wc->wc_Data, nullptr);
    const auto *data = static_cast<const UBYTE *>(wc->wc_Data);
    size_t nonZero = 0;
    for (size_t i = 0; i < d.awd_DataSize; ++i) nonZero += data[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    EXPECT_EQ(run.sized.load(), 1);
    EXPECT_EQ(wc->wc_CloseFn, d.awd_CloseFn);
    EXPECT_EQ(wc->wc_GUI.gui_IsRequester, 0);
    ASSERT_NE(wc->wc_DrawInfo, nullptr);
    EXPECT_EQ(wc->wc_DrawInfo->pi_Screen, w->WScreen);
    EXPECT_EQ(wc->wc_InnerBox.wb_Left, w->BorderLeft);
    EXPECT_EQ(wc->wc_InnerBox.wb_Top, w->BorderTop);
    EXPECT_EQ(wc->wc_InnerBox.wb_Right, w->Width - w->BorderRight - 1);
    EXPECT_EQ(wc->wc_InnerBox.wb_Bottom, w->Height - w->BorderBottom - 1);
    ASSERT_NE(wc->wc_VScroller, nullptr);
    ASSERT_NE(wc->wc_HScroller, nullptr);
    EXPECT_EQ(wc->wc_VScroller->ss_Orientation, 1);
    // both scrollers are gadgets of the window, inside its right and bottom borders
    int found = 0;
    for (struct Gadget *g = w->FirstGadget; g; g = g->NextGadget)
        found += g == &wc->wc_VScroller->ss_Gadget || g == &wc->wc_HScroller->ss_Gadget;
    EXPECT_EQ(found, 2);
    // the window pool lives with the window (ASan reports a block CloseAppWindow left behind)
    EXPECT_NE(AllocPoolMem(&wc->wc_GUI.gui_Pool, 100), nullptr);
    wc->wc_MacroResult = static_cast<STRPTR>(AllocPoolMem(&wc->wc_GUI.gui_Pool, 20));
    EXPECT_NE(wc->wc_MacroResult, nullptr);
    CloseAppWindow(wc);
    EXPECT_EQ(run.freed.load(), 1);
    CloseAppWindow(nullptr);
}

// On the program's own screen the window shares the application's pen information and leaves it alone.
TEST_F(QvWindow, OpenAppWindowOnTheProgramScreenSharesTheApplicationsPens) {
    const struct TagItem st[] = {{SA_Width, 800}, {SA_Height, 600}, {SA_Depth, 4}, {TAG_DONE, 0}};
    struct Screen *screen = OpenScreenTagList(nullptr, st);
    ASSERT_NE(screen, nullptr);
    struct ShellApp *app = CreateShellApp("Scribora", "Scribora_Process", nullptr, nullptr);
    ASSERT_NE(app, nullptr);
    app->sa_Screen = screen;
    app->sa_PenInfo = CreateScreenPens(screen);
    ASSERT_NE(app->sa_PenInfo, nullptr);

    LoopRun run;
    struct AppWindowDesc d = describe(&run);
    d.awd_Screen = screen;
    d.awd_ScreenType = CUSTOMSCREEN;
    d.awd_App = app;
    d.awd_Flags[AWDF_SCROLLERS] = 0;
    EXPECT_EQ(OpenAppWindow(nullptr, 1), nullptr);
    struct WinContext *wc = OpenAppWindow(&d, 1);
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(wc->wc_Window->WScreen, screen);
    EXPECT_EQ(wc->wc_App, app);
    EXPECT_EQ(wc->wc_DrawInfo, app->sa_PenInfo);
    EXPECT_EQ(wc->wc_VScroller, nullptr);
    EXPECT_EQ(wc->wc_HScroller, nullptr);
    EXPECT_EQ(wc->wc_GUI.gui_Interlaced, 1);   // 600 lines
    EXPECT_GE(ObtainRgbPen(wc->wc_DrawInfo, 0xFF0000, 0), 0);
    CloseAppWindow(wc);
    EXPECT_EQ(static_cast<struct PenInfo *>(app->sa_PenInfo)->pi_Screen, screen);   // still there
    DeleteShellApp(app);
    EXPECT_TRUE(CloseScreen(screen));
}

// Keys go to the typing loop's list in order up to a click: the click and the keys after it stay for the
// window loop, and keys handed back go in front of them, in their order.
TEST_F(QvWindow, GatherWindowMsgsTakesTheKeysBeforeAClick) {
    LoopRun run;
    struct AppWindowDesc d = describe(&run);
    struct WinContext *wc = OpenAppWindow(&d, 1);
    ASSERT_NE(wc, nullptr);
    struct Window *w = wc->wc_Window;
    rt_test::Settle();
    StripWindowMsgs(w, 0xFFFFFFFFu);
    ASSERT_TRUE(rt_test::TypeText("ab"));
    rt_test::ClickIn(w, 100, 100);
    ASSERT_TRUE(rt_test::TypeText("c"));
    rt_test::Settle();
    auto queued = [&] {   // keys and buttons (ticks may come at any time)
        std::vector<std::pair<ULONG, UWORD>> out;
        Forbid();
        for (struct Node *n = w->UserPort->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto *im = reinterpret_cast<struct IntuiMessage *>(n);
            if (im->Class == IDCMP_RAWKEY || im->Class == IDCMP_MOUSEBUTTONS)
                out.push_back({im->Class, im->Class == IDCMP_RAWKEY ? im->Code : UWORD(0)});
        }
        Permit();
        return out;
    };
    const auto before = queued();

    struct List keys;
    InitList(&keys);
    ASSERT_TRUE(GatherWindowMsgs(w, &keys));
    std::vector<UWORD> codes;
    std::string text;
    for (struct Node *n = keys.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        auto *im = reinterpret_cast<struct IntuiMessage *>(n);
        EXPECT_EQ(im->Class, ULONG(IDCMP_RAWKEY));
        codes.push_back(im->Code);
        char buf[4];
        const LONG len = MapKeyMsg(im, buf, sizeof buf);
        if (len > 0) text.append(buf, size_t(len));
        if (!(im->Code & 0x80)) {
            EXPECT_EQ(MapKeyMsg(im, buf, 0), -1);   // no room
        }
    }
    EXPECT_EQ(codes, (std::vector<UWORD> {0x20, 0xA0, 0x35, 0xB5}));
    EXPECT_EQ(text, "ab");
    EXPECT_FALSE(GatherWindowMsgs(w, &keys));   // the click comes first now

    // the click, then the "c" behind it; handed back, "ab" is in front again and the queue is as it was
    const auto rest = queued();
    ASSERT_EQ(rest.size(), 4u);
    EXPECT_EQ(rest[0].first, ULONG(IDCMP_MOUSEBUTTONS));
    EXPECT_EQ(rest[1].first, ULONG(IDCMP_MOUSEBUTTONS));
    EXPECT_EQ(rest[2], (std::pair<ULONG, UWORD> {IDCMP_RAWKEY, 0x33}));
    EXPECT_EQ(rest[3], (std::pair<ULONG, UWORD> {IDCMP_RAWKEY, 0xB3}));
    ReturnWindowMsgs(w, &keys);
    EXPECT_TRUE(IsListEmpty(&keys));
    EXPECT_EQ(queued(), before);
    StripWindowMsgs(w, 0xFFFFFFFFu);
    CloseAppWindow(wc);
}

TEST_F(QvWindow, ScrollersReflectTheScrollValues) {
    LoopRun run;
    struct AppWindowDesc d = describe(&run);
    struct WinContext *wc = OpenAppWindow(&d, 1);
    ASSERT_NE(wc, nullptr);
    struct PropInfo *v = &wc->wc_VScroller->ss_Prop, *h = &wc->wc_HScroller->ss_Prop;

    struct { LONG total, visible, top; UWORD body, pot; } cases[] = {
        {1000, 250, 0, 16383, 0},
        {1000, 250, 375, 16383, 32768},
        {1000, 250, 750, 16383, MAXPOT},
        {1000, 250, 900, 16383, MAXPOT},      // past the end shows the end
        {200, 250, 50, MAXBODY, 0},           // all of it visible
        {0, 0, 0, MAXBODY, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.top);
        wc->wc_TotalHeight = c.total;
        wc->wc_VisibleHeight = c.visible;
        wc->wc_Top = c.top;
        wc->wc_TotalWidth = 4 * c.total;
        wc->wc_VisibleWidth = c.visible;
        wc->wc_Left = 0;
        UpdateWindowScrollers(wc);
        EXPECT_EQ(v->VertBody, c.body);
        EXPECT_EQ(v->VertPot, c.pot);
        EXPECT_EQ(h->HorizPot, 0);
        if (c.total) {
            EXPECT_EQ(h->HorizBody, UWORD(c.visible > 4 * c.total ? MAXBODY : c.visible * 65535L / (4 * c.total)));
        }
    }

    // while SCROLLERF_REFRESH is clear the values change without drawing
    wc->wc_VScroller->ss_Flags &= ~SCROLLERF_REFRESH;
    wc->wc_TotalHeight = 1000;
    wc->wc_VisibleHeight = 500;
    wc->wc_Top = 250;
    UpdateWindowScrollers(wc);
    EXPECT_EQ(v->VertBody, 32767);
    EXPECT_EQ(v->VertPot, 32768);
    CloseAppWindow(wc);
}

// A click below the knob moves it a page; the loop turns the knob into the window's top offset.
TEST_F(QvWindow, ClickingTheScrollerMovesTheTopOffset) {
    LoopRun run;
    ASSERT_TRUE(start(run));
    struct WinContext *wc = run.wc;
    wc->wc_TotalHeight = 1000;
    wc->wc_VisibleHeight = 250;
    wc->wc_Top = 0;
    UpdateWindowScrollers(wc);
    struct Window *w = wc->wc_Window;
    struct Gadget *g = &wc->wc_VScroller->ss_Gadget;
    const LONG x = w->Width - 1 + g->LeftEdge + g->Width / 2;
    const LONG y = g->TopEdge + (w->Height + g->Height) - 5;   // near its bottom, below the knob
    rt_test::ClickIn(w, x, y);
    rt_test::Settle();
    EXPECT_EQ(wc->wc_VScroller->ss_Prop.VertPot, 16383);
    EXPECT_EQ(wc->wc_Top, 187);   // one body of 750 pixels of range, rounded
    EXPECT_EQ(run.keys(), 0u);

    // with call-backs the text engine moves the view (and so the offset) itself: the shell only reports
    struct Seen {
        std::atomic<int> starts {0}, ends {0}, moves {0};
        std::atomic<LONG> offset {0}, delta {0};
    } seen;
    struct ShellScroller *sc = wc->wc_VScroller;
    sc->ss_UserData = &seen;
    sc->ss_Start = [](struct ShellScroller *s) { static_cast<Seen *>(s->ss_UserData)->starts++; };
    sc->ss_End = [](struct ShellScroller *s) { static_cast<Seen *>(s->ss_UserData)->ends++; };
    sc->ss_Move = [](struct ShellScroller *s, LONG offset, LONG delta) {
        auto *seen = static_cast<Seen *>(s->ss_UserData);
        seen->moves++;
        seen->offset = offset;
        seen->delta = delta;
        *s->ss_Top = offset;
    };
    rt_test::ClickIn(w, x, y);
    rt_test::Settle();
    EXPECT_EQ(seen.starts.load(), 1);
    EXPECT_EQ(seen.ends.load(), 1);
    EXPECT_EQ(seen.moves.load(), 1);
    EXPECT_EQ(seen.offset.load(), 375);
    EXPECT_EQ(seen.delta.load(), 375 - 187);
    EXPECT_EQ(wc->wc_Top, 375);
    stop(run);
}

} // namespace
