// The lock order: tasks inside Forbid call intuition, layers and graphics while other tasks inject keys,
// mouse moves and ticks, and the program's two Forbid patterns (setting up its screen, closing a tool window
// on a shared port) run against the same input. A deadlock stops the rounds, and the main task's wait for
// them then trips the test kit's watchdog.
#include "testkit/fixture.h"

#include "plat/dos.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/keymap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

constexpr ULONG kProgress = SIGBREAKF_CTRL_E;   // a round done, or a task ended

struct Rounds {
    struct Task *main = nullptr;
    int rounds = 0;
    std::atomic<bool> stop {false};
    std::atomic<int> working {0};   // tasks doing rounds
    std::atomic<int> alive {0};     // every task started
    std::atomic<int> delivered {0};
    std::atomic<int> stray {0};     // messages for a window that had given up its port
};

void progress(Rounds *r) { Signal(r->main, kProgress); }

void ended(Rounds *r) {
    r->alive--;
    progress(r);
}

void inject(UWORD cls, UWORD code, WORD x = 0, WORD y = 0) {
    struct InputEvent ie {};
    ie.ie_Class = UBYTE(cls);
    ie.ie_Code = code;
    ie.ie_X = x;
    ie.ie_Y = y;
    rt_InjectInput(&ie);
}

// Keys, mouse moves and ticks, as a person and the clock make them, until the rounds are over.
void injector(APTR arg) {
    auto *r = static_cast<Rounds *>(arg);
    for (int i = 0; !r->stop; ++i) {
        inject(IECLASS_RAWKEY, 0x20);
        inject(IECLASS_RAWKEY, 0x20 | IECODE_UP_PREFIX);
        inject(IECLASS_RAWMOUSE, IECODE_NOBUTTON, WORD(i * 7 % 1000), WORD(i * 5 % 700));
        inject(IECLASS_TIMER, 0);
        rt_WaitTimeout(0, 200);   // the server keeps up; the queue stays short
    }
    ended(r);
}

// A document window on the default screen that reads and replies its input until the rounds are over.
void reader(APTR arg) {
    auto *r = static_cast<Rounds *>(arg);
    const struct TagItem tags[] = {{WA_Left, 0},
                                   {WA_Top, 20},
                                   {WA_Width, 1000},
                                   {WA_Height, 700},
                                   {WA_IDCMP, IDCMP_RAWKEY | IDCMP_MOUSEMOVE | IDCMP_INTUITICKS | IDCMP_ACTIVEWINDOW},
                                   {WA_Flags, WFLG_REPORTMOUSE},
                                   {WA_Activate, TRUE},
                                   {TAG_DONE, 0}};
    struct Window *w = OpenWindowTagList(nullptr, tags);
    while (w && !r->stop) {
        rt_WaitTimeout(1UL << w->UserPort->mp_SigBit, 5000);
        while (struct Message *m = GetMsg(w->UserPort)) {
            r->delivered++;
            ReplyMsg(m);
        }
    }
    if (w) CloseWindow(w);
    ended(r);
}

void start(Rounds *r, const char *name, void (*entry)(APTR)) {
    r->alive++;
    ASSERT_NE(rt_CreateProcess(name, entry, r, 0), nullptr) << name;
}

// Waits for the rounds, then for every task to end. Every Wait returns after one round of some task, so
// only a stall outlasts the watchdog.
void finish(Rounds *r) {
    while (r->working > 0) Wait(kProgress);
    r->stop = true;
    while (r->alive > 0) Wait(kProgress);
}

// A "lock order:" line fails the test (the fixture's TearDown).
class LockOrder : public rt_test::SysrootFixture {
protected:
    Rounds run;
};

// Opens, changes, draws into and closes its own window and opens and closes a screen, all inside Forbid.
void forbidder(APTR arg) {
    auto *r = static_cast<Rounds *>(arg);
    for (int i = 0; i < r->rounds; ++i) {
        Forbid();
        const struct TagItem tags[] = {{WA_Left, IPTR(20 + i % 7 * 100)},
                                       {WA_Top, 300},
                                       {WA_Width, 120},
                                       {WA_Height, 80},
                                       {WA_IDCMP, IDCMP_RAWKEY},
                                       {WA_Flags, WFLG_REPORTMOUSE | WFLG_DRAGBAR},
                                       {WA_Activate, IPTR(i & 1)},
                                       {TAG_DONE, 0}};
        struct Window *w = OpenWindowTagList(nullptr, tags);
        if (w) {
            ModifyIDCMP(w, IDCMP_RAWKEY | IDCMP_MOUSEMOVE | IDCMP_INTUITICKS | IDCMP_NEWSIZE);
            SetAPen(w->RPort, ULONG(i & 3));
            RectFill(w->RPort, w->BorderLeft, w->BorderTop, 100, 60);
            SizeWindow(w, 8, 4);
        }
        const struct TagItem screenTags[] = {{SA_Width, 320}, {SA_Height, 200}, {SA_Depth, 2}, {TAG_DONE, 0}};
        if (struct Screen *s = OpenScreenTagList(nullptr, screenTags)) {
            SetRast(&s->RastPort, 1);
            CloseScreen(s);
        }
        Permit();
        rt_WaitTimeout(0, 300);   // input reaches the window meanwhile
        Forbid();
        if (w) CloseWindow(w);   // its unreplied messages go with it
        Permit();
        progress(r);
    }
    r->working--;
    ended(r);
}

TEST_F(LockOrder, TasksInsideForbidCallIntuitionLayersAndGraphicsWhileInputFlows) {
    run.main = FindTask(nullptr);
    run.rounds = 150;
    SetSignal(0, kProgress);
    start(&run, "reader", reader);
    start(&run, "keys", injector);
    start(&run, "more keys", injector);
    for (const char *name : {"forbid 1", "forbid 2", "forbid 3"}) {
        run.working++;
        start(&run, name, forbidder);
    }
    finish(&run);
    EXPECT_GT(run.delivered.load(), 0);
}

// The application's screen set-up: the reference screen locked (and an own public screen opened) before,
// then under Forbid the screen is chosen, its pens obtained, the button images read and the tool-window
// record allocated, while a document window's process already takes input.
TEST_F(LockOrder, ScreenSetUpUnderForbidRunsAgainstTheInputServer) {
    const char *image = "T:buttons.b";
    BPTR f = Open(image, MODE_NEWFILE);
    ASSERT_NE(f, 0);
    char bytes[2048] = {};
    ASSERT_EQ(Write(f, bytes, sizeof bytes), LONG(sizeof bytes));
    Close(f);

    run.main = FindTask(nullptr);
    SetSignal(0, kProgress);
    start(&run, "document window", reader);
    start(&run, "keys", injector);
    for (int i = 0; i < 100; ++i) {
        struct Screen *ref = LockPubScreen(nullptr);
        ASSERT_NE(ref, nullptr);
        struct Screen *own = nullptr;
        if (i & 1) {
            static char topaz[] = "topaz.font";
            static struct FontAttr fa = {topaz, 8, 0, 0};
            const struct TagItem tags[] = {{SA_Width, 640}, {SA_Height, 256}, {SA_Depth, 3},
                                           {SA_PubName, IPTR("ScriboraPubScreen")}, {SA_Font, IPTR(&fa)},
                                           {TAG_DONE, 0}};
            own = OpenScreenTagList(nullptr, tags);
            ASSERT_NE(own, nullptr);
            PubScreenStatus(own, 0);
        }
        Forbid();
        struct Screen *scr = own ? own : ref;
        if (!own) OpenWorkBench();
        struct DrawInfo *dri = GetScreenDrawInfo(scr);
        const LONG pen = ObtainBestPenA(scr->ViewPort.ColorMap, 0x80000000, 0x40000000, 0x20000000, nullptr);
        BPTR img = Open(image, MODE_OLDFILE);
        char buf[512];
        LONG got = img ? Read(img, buf, sizeof buf) : -1;
        if (img) Close(img);
        APTR record = AllocMem(600, MEMF_CLEAR);
        Permit();
        EXPECT_EQ(got, LONG(sizeof buf));
        FreeMem(record, 600);
        if (pen >= 0) ReleasePen(scr->ViewPort.ColorMap, pen);
        FreeScreenDrawInfo(scr, dri);
        if (own) {
            EXPECT_TRUE(CloseScreen(own));
        }
        UnlockPubScreen(nullptr, ref);
    }
    finish(&run);
}

// The tool-window process: its windows share one port. Closing one strips its messages from the port,
// clears its port and classes under Forbid, then closes it; after that no message of it may arrive.
void toolWindows(APTR arg) {
    auto *r = static_cast<Rounds *>(arg);
    struct MsgPort *shared = CreateMsgPort();
    struct Window *current = nullptr;
    auto read = [&] {
        while (struct Message *m = GetMsg(shared)) {
            if (reinterpret_cast<struct IntuiMessage *>(m)->IDCMPWindow != current) r->stray++;
            else r->delivered++;
            ReplyMsg(m);
        }
    };
    for (int i = 0; shared && i < r->rounds; ++i) {
        const struct TagItem tags[] = {{WA_Left, 600}, {WA_Top, 100}, {WA_Width, 150}, {WA_Height, 120},
                                       {WA_Flags, WFLG_REPORTMOUSE | WFLG_DRAGBAR}, {WA_Activate, TRUE},
                                       {TAG_DONE, 0}};
        struct Window *w = OpenWindowTagList(nullptr, tags);
        if (!w) break;
        Forbid();
        w->UserPort = shared;
        current = w;
        Permit();
        ModifyIDCMP(w, IDCMP_RAWKEY | IDCMP_MOUSEMOVE | IDCMP_INTUITICKS | IDCMP_MOUSEBUTTONS);
        for (int k = 0; k < 3; ++k) {
            rt_WaitTimeout(1UL << shared->mp_SigBit, 1000);
            read();
        }
        Forbid();
        for (struct Node *n = shared->mp_MsgList.lh_Head, *next; (next = n->ln_Succ); n = next)
            if (reinterpret_cast<struct IntuiMessage *>(n)->IDCMPWindow == w) {
                Remove(n);
                ReplyMsg(reinterpret_cast<struct Message *>(n));
            }
        w->UserPort = nullptr;
        ModifyIDCMP(w, 0);
        current = nullptr;
        Permit();
        CloseWindow(w);
        rt_WaitTimeout(0, 500);
        read();   // whatever comes now is a stray
        progress(r);
    }
    if (shared) {
        read();
        DeleteMsgPort(shared);
    }
    r->working--;
    ended(r);
}

TEST_F(LockOrder, AToolWindowClosedUnderForbidGetsNoMoreMessages) {
    run.main = FindTask(nullptr);
    run.rounds = 150;
    SetSignal(0, kProgress);
    start(&run, "keys", injector);
    start(&run, "more keys", injector);
    run.working++;
    start(&run, "tool windows", toolWindows);
    finish(&run);
    EXPECT_EQ(run.stray.load(), 0);
    EXPECT_GT(run.delivered.load(), 0);
}

} // namespace
