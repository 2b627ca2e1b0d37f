// The Create commands of a real document window, run in its own process: each makes its generated section at
// its place in the list, makes it current and fills it; its plain-text export is what the options ask for, and
// a second run rebuilds the section in place.
#include "appfixture/program.h"
#include "../../app/tests/hookswap.h"
#include "testkit/input.h"
#include "../../fileio/tests/docfile.h"

#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/menus.h"
#include "app/shared.h"
#include "app/window.h"
#include "fileio/initcaret.h"
#include "fileio/plaintext.h"
#include "objects/illustration.h"
#include "sections/generate.h"
#include "sections/sections.h"
#include "text/te.h"
#include "text/tdraw.h"

#include "plat/intuition.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gen_test {
extern std::vector<struct IllustrationRec> g_illustrations;
}

namespace {

class GeneratedProgram : public sb_test::ProgramFixture {
protected:
    void TearDown() override {
        swap_.Restore();
        gen_test::g_illustrations.clear();
        ProgramFixture::TearDown();
    }

    // The window's commands pass through this hook: a step a test hands to InWindow runs in the window's own
    // process in place of the next command, every other command goes on to the dispatcher.
    static IPTR through(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<GeneratedProgram *>(hook->h_Data);
        if (self->step_) {
            std::function<void()> step;
            step.swap(self->step_);
            step();
            return 1;
        }
        return cmd_Dispatch(reinterpret_cast<struct Hook *>(self->swap_.ad), object, message);   // the data is the hook
    }
    void InWindow(struct WinContext *wc, std::function<void()> step) {
        step_ = std::move(step);
        ASSERT_TRUE(rt_test::PostMenuPick(wc->wc_Window, UWORD(FULLMENUNUM(3, 0, NOSUB))));
        rt_test::Settle();
        EXPECT_FALSE(step_) << "the step did not run";
    }
    CmdHookSwap swap_;
    std::function<void()> step_;

    static void Para(struct te *te, const std::string &text, UBYTE style, UWORD flags = 0) {
        struct TextPara *p = te_NewPara(te);
        struct TextAttr a;
        std::memset(&a, 0, sizeof a);
        a.Len = LONG(text.size());
        a.FSize = 12;
        a.Width = 100;
        a.Leading = 12;
        AppendDataStream(&p->tpData, text.data(), ULONG(text.size()));
        AppendDataStream(&p->tpAttrs, &a, sizeof a);
        p->tpStyleId = style;
        if (flags) p->tpFlags = flags;
        AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(p));
    }
    static void Fill(struct te *te, const std::vector<std::pair<std::string, UBYTE>> &paras, bool breaks) {
        tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
        bool first = true;
        for (const auto &[text, style] : paras) {
            Para(te, text, style, breaks && !first && style == 2 ? UWORD(te->te_DefFlags | TPF_PAGEBREAK) : 0);
            first = false;
        }
        ASSERT_TRUE(tei_Relayout(te));
        ctf_InitCaret(te);
    }

    // The current section's body as the plain-text export writes it.
    static std::string Export(struct CTAppData *ad) {
        struct DataStream out;
        InitDataStream(nullptr, &out);
        struct AsciiPrefs prefs = {1, 0, 1, 0};
        EXPECT_EQ(asc_ExportText(&prefs, ad, &out), 0);
        std::string s(reinterpret_cast<const char *>(out.Data), out.DataLength);
        FreeDataStream(&out);
        return s;
    }
    static std::vector<std::string> Order(struct CTAppData *ad) {
        std::vector<std::string> v;
        for (WORD i = 0; struct Section *s = sect_Find(ad, -1, -1, i, nullptr, nullptr); ++i)
            v.push_back(std::to_string(s->sec_Type) + ":" + std::to_string(s->sec_Number));
        return v;
    }
};

TEST_F(GeneratedProgram, TheCreateCommandsMakeTheirSectionsAndRebuildThemInPlace) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    rt_test::Settle();
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&GeneratedProgram::through), this);
    // Main 0: headings in the paragraph styles 2 to 5 on three pages; Main 1 with one more; titled boxes in both
    InWindow(wc, [&] {
        Fill(ad->ad_CurSection->sec_main,
             {{"Intro", 2}, {"words", 6}, {"Topic", 3}, {"Part", 2}, {"Sub", 4}, {"Deeper", 5}, {"End", 2}}, true);
        struct Section *main1 = sect_Create(wc, SECT_MAIN, 1, nullptr, nullptr);
        ASSERT_NE(main1, nullptr);
        Fill(main1->sec_main, {{"Later", 2}}, false);
        sect_Show(wc, nullptr, SECT_MAIN, 0, -1, 0, 0, 1);
    });
    std::vector<struct IllustrationRec> &objects = gen_test::g_illustrations;
    objects = {{reinterpret_cast<CONST_STRPTR>("Map"), 100, 0, SECT_MAIN, ILLUS_BODY},
               {reinterpret_cast<CONST_STRPTR>("Plan"), 7920 + 50, 0, SECT_MAIN, ILLUS_BODY},
               {reinterpret_cast<CONST_STRPTR>("Chart"), 10, 1, SECT_MAIN, ILLUS_BODY}};
    for (const char *t : {"Second book", "first book"}) {
        struct Node *n = AllocNode(ULONG(std::strlen(t) + 1));
        std::strcpy(reinterpret_cast<char *>(n->ln_Name), t);
        AddTail(reinterpret_cast<struct List *>(&ad->ad_IndexLists[2].pl_List), n);
        ad->ad_IndexLists[2].pl_Count++;
    }
    struct DocPrefsArea &p = ad->ad_Prefs;

    // each row runs its Create command in the window: the first of a type makes the section, the next rebuilds it
    struct Row {
        ULONG command;
        std::function<void()> options;
        WORD type;
        std::string text;
    };
    const Row rows[] = {
        {CMD_CREATECONTENTS, [&] { p.dp_TOCPrefs = {0x4, 112, 0}; }, SECT_TOC,
         "Table of Contents\nIntro\t1\nTopic\t1\n \nPart\t2\nSub\t2\nDeeper\t2\n \nEnd\t3\n \nLater\t4\n"},
        {CMD_CREATECONTENTS, [&] { p.dp_TOCPrefs = {0x1, 113, 0}; }, SECT_TOC,
         "Intro\t \nTopic\t1\n \nPart\t \nSub\t2\nDeeper\t2\n \nEnd\t \n \nLater\t \n"},
        {CMD_CREATECONTENTS, [&] { p.dp_TOCPrefs = {0x1, 114, 0}; }, SECT_TOC,
         "Intro\t \nTopic\t \n \nPart\t \nSub\t2\nDeeper\t2\n \nEnd\t \n \nLater\t \n"},
        {CMD_CREATEILLUSTRATIONS, [&] { p.dp_TOIPrefs.ti_Flags = 14; }, SECT_TOI,
         "Illustrations\n\nMain\nMap\t1\nPlan\t2\n\nMain\nChart\t4\n"},
        {CMD_CREATEILLUSTRATIONS, [&] { p.dp_TOIPrefs.ti_Flags = 4; }, SECT_TOI, "Map\t1\nPlan\t2\n\nChart\t4\n"},
        {CMD_CREATEILLUSTRATIONS, [&] { p.dp_TOIPrefs.ti_Flags = 9; }, SECT_TOI, "Main\nMap\t1\nPlan\t2\nMain\nChart\t4\n"},
        {CMD_CREATEOUTLINE, [&] { p.dp_OutlinePrefs.ol_Flags = 3; }, SECT_OUTLINE,
         "Outline\nI.\tIntro\nA.\tTopic\n \nII.\tPart\n1.\tSub\na.\tDeeper\n \nIII.\tEnd\n \nIV.\tLater\n"},
        {CMD_CREATEOUTLINE, [&] { p.dp_OutlinePrefs.ol_Flags = 4; }, SECT_OUTLINE,
         "A.\tIntro\nI.\tTopic\n \nB.\tPart\na.\tSub\n1.\tDeeper\n \nC.\tEnd\n \nD.\tLater\n"},
        {CMD_CREATEBIBLIOGRAPHY, [&] { p.dp_BibPrefs = {1, 270}; }, SECT_BIB,
         "Bibliography\n\nSecond book\nfirst book\n"},
        {CMD_CREATEBIBLIOGRAPHY, [&] { p.dp_BibPrefs = {0, 540}; }, SECT_BIB, "Second book\nfirst book\n"},
    };
    for (const Row &r : rows) {
        rt_test::Settle();
        r.options();
        InWindow(wc, [&] { EXPECT_EQ(cmd_RunNow(wc, r.command, 0, 0, 0), 1); });
        ASSERT_NE(ad->ad_CurSection, nullptr);
        EXPECT_EQ(ad->ad_CurSection->sec_Type, r.type) << r.command;
        EXPECT_EQ(ad->ad_TextEdits[0], ad->ad_CurSection->sec_main);
        EXPECT_EQ(Export(ad), r.text) << r.command;
        if (r.type == SECT_BIB)
            for (struct TextPara *e = reinterpret_cast<struct TextPara *>(ad->ad_CurSection->sec_main->te_Paras.mlh_Head);
                 e->tp_Node.mln_Succ; e = reinterpret_cast<struct TextPara *>(e->tp_Node.mln_Succ))
                if (e->tpStyleId == GEN_BIB_ENTRY) {
                    EXPECT_EQ(e->tpFirst, 0);
                    EXPECT_EQ(e->tpLeft, p.dp_BibPrefs.bb_Indent);
                }
    }
    // each section once, at its place: outline, contents, illustrations before the main text, the rest after
    EXPECT_EQ(Order(ad), (std::vector<std::string>{"0:0", "3:0", "4:0", "5:0", "5:1", "7:0"}));
    swap_.Restore();
    EXPECT_EQ(End(), 0);
}

// Edit Bibliography Entries from its command: Cancel changes nothing, OK replaces the entries and the
// document counts as changed.
TEST_F(GeneratedProgram, TheEntryRequesterOfTheCommandMarksTheDocumentChanged) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    rt_test::Settle();
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&GeneratedProgram::through), this);
    InWindow(wc, [&] { ad->ad_DocStatus = DOCSTATUS_LOADED; });
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(
        "answer modal \"Edit Bibliography Entries\"\n  set 4 \"kept out\"\n  press 5 1\n  press cancel\n")));
    InWindow(wc, [&] { EXPECT_EQ(cmd_RunNow(wc, CMD_EDITBIBLIOGRAPHY, 0, 0, 0), 0); });
    EXPECT_EQ(ad->ad_IndexLists[2].pl_Count, 0);
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_LOADED);
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(
        "answer modal \"Edit Bibliography Entries\"\n  set 4 \"b\"\n  press 5 1\n  set 4 \"A\"\n  press 5 1\n"
        "  press ok\n")));
    InWindow(wc, [&] { EXPECT_EQ(cmd_RunNow(wc, CMD_EDITBIBLIOGRAPHY, 0, 0, 0), 1); });
    ASSERT_EQ(ad->ad_IndexLists[2].pl_Count, 2);
    auto *first = reinterpret_cast<struct Node *>(ad->ad_IndexLists[2].pl_List.mlh_Head);
    EXPECT_STREQ(reinterpret_cast<const char *>(first->ln_Name), "A");
    EXPECT_STREQ(reinterpret_cast<const char *>(first->ln_Succ->ln_Name), "b");
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_MODIFIED);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    swap_.Restore();
    EXPECT_EQ(End(), 0);
}

// The endnote and index commands of a real window: Insert Endnote with a typed text puts its marker in and
// Create Endnotes lists the note; the index commands (the word at the caret, the selection, each word of it, an
// entry added or deleted by name, the requester) fill the index, and Create Index lists the entries found with
// their pages under letter headers.
TEST_F(GeneratedProgram, TheEndnoteAndIndexCommandsFillTheirSections) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    rt_test::Settle();
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&GeneratedProgram::through), this);
    struct DocPrefsArea &p = ad->ad_Prefs;
    InWindow(wc, [&] {
        p.dp_ENOPrefs = {0xA2, 270};
        p.dp_IdxPrefs.ix_Flags = 3;
        struct te *te = ad->ad_CurSection->sec_main;
        Fill(te, {{"apple tree grows", 6}, {"banana, apple", 2}}, true);
        auto *first = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
        auto *second = reinterpret_cast<struct TextPara *>(first->tp_Node.mln_Succ);
        struct Screen *screen = wc->wc_Window->WScreen;
        tcr_SetSelection(te, first, 2, 2, 0);
        EXPECT_EQ(cmd_RunNow(wc, CMD_INDEXWORD, 0, 0, 0), 1);   // apple
        tcr_SetSelection(te, second, 0, 6, 1);
        EXPECT_EQ(cmd_RunNow(wc, CMD_INDEXSELECTION, 0, 0, 0), 1);   // banana
        const ULONG beeps = rt_BeepCount(screen);
        EXPECT_EQ(cmd_RunNow(wc, CMD_INDEXSELECTION, 0, 0, 0), 0);   // there already: the screen flashes
        EXPECT_EQ(rt_BeepCount(screen), beeps + 1);
        tcr_SetSelection(te, first, 6, 16, 1);
        EXPECT_EQ(cmd_RunNow(wc, CMD_INDEXSELECTEDWORDS, 0, 0, 0), 1);   // tree, grows
        EXPECT_EQ(cmd_RunNow(wc, CMD_ADDINDEXENTRY, IPTR("leaf"), 0, 0), 1);
        EXPECT_EQ(cmd_RunNow(wc, CMD_ADDINDEXENTRY, IPTR("Banana"), 0, 0), 0);   // there already
        EXPECT_EQ(cmd_RunNow(wc, CMD_DELETEINDEXENTRY, IPTR("GROWS"), 0, 0), 1);
        EXPECT_EQ(cmd_RunNow(wc, CMD_DELETEINDEXENTRY, IPTR("nothing"), 0, 0), 0);
        tcr_SetSelection(te, first, 16, 16, 0);
        ad->ad_DocStatus = DOCSTATUS_LOADED;
    });
    EXPECT_EQ(ad->ad_IndexLists[0].pl_Count, 4);
    // Edit Index Entries from its command: OK marks the document changed
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer modal \"Edit Index Entries\"\n  press ok\n")));
    InWindow(wc, [&] { EXPECT_EQ(cmd_RunNow(wc, CMD_EDITINDEXLIST, 0, 0, 0), 1); });
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_MODIFIED);
    EXPECT_EQ(ad->ad_IndexLists[0].pl_Count, 4);
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(
        "answer modal \"Insert Endnote\"\n  set 3 \"A note\"\n  press ok\n")));
    InWindow(wc, [&] { EXPECT_EQ(cmd_RunNow(wc, CMD_INSERTENDNOTE, 0, 0, 0), 1); });
    EXPECT_EQ(ad->ad_IndexLists[1].pl_Count, 1);
    InWindow(wc, [&] { EXPECT_EQ(cmd_RunNow(wc, CMD_CREATEENDNOTES, 0, 0, 0), 1); });
    ASSERT_EQ(ad->ad_CurSection->sec_Type, SECT_ENDNOTE);
    EXPECT_EQ(Export(ad), "Endnotes\n\n1\tA note\n");
    InWindow(wc, [&] { EXPECT_EQ(cmd_RunNow(wc, CMD_CREATEINDEX, 0, 0, 0), 1); });
    ASSERT_EQ(ad->ad_CurSection->sec_Type, SECT_INDEX);
    EXPECT_EQ(Export(ad), "Index\n\nA\napple    1-2\n\nB\nbanana    2\n\nT\ntree    1\n");   // leaf is nowhere
    EXPECT_EQ(Order(ad), (std::vector<std::string>{"5:0", "6:0", "8:0"}));
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    swap_.Restore();
    EXPECT_EQ(End(), 0);
}

// A document whose markers and texts are out of step (two markers as stored, numbered 0, and no texts), named at
// the start: it comes in with its markers numbered 1 and 2 and a text of one blank for each.
TEST_F(GeneratedProgram, ADocumentReadOutOfStepComesInWithItsMarkersRenumbered) {
    using namespace doc_test;
    const Bytes file = Form(doc_test::Join({Chunks{Dinf(), Fdta("Vera Sans.font", 0, "FONTS:"), Shd1(5, 0, "Notes"),
                                                   Marker("TBDY")},
                                            doc_test::Para({{"first"}, {"*", 0, 12, TAM_NUMBER}}),
                                            doc_test::Para({{"*", 0, 12, TAM_NUMBER}, {"second"}})}));
    WriteFile(HomeDir() + "/notes.sb", std::string(file.begin(), file.end()));
    Start({"-W", "Home:notes.sb"});
    ASSERT_TRUE(WaitForWindows(1));
    rt_test::Settle();
    auto *ad = static_cast<struct CTAppData *>(Windows()[0]->wc_Data);
    std::vector<LONG> numbers;
    for (struct MinNode *m = ad->ad_CurSection->sec_main->te_Paras.mlh_Head; m->mln_Succ; m = m->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(m);
        for (LONG r = 0; r < TA_COUNT(p); ++r)
            if (TA_ARRAY(p)[r].Mode == TAM_NUMBER) numbers.push_back(TA_ARRAY(p)[r].Offset);
    }
    EXPECT_EQ(numbers, (std::vector<LONG>{1, 2}));
    std::vector<std::string> texts;
    for (struct MinNode *m = ad->ad_IndexLists[1].pl_List.mlh_Head; m && m->mln_Succ; m = m->mln_Succ)
        texts.push_back(reinterpret_cast<struct Node *>(m)->ln_Name);
    EXPECT_EQ(texts, (std::vector<std::string>{" ", " "}));
    EXPECT_EQ(ad->ad_IndexLists[1].pl_Count, 2);
    EXPECT_EQ(End(), 0);
}

} // namespace
