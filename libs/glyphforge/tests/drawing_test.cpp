// Drawing into headless bitmaps: glyph placement, clipping, angles, decorations, marks and anti-aliasing.
// The square font draws a 6 x 6 square per character at 12 points (72 dpi) and advances 60 units (6 pixels):
// a character drawn at pen (px, py) fills columns px..px+5 and rows py-5..py.
#include "gf_test.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gf_test {
namespace {

class Drawing : public GlyphForgeTest {
protected:
    void SetUp() override {
        GlyphForgeTest::SetUp();
        sf_ = Open(kSquare);
        ASSERT_NE(sf_, nullptr);
    }
    void TearDown() override {
        CloseSizedFont(sf_);
        GlyphForgeTest::TearDown();
    }
    void Text(struct RastPort *rp, const char *text, WORD &x, WORD &y, UBYTE flags = 0, WORD spacing = 0,
              ULONG *markPen = nullptr, struct SizedFont *sf = nullptr, ULONG rgb = 0, WORD aa = 0) {
        DrawFontText(sf ? sf : sf_, rp, text, LONG(strlen(text)), &x, &y, spacing, 1, rgb, flags, aa, markPen, 0);
    }
    struct SizedFont *sf_ = nullptr;
};

TEST_F(Drawing, GlyphSitsOnThePenAndAdvancesIt) {
    Raster r(200, 100, false);
    ASSERT_TRUE(r.ok());
    WORD x = 720, y = 720;
    Text(r.rp(), "A", x, y);
    EXPECT_EQ(x, 780);
    EXPECT_EQ(y, 720);
    EXPECT_EQ(r.CountRow(67, 60, 90), 6);
    EXPECT_EQ(r.CountRow(72, 60, 90), 6);
    EXPECT_TRUE(r.Set(72, 67));
    EXPECT_TRUE(r.Set(77, 72));
    EXPECT_FALSE(r.Set(78, 72));
    EXPECT_FALSE(r.Set(71, 70));
    EXPECT_FALSE(r.Set(72, 66));
    EXPECT_FALSE(r.Set(72, 73));

    WORD cx = 100, cy = 300;
    DrawFontChar(sf_, r.rp(), 'B', &cx, &cy, 1, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(cx, 160);
    EXPECT_TRUE(r.Set(10, 30));
    EXPECT_TRUE(r.Set(15, 25));
}

TEST_F(Drawing, NothingHappensWithoutInstanceRasterOrText) {
    Raster r(50, 50, false);
    WORD x = 100, y = 300;
    DrawFontText(nullptr, r.rp(), "A", 1, &x, &y, 0, 1, 0, 0, 0, nullptr, 0);
    DrawFontText(sf_, nullptr, "A", 1, &x, &y, 0, 1, 0, 0, 0, nullptr, 0);
    DrawFontText(sf_, r.rp(), nullptr, 1, &x, &y, 0, 1, 0, 0, 0, nullptr, 0);
    DrawFontText(sf_, r.rp(), "A", 0, &x, &y, 0, 1, 0, 0, 0, nullptr, 0);
    DrawFontText(sf_, r.rp(), "A", -3, &x, &y, 0, 1, 0, 0, 0, nullptr, 0);
    struct RastPort bare;
    InitRastPort(&bare);   // no bitmap
    DrawFontChar(sf_, &bare, 'A', &x, &y, 1, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 300);
    for (LONG row = 0; row < 50; ++row) EXPECT_EQ(r.CountRow(row, 0, 49), 0);
}

TEST_F(Drawing, ClipsAtTheEdgesAndStillAdvances) {
    Raster r(100, 50, false);
    struct Case {
        WORD x, y;
        WORD xAfter;
        LONG row, x0, x1, set;   // the count of set pixels in that row's span
    } cases[] = {
        {-30, 300, 30, 30, 0, 10, 3},      // columns -3..2: three visible
        {-300, 300, -240, 30, 0, 99, 0},   // entirely left: skipped
        {970, 300, 1030, 30, 90, 99, 3},   // columns 97..102
        {200, 20, 260, 0, 0, 99, 6},       // rows -3..2
        {200, 520, 260, 49, 0, 99, 6},     // rows 47..52
        {200, 900, 260, 49, 0, 99, 0},     // entirely below
    };
    for (const Case &c : cases) {
        Raster fresh(100, 50, false);
        WORD x = c.x, y = c.y;
        Text(fresh.rp(), "M", x, y);
        EXPECT_EQ(x, c.xAfter) << c.x << "," << c.y;
        EXPECT_EQ(fresh.CountRow(c.row, c.x0, c.x1), c.set) << c.x << "," << c.y;
    }
}

TEST_F(Drawing, PenFollowsTheAngle) {
    struct Case {
        WORD angle, spacing;
        WORD x, y;   // after two characters from (720, 720)
    } cases[] = {
        {0, 0, 840, 720},  {0, 10, 860, 720},   {90, 0, 720, 600},
        {90, 20, 720, 560}, {30, 0, 822, 660},  {180, 0, 600, 720},
    };
    Raster r(300, 200, false);
    for (const Case &c : cases) {
        struct SizedFont *sf = Open(kSquare, 120, 100, c.angle);
        ASSERT_NE(sf, nullptr);
        WORD x = 720, y = 720;
        Text(r.rp(), "AB", x, y, 0, c.spacing, nullptr, sf);
        EXPECT_EQ(x, c.x) << c.angle << " " << c.spacing;
        EXPECT_EQ(y, c.y) << c.angle << " " << c.spacing;
        CloseSizedFont(sf);
    }
}

// A space draws only its decorations, which makes the lines easy to see.
TEST_F(Drawing, DecorationLines) {
    struct Case {
        WORD size;
        UBYTE flags;
        WORD spacing;
        std::vector<LONG> rows;   // rows with a line from column 72
        LONG lastColumn;          // where the lines end
    } cases[] = {
        {120, GFDECO_UNDERLINE, 0, {73}, 79},            // below the baseline, thickness 0 px made 1
        {120, GFDECO_STRIKE, 0, {68}, 79},               // size / 3 above the baseline
        {120, GFDECO_UNDERLINE, -30, {73}, 76},          // negative spacing shortens the line
        {120, GFDECO_UNDERLINE | GFDECO_STRIKE, 0, {68, 73}, 79},
        {480, GFDECO_UNDERLINE, 0, {76, 77}, 97},        // 48 points: 2 rows thick, advance 241
        {480, GFDECO_UNDERLINE | GFDECO_DOUBLE, 0, {76, 77, 81, 82}, 97},   // second two thicknesses lower
        {480, GFDECO_DOUBLE, 0, {76, 77, 81, 82}, 97},
    };
    for (const Case &c : cases) {
        Raster r(200, 100, false);
        struct SizedFont *sf = Open(kSquare, c.size);
        ASSERT_NE(sf, nullptr);
        WORD x = 720, y = 720;
        Text(r.rp(), " ", x, y, c.flags, c.spacing, nullptr, sf);
        for (LONG row = 0; row < 100; ++row) {
            const bool line = std::find(c.rows.begin(), c.rows.end(), row) != c.rows.end();
            EXPECT_EQ(r.CountRow(row, 0, 199), line ? c.lastColumn - 72 + 1 : 0) << "size " << c.size << " flags "
                                                                                 << int(c.flags) << " row " << row;
        }
        if (!c.rows.empty()) {
            EXPECT_TRUE(r.Set(72, c.rows[0]));
        }
        CloseSizedFont(sf);
    }
}

TEST_F(Drawing, LineWithUnderlineAndStrikeThrough) {
    Raster r(100, 80, false);
    WORD x = 100, y = 600;   // pixel (10, 60)
    Text(r.rp(), "AB CD", x, y, GFDECO_UNDERLINE | GFDECO_STRIKE);
    EXPECT_EQ(x, 400);
    EXPECT_TRUE(r.Set(12, 58));    // A
    EXPECT_TRUE(r.Set(39, 55));    // D
    EXPECT_FALSE(r.Set(24, 58));   // the space
    EXPECT_TRUE(r.Set(24, 56));    // strike-through over it
    EXPECT_EQ(r.CountRow(61, 0, 99), 32);   // underline 10..41
    EXPECT_TRUE(r.Set(10, 61));
    EXPECT_TRUE(r.Set(41, 61));
    EXPECT_FALSE(r.Set(42, 61));
    EXPECT_FALSE(r.Set(12, 62));
    EXPECT_EQ(r.CountRow(56, 0, 99), 32);
}

TEST_F(Drawing, ProofingMarksNeedAMarkPen) {
    Raster r(100, 80, true);
    ASSERT_TRUE(r.ok());
    ULONG mark = 3;
    WORD x = 130, y = 500;   // pixel (13, 50): the patterns shift left by 5
    Text(r.rp(), " ", x, y, GFDECO_ZIGZAG, 0, &mark);
    auto red = [&](LONG px, LONG py) { return r.Rgb(px, py) == 0xFF0000; };
    const struct {
        LONG row;
        std::vector<LONG> columns;   // red ones within 13..20
    } rows[] = {{51, {16, 17}}, {52, {14, 15, 18, 19}}, {53, {13, 20}}};   // 0x1800, 0x6660, 0x8180
    for (const auto &row : rows)
        for (LONG c = 10; c <= 24; ++c) {
            const bool want = std::find(row.columns.begin(), row.columns.end(), c) != row.columns.end();
            EXPECT_EQ(red(c, row.row), want) << "row " << row.row << " column " << c;
        }

    Raster none(100, 80, true);
    x = 130;
    Text(none.rp(), " ", x, y, GFDECO_ZIGZAG | GFDECO_DOTTED, 0, nullptr);
    for (LONG row = 40; row < 60; ++row)
        for (LONG c = 0; c < 40; ++c) EXPECT_EQ(none.Rgb(c, row), 0u) << row << "," << c;

    Raster dotted(100, 80, true);
    x = 130;
    Text(dotted.rp(), " ", x, y, GFDECO_DOTTED, 0, &mark, nullptr, 0x00FF00);
    // ul - 4 x thickness = -36 units = 3 rows below the baseline, from column 12 (two low bits cleared),
    // pattern 0x3333 in the colour
    const struct {
        LONG column;
        ULONG rgb;
    } dots[] = {{11, 0}, {12, 0}, {13, 0}, {14, 0x00FF00}, {15, 0x00FF00}, {16, 0}, {18, 0x00FF00}, {20, 0}};
    for (const auto &d : dots) EXPECT_EQ(dotted.Rgb(d.column, 53), d.rgb) << d.column;
}

TEST_F(Drawing, TextAfterAMarkedCharacterIsInItsPen) {
    Raster r(100, 80, true);
    ULONG mark = 3;
    WORD x = 100, y = 300;
    Text(r.rp(), "B", x, y);
    const ULONG penColour = r.Rgb(12, 28);
    x = 100;
    y = 600;
    DrawFontChar(sf_, r.rp(), 'A', &x, &y, 1, 0, GFDECO_ZIGZAG, 0, &mark, 0);
    DrawFontChar(sf_, r.rp(), 'B', &x, &y, 1, 0, 0, 0, &mark, 0);
    EXPECT_EQ(r.Rgb(18, 58), penColour);
    EXPECT_NE(r.Rgb(18, 58), 0xFF0000u);
}

TEST_F(Drawing, AntiAliasedGlyphsBlendIntoTheBackground) {
    struct SizedFont *half = Open("SYS:TestFonts/Half.font");   // coverage 128 everywhere
    ASSERT_NE(half, nullptr);
    struct Case {
        ULONG text, background, blended;
    } cases[] = {
        {0x000000, 0xFFFFFF, 0x7F7F7F},   // (128 x 0 + 127 x 255) / 255 = 127
        {0xFF0000, 0xFFFFFF, 0xFF7F7F},
        {0xFFFFFF, 0x000000, 0x808080},
        {0x204060, 0x204060, 0x204060},
    };
    for (const Case &c : cases) {
        Raster r(60, 40, true);
        r.FillRgb(c.background);
        WORD x = 100, y = 300;
        Text(r.rp(), "A", x, y, 0, 0, nullptr, half, c.text, 1);
        EXPECT_EQ(r.Rgb(10, 25), c.blended);
        EXPECT_EQ(r.Rgb(15, 30), c.blended);
        EXPECT_EQ(r.Rgb(16, 30), c.background);
        EXPECT_EQ(r.Rgb(10, 24), c.background);
        EXPECT_EQ(x, 160);
    }
    // clipped at the left edge: only the visible columns are touched
    Raster r(60, 40, true);
    r.FillRgb(0xFFFFFF);
    WORD x = -30, y = 300;
    Text(r.rp(), "A", x, y, 0, 0, nullptr, half, 0, 1);
    EXPECT_EQ(r.Rgb(0, 28), 0x7F7F7Fu);
    EXPECT_EQ(r.Rgb(2, 28), 0x7F7F7Fu);
    EXPECT_EQ(r.Rgb(3, 28), 0xFFFFFFu);
    // without the flag the same glyph is drawn 1-bit in the pen
    Raster p(60, 40, false);
    x = 100;
    Text(p.rp(), "A", x, y, 0, 0, nullptr, half, 0, 0);
    EXPECT_TRUE(p.Set(10, 25));
    CloseSizedFont(half);
}

} // namespace
} // namespace gf_test
