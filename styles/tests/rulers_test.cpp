// The rulers: the scale for each unit and resolution, and what the top and the side ruler draw on an off-screen
// window (pens 0 back, 2 light, 3 dark as the pen record numbers them without a screen), in the flat and the
// bevelled frame, whole and by a scroll's exposed strip, the page restart of the side ruler, the pointer's marks.
#include "testkit/fixture.h"

#include "app/window.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/library.h"
#include "plat/stubs/qvshell.h"
#include "styles/guides.h"
#include "styles/markers.h"
#include "styles/rulers.h"
#include "app/shared.h"
#include "text/textmodel.h"
#include "text/te.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;

namespace {

std::vector<int> spacings(const RulerScale &rs) { return {rs.rs_Spacings, rs.rs_Spacings + rs.rs_TickCount}; }
std::vector<int> lengths(const RulerScale &rs) { return {rs.rs_Lengths, rs.rs_Lengths + rs.rs_TickCount}; }

TEST(RulerScale, LevelsSpacingsAndTheSwapByUnitAndResolution) {
    struct Case {
        const char *what;
        WORD unit, resolution, direction;
        BOOL laced;
        LONG scale;
        std::vector<int> spacing;   // empty: not checked here
        std::vector<int> length;
    } cases[] = {
        {"inches at 72: eight ticks 9 apart", 0, 72, 1, FALSE, 72000, {9, 9, 9, 9, 9, 9, 9, 9}, {1, 2, 1, 3, 1, 2, 1, 6}},
        {"inches on the side ruler", 0, 72, 0, FALSE, 72000, {9, 9, 9, 9, 9, 9, 9, 9}, {2, 4, 2, 6, 2, 4, 2, 11}},
        {"inches at 8: the pattern never changes", 0, 8, 1, FALSE, 8000, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 1, 3, 1, 2, 1, 6}},
        {"inches at 75: the last two swapped", 0, 75, 1, FALSE, 75000, {9, 9, 10, 9, 9, 10, 10, 9}, {}},
        {"inches interlaced: sixteen ticks", 0, 72, 1, TRUE, 72000, {},
         {1, 3, 1, 5, 1, 3, 1, 8, 1, 3, 1, 5, 1, 3, 1, 12}},
        {"cm at 36: 5 mm ticks", 1, 36, 1, FALSE, 28346, {7, 7, 7, 7}, {1, 2, 1, 6}},
        {"cm at 14: still 5 mm", 1, 14, 1, FALSE, 11023, {2, 3, 3, 3}, {1, 2, 1, 6}},
        {"cm at 8: 1 cm ticks", 1, 8, 1, FALSE, 6299, {3, 3}, {1, 6}},
        {"cm interlaced lengths", 1, 8, 0, TRUE, 6299, {3, 3}, {2, 9}},
        {"picas at 72: 3 points", 2, 72, 1, FALSE, 72000, std::vector<int>(24, 3), {}},
        {"picas at 36: 6 points", 2, 36, 1, FALSE, 36000, std::vector<int>(12, 3), {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 6}},
        {"picas at 12: a pica", 2, 12, 0, FALSE, 12000, {2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RulerScale rs {};
        rul_ComputeScale(&rs, c.resolution, c.unit, c.direction, c.laced);
        EXPECT_EQ(rs.rs_Scale, c.scale);
        EXPECT_EQ(rs.rs_Direction, c.direction);
        if (!c.spacing.empty()) { EXPECT_EQ(spacings(rs), c.spacing); }
        if (!c.length.empty()) { EXPECT_EQ(lengths(rs), c.length); }
        // the interval's ticks add up to its pixels
        const std::vector<int> s = spacings(rs);
        EXPECT_EQ(std::accumulate(s.begin(), s.end(), 0), c.scale / 1000);
    }
    // cm at 72 keeps its 1 mm ticks: 2 or 3 pixels apart, the 2 swapped to the end, labels by 2 at 2 cm
    RulerScale cm {};
    rul_ComputeScale(&cm, 72, 1, 1, FALSE);
    EXPECT_EQ(cm.rs_Scale, 56692);
    ASSERT_EQ(cm.rs_TickCount, 20);
    EXPECT_EQ(cm.rs_Spacings[18], 3);
    EXPECT_EQ(cm.rs_Spacings[19], 2);
    EXPECT_EQ(cm.rs_Lengths[4], 2);
    EXPECT_EQ(cm.rs_Lengths[9], 3);
    EXPECT_EQ(cm.rs_Lengths[19], 6);
    EXPECT_EQ(cm.rs_LabelStep, 2);
    EXPECT_EQ(cm.rs_Major, 567);
    // no resolution: a scale of 0, which nothing draws; an unknown unit sets no pattern
    RulerScale none {};
    rul_ComputeScale(&none, 0, 0, 1, FALSE);
    EXPECT_EQ(none.rs_Scale, 0);
    RulerScale odd {};
    rul_ComputeScale(&odd, 72, 3, 1, FALSE);
    EXPECT_EQ(odd.rs_TickCount, 0);
}

// A window of 640 x 420 pixels in eight-bit pens: the top ruler's marker strip 40..600 x 20..29, its scale
// 30..45, the side ruler 20..36 x 46..419, the text 40..600 x 46..419, a page 500 x 300 pixels at 72 dpi.
class Rulers : public rt_test::SysrootFixture {
protected:
    static constexpr LONG kPaper = 7;   // what the window held before a draw
    void SetUp() override {
        SysrootFixture::SetUp();
        bm_ = AllocBitMap(640, 420, 8, BMF_CLEAR, nullptr);
        ASSERT_NE(bm_, nullptr);
        InitRastPort(&rp_);
        rp_.BitMap = bm_;
        SetFont(&rp_, rt_DefaultFont());
        window_.RPort = &rp_;
        wc_.wc_Window = &window_;
        wc_.wc_Data = ad_.get();
        ad_->ad_CurTE = t_.get();
        t_->te_Window = &wc_;
        t_->teLftValPtr = &left_, t_->teTopValPtr = &top_;
        t_->tePageWdSPix = 500, t_->tePageHtSPix = 300;
        t_->teRect[0] = 40, t_->teRect[1] = 46, t_->teRect[2] = 600, t_->teRect[3] = 419;
        struct DisplayLayout &dl = ad_->ad_Layout;
        dl.dl_HRulerMarkBox = {40, 20, 600, 29};
        dl.dl_HRulerScaleBox = {40, 30, 600, 45};
        dl.dl_VRulerBox = {20, 46, 36, 419};
        dl.dl_EditBox = {40, 46, 600, 419};
        dl.dl_RulerFrameBox = {39, 18, 603, 49};
        dl.dl_VRulerFrameBox = {18, 46, 39, 419};
        ad_->ad_DisplayScale[0] = ad_->ad_DisplayScale[1] = 72;
        ad_->ad_RulerMarkerX = -1;
        ASSERT_EQ(rul_InitRulerBitmap(&wc_, ad_.get()), 1);
        Unit(0);
        Paper();
    }
    void TearDown() override {
        rul_FreeRulers(&wc_, ad_.get());
        if (bm_) FreeBitMap(bm_);
        SysrootFixture::TearDown();
    }
    void Unit(WORD unit) {
        rul_SetRulerScale(&wc_, ad_.get(), 0, unit, 1);
        rul_SetRulerScale(&wc_, ad_.get(), 1, unit, 0);
    }
    void Style(bool bevelled, bool tabs) {
        ad_->ad_Prefs.dp_DispPrefs.dsp_RulerStyle = bevelled ? 1 : 0;
        ad_->ad_Prefs.dp_DispPrefs.dsp_ClickTabs = tabs ? 5 : 0;
    }
    void Paper() {
        SetAPen(&rp_, kPaper);
        RectFill(&rp_, 0, 0, 639, 419);
    }
    LONG Pen(LONG x, LONG y) { return ReadPixel(&rp_, x, y); }
    std::vector<LONG> Snapshot() {
        std::vector<LONG> all;
        for (LONG y = 0; y < 420; y++)
            for (LONG x = 0; x < 640; x++) all.push_back(Pen(x, y));
        return all;
    }
    // the columns of the top ruler whose row y0 + 1 (below every tick's start) is dark, from..to
    std::vector<LONG> TickColumns(LONG from, LONG to) {
        std::vector<LONG> xs;
        for (LONG x = from; x <= to; x++)
            if (Pen(x, 30) == 3) xs.push_back(x);
        return xs;
    }
    // the length of the top ruler's tick at x: dark rows from y0 (the marker strip's bottom, 29) down, less one
    LONG TickLength(LONG x) {
        LONG y = 29;
        while (y <= 45 && Pen(x, y) == 3) y++;
        return y - 29 - 1;
    }

    struct BitMap *bm_ = nullptr;
    RastPort rp_ {};
    Window window_ {};
    WinContext wc_ {};
    LONG left_ = 0, top_ = 0;
    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
    std::unique_ptr<te> t_ = std::make_unique<te>();
};

TEST_F(Rulers, TopRulerTicksAtTheirPlacesInEachFrame) {
    struct Case {
        const char *what;
        bool bevelled, tabs;
        LONG x0, x1;   // the scale's zero and its last column
    } frames[] = {
        {"bevelled, tab strip", true, true, 40, 540},
        {"bevelled", true, false, 40, 540},
        {"flat, tab strip: from the edit box, the page's width", false, true, 40, 540},
        {"flat: to the ruler's end", false, false, 40, 600},
    };
    for (const Case &c : frames) {
        SCOPED_TRACE(c.what);
        Style(c.bevelled, c.tabs);
        Paper();
        rul_DrawRulers(&wc_, ad_.get());
        std::vector<LONG> want;
        if (!c.bevelled && c.tabs) want.push_back(c.x0);   // the zero line
        for (LONG x = c.x0 + 9; x <= c.x1; x += 9) want.push_back(x);
        EXPECT_EQ(TickColumns(c.x0, 600), want);
        // one inch: 1, 2, 1, 3, 1, 2, 1, 6 pixels (the end tick meets the label row of the next inch's number
        // only at its left, two columns off)
        const LONG len[8] = {1, 2, 1, 3, 1, 2, 1, 6};
        for (int k = 0; k < 8; k++) EXPECT_EQ(TickLength(c.x0 + 72 + 9 * (k + 1)), len[k]) << k;
        // the scale strip is cleared to the background; the flat frame's bottom line is dark
        EXPECT_EQ(Pen(c.x0 + 5, 40), 0);
        EXPECT_EQ(Pen(300, 45), c.bevelled ? 0 : 3);
        if (c.bevelled) {
            EXPECT_EQ(Pen(39, 25), 3);    // the dark bevel on the left and the top
            EXPECT_EQ(Pen(300, 19), 3);
            EXPECT_EQ(Pen(300, 46), 2);   // the light one below
            EXPECT_EQ(Pen(601, 25), c.tabs ? 2 : 0);   // and on the right while a tab strip is shown
            EXPECT_EQ(Pen(300, 49), 3);   // the outer box closed at its bottom
        }
    }
}

// The number of each inch starts 2 pixels right of the inch's end mark, in the ruler font, as Text draws it.
TEST_F(Rulers, LabelsTwoPixelsRightOfTheirMarkAndCutAtTheEdge) {
    Style(true, true);
    rul_DrawRulers(&wc_, ad_.get());
    const LONG top = 29 + 3;
    struct BitMap *ref = AllocBitMap(640, 420, 8, BMF_CLEAR, nullptr);
    ASSERT_NE(ref, nullptr);
    RastPort r {};
    InitRastPort(&r);
    r.BitMap = ref;
    SetFont(&r, rt_DefaultFont());
    SetAPen(&r, 3);
    const LONG h = r.TxHeight;
    for (LONG inch = 1; inch <= 6; inch++) {
        char text[4];
        snprintf(text, sizeof text, "%ld", long(inch));
        Move(&r, 40 + 72 * inch + 2, top + r.TxBaseline);
        Text(&r, text, ULONG(strlen(text)));
    }
    int ink = 0;
    for (LONG y = top; y < top + h && y <= 45; y++)
        for (LONG x = 40 + 72 + 2; x < 540; x++) {
            if ((x - 40) % 9 == 0) continue;   // the ticks' columns
            const bool dark = Pen(x, y) == 3;
            ASSERT_EQ(dark, ReadPixel(&r, x, y) == 3) << x << "," << y;
            ink += dark;
        }
    EXPECT_GT(ink, 6 * 4);

    // scrolled so that the number 2 straddles the visible left: its columns right of it only
    left_ = 72 * 2 + 4;
    Paper();
    rul_DrawRulers(&wc_, ad_.get());
    for (LONG y = top; y < top + h && y <= 45; y++) {
        for (LONG x = 40; x < 46; x++) {
            if ((x - 40 + left_) % 9 == 0) continue;
            EXPECT_EQ(Pen(x, y) == 3, ReadPixel(&r, x + left_, y) == 3) << x << "," << y;
        }
        EXPECT_EQ(Pen(38, y), kPaper);   // nothing left of the ruler
    }
    FreeBitMap(ref);
}

// Centimetres and picas: the end of every major interval within a pixel of its exact place.
TEST_F(Rulers, IntervalEndsWithinAPixelOfTheirExactPlace) {
    Style(false, false);
    for (WORD unit : {1, 2}) {
        for (WORD dpi : {72, 75, 100}) {
            SCOPED_TRACE(testing::Message() << "unit " << unit << " at " << dpi);
            ad_->ad_DisplayScale[0] = dpi;
            Unit(unit);
            Paper();
            rul_DrawRulers(&wc_, ad_.get());
            const LONG scale = ad_->ad_Rulers[0].rs_Scale;
            for (LONG m = 1; 40 + m * scale / 1000 + 1 < 600; m++) {
                const LONG exact = 40 + m * scale / 1000;
                LONG found = -1;
                for (LONG x = exact - 1; x <= exact + 1; x++)
                    if (TickLength(x) == 6) found = x;
                EXPECT_NE(found, -1) << "interval " << m;
            }
        }
    }
}

// A scroll's exposed strip gets the ticks at its absolute places and nothing outside it changes.
TEST_F(Rulers, TheExposedStripAfterAScroll) {
    for (bool bevelled : {true, false}) {
        SCOPED_TRACE(bevelled ? "bevelled" : "flat");
        Style(bevelled, false);
        left_ = 100;
        Paper();
        const std::vector<LONG> before = Snapshot();
        const WinBox strip {520, 20, 535, 45};
        rul_DrawHorizRuler(&wc_, ad_.get(), &strip, 1, 1);
        std::vector<LONG> want;
        for (LONG x = 40 - 100 + 9; x <= 535; x += 9)
            if (x >= 520) want.push_back(x);
        EXPECT_EQ(TickColumns(500, 600), want);
        const std::vector<LONG> after = Snapshot();
        for (LONG y = 0; y < 420; y++)
            for (LONG x = 0; x < 640; x++)
                if (x < 520 || x > 535 || y < 20 || y > 45) ASSERT_EQ(after[size_t(y * 640 + x)], before[size_t(y * 640 + x)]) << x << "," << y;
    }
}

// The side ruler starts again at each page top with a line across it; without a page height it stays clear.
TEST_F(Rulers, TheSideRulerRestartsAtEveryPage) {
    ad_->ad_RulerMode = 1;
    Style(true, false);
    top_ = 250;   // the page boundary 50 rows down
    rul_DrawRulers(&wc_, ad_.get());
    for (LONG x = 20; x <= 36; x++) EXPECT_EQ(Pen(x, 46 + 50), 3) << x;
    // the new page's ticks: 2, 4, 2, 6, 2, 4, 2, 11 pixels long every 9 rows
    const LONG len[8] = {2, 4, 2, 6, 2, 4, 2, 11};
    for (int k = 0; k < 8; k++) {
        const LONG y = 96 + 9 * (k + 1);
        LONG x = 20;
        while (x <= 36 && Pen(x, y) == 3) x++;
        EXPECT_EQ(x - 20 - 1, len[k]) << k;
        EXPECT_EQ(Pen(20, y - 4), 0) << k;   // nothing between the ticks at the ruler's edge
    }
    // the rows above continue the page before: its fourth inch ends 300 - 288 = 12 rows above the boundary
    LONG x = 20;
    while (Pen(x, 96 - 12) == 3) x++;
    EXPECT_EQ(x - 20 - 1, 11);

    // a text edit without a page height: the ruler is cleared and draws no scale
    t_->tePageHtSPix = 0;
    Paper();
    rul_DrawRulers(&wc_, ad_.get());
    for (LONG y = 46; y <= 419; y += 7)
        for (LONG x = 20; x <= 36; x++) ASSERT_EQ(Pen(x, y), 0) << x << "," << y;
}

TEST_F(Rulers, TheFlatCornerAndTheSideRulersEdge) {
    ad_->ad_RulerMode = 1;
    Style(false, false);
    ad_->ad_Layout.dl_VRulerBox = {20, 46, 36, 419};
    ad_->ad_Layout.dl_HRulerMarkBox.wb_Left = ad_->ad_Layout.dl_HRulerScaleBox.wb_Left = 40;
    rul_DrawRulers(&wc_, ad_.get());
    EXPECT_EQ(Pen(25, 25), 0);
    for (LONG y = 20; y <= 45; y++) EXPECT_EQ(Pen(39, y), 3) << y;   // one column left of the top ruler
    for (LONG y = 20; y <= 45; y++) EXPECT_EQ(Pen(38, y), 3) << y;   // and a second one (not interlaced)
    for (LONG x = 20; x <= 39; x++) EXPECT_EQ(Pen(x, 45), 3) << x;
    for (LONG y = 46; y <= 419; y += 5) EXPECT_EQ(Pen(36, y), 3) << y;   // the side ruler's right edge
}

// The pointer's marks complement every second pixel of their lines; drawn twice they leave the rulers as
// they were; with rulers off or outside the text nothing is drawn.
TEST_F(Rulers, ThePointerMarksComplementAndComeBack) {
    ad_->ad_RulerMode = 1;
    Style(true, true);
    rul_DrawRulers(&wc_, ad_.get());
    const std::vector<LONG> drawn = Snapshot();
    auto at = [&](const std::vector<LONG> &s, LONG x, LONG y) { return s[size_t(y * 640 + x)]; };
    rul_DrawCaretMarks(&wc_, 99, 200);
    const std::vector<LONG> marked = Snapshot();
    int top = 0, side = 0, elsewhere = 0;
    for (LONG y = 0; y < 420; y++)
        for (LONG x = 0; x < 640; x++) {
            if (at(marked, x, y) == at(drawn, x, y)) continue;
            if (x == 100 && y >= 31 && y <= 44) top++;
            else if (y == 200 && x >= 21 && x <= 35) side++;
            else elsewhere++;
        }
    EXPECT_EQ(top, 7);    // 14 rows, every second one
    EXPECT_EQ(side, 8);   // 15 columns
    EXPECT_EQ(elsewhere, 0);
    ad_->ad_RulerMarkerX = 99, ad_->ad_RulerMarkerY = 200;
    rul_EraseCaretMarks(&wc_, ad_.get());
    EXPECT_EQ(ad_->ad_RulerMarkerX, -1);
    EXPECT_EQ(Snapshot(), drawn);
    rul_EraseCaretMarks(&wc_, ad_.get());   // none drawn: nothing
    EXPECT_EQ(Snapshot(), drawn);
    rul_DrawCaretMarks(&wc_, 700, 10);   // outside the text both ways
    EXPECT_EQ(Snapshot(), drawn);
    ad_->ad_RulerMode = 2;
    rul_DrawCaretMarks(&wc_, 99, 200);
    EXPECT_EQ(Snapshot(), drawn);
    // a redraw of the rulers forgets marks drawn before it
    ad_->ad_RulerMarkerX = 99;
    rul_DrawRulers(&wc_, ad_.get());
    EXPECT_EQ(ad_->ad_RulerMarkerX, -1);
}

TEST_F(Rulers, NothingInModeTwoOrWhileTheTextIsLockedOrWithoutAResolution) {
    const std::vector<LONG> paper = Snapshot();
    ad_->ad_RulerMode = 2;
    rul_DrawRulers(&wc_, ad_.get());
    EXPECT_EQ(Snapshot(), paper);
    ad_->ad_RulerMode = 1;
    t_->te_RedrawLock = 1;
    rul_DrawRulers(&wc_, ad_.get());
    EXPECT_EQ(Snapshot(), paper);
    t_->te_RedrawLock = 0;
    ad_->ad_DisplayScale[0] = ad_->ad_DisplayScale[1] = 0;
    Unit(0);
    Style(false, false);
    rul_DrawRulers(&wc_, ad_.get());   // returns: the frames, no ticks
    EXPECT_TRUE(TickColumns(40, 600).empty());
}

}  // namespace

namespace {

// The markers of a caret paragraph on the same window (little-endian host): an icon set of 16 x 6 images, image k a full block but
// for its first row, which holds one dot at column k - 8, so that each marker's kind shows.
class Markers : public Rulers {
protected:
    void SetUp() override {
        Rulers::SetUp();
        pixels_.assign(16 * 6, 0xFFFF);
        for (int k = 0; k < 16; k++) pixels_[size_t(k * 6)] = UWORD(k >= 8 ? 0x8000 >> (k - 8) : 0);
        for (UWORD &w : pixels_) w = UWORD(w << 8 | w >> 8);   // words as the file stores them, high byte first
        shared_.as_IconImages.ImgWords = 1, shared_.as_IconImages.ImgWidth = 16, shared_.as_IconImages.ImgHeight = 6;
        shared_.as_IconImages.ImgPlanes = 1, shared_.as_IconImages.ImgCount = 16;
        shared_.as_IconImages.ImgPixels = pixels_.data();
        app_.sa_Shared = &shared_;
        wc_.wc_App = &app_;
        t_->te_DPI.os_XRes = 720;   // tenths of a dot per inch
        t_->te_ColLeft[0] = 0, t_->te_ColRight[0] = 4000;
        line_.tlPara = &para_;
        t_->te_CaretFrom.Para = &para_, t_->te_CaretFrom.Line = &line_;
        Style(false, false);
    }
    // the window x the image of a marker at p (document units) is centred on, from the Part's rule
    static LONG At(LONG p) { return 40 + p * 72 / 720; }
    // the kind drawn with its left at x (its first row's dot), -1 none; the block below it, 16 columns
    LONG KindAt(LONG left) {
        const LONG top = 29 - 6;
        for (LONG x = left; x < left + 16; x++)
            if (Pen(x, top + 1) != 1) return -1;
        for (LONG k = 0; k < 8; k++)
            if (Pen(left + k, top) == 1) return 8 + k;
        return -1;
    }
    AppShared shared_ {};
    ShellApp app_ {};
    std::vector<UWORD> pixels_;
    TextPara para_ {};
    TextLine line_ {};
    TabStop tabs_[3] {};
};

TEST_F(Markers, AtTheirPlacesFromTheCaretParagraphsFormat) {
    para_.tpLeft = 720, para_.tpFirst = 1440, para_.tpRight = 720, para_.tpHotZone = 360;
    tabs_[0] = {TABK_RIGHT, 1, 2160};
    tabs_[1] = {TABK_DECIMAL, 1, 2880};
    tabs_[2] = {3, 1, 3200};   // no kind: image 0
    para_.tpTabs.Data = reinterpret_cast<UBYTE *>(tabs_);
    para_.tpTabs.DataLength = sizeof tabs_;
    rul_DrawRulers(&wc_, ad_.get());
    struct {
        LONG p, kind;
    } want[] = {{720, MK_INDENT}, {1440, MK_FIRST}, {4000 - 720, MK_RIGHT}, {4000 - 720 - 360, MK_HOTZONE},
                {2160, 9}, {2880, 11}};
    for (const auto &w : want) EXPECT_EQ(KindAt(At(w.p) - 8), w.kind) << w.p;
    EXPECT_EQ(KindAt(At(3200) - 8), -1);   // image 0's first row is empty
    EXPECT_EQ(Pen(At(3200) - 8, 24), 1);
    EXPECT_EQ(Pen(300, 29), 3);            // the strip's bottom line

    // scrolled: the markers move with the page, one cut at the visible left keeps its right columns
    left_ = 72 + 3;
    Paper();
    rul_DrawRulers(&wc_, ad_.get());
    for (LONG x = 40; x <= At(720) - 75 + 7; x++) EXPECT_EQ(Pen(x, 24), 1) << x;
    EXPECT_EQ(Pen(39, 24), kPaper);
    EXPECT_EQ(KindAt(At(1440) - 75 - 8), MK_FIRST);

    // with a tab strip the markers' origin is the edit box's left
    left_ = 0;
    Style(false, true);
    ad_->ad_Layout.dl_EditBox.wb_Left = 50;
    Paper();
    rul_DrawRulers(&wc_, ad_.get());
    EXPECT_EQ(KindAt(At(1440) + 10 - 8), MK_FIRST);
}

TEST_F(Markers, TheHitTestTakesTheDrawnPlaceAndTheLowerHalf) {
    struct Case {
        LONG px, py;
        WORD any;
        WORD hit;
    } cases[] = {
        {100 - 8, 28, 0, 1},   // the drawn image's first column
        {100 + 7, 28, 0, 1},   // and its last
        {100 - 9, 28, 0, 0},
        {100 + 8, 28, 0, 0},
        {100, 25, 0, 0},       // the upper half of the strip (20..29)
        {100, 26, 0, 1},
        {100, 21, 1, 1},       // any height
    };
    for (const Case &c : cases) {
        LONG l = 0, r = 0;
        EXPECT_EQ(bp_HitMarker(&wc_, ad_.get(), 100, c.px, c.py, c.any, &l, &r), c.hit) << c.px << "," << c.py;
        EXPECT_EQ(l, 92);
        EXPECT_EQ(r, 108);
    }
    const TabStop kinds[] = {{1, 1, 0}, {2, 1, 0}, {4, 1, 0}, {8, 1, 0}, {3, 1, 0}};
    const WORD images[] = {8, 9, 10, 11, 0};
    for (int i = 0; i < 5; i++) EXPECT_EQ(bp_TabMarkerImage(&kinds[i]), images[i]);
}

}  // namespace

namespace {

// The guide lists: in order, each place once, a hit within 2 pixels only while shown, vertical guides first,
// horizontal ones on every page.
class Guides : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        for (PrefList &l : ad_->ad_GuideLists) NewList(reinterpret_cast<struct List *>(&l.pl_List));
        t_->te_XDpi = t_->te_YDpi = 72;
        t_->te_PageHeight = 7920;
        ad_->ad_CurTE = t_.get();
    }
    void TearDown() override {
        for (PrefList &l : ad_->ad_GuideLists) FreeNodeList(reinterpret_cast<struct List *>(&l.pl_List));
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }
    std::vector<LONG> Positions(int list) {
        std::vector<LONG> p;
        for (struct Node *n = reinterpret_cast<struct List *>(&ad_->ad_GuideLists[list].pl_List)->lh_Head; n->ln_Succ; n = n->ln_Succ)
            p.push_back(sg_GuidePosition(n));
        EXPECT_EQ(size_t(ad_->ad_GuideLists[list].pl_Count), p.size());
        return p;
    }
    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
    std::unique_ptr<te> t_ = std::make_unique<te>();
};

TEST_F(Guides, InsertKeepsTheOrderAndEachPlaceOnce) {
    struct {
        LONG position;
        WORD inserted, already;
    } steps[] = {{500, 1, 0}, {100, 1, 0}, {900, 1, 0}, {300, 1, 0}, {500, 0, 1}, {-20, 1, 0}};
    for (const auto &s : steps) {
        WORD already = 7;
        EXPECT_EQ(sg_InsertGuide(&ad_->ad_GuideLists[0], s.position, &already), s.inserted) << s.position;
        EXPECT_EQ(already, s.already) << s.position;
    }
    EXPECT_EQ(Positions(0), (std::vector<LONG> {-20, 100, 300, 500, 900}));
    // a full list takes no more
    ad_->ad_GuideLists[0].pl_Count = SG_MAXGUIDES;
    EXPECT_EQ(sg_InsertGuide(&ad_->ad_GuideLists[0], 1000, nullptr), 0);
    ad_->ad_GuideLists[0].pl_Count = 5;
    // removing the marked node forgets the mark
    ad_->ad_GuideFlags = GUIDEF_SHOW;
    ASSERT_TRUE(sg_HitGuide(ad_.get(), -5000, 300));
    sg_RemoveGuideNode(ad_.get(), &ad_->ad_GuideLists[0], static_cast<struct Node *>(ad_->ad_HitGuide));
    EXPECT_EQ(ad_->ad_HitGuide, nullptr);
    EXPECT_EQ(ad_->ad_GuideFlags, ULONG(GUIDEF_SHOW));
    EXPECT_EQ(Positions(0), (std::vector<LONG> {-20, 100, 500, 900}));
}

TEST_F(Guides, TheHitTestWithinTwoPixelsOnEveryPage) {
    sg_InsertGuide(&ad_->ad_GuideLists[0], 720, nullptr);
    sg_InsertGuide(&ad_->ad_GuideLists[1], 1440, nullptr);
    struct Case {
        const char *what;
        ULONG flags;
        LONG x, y;
        BOOL hit;
        ULONG dir;
        LONG at;
    } cases[] = {
        {"not shown", GUIDEF_SNAP, 1440, 720, FALSE, 0, 0},
        {"vertical first", GUIDEF_SHOW, 1440, 720, TRUE, 0x8, 1440},
        {"20 units at 72 dpi", GUIDEF_SHOW, 1460, 0, TRUE, 0x8, 1440},
        {"21 too far", GUIDEF_SHOW, 1461, 5000, FALSE, 0, 0},
        {"horizontal", GUIDEF_SHOW, 0, 740, TRUE, 0x4, 720},
        {"on the third page", GUIDEF_SHOW, 0, 2 * 7920 + 700, TRUE, 0x4, 720},
        {"above the first page", GUIDEF_SHOW, 0, 720 - 7920, TRUE, 0x4, 720},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ad_->ad_GuideFlags = c.flags | 0xC;   // an old mark goes
        EXPECT_EQ(sg_HitGuide(ad_.get(), c.x, c.y), c.hit);
        EXPECT_EQ(ad_->ad_GuideFlags & GUIDEF_HITDIR, c.dir);
        if (c.hit) { EXPECT_EQ(sg_GuidePosition(static_cast<struct Node *>(ad_->ad_HitGuide)), c.at); }
        else { EXPECT_EQ(ad_->ad_HitGuide, nullptr); }
    }
    // no resolution and no page height hit nothing and divide by nothing
    ad_->ad_GuideFlags = GUIDEF_SHOW;
    t_->te_XDpi = t_->te_YDpi = 0;
    EXPECT_FALSE(sg_HitGuide(ad_.get(), 1440, 720));
    t_->te_XDpi = t_->te_YDpi = 72;
    t_->te_PageHeight = 0;
    EXPECT_FALSE(sg_HitGuide(ad_.get(), 0, 720));
}

}  // namespace
