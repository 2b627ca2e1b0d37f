// User macros on a window with its dispatcher: which entry a mode finds and what it queues, scripts and lines
// through the ARexx host (seen through the shell's slot) with the restricted rule for document entries, the
// three error requesters, the remembered ARexx line, the ARexx error report and the memory message.
#include "edit_fixture.h"
#include "../../fileio/tests/clipbytes.h"

#include "app/dispatch.h"
#include "app/loc.h"
#include "app/macros.h"
#include "app/shared.h"
#include "fileio/filereq.h"
#include "gui/strips.h"
#include "plat/dos.h"
#include "plat/library.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace txt_test;

namespace {

// What reached the ARexx host: the shell's SendARexxCommand slot replaced for the test.
struct Sent {
    std::string text;
    ULONG flags;
};
std::vector<Sent> g_sent;
BOOL g_hostAnswer = TRUE;
BOOL RecordSend(struct ARexxHost *, CONST_STRPTR text, ULONG flags, struct QvShellBase *) {
    g_sent.push_back({text ? reinterpret_cast<const char *>(text) : "", flags});
    return g_hostAnswer;
}

struct Queued {
    ULONG cmd;
    IPTR a1, a2, a3;
};

} // namespace

class Macros : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        InitSemaphore(&app_.sa_Lock);
        shared_ = std::make_unique<AppShared>();
        std::memset(shared_.get(), 0, sizeof(AppShared));
        NewList(reinterpret_cast<struct List *>(&shared_->as_Prefs.as_MacroPrefs.pl_List));
        NewList(reinterpret_cast<struct List *>(&shared_->as_Prefs.as_ButtonStrips.pl_List));
        app_.sa_Shared = shared_.get();
        wc_.wc_App = &app_;
        wc_.wc_RexxHost = reinterpret_cast<APTR>(IPTR(0x1000));   // never followed: the slot is replaced
        loc_OpenCatalogs(shared_.get(), nullptr);
        ad_->ad_CmdHook.h_Entry = rt_HookEntry;
        ad_->ad_CmdHook.h_SubEntry = cmd_Dispatch;
        NewList(&ad_->DeferredCmdQueue);
        NewList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_MacroPrefs.pl_List));
        NewList(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_ButtonStrips.pl_List));
        g_sent.clear();
        g_hostAnswer = TRUE;
        oldSend_ = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(391), RT_LIBFUNC(RecordSend));
        entries_.reserve(32);
        nodes_.reserve(32);
    }
    void TearDown() override {
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(391), oldSend_);
        freq_FreeAslRequest(&wc_);   // the window's teardown frees the file requester it made
        rt_ReqScriptClear();
        FreeNodeList(&ad_->DeferredCmdQueue);
        loc_CloseCatalogs(shared_.get());
        EditFixture::TearDown();
    }

    // An entry at the end of a list; the node is the test's (its ln_Type carries the document mark).
    struct UserMenuEntry *Add(struct MinList *list, UBYTE kind, WORD command, WORD slot, const std::string &text,
                              UBYTE type = 0) {
        entries_.push_back(std::make_unique<UserMenuEntry>());
        struct UserMenuEntry *e = entries_.back().get();
        std::memset(e, 0, sizeof *e);
        e->ume_Kind = kind;
        e->ume_Command = command;
        e->ume_KeySlot = slot;
        std::memcpy(e->ume_Data, text.data(), std::min(text.size(), sizeof e->ume_Data));
        nodes_.push_back(std::make_unique<struct Node>());
        struct Node *n = nodes_.back().get();
        std::memset(n, 0, sizeof *n);
        n->ln_Name = reinterpret_cast<char *>(e);
        n->ln_Type = type;
        AddTail(reinterpret_cast<struct List *>(list), n);
        return e;
    }
    struct UserMenuEntry *Own(UBYTE kind, WORD command, WORD slot, const std::string &text, UBYTE type = 0) {
        return Add(&ad_->ad_Prefs.dp_MacroPrefs.pl_List, kind, command, slot, text, type);
    }

    std::vector<Queued> Queue() {
        std::vector<Queued> v;
        for (struct Node *n = ad_->DeferredCmdQueue.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto *d = reinterpret_cast<struct DeferredCmd *>(n->ln_Name);
            v.push_back({d->dc_Msg.cm_Command, d->dc_Msg.cm_Arg1, d->dc_Msg.cm_Arg2, d->dc_Msg.cm_Arg3});
        }
        return v;
    }
    void Drain() {
        wc_.wc_Attention &= ~ULONG(ATTN_DEFERREDCMD);
        cmd_DrainQueue(&wc_, ad_);
    }
    // The next easy requester must show exactly this body; OK ends it.
    static void Expect(const std::string &body, LONG button = 0) {
        struct rt_ReqAnswer a {};
        a.ra_Kind = RQK_EASY;
        std::strncpy(a.ra_Match, body.c_str(), sizeof a.ra_Match - 1);
        a.ra_Button = button;
        rt_ReqScriptPush(&a);
    }
    static void Cancel(ULONG kind, const char *title) {
        struct rt_ReqAnswer a {};
        a.ra_Kind = kind;
        std::strncpy(a.ra_Match, title, sizeof a.ra_Match - 1);
        a.ra_Button = -1;
        rt_ReqScriptPush(&a);
    }
    size_t Beeps() { return Debug().Count("intuition: DisplayBeep"); }

    // A file in T:, by its platform path.
    static std::string File(const std::string &name) {
        const std::string path = "T:" + name;
        const BPTR f = Open(path.c_str(), MODE_NEWFILE);
        EXPECT_NE(f, 0u) << path;
        if (f) {
            Write(f, "say 1\n", 6);
            Close(f);
        }
        return path;
    }

    // A text clip in T: holding the paragraph `text`, and a text to insert it into, its caret at the end.
    std::string ClipFile(const std::string &name, const std::string &text) {
        const std::string path = "T:" + name, bytes = clip_test::ownClip({text});
        const BPTR f = Open(path.c_str(), MODE_NEWFILE);
        EXPECT_NE(f, 0u) << path;
        if (f) {
            Write(f, bytes.data(), LONG(bytes.size()));
            Close(f);
        }
        if (!te_) {
            Prepare();
            ad_->ad_CurTE = te_;
            AddText(te_, "in:");
            Layout();
            Caret(0, 3);
        }
        return path;
    }

    struct ShellApp app_ {};
    std::unique_ptr<AppShared> shared_;
    std::vector<std::unique_ptr<UserMenuEntry>> entries_;
    std::vector<std::unique_ptr<struct Node>> nodes_;
    APTR oldSend_ = nullptr;
};

// Which entry a mode runs and what an entry queues: its command with zero arguments, one 305 with its style
// record, nothing for a command outside the table or an unknown kind.
TEST_F(Macros, EntriesQueueTheirCommandOrStyle) {
    struct UserMenuEntry *save = Own(UME_COMMAND, CMD_SAVE, 4, "Save");
    struct UserMenuEntry *style = Own(UME_STYLE, -1, -1, "");
    Own(UME_COMMAND, CMD_USERMENUITEM, 7, "");
    Own(UME_COMMAND, 400, 9, "");
    Own(7, 5, 10, "");
    Own(UME_COMMAND, -1, 79, "");
    struct Case {
        LONG mode, selector, index;
        APTR entry;
        std::vector<ULONG> queued;   // command numbers
    } const cases[] = {
        {MACRO_USERMENU, 0, 2, nullptr, {CMD_SAVE}},           // position index - 2: the first entry
        {MACRO_USERMENU, 1, 5, nullptr, {CMD_SAVE}},           // key slot index - 1
        {MACRO_USERMENU, 0, 3, nullptr, {CMD_APPLYSTYLERECORD}},
        {MACRO_USERMENU, 0, 4, nullptr, {CMD_USERMENUITEM}},
        {MACRO_USERMENU, 0, 5, nullptr, {}},                   // command 400
        {MACRO_USERMENU, 0, 6, nullptr, {}},                   // an unknown kind
        {MACRO_USERMENU, 1, 80, nullptr, {}},                  // the entry with command -1
        {MACRO_USERMENU, 0, 8, nullptr, {}},                   // beyond the list
        {MACRO_USERMENU, 0, 1, nullptr, {}},                   // position -1
        {MACRO_USERMENU, 0, 0, nullptr, {}},                   // what CMD_USERMENUITEM's a1 of 0 finds
        {MACRO_USERMENU, 1, 81, nullptr, {}},                  // slot 80 is no key
        {MACRO_USERMENU, 1, 0, nullptr, {}},                   // slot -1 is "no key", never a match
        {MACRO_USERMENU, 2, 2, nullptr, {}},
        {MACRO_ENTRY, -1, -1, save, {CMD_SAVE}},
        {MACRO_ENTRY, -1, -1, nullptr, {}},
        {9, 0, 2, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " selector " << c.selector << " index " << c.index);
        FreeNodeList(&ad_->DeferredCmdQueue);
        ctm_doMacro(&wc_, c.entry, c.mode, c.selector, c.index);
        auto q = Queue();
        ASSERT_EQ(q.size(), c.queued.size());
        for (size_t i = 0; i < q.size(); ++i) {
            EXPECT_EQ(q[i].cmd, c.queued[i]);
            // the style record is a plain word into the entry; every other argument is 0
            EXPECT_EQ(q[i].a1, q[i].cmd == CMD_APPLYSTYLERECORD ? IPTR(style->ume_Data) : 0u);
            EXPECT_EQ(q[i].a2, 0u);
            EXPECT_EQ(q[i].a3, 0u);
        }
    }
    EXPECT_TRUE(g_sent.empty());
}

// A 166 entry runs as CMD_USERMENUITEM with 0, which finds no entry: it never queues itself again. The
// commands whose first argument is a string or an index answer their refusal with the zeros an entry sends.
TEST_F(Macros, CommandEntriesRunThroughTheDispatcherWithZeros) {
    for (ULONG cmd : {ULONG(CMD_USERMENUITEM), ULONG(CMD_DELETEFILE), ULONG(CMD_ADDINDEXENTRY),
                      ULONG(CMD_DELETEINDEXENTRY), ULONG(309), ULONG(310)})
        Own(UME_COMMAND, WORD(cmd), -1, "");
    for (LONG i = 0; i < 6; ++i) ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, i + 2);
    ASSERT_EQ(Queue().size(), 6u);
    Calls().Clear();
    Cancel(RQK_FILE, "Delete File");   // 11 asks for the file
    Drain();
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Calls().Count("cmd_Dispatch"), 6u);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Check(), 0);
}

// Scripts and lines reach the host with the right flag; a missing file, a host that refuses and a clip that is
// not there each end in their requester with a beep.
TEST_F(Macros, ScriptsLinesAndClipsAndTheirErrors) {
    const std::string script = File("a.rexx"), clip = ClipFile("clip.txt", "clip");
    Own(UME_SCRIPT, -1, -1, script);
    Own(UME_SCRIPT, -1, -1, "T:missing.rexx");
    Own(UME_REXXLINE, -1, -1, "say 'hi'");
    Own(UME_TEXTCLIP, -1, -1, clip);
    Own(UME_TEXTCLIP, -1, -1, "T:gone.txt");
    ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, 2);
    ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, 4);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[0].text, script);
    EXPECT_EQ(g_sent[0].flags, 0u);
    EXPECT_EQ(g_sent[1].text, "say 'hi'");
    EXPECT_EQ(g_sent[1].flags, ULONG(REXXF_COMMANDLINE));
    ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, 5);
    EXPECT_EQ(Texts(), std::vector<std::string>{"in:clip"});
    // the same kind of entry on a function key
    Own(UME_TEXTCLIP, -1, 12, ClipFile("key.clip", "key"));
    ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 1, 13);
    EXPECT_EQ(Texts(), std::vector<std::string>{"in:clipkey"});

    struct Case {
        LONG index;
        BOOL host;
        const char *body;
    } const cases[] = {
        {3, TRUE, "Could not locate the ARexx macro file."},
        {6, TRUE, "Could not locate the Text Clip file."},
        {2, FALSE, "Could not start ARexx macro."},
        {4, FALSE, "Could not start ARexx macro."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        g_hostAnswer = c.host;
        const size_t beeps = Beeps();
        Expect(c.body);
        ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, c.index);
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
        EXPECT_EQ(Beeps(), beeps + 1);
    }
}

// An entry a document brought runs restricted, unless it is one of the user's own or a script of the macro
// drawer; its clips come only from the text-clip drawer.
TEST_F(Macros, DocumentEntriesRunRestrictedUnlessTheyAreTheUsersOwn) {
    const BPTR made = CreateDir("T:macros");
    ASSERT_NE(made, 0u);
    UnLock(made);
    const std::string inside = File("macros/in.rexx"), outside = File("out.rexx"), clip = ClipFile("c.txt", "c");
    shared_->as_MacroDrawer = Lock("T:macros", SHARED_LOCK);
    ASSERT_NE(shared_->as_MacroDrawer, 0u);
    Add(&shared_->as_Prefs.as_MacroPrefs.pl_List, UME_REXXLINE, -1, -1, "say mine");
    Own(UME_SCRIPT, -1, -1, outside, UME_FROMDOCUMENT);     // 2
    Own(UME_SCRIPT, -1, -1, inside, UME_FROMDOCUMENT);      // 3
    Own(UME_REXXLINE, -1, -1, "say theirs", UME_FROMDOCUMENT);
    Own(UME_REXXLINE, -1, -1, "say mine", UME_FROMDOCUMENT);
    Own(UME_SCRIPT, -1, -1, outside);                       // 6: the user's own entry
    Own(UME_TEXTCLIP, -1, -1, clip, UME_FROMDOCUMENT);      // 7
    for (LONG i = 2; i <= 6; ++i) ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, i);
    ASSERT_EQ(g_sent.size(), 5u);
    EXPECT_EQ(g_sent[0].flags, ULONG(REXXF_RESTRICTED));
    EXPECT_EQ(g_sent[1].flags, 0u);
    EXPECT_EQ(g_sent[2].flags, ULONG(REXXF_COMMANDLINE | REXXF_RESTRICTED));
    EXPECT_EQ(g_sent[3].flags, ULONG(REXXF_COMMANDLINE));
    EXPECT_EQ(g_sent[4].flags, 0u);

    // a strip button the document brought, reached as a given entry
    ButtonStripSet &set = ad_->ad_Prefs.dp_ButtonStrips;
    struct ButtonStrip strip {};
    NewList(reinterpret_cast<struct List *>(&strip.bs_Buttons.pl_List));
    struct StripButton button {};
    button.sb_Action.ua_Kind = UA_AREXXCMD;
    std::strcpy(reinterpret_cast<char *>(button.sb_Action.ua_Data), "say button");
    struct Node stripNode {}, buttonNode {};
    stripNode.ln_Name = reinterpret_cast<char *>(&strip);
    buttonNode.ln_Name = reinterpret_cast<char *>(&button);
    buttonNode.ln_Type = UME_FROMDOCUMENT;
    AddTail(reinterpret_cast<struct List *>(&set.pl_List), &stripNode);
    AddTail(reinterpret_cast<struct List *>(&strip.bs_Buttons.pl_List), &buttonNode);
    ctm_doMacro(&wc_, &button.sb_Action, MACRO_ENTRY, -1, -1);
    ASSERT_EQ(g_sent.size(), 6u);
    EXPECT_EQ(g_sent[5].flags, ULONG(REXXF_COMMANDLINE | REXXF_RESTRICTED));
    NewList(reinterpret_cast<struct List *>(&set.pl_List));

    // the clip is outside the text-clip drawer (there is none): refused as missing
    Expect("Could not locate the Text Clip file.");
    ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, 7);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Texts(), std::vector<std::string>{"in:"});
    shared_->as_TextClipDrawer = Lock("T:", SHARED_LOCK);
    ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, 7);
    EXPECT_EQ(Texts(), std::vector<std::string>{"in:c"});
    UnLock(shared_->as_TextClipDrawer);
    UnLock(shared_->as_MacroDrawer);
}

// The typed line: Cancel keeps the remembered one and runs nothing; OK runs the line and makes it the preset.
TEST_F(Macros, TheTypedLineBecomesTheNextPreset) {
    auto script = [](const std::string &steps) {
        ASSERT_TRUE(rt_ReqScriptLoad(("answer modal \"Do String Command\"\n" + steps + "end\n").c_str()));
    };
    script("  set 3 \"say 1\"\n  press ok\n");
    ctm_doMacro(&wc_, nullptr, MACRO_ASKLINE, -1, 1);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].text, "say 1");
    EXPECT_EQ(g_sent[0].flags, ULONG(REXXF_COMMANDLINE));
    EXPECT_STREQ(ctm_LastRexxLine(&wc_), "say 1");
    script("  set 3 \"say 2\"\n  press cancel\n");
    ctm_doMacro(&wc_, nullptr, MACRO_ASKLINE, -1, 1);
    EXPECT_EQ(g_sent.size(), 1u);
    EXPECT_STREQ(ctm_LastRexxLine(&wc_), "say 1");
    script("  press ok\n");   // the preset runs as it stands
    ctm_doMacro(&wc_, nullptr, MACRO_ASKLINE, -1, 1);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[1].text, "say 1");
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    // a cancelled file requester runs nothing
    Cancel(RQK_FILE, "Select ARexx Script");
    Cancel(RQK_FILE, "Select Text Clip");
    Calls().Clear();
    ctm_doMacro(&wc_, nullptr, MACRO_ASKSCRIPT, -1, 0);
    ctm_doMacro(&wc_, nullptr, MACRO_ASKCLIP, -1, 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(g_sent.size(), 2u);
}

// The shell's error call: two lines, the numbers after their labels, no beep; the memory message beeps.
TEST_F(Macros, TheArexxErrorReportAndTheMemoryMessage) {
    size_t beeps = Beeps();
    Expect("An ARexx error has occurred.\nError number: 10 Severity: 20");
    ctm_ReportArexxError(&wc_, 10, 20);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Beeps(), beeps);
    Expect("An ARexx error has occurred.\nError number: -2147483648 Severity: 2147483647");
    ctm_ReportArexxError(&wc_, LONG(0x80000000u), 0x7FFFFFFF);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    Expect("Not enough memory!");
    ctm_NotEnufMemMsg(&wc_);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Beeps(), beeps + 1);
}

// Insert Text File (326) through the dispatcher: the chosen file goes in as plain text under the ASCII
// settings, after the caret; Cancel changes nothing.
TEST_F(Macros, InsertTextFileTakesAPlainFile) {
    ClipFile("unused.clip", "x");
    const BPTR f = Open("T:plain.txt", MODE_NEWFILE);
    ASSERT_NE(f, 0u);
    Write(f, "one\ntwo\tend", 11);
    Close(f);
    ad_->ad_Prefs.dp_AsciiPrefs.ap_NewLinePara = 1;
    Own(UME_COMMAND, CMD_INSERTTEXTFILE, -1, "");
    const std::string before = Dump();
    Cancel(RQK_FILE, "Select Text Clip");
    ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, 2);
    Drain();
    EXPECT_EQ(Dump(), before);
    ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Select Text Clip\"\n  file \"T:plain.txt\"\nend\n"));
    ctm_doMacro(&wc_, nullptr, MACRO_USERMENU, 0, 2);
    Drain();
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"in:one", "two\tend"}));
    EXPECT_EQ(CaretPara(), 1);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 7);
    EXPECT_EQ(Check(), 0);
}
