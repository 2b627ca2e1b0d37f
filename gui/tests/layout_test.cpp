// The window's boxes and icon rows, checked against tables worked out by hand from the layout rules.
#include "gui/layout.h"
#include "app/window.h"
#include "app/shared.h"
#include "plat/intuition.h"
#include "plat/graphics.h"
#include "text/te.h"
#include "sections/section.h"
#include "testkit/fixture.h"

#include <memory>
#include <vector>

namespace {

using rt_test::SysrootFixture;

// A window without a shell: inner box (4, 11, 635, 250), border top 11, button pictures 20 x 16, icon
// pictures 12 high, a ruler font 8 high.
struct Win {
    // make_unique value-initialises, so the preferences start at 0 and a test sets just what it
    // needs.
    std::unique_ptr<CTAppData> ad = std::make_unique<CTAppData>();
    std::unique_ptr<AppShared> shared = std::make_unique<AppShared>();
    ShellApp app{};
    Window window{};
    TextFont font{};
    WinContext wc{};
    Win(bool laced = true) {
        shared->as_ButtonImages.ImgWidth = 20;
        shared->as_ButtonImages.ImgHeight = 16;
        shared->as_IconImages.ImgHeight = 12;
        font.tf_YSize = 8;
        shared->as_RulerFont = &font;
        app.sa_Shared = shared.get();
        window.BorderTop = 11;
        wc.wc_Window = &window;
        wc.wc_App = &app;
        wc.wc_Data = ad.get();
        wc.wc_InnerBox = {4, 11, 635, 250};
        wc.wc_GUI.gui_Interlaced = laced;
    }
    DispPrefs &dp() { return ad->ad_Prefs.dp_DispPrefs; }
    DisplayLayout &dl() { return ad->ad_Layout; }
};

// Comparing whole vectors makes a failure print all four edges at once. The argument b is
// evaluated four times, so pass a plain object, not a call with effects.
#define EXPECT_BOX(b, l, t, r, bo) EXPECT_EQ((std::vector<int>{(b).wb_Left, (b).wb_Top, (b).wb_Right, (b).wb_Bottom}), \
                                             (std::vector<int>{l, t, r, bo}))

TEST(DisplayLayout, StripRectangleByPosition) {
    Win w;
    struct Case { WORD pos; WinBox want; } cases[] = {
        {1, {4, 11, 635, 31}}, {2, {4, 11, 27, 250}}, {3, {612, 11, 635, 250}}, {4, {4, 231, 635, 250}},
        {0, {-1, -2, -3, -4}}, {5, {-1, -2, -3, -4}},
    };
    for (const Case &c : cases) {
        // The odd start values stay visible if the function writes nothing, which is what
        // positions 0 and 5 expect.
        WinBox r{-1, -2, -3, -4};
        com_CalcBStripRect(&w.wc, &r, c.pos);
        EXPECT_TRUE(com_RectsEqual(&r, &c.want)) << "position " << c.pos;
    }
}

TEST(DisplayLayout, LeftStripPanelBarBothRulers) {
    Win w;
    w.dp().dsp_StripPos = 2;
    w.dp().dsp_CommandShown = 1;
    w.dp().dsp_InfoStrip = 1;
    w.dp().dsp_Strip = 7;
    w.dp().dsp_CommandStrip = 3;
    // Mode 1 gives both rulers, 0 the top one alone and 2 none, as the tests below show.
    w.ad->ad_RulerMode = 1;
    EXPECT_EQ(com_InitDisplayData(&w.wc), &w.dl().dl_StripBox);
    const DisplayLayout &d = w.dl();
    EXPECT_BOX(d.dl_StripRect, 4, 11, 27, 250);
    // Edges are inclusive. The strip takes 24 columns, 4 to 27, so the other boxes start at 28. A
    // button box is its picture plus 2 each way: 22 wide from 4 to 25, 18 high from 12 to 29.
    EXPECT_BOX(d.dl_StripBox, 4, 12, 25, 29);
    EXPECT_BOX(d.dl_StripIconBox, 4, 31, 25, 250);   // one lower on a laced screen
    EXPECT_EQ(d.dl_StripIconW, 22);
    EXPECT_EQ(d.dl_StripIconH, 220);
    EXPECT_BOX(d.dl_PanelBox, 28, 11, 635, 31);
    EXPECT_BOX(d.dl_PanelButtonBox, 28, 12, 49, 29);
    EXPECT_BOX(d.dl_PanelIconBox, 51, 12, 635, 29);
    EXPECT_EQ(d.dl_PanelIconW, 585);
    EXPECT_EQ(d.dl_PanelIconH, 18);
    EXPECT_BOX(d.dl_BarBox, 28, 231, 635, 250);
    EXPECT_BOX(d.dl_BarIconBox, 28, 233, 635, 250);
    EXPECT_EQ(d.dl_BarIconW, 608);
    EXPECT_EQ(d.dl_BarIconH, 18);
    EXPECT_EQ(d.dl_RulerHeight, 26);   // 12 + 8 * 180 / 100
    // The 26 rows split into 12 for the marks, 32 to 43, and 14 for the scale, 44 to 57, right
    // under the panel that ends at 31. Both start at column 45, past the 17 columns of the side
    // ruler.
    EXPECT_BOX(d.dl_HRulerMarkBox, 45, 32, 635, 43);
    EXPECT_BOX(d.dl_HRulerScaleBox, 45, 44, 635, 57);
    EXPECT_BOX(d.dl_VRulerBox, 28, 58, 44, 230);
    EXPECT_BOX(d.dl_EditBox, 45, 58, 635, 230);
    EXPECT_EQ(d.dl_EditW, 591);
    EXPECT_EQ(d.dl_EditH, 173);
    EXPECT_EQ((std::vector<int>{d.dl_RulerMode, d.dl_Strip, d.dl_CommandStrip, d.dl_StripPos, d.dl_PanelShown,
                                d.dl_BarShown}),
              (std::vector<int>{1, 7, 3, 2, 1, 1}));
}

TEST(DisplayLayout, TopStripFramedTopRulerNotLaced) {
    Win w(false);
    w.dp().dsp_StripPos = 1;
    w.dp().dsp_RulerStyle = 1;
    w.ad->ad_RulerMode = 0;
    com_InitDisplayData(&w.wc);
    const DisplayLayout &d = w.dl();
    EXPECT_BOX(d.dl_StripRect, 4, 11, 635, 31);
    EXPECT_BOX(d.dl_StripBox, 4, 12, 25, 29);
    EXPECT_BOX(d.dl_StripIconBox, 27, 12, 634, 29);
    EXPECT_EQ(d.dl_StripIconW, 608);
    EXPECT_EQ(d.dl_StripIconH, 18);
    // 13 (a picture row more when not laced) + 14, then the frame's 1 + 4
    EXPECT_EQ(d.dl_RulerHeight, 32);
    // The frame spans 32 rows, 32 to 63: one above the marks, 13 of marks, 14 of scale and 4
    // below. The edit area starts on the next row, 64.
    EXPECT_BOX(d.dl_RulerFrameBox, 4, 32, 635, 63);
    EXPECT_BOX(d.dl_HRulerMarkBox, 4, 33, 635, 45);
    EXPECT_BOX(d.dl_HRulerScaleBox, 4, 46, 635, 59);
    EXPECT_BOX(d.dl_EditBox, 4, 64, 635, 250);
}

TEST(DisplayLayout, RightStripPanelFramedBothRulers) {
    Win w;
    w.dp().dsp_StripPos = 3;
    w.dp().dsp_CommandShown = 1;
    w.dp().dsp_RulerStyle = 1;
    w.ad->ad_RulerMode = 1;
    com_InitDisplayData(&w.wc);
    const DisplayLayout &d = w.dl();
    EXPECT_BOX(d.dl_StripBox, 614, 12, 635, 29);
    EXPECT_BOX(d.dl_StripIconBox, 614, 31, 635, 250);
    EXPECT_BOX(d.dl_PanelBox, 4, 11, 611, 31);
    EXPECT_BOX(d.dl_PanelIconBox, 27, 12, 611, 29);
    EXPECT_EQ(d.dl_RulerHeight, 31);   // B = 1 under the panel
    // The side frame is 24 wide, 4 to 27, and holds the 17-column ruler at 7 to 23. The top frame
    // starts at 27, one column before the edit area, so its marks line up with the text from 28.
    EXPECT_BOX(d.dl_VRulerFrameBox, 4, 63, 27, 250);
    EXPECT_BOX(d.dl_RulerFrameBox, 27, 32, 611, 62);
    EXPECT_BOX(d.dl_EditBox, 28, 63, 611, 250);   // 24 taken by the framed side ruler
    // framed rulers line up with the edit area
    EXPECT_BOX(d.dl_VRulerBox, 7, 63, 23, 250);
    EXPECT_BOX(d.dl_HRulerMarkBox, 28, 33, 611, 44);
    EXPECT_BOX(d.dl_HRulerScaleBox, 28, 45, 611, 58);
}

TEST(DisplayLayout, BottomStripBarNoRulers) {
    Win w;
    w.dp().dsp_StripPos = 4;
    w.dp().dsp_InfoStrip = 1;
    w.ad->ad_RulerMode = 2;
    com_InitDisplayData(&w.wc);
    const DisplayLayout &d = w.dl();
    EXPECT_BOX(d.dl_StripRect, 4, 231, 635, 250);
    EXPECT_BOX(d.dl_StripBox, 4, 233, 25, 250);
    EXPECT_BOX(d.dl_StripIconBox, 27, 233, 635, 250);
    EXPECT_EQ(d.dl_StripIconW, 609);
    EXPECT_BOX(d.dl_BarBox, 4, 212, 635, 231);   // above the strip
    EXPECT_BOX(d.dl_BarIconBox, 4, 214, 635, 231);
    EXPECT_BOX(d.dl_EditBox, 4, 11, 635, 211);   // straight below the border
}

TEST(DisplayLayout, HiddenStripTopRulerOnly) {
    Win w;
    w.ad->ad_RulerMode = 0;
    // dsp_StripPos stays 0, so no strip is laid out, and the preset rectangle must come through
    // unchanged and not be overwritten with an empty box.
    w.dl().dl_StripRect = {1, 2, 3, 4};
    com_InitDisplayData(&w.wc);
    const DisplayLayout &d = w.dl();
    EXPECT_BOX(d.dl_StripRect, 1, 2, 3, 4);
    EXPECT_BOX(d.dl_HRulerMarkBox, 4, 11, 635, 22);
    EXPECT_BOX(d.dl_HRulerScaleBox, 4, 23, 635, 36);
    EXPECT_BOX(d.dl_EditBox, 4, 37, 635, 250);
    EXPECT_EQ(d.dl_EditH, 214);
}

class DisplayLayoutTabs : public SysrootFixture {};

TEST_F(DisplayLayoutTabs, TabStripTakesItsPartOfTheEditArea) {
    Win w;
    w.ad->ad_RulerMode = 2;
    com_InitDisplayData(&w.wc);
    EXPECT_EQ(Calls().Count("ptab_Layout"), 0u);
    w.dp().dsp_ClickTabs = 1;
    com_InitDisplayData(&w.wc);
    auto calls = Calls().Of("ptab_Layout");
    ASSERT_EQ(calls.size(), 1u);
    // The tab strip gets the address of the layout's own box, not of a copy, so it can take its
    // part in place.
    EXPECT_EQ(calls[0].args[1], IPTR(&w.dl().dl_EditBox));
    EXPECT_EQ(LONG(calls[0].args[2]), 0);
}

// ---- icon rows -------------------------------------------------------------------------------------------

struct Row {
    // One slot more than there are icons, so an empty row still has a real array behind id_Icons.
    std::vector<IconSlot> slots;
    IconData data{};
    ButtonPanel panel{};
    IconData *id = &data;
    // gap numbers of the icons in order
    Row(std::vector<WORD> gaps, UWORD w = 20, UWORD h = 16) : slots(gaps.size() + 1) {
        id->id_Icons = slots.data();
        id->id_Count = WORD(gaps.size());
        // Gap numbers rise along the row, so the last one is also the number of gaps: {0, 0, 1, 1}
        // has one.
        id->id_Gaps = gaps.empty() ? 0 : gaps.back();
        for (size_t i = 0; i < gaps.size(); i++) id->id_Icons[i].is_Gap = gaps[i];
        panel.pnl_UserData = id;
        panel.pnl_Image.pid_Width = w;
        panel.pnl_Image.pid_Height = h;
    }
    std::vector<int> sizes() const {
        std::vector<int> v;
        for (int i = 0; i < id->id_Count; i++) v.push_back(id->id_Icons[i].is_Size);
        return v;
    }
    std::vector<int> positions() const {
        std::vector<int> v;
        for (int i = 0; i < id->id_Count; i++) v.push_back(id->id_Icons[i].is_Pos);
        return v;
    }
};

TEST(IconRow, HorizontalDropStretchAndGaps) {
    // Each icon wants 20, the picture width, and a change of gap number puts 4 in between. {0, 0,
    // 1, 1} needs 84 of 90; the 6 left go round one pixel at a time, giving 22, 22, 21, 21, and
    // the third icon starts at 10 + 44 + 4 = 58.
    struct Case {
        const char *what;
        std::vector<WORD> gaps;
        WORD avail;
        unsigned shown;
        std::vector<int> sizes, positions;
    } cases[] = {
        {"four stretch to fill", {0, 0, 0, 0}, 100, 4, {25, 25, 25, 25}, {10, 35, 60, 85}},
        {"six: the last two dropped, placed after", {0, 0, 0, 0, 0, 0}, 100, 4, {25, 25, 25, 25, 20, 20},
         {10, 35, 60, 85, 110, 130}},
        {"a second group at the third icon", {0, 0, 1, 1}, 90, 4, {22, 22, 21, 21}, {10, 32, 58, 79}},
        {"dropping the group's first icon drops its gap", {0, 0, 1}, 50, 2, {25, 25, 20}, {10, 35, 64}},
        {"stretch round-robin from the first", {0, 0, 0}, 62, 3, {21, 21, 20}, {10, 31, 52}},
        {"an empty row lays out nothing", {}, 100, 0, {}, {}},
        {"every icon dropped", {0, 0}, 10, 0, {20, 20}, {10, 30}},
    };
    // Icons that do not fit keep their natural size and get a place behind the shown ones: six
    // need 120 of 100, so four stay and stretch to 25, and the fifth lands at 10 + 100 = 110.
    for (const Case &c : cases) {
        Row r(c.gaps);
        EXPECT_EQ(com_InitIconData(nullptr, &r.panel, 10, c.avail, nullptr), c.shown) << c.what;
        EXPECT_EQ(r.sizes(), c.sizes) << c.what;
        EXPECT_EQ(r.positions(), c.positions) << c.what;
        EXPECT_EQ(r.id->id_Avail, c.avail) << c.what;
    }
}

TEST(IconRow, CallbackGivesTheSizes) {
    Row r({0, 0, 0});
    // The callback fills in the sizes and also their sum in id_Used, here 30 + 10 + 40 = 80. The 2
    // pixels left of 82 go to the first two icons, and id_Used ends at 82.
    auto sizes = [](CTAppData *, IconData *id, IconData *) {
        const WORD s[3] = {30, 10, 40};
        for (int i = 0; i < 3; i++) id->id_Icons[i].is_Size = s[i];
        id->id_Used = 80;
    };
    EXPECT_EQ(com_InitIconData(nullptr, &r.panel, 0, 82, sizes), 3u);
    EXPECT_EQ(r.sizes(), (std::vector<int>{31, 11, 40}));
    EXPECT_EQ(r.id->id_Used, 82);
}

TEST(IconRow, VerticalGapsByScreen) {
    for (bool laced : {true, false}) {
        Win w(laced);
        w.dl().dl_StripIconBox = {4, 31, 25, 250};
        // The room to fill is this 80, not the height of the box, which gives the start, row 31.
        w.dl().dl_StripIconH = 80;
        // Five icons of 16 + 2 need 90 even without gaps, so the last is dropped. The group gap is
        // 4 on a laced screen and 2 otherwise: the second icon starts at 31 + 19 + 4 = 54 or 31 +
        // 20 + 2 = 53.
        Row r({0, 1, 1, 1, 1});   // 18 high each
        const unsigned shown = com_InitIconDataV(&w.wc, w.ad.get(), &r.panel);
        if (laced) {
            EXPECT_EQ(shown, 4u);   // 4 x 18 + 4 = 76, stretched by 4
            EXPECT_EQ(r.sizes(), (std::vector<int>{19, 19, 19, 19, 18}));
            EXPECT_EQ(r.positions(), (std::vector<int>{31, 54, 73, 92, 111}));
        } else {
            EXPECT_EQ(shown, 4u);   // 4 x 18 + 2 = 74, stretched by 6
            EXPECT_EQ(r.sizes(), (std::vector<int>{20, 20, 19, 19, 18}));
            EXPECT_EQ(r.positions(), (std::vector<int>{31, 53, 73, 92, 111}));
        }
        EXPECT_EQ(r.id->id_UsedV, 80);
    }
}

TEST(IconRow, LayoutIconGivesCellsInTurn) {
    Win w(false);
    Row r({0, 0});
    com_InitIconData(nullptr, &r.panel, 10, 60, nullptr);   // 30, 30 at 10, 40
    const UWORD picture[1] = {0};
    PanelEntry header{PEK_HEADER, 0, PEF_ONEOF, 0, 0, nullptr, nullptr};
    PanelEntry button{PEK_BUTTON, 0, 0, 0, 0, nullptr, nullptr};
    WinBox cell{};
    PanelLayoutMsg m{PNLMSG_LAYOUT, 0, &header, nullptr, &cell, 10, 5};
    // The header uses up no slot, so the first button below still gets the first icon's cell.
    com_LayoutIcon(&w.wc, &r.panel, &m, 0);
    EXPECT_GT(cell.wb_Left, cell.wb_Right);   // a group header without a picture: no cell
    m.plm_Entry = &button;
    m.plm_Image = picture;
    com_LayoutIcon(&w.wc, &r.panel, &m, 0);
    EXPECT_BOX(cell, 10, 5, 39, 22);
    // The next x is 10 + 30 + 4 = 44, yet the second cell starts at 40: a cell's place along the
    // row comes from its slot, not from plm_X.
    EXPECT_EQ(m.plm_X, 44);
    com_LayoutIcon(&w.wc, &r.panel, &m, 0);
    EXPECT_BOX(cell, 40, 5, 69, 22);
    com_LayoutIcon(&w.wc, &r.panel, &m, 0);
    EXPECT_GT(cell.wb_Left, cell.wb_Right);   // past the row's icons

    // vertical, on a screen that is not laced
    r.id->id_Next = 0;
    m.plm_X = 4;
    m.plm_Y = 0;
    com_LayoutIcon(&w.wc, &r.panel, &m, 1);
    EXPECT_BOX(cell, 4, 10, 25, 39);
    EXPECT_EQ(m.plm_Y, 42);
}

// ---- fitting the text edits ------------------------------------------------------------------------------

struct TEFix {
    std::unique_ptr<te> t = std::make_unique<te>();
    // The text edit reaches its totals, visible sizes and scroll values through pointers into this
    // object, so a TEFix must stay where it was built.
    LONG tot[2] = {0, 0}, vis[2] = {0, 0}, val[2] = {0, 0};   // width, height
    TEFix() {
        t->teTotWdPtr = &tot[0];
        t->teTotHtPtr = &tot[1];
        t->teDspWdPtr = &vis[0];
        t->teDspHtPtr = &vis[1];
        t->teLftValPtr = &val[0];
        t->teTopValPtr = &val[1];
    }
};

TEST(AdjustTE, ClampsScrollAndShiftsColumns) {
    // The view is 209 - 10 + 1 = 200 by 119 - 20 + 1 = 100. The furthest scroll is total minus
    // view, 500 - 200 = 300 and 1000 - 100 = 900, or 0 where the text is smaller than the view.
    struct Case {
        const char *what;
        WinBox box;
        LONG total[2], value[2];
        LONG wantValue[2];
    } cases[] = {
        {"narrower: the view stops at the text's end", {10, 20, 209, 119}, {500, 1000}, {400, 950}, {300, 900}},
        {"within range: kept", {10, 20, 209, 119}, {500, 1000}, {100, 50}, {100, 50}},
        {"text smaller than the view: 0", {10, 20, 209, 119}, {150, 80}, {30, 10}, {0, 0}},
    };
    for (const Case &c : cases) {
        TEFix f;
        f.tot[0] = c.total[0], f.tot[1] = c.total[1], f.val[0] = c.value[0], f.val[1] = c.value[1];
        f.t->teRect[0] = 10;
        com_AdjustTE(&c.box, f.t.get());
        EXPECT_EQ(f.vis[0], 200) << c.what;
        EXPECT_EQ(f.vis[1], 100) << c.what;
        EXPECT_EQ(f.val[0], c.wantValue[0]) << c.what;
        EXPECT_EQ(f.val[1], c.wantValue[1]) << c.what;
        EXPECT_EQ((std::vector<int>(f.t->teRect, f.t->teRect + 4)), (std::vector<int>{10, 20, 209, 119})) << c.what;
    }

    TEFix f;
    // The left edge goes from 30 to 18, so each edge of the two columns moves by -12: 40 to 28,
    // 170 to 158.
    f.t->teRect[0] = 30;
    f.t->teColumns = 2;
    f.t->te_ColLeftPix[0] = 40, f.t->te_ColRightPix[0] = 100, f.t->te_ColLeftPix[1] = 110, f.t->te_ColRightPix[1] = 170;
    f.t->te_ColLeftPix[2] = 7;   // not a column of this text
    const WinBox moved{18, 0, 300, 200};
    com_AdjustTE(&moved, f.t.get());
    EXPECT_EQ((std::vector<int>{f.t->te_ColLeftPix[0], f.t->te_ColRightPix[0], f.t->te_ColLeftPix[1],
                                f.t->te_ColRightPix[1], f.t->te_ColLeftPix[2]}),
              (std::vector<int>{28, 88, 98, 158, 7}));
}

TEST(AdjustTE, ResizeFitsEveryTextOfEverySection) {
    Win w;
    NewList(&w.ad->ad_Sections);
    TEFix tes[5];
    // The second section's sec_rmast stays null, so the walk must pass over an absent master and
    // still reach all five texts.
    Section secs[2]{};
    secs[0].sec_main = tes[0].t.get(), secs[0].sec_rmast = tes[1].t.get(), secs[0].sec_lmast = tes[2].t.get();
    secs[1].sec_main = tes[3].t.get(), secs[1].sec_lmast = tes[4].t.get();
    AddTail(&w.ad->ad_Sections, &secs[0].sec_Node);
    AddTail(&w.ad->ad_Sections, &secs[1].sec_Node);
    w.dl().dl_EditBox = {45, 58, 635, 230};
    com_ResizeTEs(w.ad.get());
    for (TEFix &f : tes) EXPECT_EQ((std::vector<int>(f.t->teRect, f.t->teRect + 4)), (std::vector<int>{45, 58, 635, 230}));
}

}  // namespace
