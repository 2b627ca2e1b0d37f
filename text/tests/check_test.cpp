// The integrity check on hand-damaged texts, and the dumps byte for byte.
#include "text_fixture.h"

#include <cstdio>
#include <functional>

using namespace txt_test;

namespace {

// The format attribute needs this separate declaration because GCC does not accept it in that
// place on a definition. With it the compiler checks the arguments of each call against the format
// string.
std::string Fmt(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char *fmt, ...) {
    // vsnprintf cuts the text to 511 characters plus the ending zero, so a longer expected line
    // would come out short and the comparison would fail.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof(buf), fmt, ap);
    va_end(ap);
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

} // namespace

// The tests write into line and paragraph records directly after the layout, so a check or dump
// sees the laid-out state plus exactly that change.
class Integrity : public TextFixture {
protected:
    // Three paragraphs: a 60-character one (two lines in a 3000-wide column), "abc" and "de".
    struct te *Text(WORD columns = 1) {
        Geometry g;
        // A column is one unit wider than the page less its margins: 4439 - 1440 + 1 = 3000.
        g.pageWidth = 3000 + 1440 - 1;
        if (columns > 1) {
            g.columns = columns;
            // Three columns of 3000, two gaps of 360 and the margins give 9000 + 720 + 1440 =
            // 11160. The 3 is fixed whatever the argument holds, so pass 1 or 3 to keep columns
            // 3000 wide.
            g.pageWidth = WORD(3 * 3000 + 2 * 360 + 1440);
        }
        struct te *te = MakeTE(g);
        MakeCurrent(te, g);
        // The space is character 30, so the break falls behind it and both lines hold 30
        // characters: offsets 0..29 and 30..59. The damage cases rely on these offsets.
        AddText(te, std::string(29, 'a') + " " + std::string(30, 'b'));
        AddText(te, "abc");
        AddText(te, "de");
        EXPECT_TRUE(tei_Relayout(te));
        return te;
    }
};

TEST_F(Integrity, CleanTextsPass) {
    struct te *te = Text();
    ASSERT_EQ(Lines(te).size(), 4u);
    Debug().Clear();
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(Debug().Contains("---- Integrity Check Complete - No Errors Detected ----"));
    EXPECT_TRUE(Debug().Contains("  -- Checking document objects ..."));
    EXPECT_TRUE(Debug().Contains("========== td_DLines =========="));
    // an empty paragraph with its one line
    struct te *empty = MakeTE();
    MakeCurrent(empty);
    AddText(empty, "");
    ASSERT_TRUE(tei_Relayout(empty));
    EXPECT_EQ(Check(), 0);
}

TEST_F(Integrity, EveryCodeOnADamagedText) {
    using Damage = std::function<void(std::vector<struct TextLine *> &, std::vector<struct TextPara *> &)>;
    // With the text above, l[0] and l[1] belong to p[0], l[2] to p[1] ("abc") and l[3] to p[2]
    // ("de"). So offset 50 with 30 bytes ends at 80, past the 60 characters of p[0], and 2 bytes
    // on l[2] leave the third character of "abc" uncovered.
    struct {
        LONG code;
        // Code 2 needs three columns: there column 2 is a valid number and the fault is the jump
        // from 0 over 1. In a single column the same kind of change gives code 1.
        WORD columns;
        Damage damage;
    } cases[] = {
        {1, 1, [](auto &l, auto &) { l[1]->tlColumn = 1; }},
        {2, 3, [](auto &l, auto &) { l[1]->tlColumn = 2; }},
        {3, 1, [](auto &l, auto &) { l[1]->tlYOff = l[0]->tlYOff; }},
        {4, 1, [](auto &l, auto &p) { l[2]->tlPara = p[2]; l[2]->tlBytes = 2; }},
        {5, 1, [](auto &l, auto &p) { l[0]->tlPara = p[1]; }},
        {6, 1, [](auto &l, auto &) { l[2]->tlDataOff = 1; }},
        {7, 1, [](auto &l, auto &) { l[1]->tlDataOff = 50; l[1]->tlBytes = 30; }},
        {8, 1, [](auto &l, auto &) { l[1]->tlBytes = -1; }},
        {9, 1, [](auto &l, auto &) { l[1]->tlDataOff = 0; }},
        {10, 1, [](auto &l, auto &) { l[2]->tlBytes = 2; }},
        {11, 1, [](auto &, auto &p) { p[1]->tpTabs.DataLength = p[1]->tpTabs.BufferLength + 1; }},
        {12, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].Len = -1; }},
        {13, 1, [](auto &, auto &p) { p[1]->tpAttrs.DataLength = 0; }},
        {14, 1, [](auto &, auto &p) {
             struct TextAttr a = TA_ARRAY(p[1])[0];
             // A run of length 0 leaves the sum of the runs at 3, equal to the paragraph's
             // characters, so the length mismatch of code 15 does not arise.
             a.Len = 0;
             AppendDataStream(&p[1]->tpAttrs, &a, sizeof(a));
         }},
        {15, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].Len = 2; }},
        {16, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].FSize = 3; }},
        {16, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].FSize = 361; }},
        {17, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].FontID = 9; }},
        {19, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].ScriptCase = 0x03; }},
        {20, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].ScriptCase = 0x30; }},
        {21, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].Mode = 5; }},
        {21, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].Mode = 18; }},
        {22, 1, [](auto &l, auto &) { l[0]->tlYOff = 100; }},
        {23, 1, [](auto &, auto &p) { TA_ARRAY(p[1])[0].Color = 17; }},
    };
    for (const auto &c : cases) {
        // The damage is never undone, so each case gets a text of its own.
        struct te *te = Text(c.columns);
        auto lines = Lines(te);
        auto paras = Paras(te);
        ASSERT_EQ(lines.size(), 4u);
        // The damage comes after the layout and nothing lays the text out again before the check,
        // so the changed fields are still there when it runs.
        c.damage(lines, paras);
        Debug().Clear();
        EXPECT_EQ(Check(), c.code) << c.code;
        EXPECT_TRUE(Debug().Contains("---- Integrity Check Failed! ----")) << c.code;
        EXPECT_TRUE(Debug().Contains("     *** ERROR: ")) << c.code;
    }
}

// Code 22 does not stop the walk over the lines, but it does keep the later stages from running.
// The second damage proves this: 1 of the 2 bytes of "de" would otherwise give code 10.
TEST_F(Integrity, HeaderBandGoesOnAndSkipsTheFinalChecks) {
    struct te *te = Text();
    auto lines = Lines(te);
    lines[0]->tlYOff = 100;
    lines[3]->tlBytes = 1;   // the last paragraph is not covered: not reported after code 22
    Debug().Clear();
    EXPECT_EQ(Check(), 22);
    EXPECT_EQ(Debug().Count("tlYOff within header or footer area!"), 1u);
    EXPECT_EQ(Debug().Count("not equal to paragraph bytes"), 0u);
    EXPECT_FALSE(Debug().Contains("Checking paragraph data"));
}

TEST_F(Integrity, Banner) {
    struct te *te = Text();
    (void)te;
    Debug().Clear();
    Check();
    // \xAE is the registered sign as one Latin-1 byte. A hex escape takes in all hex digits that
    // follow, and here the space ends it.
    EXPECT_EQ(Debug().Lines().front(), "---- Velloran\xAE Internal Document Integrity Check V1.1 ----");
}

TEST_F(Integrity, ParagraphDump) {
    struct te *te = MakeTE();
    // The runs are 2 + 1 + 2 = 5 characters, the DataLength expected below. Three attribute
    // records of 22 bytes make the 66, and the one tab stop takes 8.
    struct TextPara *p = AddPara(te, {{"ab", 12}, {"\t", 12, TAM_TAB}, {"cd", 12}}, 0x8209);
    p->tpStyleId = 3;
    AddTab(p, TABK_RIGHT, 1440);
    Debug().Clear();
    td_DPara(te, p);
    // Addresses and buffer lengths are read from the live paragraph because they depend on
    // allocation; the rest of the dump is fixed text.
    const std::vector<std::string> expected = {
        Fmt("Node %lx", (unsigned long)p),
        Fmt("  Links:  Pred %lx Succ %lx", (unsigned long)p->tp_Node.mln_Pred, (unsigned long)p->tp_Node.mln_Succ),
        "  Flags: F    1       H   ",
        "  Style Id: 3",
        Fmt("  DataLength 5  BufferLength %ld", long(p->tpData.BufferLength)),
        "  Data ab\tcd",
        Fmt("  Attrs 3 DataLength 66 BufferLength %ld ", long(p->tpAttrs.BufferLength)),
        "    0  Len 2 FID 0 FSize 12 Styl 0 Scpt 0 Case 0 Clr 0 Md 0 Lead 12 Wid 100 Off 0",
        "    1  Len 1 FID 0 FSize 12 Styl 0 Scpt 0 Case 0 Clr 0 Md 1 Lead 12 Wid 100 Off 0",
        "    2  Len 2 FID 0 FSize 12 Styl 0 Scpt 0 Case 0 Clr 0 Md 0 Lead 12 Wid 100 Off 0",
        Fmt("  Tabs 1 DataLength 8 BufferLength %ld", long(p->tpTabs.BufferLength)),
        "    0  Type 2 Leader 0 Pos 1440",
    };
    EXPECT_EQ(Debug().Lines(), expected);
    // The field is 17 characters wide and needs one more byte for the ending zero. Flags that are
    // not set leave blanks, so the letters keep their columns.
    char flags[18];
    td_FlagField(0x8209, flags);
    EXPECT_EQ(std::strlen(flags), 17u);
    EXPECT_EQ(flags[0], 'F');
    EXPECT_EQ(flags[5], '1');
    EXPECT_EQ(flags[13], 'H');
}

TEST_F(Integrity, LineAndCaretDumps) {
    struct te *te = MakeTE();
    // A 12-point character is 60 units wide here, so five of them leave 4681 - 5 * 60 = 4381, the
    // Mps value in both line dumps.
    struct TextPara *p = AddText(te, "ab cd", 0, 12);
    ASSERT_TRUE(tei_Relayout(te));
    struct TextLine *l = Lines(te)[0];
    // The carets are filled in by hand and never placed on the screen, so their cx, cy1 and cy2
    // are expected as 0. The test does not set the mode either: the 2 is what the te already
    // holds.
    te->te_CaretFrom.Para = te->te_CaretTo.Para = p;
    te->te_CaretFrom.Line = te->te_CaretTo.Line = l;
    te->te_CaretFrom.DataOff = 2;
    te->te_CaretTo.DataOff = 4;
    Debug().Clear();
    td_DLines(te);
    td_DLineValues(te);
    td_DCarets(te);
    const std::vector<std::string> expected = {
        "[DEBUG] ",
        Fmt("[DEBUG] Line Node %p", (void *)l),
        Fmt("[DEBUG]   Links:  Pred %p Succ %p", (void *)l->tl_Node.mln_Pred, (void *)l->tl_Node.mln_Succ),
        Fmt("[DEBUG]   Para 0x%p", (void *)p),
        "[DEBUG]     Para DataLength 5",
        "[DEBUG]     Data ab cd",
        "[DEBUG] tlDataOff 0 col 0 Yf 720 X 0 X2 4681 LHt 144 Bse 96 tlBytes 5 Mps 4381 S 1 spM 0 spC 0 hyC 0",
        "dOf 0 c 0 XOf 0 XOf2 4681 YOff 720 Byt 5 Mps 4381 Sps 1 sMp 0 sChr 0 hMp 0 hChr 0",
        "========== td_DCaret ==========",
        "Caret Mode 2",
        Fmt("Caret %p From Para %p Line %p Attr 0 DataOff 2", (void *)&te->te_CaretFrom, (void *)p, (void *)l),
        " cx 0 cy1 0 cy2 0",
        " cvals 0",
        Fmt("Caret %p To   Para %p Line %p Attr 0 DataOff 4", (void *)&te->te_CaretTo, (void *)p, (void *)l),
        " cx 0 cy1 0 cy2 0",
        " cvals 0",
    };
    EXPECT_EQ(Debug().Lines(), expected);
}

TEST_F(Integrity, SectionAndDisplayDumps) {
    struct te *te = Text();
    std::strcpy(sec_.sec_Name, "Main");
    sec_.sec_Order = 1;
    sec_.sec_Prefs.se_FirstPage = 3;
    std::strcpy(sec_.sec_Prefs.se_Prefix, "A-");
    AddTail(&ad_->ad_Sections, &sec_.sec_Node);
    ad_->ad_CurTE = te;
    ad_->ad_ScreenXDpi = ad_->ad_ScreenYDpi = 72;
    Debug().Clear();
    td_DSections(ad_);
    td_DDisplay(ad_);
    const std::vector<std::string> expected = {
        "Sections:",
        "  Main Type 5 Order 1",
        Fmt("    txt   = %lx", (unsigned long)te),
        "    lmast = 0",
        "    rmast = 0",
        "    Prefs: firstPage = 3 format = 0 prefix = \"A-\"",
        "Display prefs 0 0",
        "screenRes     72 72",
        "normalRes     72 72",
        "te_DPI        720 720",
        "te_XDpi YDpi  72 72",
        "",
    };
    EXPECT_EQ(Debug().Lines(), expected);
    // The node is part of the fixture object, so it is unlinked here and the section list keeps no
    // pointer to it.
    Remove(&sec_.sec_Node);
}

TEST_F(Integrity, FirstPageModeWidensTheFirstBand) {
    Geometry g;
    g.header = 360;
    g.footer = 360;
    g.firstPageMode = 1;   // the first page uses the full band, later pages the one inside header and footer
    struct te *te = MakeTE(g);
    MakeCurrent(te, g);
    for (int i = 0; i < 30; ++i) AddText(te, "x");
    ASSERT_TRUE(tei_Relayout(te));
    auto lines = Lines(te);
    EXPECT_EQ(lines[0]->tlYOff, 720);               // inside the header margin of the first page
    EXPECT_EQ(lines[27]->tlYOff, 7920 + 720 + 360); // below the header band of the second page
    EXPECT_EQ(Check(), 0);
    // 800 units from the top is allowed on the first page, whose band starts at 720, but not on
    // the second, where it starts at 1080. The check must therefore work out the page before it
    // picks the band.
    lines[27]->tlYOff = 7920 + 800;                  // in the second page's header band
    EXPECT_EQ(Check(), 22);
}
