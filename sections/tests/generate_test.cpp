// The generators of the table of contents, the outline, the table of illustrations and the bibliography: what
// they collect, the paragraphs they write (text, element code, runs, tab stops, indents) and their failures.
#include "gen_fixture.h"

#include "styles/formats.h"

namespace {

using gen_test::GenFixture;
using gen_test::Heading;
using Expect = gen_test::Expected;

class Generated : public GenFixture {
protected:
    // A title page and a preface with headings, Main 0 with headings of four levels and a page break, Main 1,
    // and a bibliography whose title is a heading too.
    void Document() {
        Make(SECT_TITLE, 0, {{"Cover", 2}});
        Make(SECT_MAIN, 0,
             {{"Intro", 2}, {"body text", 6}, {"Topic>One", 3}, {"Deep", 4}, {"Second", 2, TPF_PAGEBREAK}, {"Deeper", 5}});
        Make(SECT_MAIN, 1, {{"Other", 2}, {"", 3}});
        Make(SECT_BIB, 0, {{"Works", GEN_BIB_TITLE}});
    }
};

TEST_F(Generated, ContentsListTheHeadingsAfterItWithTheirPagesByTheOptions) {
    struct Row {
        ULONG flags;
        UBYTE begin;
        Expect expected;
    };
    const Row rows[] = {
        // the factory options: no title, numbers from level 3
        {0x21, 114, {"Intro> |112", "TopicOne> |113", "Deep>1|114", " |111", "Second> |112", "Deeper>2|115", " |111",
                     "Other> |112", " |111", "Works> |112"}},
        {0x4, 112, {"Table of Contents|110", "Intro>1|112", "TopicOne>1|113", "Deep>1|114", " |111", "Second>2|112",
                    "Deeper>2|115", " |111", "Other>1|112", " |111", "Works>1|112"}},
        {0x1, 113, {"Intro> |112", "TopicOne>1|113", "Deep>1|114", " |111", "Second> |112", "Deeper>2|115", " |111",
                    "Other> |112", " |111", "Works> |112"}},
    };
    Document();
    for (const Row &r : rows) {
        ad_->ad_Prefs.dp_TOCPrefs.tc_Flags = r.flags;
        ad_->ad_Prefs.dp_TOCPrefs.tc_PageNumFrom = r.begin;
        Make(SECT_TOC, 0);
        ASSERT_EQ(Generate(), 1);
        EXPECT_EQ(Dump(), r.expected) << "flags " << r.flags << " begin " << int(r.begin);
        EXPECT_EQ(Check(), 0);
    }
}

TEST_F(Generated, AContentsEntryIsTheHeadingsRunsThenATabRunAndTheNumberAtARightStop) {
    Make(SECT_MAIN, 0, {{"A>B", 2}});
    struct TextPara *marked = Add(ad_->ad_CurSection->sec_main, {"Note", 3});
    // an endnote marker in a heading stays out of the copy
    struct TextAttr star = TA_ARRAY(marked)[0];
    star.Len = 1;
    star.Mode = TAM_NUMBER;
    star.Offset = 4;
    AppendDataStream(&marked->tpData, "*", 1);
    AppendDataStream(&marked->tpAttrs, &star, sizeof star);
    Relayout();
    ad_->ad_Prefs.dp_TOCPrefs = {0x1, 112, 0};
    Make(SECT_TOC, 0);
    struct te *te = ad_->ad_CurSection->sec_main;
    ASSERT_EQ(Generate(), 1);
    ASSERT_EQ(Dump(), (Expect{"AB>1|112", "Note>1|113"}));
    const std::string stop = "2/1@" + std::to_string(gen_TextWidth(te));
    struct TextPara *first = Body()[0];
    EXPECT_EQ(Runs(first), "1:0 1:0 1:1 1:0");
    EXPECT_EQ(Tabs(first), stop);
    EXPECT_EQ(Runs(Body()[1]), "4:0 1:1 1:0");
    // each entry wears its level's contents style
    for (struct TextPara *p : Body()) {
        const struct NewStyle *style = sect_StyleByNumber(&ad_->ad_Prefs.dp_TofCStylePrefs, p->tpStyleId);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(p->tpLeft, style->ns_Para.pp_Left);
        EXPECT_EQ(TA_ARRAY(p)[0].FSize, style->ns_Type.tp_Size);
        EXPECT_EQ(p->tpFlags & 0x7030, 0);
    }
    EXPECT_EQ(gen_TextWidth(te), 6120 - 720 - 720);
}

TEST_F(Generated, WithoutHeadingsTheContentsHoldOneEmptyParagraphOrTheTitle) {
    Make(SECT_MAIN, 0, {{"plain", 6}});
    ad_->ad_Prefs.dp_TOCPrefs.tc_Flags = 1;
    Make(SECT_TOC, 0);
    ASSERT_EQ(Generate(), 1);
    EXPECT_EQ(Dump(), (Expect{"|0"}));
    ad_->ad_Prefs.dp_TOCPrefs.tc_Flags = 4;
    ASSERT_EQ(Generate(), 1);
    EXPECT_EQ(Dump(), (Expect{"Table of Contents|110"}));
}

TEST_F(Generated, OutlineNumbersRestartUnderAHigherLevelInBothFormats) {
    struct Row {
        WORD flags;
        std::vector<UBYTE> styles;   // paragraph styles 2..5: outline levels 1..4
        Expect expected;
    };
    const Row rows[] = {
        {2, {2, 3, 3, 4, 2, 3}, {"I.>h0|122", "A.>h1|123", "B.>h2|123", "1.>h3|124", " |121", "II.>h4|122", "A.>h5|123"}},
        {2, {2, 4, 3}, {"I.>h0|122", "1.>h1|124", "A.>h2|123"}},
        {2, {2, 3, 2, 3}, {"I.>h0|122", "A.>h1|123", " |121", "II.>h2|122", "A.>h3|123"}},
        {5, {2, 3, 4, 5}, {"Outline|120", "A.>h0|122", "I.>h1|123", "a.>h2|124", "1.>h3|125"}},
    };
    for (const Row &r : rows) {
        std::vector<Heading> hs;
        for (size_t i = 0; i < r.styles.size(); ++i) hs.push_back({"h" + std::to_string(i), r.styles[i]});
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        Make(SECT_MAIN, 0, hs);
        ad_->ad_Prefs.dp_OutlinePrefs.ol_Flags = r.flags;
        Make(SECT_OUTLINE, 0);
        ASSERT_EQ(Generate(), 1);
        EXPECT_EQ(Dump(), r.expected) << "flags " << r.flags;
    }
}

TEST_F(Generated, OutlineEntriesIndentByLevelWithinTheTextWidthAndPrefixTheNumber) {
    Make(SECT_TITLE, 0, {{"Cover", 2}});   // every section but an outline is read
    Make(SECT_MAIN, 0, {{"Top>ic", 2}, {"Sub", 3}, {"Odd", 6}});
    // a stored style with an outline level outside 122..129 makes no heading
    struct NewStyle *odd = sect_StyleByNumber(&ad_->ad_Prefs.dp_StylePrefs, 6);
    ASSERT_NE(odd, nullptr);
    odd->ns_OutlineStyle = 130;
    Make(SECT_OUTLINE, 0);
    struct te *te = ad_->ad_CurSection->sec_main;
    ASSERT_EQ(Generate(), 1);
    ASSERT_EQ(Dump(), (Expect{"I.>Cover|122", " |121", "II.>Topic|122", "A.>Sub|123"}));
    struct TextPara *sub = Body()[3];
    const LONG left = te->te_DefLeft + 2 * 270;
    EXPECT_EQ(sub->tpLeft, left);
    EXPECT_EQ(sub->tpFirst, left - 270);
    EXPECT_EQ(Tabs(sub), "1/1@" + std::to_string(left));
    EXPECT_EQ(Runs(sub), "2:0 1:1 3:0");
    EXPECT_EQ(Runs(Body()[2]), "3:0 1:1 3:0 2:0");   // the heading's tab run is gone, its two text runs stay

    // a deep indent on a narrow page stops at the text width less the right indent
    ad_->ad_Prefs.dp_OutlinePrefs.ol_Indent = 20000;
    ASSERT_EQ(Generate(), 1);
    sub = Body()[3];
    const LONG limit = gen_TextWidth(te) - sub->tpRight;
    EXPECT_EQ(sub->tpLeft, limit);
    EXPECT_EQ(sub->tpFirst, limit);
    EXPECT_EQ(Tabs(sub), "1/1@" + std::to_string(limit));
    EXPECT_EQ(Check(), 0);
}

IllustrationRec Rec(const char *title, WORD section, LONG y, UBYTE type = SECT_MAIN, UBYTE layer = ILLUS_BODY) {
    return {reinterpret_cast<CONST_STRPTR>(title), y, section, type, layer};
}

TEST_F(Generated, IllustrationsListTitledBodyObjectsOfMainSectionsInOrder) {
    Make(SECT_MAIN, 0);
    Make(SECT_MAIN, 1);
    std::strcpy(sect_Find(ad_, SECT_MAIN, 1, -1, nullptr, nullptr)->sec_Name, "Part Two");
    gen_test::g_illustrations = {Rec("Late", 1, 500),      Rec("B", 0, 900),           Rec("A", 0, 100),
                                 Rec("B2", 0, 900),        Rec("", 0, 50),              Rec("Master", 0, 60, SECT_MAIN, ILLUS_RIGHT),
                                 Rec("B3", 0, 900),        Rec("Far", 0, 7920 * 2 + 5), Rec("Titled", 0, 70, SECT_TITLE)};
    struct Row {
        ULONG flags;
        Expect expected;
    };
    const Row rows[] = {
        {14, {"Illustrations|160", "|162", "Main|161", "A>1|163", "B>1|163", "B2>1|163", "B3>1|163", "Far>3|163", "|162",
              "Part Two|161", "Late>1|163"}},
        {4, {"A>1|163", "B>1|163", "B2>1|163", "B3>1|163", "Far>3|163", "|162", "Late>1|163"}},
        {8, {"Main|161", "A>1|163", "B>1|163", "B2>1|163", "B3>1|163", "Far>3|163", "Part Two|161", "Late>1|163"}},
    };
    Make(SECT_TOI, 0);
    for (const Row &r : rows) {
        ad_->ad_Prefs.dp_TOIPrefs.ti_Flags = r.flags;
        ASSERT_EQ(Generate(), 1);
        EXPECT_EQ(Dump(), r.expected) << "flags " << r.flags;
    }
    struct TextPara *a = Body()[1];
    EXPECT_EQ(Runs(a), "1:0 1:1 1:0");   // "A", the tab, "1"
    EXPECT_EQ(Tabs(a), "2/1@" + std::to_string(gen_TextWidth(ad_->ad_CurSection->sec_main)));   // the style's stop gave way

    gen_test::g_illustrations.clear();
    ad_->ad_Prefs.dp_TOIPrefs.ti_Flags = 2;
    ASSERT_EQ(Generate(), 1);
    EXPECT_EQ(Dump(), (Expect{"Illustrations|160", "|162"}));
    ad_->ad_Prefs.dp_TOIPrefs.ti_Flags = 0;
    ASSERT_EQ(Generate(), 1);
    EXPECT_EQ(Dump(), (Expect{"|0"}));
}

// An entry wears its code's style over the template's look and flags; a code whose style was removed from the
// list keeps the template's look.
TEST_F(Generated, TheEntryStyleOrElseTheTemplatesLookStartsEveryIllustrationsParagraph) {
    Make(SECT_MAIN, 0);
    gen_test::g_illustrations = {Rec("Fig", 0, 0)};
    ad_->ad_Prefs.dp_TOIPrefs.ti_Flags = 0;
    Make(SECT_TOI, 0, {{"old", 0, UWORD(0x7030 | TPF_LEFT | TPF_SINGLE)}});
    auto shapeModel = [&] {
        struct TextPara *model = Body()[0];
        model->tpLeft = 144;
        model->tpFirst = 72;
        model->tpFlags = UWORD(0x7030 | TPF_LEFT | TPF_SINGLE);
        for (LONG i = 0; i < TA_COUNT(model); ++i) {
            TA_ARRAY(model)[i].FSize = 24;
            TA_ARRAY(model)[i].Color = 3;
        }
    };
    shapeModel();
    struct PrefList *list = &ad_->ad_Prefs.dp_TofIStylePrefs;
    struct NewStyle *entry = sect_StyleByNumber(list, GEN_TOI_ENTRY);
    ASSERT_NE(entry, nullptr);
    entry->ns_Para.pp_Left = 300;
    entry->ns_Para.pp_First = 200;
    entry->ns_Type.tp_Size = 13;
    entry->ns_Type.tp_Colour = 5;
    ASSERT_EQ(Generate(), 1);
    struct TextPara *p = Body()[0];
    EXPECT_EQ(p->tpFlags, pf_FormatFlags(TPF_LEFT | TPF_SINGLE, &entry->ns_Para));
    EXPECT_EQ(p->tpLeft, 300);
    EXPECT_EQ(p->tpFirst, 200);
    for (LONG i = 0; i < TA_COUNT(p); ++i) {
        EXPECT_EQ(TA_ARRAY(p)[i].FSize, 13);
        EXPECT_EQ(TA_ARRAY(p)[i].Color, 5);
    }

    entry->ns_Number = 200;
    shapeModel();
    ASSERT_EQ(Generate(), 1);
    EXPECT_EQ(Dump(), (Expect{"Fig>1|163"}));
    p = Body()[0];
    EXPECT_EQ(p->tpFlags, TPF_LEFT | TPF_SINGLE);
    EXPECT_EQ(p->tpLeft, 144);
    EXPECT_EQ(p->tpFirst, 72);
    for (LONG i = 0; i < TA_COUNT(p); ++i) {
        EXPECT_EQ(TA_ARRAY(p)[i].FSize, 24);
        EXPECT_EQ(TA_ARRAY(p)[i].Color, 3);
    }
}

void AddEntry(struct PrefList *list, const char *text) {
    struct Node *n = AllocNode(ULONG(std::strlen(text) + 1));
    std::strcpy(reinterpret_cast<char *>(n->ln_Name), text);
    AddTail(reinterpret_cast<struct List *>(&list->pl_List), n);
    list->pl_Count++;
}

TEST_F(Generated, BibliographyEntriesInListOrderHangFromTheIndentationWhateverTheStyle) {
    Make(SECT_MAIN, 0);
    struct PrefList *entries = &ad_->ad_IndexLists[2];
    AddEntry(entries, "zebra");
    AddEntry(entries, "Alpha");
    struct NewStyle *entry = sect_StyleByNumber(&ad_->ad_Prefs.dp_BibStylePrefs, GEN_BIB_ENTRY);
    entry->ns_Para.pp_Left = 999;
    ad_->ad_Prefs.dp_BibPrefs = {1, 400};
    Make(SECT_BIB, 0, {{"x", 0}});
    Body()[0]->tpFirst = 50;
    ASSERT_EQ(Generate(), 1);
    EXPECT_EQ(Dump(), (Expect{"Bibliography|150", "|151", "zebra|152", "Alpha|152"}));
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(Body()[i]->tpFirst, 0);
        EXPECT_EQ(Body()[i]->tpLeft, 400);
    }
    EXPECT_EQ(Body()[0]->tpFirst, 50);

    prf_FreePrefList(entries);
    ad_->ad_Prefs.dp_BibPrefs.bb_Flags = 0;
    ASSERT_EQ(Generate(), 1);
    EXPECT_EQ(Dump(), (Expect{"|0"}));
}

// Out of memory at any allocation of a generator, or a level style missing from its list: the generation
// fails, the old text is back paragraph for paragraph and nothing the generator took is left.
TEST_F(Generated, AFailedGenerationLeavesTheOldTextAndNothingTaken) {
    Make(SECT_MAIN, 0, {{"Intro", 2}, {"Topic", 3}, {"Deep", 4}});
    gen_test::g_illustrations = {Rec("Fig", 0, 0), Rec("Fig 2", 0, 10)};
    AddEntry(&ad_->ad_IndexLists[2], "entry");
    ad_->ad_Prefs.dp_TOCPrefs.tc_Flags = 4;
    ad_->ad_Prefs.dp_OutlinePrefs.ol_Flags = 3;
    // the contents' factory styles name the serif face: in the font table before, so that the failures are the
    // generation's own (a font added fails with the memory requester)
    struct FontName serif = {};
    std::strcpy(serif.fn_Name, "Vera Serif.font");
    ASSERT_TRUE(ctf_FindOrAddFont(ad_, &serif));
    for (WORD type : {SECT_TOC, SECT_OUTLINE, SECT_TOI, SECT_BIB}) {
        Make(type, 0, {{"old one", 0}, {"old two", 0}});
        const Expect before = Dump();
        bool done = false;
        for (LONG n = 0; n < 400 && !done; ++n) {
            const IPTR live = Live();
            LONG r;
            {
                txt_test::NthFailure fail(n);
                r = Generate();
            }
            if (r) {
                done = true;
                break;
            }
            EXPECT_EQ(Dump(), before) << "type " << type << " failing at " << n;
            EXPECT_EQ(Live(), live) << "type " << type << " failing at " << n;
        }
        EXPECT_TRUE(done) << "type " << type;
    }
    // a level's style missing from the contents and the outline lists
    for (WORD type : {SECT_TOC, SECT_OUTLINE}) {
        struct PrefList *list = sect_StyleList(ad_, type);
        struct NewStyle *level2 = sect_StyleByNumber(list, type == SECT_TOC ? 113 : 123);
        ASSERT_NE(level2, nullptr);
        level2->ns_Number = 99;
        Make(type, 0);
        const Expect before = Dump();
        Script("answer message \"\"\n  ok\n");   // the error shown: an answer left over fails the test
        EXPECT_EQ(Generate(1), 0) << type;
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
        EXPECT_EQ(Dump(), before);
        level2->ns_Number = UBYTE(type == SECT_TOC ? 113 : 123);
    }
}

} // namespace

namespace {

// The page of a line or an object: its position by the page height of the edit being generated (none, or a
// negative one, is page 0) from the section's first page.
TEST(GeneratedPages, ThePageOfAPositionCountsFromTheSectionsFirstPage) {
    struct Case {
        LONG height, y;
        WORD first, page;
    };
    const Case cases[] = {{7920, 0, 1, 1}, {7920, 7919, 1, 1}, {7920, 2 * 7920, 5, 7}, {0, 9000, 5, 5}, {-7920, 9000, 3, 3}};
    auto te = std::make_unique<struct te>();
    struct Section sec = {};
    for (const Case &c : cases) {
        te->te_PageHeight = c.height;
        sec.sec_Prefs.se_FirstPage = c.first;
        EXPECT_EQ(gen_PageOf(te.get(), &sec, c.y), c.page) << c.height << " " << c.y;
    }
}

// Tab stops go in by position; a stop already at that position stays as it is.
TEST_F(Generated, ATabStopGoesInByPositionAndOneThereStays) {
    Make(SECT_MAIN, 0, {{"x", 0}});
    struct TextPara *p = Body()[0];
    EXPECT_EQ(gen_InsertTabStop(p, TABK_RIGHT, 1, 500), 0);
    EXPECT_EQ(gen_InsertTabStop(p, TABK_LEFT, 0, 100), 0);
    EXPECT_EQ(gen_InsertTabStop(p, TABK_LEFT, 2, 900), 0);
    EXPECT_EQ(gen_InsertTabStop(p, TABK_CENTER, 0, 500), 1);
    EXPECT_EQ(Tabs(p), "1/0@100 2/1@500 1/2@900");
    txt_test::NthFailure fail(0);
    EXPECT_EQ(gen_InsertTabStop(p, TABK_LEFT, 0, 700), -1);
    EXPECT_EQ(Tabs(p), "1/0@100 2/1@500 1/2@900");
}

} // namespace
