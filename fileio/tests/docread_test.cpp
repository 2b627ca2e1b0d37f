// The document reader over small files: settings, sections and their texts, fonts, lists, objects passed over,
// and damaged files, each ending with every text of the window passing the integrity check.
#include "fileio/docread.h"
#include "fileio/docfonts.h"

#include "docfile.h"
#include "text_fixture.h"

#include "app/cmd.h"
#include "app/shared.h"
#include "app/window.h"
#include "gui/msgreq.h"
#include "gui/strips.h"
#include "prefs/prefs.h"
#include "sections/index.h"
#include "sections/sections.h"
#include "text/teda.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "docwindow.h"

namespace {

using namespace doc_test;

// The texts of small files: where paragraphs go by marker and tag, sections in their sorted place, a number run.
TEST_F(DocRead, BodyByTagAndMarker) {
    struct Case {
        const char *what;
        Chunks chunks;
        std::string sections, body, right, left;
    } cases[] = {
        {"no section header: all in Main 0", Join({Head(), {Marker("TBDY")}, Para({{"one"}}), Para({{"tw"}, {"o"}})}),
         "5/0 ", "0:one / 0:tw|o", "0:", "0:"},
        {"paragraph chunks before any marker are not kept", Join({Head(), Para({{"lost"}}), {Marker("TBDY")}, Para({{"kept"}})}),
         "5/0 ", "0:kept", "0:", "0:"},
        {"the oldest form: footer after header on the right page, style ids 0",
         Join({Head("VLOPY"), {Marker("TBDY")}, Para({{"b"}}, Rule(0, 0, 0, 0x201, 7)), {Marker("THDR")}, Para({{"head"}}),
               {Marker("TFTR")}, Para({{"foot"}}, Rule(0, 0, 0, 0x201, 3))}),
         "5/0 ", "0:b", "0:head / 0:foot", "0:"},
        {"current form: master pages by their markers, styles kept",
         Join({Head("VLOP2"), {Marker("TBDY")}, Para({{"b"}}, Rule(0, 0, 0, 0x201, 7)), {Marker("RMST")}, Para({{"r"}}),
               {Marker("LMST")}, Para({{"l"}}, Rule(0, 0, 0, 0x201, 3))}),
         "5/0 ", "7:b", "0:r", "3:l"},
        {"a clip: one empty paragraph more on each master page",
         Join({Head("VLLIP"), {Marker("TBDY")}, Para({{"x"}}), {Marker("RMST")}, Para({{"r"}})}), "5/0 ", "0:x",
         "0:r / 0:", "0:"},
        {"a number field keeps one star", Join({Head(), {Marker("TBDY")}, Para({{"a"}, {"123", 0, 12, 17}, {"b"}})}),
         "5/0 ", "0:a|*|b", "0:", "0:"},
        {"sections stored out of order come out sorted, Main 0 first",
         Join({Head(), {Shd1(8, 0, "Idx"), Marker("TBDY")}, Para({{"index"}}), {Shd1(5, 1, "Two"), Marker("TBDY")},
               Para({{"second"}}), {Shd1(5, 0, "One"), Marker("TBDY")}, Para({{"first"}})}),
         "5/0 5/1 8/0 ", "0:first", "0:", "0:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open(Form(c.chunks)));
        EXPECT_EQ(Sections(), c.sections);
        struct Section *main0 = Sec(SECT_MAIN, 0);
        ASSERT_NE(main0, nullptr);
        EXPECT_EQ(ad_->ad_CurSection, main0);
        EXPECT_EQ(Dump(main0->sec_main), c.body);
        EXPECT_EQ(Dump(main0->sec_rmast), c.right);
        EXPECT_EQ(Dump(main0->sec_lmast), c.left);
    }
    // the last file's sections keep their stored names and texts
    EXPECT_EQ(std::string(Sec(SECT_MAIN, 1)->sec_Name), "Two");
    EXPECT_EQ(Dump(Sec(SECT_MAIN, 1)->sec_main), "0:second");
    EXPECT_EQ(Dump(Sec(SECT_INDEX, 0)->sec_main), "0:index");
}

// A paragraph's format, tab stops and runs as stored.
TEST_F(DocRead, ParagraphFormatTabsAndRuns) {
    ASSERT_TRUE(Open(Form(Join({Head(), {Fdta("Other.font", 3, "SYS:"), Marker("TBDY"), Rule(-40, 200, 360, 0x0204, 2),
                                         Tabs(2, 1440), Tabs(1, 720), Tabs(4, 1440), Attr({"ab", 3, 24, 0, 5, 0x12}),
                                         Chrs("ab")}}))));
    struct te *body = Sec(SECT_MAIN, 0)->sec_main;
    auto *p = reinterpret_cast<struct TextPara *>(body->te_Paras.mlh_Head);
    EXPECT_EQ(p->tpLeft, -40);
    EXPECT_EQ(p->tpRight, 200);
    EXPECT_EQ(p->tpFirst, 360);
    EXPECT_EQ(p->tpFlags, 0x0204);
    EXPECT_EQ(p->tpStyleId, 2);
    ASSERT_EQ(TS_COUNT(p), 2);
    EXPECT_EQ(TS_ARRAY(p)[0].ts_Pos, 720);   // ascending, the first of two at one place kept
    EXPECT_EQ(TS_ARRAY(p)[1].ts_Kind, 2);
    ASSERT_EQ(TA_COUNT(p), 1);
    const struct TextAttr &a = TA_ARRAY(p)[0];
    EXPECT_EQ(a.Len, 2);
    EXPECT_EQ(a.FontID, 3);
    EXPECT_EQ(a.FSize, 24);
    EXPECT_EQ(a.Color, 5);
    EXPECT_EQ(a.ScriptCase, 0x12);
    EXPECT_EQ(a.Width, 100);
}

// Damaged files: each reads with the sound result, or fails with the window reset to Main section 0 alone.
TEST_F(DocRead, DamagedFiles) {
    auto body = [](Chunks c) { return Form(Join({Head(), {Marker("TBDY")}, c})); };
    Bytes truncated = body(Para({{"cut short here"}}));
    truncated.resize(truncated.size() - 6);
    // a CHRS that claims 256 bytes and holds 3, the form's length made to fit
    Bytes longChrs = body({Rule(), Attr({"abc"})});
    for (int b : {int('C'), int('H'), int('R'), int('S'), 0, 0, 1, 0, int('a'), int('b'), int('c')}) longChrs.push_back(uint8_t(b));
    const uint32_t formSize = uint32_t(longChrs.size() - 8);
    for (int i = 0; i < 4; i++) longChrs[4 + i] = uint8_t(formSize >> (24 - 8 * i));
    struct Case {
        const char *what;
        Bytes file;
        bool read;
        std::function<void(DocRead &)> check;
    } cases[] = {
        {"no DINF", Form({Marker("TBDY"), Rule()}), false, nullptr},
        {"an unknown tag", Form(Join({{Dinf("VLOPX")}, {Marker("TBDY")}, Para({{"x"}})})), false, nullptr},
        {"a tag without its NUL", Form({{"DINF", Bytes{'V', 'L', 'O', 'P', '3', '3', 0, 1}}, Marker("TBDY")}), false, nullptr},
        {"a RULE of 10 bytes", body({{"RULE", Bytes(10, 0)}}), false, nullptr},
        {"a marker of 1 byte", Form(Join({Head(), {{"TBDY", Bytes{0}}}})), false, nullptr},
        {"an ATTR of 21 bytes", body({Rule(), {"ATTR", Bytes(21, 0)}}), false, nullptr},
        {"an SHD1 of 79 bytes", Form(Join({Head(), {{"SHD1", Bytes(79, 0)}}})), false, nullptr},
        {"a section type above 8", Form(Join({Head(), {Shd1(9, 0)}})), false, nullptr},
        {"the file ends inside a chunk", truncated, false, nullptr},
        {"a PDF record under 1796 bytes", body({{"PDF ", Bytes(1000, 0)}}), false, nullptr},
        {"a PDF record of 1796 bytes: the target is the file",
         body({{"PDF ", [] { Bytes b(1796, 0); b[260] = 'S'; return b; }()}}), true,
         [this](DocRead &) { EXPECT_EQ(ad_->ad_PDFPrefs.pdf_Subject[0], 'S'); EXPECT_EQ(ad_->ad_PDFPrefs.pdf_Target, 0); }},
        {"a PDF record of 1797 bytes keeps its target", body({{"PDF ", [] { Bytes b(1797, 0); b[1796] = 2; return b; }()}}),
         true, [this](DocRead &) { EXPECT_EQ(ad_->ad_PDFPrefs.pdf_Target, 2); }},
        {"no body chunk at all: an empty document with its settings",
         Form({Dinf(), {"HYPH", Bytes{0, 9, 0, 8, 1}}}), true,
         [this](DocRead &) {
             EXPECT_EQ(ad_->ad_Prefs.dp_HyPrefs.hy_On, 9);
             EXPECT_EQ(Dump(Sec(SECT_MAIN, 0)->sec_main), "0:");
         }},
        {"runs the characters do not match: lengths from the characters",
         body({Rule(), Attr({"ab", 0, 12, 0, 0, 0, 40}), Chrs("ab"), Attr({"", 0, 12, 0, 0, 0, 5}),
               Attr({"cd", 0, 12, 0, 0, 0, 1}), Chrs("cd"), Chrs("e")}),
         true, [this](DocRead &) { EXPECT_EQ(Dump(Sec(SECT_MAIN, 0)->sec_main), "0:ab|cde"); }},
        {"characters without a run and a paragraph without one", body({Rule(), Chrs("bare"), Rule()}), true,
         [this](DocRead &) { EXPECT_EQ(Dump(Sec(SECT_MAIN, 0)->sec_main), "0:bare / 0:"); }},
        {"fields out of range", body(Para({{"x", 7, 1000, 99, 40, 0x33}, {"y", 0, 1}})), true,
         [this](DocRead &) {
             const struct TextAttr *a = FirstRun(Sec(SECT_MAIN, 0)->sec_main);
             EXPECT_EQ(a[0].FontID, 0);
             EXPECT_EQ(a[0].FSize, 360);
             EXPECT_EQ(a[0].Mode, TAM_TEXT);
             EXPECT_EQ(a[0].Color, 0);
             EXPECT_EQ(a[0].ScriptCase, 0);
             EXPECT_EQ(a[1].FSize, 4);
         }},
        {"paragraph chunks before any RULE are skipped", body({Tabs(1, 5), Attr({"z"}), Chrs("z"), Rule(), Attr({"k"}), Chrs("k")}),
         true, [this](DocRead &) { EXPECT_EQ(Dump(Sec(SECT_MAIN, 0)->sec_main), "0:k"); }},
        {"a CHRS that claims more than the file holds", longChrs, false, nullptr},
        {"section numbers repaired: an index numbered 3, Main 0 and 4",
         Form(Join({Head(), {Shd1(8, 3), Marker("TBDY")}, Para({{"i"}}), {Shd1(5, 4), Marker("TBDY")}, Para({{"m"}}),
                    {Shd1(8, 0), Marker("TBDY")}, Para({{"j"}})})),
         true,
         [this](DocRead &) {
             EXPECT_EQ(Sections(), "5/0 5/1 8/0 ");
             EXPECT_EQ(Dump(Sec(SECT_MAIN, 1)->sec_main), "0:m");
             EXPECT_EQ(Dump(Sec(SECT_INDEX, 0)->sec_main), "0:i / 0:j");
         }},
        {"an index list without its closing NUL, a bibliography list",
         Form(Join({Head(), {{"IDXL", Bytes{'a', 0, 'b', 'c'}}, {"BIBL", Bytes{'x', 0, 0, 'y', 0}}, Marker("TBDY")}})), true,
         [this](DocRead &) {
             ASSERT_EQ(ad_->ad_IndexLists[0].pl_Count, 2);
             auto *n = reinterpret_cast<struct Node *>(ad_->ad_IndexLists[0].pl_List.mlh_Head)->ln_Succ;
             EXPECT_STREQ(*reinterpret_cast<char **>(n->ln_Name), "bc");
             EXPECT_EQ(ad_->ad_IndexLists[2].pl_Count, 1);   // ends at the empty text
         }},
        {"endnote texts beyond the most a document holds", Form(Join({Head(), {{"ENDL", [] {
             Bytes b;
             for (int i = 0; i < DOCLIST_MAXENDNOTES + 5; i++) { b.push_back('n'); b.push_back(0); }
             b.push_back(0);
             return b;
         }()}, Marker("TBDY")}})), true,
         [this](DocRead &) { EXPECT_EQ(ad_->ad_IndexLists[1].pl_Count, DOCLIST_MAXENDNOTES); }},
        {"font records: short, in the marks' range, an id taken twice, no font 0",
         Form({Dinf(), {"FDTA", [] { Bytes b = Text("Short.font", 46); b.push_back(0); b.push_back(5); return b; }()}, Fdta("Marked.font", 0x8001), Fdta("A.font", 2, "SYS:"),
               Fdta("B.font", 2, "SYS:"), Marker("TBDY"), Rule(), Attr({"q", 0x8001}), Chrs("q")}),
         true,
         [this](DocRead &) {
             EXPECT_EQ(Fonts(), (std::vector<std::string>{"0 Vera Sans.font FONTS:", "5 Short.font ", "2 A.font SYS:"}));
             EXPECT_EQ(FirstRun(Sec(SECT_MAIN, 0)->sec_main)->FontID, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Open(c.file), c.read ? TRUE : FALSE);
        if (c.check) c.check(*this);
        if (!c.read) ExpectReset();
    }
}

// The index list as a file may hold it (out of order, twice, in two cases) is read sorted, each text once, so the
// Index finds every entry of the text with its page.
TEST_F(DocRead, IndexListReadSortedAndOnce) {
    struct Case {
        std::vector<std::string> stored, read;
    } const cases[] = {
        {{"apple", "banana", "avocado"}, {"apple", "avocado", "banana"}},
        {{"pear", "plum", "pear"}, {"pear", "plum"}},
        {{"Kiwi", "lime", "kiwi", "LIME", "fig"}, {"fig", "Kiwi", "lime"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored[0]);
        Bytes list;
        for (const std::string &t : c.stored) list.insert(list.end(), t.c_str(), t.c_str() + t.size() + 1);
        list.push_back(0);
        ASSERT_TRUE(Open(Form(Join({Head(), {{"IDXL", list}, Shd1(SECT_MAIN, 0), Marker("TBDY")},
                                    Para({{"apple banana avocado pear plum kiwi lime fig"}})}))));
        struct PrefList *index = &ad_->ad_IndexLists[0];
        std::vector<std::string> texts;
        for (auto *n = reinterpret_cast<struct Node *>(index->pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ)
            texts.push_back(reinterpret_cast<const char *>(IDX_ENTRY(n)->ie_Text));
        EXPECT_EQ(texts, c.read);
        EXPECT_EQ(index->pl_Count, c.read.size());
        ASSERT_EQ(idx_AllocPageRefs(index, 1), 1);
        ASSERT_EQ(idx_CollectPages(&wc_, index), 1);
        for (auto *n = reinterpret_cast<struct Node *>(index->pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ) {
            const ULONG *pages = IDX_ENTRY(n)->ie_Pages;
            ASSERT_NE(pages, nullptr);
            EXPECT_EQ(pages[1] & 1, 1u) << IDX_ENTRY(n)->ie_Text << " found on its page";
        }
        idx_FreePageRefs(index);
    }
}

void touch(const std::string &path) {
    std::ofstream(path) << "font";
}

// The font table in file order: a font found only in the system's fonts gets that path, a built-in family's
// name is mapped (the old form kept for the objects), a font found nowhere marks the body; the next font added
// gets the largest id + 1.
TEST_F(DocRead, FontTable) {
    // the system's fonts (FONTS:) are the build's: only read here
    std::filesystem::create_directories(SysDir() + "/Elsewhere");
    touch(SysDir() + "/Elsewhere/Times.font");
    Chunks fonts{Dinf(), Fdta("Times.font", 3, "SYS:Elsewhere/"), Fdta("Vera Sans.font", 0, "FONTS:"),
                 Fdta("QuorSans_Bold", 1), Fdta("Vera Serif.font", 2, "SYS:nowhere/")};
    ASSERT_TRUE(Open(Form(Join({fonts, {Marker("TBDY")}, Para({{"t", 3}})}))));
    EXPECT_EQ(Fonts(), (std::vector<std::string>{"3 Times.font SYS:Elsewhere/", "0 Vera Sans.font FONTS:",
                                                 "1 Vera Sans Bold.font ", "2 Vera Serif.font FONTS:"}));
    EXPECT_EQ(ad_->ad_DocFontCount, 4);
    EXPECT_EQ(Sec(SECT_MAIN, 0)->sec_main->te_MissingFonts, 0);
    // the renamed and the moved record, each with its stored form first
    ASSERT_EQ(ad_->ad_FontChanges.DataLength, 4 * sizeof(struct FontName));
    auto *pairs = reinterpret_cast<const struct FontName *>(ad_->ad_FontChanges.Data);
    EXPECT_STREQ(pairs[0].fn_Name, "QuorSans_Bold");
    EXPECT_STREQ(pairs[3].fn_Path, "FONTS:");
    struct FontName added = {};
    std::strcpy(added.fn_Name, "New.font");
    ASSERT_TRUE(ctf_AddDocFont(&wc_, &added));
    EXPECT_EQ(added.fn_ID, 4);

    fonts.push_back(Fdta("Gone.font", 7, "SYS:"));
    ASSERT_TRUE(Open(Form(Join({fonts, {Marker("TBDY")}, Para({{"g", 7}})}))));
    EXPECT_EQ(Sec(SECT_MAIN, 0)->sec_main->te_MissingFonts, 0xFF);
    EXPECT_EQ(FirstRun(Sec(SECT_MAIN, 0)->sec_main)->FontID, 7);
}

// Which property rows a document gives the window, by the load groups: the settings always, the macros, the
// generated sections' styles and the strips only when the user asked for them.
TEST_F(DocRead, PropertiesByLoadGroup) {
    Bytes style(278, 0);
    style[144] = 0;
    style[145] = 30;   // the style's size
    std::memcpy(style.data() + 246, "Quote", 5);
    Bytes macro(20, 0);
    macro[0] = 2;
    for (const char *t : {"Run", "Macro"}) macro.insert(macro.end(), t, t + std::strlen(t) + 1);
    const Chunks props{Dinf(), {"HYPH", Bytes{0, 1, 0, 2, 3}},
                       {"MACH", Bytes{0, 1}}, {"MACD", macro}, {"IDXH", Bytes{0, 1}}, {"IDXD", style},
                       {"PASH", Bytes{0, 1}}, {"PASD", style}};
    struct Case {
        UWORD groups;
        bool macros, styles;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, false}, {4, true, false}, {8, false, true}, {12, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groups);
        for (struct PrefList *l : DocLists()) prf_FreePrefList(l);
        std::memset(&ad_->ad_Prefs.dp_HyPrefs, 0, sizeof ad_->ad_Prefs.dp_HyPrefs);
        ad_->ad_Prefs.dp_DocSavePrefs.ds_LoadGroups = c.groups;
        ASSERT_TRUE(Open(Form(Join({props, {Marker("TBDY")}}))));
        EXPECT_EQ(ad_->ad_Prefs.dp_HyPrefs.hy_Memory, 2);        // settings: always
        EXPECT_EQ(ad_->ad_Prefs.dp_StylePrefs.pl_Count, 1);       // paragraph styles: always
        EXPECT_EQ(ad_->ad_Prefs.dp_MacroPrefs.pl_Count, c.macros ? 1 : 0);
        EXPECT_EQ(ad_->ad_Prefs.dp_IdxStylePrefs.pl_Count, c.styles ? 1 : 0);
    }
}

// The later of two records counts; one after the first body chunk is not taken; guides and their settings.
TEST_F(DocRead, PropertyRegionRules) {
    Bytes guide{0, 0, 2, 0xD0, 0, 0, 0, 0}, lower{0, 0, 1, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Open(Form({Dinf(), {"HYPH", Bytes{0, 1, 0, 1, 1}}, {"HYPH", Bytes{0, 1, 0, 7, 1}},
                           {"GRPH", Bytes{0, 3, 0, 1, 0, 45, 0, 10, 0, 1}}, {"STGP", Bytes{0, 0, 0, 0x0F}},
                           {"SGHH", Bytes{0, 3}}, {"SGHD", guide}, {"SGHD", lower}, {"SGHD", guide},
                           {"SGVH", Bytes{0, 0}}, Marker("TBDY"), {"HYPH", Bytes{0, 1, 0, 9, 1}}})));
    EXPECT_EQ(ad_->ad_Prefs.dp_HyPrefs.hy_Memory, 7);
    EXPECT_EQ(ad_->ad_GuideFlags, 3u);   // snap and show; the hit marks are not taken
    // guides ascending, the double dropped
    ASSERT_EQ(ad_->ad_GuideLists[0].pl_Count, 2);
    auto *g = reinterpret_cast<struct Node *>(ad_->ad_GuideLists[0].pl_List.mlh_Head);
    EXPECT_EQ(*reinterpret_cast<LONG *>(g->ln_Name), 256);
    EXPECT_EQ(*reinterpret_cast<LONG *>(g->ln_Succ->ln_Name), 720);
    // the oldest object defaults, over the picture defaults
    const struct ObjHead &pic = ad_->ad_Prefs.dp_PicPrefs.gp_Head;
    EXPECT_V(pic.oh_TextFlow, 3);
    EXPECT_V(pic.oh_Fill, 1);
    EXPECT_V(pic.oh_FlowDistance, 45);
    EXPECT_V(pic.oh_LineWeight, 10);
    EXPECT_V(pic.oh_Linked, 1);
    EXPECT_EQ(ad_->ad_GuideLists[1].pl_Count, 0);
    EXPECT_STREQ(ad_->ad_DocTag, "VLOP3");
}

// The button panel, stored in reverse: taken when the user loads strips and every count agrees, else kept.
TEST_F(DocRead, ButtonPanel) {
    ad_->ad_Prefs.dp_DocSavePrefs.ds_LoadGroups = DOCLOAD_STRIPS;
    const Chunks panel{Dinf(), {"BPAH", Bytes{0, 2}}, Strip(1, 2, "Second"), Strip(2, 1, "First"),
                       Button(30, 0), Button(12, 5), Button(11, 0, UA_TYPESPECS)};
    ASSERT_TRUE(Open(Form(Join({panel, {Marker("TBDY")}}))));
    ButtonStripSet &set = ad_->ad_Prefs.dp_ButtonStrips;
    EXPECT_EQ(StripDump(set), "First: 11 12; Second: 30; ");
    auto *first = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(set.pl_List.mlh_Head)->ln_Name);
    auto *typeButton = reinterpret_cast<struct StripButton *>(
        reinterpret_cast<struct Node *>(first->bs_Buttons.pl_List.mlh_Head)->ln_Name);
    EXPECT_EQ(typeButton->sb_Action.ua_Flags, 1);
    EXPECT_EQ(reinterpret_cast<struct TypePrefs *>(typeButton->sb_Action.ua_Data)->tp_Size, 30);
    // a header that counts three strips: the panel read before stays
    ASSERT_TRUE(Open(Form(Join({{Dinf(), {"BPAH", Bytes{0, 3}}, Strip(0, 1, "Other")}, {Marker("TBDY")}}))));
    EXPECT_EQ(StripDump(set), "First: 11 12; Second: 30; ");
    // without the strips' group the file's panel is not taken
    ad_->ad_Prefs.dp_DocSavePrefs.ds_LoadGroups = 0;
    ASSERT_TRUE(Open(Form(Join({{Dinf(), {"BPAH", Bytes{0, 1}}, Strip(0, 1, "Other")}, {Marker("TBDY")}}))));
    EXPECT_EQ(StripDump(set), "First: 11 12; Second: 30; ");
    bst_FreeStrips(&set);
}

// An older document's page record is upgraded into the page settings; a newer one beside it wins.
TEST_F(DocRead, OlderPageRecordUpgradedOnce) {
    Bytes page(34, 0);
    page[1] = 1;   // wide
    Bytes pag3(111, 0);
    pag3[2] = 0x12;   // a width of 0x1234
    pag3[3] = 0x34;
    ASSERT_TRUE(Open(Form({Dinf(), {"PAGE", page}, {"PRNT", Bytes(176, 0)}, Marker("TBDY")})));
    const WORD derived = ad_->ad_Prefs.dp_PgePrefs.pg_Width;
    EXPECT_GT(derived, 0);
    ASSERT_TRUE(Open(Form({Dinf(), {"PAGE", page}, {"PAG3", pag3}, Marker("TBDY")})));
    EXPECT_V(ad_->ad_Prefs.dp_PgePrefs.pg_Width, 0x1234);
}

// A document naming another speller language: the answer is seen as the command queued on its window.
TEST_F(DocRead, SpellerLanguageQueuesItsCommand) {
    Bytes spel(16, 0);
    spel[8] = 'd';
    spel[9] = 'e';
    struct Case {
        const char *current;
        LONG queued;   // command 130 with the stand-ins: no command of the language's own
        size_t asked;
    } cases[] = {{"none", 1, 0}, {"de", 0, 0}, {"en", 0, 1}};
    auto *shared = static_cast<struct AppShared *>(std::calloc(1, sizeof(struct AppShared)));
    struct ShellApp app = {};
    app.sa_Shared = shared;
    wc_.wc_App = &app;
    InitList(&ad_->DeferredCmdQueue);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        std::memset(shared->as_SpellLanguage, 0, sizeof shared->as_SpellLanguage);
        std::memcpy(shared->as_SpellLanguage, c.current, std::strlen(c.current));
        Calls().Clear();
        ASSERT_TRUE(Open(Form({Dinf(), {"SPEL", spel}, Marker("TBDY")})));
        LONG n = 0;
        for (struct Node *node = ad_->DeferredCmdQueue.lh_Head; node->ln_Succ; node = node->ln_Succ) {
            EXPECT_EQ(reinterpret_cast<struct DeferredCmd *>(node->ln_Name)->dc_Msg.cm_Command, 130u);
            ++n;
        }
        EXPECT_EQ(n, c.queued);
        EXPECT_EQ(Calls().Count("sp_ask_language_change"), c.asked);
        FreeNodeList(&ad_->DeferredCmdQueue);
    }
    wc_.wc_App = nullptr;
    std::free(shared);
}

LONG gShown = 0;
LONG countShown(struct Window *, const struct EasyStruct *, ULONG *, const APTR) {
    gShown++;
    return 0;
}

// An object run between the texts and "PDF " is passed over whole: the text stays, one message, "PDF " taken.
TEST_F(DocRead, ObjectRunPassedOver) {
    rq_SetEasyRequestSeam(countShown);
    gShown = 0;
    Bytes pdf(1797, 0);
    pdf[516] = 'T';
    ASSERT_TRUE(Open(Form(Join({Head(), {Marker("TBDY")}, Para({{"text"}}),
                                {{"GINF", Bytes(22, 0)}, {"GRTX", Bytes(4, 0)}, {"TABL", Bytes(12, 0)},
                                 {"TCLS", Bytes(36, 0)}, {"CELL", {}}},
                                Para({{"cell"}}),
                                {{"CLLE", {}}, Nested("QVRT", {{"GINF", Bytes(22, 0)}, {"DRAW", Bytes(8, 0)}}),
                                 Nested("ILBM", {{"BMHD", Bytes(20, 0)}, {"BODY", Bytes(8, 0)}}), {"PDF ", pdf}}}))));
    rq_SetEasyRequestSeam(nullptr);
    EXPECT_EQ(Dump(Sec(SECT_MAIN, 0)->sec_main), "0:text");
    EXPECT_EQ(ad_->ad_PDFPrefs.pdf_Title[0], 'T');
    EXPECT_EQ(gShown, 1);
    EXPECT_EQ(ad_->ad_PartlyRead, 1) << "the window remembers what the read left out";
}

}  // namespace
