// Widths, fitting, font texts, unit conversion, the sine table and exact scaling.
#include "gf_test.h"

#include <cmath>

namespace gf_test {
namespace {

using Metrics = GlyphForgeTest;

// The table is scaled by 2048 and rounded to nearest: sin 1 is 35.74, stored as 36. Other angles
// fold into 0-90 with a sign, so 450 acts as 90 and 359 as -1, giving -36. These are plain TESTs
// because the gf_ helpers are called directly, without an open library.
TEST(GlyphForgeScaling, SineTableAndFolding) {
    for (WORD d = 0; d <= 90; ++d) EXPECT_EQ(gf_Sin(d), WORD(std::lround(std::sin(d * M_PI / 180.0) * 2048))) << d;
    const struct {
        WORD deg, sin;
    } cases[] = {{0, 0},        {1, 36},     {30, 1024}, {90, 2048},   {180, 0},  {270, -2048},
                 {-90, -2048}, {450, 2048}, {720, 0},   {-450, -2048}, {359, -36}, {-360, 0}};
    for (const auto &c : cases) EXPECT_EQ(gf_Sin(c.deg), c.sin) << c.deg;
    EXPECT_EQ(gf_Cos(0), 2048);
    EXPECT_EQ(gf_Cos(180), -2048);
    EXPECT_EQ(gf_Cos(90), 0);
    EXPECT_EQ(gf_Cos(60), 1024);
}

// Results are cut toward zero, so 393.2 and -393.2 give 393 and -393. In the last case 100000 / 7
// is cut to 14285 and then multiplied by 100000. A further factor of 100000 would not fit in a
// LONG.
TEST(GlyphForgeScaling, MulDivIsExactWithoutOverflow) {
    struct Case {
        std::vector<LONG> num, den;
        LONG result;
    } cases[] = {
        {{128, 120, 720, 2048, 100}, {28125, 2048, 100}, 393},   // 393.2
        {{1 << 20, 1 << 20, 3}, {1 << 21}, 1572864},             // 2^41 on the way, exact
        {{128, 120, 720, -2048, 100}, {28125, 2048, 100}, -393},
        {{7, 11}, {}, 77},
        {{1, 1}, {1}, 1},
        {{0, 5}, {3}, 0},
        {{100000, 100000, 100000}, {7}, 1428500000},   // the last numerator is dropped: nothing left to divide by
    };
    // For the case without denominators the count is 0 and data() may be null, so gf_MulDiv has to
    // go by the count.
    for (const Case &c : cases)
        EXPECT_EQ(gf_MulDiv(c.num.data(), LONG(c.num.size()), c.den.data(), LONG(c.den.size())), c.result);
}

// The part after the last '/' or ':' counts, and a path ending in a separator yields an empty
// string, not null.
TEST(GlyphForgeScaling, FilePart) {
    EXPECT_STREQ(gf_FilePart("FONTS:A/Serif.font"), "Serif.font");
    EXPECT_STREQ(gf_FilePart("work:serif.font"), "serif.font");
    EXPECT_STREQ(gf_FilePart("serif.font"), "serif.font");
    EXPECT_STREQ(gf_FilePart("dir/"), "");
}

// Resolutions are in tenths of a dot per inch and an inch has 720 units, so pixels = units *
// resolution / 7200 and units = pixels * 7200 / resolution, both cut toward zero. For 725 at 720
// that is 72.5, giving 72, and -5 gives 0. A zero resolution yields 0 both ways instead of a
// division by zero.
TEST_F(Metrics, UnitConversionsBothWays) {
    struct Case {
        struct OutputSpec spec;
        WORD in;
        LONG toX, toY, fromX, fromY;
    } cases[] = {
        {{720, 720}, 725, 72, 72, 7250, 7250},
        {{720, 720}, -5, 0, 0, -50, -50},
        {{3000, 3000}, 1, 0, 0, 2, 2},
        {{3000, 720}, 7200, 3000, 720, 17280, 72000},
        {{0, 720}, 100, 0, 10, 0, 1000},
        {{65535, 65535}, 32767, 298247, 298247, 3599, 3599},   // unsigned resolution, 32-bit product
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UnitsToPixelsX(&c.spec, c.in), c.toX) << c.in;
        EXPECT_EQ(UnitsToPixelsY(&c.spec, c.in), c.toY) << c.in;
        EXPECT_EQ(PixelsToUnitsX(&c.spec, c.in), c.fromX) << c.in;
        EXPECT_EQ(PixelsToUnitsY(&c.spec, c.in), c.fromY) << c.in;
    }
}

TEST_F(Metrics, TextWidthOverflowsToTheSentinel) {
    struct SizedFont *sf = Open(kSquare);   // 60 per character
    ASSERT_NE(sf, nullptr);
    // With this spacing each character takes exactly 20000.
    const WORD sp = 20000 - 60;
    // A final sum above 32767 is still a valid result, so callers must treat the width as
    // unsigned. It is a sum of that size with another character to follow that gives the sentinel.
    EXPECT_EQ(FontTextWidth(sf, "ab", 2, sp), 40000);
    EXPECT_EQ(FontTextWidth(sf, "abc", 3, sp), GF_WIDTH_OVERFLOW);   // 40000 is negative as 16 bits
    EXPECT_EQ(FontTextWidth(sf, "ab", 2, -70), GF_WIDTH_OVERFLOW);   // negative sum
    EXPECT_EQ(FontTextWidth(sf, "abcd", 4, -10), 200);
    EXPECT_EQ(FontTextWidth(sf, "abcd", 0, 0), 0);
    EXPECT_EQ(FontTextWidth(sf, nullptr, 4, 0), 0);
    EXPECT_EQ(FontTextWidth(nullptr, "abcd", 4, 2), 12);   // no instance: 1 + spacing each
    CloseSizedFont(sf);
}

// The spacing counts after every character, the last one included: ten characters at 60 + 10 need
// 700, and at 60 - 20 they need 400. One unit less loses a whole character.
TEST_F(Metrics, FitFontText) {
    struct SizedFont *sf = Open(kSquare);
    ASSERT_NE(sf, nullptr);
    const char *text = "abcdefghij";
    struct Case {
        WORD length, spacing, available, fit;
    } cases[] = {
        {10, 0, 600, 10}, {10, 0, 599, 9}, {10, 0, 60, 1}, {10, 0, 59, 0}, {10, 0, 0, 0},
        {10, 10, 700, 10}, {10, -20, 400, 10}, {10, -20, 399, 9}, {0, 0, 100, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitFontText(sf, text, c.length, c.spacing, c.available), c.fit) << c.available << " " << c.spacing;
    // Measuring and fitting must agree: a text always fits into the width measured for it.
    EXPECT_EQ(FitFontText(sf, text, 10, 0, FontTextWidth(sf, text, 10, 0)), 10);
    EXPECT_EQ(FitFontText(nullptr, text, 10, 0, 600), 0);
    EXPECT_EQ(FitFontText(sf, nullptr, 10, 0, 600), 0);
    CloseSizedFont(sf);
}

// The test font advances by half its size, scaled by the width in percent: 120 / 2 * 50 / 100 =
// 30.
TEST_F(Metrics, CharWidthsFollowSizeAndWidth) {
    struct Case {
        WORD size, width, advance;
    } cases[] = {{120, 100, 60}, {100, 100, 50}, {240, 100, 120}, {120, 50, 30}, {120, 200, 120}};
    for (const Case &c : cases) {
        struct SizedFont *sf = Open(kSquare, c.size, c.width);
        ASSERT_NE(sf, nullptr);
        EXPECT_EQ(FontCharWidth(sf, 'x'), c.advance) << c.size << " " << c.width;
        CloseSizedFont(sf);
    }
    EXPECT_EQ(FontCharWidth(nullptr, 'x'), 1);
}

// Widths are in layout units, not pixels, so a line measured for the screen breaks at the same
// place on the printer. Both instances give 10 * 60 = 600.
TEST_F(Metrics, WidthsDoNotDependOnResolution) {
    struct SizedFont *screen = Open(kSquare, 120, 100, 0, {720, 720});
    struct SizedFont *printer = Open(kSquare, 120, 100, 0, {3000, 3000});
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_NE(screen, printer);
    EXPECT_EQ(FontTextWidth(screen, "Resolution", 10, 0), FontTextWidth(printer, "Resolution", 10, 0));
    CloseSizedFont(printer);
    CloseSizedFont(screen);
}

TEST_F(Metrics, FontInfoTextsAndUnderline) {
    struct SizedFont *sf = Open(kSquare);
    ASSERT_NE(sf, nullptr);
    EXPECT_STREQ(GetFontInfoMember(sf, 0), "External font engine font");
    // A member without text gives an empty string, but an index out of range gives null, so
    // callers have to test for null before using the result.
    EXPECT_STREQ(GetFontInfoMember(sf, 5), "");
    EXPECT_EQ(GetFontInfoMember(sf, 7), nullptr);
    EXPECT_EQ(GetFontInfoMember(sf, -1), nullptr);
    EXPECT_EQ(GetFontInfoMember(nullptr, 0), nullptr);
    EXPECT_EQ(FontUnderlinePos(sf), -12);   // engine fonts: -size / 10
    CloseSizedFont(sf);
}

} // namespace
} // namespace gf_test
