// The paragraph styles over a text edit with a real font table (the test kit's square font as font 0 and its
// italic variant as font 1): finding, applying to one paragraph and to the caret's or selected ones,
// re-applying marked paragraphs, building a style from the caret and inheriting from a base.
#include "edit_fixture.h"

#include "styles/formats.h"
#include "styles/styles.h"

#include "app/dispatch.h"
#include "app/fkeys.h"
#include "app/loc.h"
#include "app/menus.h"
#include "app/window.h"
#include "prefs/records.h"
#include "sections/sections.h"
#include "text/attrs.h"
#include "text/edit.h"

#include "plat/calllog.h"
#include "plat/reqscript.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using txt_test::EditFixture;

class Styles : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        shared_ = std::make_unique<AppShared>();
        std::memset(shared_.get(), 0, sizeof(AppShared));
        loc_OpenCatalogs(shared_.get(), nullptr);
        struct FontName italic;
        std::memset(&italic, 0, sizeof italic);
        std::strcpy(italic.fn_Name, "Square Italic.font");
        std::strcpy(italic.fn_Path, "SYS:TestFonts/");
        ASSERT_TRUE(ctf_AddDocFont(&wc_, &italic));
        for (struct PrefList *l : Lists()) NewList(reinterpret_cast<struct List *>(&l->pl_List));
        Prepare();
        ad_->ad_CurTE = te_;
        AddText(te_, "one two", TPF_LEFT | TPF_SINGLE, 20);
        AddText(te_, "three", TPF_LEFT | TPF_SINGLE, 20);
        AddText(te_, "four", TPF_LEFT | TPF_SINGLE, 20);
        Layout();
        Caret(0, 0);
        Calls().Clear();
    }
    void TearDown() override {
        for (struct PrefList *l : Lists())
            if (l->pl_List.mlh_Head) FreeNodeList(reinterpret_cast<struct List *>(&l->pl_List));
        loc_CloseCatalogs(shared_.get());
        EditFixture::TearDown();
    }
    std::vector<struct PrefList *> Lists() {
        struct DocPrefsArea &p = ad_->ad_Prefs;
        return {&p.dp_StylePrefs, &p.dp_TofCStylePrefs, &p.dp_OLStylePrefs};
    }
    // A style in the square font, 30 points, indents 100/50/200 centred, no stops, all parts applied.
    struct NewStyle *AddStyle(struct PrefList *list, UBYTE number, const char *name, WORD key = -1) {
        struct Node *n = AllocNode(NEWSTYLE_NODE_PAYLOAD);
        auto *s = reinterpret_cast<struct NewStyle *>(n->ln_Name);
        std::strcpy(s->ns_Type.tp_Font.fn_Name, "Square.font");
        std::strcpy(s->ns_Type.tp_Font.fn_Path, "SYS:TestFonts/");
        s->ns_Type.tp_Size = 30, s->ns_Type.tp_Leading = 32, s->ns_Type.tp_Width = 90, s->ns_Type.tp_Oblique = 3;
        s->ns_Type.tp_Style = 0, s->ns_Type.tp_Script = 2, s->ns_Type.tp_Case = 1, s->ns_Type.tp_Colour = 4;
        s->ns_Para = {100, 50, 200, 0, 2, 0, 0, 0};
        for (auto &t : s->ns_Tabs) t = {0, 1, 0};
        std::strncpy(s->ns_Name, name, sizeof s->ns_Name - 1);
        s->ns_Number = number;
        s->ns_Parts = STYLEPART_PARA | STYLEPART_TABS | STYLEPART_CHAR;
        s->ns_FKey = key;
        AddTail(reinterpret_cast<struct List *>(&list->pl_List), n);
        ++list->pl_Count;
        return s;
    }
    struct PrefList *Main() { return &ad_->ad_Prefs.dp_StylePrefs; }
    struct TextPara *P(int i) { return Paras(te_)[size_t(i)]; }
    static std::string Stops(struct TextPara *p) {
        std::string s;
        for (LONG i = 0; i < TS_COUNT(p); ++i) s += std::to_string(TS_ARRAY(p)[i].ts_Pos) + " ";
        return s;
    }
    std::unique_ptr<AppShared> shared_;
};

// By key, number and place over one list; none for an empty list, place 0 or past the end, number 0, a
// negative key; the macro table's name look-up counts from 0.
TEST_F(Styles, LookUpsByKeyNumberPlaceAndName) {
    EXPECT_EQ(sty_FindStyle(&wc_, 1, STYFIND_POSITION), nullptr);   // empty list
    EXPECT_EQ(sty_FindStyle(&wc_, 5, STYFIND_KEY), nullptr);
    struct NewStyle *a = AddStyle(Main(), 4, "Body", 5);
    struct NewStyle *b = AddStyle(Main(), 2, "Heading");
    struct NewStyle *c = AddStyle(Main(), 9, "Quote", 7);
    struct Case {
        WORD value, how;
        struct NewStyle *want;
    } const cases[] = {
        {5, STYFIND_KEY, a},       {7, STYFIND_KEY, c},         {6, STYFIND_KEY, nullptr},   {-1, STYFIND_KEY, nullptr},
        {2, STYFIND_NUMBER, b},    {9, STYFIND_NUMBER, c},      {0, STYFIND_NUMBER, nullptr}, {3, STYFIND_NUMBER, nullptr},
        {1, STYFIND_POSITION, a},  {3, STYFIND_POSITION, c},    {0, STYFIND_POSITION, nullptr},
        {4, STYFIND_POSITION, nullptr}, {1, 3, nullptr},
    };
    for (const Case &k : cases) EXPECT_EQ(sty_FindStyle(&wc_, k.value, k.how), k.want) << k.value << " how " << k.how;
    EXPECT_EQ(sty_FindByNumber(Main()->pl_List.mlh_Head, 4), a);
    EXPECT_EQ(sty_FindByNumber(Main()->pl_List.mlh_Head, 0), nullptr);
    EXPECT_EQ(mft_FindStyle(&wc_, reinterpret_cast<CONST_STRPTR>("Body")), 0);
    EXPECT_EQ(mft_FindStyle(&wc_, reinterpret_cast<CONST_STRPTR>("Quote")), 2);
    EXPECT_EQ(mft_FindStyle(&wc_, reinterpret_cast<CONST_STRPTR>("Nothing")), 0xFFFF);
    // the current section's list: a contents section looks in the contents styles
    sec_.sec_Type = SECT_TOC;
    EXPECT_EQ(sty_FindStyle(&wc_, 1, STYFIND_POSITION), nullptr);
    EXPECT_EQ(mft_FindStyle(&wc_, reinterpret_cast<CONST_STRPTR>("Body")), 0xFFFF);
}

// Each part alone, and each kind the character format leaves alone, over two runs of different fonts and
// sizes: what is not applied keeps each run's own value; lengths and modes never change.
TEST_F(Styles, ApplyToParaByPartsAndByTheKindsNotApplied) {
    struct NewStyle *s = AddStyle(Main(), 1, "Body");
    s->ns_Tabs[0] = {8, 1, 900};
    struct TextPara *p = P(0);
    struct TextAttr second = TA_ARRAY(p)[0];
    TA_ARRAY(p)[0].Len = 3;
    second.Len = 4, second.FontID = 1, second.FSize = 12, second.Mode = TAM_TEXT, second.Color = 7, second.Width = 100;
    second.ScriptCase = 0x21, second.Oblique = 0xFE, second.Leading = 14, second.Style = TAS_ITALIC;
    ASSERT_TRUE(AppendDataStream(&p->tpAttrs, &second, sizeof second));
    AddTab(p, 8, 400);
    const struct TextPara before = *p;
    struct TextAttr runs[2] = {TA_ARRAY(p)[0], TA_ARRAY(p)[1]};
    auto restore = [&] {
        p->tpLeft = before.tpLeft, p->tpRight = before.tpRight, p->tpFirst = before.tpFirst, p->tpFlags = before.tpFlags;
        TA_ARRAY(p)[0] = runs[0], TA_ARRAY(p)[1] = runs[1];
        struct TabStop old = {8, 0, 400};
        ASSERT_TRUE(te_SetTabStops(p, &old, 1));
    };

    struct PartCase {
        UBYTE parts;
        bool para, tabs, chars;
    } const parts[] = {{1, true, false, false}, {2, false, true, false}, {4, false, false, true}, {7, true, true, true}};
    for (const PartCase &c : parts) {
        restore();
        s->ns_Parts = c.parts;
        ASSERT_TRUE(sty_ApplyToPara(&wc_, p, s));
        EXPECT_EQ(p->tpLeft, c.para ? 100 : before.tpLeft) << int(c.parts);
        EXPECT_EQ(p->tpFirst, c.para ? 200 : before.tpFirst) << int(c.parts);
        EXPECT_EQ(p->tpFlags & TPF_ALIGNMASK, c.para ? TPF_CENTER : TPF_LEFT) << int(c.parts);
        EXPECT_EQ(Stops(p), c.tabs ? "900 " : "400 ") << int(c.parts);
        EXPECT_EQ(TA_ARRAY(p)[1].FSize, c.chars ? 30 : 12) << int(c.parts);
        EXPECT_EQ(TA_ARRAY(p)[0].Len, 3);
        EXPECT_EQ(TA_ARRAY(p)[1].Len, 4);
    }
    // a style without stops takes the paragraph's away
    restore();
    s->ns_Parts = STYLEPART_TABS;
    s->ns_Tabs[0].ts_Kind = 0;
    ASSERT_TRUE(sty_ApplyToPara(&wc_, p, s));
    EXPECT_EQ(TS_COUNT(p), 0);

    // one kind kept at a time: the second run (font 1 italic, 12 pt, colour 7) keeps that field only
    s->ns_Parts = STYLEPART_CHAR;
    struct KindCase {
        UWORD kept;
        UWORD font, size, leading, width;
        UBYTE colour, scriptCase, oblique, style;
    } const kinds[] = {
        {0, 0, 30, 32, 90, 4, 0x12, 3, 0},
        {APPLY_TYPEFACE, 0, 30, 32, 90, 4, 0x12, 3, 0},   // the run's italic font's plain variant for the plain bits
        {APPLY_COLOUR, 0, 30, 32, 90, 7, 0x12, 3, 0},
        {APPLY_SIZE, 0, 12, 32, 90, 4, 0x12, 3, 0},
        {APPLY_LEADING, 0, 30, 14, 90, 4, 0x12, 3, 0},
        {APPLY_WIDTH, 0, 30, 32, 100, 4, 0x12, 3, 0},
        {APPLY_OBLIQUE, 0, 30, 32, 90, 4, 0x12, 0xFE, 0},
        {APPLY_POSITION, 0, 30, 32, 90, 4, 0x11, 3, 0},   // the run's position, the style's case
        {APPLY_CASE, 0, 30, 32, 90, 4, 0x22, 3, 0},       // the run's case, the style's position
        {APPLY_STYLE, 1, 30, 32, 90, 4, 0x12, 3, TAS_ITALIC},   // italic kept: the style's font's italic
    };
    for (const KindCase &k : kinds) {
        restore();
        s->ns_Type.tp_NotApplied = k.kept;
        ASSERT_TRUE(sty_ApplyToPara(&wc_, p, s));
        const struct TextAttr &r = TA_ARRAY(p)[1];
        EXPECT_EQ(r.FontID, k.font) << k.kept;
        EXPECT_EQ(r.FSize, k.size) << k.kept;
        EXPECT_EQ(r.Leading, k.leading) << k.kept;
        EXPECT_EQ(r.Width, k.width) << k.kept;
        EXPECT_EQ(r.Color, k.colour) << k.kept;
        EXPECT_EQ(r.ScriptCase, k.scriptCase) << k.kept;
        EXPECT_EQ(r.Oblique, k.oblique) << k.kept;
        EXPECT_EQ(r.Style, k.style) << k.kept;
        EXPECT_EQ(r.Len, 4);
        EXPECT_EQ(r.Mode, TAM_TEXT);
    }
    // typeface kept, italic applied: a plain run in font 0 becomes font 0's italic variant
    restore();
    s->ns_Type.tp_NotApplied = APPLY_TYPEFACE;
    s->ns_Type.tp_Style = TAS_ITALIC;
    ASSERT_TRUE(sty_ApplyToPara(&wc_, p, s));
    EXPECT_EQ(TA_ARRAY(p)[0].FontID, 1);
    EXPECT_EQ(TA_ARRAY(p)[0].Style, TAS_ITALIC);
}

// A style's stops as a sheet or the Define Tabs dialog may leave them (out of order, equal places) reach the
// paragraph in order, the first of equal ones kept, the style's own array untouched; a paragraph that cannot
// take them keeps its old stops and the user is told.
TEST_F(Styles, AStylesStopsArriveInOrderAndAFailedCopyKeepsTheOldOnes) {
    struct NewStyle *s = AddStyle(Main(), 1, "Body");
    s->ns_Parts = STYLEPART_TABS;
    s->ns_Tabs[0] = {8, 1, 300};
    s->ns_Tabs[1] = {9, 1, 100};
    s->ns_Tabs[2] = {10, 1, 300};
    s->ns_Tabs[3] = {8, 1, 200};
    struct TextPara *p = P(0);
    ASSERT_TRUE(sty_ApplyToPara(&wc_, p, s));
    EXPECT_EQ(Stops(p), "100 200 300 ");
    EXPECT_EQ(TS_ARRAY(p)[2].ts_Kind, 8);   // the first 300 of the style's order
    EXPECT_EQ(LONG(s->ns_Tabs[0].ts_Pos), 300);
    EXPECT_EQ(UWORD(s->ns_Tabs[2].ts_Kind), 10);

    s->ns_Tabs[0].ts_Pos = 50;
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer easy \"\"\n  button 0\nend\n")));
    {
        txt_test::NthFailure none(0);
        EXPECT_FALSE(sty_ApplyToPara(&wc_, p, s));
    }
    EXPECT_EQ(Stops(p), "100 200 300 ");
    EXPECT_EQ(Calls().Count("ctm_NotEnufMemMsg"), 1u);
}

// The range: the caret's paragraph, or the selection's, leaving out a last paragraph the selection ends at
// the start of; no style only unstyles; the pending run goes; a font that cannot be opened touches nothing.
TEST_F(Styles, ApplyStyleOverTheCaretOrTheSelection) {
    AddStyle(Main(), 3, "Body");
    Select(0, 2, 2, 0);
    EXPECT_EQ(sty_ApplyStyle(&wc_, 1, STYFIND_POSITION), 1);
    EXPECT_EQ(P(0)->tpStyleId, 3);
    EXPECT_EQ(P(1)->tpStyleId, 3);
    EXPECT_EQ(P(2)->tpStyleId, 0);
    EXPECT_EQ(P(1)->tpLeft, 100);
    EXPECT_EQ(TA_ARRAY(P(1))[0].FSize, 30);
    EXPECT_EQ(TA_ARRAY(P(2))[0].FSize, 20);
    EXPECT_EQ(Check(), 0);

    // no style: the number goes, the look stays
    Caret(1, 1);
    struct TextAttr pending = TA_ARRAY(P(1))[0];
    te_->te_PendingPtr = &pending;
    EXPECT_EQ(sty_ApplyStyle(&wc_, 0, STYFIND_POSITION), 1);
    EXPECT_EQ(P(1)->tpStyleId, 0);
    EXPECT_EQ(P(0)->tpStyleId, 3);
    EXPECT_EQ(P(1)->tpLeft, 100);
    EXPECT_EQ(te_->te_PendingPtr, &pending);   // kept: no number, no selection

    // a style on the caret's paragraph alone drops the pending run
    EXPECT_EQ(sty_ApplyStyle(&wc_, 3, STYFIND_NUMBER), 1);
    EXPECT_EQ(P(1)->tpStyleId, 3);
    EXPECT_EQ(P(2)->tpStyleId, 0);
    EXPECT_EQ(te_->te_PendingPtr, nullptr);

    // a style whose font cannot be opened
    struct NewStyle *gone = AddStyle(Main(), 5, "Gone");
    std::strcpy(gone->ns_Type.tp_Font.fn_Name, "Nowhere.font");
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer easy \"\"\n  button 0\nend\n")));
    Select(0, 0, 2, 4);
    EXPECT_EQ(sty_ApplyStyle(&wc_, 5, STYFIND_NUMBER), 0);
    for (int i : {0, 1, 2}) EXPECT_NE(P(i)->tpStyleId, 5) << i;
    EXPECT_EQ(TA_ARRAY(P(2))[0].FSize, 20);
}

// A function key bound to a style applies the style carrying its slot; a key no style of the list carries
// unstyles the caret's paragraph.
TEST_F(Styles, AFunctionKeyAppliesTheStyleOfItsSlot) {
    AddStyle(Main(), 3, "Body", 0);
    ad_->ad_FKeyTable[ctm_FKeyOffset(0, 0) + 1] = 3;   // F1
    ad_->ad_FKeyTable[ctm_FKeyOffset(1, 0) + 1] = 3;   // F2: no style carries slot 1
    Caret(1, 0);
    EXPECT_EQ(ctm_HandleFunctionKey(&wc_, ad_, 0, 0), 1);
    EXPECT_EQ(P(1)->tpStyleId, 3);
    EXPECT_EQ(P(1)->tpLeft, 100);
    EXPECT_EQ(ctm_HandleFunctionKey(&wc_, ad_, 1, 0), 1);
    EXPECT_EQ(P(1)->tpStyleId, 0);
    EXPECT_EQ(P(1)->tpLeft, 100);
}

// Return in a paragraph whose style names a next style hands that style (and its look) on; next style 1 gives
// an unstyled paragraph with the old one's format; 0 keeps the style.
TEST_F(Styles, ReturnHandsOnTheNextStyle) {
    struct NewStyle *head = AddStyle(Main(), 2, "Heading");
    struct NewStyle *body = AddStyle(Main(), 3, "Body");
    body->ns_Para.pp_Left = 40;
    body->ns_Type.tp_Size = 16;
    head->ns_Next = 4;   // the style numbered 3
    Caret(0, 0);
    ASSERT_EQ(sty_ApplyStyle(&wc_, 2, STYFIND_NUMBER), 1);
    struct Case {
        UBYTE next, style;
        LONG left;
        UWORD size;
    } const cases[] = {{4, 3, 40, 16}, {1, 0, 100, 30}, {0, 2, 100, 30}};
    for (const Case &c : cases) {
        head->ns_Next = c.next;
        Caret(0, 7);
        te_NewParagraph(te_, 0);
        struct TextPara *n = P(1);
        EXPECT_EQ(n->tpStyleId, c.style) << int(c.next);
        EXPECT_EQ(n->tpLeft, c.left) << int(c.next);
        EXPECT_EQ(TA_ARRAY(n)[0].FSize, c.size) << int(c.next);
    }
    EXPECT_EQ(Check(), 0);
}

// Marked paragraphs of the kind's sections take their style again and lose the mark; an unstyled or unmarked
// paragraph and the sections of other kinds are left alone; the current section and scroll position stay; a
// style whose font cannot be opened leaves its paragraphs' look, clears their marks and answers 0.
TEST_F(Styles, ReapplyTouchesOnlyMarkedParagraphsOfTheKindsSections) {
    struct NewStyle *body = AddStyle(Main(), 3, "Body");
    struct NewStyle *toc = AddStyle(&ad_->ad_Prefs.dp_TofCStylePrefs, 3, "TOC 1");
    toc->ns_Para.pp_Left = 11;
    // a second main section and a contents section, each with a marked paragraph of number 3
    struct te *second = MakeTE();
    struct te *contents = MakeTE();
    AddText(second, "second", TPF_LEFT | TPF_SINGLE, 20);
    AddText(contents, "entry", TPF_LEFT | TPF_SINGLE, 20);
    ASSERT_TRUE(tei_Relayout(second));
    ASSERT_TRUE(tei_Relayout(contents));
    struct Section s2 = {}, s3 = {};
    s2.sec_Type = SECT_MAIN, s2.sec_main = second;
    s3.sec_Type = SECT_TOC, s3.sec_main = contents;
    for (struct Section *s : {&sec_, &s2, &s3}) AddTail(&ad_->ad_Sections, &s->sec_Node);
    for (struct te *t : {te_, second, contents}) {
        struct TextPara *p = Paras(t)[0];
        p->tpStyleId = 3;
        p->tpFlags |= TPF_RESTYLE;
    }
    P(1)->tpFlags |= TPF_RESTYLE;   // marked but unstyled
    P(2)->tpStyleId = 3;            // styled but unmarked
    LONG top = 17;
    te_->teTopValPtr = &top;
    body->ns_Para.pp_Left = 77;

    EXPECT_EQ(sty_ReapplyChanged(&wc_, 0), 1);
    EXPECT_EQ(P(0)->tpLeft, 77);
    EXPECT_EQ(Paras(second)[0]->tpLeft, 77);
    EXPECT_EQ(P(0)->tpFlags & TPF_RESTYLE, 0);
    EXPECT_EQ(P(1)->tpFlags & TPF_RESTYLE, TPF_RESTYLE);   // no style: the mark is not the styles' to clear
    EXPECT_NE(P(2)->tpLeft, 77);
    EXPECT_NE(Paras(contents)[0]->tpLeft, 11);
    EXPECT_EQ(Paras(contents)[0]->tpFlags & TPF_RESTYLE, TPF_RESTYLE);
    EXPECT_EQ(ad_->ad_CurSection, &sec_);
    EXPECT_EQ(ad_->ad_CurTE, te_);
    EXPECT_EQ(top, 17);

    EXPECT_EQ(sty_ReapplyChanged(&wc_, 3), 1);
    EXPECT_EQ(Paras(contents)[0]->tpLeft, 11);   // its own section's list

    // the style's font cannot be opened: look kept, mark cleared, 0
    std::strcpy(body->ns_Type.tp_Font.fn_Name, "Nowhere.font");
    body->ns_Para.pp_Left = 5;
    P(0)->tpFlags |= TPF_RESTYLE;
    Paras(second)[0]->tpFlags |= TPF_RESTYLE;
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer easy \"\"\n  button 0\nend\n")));
    EXPECT_EQ(sty_ReapplyChanged(&wc_, 0), 0);
    EXPECT_EQ(P(0)->tpLeft, 77);
    EXPECT_EQ(P(0)->tpFlags & TPF_RESTYLE, 0);
    EXPECT_EQ(Calls().Count("crsec_CantOpenMsg"), 1u);   // once for the pass, not per paragraph
    for (struct Section *s : {&sec_, &s2, &s3}) Remove(&s->sec_Node);
}

// Make New Style: the smallest number no main style uses, "New Style", the defaults, the caret's look; with
// every number in use none is made. Change Style: the paragraph's own style, the kinds in which the example
// differs from it applied again, the inheritance mask against its base.
TEST_F(Styles, AStyleFromTheCaretForNewAndChange) {
    for (UBYTE n : {1, 2, 4}) AddStyle(Main(), n, "S");
    AddTab(P(1), 9, 500);
    P(1)->tpLeft = 60;
    Caret(1, 2);
    struct NewStyle s;
    std::memset(&s, 0, sizeof s);
    ASSERT_TRUE(sty_StyleFromPara(&wc_, &s, CMD_MAKENEWSTYLE));
    EXPECT_EQ(s.ns_Number, 3);
    EXPECT_STREQ(s.ns_Name, "New Style");
    EXPECT_EQ(s.ns_Next, 0);
    EXPECT_EQ(WORD(s.ns_FKey), -1);
    EXPECT_EQ(s.ns_Parts, 7);
    EXPECT_EQ(ULONG(s.ns_ChangeMask), 0u);
    EXPECT_EQ(UWORD(s.ns_Type.tp_Size), 20);
    EXPECT_STREQ(s.ns_Type.tp_Font.fn_Name, "Square.font");
    EXPECT_EQ(WORD(s.ns_Para.pp_Left), 60);
    EXPECT_EQ(LONG(s.ns_Tabs[0].ts_Pos), 500);
    EXPECT_EQ(UWORD(s.ns_Tabs[1].ts_Kind), 0);
    EXPECT_EQ(UWORD(s.ns_Tabs[1].ts_Leader), 1);

    // Change Style on a paragraph of style 4, based on 2: the size differs from the style (applied again),
    // the left indent and the size differ from the base (own values)
    struct NewStyle *own = sty_FindStyle(&wc_, 4, STYFIND_NUMBER);
    struct NewStyle *base = sty_FindStyle(&wc_, 2, STYFIND_NUMBER);
    own->ns_BasedOn = 2, own->ns_FKey = 12, own->ns_Next = 3, own->ns_TocStyle = 111;
    own->ns_Type.tp_NotApplied = APPLY_SIZE | APPLY_COLOUR;
    own->ns_Type.tp_Size = 20;   // as the example: colour still differs (4 against the run's 0)
    P(1)->tpStyleId = 4;
    ASSERT_EQ(sty_ApplyStyle(&wc_, 4, STYFIND_NUMBER), 1);
    P(1)->tpLeft = 60;
    TA_ARRAY(P(1))[0].FSize = 22;
    AddTab(P(1), 9, 500);
    base->ns_Para = own->ns_Para;
    base->ns_Type = own->ns_Type;
    base->ns_Parts = own->ns_Parts;
    base->ns_Next = 3;
    base->ns_TocStyle = 111;
    std::memcpy(base->ns_Tabs, own->ns_Tabs, sizeof base->ns_Tabs);
    base->ns_Tabs[0] = {9, 0, 500};   // as the paragraph's stop: equal to the example
    std::memset(&s, 0, sizeof s);
    ASSERT_TRUE(sty_StyleFromPara(&wc_, &s, CMD_CHANGESTYLE));
    EXPECT_EQ(s.ns_Number, 4);
    EXPECT_STREQ(s.ns_Name, "S");
    EXPECT_EQ(WORD(s.ns_FKey), 12);
    EXPECT_EQ(s.ns_TocStyle, 111);
    EXPECT_EQ(s.ns_Next, 3);
    EXPECT_EQ(s.ns_BasedOn, 2);
    EXPECT_EQ(UWORD(s.ns_Type.tp_NotApplied), 0);   // size and colour both differ from the style now
    const ULONG own_ = (1u << 1) | (1u << 13) | (1u << 20) | (1u << 12);   // left, size, not-applied, colour
    EXPECT_EQ(ULONG(s.ns_ChangeMask), STY_FRESHMASK & ~own_);

    // every number taken: nothing is made
    for (int n = 1; n <= 255; ++n)
        if (!sty_FindStyle(&wc_, WORD(n), STYFIND_NUMBER)) AddStyle(Main(), UBYTE(n), "X");
    std::memset(&s, 0, sizeof s);
    EXPECT_FALSE(sty_StyleFromPara(&wc_, &s, CMD_MAKENEWSTYLE));
    EXPECT_EQ(s.ns_Number, 0);
}

// Each of the 24 bits copies its own field from the base and nothing else; bit 11 the whole font record; the
// comparison gives back exactly the bit of the field changed, fonts compared by name and normalised path.
TEST_F(Styles, InheritanceAndComparisonBitByBit) {
    struct NewStyle base;
    std::memset(&base, 0, sizeof base);
    auto *bytes = reinterpret_cast<UBYTE *>(&base);
    for (size_t i = 0; i < sizeof base; ++i) bytes[i] = UBYTE(i * 7 + 1);
    std::strcpy(base.ns_Type.tp_Font.fn_Name, "Base.font");
    base.ns_Parts = 7;
    struct NewStyle other;
    std::memset(&other, 0, sizeof other);
    std::strcpy(other.ns_Type.tp_Font.fn_Name, "Other.font");
    EXPECT_EQ(sty_CompareStyles(&other, &base, FALSE), 0xFFFFFFu);
    for (int bit = 0; bit < STY_MASKBITS; ++bit) {
        struct NewStyle d = other;
        d.ns_ChangeMask = 1u << bit;
        sty_InheritFromBase(&d, &base);
        d.ns_ChangeMask = 0;
        EXPECT_EQ(sty_CompareStyles(&d, &base, FALSE), 0xFFFFFFu & ~(1u << bit)) << bit;
        EXPECT_EQ(sty_CompareStyles(&d, &other, FALSE), 1u << bit) << bit;
    }
    struct NewStyle d = other;
    d.ns_ChangeMask = 1u << 11;
    sty_InheritFromBase(&d, &base);
    EXPECT_EQ(std::memcmp(&d.ns_Type.tp_Font, &base.ns_Type.tp_Font, sizeof d.ns_Type.tp_Font), 0);

    // the default font's record from the table against a factory style's; a path without its separator
    struct TypePrefs a = {}, b = {};
    std::strcpy(a.tp_Font.fn_Name, "Vera Sans.font");
    std::strcpy(b.tp_Font.fn_Name, "vera sans.font");
    std::strcpy(b.tp_Font.fn_Path, "FONTS:");
    b.tp_Font.fn_Name[20] = 'x';   // bytes after the name's end do not count
    EXPECT_TRUE(sty_SameFont(&a, &b));
    std::strcpy(a.tp_Font.fn_Name, "Square.font");
    std::strcpy(b.tp_Font.fn_Name, "Square.font");
    std::strcpy(a.tp_Font.fn_Path, "SYS:TestFonts");
    std::strcpy(b.tp_Font.fn_Path, "sys:testfonts/");
    EXPECT_TRUE(sty_SameFont(&a, &b));
    b.tp_Font.fn_Path[0] = 0;   // FONTS:
    EXPECT_FALSE(sty_SameFont(&a, &b));
}

} // namespace
