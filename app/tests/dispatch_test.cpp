// The command dispatcher on a text edit with its window data: the frame around every command, the cell
// bracket, the attribute, paragraph and cursor commands, Go to Page, the palette notices and the argument
// checks. Calls into modules not built yet are seen on the call log.
#include "edit_fixture.h"

#include "objects/rcontext.h"
#include "app/attrcmds.h"
#include "app/dispatch.h"
#include "app/pens.h"
#include "app/winproc.h"
#include "fileio/filereq.h"
#include "gui/strip.h"
#include "gui/toolwin.h"
#include "text/tcmove.h"
#include "text/teda.h"
#include "sections/sections.h"
#include "plat/reqscript.h"

#include <cstring>

using namespace txt_test;

namespace {

int g_steps;   // UM_CREATE of the step the tests open first
IPTR OldStepHook(struct Hook *, APTR, APTR msg) {
    if (static_cast<struct UndoMsg *>(msg)->um_Id == UM_CREATE) ++g_steps;
    return 1;
}

// the second text edit a test's cell bracket makes current
struct BracketLog {
    struct te *cell = nullptr;
    int enters = 0, leaves = 0, depth = 0;
};
BracketLog g_bracket;
void Enter(struct CTAppData *ad, struct te **te, struct te **saved) {
    ++g_bracket.enters;
    ++g_bracket.depth;
    *saved = ad->ad_CurTE;
    *te = g_bracket.cell;
    ad->ad_CurTE = g_bracket.cell;
}
void Leave(struct CTAppData *ad, struct te *te, struct te *saved) {
    ++g_bracket.leaves;
    --g_bracket.depth;
    if (te) ad->ad_CurTE = saved;
}
const struct CmdCellBracket kCellBracket = {Enter, Leave};

WORD g_closeAnswer;
WORD CloseFn(struct WinContext *) { return g_closeAnswer; }

IPTR str(const char *s) { return IPTR(s); }

} // namespace

class Dispatch : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        und_Init(&wc_, ad_);
        ad_->ad_CmdHook.h_Entry = rt_HookEntry;
        ad_->ad_CmdHook.h_SubEntry = cmd_Dispatch;
        NewList(&ad_->DeferredCmdQueue);
        ad_->ad_DocFontCount = 1;
        g_bracket = BracketLog();
        Text();
    }
    void TearDown() override {
        cmd_SetCellBracket(nullptr);
        und_Free(ad_, 0);
        ctm_FreePens(&wc_, ad_);
        gob_app_FreeRenderContext(&wc_, ad_);   // made by a relayout's resolution
        bst_FreeStrip(&wc_, ad_);
        freq_FreeAslRequest(&wc_);
        sect_Delete(ad_, SECTDEL_ALL, nullptr);   // a cleared document's new main section
        if (ad_->ad_IndexLists[0].pl_List.mlh_Head) FreeNodeList(reinterpret_cast<struct List *>(&ad_->ad_IndexLists[0].pl_List));
        for (struct PrefList &l : ad_->ad_GuideLists)   // the guides command 324 added
            if (l.pl_List.mlh_Head) FreeNodeList(reinterpret_cast<struct List *>(&l.pl_List));
        EditFixture::TearDown();
    }
    // a fresh text edit, current in the window: "hello world", "second", "third line"
    void Text() {
        Prepare();
        ad_->ad_CurTE = te_;
        AddText(te_, "hello world");
        AddText(te_, "second");
        AddText(te_, "third line");
        Layout();
        Caret(0, 2);
    }
    LONG Run(ULONG cmd, IPTR a1 = 0, IPTR a2 = 0, IPTR a3 = 0) { return cmd_RunNow(&wc_, cmd, a1, a2, a3); }
    // every requester a command shows is answered Cancel
    static void CancelEveryRequester() {
        struct rt_ReqAnswer cancel = {};
        cancel.ra_Kind = RQK_ANY;
        cancel.ra_Button = -1;
        for (int i = 0; i < 4; ++i) rt_ReqScriptPush(&cancel);
    }
    void OpenOldStep() { ASSERT_EQ(und_Begin(ad_, UA_TYPING, OldStepHook, 0, nullptr), 2); }
    WORD Action() const { return ad_->ad_Undo.uc_Action; }
    std::vector<std::vector<IPTR>> Notices() {
        std::vector<std::vector<IPTR>> v;
        for (auto &c : Calls().Of("tw_SendToolCmd")) v.push_back({c.args[0], c.args[1], c.args[2]});
        return v;
    }
};

// Every number, with no arguments, at an insertion point and over a selection, after a typing step was opened:
// nothing breaks, the busy flag is as before, the pointer is forgotten, and the undo step is as the command's
// undo kind says.
TEST_F(Dispatch, EveryCommandKeepsTheFrame) {
    std::vector<ULONG> numbers;
    for (ULONG n = 0; n < CMD_COUNT; ++n) numbers.push_back(n);
    numbers.push_back(CMD_COUNT);
    numbers.push_back(0xFFFFFFFFu);
    // the section settings dialog (42), even cancelled, gives the current section's settings to its type's
    // defaults, which a new section of the type (50) is made with: each command starts from the same defaults
    const struct SectPrefs defaults = ad_->ad_Prefs.dp_SectPrefs;
    for (int select = 0; select < 2; ++select) {
        for (ULONG n : numbers) {
            SCOPED_TRACE(testing::Message() << "command " << n << (select ? " over a selection" : " at the caret"));
            ad_->ad_Prefs.dp_SectPrefs = defaults;
            Text();
            if (select) Select(0, 1, 1, 3);
            OpenOldStep();
            ad_->ad_Busy = 0x80;
            ad_->ad_PointerShape = 7;
            ad_->ad_ObjectMode = 0;
            CancelEveryRequester();
            const LONG r = Run(n);
            rt_ReqScriptClear();
            EXPECT_EQ(ad_->ad_Busy, 0x80);
            EXPECT_EQ(ad_->ad_PointerShape, -1);
            EXPECT_EQ(Check(), 0);
            if (n >= CMD_COUNT) {
                EXPECT_EQ(r, 0);
                EXPECT_EQ(Action(), UA_TYPING);
                continue;
            }
            const UWORD kind = CommandDescTable[n].cd_UndoKind;
            if (kind == UNDOKIND_NONE) EXPECT_EQ(Action(), UA_NONE);
            else if (kind == UNDOKIND_KEEP) EXPECT_EQ(Action(), UA_TYPING);
            else if (r == 0) EXPECT_EQ(Action(), UA_NONE);
            else EXPECT_TRUE(Action() == WORD(kind) || Action() == UA_TYPING) << Action();
            und_Begin(ad_, UA_NONE, nullptr, 0, nullptr);
        }
    }
}

// A window whose document has no text edit yet takes every command without harm.
TEST_F(Dispatch, EveryCommandWithoutATextEdit) {
    ad_->ad_CurTE = nullptr;
    ad_->ad_CurSection = nullptr;
    for (ULONG n = 0; n < CMD_COUNT; ++n) {
        SCOPED_TRACE(n);
        ad_->ad_Busy = 0;
        CancelEveryRequester();
        Run(n);
        rt_ReqScriptClear();
        EXPECT_EQ(ad_->ad_Busy, 0);
    }
}

TEST_F(Dispatch, QuitWithoutAnApplicationAndCloseByItsFunction) {
    EXPECT_EQ(Run(CMD_QUIT, 0, 0), 0);   // no application to broadcast to: nothing sent
    g_closeAnswer = 0;
    wc_.wc_CloseFn = CloseFn;
    EXPECT_EQ(Run(CMD_CLOSE, 1, 1), 0);
    EXPECT_EQ(UWORD(wc_.wc_GUI.wc_CloseCode), 0x8001);
    EXPECT_EQ(wc_.wc_GUI.wc_EndLoop, 0);
    g_closeAnswer = 1;
    EXPECT_EQ(Run(CMD_CLOSE, 0x12345, 0), 1);
    EXPECT_EQ(UWORD(wc_.wc_GUI.wc_CloseCode), 0x2345);
    EXPECT_EQ(wc_.wc_GUI.wc_EndLoop, 1);
}

// While a restricted sender's command runs (a document's script), the hook itself refuses the files, the
// clipboard and the end of the window; for the user's own scripts the same commands run. Other commands run
// for both.
TEST_F(Dispatch, ARestrictedSenderIsRefusedFilesTheClipboardAndTheEnd) {
    g_closeAnswer = 1;
    wc_.wc_CloseFn = CloseFn;
    for (ULONG sender : {ULONG(REXXF_RESTRICTED), ULONG(0)}) {
        const bool restricted = sender != 0;
        SCOPED_TRACE(restricted ? "restricted" : "the user's own");
        Text();
        Select(0, 0, 0, 6);
        ad_->ad_SenderFlags = sender;
        Debug().Clear();
        if (restricted) {   // the selection stays in the text (the clipboard itself is not here to test)
            EXPECT_EQ(Run(CMD_CUT), 0);
            EXPECT_EQ(Texts()[0], "hello world");
        }
        CancelEveryRequester();
        Run(CMD_OPEN);
        rt_ReqScriptClear();
        EXPECT_EQ(Debug().Contains("[REQ]"), !restricted);   // the file requester is never shown
        wc_.wc_GUI.wc_EndLoop = 0;
        EXPECT_EQ(Run(CMD_CLOSE, 0x12345, 0), restricted ? 0 : 1);
        EXPECT_EQ(wc_.wc_GUI.wc_EndLoop, restricted ? 0 : 1);
        EXPECT_EQ(Debug().Count("refused for a restricted script"), restricted ? 3u : 0u);
        EXPECT_NE(Run(CMD_SELECTALL), 0);
        EXPECT_TRUE(TCM_SELECT == te_->te_CaretMode);
    }
    ad_->ad_SenderFlags = 0;
    wc_.wc_GUI.wc_EndLoop = 0;
}

// Bracketed commands act on the cell's text edit and end their undo step inside the bracket; the window's
// text edit is current again afterwards. Commands outside text never enter it.
TEST_F(Dispatch, CellBracket) {
    struct te *window = te_;
    struct te *cell = MakeTE();
    AddText(cell, "cell text");
    ASSERT_TRUE(tei_Relayout(cell));
    g_bracket.cell = cell;
    cmd_SetCellBracket(&kCellBracket);
    te_ = cell;
    Select(0, 0, 0, 4);
    te_ = window;
    const std::string windowText = Dump();
    te_ = cell;
    const std::string before = Dump();

    EXPECT_EQ(Run(CMD_SIZE14), 1);
    EXPECT_EQ(Runs(Paras(cell)[0]), "4:0/14 5:0");
    EXPECT_EQ(g_bracket.enters, 2);   // the handler, then the end of its step
    EXPECT_EQ(g_bracket.leaves, 2);
    EXPECT_EQ(ad_->ad_CurTE, window);
    EXPECT_EQ(Action(), UA_SIZE);
    EXPECT_EQ(Run(CMD_UNDO), 1);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(ad_->ad_CurTE, window);
    te_ = window;
    EXPECT_EQ(Dump(), windowText);

    g_bracket.enters = 0;
    for (ULONG n : {CMD_INSERTMERGEFIELD, CMD_UPDATEMERGEFIELD, CMD_SELECTDRAWTOOL, CMD_CLOSE, CMD_GROUP,
                    CMD_DOCCOLOR, CMD_ZOOM50})
        Run(n);
    EXPECT_EQ(g_bracket.enters, 0);
    EXPECT_EQ(g_bracket.depth, 0);
}

// The attribute commands over a selection change the runs and undo gives them back byte for byte; at the
// caret they set the pending attributes. Each writes its debug line and keeps the value it applied.
TEST_F(Dispatch, AttributeCommands) {
    struct Case {
        ULONG cmd;
        IPTR a1, a2;
        WORD mode, value, action;
    };
    const Case cases[] = {
        {CMD_SIZE8, 0, 0, TAK_SIZE, 8, UA_SIZE},          {CMD_SIZE72, 0, 0, TAK_SIZE, 72, UA_SIZE},
        {CMD_LEADING13, 0, 0, TAK_LEADING, 13, UA_LEADING}, {CMD_WIDTH70, 0, 0, TAK_WIDTH, 70, UA_WIDTH},
        {CMD_OBLIQUE3, 0, 0, TAK_OBLIQUE, 3, UA_OBLIQUE}, {CMD_UNDERLINE, 0, 0, TAK_LINE, 1, UA_STYLE},
        {CMD_STRIKETHRU, 0, 0, TAK_LINE, 4, UA_STYLE},    {CMD_SUPERSCRIPT, 0, 0, TAK_SCRIPT, 2, UA_POSITION},
        {CMD_SUBSCRIPT, 0, 0, TAK_SCRIPT, 1, UA_POSITION}, {CMD_SMALLCAPS, 0, 0, TAK_CASE, 1, UA_CASE},
        {CMD_ALLCAPS, 0, 0, TAK_CASE, 2, UA_CASE},        {CMD_FONTSIZE, 1, 30, TAK_SIZE, 30, UA_SIZE},
        {CMD_LEADING, 1, 40, TAK_LEADING, 40, UA_LEADING}, {CMD_WIDTH, 1, 120, TAK_WIDTH, 120, UA_WIDTH},
        {CMD_OBLIQUE, 1, IPTR(-5), TAK_OBLIQUE, -5, UA_OBLIQUE}, {CMD_FONTCOLOR, 1, 3, TAK_COLOR, 3, UA_COLOR},
        {CMD_BOLD, 0, 0, TAK_BOLDITAL, 0, UA_STYLE2},     {CMD_ITALIC, 0, 0, TAK_BOLDITAL, 2, UA_STYLE2},
        {CMD_PLAIN, 0, 0, TAK_BOLDITAL, 4, UA_STYLE2},    {CMD_FONTBYNUMBER, 0, 0, TAK_FONT, 0, UA_FONT},
        {CMD_FONT, str("SYS:TestFonts/Square.font"), 0, TAK_FONT, 0, UA_FONT},
    };
    for (const Case &k : cases) {
        for (int select = 0; select < 2; ++select) {
            SCOPED_TRACE(testing::Message() << "command " << k.cmd << (select ? " over a selection" : " at the caret"));
            Text();
            if (select) Select(0, 1, 1, 3);
            const std::string before = Dump();
            Debug().Clear();
            ad_->ad_AttrValue = 999;
            EXPECT_EQ(Run(k.cmd, k.a1, k.a2), 1);
            char line[64];
            std::snprintf(line, sizeof(line), "[Scribora] ctm_ChangeFSS(mode %d, value %d)", k.mode, k.value);
            EXPECT_TRUE(Debug().Contains(line)) << line;
            EXPECT_EQ(ad_->ad_AttrValue, k.value);
            EXPECT_EQ(Action(), k.action);
            EXPECT_EQ(Check(), 0);
            if (!select) {
                EXPECT_NE(te_->te_PendingPtr, nullptr);
                EXPECT_EQ(Dump(), before);
                continue;
            }
            EXPECT_EQ(te_->te_PendingPtr, nullptr);
            const std::string after = Dump();
            if (k.cmd != CMD_FONTBYNUMBER && k.cmd != CMD_FONT && k.cmd != CMD_PLAIN) {
                EXPECT_NE(after, before);
            }
            EXPECT_EQ(Run(CMD_UNDO), 1);
            EXPECT_EQ(Dump(), before);
            EXPECT_EQ(Run(CMD_UNDO), 1);
            EXPECT_EQ(Dump(), after);
        }
    }
}

// Mode 30 copies the parts of the text edit's format attribute the mask names.
TEST_F(Dispatch, FormatAttributeByMask) {
    Select(0, 0, 0, 5);
    te_->te_SourceAttr = TA_ARRAY(Paras(te_)[0])[0];
    te_->te_SourceAttr.FSize = 30;
    te_->te_SourceAttr.Leading = 33;
    te_->te_SourceAttr.Style = 0x01;   // underline
    ctm_ChangeFSS(&wc_, ad_, FSS_SOURCE, 0x3);
    struct TextAttr *run = &TA_ARRAY(Paras(te_)[0])[0];
    EXPECT_EQ(run->FSize, 30);
    EXPECT_EQ(run->Leading, 20);
    EXPECT_EQ(run->Style, 0);
    ctm_ChangeFSS(&wc_, ad_, FSS_SOURCE, 0x4);
    run = &TA_ARRAY(Paras(te_)[0])[0];
    EXPECT_EQ(run->Style, 0x01);
    EXPECT_EQ(run->Leading, 20);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Dispatch, PresetTables) {
    struct Case {
        WORD table;
        ULONG cmd;
        WORD value;
    };
    const Case cases[] = {
        {PRESET_SIZE, CMD_SIZE8, 8},        {PRESET_SIZE, CMD_SIZE18, 18},      {PRESET_SIZE, CMD_SIZE72, 72},
        {PRESET_LEADING, CMD_LEADING8, 8},  {PRESET_LEADING, CMD_LEADING16, 16}, {PRESET_WIDTH, CMD_WIDTH50, 50},
        {PRESET_WIDTH, CMD_WIDTH70, 70},    {PRESET_WIDTH, CMD_WIDTH150, 150},  {PRESET_OBLIQUE, CMD_OBLIQUE0, 0},
        {PRESET_OBLIQUE, CMD_OBLIQUE12, 12}, {PRESET_ROTATETO, CMD_ROTATETO90, 90},
        {PRESET_ROTATETO, CMD_ROTATETO315, 315}, {PRESET_ROTATEBY, CMD_ROTATEBY5, 5},
        {PRESET_ROTATEBY, CMD_ROTATEBYM5, -5}, {PRESET_ROTATEBY, CMD_ROTATEBYM1, -1},
        {PRESET_SIZE, CMD_LEADING8, 0},     {PRESET_OBLIQUE, CMD_FONTCOLOR, 0}, {PRESET_ROTATEBY, CMD_ROTATEBYOTHER, 0},
    };
    for (const Case &k : cases) EXPECT_EQ(cmd_PresetValue(k.table, k.cmd), k.value) << k.cmd;

    EXPECT_EQ(Run(CMD_ROTATETO90), 1);
    EXPECT_EQ(Run(CMD_ROTATEBYM5), 1);
    auto rot = Calls().Of("gob_app_RotateSelection");
    ASSERT_EQ(rot.size(), 2u);
    EXPECT_EQ(LONG(rot[0].args[1]), 90);   // to 90 from the active object's 0
    EXPECT_EQ(LONG(rot[1].args[1]), -5);
}

TEST_F(Dispatch, Zoom) {
    struct Case {
        ULONG cmd;
        IPTR a1;
        UBYTE zoom;
    };
    const Case cases[] = {{CMD_ZOOM, 0, 20}, {CMD_ZOOM, 1, 33}, {CMD_ZOOM, 8, 80}, {CMD_ZOOM, 9, 33},
                          {CMD_ZOOM, 2, 5},  {CMD_ZOOMNORMAL, 0, 20}, {CMD_ZOOM25, 0, 5}, {CMD_ZOOM400, 0, 80},
                          {CMD_ZOOM125, 0, 25}, {CMD_VIEW, 7, 7}, {CMD_VIEW, 0x100, 33}};
    for (const Case &k : cases) {
        ad_->ad_Prefs.dp_DispPrefs.dsp_Zoom = 33;
        Calls().Clear();
        Run(k.cmd, k.a1, 3);
        EXPECT_EQ(ad_->ad_Prefs.dp_DispPrefs.dsp_Zoom, k.zoom) << k.cmd << " " << k.a1;
        // laid out again even when the zoom stays; a zoom byte of 0 is refused before that
        EXPECT_EQ(Calls().Count("dw_Relayout"), k.cmd == CMD_VIEW && UBYTE(k.a1) == 0 ? 0u : 1u);
    }
}

// The tool palette hears (201, command, value); the alignment and spacing commands speak as 66 and 67, whose
// items the palette carries, with a1 rewritten to the value.
TEST_F(Dispatch, PaletteNotices) {
    struct Case {
        ULONG cmd;
        IPTR a1;
        ULONG notice;
        IPTR value;
    };
    const Case cases[] = {
        {CMD_SELECTDRAWTOOL, 2, CMD_SELECTDRAWTOOL, 2}, {CMD_TOOLMODE, 0, CMD_TOOLMODE, 0},
        {CMD_JUSTIFY, 3, CMD_JUSTIFY, 3},               {CMD_SPACING, 1, CMD_SPACING, 1},
        {CMD_HYPHEN, 7, CMD_HYPHEN, 1},                 {CMD_ALIGNLEFT, 0, CMD_JUSTIFY, 0},
        {CMD_ALIGNRIGHT, 0, CMD_JUSTIFY, 1},            {CMD_ALIGNCENTER, 9, CMD_JUSTIFY, 2},
        {CMD_ALIGNFULL, 0, CMD_JUSTIFY, 3},             {CMD_SPACINGSINGLE, 0, CMD_SPACING, 0},
        {CMD_SPACINGONEHALF, 0, CMD_SPACING, 1},        {CMD_SPACINGDOUBLE, 0, CMD_SPACING, 2},
        {CMD_SPACINGVARIABLE, 0, CMD_SPACING, 3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.cmd);
        Calls().Clear();
        EXPECT_EQ(Run(k.cmd, k.a1), 1);
        auto n = Notices();
        ASSERT_FALSE(n.empty());
        EXPECT_EQ(n.back(), (std::vector<IPTR>{TOOLWIN_TOOLS, k.notice, k.value}));
    }
    EXPECT_EQ(ad_->ad_ParaSpacing, 3);
    EXPECT_EQ(ad_->ad_ParaAlign, 3);
    EXPECT_EQ(ad_->ad_ParaHyphen, 1);
    EXPECT_EQ(ad_->ad_DrawTool, 2);
}

// The edit-part commands switch the window to the body or a master page; the left master page only when the
// pages face each other. The tools palette hears the part edited either way.
TEST_F(Dispatch, EditPart) {
    struct te *right = MakeTE(), *left = MakeTE();
    ad_->ad_TextEdits[0] = te_;
    ad_->ad_TextEdits[1] = right;
    ad_->ad_TextEdits[2] = left;
    MakeCurrent(te_);
    ad_->ad_EditPart = 0;
    struct {
        ULONG cmd;
        IPTR a1;
        UBYTE facing;
        LONG result;
        WORD part;
        struct te *te;
    } const cases[] = {{CMD_EDITRIGHTMASTER, 0, 0, 1, 1, right}, {CMD_EDITLEFTMASTER, 0, 0, 0, 1, right},
                       {CMD_EDITLEFTMASTER, 0, 1, 1, 2, left},   {CMD_EDITPART, 0, 0, 1, 0, te_},
                       {CMD_EDITPART, 1, 0, 1, 1, right},        {CMD_EDITBODY, 0, 0, 1, 0, te_}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.cmd) + " " + std::to_string(c.a1));
        ad_->ad_Prefs.dp_PgePrefs.pg_Pages = c.facing;
        Calls().Clear();
        EXPECT_EQ(Run(c.cmd, c.a1), c.result);
        EXPECT_EQ(ad_->ad_EditPart, c.part);
        EXPECT_EQ(ad_->ad_CurTE, c.te);
        auto n = Notices();
        ASSERT_FALSE(n.empty());
        EXPECT_EQ(n.back(), (std::vector<IPTR>{TOOLWIN_TOOLS, CMD_EDITPART, IPTR(c.part)}));
    }
}

// 58 takes its part from a macro: a part outside 0..2 answers 0 and leaves the part, the te and the
// palette as they were; inside, the left master page still needs facing pages.
TEST_F(Dispatch, EditPartByNumber) {
    struct te *right = MakeTE(), *left = MakeTE();
    ad_->ad_TextEdits[0] = te_;
    ad_->ad_TextEdits[1] = right;
    ad_->ad_TextEdits[2] = left;
    struct {
        LONG part;
        UBYTE facing;
        LONG result;
        WORD edited;
        struct te *te;
    } const cases[] = {{-1, 0, 0, 1, right}, {-1, 1, 0, 1, right}, {0, 0, 1, 0, te_},   {0, 1, 1, 0, te_},
                       {1, 0, 1, 1, right},  {1, 1, 1, 1, right},  {2, 0, 0, 1, right}, {2, 1, 1, 2, left},
                       {3, 0, 0, 1, right},  {3, 1, 0, 1, right}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.part) + (c.facing ? " facing" : " single"));
        teda_ChangeTE2(&wc_, EDITPART_RIGHT, 0, 0);
        ASSERT_EQ(ad_->ad_CurTE, right);
        ad_->ad_Prefs.dp_PgePrefs.pg_Pages = c.facing;
        Calls().Clear();
        EXPECT_EQ(Run(CMD_EDITPART, IPTR(c.part)), c.result);
        EXPECT_EQ(ad_->ad_EditPart, c.edited);
        EXPECT_EQ(ad_->ad_CurTE, c.te);
        auto n = Notices();
        if (c.part < 0 || c.part > 2) {
            EXPECT_TRUE(n.empty());
        } else {
            ASSERT_FALSE(n.empty());
            EXPECT_EQ(n.back(), (std::vector<IPTR>{TOOLWIN_TOOLS, CMD_EDITPART, IPTR(c.edited)}));
        }
    }
}

TEST_F(Dispatch, AlignCenterThroughTheQueue) {
    Calls().Clear();
    cmd_Defer(&wc_, CMD_ALIGNCENTER, 0, 0, 0);
    cmd_DrainQueue(&wc_, ad_);
    EXPECT_EQ(ad_->ad_ParaAlign, 2);
    EXPECT_EQ(Action(), UA_JUSTIFY);
    EXPECT_EQ(ad_->ad_Undo.uc_Hook.ush_Hook.h_SubEntry, und_JustifyHook);
    EXPECT_EQ(Notices(), (std::vector<std::vector<IPTR>>{{TOOLWIN_TOOLS, CMD_JUSTIFY, 2}}));
    auto para = Calls().Of("cmd_ApplyParaCmd");
    ASSERT_EQ(para.size(), 1u);
    EXPECT_EQ(para[0].args[2], 0u);   // part 0, alignment
}

TEST_F(Dispatch, GoToPage) {
    Prepare();
    ad_->ad_CurTE = te_;
    for (int i = 0; i < 90; ++i) AddText(te_, "line " + std::to_string(i));
    Layout();
    Caret(0, 0);
    const LONG pages = te_PageCount(te_);
    ASSERT_GE(pages, 2);
    struct Case {
        LONG page, index;
    };
    const Case cases[] = {{LONG(te_->te_FirstPage) + 1, 1}, {999, pages - 1}, {-40, 0}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.page);
        wc_.wc_Top = 0;
        Calls().Clear();
        EXPECT_EQ(Run(CMD_GOTOPAGE, 1, IPTR(k.page)), 1);
        EXPECT_EQ(ad_->ad_GotoPage, k.index);
        EXPECT_EQ(Calls().Count("vs_ScrollBy"), 1u);
        EXPECT_EQ(ad_->ad_ViewScrolled, 1);
    }
    // already there: nothing scrolls
    wc_.wc_Top = tei_DocYToPixel(te_, te_->te_PageHeight) + 1;
    Calls().Clear();
    EXPECT_EQ(Run(CMD_GOTOPAGE, 1, IPTR(te_->te_FirstPage + 1)), 1);
    EXPECT_EQ(Calls().Count("vs_ScrollBy"), 0u);
    // a page height of 0 counts as one page
    te_->te_PageHeight = 0;
    te_->tePageHtSPix = 0;
    EXPECT_EQ(Run(CMD_GOTOPAGE, 1, 5), 1);
    EXPECT_EQ(ad_->ad_GotoPage, 0);
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"\"\n  press cancel\nend\n"));
    EXPECT_EQ(Run(CMD_GOTOPAGE, 0, 0), 0);   // the requester is cancelled
    EXPECT_EQ(Calls().Of("vr_AskValue").back().args[1], 100u);
    // master pages have no page to go to
    ad_->ad_EditPart = 1;
    EXPECT_EQ(Run(CMD_GOTOPAGE, 1, 1), 0);
    EXPECT_EQ(Run(CMD_PRINT, 1), 0);
    EXPECT_EQ(Calls().Count("prt_Print"), 0u);
}

// Clear, New Paragraph, margins, cursor keys, bullets and indents act on the text through the dispatcher.
TEST_F(Dispatch, TextCommands) {
    OpenOldStep();
    EXPECT_EQ(Run(CMD_CLEARSEL), 0);   // no selection: nothing to clear, and the old step is gone
    EXPECT_EQ(Action(), UA_NONE);
    Select(0, 2, 0, 5);
    const std::string before = Dump();
    EXPECT_EQ(Run(CMD_CLEARSEL), 1);
    EXPECT_EQ(Texts()[0], "he world");
    EXPECT_EQ(Action(), UA_CLEAR);
    EXPECT_EQ(Run(CMD_UNDO), 1);
    EXPECT_EQ(Dump(), before);

    Select(0, 2, 0, 5);
    EXPECT_EQ(Run(CMD_NEWPARAGRAPH), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"he", " world", "second", "third line"}));
    EXPECT_EQ(Check(), 0);

    struct Margin {
        ULONG cmd;
        LONG (*field)(const struct TextPara *);
    };
    const Margin margins[] = {{CMD_LEFTMARGIN, [](const struct TextPara *p) { return LONG(p->tpLeft); }},
                              {CMD_RIGHTMARGIN, [](const struct TextPara *p) { return LONG(p->tpRight); }},
                              {CMD_INDENT, [](const struct TextPara *p) { return LONG(p->tpFirst); }},
                              {CMD_HOTZONE, [](const struct TextPara *p) { return LONG(p->tpHotZone); }}};
    for (const Margin &m : margins) {
        Text();
        EXPECT_EQ(Run(m.cmd, 360, 0), 1) << m.cmd;
        EXPECT_EQ(m.field(Paras(te_)[0]), 360) << m.cmd;
        EXPECT_EQ(m.field(Paras(te_)[1]), 0) << m.cmd;
    }

    Text();
    EXPECT_EQ(Run(CMD_CURSOR, TMV_KEY_RIGHT, 0), 1);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 3);
    EXPECT_EQ(Run(CMD_CURSOR, TMV_KEY_DOWN, 0), 1);
    EXPECT_EQ(CaretPara(), 1);
    EXPECT_EQ(Run(CMD_MOVETOPARA, 0, 2, 3), 1);   // paragraph 2, column 3
    EXPECT_EQ(CaretPara(), 2);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 3);
    EXPECT_EQ(Run(CMD_MOVETOLINE, 0, 0, 1), 1);
    EXPECT_EQ(CaretPara(), 0);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 1);

    Text();
    Select(0, 1, 1, 1);
    EXPECT_EQ(Run(CMD_BULLET), 1);
    EXPECT_EQ(Texts()[0], "\xb7\thello world");
    EXPECT_EQ(Texts()[1], "\xb7\tsecond");
    for (ULONG cmd : {CMD_INDENTRIGHT, CMD_HANGINGINDENT, CMD_INDENTLEFT}) {
        Text();
        Select(0, 1, 1, 1);
        const std::string was = Dump();
        EXPECT_EQ(Run(cmd), 1) << cmd;
        EXPECT_EQ(Action(), UA_INDENT);
        EXPECT_EQ(Run(CMD_UNDO), 1);
        EXPECT_EQ(Dump(), was) << cmd;
    }
}

TEST_F(Dispatch, FontByNumberOutOfRange) {
    for (IPTR a1 : {IPTR(1), IPTR(0xFFFFFFFFu), IPTR(0x100000000ull)}) {
        Debug().Clear();
        EXPECT_EQ(Run(CMD_FONTBYNUMBER, a1), 0) << a1;
        EXPECT_FALSE(Debug().Contains("ctm_ChangeFSS"));
        EXPECT_EQ(Action(), UA_NONE);
    }
}

// Arguments that would become a shift, an index, an out-of-range value or a null text are refused before
// anything is touched.
TEST_F(Dispatch, RefusedArguments) {
    struct Case {
        ULONG cmd;
        IPTR a1, a2, a3;
        const char *callee;   // the call the command would have made
    };
    const Case cases[] = {
        {CMD_SAVENAMED, 0, 0, 0, "ctf_SaveFileName"},
        {CMD_ADDINDEXENTRY, 0, 0, 0, "idx_AddEntry"},
        {CMD_DELETEINDEXENTRY, 0, 0, 0, "idx_RemoveEntry"},
        {CMD_DELAUTOCORRECTWORD, 0, 0, 0, "acp_DelAutoCorrectWord"},
        {CMD_ADDAUTOCORRECTWORD, 0, str("x"), 0, "acp_AddAutoCorrectWord"},
        {CMD_ADDAUTOCORRECTWORD, str("x"), 0, 0, "acp_AddAutoCorrectWord"},
        {CMD_EXPORTPDF, 0, 0, 0, "pdf_ExportFile"},
        {CMD_SAVETARGET, 0, 0, 0, "ctf_SaveFileName"},
        {CMD_DISPLAYPREFS, str("0123456789"), 10, 0, "upd_Dispatch"},
        {CMD_SELECTDRAWTOOL, 4, 0, 0, "tw_SendToolCmd"},
        {CMD_TOOLMODE, 10, 0, 0, "gob_app_UpdateToolFlags"},
        {CMD_JUSTIFY, 4, 0, 0, "cmd_ApplyParaCmd"},
        {CMD_SPACING, IPTR(-1), 0, 0, "cmd_ApplyParaCmd"},
        {CMD_NEWSECTION, 9, 0, 0, "sect_GoTo"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "command " << k.cmd << " a1 " << k.a1);
        Calls().Clear();
        EXPECT_EQ(Run(k.cmd, k.a1, k.a2, k.a3), 0);
        EXPECT_EQ(Calls().Count(k.callee), 0u);
    }
    // the value requester's limits for given values, and the 16 palette colours
    const struct {
        ULONG cmd;
        IPTR value;
    } values[] = {{CMD_FONTSIZE, 3}, {CMD_FONTSIZE, 361}, {CMD_LEADING, 256}, {CMD_WIDTH, 3}, {CMD_WIDTH, 256},
                  {CMD_OBLIQUE, 21}, {CMD_OBLIQUE, IPTR(-21)}, {CMD_FONTCOLOR, 16}, {CMD_FONTCOLOR, IPTR(-1)}};
    Select(0, 0, 0, 5);
    const std::string before = Dump();
    for (const auto &v : values) {
        Debug().Clear();
        EXPECT_EQ(Run(v.cmd, 1, v.value), 0) << v.cmd << " " << LONG(v.value);
        EXPECT_FALSE(Debug().Contains("ctm_ChangeFSS"));
    }
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Run(CMD_FONTSIZE, 1, 360), 1);   // the limits themselves are allowed
    EXPECT_EQ(Run(CMD_OBLIQUE, 1, IPTR(-20)), 1);
    // 68 stores on or off
    EXPECT_EQ(Run(CMD_HYPHEN, 0x40), 1);
    EXPECT_EQ(ad_->ad_ParaHyphen, 1);
    EXPECT_EQ(Run(CMD_HYPHEN, 0), 1);
    EXPECT_EQ(ad_->ad_ParaHyphen, 0);
}

TEST_F(Dispatch, DocumentColour) {
    struct ColorEntry *e = ad_->ad_Prefs.dp_ColorPrefs.cp_Colors;
    std::strcpy(e[3].ce_Name, "Red");
    e[3].ce_RGB = 0xFF0000;
    const struct ColorPrefs was = ad_->ad_Prefs.dp_ColorPrefs;
    struct Case {
        IPTR index;
        const char *name;
    };
    const Case refused[] = {{3, ""}, {3, "sixteen chars..."}, {16, nullptr}, {IPTR(-1), nullptr},
                            {0x100000003ull, nullptr}};
    for (const Case &k : refused) {
        EXPECT_EQ(Run(CMD_DOCCOLOR, k.index, 0x123456, str(k.name)), 0) << LONG(k.index);
        EXPECT_EQ(std::memcmp(&was, &ad_->ad_Prefs.dp_ColorPrefs, sizeof(was)), 0);
    }
    Calls().Clear();
    EXPECT_EQ(Run(CMD_DOCCOLOR, 3, 0x00FF00), 1);
    const ULONG rgb = e[3].ce_RGB;
    EXPECT_EQ(rgb, 0x00FF00u);
    EXPECT_STREQ(e[3].ce_Name, "Red");
    EXPECT_EQ(Calls().Count("ctm_DrawMain"), 1u);
    EXPECT_EQ(Run(CMD_DOCCOLOR, 15, 0x0000FF, str("sixteen chars...") + 1), 1);   // 15 characters
    EXPECT_STREQ(e[15].ce_Name, "ixteen chars...");
}

TEST_F(Dispatch, FindWithoutItsWindow) {
    EXPECT_EQ(Run(CMD_FIND, str("abcdefghijklmnopqrstuvwxyz0123")), 0);   // the window did not open
    EXPECT_STREQ(ad_->ad_FindText, "abcdefghijklmnopqrs");
    EXPECT_EQ(Calls().Count("fr_OpenFindWindow"), 1u);
    EXPECT_EQ(Run(CMD_FINDNEXT), 0);
    EXPECT_EQ(Calls().Count("fr_FindNext"), 0u);
    EXPECT_EQ(Run(CMD_SETFINDCASE, 1), 1);
    EXPECT_EQ(Calls().Of("fr_SetCaseFlag").back().args[0], IPTR(&ad_->ad_FindFlags));
}

TEST_F(Dispatch, SectionsAndStyles) {
    // a generated section goes with placement -1 and is filled, a text section with its own placement
    EXPECT_EQ(Run(CMD_NEWTEXTSECTION, 0, str("Part"), 2), 1);
    EXPECT_EQ(Run(CMD_NEWCONTENTSSECTION), 1);
    auto go = Calls().Of("sect_GoTo");
    ASSERT_EQ(go.size(), 2u);
    EXPECT_EQ(go[0].args[0], 5u);
    EXPECT_EQ(go[0].args[1], 0u);
    EXPECT_EQ(go[0].args[2], 2u);
    EXPECT_EQ(go[1].args[0], 3u);
    EXPECT_EQ(go[1].args[1], 2u);
    EXPECT_EQ(LONG(go[1].args[2]), -1);
    // Create Section: cancelled, nothing made; a main section after the current one goes to command 44
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer modal \"\"\n  press cancel\n")));
    EXPECT_EQ(Run(CMD_CREATESECTION), -1);
    EXPECT_EQ(Calls().Of("sect_GoTo").size(), 2u);
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(
        "answer modal \"\"\n  choose 5 1\n  set 4 \"Part Two\"\n  press ok\n")));
    EXPECT_EQ(Run(CMD_CREATESECTION), 1);
    go = Calls().Of("sect_GoTo");
    ASSERT_EQ(go.size(), 3u);
    EXPECT_EQ(go[2].args[0], 5u);
    EXPECT_EQ(go[2].args[2], 2u);
    sect_Delete(ad_, SECTDEL_ALL, nullptr);   // the fixture's own text is current again
    Text();

    // the Styles dialog of an index section, whatever a1 the menu passed
    sec_.sec_Type = 8;
    int style;
    EXPECT_EQ(Run(CMD_DEFINESTYLES, 99, 0, IPTR(&style)), 0);
    auto dlg = Calls().Of("sdlg_DoStylesDialog");
    ASSERT_EQ(dlg.size(), 1u);
    EXPECT_EQ(dlg[0].args[1], 7u);
    EXPECT_EQ(dlg[0].args[2], IPTR(&style));

    // Change Style needs a styled paragraph; index marks need the body of a main section and no selection
    EXPECT_EQ(Run(CMD_CHANGESTYLE), 0);
    EXPECT_EQ(Calls().Count("sdlg_DoStylesDialog"), 1u);   // no dialog for it
    EXPECT_EQ(Run(CMD_INDEXWORD), 0);   // not a main section
    sec_.sec_Type = 5;
    ad_->ad_EditPart = 2;
    EXPECT_EQ(Run(CMD_INDEXWORD), 0);
    ad_->ad_EditPart = 0;
    Select(0, 0, 0, 3);
    EXPECT_EQ(Run(CMD_INDEXWORD), 0);
    EXPECT_EQ(ad_->ad_IndexLists[0].pl_Count, 0);
    Caret(0, 0);
    EXPECT_EQ(Run(CMD_INDEXWORD), 1);
    EXPECT_EQ(ad_->ad_IndexLists[0].pl_Count, 1);

    // no frame can be made yet: the frame calls answer 1 (failed) and the commands report nothing done
    EXPECT_EQ(Run(CMD_NEWFRAME), 0);
    EXPECT_EQ(Calls().Count("stg_NewFlow"), 1u);
    EXPECT_EQ(Run(CMD_ATTACHNEWFRAME, 0, 0, 7), 0);
    EXPECT_EQ(Run(CMD_ATTACHNEWFRAME, 0, 5, 7), 0);
    auto frames = Calls().Of("stg_AddFrame");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].args[1], 7u);
    EXPECT_EQ(frames[0].args[2], 0u);   // the default place
    EXPECT_EQ(frames[1].args[2], 1u);
}

// Commands that run commands: each level keeps its own frame.
TEST_F(Dispatch, NestedCommands) {
    ad_->ad_Busy = 0;
    Calls().Clear();
    EXPECT_EQ(Run(CMD_NEWFROMTEMPLATE, 0x1234), 0);
    auto open = Calls().Of("cmd_OpenByName");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].args[1], 0x1234u);
    EXPECT_EQ(open[0].args[2], 1u);
    sec_.sec_Type = 5;
    EXPECT_EQ(Run(CMD_MAKENEWSTYLE), 0);
    EXPECT_EQ(Calls().Count("sdlg_DoStylesDialog"), 1u);
    EXPECT_EQ(ad_->ad_Busy, 0);
}

// Commands that come by IPC, as the tool-window process sends them, wait in the queue and run at the window's
// attention: an attribute change, Clear and Undo on the text.
TEST_F(Dispatch, CommandsByIPC) {
    struct MsgPort *port = CreateIPCPort(nullptr, 0, 0);
    struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
    ASSERT_TRUE(port && reply);
    wc_.wc_IPCPort = port;
    Select(0, 0, 0, 5);
    const std::string before = Dump();
    auto send = [&](ULONG cmd, IPTR a1 = 0, IPTR a2 = 0) {
        struct qvIPCM *m = SendIPCMsg(nullptr, reply, port, IPCCMD_RUNCOMMAND, cmd, a1, a2, 0);
        ASSERT_NE(m, nullptr);
        ctm_HandleIPC(&wc_);
        WaitPort(reply);
        GetMsg(reply);
        FreeIPCMsg(m);
    };
    send(CMD_FONTSIZE, 1, 36);
    EXPECT_EQ(Dump(), before);   // queued, not run
    EXPECT_NE(wc_.wc_Attention & ATTN_DEFERREDCMD, 0u);
    ctm_DoAttention(&wc_);
    EXPECT_EQ(Runs(Paras(te_)[0]), "5:0/36 6:0");
    EXPECT_EQ(Action(), UA_SIZE);
    send(CMD_UNDO);
    ctm_DoAttention(&wc_);
    EXPECT_EQ(Dump(), before);
    send(CMD_CLEARSEL);
    ctm_DoAttention(&wc_);
    EXPECT_EQ(Texts()[0], " world");
    send(CMD_UNDO);
    ctm_DoAttention(&wc_);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Check(), 0);
    wc_.wc_IPCPort = nullptr;
    DeleteIPCPort(port);
    DeleteIPCPort(reply);
}

// With the object tool, Cut, Copy and Clear are the objects' (none is active here): the text stays.
TEST_F(Dispatch, ObjectToolTakesCutCopyClear) {
    EXPECT_EQ(Run(CMD_TOOLMODE, 1, 0), 1);
    EXPECT_EQ(ad_->ad_ObjectMode, 1);
    Select(0, 0, 0, 5);
    const std::string before = Dump();
    for (ULONG cmd : {CMD_CUT, CMD_COPY, CMD_CLEARSEL}) {
        Calls().Clear();
        EXPECT_EQ(Run(cmd), 0) << cmd;
        EXPECT_EQ(Calls().Count("gob_app_ActiveSettingsKind"), 1u) << cmd;
        EXPECT_EQ(Dump(), before) << cmd;
    }
    EXPECT_EQ(Run(CMD_TOOLMODE, 0, 0), 1);
    EXPECT_EQ(Run(CMD_CLEARSEL), 1);
    EXPECT_EQ(Texts()[0], " world");
}

namespace {

// Command 106 without a colour asks the chooser: the chosen colour is one step that undoes; a cancelled
// chooser changes nothing and leaves the last step as it was.
TEST_F(Dispatch, FontColorThroughTheChooser) {
    Select(0, 1, 0, 4);
    const std::string before = Runs(Paras(te_)[0]);
    const WORD action = Action();
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"\"\n  press cancel\n"));
    EXPECT_EQ(Run(CMD_FONTCOLOR), 0);
    EXPECT_EQ(Runs(Paras(te_)[0]), before);
    EXPECT_EQ(Action(), action);
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"\"\n  click 3 6\n  press ok\n"));
    EXPECT_EQ(Run(CMD_FONTCOLOR), 1);
    EXPECT_NE(Runs(Paras(te_)[0]).find("c6"), std::string::npos) << Runs(Paras(te_)[0]);
    EXPECT_EQ(Action(), UA_COLOR);
    EXPECT_EQ(Run(CMD_UNDO), 1);
    EXPECT_EQ(Runs(Paras(te_)[0]), before);
}

} // namespace
