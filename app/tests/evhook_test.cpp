// The window's event hook: the menu walk, the raw-key paths and the busy flag, the IPC table, the word check,
// attention and an ARexx command without the macro library.
#include "plat/reqscript.h"
#include "window_fixture.h"

#include "app/handlers.h"
#include "app/winproc.h"
#include "gui/strips.h"
#include "plat/intuition.h"
#include "plat/keymap.h"
#include "text/te.h"

#include <memory>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// A menu item followed by its user data, as the shell builds them.
struct Item {
    struct MenuItem item;
    APTR command;
};

class EventHook : public win_test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window_ = std::make_unique<struct Window>();
        std::memset(window_.get(), 0, sizeof(struct Window));
        wc_.wc_Window = window_.get();
    }
    void TearDown() override {
        if (wc_.wc_IPCPort) {
            while (struct Message *m = GetMsg(wc_.wc_IPCPort)) (void)m;
            DeleteIPCPort(wc_.wc_IPCPort);
        }
        WindowFixture::TearDown();
    }
    WORD Event(ULONG cls, UWORD code, UWORD qual = 0) {
        struct IntuiMessage im;
        std::memset(&im, 0, sizeof im);
        im.Class = cls;
        im.Code = code;
        im.Qualifier = qual;
        return ctm_DoEvent(&wc_, &im);
    }
    std::unique_ptr<struct Window> window_;
};

TEST_F(EventHook, AMultiSelectPickQueuesInNextSelectOrderAndStopsAfterASectionCommand) {
    // items 0..5 of menu 0; item 5 has sub-items, whose 2 is command 54
    Item items[6] = {}, subs[3] = {};
    const ULONG commands[6] = {10, 54, 20, 44, 166, 0};
    for (int i = 0; i < 6; ++i) {
        items[i].command = reinterpret_cast<APTR>(IPTR(commands[i]));
        if (i < 5) items[i].item.NextItem = &items[i + 1].item;
    }
    for (int i = 0; i < 3; ++i) {
        subs[i].command = reinterpret_cast<APTR>(IPTR(i == 2 ? 54 : 30));
        if (i < 2) subs[i].item.NextItem = &subs[i + 1].item;
    }
    items[5].item.SubItem = &subs[0].item;
    struct Menu menu = {};
    menu.FirstItem = &items[0].item;
    window_->MenuStrip = &menu;
    auto code = [](int item, int sub = NOSUB) { return UWORD(FULLMENUNUM(0, item, sub)); };
    items[2].item.NextSelect = code(0);
    items[0].item.NextSelect = code(4);
    items[4].item.NextSelect = code(5, 2);
    subs[2].item.NextSelect = code(1);   // after command 54 the walk ends
    items[1].item.NextSelect = code(2);
    EXPECT_EQ(Event(IDCMP_MENUPICK, code(2)), -2);
    items[3].item.NextSelect = code(0);
    Event(IDCMP_MENUPICK, code(3));   // 44 ends it too
    Attention();
    std::vector<std::pair<ULONG, IPTR>> got;
    for (const auto &s : seen_) got.emplace_back(s.command, s.a1);
    // only 54, 166 and 184 keep their item (or sub-item) number
    EXPECT_EQ(got, (std::vector<std::pair<ULONG, IPTR>>{{20, 0}, {10, 0}, {166, 4}, {54, 2}, {44, 0}}));
}

TEST_F(EventHook, KeyPathsAndTheBusyFlagComesBackAsItWas) {
    struct Case {
        const char *what;
        UWORD code, qual;
        WORD objectMode;
        const char *callee;   // the call the path makes
    } cases[] = {
        {"F5", 0x54, 0, 0, "ctm_HandleFunctionKey"},
        {"a Control shortcut", 0x33, IEQUALIFIER_CONTROL, 0, "ctrl_key"},
        {"Del in object mode", 0x46, 0, 1, "gob_app_ActiveSettingsKind"},
        {"a letter leaves object mode", 0x20, 0, 1, "gob_app_DeselectAll"},
        {"Alt released", 0xE4, 0, 0, "ms_setmouse"},
    };
    for (const Case &c : cases) {
        for (UBYTE busy : {UBYTE(0), UBYTE(0x81)}) {
            SCOPED_TRACE(c.what);
            Calls().Clear();
            ad_->ad_Busy = busy;
            ad_->ad_ObjectMode = c.objectMode;
            ad_->ad_CtrlHeld = 0;
            Event(IDCMP_RAWKEY, c.code, c.qual);
            EXPECT_EQ(ad_->ad_Busy, busy);
            EXPECT_EQ(Calls().Count(c.callee), 1u);
        }
    }
    Calls().Clear();
    Event(IDCMP_RAWKEY, 0x54, 0);
    ASSERT_EQ(Calls().Count("ctm_HandleFunctionKey"), 1u);
    EXPECT_EQ(LONG(Calls().Of("ctm_HandleFunctionKey")[0].args[1]), 4);   // F5 is key 4
    EXPECT_EQ(ad_->ad_ObjectMode, 0);
    // Control is held until its release
    Event(IDCMP_RAWKEY, 0x63, IEQUALIFIER_CONTROL);
    EXPECT_EQ(ad_->ad_CtrlHeld, 1);
    Event(IDCMP_RAWKEY, 0xE3, 0);
    EXPECT_EQ(ad_->ad_CtrlHeld, 0);
}

TEST_F(EventHook, AHandlerThatTakesTheEventKeepsItFromTheWindow) {
    ad_->ad_Handlers = hl_NewList(&wc_);
    struct WinHandler *h = hl_AllocHandler(&wc_);
    h->wh_Func = [](struct WinHandler *, struct WinHandlerMsg *m) -> LONG { return m->wm_Event ? 1 : 0; };
    hl_AddHandler(ad_->ad_Handlers, h);
    struct IntuiMessage im = {};
    im.Class = IDCMP_RAWKEY;
    im.Code = 0x54;
    struct WinEvent ev = {WEV_IDCMP, &im, nullptr, 0};
    EXPECT_EQ(ctm_EventHook(nullptr, &wc_, &ev), 1);
    EXPECT_EQ(Calls().Count("ctm_HandleFunctionKey"), 0u);
    hl_FreeHandler(&wc_, h);
}

TEST_F(EventHook, AttentionDrainsFirstThenClosesTheModelessSlots) {
    for (struct ModelessSlot &s : ad_->ad_Modeless) InitModelessSlot(&s);
    ULONG during = 0;
    onCommand_ = [&](const CommandMsg &) { during = wc_.wc_Attention; };
    cmd_Defer(&wc_, 10, 0, 0, 0);
    wc_.wc_Attention |= ATTN_CLOSEMODELESS1 | ATTN_CLOSEMODELESS2 | ATTN_CLOSEMODELESS3 | 0x4;
    struct WinEvent ev = {WEV_ATTENTION, nullptr, nullptr, 0};
    EXPECT_EQ(ctm_EventHook(nullptr, &wc_, &ev), 1);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(during, ULONG(ATTN_CLOSEMODELESS1 | ATTN_CLOSEMODELESS2 | ATTN_CLOSEMODELESS3 | 0x4));
    EXPECT_EQ(wc_.wc_Attention, 0x4u);   // a flag of nobody's is left as it is
}

// A line of a te whose paragraph holds "hello world".
struct WordFixture {
    struct te te = {};
    struct TextPara para = {};
    struct TextLine line = {}, other = {};
    char text[12] = "hello world";
    WordFixture() {
        NewList(reinterpret_cast<struct List *>(&te.te_Lines));
        AddTail(reinterpret_cast<struct List *>(&te.te_Lines), reinterpret_cast<struct Node *>(&line));
        para.tpData.Data = reinterpret_cast<UBYTE *>(text);
        para.tpData.DataLength = 11;
        line.tlPara = &para;
        other.tlPara = &para;
    }
};

TEST_F(EventHook, WordCheck) {
    auto owned = std::make_unique<WordFixture>();   // the window keeps its address
    WordFixture &w = *owned;
    ad_->ad_CurTE = &w.te;
    struct Case {
        const char *what;
        bool otherLine;
        ULONG offset, length;
        const char *word;
        WORD valid;
    } cases[] = {
        {"the word is there", false, 6, 5, "world", 1},
        {"length 0", false, 6, 0, "", 0},
        {"a line no longer in the list", true, 6, 5, "world", 0},
        {"past the paragraph's characters", false, 8, 5, "rld", 0},
        {"the bytes changed", false, 6, 5, "worle", 0},
        {"longer than the word field", false, 0, 64, "hello world", 0},
    };
    for (const Case &c : cases) {
        struct SpellRequest r = {};
        r.sr_Doc = ad_.get();
        r.sr_Line = c.otherLine ? &w.other : &w.line;
        r.sr_Offset = c.offset;
        r.sr_Length = c.length;
        std::strncpy(r.sr_Word, c.word, sizeof r.sr_Word - 1);
        EXPECT_EQ(verify_data(&r), c.valid) << c.what;
    }
    ad_->ad_CurTE = nullptr;
}

TEST_F(EventHook, TheIPCTable) {
    auto owned = std::make_unique<WordFixture>();   // the window keeps its address
    WordFixture &w = *owned;
    ad_->ad_CurTE = &w.te;
    wc_.wc_IPCPort = CreateIPCPort(nullptr, 0, 0);
    struct MsgPort *reply = CreateMsgPort();
    ASSERT_TRUE(wc_.wc_IPCPort && reply);
    struct SpellRequest live = {};
    live.sr_Doc = ad_.get();
    live.sr_Line = &w.line;
    live.sr_Offset = 0;
    live.sr_Length = 5;
    std::strcpy(live.sr_Word, "hello");
    struct SpellRequest gone = live;
    gone.sr_Line = &w.other;
    struct Case {
        ULONG command;
        UQUAD a0, a1;
        QUAD res;   // after the reply (SendIPCMsg starts it at 0)
    } cases[] = {
        {IPCCMD_NOP, 0, 0, 0},
        {IPCCMD_SHUTDOWN, 1, 0, 1},   // CMD_CLOSE at once: the hook's answer
        {IPCCMD_RUNCOMMAND, 19, 7, 0},
        {IPCCMD_RUNCOMMAND, 330, 0, 0},
        {IPCCMD_RUNCOMMAND, UQUAD(-5), 0, 0},
        {IPCCMD_RUNCOMMAND, 0, 0, 0},
        {IPCCMD_SPELL_IS_ACT, UQUAD(IPTR(&live)), 0, 1},
        {IPCCMD_SPELL_IS_ACT, UQUAD(IPTR(&gone)), 0, 0},
        {0x4711, 0, 0, 1},
    };
    std::vector<struct qvIPCM *> sent;
    for (const Case &c : cases)
        sent.push_back(SendIPCMsg(&app_.sa_LaunchBlock, reply, wc_.wc_IPCPort, c.command, c.a0, c.a1, 0, 0));
    // a foreign message is replied unread
    struct Message foreign = {};
    foreign.mn_Node.ln_Name = const_cast<char *>("other");
    foreign.mn_ReplyPort = reply;
    PutMsg(wc_.wc_IPCPort, &foreign);
    EXPECT_EQ(ctm_HandleIPC(&wc_), 1);
    std::vector<struct Message *> back;
    while (struct Message *m = GetMsg(reply)) back.push_back(m);
    ASSERT_EQ(back.size(), sent.size() + 1);
    EXPECT_EQ(back.back(), &foreign);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i]->im_Res1, cases[i].res) << i;
        FreeIPCMsg(sent[i]);
    }
    EXPECT_EQ(Queued(), 1);   // queued, not run
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].command, ULONG(CMD_CLOSE));
    EXPECT_EQ(seen_[0].a1, 1u);
    EXPECT_EQ(Debug().Count("ctm_HandleIPC: command"), 2u);
    Attention();
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].command, 19u);
    EXPECT_EQ(seen_[1].a1, 7u);

    // a speller's reply: the request is freed with it; no mark while the background check is off
    struct MsgPort *speller = CreateMsgPort();
    auto *req = static_cast<struct SpellRequest *>(AllocVec(sizeof(struct SpellRequest), MEMF_CLEAR));
    *req = live;
    SendIPCMsg(&app_.sa_LaunchBlock, wc_.wc_IPCPort, speller, IPCCMD_SPELL_SPELL, UQUAD(IPTR(req)), 0, 0, 0);
    struct Message *asked = GetMsg(speller);
    ASSERT_NE(asked, nullptr);
    reinterpret_cast<struct qvIPCM *>(asked)->im_Res1 = 0;
    ReplyMsg(asked);
    ctm_HandleIPC(&wc_);
    EXPECT_EQ(Calls().Count("sp_set_spell_style"), 0u);
    EXPECT_EQ(w.line.tlSpellDirty, 0);
    DeleteMsgPort(speller);
    DeleteMsgPort(reply);
    ad_->ad_CurTE = nullptr;
}

// Command -1 runs a strip button's action only when it is one of the window's current strip set.
TEST_F(EventHook, AnActionFromAPaletteRunsOnlyWhenItIsTheWindowsOwn) {
    wc_.wc_IPCPort = CreateIPCPort(nullptr, 0, 0);
    struct MsgPort *reply = CreateMsgPort();
    ASSERT_TRUE(wc_.wc_IPCPort && reply);
    ButtonStripSet &set = ad_->ad_Prefs.dp_ButtonStrips;
    bst_DefaultStrips(&set);
    auto *strip = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(set.pl_List.mlh_Head)->ln_Name);
    auto *button = reinterpret_cast<struct StripButton *>(
        reinterpret_cast<struct Node *>(strip->bs_Buttons.pl_List.mlh_Head)->ln_Name);
    // An action of a set the window no longer has; a menu button's node holds only the first bytes of the record.
    struct StripButton stranger = {};
    std::memcpy(&stranger, button, SB_MENUBUTTONSIZE);
    Calls().Clear();
    struct qvIPCM *own = SendIPCMsg(&app_.sa_LaunchBlock, reply, wc_.wc_IPCPort, IPCCMD_RUNCOMMAND, UQUAD(-1),
                                    UQUAD(IPTR(&button->sb_Action)), 0, 0);
    struct qvIPCM *other = SendIPCMsg(&app_.sa_LaunchBlock, reply, wc_.wc_IPCPort, IPCCMD_RUNCOMMAND, UQUAD(-1),
                                      UQUAD(IPTR(&stranger.sb_Action)), 0, 0);
    ctm_HandleIPC(&wc_);
    ASSERT_EQ(Calls().Count("ctm_doMacro"), 1u);
    EXPECT_EQ(Calls().Of("ctm_doMacro")[0].args[1], IPTR(&button->sb_Action));
    // the button's command waits in the window's queue
    ASSERT_EQ(Queued(), 1);
    EXPECT_EQ(reinterpret_cast<struct DeferredCmd *>(ad_->DeferredCmdQueue.lh_Head->ln_Name)->dc_Msg.cm_Command,
              ULONG(button->sb_Action.ua_Command));
    EXPECT_EQ(Debug().Count("an action not of the window's strips refused"), 1u);
    while (GetMsg(reply)) {}
    FreeIPCMsg(own);
    FreeIPCMsg(other);
    bst_FreeStrips(&set);
    DeleteMsgPort(reply);
    DeleteIPCPort(wc_.wc_IPCPort);
    wc_.wc_IPCPort = nullptr;
}

TEST_F(EventHook, ARexxCommandWithoutTheMacroLibraryAnswers200AndFlashes) {
    struct Screen *screen = LockPubScreen(nullptr);
    ASSERT_NE(screen, nullptr);
    window_->WScreen = screen;
    const ULONG beeps = rt_BeepCount(screen);
    char name[] = "GETTEXT", args[] = "";
    struct WinEvent ev = {WEV_REXX, name, args, 0};
    EXPECT_EQ(ctm_EventHook(nullptr, &wc_, &ev), 200);
    EXPECT_EQ(rt_BeepCount(screen), beeps + 1);
    UnlockPubScreen(nullptr, screen);
}

// An ARexx command's sender flags reach the macro library's record, and the window holds them while the
// library runs (the command hook reads them there), then forgets them.
class EventHookMacros : public EventHook {
protected:
    void PrepareSysroot() override {
        const std::string link = ProgDir() + "/Libs/sbmacro.library";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(std::string(SB_PROGDIR) + "/Libs/rexxrecord.library", link);
    }
};

TEST_F(EventHookMacros, ARestrictedSendersFlagReachesTheRecordAndTheWindow) {
    std::strcpy(app_.sa_LibsPath, "PROGDIR:Libs/");
    char name[] = "GETTEXT", args[] = "";
    for (ULONG flags : {ULONG(REXXF_RESTRICTED), ULONG(0)}) {
        struct WinEvent ev = {WEV_REXX, name, args, flags};
        EXPECT_EQ(ctm_EventHook(nullptr, &wc_, &ev), flags ? 3 : 0) << flags;
        EXPECT_EQ(ad_->ad_SenderFlags, 0u);
    }
}

} // namespace

namespace {

// The save reminder on the interval ticks, with the clock frozen.
TEST_F(EventHook, TheSaveReminderAsksOnceAnIntervalAndTakesAZeroIntervalAsTheDefault) {
    struct te te = {};
    ad_->ad_CurTE = &te;
    const ULONG t0 = 1000000;
    rt_test::Clock::FreezeAt(t0);
    auto tick = [&](ULONG seconds) {
        struct IntuiMessage im = {};
        im.Class = IDCMP_INTUITICKS;
        im.Seconds = seconds;
        ctm_DoEvent(&wc_, &im);
    };
    struct Case {
        const char *what;
        UWORD options;
        WORD status, interval;
        UBYTE silent;
        ULONG at;         // seconds after the change of the tick
        size_t asked, saves;
    } cases[] = {
        {"before the interval", DOCOPT_AUTOSAVE, DOCSTATUS_MODIFIED, 300, 0, 299, 0, 0},
        {"at the interval: asked, Cancel", DOCOPT_AUTOSAVE, DOCSTATUS_MODIFIED, 300, 0, 300, 1, 0},
        {"silent: saved without asking", DOCOPT_AUTOSAVE, DOCSTATUS_MODIFIED, 300, 1, 300, 0, 1},
        {"a new document too", DOCOPT_AUTOSAVE, DOCSTATUS_NEW, 300, 1, 300, 0, 1},
        {"loaded and unchanged: never", DOCOPT_AUTOSAVE, DOCSTATUS_LOADED, 300, 1, 5000, 0, 0},
        {"reminder off", 0x11, DOCSTATUS_MODIFIED, 300, 1, 5000, 0, 0},
        {"interval 0 is 300: not at 1", DOCOPT_AUTOSAVE, DOCSTATUS_MODIFIED, 0, 1, 1, 0, 0},
        {"interval 0 is 300: at 300", DOCOPT_AUTOSAVE, DOCSTATUS_MODIFIED, 0, 1, 300, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Calls().Clear();
        FreeNodeList(&ad_->DeferredCmdQueue);
        ad_->ad_Prefs.dp_DocPrefs.dp_Options = c.options;
        ad_->ad_Prefs.dp_DocPrefs.dp_AutoSave = c.interval;
        ad_->ad_Prefs.dp_DocPrefs.dp_NoWarn = c.silent;
        ad_->ad_DocStatus = c.status;
        ad_->ad_FirstChangeTime = t0 - c.at;
        if (c.asked) {
            struct rt_ReqAnswer cancel {};
            cancel.ra_Kind = RQK_EASY;
            cancel.ra_Button = 1;   // "Cancel"
            rt_ReqScriptPush(&cancel);
        }
        tick(t0);
        EXPECT_EQ(Calls().Count("rq_EasyRequest"), c.asked);
        EXPECT_EQ(Queued(), LONG(c.saves));
        if (c.saves) {
            EXPECT_EQ(reinterpret_cast<struct DeferredCmd *>(ad_->DeferredCmdQueue.lh_Head->ln_Name)->dc_Msg.cm_Command,
                      ULONG(CMD_SAVE));
        }
        // a reminder starts the next interval at the current time
        EXPECT_EQ(ad_->ad_FirstChangeTime, c.asked || c.saves ? t0 : t0 - c.at);
    }
    // a document read with content left out: asked even when silent, Cancel saves nothing
    Calls().Clear();
    FreeNodeList(&ad_->DeferredCmdQueue);
    ad_->ad_Prefs.dp_DocPrefs.dp_Options = DOCOPT_AUTOSAVE;
    ad_->ad_Prefs.dp_DocPrefs.dp_NoWarn = 1;
    ad_->ad_DocStatus = DOCSTATUS_MODIFIED;
    ad_->ad_FirstChangeTime = t0 - 300;
    ad_->ad_PartlyRead = 1;
    struct rt_ReqAnswer cancel {};
    cancel.ra_Kind = RQK_EASY;
    cancel.ra_Button = 1;
    rt_ReqScriptPush(&cancel);
    tick(t0);
    EXPECT_EQ(Calls().Count("rq_EasyRequest"), 1u);
    EXPECT_EQ(Queued(), 0);
    ad_->ad_PartlyRead = 0;
    // busy: no tick work at all
    ad_->ad_Busy = ADBUSY_BUSY;
    ad_->ad_FirstChangeTime = 0;
    Calls().Clear();
    tick(t0);
    EXPECT_EQ(Calls().Count("bar_UpdateStatus"), 0u);
    ad_->ad_Busy = 0;
    ad_->ad_CurTE = nullptr;
    rt_test::Clock::Thaw();
}

} // namespace

namespace {

// The speller's replies: a word still in the text is marked (misspelt: the line's flag set too); answers that
// failed, come while the background check is off, or find the word changed mark nothing. The request goes
// with every reply (ASan shows a leak otherwise).
TEST_F(EventHook, SpellerRepliesMarkOnlyWordsStillThere) {
    WordFixture w;
    w.te.te_RedrawLock = 1;   // the band's redraw is the text engine's; here it is held back
    ad_->ad_CurTE = &w.te;
    wc_.wc_IPCPort = CreateIPCPort(nullptr, 0, 0);
    struct MsgPort *speller = CreateMsgPort();
    struct Case {
        const char *what;
        UWORD active;
        QUAD answer;
        const char *word;
        size_t marked;
        WORD dirty;
    } cases[] = {
        {"misspelt", 1, 0, "hello", 1, 1},
        {"correct", 1, 1, "hello", 1, 0},
        {"the check failed", 1, -1, "hello", 0, 0},
        {"checking is off", 0, 0, "hello", 0, 0},
        {"the word changed", 1, 0, "help!", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Calls().Clear();
        w.line.tlSpellDirty = 0;
        shared_->spell_active = c.active;
        auto *req = static_cast<struct SpellRequest *>(AllocVec(sizeof(struct SpellRequest), MEMF_CLEAR));
        req->sr_Doc = ad_.get();
        req->sr_Line = &w.line;
        req->sr_Length = 5;
        std::strcpy(req->sr_Word, c.word);
        SendIPCMsg(&app_.sa_LaunchBlock, wc_.wc_IPCPort, speller, IPCCMD_SPELL_SPELL, UQUAD(IPTR(req)), 0, 0, 0);
        struct Message *asked = GetMsg(speller);
        ASSERT_NE(asked, nullptr);
        reinterpret_cast<struct qvIPCM *>(asked)->im_Res1 = c.answer;
        ReplyMsg(asked);
        ctm_HandleIPC(&wc_);
        EXPECT_EQ(Calls().Count("sp_set_spell_style"), c.marked);
        EXPECT_EQ(w.line.tlSpellDirty, c.dirty);
    }
    DeleteMsgPort(speller);
    ad_->ad_CurTE = nullptr;
}

} // namespace
