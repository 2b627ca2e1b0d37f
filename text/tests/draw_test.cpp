// Lines on screen with the square font: 20-point glyphs are 100 units (10 pixels at 72 dpi) wide squares, the
// column starts 72 pixels from the view's left and is 468 pixels wide, the first line's top is at 72 pixels.
#include "draw_fixture.h"

#include "app/pens.h"

using namespace txt_test;

class Draw : public DrawFixture {};

TEST_F(Draw, AlignedLinesStartAndEndWhereTheirParagraphsPutThem) {
    struct Case {
        UWORD flags;
        LONG first, last;   // ink columns of the first line
    } cases[] = {
        {TPF_LEFT, 72, 111},
        {TPF_RIGHT, 500, 539},
        {TPF_CENTER, 286, 325},
    };
    for (const Case &c : cases) {
        struct te *te = MakeTE();
        AddText(te, "AAAA", UWORD(c.flags | TPF_SINGLE));
        Shown(te);
        const struct TextLine *l = Lines(te)[0];
        EXPECT_EQ(l->tlYOff, 720);
        const auto ink = InkColumns(72, 95);
        EXPECT_EQ(ink.first, c.first) << c.flags;
        EXPECT_EQ(ink.second, c.last) << c.flags;
        EXPECT_EQ(rt_test::ScreenPixel(screen_, c.first, 86) & 0xFFFFFF, 0xFF0000u);   // on the screen, red
        tei_Dispose(te);
        tes_.clear();
    }
}

TEST_F(Draw, JustifiedLinesFillTheColumnButTheLastLineStaysLeft) {
    struct te *te = MakeTE();
    // 47 characters do not fit in 46.8 character widths: the line breaks after the fourth word
    AddText(te, "AAAAAAAAAA BBBBBBBBBB CCCCCCCCCC DDDDDDDDDD EEEE FF", TPF_JUSTIFY | TPF_SINGLE);
    Shown(te);
    ASSERT_EQ(Lines(te).size(), 2u);
    const auto first = InkColumns(72, 95);
    EXPECT_EQ(first.first, 72);
    EXPECT_EQ(first.second, 539);
    const auto last = InkColumns(96, 119);
    EXPECT_EQ(last.first, 72);
    EXPECT_EQ(last.second, 72 + 70 - 1);   // "EEEE FF" unspread
}

TEST_F(Draw, DecorationsOfBlanksShowOnlyTheLines) {
    // blanks draw no glyph: what shows is the decoration alone, below or above the baseline (y 88)
    struct Case {
        UBYTE style;
        bool below, above;
        size_t minBands;
    } cases[] = {
        {0, false, false, 0},
        {TAS_UNDERLINE, true, false, 1},
        {TAS_DOUBLEULINE, true, false, 2},
        {TAS_STRIKE, false, true, 1},
    };
    for (const Case &c : cases) {
        struct te *te = MakeTE();
        struct TextPara *p = AddText(te, "A    A");
        TA_ARRAY(p)[0].Style = c.style;
        Shown(te);
        const LONG base = 72 + Lines(te)[0]->tlBaseLine / 10;
        const auto below = InkRows(90, 110, base, 95);
        const auto above = InkRows(90, 110, 72, base - 1);
        EXPECT_EQ(!below.empty(), c.below) << int(c.style);
        EXPECT_EQ(!above.empty(), c.above) << int(c.style);
        const auto &lines = c.above ? above : below;
        size_t bands = 0;   // separate runs of rows
        for (size_t i = 0; i < lines.size(); ++i)
            if (i == 0 || lines[i] != lines[i - 1] + 1) ++bands;
        EXPECT_GE(bands, c.minBands) << int(c.style);
        tei_Dispose(te);
        tes_.clear();
    }
}

TEST_F(Draw, FieldIsDrawnAsItsTextAndTabsDrawNothing) {
    struct te *te = MakeTE();
    struct TextPara *p = AddPara(te, {{"A"}, {"\t", 20, TAM_TAB}, {"12", 20, TAM_PAGE}});
    AddTab(p, TABK_LEFT, 1000);
    Shown(te);
    // "A" at 72, the tab gap to 1000 units from the column, the page field's two characters after it
    EXPECT_EQ(InkColumns(72, 95, 0, 200).first, 72);
    EXPECT_EQ(InkColumns(72, 95, 82, 200).first, 172);
    EXPECT_EQ(InkColumns(72, 95, 82, 200).second, 191);
}

namespace {
struct DrawnBy {
    std::vector<struct te *> tes;
    struct TELineTrace trace{&DrawnBy::Note, this};
    static void Note(void *data, struct te *te, struct TextLine *) { static_cast<DrawnBy *>(data)->tes.push_back(te); }
};
} // namespace

TEST_F(Draw, MasterPagesUnderTheBodyFollowPageParityAndTheFirstPageMode) {
    struct te *body = MakeTE();
    struct te *right = MakeTE();
    struct te *left = MakeTE();
    AddText(body, "body");
    AddText(right, "R");
    AddText(left, "L");
    ASSERT_TRUE(tei_Relayout(right));
    ASSERT_TRUE(tei_Relayout(left));
    body->te_BodyOption = 1;
    body->te_Owner = right;
    body->te_LMaster = left;
    body->te_PageOption = 1;   // facing pages
    Shown(body);
    *body->teTotHtPtr = 3 * body->tePageHtSPix;
    DrawnBy drawn;
    tdr_SetLineTrace(right, &drawn.trace);
    tdr_SetLineTrace(left, &drawn.trace);
    struct Case {
        UBYTE firstPageMode;
        LONG top;   // scroll position: page 0 or page 1 in view
        struct te *master;
    } cases[] = {
        {0, 0, right},
        {0, 792, left},
        {1, 0, nullptr},
        {1, 792, left},
        {2, 792, nullptr},
    };
    for (const Case &c : cases) {
        body->te_FirstPageMode = c.firstPageMode;
        *body->teTopValPtr = c.top;
        drawn.tes.clear();
        tdr_UpdateRect(body, body->teRect, TDM_NORMAL);
        if (c.master) {
            ASSERT_FALSE(drawn.tes.empty()) << c.top << " mode " << int(c.firstPageMode);
            for (struct te *t : drawn.tes) EXPECT_EQ(t, c.master) << c.top << " mode " << int(c.firstPageMode);
        } else {
            EXPECT_TRUE(drawn.tes.empty()) << c.top << " mode " << int(c.firstPageMode);
        }
    }
    // a master with a page-number field gets the page's numbers before it is drawn, not in spell mode
    right->te_HasPageField = 1;
    body->te_FirstPageMode = 0;
    *body->teTopValPtr = 0;
    Calls().Clear();
    tdr_UpdateRect(body, body->teRect, TDM_NORMAL);
    EXPECT_GE(Calls().Count("dtf_PageNumberText"), 1u);
    EXPECT_EQ(*body->teTotHtPtr, 3 * body->tePageHtSPix);   // put back
    Calls().Clear();
    tdr_UpdateRect(body, body->teRect, TDM_SPELL);
    EXPECT_EQ(Calls().Count("dtf_PageNumberText"), 0u);
}

TEST_F(Draw, PostScriptOutputGoesToTheDriverInOneBandWithoutTouchingTheWindow) {
    struct te *te = MakeTE();
    AddText(te, "AAAA");
    AddText(te, "BB");
    Shown(te);
    const auto before = Area(60, 60, 200, 130);
    SetAPen(window_->RPort, 0);
    RectFill(window_->RPort, 0, 0, 619, 419);
    const auto blank = Area(60, 60, 200, 130);
    EXPECT_NE(blank, before);
    te->te_Printing = 1;
    te->te_OutputKind = TOUT_PS1;
    Calls().Clear();
    tdr_UpdateRect(te, te->teRect, TDM_NORMAL);
    const auto pieces = Calls().Of("ps_ShowJustified");   // one piece per run, both lines
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text[1], "AAAA");
    EXPECT_EQ(pieces[1].text[1], "BB");
    EXPECT_EQ(Calls().Count("gob_app_DrawObjects"), 1u);   // one band
    EXPECT_EQ(Area(60, 60, 200, 130), blank);
    te->te_Printing = 0;
}

TEST_F(Draw, TheFastPathDrawsOnlyTheTypedCharacters) {
    struct te *te = MakeTE();
    struct TextPara *p = AddText(te, "AB");
    Shown(te);
    struct TextLine *line = Lines(te)[0];
    te->te_CaretFrom.Para = p;
    te->te_CaretFrom.DataOff = 2;
    te->te_CaretFrom.Line = line;
    tg_PlaceCaret(te, &te->te_CaretFrom);
    EXPECT_EQ(te->te_CaretFrom.cx, 92);
    // "C" typed at the line's end, as the typing loop leaves it before the fast drawing
    AppendDataStream(&p->tpData, "C", 1);
    TA_ARRAY(p)[0].Len = 3;
    line->tlBytes = 3;
    wc_.wc_KeyCount = 1;
    struct TECurValues *cv = &te->cvals;
    cv->cvAttr = &TA_ARRAY(p)[0];
    cv->cvFont = tf_FontForAttr(te, &TA_ARRAY(p)[0]);
    cv->cvText = TP_TEXT(p) + 2;
    cv->cvOffset = 2;
    cv->cvWidth = 10;
    cv->cvDrawKind = 2;
    EXPECT_EQ(InkColumns(72, 95).second, 91);
    const WORD rect[4] = {92, WORD(te->te_CaretFrom.cy1), 101, WORD(te->te_CaretFrom.cy2)};
    tdr_UpdateRect(te, rect, TDM_TYPING);
    EXPECT_EQ(InkColumns(72, 95).first, 72);
    EXPECT_EQ(InkColumns(72, 95).second, 101);
    EXPECT_EQ(te->te_DrawMode, TDM_NOSTOP);   // mode 10 for the call, then 6
    cv->cvDrawKind = 0;
}

TEST_F(Draw, TheFastPathMovesTheRestOfTheLineForACharacterTypedInside) {
    struct te *te = MakeTE();
    struct TextPara *p = AddText(te, "AB");
    Shown(te);
    struct TextLine *line = Lines(te)[0];
    te->te_CaretFrom.Para = p;
    te->te_CaretFrom.DataOff = 1;
    te->te_CaretFrom.Line = line;
    tg_PlaceCaret(te, &te->te_CaretFrom);
    ASSERT_EQ(te->te_CaretFrom.cx, 82);
    // "X" typed between A and B
    AppendDataStream(&p->tpData, "B", 1);
    TP_TEXT(p)[1] = 'X';
    TA_ARRAY(p)[0].Len = 3;
    line->tlBytes = 3;
    wc_.wc_KeyCount = 1;
    struct TECurValues *cv = &te->cvals;
    cv->cvAttr = &TA_ARRAY(p)[0];
    cv->cvFont = tf_FontForAttr(te, &TA_ARRAY(p)[0]);
    cv->cvText = TP_TEXT(p) + 1;
    cv->cvWidth = 10;
    cv->cvDrawKind = 1;
    const WORD rect[4] = {82, WORD(te->te_CaretFrom.cy1), 91, WORD(te->te_CaretFrom.cy2)};
    tdr_UpdateRect(te, rect, TDM_TYPING);
    EXPECT_EQ(InkColumns(72, 95).first, 72);
    EXPECT_EQ(InkColumns(72, 95).second, 101);   // B moved right by the typed width
    cv->cvDrawKind = 0;
}

TEST_F(Draw, PageMarginGuidesOutlineTheTextArea) {
    struct te *te = MakeTE();
    AddText(te, "A");
    auto &m = ad_->ad_Prefs.dp_PgePrefs.pg_Margins;
    m.ms_Top = m.ms_Bottom = m.ms_Left = m.ms_Right = 720;
    ad_->ad_GuideBoxes = 0x1;
    Shown(te);
    // the box one pixel outside the inch margins: left x 71, right x 612 - 72 - 1 = 539, top y 71
    EXPECT_EQ(At(71, 200), 1u);
    EXPECT_EQ(At(539, 200), 1u);
    EXPECT_EQ(At(300, 71), 1u);
    EXPECT_EQ(At(300, 70), 0u);
    EXPECT_EQ(At(70, 200), 0u);
    ad_->ad_GuideBoxes = 0;
}

TEST_F(Draw, TheSpellerMarkLiesUnderTheMisspeltRunInTheMarkColour) {
    ScreenPens();
    const struct {
        ULONG colour4;
        LONG pen;   // of the mark on this screen
    } cases[] = {
        {0x000000, 1},   // no document colour 4: pure red
        {0x0000FF, 3},
    };
    for (const auto &c : cases) {
        ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[4].ce_RGB = c.colour4;
        struct te *te = MakeTE();
        struct TextPara *p = AddPara(te, {{"AAAA "}, {"BBBB"}});
        TA_ARRAY(p)[1].Style = ULINE_SPELLED | ULINE_SPELL;
        Shown(te);
        EXPECT_EQ(ad_->ad_MarkPen, ULONG(c.pen));
        // the glyphs end on the baseline row: below it only the mark, under "BBBB" (122..161) alone (its
        // lines reach a pixel or two past the last glyph)
        const LONG base = 72 + Lines(te)[0]->tlBaseLine / 10;
        auto marked = [&](LONG x0, LONG x1) {
            int n = 0;
            for (LONG y = base + 1; y <= base + 8; ++y)
                for (LONG x = x0; x <= x1; ++x) n += At(x, y) == ULONG(c.pen);
            return n;
        };
        EXPECT_GT(marked(122, 161), 20) << c.colour4;
        EXPECT_EQ(marked(60, 121), 0) << c.colour4;
        EXPECT_EQ(marked(165, 300), 0) << c.colour4;
        tei_Dispose(te);
        tes_.clear();
    }
}

TEST_F(Draw, VeraLinesStartAndEndWhereGlyphforgeMeasuresThem) {
    auto *rec = reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data);
    std::strcpy(rec->fn_Name, "Vera Sans.font");
    std::strcpy(rec->fn_Path, "FONTS:");
    std::string many;
    for (int i = 0; i < 20; ++i) many += "HIH ";
    const struct {
        UWORD flags;
        std::string text;
    } cases[] = {{TPF_LEFT, "HIH"}, {TPF_RIGHT, "HIH"}, {TPF_CENTER, "HIH"}, {TPF_JUSTIFY, many}};
    for (const auto &c : cases) {
        struct te *te = MakeTE();
        struct TextPara *p = AddText(te, c.text, UWORD(c.flags | TPF_SINGLE));
        Shown(te);
        const struct TextLine *l = Lines(te)[0];
        if (c.flags == TPF_JUSTIFY) {
            ASSERT_GE(Lines(te).size(), 2u);
        }
        struct FontDef *f = tf_FontForAttr(te, &TA_ARRAY(p)[0]);
        ASSERT_NE(f, nullptr);
        struct SizedFont *sf = f->glyphforgespec;
        ASSERT_NE(sf, nullptr);
        // the line's characters without its trailing blanks, and glyphforge's width of them
        std::string s(reinterpret_cast<const char *>(p->tpData.Data) + l->tlDataOff, size_t(l->tlBytes));
        while (!s.empty() && s.back() == ' ') s.pop_back();
        ASSERT_FALSE(s.empty());
        const LONG w = FontTextWidth(sf, s.data(), WORD(s.size()), 0);
        const LONG column = 720, width = 4680, free = width - w;
        const LONG start = column + (c.flags == TPF_RIGHT ? free : c.flags == TPF_CENTER ? free / 2 : 0);
        const LONG end = c.flags == TPF_JUSTIFY ? column + width : start + w;
        // ink of a glyph: its black box from the pen position
        auto box = [&](UBYTE ch, bool right) -> LONG {
            const struct GlyphImage *gi = sf->sf_Slots[ch].gs_Glyph;
            EXPECT_NE(gi, nullptr) << ch;
            if (!gi) return 0;
            const LONG left = gi->gi_Left + gi->gi_Map8.glm_BlackLeft;
            return right ? left + LONG(gi->gi_Map8.glm_BlackWidth) - 1 : left;
        };
        const UBYTE first = UBYTE(s.front()), last = UBYTE(s.back());
        const LONG firstInk = UnitsToPixelsX(&sf->sf_Spec, WORD(start)) + box(first, false);
        const LONG lastInk = UnitsToPixelsX(&sf->sf_Spec, WORD(end - FontCharWidth(sf, last))) + box(last, true);
        const auto ink = InkColumns(72, 72 + l->tlLineHt / 10 - 1);
        EXPECT_NEAR(ink.first, firstInk, 1) << c.flags;
        EXPECT_NEAR(ink.second, lastInk, 1) << c.flags;
        tei_Dispose(te);
        tes_.clear();
    }
}

// A run in a document colour is drawn with the window's pen for that colour; without a pen table the te's
// text pen stays.
TEST_F(Draw, ARunInADocumentColourIsDrawnInTheWindowsPen) {
    ScreenPens();
    wc_.wc_App = app_;
    ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[3].ce_RGB = 0x0000FF;   // pen 3 of the screen is pure blue
    auto inked = [&](ULONG pen) {
        int n = 0;
        for (LONG y = 72; y <= 100; ++y)
            for (LONG x = 72; x <= 200; ++x) n += At(x, y) == pen;
        return n;
    };
    for (bool table : {false, true}) {
        if (table) ctm_InitPenEntries(&wc_, ad_);
        struct te *te = MakeTE();
        te->te_TextPen = 1;
        struct TextPara *p = AddPara(te, {{"HHHH"}});
        TA_ARRAY(p)[0].Color = 3;
        Shown(te);
        EXPECT_EQ(inked(3) > 20, table);
        EXPECT_EQ(inked(1) > 20, !table);
        tei_Dispose(te);
        tes_.clear();
    }
    ctm_FreePens(&wc_, ad_);
}
