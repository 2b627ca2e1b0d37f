// glyphforge over the real outline engine and the sysroot's "Vera Sans.font": the engine's size and advance
// conventions agree with glyphforge's formulas end to end.
#include "gf_test.h"

#include <array>
#include <atomic>
#include <cstring>
#include <thread>

namespace gf_test {
namespace {

constexpr const char *kVera = "FONTS:Vera Sans.font";

using RealEngine = GlyphForgeTest;

TEST_F(RealEngine, AdvancesInTenthsOfAPoint) {
    struct SizedFont *sf = Open(kVera, 120);
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(FontCharWidth(sf, 'H'), 90);   // 1540/2048 em at 12 points
    struct SizedFont *printer = Open(kVera, 120, 100, 0, {3000, 3000});
    ASSERT_NE(printer, nullptr);
    const char *text = "Hamburgefonstiv, quick brown fox";
    EXPECT_EQ(FontTextWidth(sf, text, WORD(strlen(text)), 0), FontTextWidth(printer, text, WORD(strlen(text)), 0));
    struct SizedFont *condensed = Open(kVera, 120, 50);
    EXPECT_EQ(FontCharWidth(condensed, 'H'), 45);
    // the condensed picture is about half as wide
    const struct GlyphImage *full = sf->sf_Slots['H'].gs_Glyph, *half = condensed->sf_Slots['H'].gs_Glyph;
    ASSERT_NE(full, nullptr);
    ASSERT_NE(half, nullptr);
    EXPECT_NEAR(half->gi_Map8.glm_BlackWidth * 2, full->gi_Map8.glm_BlackWidth, 2);
    CloseSizedFont(condensed);
    CloseSizedFont(printer);
    CloseSizedFont(sf);
}

TEST_F(RealEngine, SpaceAndMissingGlyphs) {
    struct SizedFont *sf = Open(kVera, 120);
    ASSERT_NE(sf, nullptr);
    const WORD space = FontCharWidth(sf, ' ');
    EXPECT_GE(space, 37);   // 651/2048 em = 38.1 tenths at 12 points
    EXPECT_LE(space, 39);
    const struct GlyphImage *gi = sf->sf_Slots[' '].gs_Glyph;
    ASSERT_NE(gi, nullptr);
    EXPECT_EQ(gi->gi_Height, 1);   // an empty map still gets a bitmap as wide as the black width
    EXPECT_GE(gi->gi_Width, 4);
    // 0x81 has no character: a blank with the .otag's space width
    const WORD missing = FontCharWidth(sf, 0x81);
    EXPECT_GE(missing, space - 1);
    EXPECT_LE(missing, space + 1);
    CloseSizedFont(sf);
}

TEST_F(RealEngine, DrawsInkWhereTheGlyphIs) {
    struct SizedFont *sf = Open(kVera, 240);
    ASSERT_NE(sf, nullptr);
    Raster r(100, 60, true);
    r.FillRgb(0xFFFFFF);
    WORD x = 100, y = 400;   // pixel (10, 40); "H" at 24 points: about 18 pixels tall
    DrawFontText(sf, r.rp(), "H", 1, &x, &y, 0, 1, 0x000000, 0, 1, nullptr, 0);
    EXPECT_EQ(x, 100 + FontCharWidth(sf, 'H'));
    int ink = 0, grey = 0;
    for (LONG py = 0; py < 60; ++py)
        for (LONG px = 0; px < 100; ++px) {
            const ULONG c = r.Rgb(px, py);
            if (c != 0xFFFFFF) {
                ++ink;
                EXPECT_GE(px, 10);
                EXPECT_LE(px, 30);
                EXPECT_GE(py, 20);
                EXPECT_LE(py, 40);
                if (c != 0) ++grey;
            }
        }
    EXPECT_GT(ink, 60);
    EXPECT_GT(grey, 0);   // anti-aliased edges
    CloseSizedFont(sf);
}

// Every width of three faces at three sizes: the first answer (which builds the glyph), the glyph's own
// advance and the later answers read from the slot agree, and a text's width is the sum of its characters'.
TEST_F(RealEngine, WidthsReadWithoutLockEqualTheGlyphsAdvances) {
    for (const char *face : {kVera, "FONTS:Vera Serif.font", "FONTS:Vera Sans Mono.font"})
        for (const WORD size : {WORD(80), WORD(120), WORD(240)}) {
            struct SizedFont *sf = Open(face, size);
            ASSERT_NE(sf, nullptr) << face;
            for (int c = 0; c < 256; ++c) {
                const WORD first = FontCharWidth(sf, UBYTE(c));
                const struct GlyphImage *gi = sf->sf_Slots[c].gs_Glyph;
                ASSERT_NE(gi, nullptr) << face << " " << size << " code " << c;
                EXPECT_EQ(first, gi->gi_Advance) << face << " " << size << " code " << c;
                EXPECT_EQ(FontCharWidth(sf, UBYTE(c)), first) << face << " " << size << " code " << c;
            }
            char text[95];
            LONG sum = 0;
            for (int c = 32; c < 127; ++c) sum += FontCharWidth(sf, UBYTE(text[c - 32] = char(c)));
            EXPECT_EQ(FontTextWidth(sf, text, 95, 0), UWORD(sum)) << face << " " << size;
            CloseSizedFont(sf);
        }
}

// Two threads measure the same fresh instances at once from opposite ends; every answer equals the width
// measured alone at another resolution (widths do not depend on it).
TEST_F(RealEngine, TwoThreadsMeasuringAtOnceAgree) {
    for (const WORD size : {WORD(80), WORD(100), WORD(120), WORD(140), WORD(180), WORD(240)}) {
        struct SizedFont *alone = Open(kVera, size, 100, 0, {3000, 3000});
        ASSERT_NE(alone, nullptr);
        std::array<WORD, 256> want {};
        for (int c = 0; c < 256; ++c) want[size_t(c)] = FontCharWidth(alone, UBYTE(c));
        struct SizedFont *sf = Open(kVera, size);
        ASSERT_NE(sf, nullptr);
        std::atomic<bool> go {false};
        std::atomic<int> wrong {0};
        auto measure = [&](bool down) {
            while (!go.load()) std::this_thread::yield();
            for (int pass = 0; pass < 4; ++pass)
                for (int i = 0; i < 256; ++i) {
                    const int c = down ? 255 - i : i;
                    if (FontCharWidth(sf, UBYTE(c)) != want[size_t(c)]) ++wrong;
                }
        };
        std::thread up(measure, false), down(measure, true);
        go = true;
        up.join();
        down.join();
        EXPECT_EQ(wrong.load(), 0) << "size " << size;
        CloseSizedFont(sf);
        CloseSizedFont(alone);
    }
}

} // namespace
} // namespace gf_test
