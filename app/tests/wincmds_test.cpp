// The window and file commands on a laid-out text with its window data: sorting paragraphs, the deletion keys,
// tab stops, rulers, value and rotation requests, deleting files.
#include "edit_fixture.h"

#include "app/dispatch.h"
#include "app/loc.h"
#include "app/pens.h"
#include "app/shared.h"
#include "app/wincmds.h"
#include "fileio/filereq.h"
#include "gui/strip.h"
#include "plat/dos.h"
#include "styles/formats.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace txt_test;

class WinCmds : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        InitSemaphore(&app_.sa_Lock);
        shared_ = std::make_unique<AppShared>();
        std::memset(shared_.get(), 0, sizeof(AppShared));
        app_.sa_Shared = shared_.get();
        wc_.wc_App = &app_;
        loc_OpenCatalogs(shared_.get(), nullptr);
        ad_->ad_CmdHook.h_Entry = rt_HookEntry;
        ad_->ad_CmdHook.h_SubEntry = cmd_Dispatch;
        NewList(&ad_->DeferredCmdQueue);
        und_Init(&wc_, ad_);
    }
    void TearDown() override {
        freq_FreeAslRequest(&wc_);
        rt_ReqScriptClear();
        und_Free(ad_, 0);
        ctm_FreePens(&wc_, ad_);
        bst_FreeStrip(&wc_, ad_);
        loc_CloseCatalogs(shared_.get());
        EditFixture::TearDown();
    }
    void Paragraphs(const std::vector<std::string> &texts) {
        Prepare();
        ad_->ad_CurTE = te_;
        for (const std::string &t : texts) AddText(te_, t);
        Layout();
    }
    LONG Run(ULONG cmd, IPTR a1 = 0, IPTR a2 = 0, IPTR a3 = 0) { return cmd_RunNow(&wc_, cmd, a1, a2, a3); }
    static void Script(const std::string &text) { ASSERT_TRUE(rt_ReqScriptLoad(text.c_str())); }
    // the next easy requester must show exactly this body
    static void Easy(const char *body, LONG button) {
        struct rt_ReqAnswer a {};
        a.ra_Kind = RQK_EASY;
        std::strncpy(a.ra_Match, body, sizeof a.ra_Match - 1);
        a.ra_Button = button;
        rt_ReqScriptPush(&a);
    }
    static std::string File(const std::string &name) {
        const std::string path = "T:" + name;
        if (const BPTR f = Open(path.c_str(), MODE_NEWFILE)) {
            Write(f, "x", 1);
            Close(f);
        }
        return path;
    }
    // a directory's full name as the file requester gives it, with its separator
    static std::string DirName(const char *path) {
        char b[256] = {0};
        const BPTR l = Lock(path, SHARED_LOCK);
        if (l) {
            GetLockName(l, b, sizeof b);
            UnLock(l);
        }
        std::string s = b;
        if (!s.empty() && s.back() != '/' && s.back() != ':') s += '/';
        return s;
    }
    static bool Exists(const std::string &path) {
        const BPTR l = Lock(path.c_str(), SHARED_LOCK);
        if (l) UnLock(l);
        return l != 0;
    }

    struct ShellApp app_ {};
    std::unique_ptr<AppShared> shared_;
};

// The order of Shell's method with the halving gaps, on indices, as the sort must give it (ties included).
static std::vector<size_t> ShellOrder(const std::vector<std::string> &t, bool down) {
    std::vector<size_t> v(t.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = i;
    auto cmp = [&](size_t a, size_t b) {
        const LONG r = cmd_CompareTexts(t[a].c_str(), LONG(t[a].size()), t[b].c_str(), LONG(t[b].size()));
        return down ? -r : r;
    };
    const LONG n = LONG(v.size());
    for (LONG gap = n / 2; gap > 0; gap /= 2)
        for (LONG i = 1; i <= n - gap; ++i)
            for (LONG d = i; d > 0 && cmp(v[size_t(d - 1)], v[size_t(d - 1 + gap)]) > 0; d -= gap)
                std::swap(v[size_t(d - 1)], v[size_t(d - 1 + gap)]);
    return v;
}

TEST_F(WinCmds, SortingOrdersTheSelectedParagraphsAndSelectsThem) {
    struct Case {
        std::vector<std::string> texts;
        ULONG cmd;
        std::vector<std::string> sorted;
    } const cases[] = {
        {{"beta", "Alpha", "alpha2"}, CMD_SORTASCENDING, {"Alpha", "alpha2", "beta"}},
        {{"beta", "Alpha", "alpha2"}, CMD_SORTDESCENDING, {"beta", "alpha2", "Alpha"}},
        {{"b", "a"}, CMD_SORTASCENDING, {"a", "b"}},
        {{"", "B", "a", ""}, CMD_SORTASCENDING, {"", "", "a", "B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texts[0] + " " + std::to_string(c.cmd));
        std::vector<std::string> all = {"before"};
        all.insert(all.end(), c.texts.begin(), c.texts.end());
        all.push_back("after");
        Paragraphs(all);
        Select(1, 1, int(c.texts.size()), 0);
        EXPECT_EQ(Run(c.cmd), 1);
        std::vector<std::string> want = {"before"};
        want.insert(want.end(), c.sorted.begin(), c.sorted.end());
        want.push_back("after");
        EXPECT_EQ(Texts(), want);
        auto p = Paras(te_);
        EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
        EXPECT_EQ(te_->te_CaretFrom.Para, p[1]);
        EXPECT_EQ(te_->te_CaretFrom.DataOff, 0);
        EXPECT_EQ(te_->te_CaretTo.Para, p[c.texts.size()]);
        EXPECT_EQ(te_->te_CaretTo.DataOff, TP_CHARS(p[c.texts.size()]));
        EXPECT_EQ(Check(), 0);
    }
}

// Equal texts end where the gaps put them; 17 random paragraphs relink with their neighbours intact.
TEST_F(WinCmds, SortingFollowsShellsMethodForTiesAndLongRuns) {
    std::mt19937 rng(7);
    const char *words[] = {"a", "A", "b", "B", "ab", "Ab", "ba", "c"};
    for (size_t n : {size_t(5), size_t(17)}) {
        for (int down = 0; down < 2; ++down) {
            std::vector<std::string> texts;
            for (size_t i = 0; i < n; ++i) texts.push_back(words[rng() % 8]);
            Paragraphs(texts);
            std::vector<struct TextPara *> before = Paras(te_);
            Select(0, 0, int(n - 1), 1);
            ASSERT_EQ(Run(down ? CMD_SORTDESCENDING : CMD_SORTASCENDING), 1);
            const std::vector<size_t> order = ShellOrder(texts, down != 0);
            auto after = Paras(te_);
            ASSERT_EQ(after.size(), n);
            for (size_t i = 0; i < n; ++i) EXPECT_EQ(after[i], before[order[i]]) << i;   // the same records
            EXPECT_EQ(Check(), 0);
        }
    }
}

TEST_F(WinCmds, SortingNeedsTwoParagraphs) {
    Paragraphs({"zeta", "alpha"});
    const std::string dump = Dump();
    Select(0, 1, 0, 3);
    EXPECT_EQ(Run(CMD_SORTASCENDING), 0);
    Caret(1, 0);
    EXPECT_EQ(Run(CMD_SORTASCENDING), 0);
    EXPECT_EQ(Dump(), dump);
}

// Backspace at the very start and Delete at the very end have nothing to delete; a selection goes whole.
TEST_F(WinCmds, TheDeletionKeys) {
    struct Case {
        ULONG cmd;
        int p1;
        LONG o1;
        int p2;
        LONG o2;
        LONG result;
        std::vector<std::string> texts;
    } const cases[] = {
        {CMD_BACKSPACE, 0, 0, 0, 0, 1, {"one", "two"}},
        {CMD_DELETE, 1, 3, 1, 3, 1, {"one", "two"}},
        {CMD_BACKSPACE, 0, 2, 0, 2, 2, {"oe", "two"}},
        {CMD_DELETE, 0, 1, 0, 1, 2, {"oe", "two"}},
        {CMD_DELETE, 0, 3, 0, 3, 2, {"onetwo"}},
        {CMD_BACKSPACE, 0, 1, 1, 1, 2, {"owo"}},
        {CMD_DELETE, 0, 1, 1, 1, 2, {"owo"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cmd) + " at " + std::to_string(c.p1) + "," + std::to_string(c.o1));
        Paragraphs({"one", "two"});
        if (c.p1 == c.p2 && c.o1 == c.o2) Caret(c.p1, c.o1);
        else Select(c.p1, c.o1, c.p2, c.o2);
        EXPECT_EQ(Run(c.cmd), c.result);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Check(), 0);
    }
}

// A tab stop's place is clamped to the text; a kind that is no stop kind inserts nothing; a stop where one is
// already changes nothing (answer 1).
TEST_F(WinCmds, TabStopsAreClampedAndCheckedBeforeTheyGoIn) {
    Paragraphs({"text"});
    Caret(0, 1);
    const LONG width = te_->te_ColWidth[0];
    struct TextPara *p = reinterpret_cast<struct TextPara *>(te_->te_Paras.mlh_Head);
    struct Case {
        LONG position;
        WORD kind;
        LONG result;
        LONG placed;    // -1: nothing new
        UWORD type;
    } const cases[] = {{-100, 8, 2, 0, TABK_LEFT},        {width + 500, 9, 2, width, TABK_RIGHT},
                       {720, 11, 2, 720, TABK_DECIMAL},   {720, 10, 1, -1, 0},
                       {720, 7, 0, -1, 0},                {360, 12, 0, -1, 0}};
    for (const Case &c : cases) {
        const LONG before = TS_COUNT(p);
        EXPECT_EQ(Run(CMD_SETTAB, IPTR(c.position), IPTR(c.kind), 0), c.result) << c.position << " " << c.kind;
        if (c.placed < 0) {
            EXPECT_EQ(TS_COUNT(p), before);
            continue;
        }
        ASSERT_EQ(TS_COUNT(p), before + 1);
        bool found = false;
        for (LONG i = 0; i < TS_COUNT(p); ++i)
            if (TS_ARRAY(p)[i].ts_Pos == c.placed) {
                found = true;
                EXPECT_EQ(TS_ARRAY(p)[i].ts_Kind, c.type);
                EXPECT_EQ(TS_ARRAY(p)[i].ts_Leader, 1);
            }
        EXPECT_TRUE(found) << c.placed;
    }
    for (LONG i = 1; i < TS_COUNT(p); ++i) EXPECT_LT(TS_ARRAY(p)[i - 1].ts_Pos, TS_ARRAY(p)[i].ts_Pos);
}

// Command 305 takes a character format of 166 bytes (a user-menu entry's data) and applies the kinds it does
// not mark as left out: here the size alone goes to the selection.
TEST_F(WinCmds, ApplyStyleRecordTakesACharacterFormat) {
    Paragraphs({"text"});
    Select(0, 0, 0, 4);
    struct TextPara *p = reinterpret_cast<struct TextPara *>(te_->te_Paras.mlh_Head);
    const struct TextAttr before = TA_ARRAY(p)[0];
    auto block = std::make_unique<UBYTE[]>(sizeof(struct TypePrefs));
    static_assert(sizeof(struct TypePrefs) == 166);
    struct TypePrefs f = {};
    std::strcpy(f.tp_Font.fn_Name, "Square.font");
    f.tp_Size = 30, f.tp_Leading = 40, f.tp_Width = 50, f.tp_Style = TAS_BOLD;
    f.tp_NotApplied = UWORD(APPLY_ALL & ~APPLY_SIZE);
    std::memcpy(block.get(), &f, sizeof f);
    Run(CMD_APPLYSTYLERECORD, IPTR(block.get()));
    const struct TextAttr after = TA_ARRAY(p)[0];
    EXPECT_EQ(after.FSize, 30);
    EXPECT_EQ(after.Leading, before.Leading);
    EXPECT_EQ(after.Width, before.Width);
    EXPECT_EQ(after.Style, before.Style);
    EXPECT_EQ(ad_->ad_ChangeMask, 0x002);
}

TEST_F(WinCmds, RulerModesAndTheirArguments) {
    Paragraphs({"text"});
    ad_->ad_RulerMode = 0;
    struct Case {
        ULONG cmd;
        IPTR a1;
        LONG result;
        WORD mode;
        size_t relayouts;
    } const cases[] = {{CMD_RULERSBOTH, 0, 1, 1, 1}, {CMD_SHOWRULERS, 1, 1, 1, 0}, {CMD_SHOWRULERS, 3, 0, 1, 0},
                       {CMD_SHOWRULERS, IPTR(-1), 0, 1, 0}, {CMD_RULERSNONE, 0, 1, 2, 1}, {CMD_SHOWRULERS, 0, 1, 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cmd) + " " + std::to_string(c.a1));
        Calls().Clear();
        EXPECT_EQ(Run(c.cmd, c.a1), c.result);
        EXPECT_EQ(ad_->ad_RulerMode, c.mode);
        EXPECT_EQ(ad_->ad_Prefs.dp_DispPrefs.dsp_Rulers, c.mode);
        EXPECT_EQ(Calls().Count("vopt_RelayoutWindow"), c.relayouts);
    }
}

// Values asked for with the value requester, or given by the command; a cancel changes nothing.
TEST_F(WinCmds, ValueAndRotationRequests) {
    Paragraphs({"text"});
    Select(0, 0, 0, 4);
    Script("answer modal \"Font Size\"\n  set 3 \"24\"\n  press ok\nend\n");
    EXPECT_EQ(Run(CMD_FONTSIZE), 1);
    EXPECT_EQ(ad_->ad_AskedValue, 24);
    EXPECT_EQ(TA_ARRAY(Paras(te_)[0])[0].FSize, 24);
    Calls().Clear();
    Script("answer modal \"Font Size\"\n  set 3 \"36\"\n  press cancel\nend\n");
    EXPECT_EQ(Run(CMD_FONTSIZE), 0);
    EXPECT_EQ(TA_ARRAY(Paras(te_)[0])[0].FSize, 24);
    EXPECT_EQ(Calls().Count("bp_ShowFormat"), 1u);   // the tool bar's size field shows the caret's again

    Calls().Clear();
    EXPECT_EQ(Run(CMD_ROTATEBYOTHER, 1, 45), 1);
    Script("answer modal \"Rotate Object To\"\n  set 3 \"30\"\n  press ok\nend\n");
    EXPECT_EQ(Run(CMD_ROTATETOOTHER), 1);
    Script("answer modal \"Rotate Object\"\n  press cancel\nend\n");
    EXPECT_EQ(Run(CMD_ROTATEBYOTHER), 0);
    auto turned = Calls().Of("gob_app_RotateSelection");
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(LONG(turned[0].args[1]), 45);
    EXPECT_EQ(LONG(turned[1].args[1]), 30);   // minus the active object's rotation (none)
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
}

// A file goes with its icon; Cancel keeps both; what cannot be deleted is reported when asked to.
TEST_F(WinCmds, DeletingAFileAndItsIcon) {
    Paragraphs({"text"});
    const std::string doc = File("doc.sb"), icon = File("doc.sb.info"), other = File("keep.sb");
    Script("answer file \"Delete File\"\n  file \"T:keep.sb\"\nend\n");
    const std::string dir = DirName("T:");
    Easy(("Are you sure you want to delete:\n'" + dir + "keep.sb'?").c_str(), 1);
    EXPECT_EQ(Run(CMD_DELETEFILE), 0);
    EXPECT_TRUE(Exists(other));
    Script("answer file \"Delete File\"\n  file \"T:doc.sb\"\nend\n");
    Easy(("Are you sure you want to delete:\n'" + dir + "doc.sb'?").c_str(), 0);
    EXPECT_EQ(Run(CMD_DELETEFILE), 1);
    EXPECT_FALSE(Exists(doc));
    EXPECT_FALSE(Exists(icon));
    EXPECT_EQ(rt_ReqScriptPending(), 0u);

    for (const char *path : {"T:doc.sb", "", "T:"}) {   // gone, empty, a directory
        SCOPED_TRACE(path);
        Easy("Nothing was deleted.", 0);
        EXPECT_EQ(Run(CMD_DELETEFILE, IPTR(path)), 0);
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
        EXPECT_EQ(cmd_DeleteFile(&wc_, path, 0), 0);   // without the report flag: nothing shown
    }
    EXPECT_TRUE(Exists("T:"));
    // a macro's path is deleted as it stands, without a question
    EXPECT_EQ(Run(CMD_DELETEFILE, IPTR("T:keep.sb")), 1);
    EXPECT_FALSE(Exists(other));
}

// A text block takes at most 37 characters of the selection's first paragraph, placed at the selection; an
// empty span makes nothing.
TEST_F(WinCmds, ATextBlockFromTheSelection) {
    const std::string fifty(50, 'x');
    Paragraphs({"ab" + fifty, "second"});
    struct Case {
        int p1;
        LONG o1;
        int p2;
        LONG o2;
        LONG result;
        const char *text;
    } const cases[] = {
        {0, 2, 0, 52, 1, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},   // 50 selected: the first 37
        {0, 0, 0, 3, 1, "abx"},
        {0, 50, 1, 3, 1, "xx"},   // to the end of the first paragraph
        {0, 52, 1, 0, 0, nullptr},   // nothing of the first paragraph
        {0, 4, 0, 4, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.o1) + ".." + std::to_string(c.o2));
        Select(c.p1, c.o1, c.p2, c.o2);
        Calls().Clear();
        EXPECT_EQ(Run(CMD_MAKETEXTBLOCK), c.result);
        auto made = Calls().Of("gob_app_NewTextBlock");
        ASSERT_EQ(made.size(), c.text ? 1u : 0u);
        if (c.text) {
            EXPECT_EQ(made[0].text[2], c.text);
            EXPECT_EQ(te_->te_CaretFrom.DataOff, c.o1);   // the selection collapsed to its start
        }
        EXPECT_EQ(Calls().Count("tw_SendToolCmd"), 1u);
    }
}
