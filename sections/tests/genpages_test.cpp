// The bibliography's entry requester with scripted answers, and the generated sections' options pages in a
// one-page tabbed dialog: the record shown by the controls and written back from them.
#include "gen_fixture.h"
#include "sections/endnotes.h"
#include "sections/index.h"

#include "gui/tabpages.h"
#include "gui/modal.h"

#include "plat/library.h"

namespace {

using gen_test::GenFixture;

// AllocNode of the shell (slot 40) fails at one call from now.
struct NodeFailure {
    static inline LONG left = -1;
    static inline APTR original = nullptr;
    static struct Node *Alloc(ULONG size, struct QvShellBase *base) {
        if (left >= 0 && left-- == 0) return nullptr;
        return reinterpret_cast<struct Node *(*)(ULONG, struct QvShellBase *)>(original)(size, base);
    }
    explicit NodeFailure(LONG at) {
        left = at;
        original = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(40), RT_LIBFUNC(Alloc));
    }
    ~NodeFailure() {
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(40), original);
        left = -1;
    }
};

class GenPages : public GenFixture {
protected:
    void Entries(std::initializer_list<const char *> texts) {
        for (const char *t : texts) {
            struct Node *n = AllocNode(ULONG(std::strlen(t) + 1));
            std::strcpy(reinterpret_cast<char *>(n->ln_Name), t);
            AddTail(reinterpret_cast<struct List *>(&ad_->ad_IndexLists[2].pl_List), n);
            ad_->ad_IndexLists[2].pl_Count++;
        }
    }
    std::vector<std::string> Entries() {
        std::vector<std::string> v;
        const struct PrefList &l = ad_->ad_IndexLists[2];
        for (auto *n = reinterpret_cast<struct Node *>(l.pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ)
            v.push_back(reinterpret_cast<const char *>(n->ln_Name));
        EXPECT_EQ(size_t(l.pl_Count), v.size());
        return v;
    }
    LONG Edit(const std::string &steps) {
        Script("answer modal \"Edit Bibliography Entries\"\n" + steps);
        return bib_EditEntriesDialog(&wc_, &ad_->ad_IndexLists[2]);
    }

    // One options page in a tabbed dialog of its own, run with the steps.
    UWORD Page(TabBuildFunc build, const std::string &steps) {
        struct TabbedPages *tp = tpg_Create(&wc_, 1);
        EXPECT_NE(tp, nullptr);
        if (!tp) return REQ_CANCEL;
        tp->tpg_Pages[0].tp_Build = build;
        tp->tpg_Pages[0].tp_UserData = ad_;
        tp->tpg_TitleTable = AboutStrings;
        tp->tpg_TitleSection = reinterpret_cast<CONST_STRPTR>("R");
        tp->tpg_FirstTitle = 1;
        tp->tpg_TabRows = 1;
        tp->tpg_TabsPerRow = 1;
        tp->tpg_ButtonStyle = 1;
        tp->tpg_Desc.rd_StringTable = AboutStrings;
        tp->tpg_Desc.rd_Section = reinterpret_cast<CONST_STRPTR>("R");
        Script("answer modal \"\"\n" + steps);
        const UWORD r = com_DoModal(&wc_, &tp->tpg_Desc);
        if (tp->tpg_Pages[0].tp_End) tp->tpg_Pages[0].tp_End(&tp->tpg_Pages[0]);
        tpg_Free(tp);
        return r;
    }
};

// New, Save with and without a selection, an equal text after the existing ones, Delete; OK replaces the
// document's entries by the working list.
TEST_F(GenPages, TheEntryRequesterKeepsItsListInCaseInsensitiveOrder) {
    Entries({"beta"});
    const LONG r = Edit("  set 4 \"Alpha\"\n  press 5 1\n"
                        "  set 4 \"ALPHA\"\n  press 5 1\n"     // equal apart from case: after the old one
                        "  set 4 \"  \"\n  press 5 1\n"        // blanks are a text as typed
                        "  click 3 3\n  expect 4 text \"beta\"\n"
                        "  set 4 \"gamma\"\n  press 5 1\n"     // Save replaces the selected entry
                        "  click 3 0\n  press 5 2\n"           // Delete
                        "  set 4 \"dropped\"\n  press 5 0\n"   // New empties the box, nothing saved
                        "  set 4 \"\"\n  press 5 1\n"          // an empty box saves nothing
                        "  press ok\n");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Alpha", "ALPHA", "gamma"}));
}

TEST_F(GenPages, CancelAndALackOfMemoryLeaveTheEntriesAsTheyWere) {
    Entries({"one", "two"});
    EXPECT_EQ(Edit("  set 4 \"three\"\n  press 5 1\n  click 3 0\n  press 5 2\n  press cancel\n"), -1);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"one", "two"}));
    {
        NodeFailure fail(2);   // the two copies are made, the saved text's node is not
        EXPECT_EQ(Edit("  click 3 1\n  set 4 \"zwei\"\n  press 5 1\n  expect 3 rows 2\n  press ok\n"), 0);
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(GenPages, OptionsPagesShowTheRecordAndWriteItBack) {
    struct DocPrefsArea &p = ad_->ad_Prefs;
    // contents: the title box gives 4 or 1, the level choice 112 + its place; the prefix box is not kept
    p.dp_TOCPrefs = {0x21, 114, 0};
    EXPECT_EQ(Page(toc_OptionsPage, "  expect 3 value 0\n  expect 4 value 2\n"
                                    "  toggle 3 0 on\n  toggle 3 1 on\n  choose 4 0\n  press ok\n"), 0);
    EXPECT_V(p.dp_TOCPrefs.tc_Flags, ULONG(TOCF_TITLE));
    EXPECT_V(p.dp_TOCPrefs.tc_PageNumFrom, 112);
    EXPECT_EQ(Page(toc_OptionsPage, "  expect 3 value 1\n  toggle 3 0 off\n  choose 4 1\n  press ok\n"), 0);
    EXPECT_V(p.dp_TOCPrefs.tc_Flags, 1u);
    EXPECT_V(p.dp_TOCPrefs.tc_PageNumFrom, 113);

    // illustrations: 1 or 2 for the title, 4 and 8 added
    p.dp_TOIPrefs.ti_Flags = 14;
    EXPECT_EQ(Page(toi_OptionsPage, "  expect 3 value 7\n  toggle 3 0 off\n  toggle 3 2 off\n  press ok\n"), 0);
    EXPECT_V(p.dp_TOIPrefs.ti_Flags, 1u | TOIF_SEPARATE);

    // outline: the second format shows while 0x2 is missing; the flags are written anew
    p.dp_OutlinePrefs.ol_Flags = 4;
    p.dp_OutlinePrefs.ol_Indent = 720;
    EXPECT_EQ(Page(outl_OptionsPage, "  expect 3 value 0\n  expect 4 value 1\n  expect 5 text \"1.0\"\n"
                                     "  toggle 3 0 on\n  choose 4 0\n  set 5 \"0.5\"\n  press ok\n"), 0);
    EXPECT_V(p.dp_OutlinePrefs.ol_Flags, OLF_TITLE | OLF_ROMANFIRST);
    EXPECT_V(p.dp_OutlinePrefs.ol_Indent, 360);

    // bibliography: 1 or 0 and the indentation
    p.dp_BibPrefs = {1, 270};
    EXPECT_EQ(Page(bib_OptionsPage, "  expect 3 value 1\n  toggle 3 0 off\n  set 4 \"2\"\n  press ok\n"), 0);
    EXPECT_V(p.dp_BibPrefs.bb_Flags, 0u);
    EXPECT_V(p.dp_BibPrefs.bb_Indent, 1440);
}

TEST_F(GenPages, AnInvalidMeasurementKeepsThePage) {
    ad_->ad_Prefs.dp_BibPrefs = {1, 270};
    Script("answer message \"\"\n  ok\n");
    EXPECT_EQ(Page(bib_OptionsPage, "  set 4 \"abc\"\n  press ok\n  expect open\n  set 4 \"1\"\n  press ok\n"), 0);
    EXPECT_V(ad_->ad_Prefs.dp_BibPrefs.bb_Indent, 720);
}

// Index: the two boxes are the low bits, the others stay. Endnotes: title and names, one format, the indent and
// one marker kind written anew (the blank after names goes); format and indent are the text style's when it
// brings its own paragraph settings.
TEST_F(GenPages, TheIndexAndEndnotesPagesWriteTheirFlags) {
    struct DocPrefsArea &p = ad_->ad_Prefs;
    p.dp_IdxPrefs.ix_Flags = 0x107;
    EXPECT_EQ(Page(idx_OptionsPage, "  expect 3 value 3\n  toggle 3 0 off\n  press ok\n"), 0);
    EXPECT_V(p.dp_IdxPrefs.ix_Flags, 0x102u);

    p.dp_ENOPrefs = {0xA2 | ENF_NAMEBLANK, 270};
    EXPECT_EQ(Page(en_OptionsPage, "  expect 3 value 1\n  expect 4 value 1\n  expect 5 text \"0.375\"\n"
                                   "  expect 6 value 0\n  expect 4 enabled\n  toggle 3 1 on\n  choose 4 2\n"
                                   "  choose 6 1\n  set 5 \"1\"\n  press ok\n"), 0);
    EXPECT_V(p.dp_ENOPrefs.en_Flags, ULONG(ENF_TITLE | ENF_NAMES | ENF_INDENTED | ENF_NORMAL));
    EXPECT_V(p.dp_ENOPrefs.en_Indent, 720u);

    struct NewStyle *text = sect_StyleByNumber(&p.dp_FNStylePrefs, GEN_EN_TEXT);
    ASSERT_NE(text, nullptr);
    text->ns_Parts |= STYLEPART_PARA;
    EXPECT_EQ(Page(en_OptionsPage, "  expect 4 disabled\n  expect 5 disabled\n  expect 6 enabled\n"
                                   "  choose 6 0\n  press ok\n"), 0);
    EXPECT_V(p.dp_ENOPrefs.en_Flags, ULONG(ENF_TITLE | ENF_NAMES | ENF_INDENTED | ENF_SUPER));
}

} // namespace
