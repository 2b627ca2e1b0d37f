// The tool-window process, started as the shell starts it, with fake document windows: the protocol of its
// messages and their answers, ownership, layout of the cells, selection and the command sent to the owner,
// its end (placements, requests still queued) and requests while it does not run.
#include "gui/toolwin.h"
#include "gui/strips.h"
#include "prefs/prefs.h"
#include "app/loc.h"
#include "app/shared.h"
#include "app/window.h"
#include "prefs/tests/shell_fixture.h"
#include "gui/tests/pencounter.h"

#include "plat/graphics.h"
#include "plat/library.h"
#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include "testkit/input.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Two pictures of 16 x 2 pixels in two planes.
const UWORD kPixels[] = {0xFFFF, 0x0000, 0x0000, 0xFFFF,   // picture 0: row 0 plane 0, plane 1; row 1 ...
                         0xF0F0, 0x0F0F, 0x0F0F, 0xF0F0};  // picture 1
const ULONG kPalette[] = {0x80000001UL, 0x80000002UL};     // standard pens 1 and 2

struct Doc {
    struct WinContext wc;
    Doc(struct ShellApp *app) {
        std::memset(&wc, 0, sizeof wc);
        wc.wc_App = app;
        InitMemPool(&wc.wc_GUI.gui_Pool);
        wc.wc_IPCPort = CreateIPCPort(nullptr, 0, 0);
    }
    ~Doc() {
        while (struct Message *m = GetMsg(wc.wc_IPCPort)) ReplyMsg(m);
        DeleteIPCPort(wc.wc_IPCPort);
        FreeMemPool(&wc.wc_GUI.gui_Pool);
    }
};

class ToolWin : public ShellFixture {
protected:
    struct ShellApp app;
    struct AppShared shared;
    struct ToolWinServer *server = nullptr;
    struct LaunchMsg launch;
    struct ProcessIPCRecord pir;
    struct MsgPort *done = nullptr;
    struct Screen *screen = nullptr;
    struct PanelImageDesc image;
    bool running = false;

    void SetUp() override {
        ShellFixture::SetUp();
        std::memset(&app, 0, sizeof app);
        std::memset(&shared, 0, sizeof shared);
        InitSemaphore(&app.sa_Lock);
        app.sa_Shared = &shared;
        screen = LockPubScreen(nullptr);
        ASSERT_NE(screen, nullptr);
        server = tw_AllocServer(&app, screen);
        ASSERT_NE(server, nullptr);
        EXPECT_EQ(server->tws_Places, shared.as_Prefs.as_PalettePrefs.pal_Place);
        shared.as_ToolWinServer = server;
        std::memset(&image, 0, sizeof image);
        image.pid_Pixels = kPixels;
        image.pid_Words = 1;
        image.pid_Width = 16;
        image.pid_Height = 2;
        image.pid_Planes = 2;
        image.pid_Count = 2;
        image.pid_Palette = kPalette;
    }
    void TearDown() override {
        if (running) stop();
        tw_FreeServer(server);
        if (screen) UnlockPubScreen(nullptr, screen);
        ShellFixture::TearDown();
    }
    void start() {
        done = CreateMsgPort();
        std::memset(&launch, 0, sizeof launch);
        std::memset(&pir, 0, sizeof pir);
        launch.lm_Message.mn_ReplyPort = done;
        launch.lm_Message.mn_Length = sizeof launch;
        launch.lm_App = &app;
        launch.lm_IPC = &pir;
        launch.lm_Kind = LAUNCH_ENTRY;
        launch.lm_Document = IPTR(server);
        struct Process *p = StartProcess("tool windows", 0, reinterpret_cast<APTR>(tw_ServerEntry), 0);
        ASSERT_NE(p, nullptr);
        PutMsg(&p->pr_MsgPort, &launch.lm_Message);
        for (int i = 0; i < 500 && !tw_ServerPort(&shared); i++) Delay(1);
        ASSERT_NE(tw_ServerPort(&shared), nullptr);
        EXPECT_TRUE(pir.pir_Flags & PIRF_PORT);
        running = true;
    }
    // IPCCMD_QUIT as the shell's broadcast sends it; then the process's end (its LaunchMsg comes back).
    void stop(const std::vector<struct ToolWinMsg *> &queuedAfter = {}) {
        struct MsgPort *reply = CreateMsgPort();
        struct qvIPCM quit;
        std::memset(&quit, 0, sizeof quit);
        quit.im_Message.mn_Node.ln_Name = const_cast<STRPTR>("qvIPCM");
        quit.im_Message.mn_ReplyPort = reply;
        quit.im_Message.mn_Length = sizeof quit;
        quit.im_Command = IPCCMD_QUIT;
        Forbid();
        struct MsgPort *port = server->twh_ipcPort;
        PutMsg(port, &quit.im_Message);
        for (struct ToolWinMsg *m : queuedAfter) PutMsg(port, &m->twm_Message);
        Permit();
        WaitPort(done);
        GetMsg(done);
        WaitPort(reply);
        GetMsg(reply);
        DeleteMsgPort(reply);
        DeleteMsgPort(done);
        running = false;
        EXPECT_EQ(launch.lm_Result, 1u);
        EXPECT_FALSE(pir.pir_Flags & PIRF_PORT);
    }
    LONG ask(Doc &d, UWORD command, UWORD id, struct ToolWinMsg *m = nullptr) {
        struct ToolWinMsg *own = m ? m : tw_AllocMsg(&d.wc);
        own->twm_Command = command;
        own->twm_Id = id;
        const LONG r = tw_DoMsg(&d.wc, own);
        if (!m) tw_FreeMsg(&d.wc, own);
        return r;
    }
    LONG open(Doc &d, UWORD id, UWORD kind, WORD cols, WORD rows, WORD cw = 18, WORD ch = 4, WORD resizable = 0) {
        struct ToolWinMsg *m = tw_AllocMsg(&d.wc);
        m->twm_Desc.twd_Source = kind == 1 ? static_cast<APTR>(screen->RastPort.Font) : static_cast<APTR>(&image);
        m->twm_Desc.twd_Kind = kind;
        m->twm_Desc.twd_Id = id;
        m->twm_Desc.twd_Left = 20;
        m->twm_Desc.twd_Top = 30;
        m->twm_Desc.twd_Columns = cols;
        m->twm_Desc.twd_Rows = rows;
        m->twm_Desc.twd_CellWidth = cw;
        m->twm_Desc.twd_CellHeight = ch;
        m->twm_Desc.twd_Resizable = resizable;
        m->twm_Desc.twd_Background = 0x80000000UL;
        const LONG r = ask(d, TOOLCMD_OPEN, id, m);
        tw_FreeMsg(&d.wc, m);
        return r;
    }
    LONG add(Doc &d, UWORD id, IPTR value, UWORD group, LONG command, IPTR arg0 = 0, UWORD flags = 0) {
        struct ToolWinMsg *m = tw_AllocMsg(&d.wc);
        m->twm_Item.tid_Value = value;
        m->twm_Item.tid_Group = group;
        m->twm_Item.tid_Flags = flags;
        m->twm_Item.tid_Command = command;
        m->twm_Item.tid_Args[0] = arg0;
        const LONG r = ask(d, TOOLCMD_ADDITEM, id, m);
        tw_FreeMsg(&d.wc, m);
        return r;
    }
    static LONG innerW(struct ToolWindow *w) {
        return w->tw_Window->Width - w->tw_Window->BorderLeft - w->tw_Window->BorderRight;
    }
    static LONG innerH(struct ToolWindow *w) {
        return w->tw_Window->Height - w->tw_Window->BorderTop - w->tw_Window->BorderBottom;
    }
    struct ToolWindow *window(UWORD id) {
        for (struct Node *n = server->tws_Windows.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
            if (reinterpret_cast<struct ToolWindow *>(n)->tw_Id == id) return reinterpret_cast<struct ToolWindow *>(n);
        return nullptr;
    }
    std::vector<struct ToolItem *> items(struct ToolWindow *w) {
        std::vector<struct ToolItem *> v;
        for (struct Node *n = w->tw_Items.lh_Head; n && n->ln_Succ; n = n->ln_Succ) v.push_back(reinterpret_cast<struct ToolItem *>(n));
        return v;
    }
    // An IntuiMessage as intuition would send it to the shared window port; waits until the process took it.
    void event(struct ToolWindow *w, ULONG cls, UWORD code = 0, APTR address = nullptr, UWORD qual = 0) {
        struct MsgPort *reply = CreateMsgPort();
        struct IntuiMessage im;
        std::memset(&im, 0, sizeof im);
        im.ExecMessage.mn_ReplyPort = reply;
        im.ExecMessage.mn_Length = sizeof im;
        im.Class = cls;
        im.Code = code;
        im.Qualifier = qual;
        im.IAddress = address;
        im.IDCMPWindow = w->tw_Window;
        PutMsg(server->tws_WindowPort, &im.ExecMessage);
        WaitPort(reply);
        GetMsg(reply);
        DeleteMsgPort(reply);
        // a request after it is handled after it: the process is done with the message's effects
        Doc sync(&app);
        ask(sync, TOOLCMD_CLOSE, 999);
    }
};

TEST_F(ToolWin, NotRunningAnswersThreeWithoutWaiting) {
    Doc a(&app);
    EXPECT_EQ(tw_ServerPort(&shared), nullptr);
    EXPECT_EQ(ask(a, TOOLCMD_OPEN, TOOLWIN_TOOLS), TOOLRES_NOTRUNNING);
    EXPECT_EQ(tw_DoMsg(&a.wc, nullptr), TOOLRES_NOTRUNNING);
    struct ToolWinMsg *m = tw_AllocMsg(&a.wc);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->twm_Message.mn_Node.ln_Name, "qvTOOL");
    EXPECT_EQ(m->twm_Owner, &a.wc);
    tw_FreeMsg(&a.wc, m);
}

// Every message and its answer, by owner and non-owner.
TEST_F(ToolWin, ProtocolAndOwnership) {
    start();
    Doc a(&app), b(&app);
    struct Step {
        Doc *from;
        UWORD command, id;
        LONG answer;
    };
    EXPECT_EQ(open(a, TOOLWIN_TOOLS, 0, 2, 2), 0);
    ASSERT_NE(window(TOOLWIN_TOOLS), nullptr);
    const Step steps[] = {
        {&a, TOOLCMD_CLOSE, TOOLWIN_BUTTONS, 1},   // no such window
        {&b, TOOLCMD_CLEAR, TOOLWIN_TOOLS, 0},     // b owns it now
        {&a, TOOLCMD_CLEAR, TOOLWIN_BUTTONS, 1},
        {&a, TOOLCMD_DONE, TOOLWIN_TOOLS, 0},      // not the owner: nothing
        {&a, TOOLCMD_CLOSE, TOOLWIN_TOOLS, 0},     // not the owner: stays open
        {&a, TOOLCMD_CLEAR, TOOLWIN_TOOLS, 0},     // a takes it back
    };
    for (const Step &s : steps) EXPECT_EQ(ask(*s.from, s.command, s.id), s.answer) << s.command << " " << s.id;
    EXPECT_NE(window(TOOLWIN_TOOLS), nullptr);
    EXPECT_EQ(window(TOOLWIN_TOOLS)->tw_Owner, &a.wc);
    EXPECT_EQ(open(b, TOOLWIN_TOOLS, 0, 2, 2), 0);   // open again: to the front, still one
    EXPECT_EQ(add(b, TOOLWIN_TOOLS, 0, 0, 9), 0);   // not the owner: ignored
    EXPECT_EQ(add(a, TOOLWIN_TOOLS, 0, 1, 66, 0), 0);
    EXPECT_EQ(add(a, TOOLWIN_TOOLS, 1, 1, 66, 1), 0);
    struct ToolWindow *w = window(TOOLWIN_TOOLS);
    ASSERT_EQ(items(w).size(), 2u);
    EXPECT_EQ(w->tw_GadgetCount, 0u);   // laid out only on DONE
    EXPECT_EQ(ask(a, TOOLCMD_DONE, TOOLWIN_TOOLS), 0);
    ask(a, TOOLCMD_CLOSE, 999);   // after DONE's drawing
    EXPECT_EQ(w->tw_GadgetCount, 2u);
    const struct Gadget *g = items(w)[1]->ti_Gadget;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GadgetID, TOOLWIN_GADGETID);
    EXPECT_EQ(IPTR(g->UserData), IPTR(((2 + 0x100) << 16) | TOOLWIN_TOOLS));
    // a closing window drops its palettes: no owner, no items
    EXPECT_EQ(ask(a, TOOLCMD_DROPOWNER, 0), 0);
    EXPECT_EQ(w->tw_Owner, nullptr);
    EXPECT_TRUE(items(w).empty());
    EXPECT_EQ(ask(b, TOOLCMD_CLEAR, TOOLWIN_TOOLS), 0);
    EXPECT_EQ(ask(b, TOOLCMD_CLOSE, TOOLWIN_TOOLS), 0);
    EXPECT_EQ(window(TOOLWIN_TOOLS), nullptr);
    stop();
}

// Cells: pictures 18 x 4 in a 2 x 2 window; the fifth item gets no cell until the window grows. Text cells.
TEST_F(ToolWin, LayoutOfPicturesAndTexts) {
    start();
    Doc a(&app);
    ASSERT_EQ(open(a, TOOLWIN_BUTTONS, 0, 2, 2, 18, 4, 1), 0);
    ask(a, TOOLCMD_CLEAR, TOOLWIN_BUTTONS);
    for (int i = 0; i < 5; i++) add(a, TOOLWIN_BUTTONS, IPTR(i % 2), 0, 10 + i);
    ask(a, TOOLCMD_DONE, TOOLWIN_BUTTONS);
    struct ToolWindow *w = window(TOOLWIN_BUTTONS);
    ask(a, TOOLCMD_CLOSE, 999);
    EXPECT_EQ(w->tw_CellWidth, 18);
    EXPECT_EQ(w->tw_CellHeight, 4);
    EXPECT_EQ(w->tw_GadgetCount, 4u);
    EXPECT_EQ(items(w)[4]->ti_Gadget, nullptr);
    EXPECT_EQ(w->tw_Columns, 2);
    EXPECT_EQ(w->tw_Rows, 2);
    const struct Gadget *g = items(w)[3]->ti_Gadget;
    EXPECT_EQ(g->LeftEdge, w->tw_Window->BorderLeft + 18);
    EXPECT_EQ(g->TopEdge, w->tw_Window->BorderTop + 4);
    // wider by one cell: the relayout shows the fifth
    ChangeWindowBox(w->tw_Window, w->tw_Window->LeftEdge, w->tw_Window->TopEdge, w->tw_Window->Width + 18,
                    w->tw_Window->Height);
    event(w, IDCMP_NEWSIZE);
    EXPECT_EQ(w->tw_GadgetCount, 5u);
    EXPECT_NE(items(w)[4]->ti_Gadget, nullptr);
    EXPECT_EQ(w->tw_Columns, 3);

    // text cells: the inner width, or the widest text + 4 when two of them fit
    ASSERT_EQ(open(a, TOOLWIN_STYLES, 1, 1, 4, 200, 10, 1), 0);
    ask(a, TOOLCMD_CLEAR, TOOLWIN_STYLES);
    char name[] = "No Style";
    add(a, TOOLWIN_STYLES, IPTR(name), 1, 164, 0, 1);
    std::strcpy(name, "XXXXXXXX");   // the window's copy may change or go: the item keeps its own
    ask(a, TOOLCMD_DONE, TOOLWIN_STYLES);
    struct ToolWindow *t = window(TOOLWIN_STYLES);
    ask(a, TOOLCMD_CLOSE, 999);
    ASSERT_EQ(items(t).size(), 1u);
    EXPECT_STREQ(items(t)[0]->ti_Text, "No Style");
    EXPECT_EQ(t->tw_CellWidth, t->tw_Widest + 4);
    EXPECT_EQ(t->tw_CellHeight, screen->RastPort.Font->tf_YSize + 2);
    stop();
}

// A grouped press unselects the group's other item and stays; an ungrouped item is selected only while
// pressed; the release (or the window going inactive) sends the item to the owner's port.
TEST_F(ToolWin, SelectionAndTheCommandSent) {
    start();
    Doc a(&app);
    ASSERT_EQ(open(a, TOOLWIN_TOOLS, 0, 4, 1), 0);
    ask(a, TOOLCMD_CLEAR, TOOLWIN_TOOLS);
    add(a, TOOLWIN_TOOLS, 0, 1, 66, 0, 1);
    add(a, TOOLWIN_TOOLS, 1, 1, 66, 1);
    add(a, TOOLWIN_TOOLS, 0, 0, 279, 7);
    ask(a, TOOLCMD_DONE, TOOLWIN_TOOLS);
    ask(a, TOOLCMD_CLOSE, 999);   // answered after DONE's layout
    struct ToolWindow *w = window(TOOLWIN_TOOLS);
    auto it = items(w);
    event(w, IDCMP_GADGETDOWN, 0, it[1]->ti_Gadget);
    EXPECT_EQ(it[0]->ti_Flags & 1, 0);
    EXPECT_EQ(it[1]->ti_Flags & 1, 1);
    event(w, IDCMP_MOUSEBUTTONS, SELECTUP);
    EXPECT_EQ(it[1]->ti_Flags & 1, 1);
    auto *m = reinterpret_cast<struct qvIPCM *>(GetMsg(a.wc.wc_IPCPort));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->im_Command, 128u);
    EXPECT_EQ(LONG(m->im_Arg0), 66);
    EXPECT_EQ(m->im_Arg1, 1u);
    ReplyMsg(&m->im_Message);   // the process frees it
    event(w, IDCMP_GADGETDOWN, 0, it[2]->ti_Gadget);
    EXPECT_EQ(it[2]->ti_Flags & 1, 1);
    event(w, IDCMP_INACTIVEWINDOW);
    EXPECT_EQ(it[2]->ti_Flags & 1, 0);
    m = reinterpret_cast<struct qvIPCM *>(GetMsg(a.wc.wc_IPCPort));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(LONG(m->im_Arg0), 279);
    EXPECT_EQ(m->im_Arg1, 7u);
    ReplyMsg(&m->im_Message);
    EXPECT_EQ(GetMsg(a.wc.wc_IPCPort), nullptr);
    // keys: Shift + cursor right to the screen's right edge; Esc closes
    event(w, IDCMP_RAWKEY, 0x4E, nullptr, 0x01);
    EXPECT_EQ(w->tw_Window->LeftEdge + w->tw_Window->Width, screen->Width);
    event(w, IDCMP_RAWKEY, 0x45);
    EXPECT_EQ(window(TOOLWIN_TOOLS), nullptr);
    EXPECT_V(server->tws_Places[0].pl_Flags, 2);   // box saved, not recorded as open
    stop();
}

// The end: a palette still open is recorded as open with its box; requests queued behind the quit are all
// answered, and a request afterwards answers 3 at once.
TEST_F(ToolWin, EndSavesPlacesAndAnswersEveryRequest) {
    start();
    Doc a(&app);
    ASSERT_EQ(open(a, TOOLWIN_STYLES, 1, 1, 3, 80, 10, 1), 0);
    ask(a, TOOLCMD_CLEAR, TOOLWIN_STYLES);
    add(a, TOOLWIN_STYLES, IPTR("No Style"), 1, 164);
    ask(a, TOOLCMD_DONE, TOOLWIN_STYLES);
    std::vector<struct ToolWinMsg *> late;
    for (int i = 0; i < 4; i++) {
        struct ToolWinMsg *m = tw_AllocMsg(&a.wc);
        m->twm_Command = TOOLCMD_CLEAR;
        m->twm_Id = TOOLWIN_STYLES;
        m->twm_Result = 77;
        late.push_back(m);
    }
    stop(late);
    for (struct ToolWinMsg *m : late) {
        // each came back, answered in the last pass or by the end
        EXPECT_NE(GetMsg(m->twm_Message.mn_ReplyPort), nullptr);
        EXPECT_NE(m->twm_Result, 77);
        tw_FreeMsg(&a.wc, m);
    }
    const struct PalettePlace &pl = server->tws_Places[2];   // packed: compared by value
    EXPECT_V(pl.pl_Flags, 3);
    EXPECT_V(pl.pl_Left, 20);
    EXPECT_V(pl.pl_Top, 30);
    EXPECT_V(pl.pl_Count1, 1);
    EXPECT_V(pl.pl_Count2, 1);
    EXPECT_EQ(tw_ServerPort(&shared), nullptr);
    EXPECT_EQ(ask(a, TOOLCMD_OPEN, TOOLWIN_STYLES), TOOLRES_NOTRUNNING);
}

using gui_test::PenCounter;

// Two pictures of two planes drawn pixel by pixel in the colours of their planes (a later plane over an
// earlier one), the background in its own colour; closing the palette gives back every pen it obtained.
TEST_F(ToolWin, PicturesDrawPlaneByPlaneAndThePensGoBack) {
    struct ShellApp *penOwner = CreateShellApp("PenOwner", "PenOwner_Process", nullptr, nullptr);
    ASSERT_NE(penOwner, nullptr);
    penOwner->sa_PenInfo = app.sa_PenInfo = CreateScreenPens(screen);   // freed with penOwner
    ASSERT_NE(app.sa_PenInfo, nullptr);
    const ULONG red = 0xFF0000, blue = 0x0000FF, back = 0x00FF00;
    const ULONG colours[] = {red, blue};
    image.pid_Palette = colours;
    {
        PenCounter pens;
        start();
        Doc a(&app);
        struct ToolWinMsg *m = tw_AllocMsg(&a.wc);
        m->twm_Desc.twd_Source = &image;
        m->twm_Desc.twd_Kind = 0;
        m->twm_Desc.twd_Id = TOOLWIN_BUTTONS;
        m->twm_Desc.twd_Left = 20;
        m->twm_Desc.twd_Top = 30;
        m->twm_Desc.twd_Columns = 2;
        m->twm_Desc.twd_Rows = 1;
        m->twm_Desc.twd_CellWidth = 18;
        m->twm_Desc.twd_CellHeight = 4;
        m->twm_Desc.twd_Background = back;
        ASSERT_EQ(ask(a, TOOLCMD_OPEN, TOOLWIN_BUTTONS, m), 0);
        tw_FreeMsg(&a.wc, m);
        EXPECT_EQ(ask(a, TOOLCMD_CLEAR, TOOLWIN_BUTTONS), 0);
        add(a, TOOLWIN_BUTTONS, 0, 0, 1);
        add(a, TOOLWIN_BUTTONS, 1, 0, 2);
        EXPECT_EQ(ask(a, TOOLCMD_DONE, TOOLWIN_BUTTONS), 0);
        ask(a, TOOLCMD_CLOSE, 999);   // handled after the drawing
        struct ToolWindow *w = window(TOOLWIN_BUTTONS);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(pens.obtains, 3);
        rt_test::Settle();
        auto items_ = items(w);
        ASSERT_EQ(items_.size(), 2u);
        // picture 0: row 0 plane 0 only, row 1 plane 1 only; picture 1: 4-pixel runs of each plane, crossing
        auto want = [&](int picture, int x, int y) -> ULONG {
            const UWORD p0 = kPixels[picture * 4 + y * 2], p1 = kPixels[picture * 4 + y * 2 + 1];
            const UWORD bit = UWORD(0x8000 >> x);
            return (p1 & bit) ? blue : (p0 & bit) ? red : back;
        };
        for (int picture = 0; picture < 2; picture++) {
            struct Gadget *g = items_[size_t(picture)]->ti_Gadget;
            ASSERT_NE(g, nullptr);
            for (int y = 0; y < 2; y++)
                for (int x = 0; x < 16; x++) {
                    const LONG sx = w->tw_Window->LeftEdge + g->LeftEdge + 1 + x, sy = w->tw_Window->TopEdge + g->TopEdge + 1 + y;
                    EXPECT_EQ(rt_test::ScreenPixel(screen, sx, sy) & 0xFFFFFF, want(picture, x, y))
                        << "picture " << picture << " at " << x << "," << y;
                }
        }
        EXPECT_EQ(ask(a, TOOLCMD_CLOSE, TOOLWIN_BUTTONS), 0);
        EXPECT_EQ(window(TOOLWIN_BUTTONS), nullptr);
        EXPECT_EQ(PenCounter::Held(), 0);
        EXPECT_EQ(PenCounter::overReleases, 0);
        stop();
    }
    app.sa_PenInfo = nullptr;
    DeleteShellApp(penOwner);
}

// ---- the palettes (the document window's side) ----

struct DocData {
    struct CTAppData *ad;
    DocData() { ad = static_cast<struct CTAppData *>(AllocVec(sizeof(struct CTAppData), MEMF_CLEAR)); }
    ~DocData() { FreeVec(ad); }
};

class Palettes : public ToolWin {
protected:
    void SetUp() override {
        ToolWin::SetUp();
        struct IconImageSet &set = shared.as_IconImages;
        set.ImgWords = 1;
        set.ImgWidth = 16;
        set.ImgHeight = 2;
        set.ImgPlanes = 2;
        set.ImgCount = 2;
        set.ImgPixels = const_cast<UWORD *>(kPixels);
        set.ImgPalette = const_cast<ULONG *>(kPalette);
        shared.as_ScrFont = screen->RastPort.Font;
        loc_OpenCatalogs(&shared, nullptr);   // the string tables ("No Style")
    }
    void TearDown() override {
        loc_CloseCatalogs(&shared);
        std::memset(&shared.as_IconImages, 0, sizeof shared.as_IconImages);
        ToolWin::TearDown();
    }
};

TEST_F(Palettes, NotRunningNothingOpensAndNothingIsMarked) {
    Doc a(&app);
    EXPECT_EQ(tw_OpenToolsPalette(&a.wc), TOOLRES_NOTRUNNING);
    EXPECT_EQ(tw_OpenStylePalette(&a.wc), TOOLRES_NOTRUNNING);
    EXPECT_EQ(tw_SyncToolWindows(&a.wc), 0u);
    EXPECT_EQ(tw_SendToolCmd(&a.wc, TOOLWIN_TOOLS, 66, 1), 0);
    EXPECT_EQ(GetMsg(a.wc.wc_IPCPort), nullptr);
}

// The window's state marks exactly its items; the saved box gives the tools palette its place only.
TEST_F(Palettes, ToolsPaletteMarksTheWindowsState) {
    start();
    Doc a(&app);
    DocData data;
    a.wc.wc_Data = data.ad;
    data.ad->ad_ParaAlign = 2;
    data.ad->ad_ParaSpacing = 0;
    data.ad->ad_DrawTool = 0;
    data.ad->ad_ObjectMode = 1;
    data.ad->ad_ParaHyphen = 1;
    struct PalettePlace &pl = shared.as_Prefs.as_PalettePrefs.pal_Place[0];
    pl.pl_Flags = 2;
    pl.pl_Left = 50;
    pl.pl_Top = 60;
    pl.pl_Count1 = 9;
    pl.pl_Count2 = 9;
    EXPECT_EQ(tw_OpenToolsPalette(&a.wc), 0);
    ask(a, TOOLCMD_CLOSE, 999);
    struct ToolWindow *w = window(TOOLWIN_TOOLS);
    ASSERT_NE(w, nullptr);
    auto it = items(w);
    ASSERT_EQ(it.size(), size_t(TW_TOOLITEMS));
    std::vector<int> selected;
    for (size_t i = 0; i < it.size(); i++)
        if (it[i]->ti_Flags & 1) selected.push_back(int(i + 1));
    EXPECT_EQ(selected, (std::vector<int> {3, 5, 9, 14, 27, 28}));
    EXPECT_EQ(it[12]->ti_Value, 24u);
    EXPECT_EQ(it[24]->ti_Command, 58);
    EXPECT_EQ(it[24]->ti_Args[0], 2u);
    EXPECT_EQ(w->tw_Window->LeftEdge, 50);
    EXPECT_EQ(w->tw_Window->TopEdge, 60);
    EXPECT_EQ(innerW(w), 4 * 18);   // 4 x 7 cells of picture size + 2, whatever was saved
    EXPECT_EQ(innerH(w), 7 * 4);
    EXPECT_EQ(w->tw_Background, 0xCCCCCCu);
    stop();
}

// The style palette: the default style selected; a saved box without a cell width keeps 80. Two windows:
// activating the second refills from it, and a mark it sends comes back to its own port.
TEST_F(Palettes, StylePaletteAndTwoWindows) {
    start();
    Doc a(&app), b(&app);
    DocData da, db;
    a.wc.wc_Data = da.ad;
    b.wc.wc_Data = db.ad;
    struct PalettePlace &pl = shared.as_Prefs.as_PalettePrefs.pal_Place[2];
    pl.pl_Flags = 3;
    pl.pl_Left = 5;
    pl.pl_Top = 40;
    pl.pl_Count1 = 1;
    pl.pl_Count2 = 4;
    EXPECT_EQ(tw_OpenToolWindows(&a.wc), 0);
    ask(a, TOOLCMD_CLOSE, 999);
    struct ToolWindow *w = window(TOOLWIN_STYLES);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(window(TOOLWIN_TOOLS), nullptr);
    EXPECT_EQ(w->tw_Owner, &a.wc);
    auto it = items(w);
    ASSERT_EQ(it.size(), 1u);
    EXPECT_STREQ(it[0]->ti_Text, "No Style");
    EXPECT_EQ(it[0]->ti_Flags & 1, 1);
    EXPECT_EQ(it[0]->ti_Command, TW_CMD_APPLYSTYLE);
    EXPECT_EQ(innerH(w), 4 * (screen->RastPort.Font->tf_YSize + 2));
    // b becomes active: only the open palette is filled, from b
    EXPECT_EQ(tw_SyncToolWindows(&b.wc), 4u);
    EXPECT_EQ(w->tw_Owner, &b.wc);
    EXPECT_EQ(tw_SendToolCmd(&b.wc, TOOLWIN_STYLES, TW_CMD_APPLYSTYLE, 0), 0);
    WaitPort(b.wc.wc_IPCPort);
    auto *m = reinterpret_cast<struct qvIPCM *>(GetMsg(b.wc.wc_IPCPort));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->im_Message.mn_Node.ln_Type, NT_REPLYMSG);
    EXPECT_EQ(m->im_Command, ULONG(IPCCMD_TOOLWIN_SELECT));
    FreeIPCMsg(m);
    // a click in the palette runs in b
    ask(b, TOOLCMD_CLOSE, 999);
    event(w, IDCMP_GADGETDOWN, 0, items(w)[0]->ti_Gadget);
    event(w, IDCMP_MOUSEBUTTONS, SELECTUP);
    m = reinterpret_cast<struct qvIPCM *>(GetMsg(b.wc.wc_IPCPort));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(LONG(m->im_Arg0), TW_CMD_APPLYSTYLE);
    ReplyMsg(&m->im_Message);
    EXPECT_EQ(GetMsg(a.wc.wc_IPCPort), nullptr);
    EXPECT_EQ(tw_CloseToolWindow(&a.wc, TOOLWIN_STYLES), 0);   // not a's: stays
    EXPECT_NE(window(TOOLWIN_STYLES), nullptr);
    EXPECT_EQ(tw_CloseToolWindow(&b.wc, TOOLWIN_STYLES), 0);
    EXPECT_EQ(window(TOOLWIN_STYLES), nullptr);
    stop();
}

// Without a saved box each palette opens just right of the document window at its top, in its default size.
TEST_F(Palettes, DefaultPlacesAndSizes) {
    start();
    Doc a(&app);
    DocData data;
    a.wc.wc_Data = data.ad;
    struct TagItem tags[] = {{WA_Left, 10}, {WA_Top, 40}, {WA_Width, 200}, {WA_Height, 150}, {TAG_DONE, 0}};
    a.wc.wc_Window = OpenWindowTagList(nullptr, tags);
    ASSERT_NE(a.wc.wc_Window, nullptr);
    struct ButtonPanel panel;
    std::memset(&panel, 0, sizeof panel);
    panel.pnl_Image = image;
    data.ad->ad_Strip.ss_Panel = &panel;
    const LONG font = screen->RastPort.Font->tf_YSize;
    const struct {
        UWORD id;
        LONG (*open)(struct WinContext *);
        LONG width, height;
    } cases[] = {{TOOLWIN_TOOLS, tw_OpenToolsPalette, 4 * 18, 7 * 4},
                 {TOOLWIN_BUTTONS, tw_OpenButtonsPalette, 3 * 18, 11 * 4},
                 {TOOLWIN_STYLES, tw_OpenStylePalette, 80, 10 * (font + 2)}};
    for (const auto &c : cases) {
        EXPECT_EQ(c.open(&a.wc), 0) << c.id;
        ask(a, TOOLCMD_CLOSE, 999);
        struct ToolWindow *w = window(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->tw_Window->LeftEdge, 210) << c.id;
        EXPECT_EQ(w->tw_Window->TopEdge, 40) << c.id;
        EXPECT_EQ(innerW(w), c.width) << c.id;
        EXPECT_EQ(innerH(w), c.height) << c.id;
        EXPECT_EQ(tw_CloseToolWindow(&a.wc, c.id), 0);
    }
    stop();
    CloseWindow(a.wc.wc_Window);
    a.wc.wc_Window = nullptr;
}

// The section's styles: "No Style", then each style with a record at its place in the list (from 1), the
// caret paragraph's style selected; a name filling its whole field is read within it.
struct PrefList *g_styles = nullptr;
APTR styleList(struct CTAppData *) { return g_styles; }
WORD styleIndex(struct CTAppData *, APTR list, WORD) { return list == g_styles ? 3 : 0; }

TEST_F(Palettes, StylePaletteListsTheSectionsStyles) {
    struct PrefList styles;
    prf_InitPrefList(&styles);
    const char *names[] = {"Heading", nullptr, "BodyTextBodyTextBody"};   // no record; 20 characters, no end
    for (const char *name : names) {
        struct Node *n = AllocNode(name ? sizeof(struct NewStyle) : 0);
        ASSERT_NE(n, nullptr);
        if (name) std::memcpy(reinterpret_cast<struct NewStyle *>(n->ln_Name)->ns_Name, name, std::strlen(name));
        else n->ln_Name = nullptr;
        AddTail(reinterpret_cast<struct List *>(&styles.pl_List), n);
        styles.pl_Count++;
    }
    g_styles = &styles;
    tw_SetStyleSeams(styleList, styleIndex);
    start();
    Doc a(&app);
    DocData data;
    a.wc.wc_Data = data.ad;
    EXPECT_EQ(tw_OpenStylePalette(&a.wc), 0);
    ask(a, TOOLCMD_CLOSE, 999);
    tw_SetStyleSeams(nullptr, nullptr);
    struct ToolWindow *w = window(TOOLWIN_STYLES);
    ASSERT_NE(w, nullptr);
    auto it = items(w);
    ASSERT_EQ(it.size(), 3u);
    const struct {
        const char *text;
        IPTR position;
        bool selected;
    } want[] = {{"No Style", 0, false}, {"Heading", 1, false}, {"BodyTextBodyTextBody", 3, true}};
    for (size_t i = 0; i < 3; i++) {
        EXPECT_STREQ(it[i]->ti_Text, want[i].text) << i;
        EXPECT_EQ(it[i]->ti_Args[0], want[i].position) << i;
        EXPECT_EQ((it[i]->ti_Flags & 1) != 0, want[i].selected) << i;
        EXPECT_EQ(it[i]->ti_Group, 1) << i;
        EXPECT_EQ(it[i]->ti_Command, TW_CMD_APPLYSTYLE) << i;
    }
    stop();
    FreeNodeList(reinterpret_cast<struct List *>(&styles.pl_List));
}

// Sixty styles, "Style 1" to "Style 60".
void manyStyles(struct PrefList *styles) {
    prf_InitPrefList(styles);
    for (int i = 1; i <= 60; i++) {
        struct Node *n = AllocNode(sizeof(struct NewStyle));
        ASSERT_NE(n, nullptr);
        std::snprintf(reinterpret_cast<struct NewStyle *>(n->ln_Name)->ns_Name, 20, "Style %d", i);
        AddTail(reinterpret_cast<struct List *>(&styles->pl_List), n);
        styles->pl_Count++;
    }
}

// A fill of many items: every style's text arrives as it was when sent (the names share one buffer on the
// window's side), in order, and the window is left holding none of the requests it sent.
TEST_F(Palettes, ManyItemsArriveInOrderAndEveryRequestIsFreed) {
    struct PrefList styles;
    ASSERT_NO_FATAL_FAILURE(manyStyles(&styles));
    g_styles = &styles;
    tw_SetStyleSeams(styleList, styleIndex);
    start();
    Doc a(&app);
    DocData data;
    a.wc.wc_Data = data.ad;
    EXPECT_EQ(tw_OpenStylePalette(&a.wc), 0);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&a.wc.wc_GUI.gui_Pool), 0u);
    EXPECT_EQ(tw_SyncToolWindows(&a.wc), 4u);   // a second fill replaces the first
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&a.wc.wc_GUI.gui_Pool), 0u);
    tw_SetStyleSeams(nullptr, nullptr);
    struct ToolWindow *w = window(TOOLWIN_STYLES);
    ASSERT_NE(w, nullptr);
    auto it = items(w);
    ASSERT_EQ(it.size(), 61u);
    EXPECT_STREQ(it[0]->ti_Text, "No Style");
    for (size_t i = 1; i < it.size(); i++) {
        EXPECT_EQ(it[i]->ti_Text, "Style " + std::to_string(i)) << i;
        EXPECT_EQ(it[i]->ti_Args[0], IPTR(i)) << i;
        EXPECT_EQ((it[i]->ti_Flags & 1) != 0, i == 3) << i;
    }
    stop();
    FreeNodeList(reinterpret_cast<struct List *>(&styles.pl_List));
}

// The window's pool has no room for a posted item somewhere in a fill (the first, one in the middle, the
// last): that item waits for its answer, the fill ends, every item arrives in order and every request is
// back in the pool.
TEST_F(Palettes, AFillWhoseNthPostFindsNoMemoryEndsAndFreesEverything) {
    struct PrefList styles;
    ASSERT_NO_FATAL_FAILURE(manyStyles(&styles));
    g_styles = &styles;
    tw_SetStyleSeams(styleList, styleIndex);
    start();
    Doc a(&app);
    DocData data;
    a.wc.wc_Data = data.ad;
    for (ULONG nth : {1u, 30u, 61u}) {
        SCOPED_TRACE(nth);
        tw_FailPostAlloc(nth);
        EXPECT_EQ(tw_OpenStylePalette(&a.wc), 0);
        tw_FailPostAlloc(0);
        EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&a.wc.wc_GUI.gui_Pool), 0u);
        struct ToolWindow *w = window(TOOLWIN_STYLES);
        ASSERT_NE(w, nullptr);
        auto it = items(w);
        ASSERT_EQ(it.size(), 61u);
        for (size_t i = 1; i < it.size(); i++) EXPECT_EQ(it[i]->ti_Text, "Style " + std::to_string(i)) << i;
    }
    tw_SetStyleSeams(nullptr, nullptr);
    stop();
    FreeNodeList(reinterpret_cast<struct List *>(&styles.pl_List));
}

// Requests posted to a process on its way out are all answered; the closing request then collects and frees
// them, and a post once it is gone is refused and left to the sender.
TEST_F(ToolWin, PostedRequestsToAnEndingProcessComeBackAndAreFreed) {
    start();
    Doc a(&app);
    struct ToolWinMsg *last = tw_AllocMsg(&a.wc);
    std::vector<struct ToolWinMsg *> posted;
    for (int i = 0; i < 5; i++) {
        struct ToolWinMsg *p = tw_AllocPostMsg(&a.wc, last, 8);
        ASSERT_NE(p, nullptr);
        p->twm_Command = TOOLCMD_ADDITEM;
        p->twm_Id = TOOLWIN_STYLES;
        posted.push_back(p);
    }
    stop(posted);
    last->twm_Command = TOOLCMD_DONE;
    last->twm_Id = TOOLWIN_STYLES;
    EXPECT_EQ(tw_DoMsgAfter(&a.wc, last, ULONG(posted.size())), TOOLRES_NOTRUNNING);
    struct ToolWinMsg *late = tw_AllocPostMsg(&a.wc, last, 0);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(tw_PostMsg(&a.wc, late), TOOLRES_NOTRUNNING);
    tw_FreeMsg(&a.wc, late);
    tw_FreeMsg(&a.wc, last);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&a.wc.wc_GUI.gui_Pool), 0u);
}

// A strip set of {kind, icon} buttons per strip (the 232-byte payload for every kind).
void makeSet(ButtonStripSet *set, const std::vector<std::vector<std::pair<UBYTE, LONG>>> &strips) {
    prf_InitPrefList(set);
    ULONG id = 0;
    for (const auto &buttons : strips) {
        struct Node *n = AllocNode(sizeof(struct ButtonStrip));
        ASSERT_NE(n, nullptr);
        auto *strip = reinterpret_cast<struct ButtonStrip *>(n->ln_Name);
        prf_InitPrefList(&strip->bs_Buttons);
        strip->bs_Id = ++id;
        for (const auto &[kind, icon] : buttons) {
            struct Node *b = AllocNode(sizeof(struct StripButton));
            ASSERT_NE(b, nullptr);
            auto *button = reinterpret_cast<struct StripButton *>(b->ln_Name);
            button->sb_Icon = icon;
            button->sb_Action.ua_Kind = kind;
            button->sb_Action.ua_Command = UWORD(kind == UA_MENU ? 40 + icon : 0);
            AddTail(reinterpret_cast<struct List *>(&strip->bs_Buttons.pl_List), b);
            strip->bs_Buttons.pl_Count++;
        }
        AddTail(reinterpret_cast<struct List *>(&set->pl_List), n);
        set->pl_Count++;
    }
}

std::vector<const struct UserAction *> actionsOf(const ButtonStripSet &set) {
    std::vector<const struct UserAction *> v;
    for (auto *s = reinterpret_cast<struct Node *>(set.pl_List.mlh_Head); s->ln_Succ; s = s->ln_Succ) {
        auto *strip = reinterpret_cast<struct ButtonStrip *>(s->ln_Name);
        for (auto *b = reinterpret_cast<struct Node *>(strip->bs_Buttons.pl_List.mlh_Head); b->ln_Succ; b = b->ln_Succ)
            v.push_back(&reinterpret_cast<struct StripButton *>(b->ln_Name)->sb_Action);
    }
    return v;
}

// Every button of every strip: a menu button as its command, any other as command -1 with its action. The
// saved box gives columns and rows; without a strip panel the palette does not open. Replacing the strip set
// refills the palette before the old buttons go, and a click then sends the new action.
TEST_F(Palettes, ButtonPaletteShowsEveryStripAndFollowsAReplacedSet) {
    start();
    Doc a(&app);
    DocData data;
    a.wc.wc_Data = data.ad;
    ButtonStripSet &set = data.ad->ad_Prefs.dp_ButtonStrips;
    makeSet(&set, {{{UA_MENU, 0}, {UA_AREXXSCRIPT, 1}}, {}, {{UA_TEXTCLIP, 1}, {UA_MENU, 5}}});
    EXPECT_EQ(tw_OpenButtonsPalette(&a.wc), TOOLRES_NOTRUNNING);
    EXPECT_EQ(window(TOOLWIN_BUTTONS), nullptr);
    EXPECT_EQ(tw_SyncToolWindows(&a.wc) & 2, 0u);

    struct ButtonPanel panel;
    std::memset(&panel, 0, sizeof panel);
    panel.pnl_Image = image;
    panel.pnl_Background = 0x123456;
    data.ad->ad_Strip.ss_Panel = &panel;
    struct PalettePlace &pl = shared.as_Prefs.as_PalettePrefs.pal_Place[1];
    pl.pl_Flags = 2;
    pl.pl_Left = 70;
    pl.pl_Top = 80;
    pl.pl_Count1 = 2;   // columns
    pl.pl_Count2 = 3;   // rows
    EXPECT_EQ(tw_OpenButtonsPalette(&a.wc), 0);
    data.ad->ad_Strip.ss_Panel = nullptr;   // the process keeps its own copy of the pictures' description
    ask(a, TOOLCMD_CLOSE, 999);
    struct ToolWindow *w = window(TOOLWIN_BUTTONS);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->tw_Window->LeftEdge, 70);
    EXPECT_EQ(w->tw_Window->TopEdge, 80);
    EXPECT_EQ(innerW(w), 2 * 18);
    EXPECT_EQ(innerH(w), 3 * 4);
    EXPECT_EQ(w->tw_Background, 0x123456u);
    EXPECT_TRUE(w->tw_Resizable);
    const std::vector<const struct UserAction *> actions = actionsOf(set);
    struct Expect {
        IPTR icon;
        LONG command;
        IPTR arg;
    };
    const std::vector<Expect> want = {{0, 40, 0}, {1, -1, IPTR(actions[1])}, {1, -1, IPTR(actions[2])}, {5, 45, 0}};
    auto it = items(w);
    ASSERT_EQ(it.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(it[i]->ti_Value, want[i].icon) << i;
        EXPECT_EQ(it[i]->ti_Command, want[i].command) << i;
        EXPECT_EQ(it[i]->ti_Args[0], want[i].arg) << i;
        EXPECT_EQ(it[i]->ti_Group, 0) << i;
        EXPECT_EQ(it[i]->ti_Flags, 0) << i;
    }
    EXPECT_EQ(tw_SyncToolWindows(&a.wc), 2u);

    ButtonStripSet fresh;
    makeSet(&fresh, {{{UA_AREXXCMD, 1}}});
    const struct UserAction *next = actionsOf(fresh)[0];
    tw_ReplaceStrips(&a.wc, &fresh);
    EXPECT_EQ(fresh.pl_Count, 0);
    EXPECT_EQ(set.pl_Count, 1);
    ask(a, TOOLCMD_CLOSE, 999);
    it = items(w);
    ASSERT_EQ(it.size(), 1u);
    EXPECT_EQ(it[0]->ti_Args[0], IPTR(next));
    event(w, IDCMP_GADGETDOWN, 0, it[0]->ti_Gadget);
    event(w, IDCMP_MOUSEBUTTONS, SELECTUP);
    auto *m = reinterpret_cast<struct qvIPCM *>(GetMsg(a.wc.wc_IPCPort));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(LONG(m->im_Arg0), -1);
    EXPECT_EQ(IPTR(m->im_Arg1), IPTR(next));
    ReplyMsg(&m->im_Message);
    bst_FreeStrips(&set);
    stop();
}

} // namespace
