// ftengine.library: loaded by name, glyph maps of Vera Sans, the 1-bit rule, missing glyphs, embolden and shear.
#include "plat/fontengine.h"
#include "plat/stubs/fontengine.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr const char *kVera = "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf";
constexpr ULONG kPt15 = 15 << 16;   // OT_PointHeight of 12 pt at 72 dpi

class FtEngine : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SysrootFixture::SetUp());
        base = OpenLibrary("ftengine.library", 0);   // from SYS:Libs
        ASSERT_NE(base, nullptr);
        ge = OpenEngine(base);
        ASSERT_NE(ge, nullptr);
    }
    void TearDown() override {
        if (ge) CloseEngine(ge, base);
        if (base) CloseLibrary(base);
        SysrootFixture::TearDown();
    }
    ULONG UseFont(const char *path) {
        TagItem otag[] = {{OT_FileIdent, 0}, {OT_Engine, (IPTR) "ftengine"}, {OT_Spec1_FontFile, (IPTR)path}, {TAG_DONE, 0}};
        TagItem tags[] = {{OT_OTagList, (IPTR)otag}, {OT_SetFactor, 0x10000}, {TAG_DONE, 0}};
        return SetInfoA(ge, tags, base);
    }
    ULONG Set(ULONG pointHeight, ULONG code, LONG emboldenX = 0, LONG shearSin = 0, LONG shearCos = 0x10000) {
        TagItem tags[] = {{OT_PointHeight, pointHeight}, {OT_GlyphCode, code}, {OT_GlyphCode2, 0},
                          {OT_EmboldenX, (IPTR)emboldenX}, {OT_EmboldenY, 0}, {OT_ShearSin, (IPTR)shearSin},
                          {OT_ShearCos, (IPTR)shearCos}, {TAG_DONE, 0}};
        return SetInfoA(ge, tags, base);
    }
    ULONG Obtain(GlyphMap **one, GlyphMap **eight) {
        TagItem tags[] = {{OT_GlyphMap, (IPTR)one}, {OT_GlyphMap8Bit, (IPTR)eight}, {TAG_DONE, 0}};
        return ObtainInfoA(ge, tags, base);
    }
    void Release(GlyphMap *one) {
        TagItem tags[] = {{OT_GlyphMap, (IPTR)one}, {TAG_DONE, 0}};
        ReleaseInfoA(ge, tags, base);
    }
    static bool Bit(const GlyphMap *m, int x, int y) {
        return (m->glm_BitMap[y * m->glm_BMModulo + x / 8] & (0x80 >> (x % 8))) != 0;
    }
    // Leftmost inked column of a row of an 8-bit map, -1 when empty.
    static int LeftInk(const GlyphMap *m, int y) {
        for (int x = 0; x < m->glm_BMModulo; ++x)
            if (m->glm_BitMap[y * m->glm_BMModulo + x]) return x;
        return -1;
    }

    struct Library *base = nullptr;
    GlyphEngine *ge = nullptr;
};

TEST_F(FtEngine, CapitalAOfVeraSansAt12PixelEm) {
    ASSERT_EQ(UseFont(kVera), 0u);
    ASSERT_EQ(Set(kPt15, 'A'), 0u);
    GlyphMap *one = nullptr, *eight = nullptr;
    ASSERT_EQ(Obtain(&one, &eight), 0u);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(eight, nullptr);
    // FreeType's bitmap of "A" at a 12-pixel em: 9 x 9, left bearing 0, top 9 rows above the baseline;
    // advance 1401/2048 em x 0.88
    EXPECT_EQ(eight->glm_BMModulo, 9);
    EXPECT_EQ(eight->glm_BMRows, 9);
    EXPECT_EQ(eight->glm_BlackLeft, 0);
    EXPECT_EQ(eight->glm_BlackTop, 0);
    EXPECT_EQ(eight->glm_BlackWidth, 9);
    EXPECT_EQ(eight->glm_BlackHeight, 9);
    EXPECT_EQ(eight->glm_X0, 0);
    EXPECT_EQ(eight->glm_Y0, 9);
    EXPECT_EQ(eight->glm_Width, 39452);
    EXPECT_EQ(one->glm_BMModulo, 2);   // even
    EXPECT_EQ(one->glm_BMRows, 9);
    EXPECT_EQ(one->glm_X0, 0);
    EXPECT_EQ(one->glm_Y0, 9);
    EXPECT_EQ(one->glm_Width, 39452);
    Release(one);   // hands back both maps (the leak check would see the 8-bit one otherwise)
}

TEST_F(FtEngine, AdvanceIsTheTrueFractionTimes88Percent) {
    ASSERT_EQ(UseFont(kVera), 0u);
    ASSERT_EQ(Set(kPt15, 'H'), 0u);   // 1540/2048 em
    GlyphMap *one = nullptr;
    TagItem tags[] = {{OT_GlyphMap, (IPTR)&one}, {TAG_DONE, 0}};
    ASSERT_EQ(ObtainInfoA(ge, tags, base), 0u);
    EXPECT_EQ(one->glm_Width, 43366);
    Release(one);
}

TEST_F(FtEngine, OneBitMapIsCoverageFrom128) {
    ASSERT_EQ(UseFont(kVera), 0u);
    for (ULONG code : {ULONG('A'), ULONG('g'), 0xC9u /* É */, ULONG('.'), 0x80u /* € as in Windows-1252 */}) {
        for (ULONG ph : {kPt15, 10u << 16, 40u << 16}) {
            if (Set(ph, code) != 0) continue;
            GlyphMap *one = nullptr, *eight = nullptr;
            if (Obtain(&one, &eight) != 0) continue;   // Vera has no euro sign
            SCOPED_TRACE(testing::Message() << "code " << code << " height " << (ph >> 16));
            ASSERT_EQ(one->glm_BMRows, eight->glm_BMRows);
            ASSERT_EQ(one->glm_BMModulo % 2, 0);
            ASSERT_GE(one->glm_BMModulo * 8, eight->glm_BMModulo);
            for (int y = 0; y < eight->glm_BMRows; ++y)
                for (int x = 0; x < one->glm_BMModulo * 8; ++x) {
                    const bool want = x < eight->glm_BMModulo && eight->glm_BitMap[y * eight->glm_BMModulo + x] >= 128;
                    ASSERT_EQ(Bit(one, x, y), want) << x << "," << y;
                }
            EXPECT_NEAR(one->glm_BlackLeft, eight->glm_BlackLeft, 1);
            EXPECT_NEAR(one->glm_BlackTop, eight->glm_BlackTop, 1);
            // each edge of the black box within 1 px (faint edge pixels fall away on both sides)
            EXPECT_NEAR(one->glm_BlackLeft + one->glm_BlackWidth, eight->glm_BlackLeft + eight->glm_BlackWidth, 1);
            EXPECT_NEAR(one->glm_BlackTop + one->glm_BlackHeight, eight->glm_BlackTop + eight->glm_BlackHeight, 1);
            EXPECT_EQ(one->glm_X0, eight->glm_X0);
            EXPECT_EQ(one->glm_Y0, eight->glm_Y0);
            Release(one);
        }
    }
}

TEST_F(FtEngine, CodesWithoutGlyphAnswerNonZero) {
    ASSERT_EQ(UseFont(kVera), 0u);
    for (ULONG code : {0x81u, 0x8Du, 0x100u, 0x01u}) {
        ASSERT_EQ(Set(kPt15, code), 0u);
        GlyphMap *one = reinterpret_cast<GlyphMap *>(1), *eight = reinterpret_cast<GlyphMap *>(1);
        EXPECT_NE(Obtain(&one, &eight), 0u) << code;
        EXPECT_EQ(one, nullptr);
        EXPECT_EQ(eight, nullptr);
    }
    // the space has an empty map whose black width is its advance
    ASSERT_EQ(Set(kPt15, ' '), 0u);
    GlyphMap *one = nullptr, *eight = nullptr;
    ASSERT_EQ(Obtain(&one, &eight), 0u);
    EXPECT_EQ(one->glm_BMRows, 0);
    EXPECT_EQ(one->glm_BlackWidth, 4);   // 651/2048 of 12 px
    ReleaseInfoA(ge, std::array<TagItem, 2>{{{OT_GlyphMap8Bit, (IPTR)eight}, {TAG_DONE, 0}}}.data(), base);
    Release(one);   // after the 8-bit map went alone: no double free
}

TEST_F(FtEngine, EmboldenWidensAndShearSlants) {
    ASSERT_EQ(UseFont(kVera), 0u);
    const ULONG big = 60u << 16;   // 48-pixel em, so that 1/32 em is 1.5 pixels
    auto stem = [&](LONG bold, LONG shs, LONG shc, int &width, int &leftTop, int &leftBottom) {
        ASSERT_EQ(Set(big, 'l', bold, shs, shc), 0u);
        GlyphMap *one = nullptr, *eight = nullptr;
        ASSERT_EQ(Obtain(&one, &eight), 0u);
        width = eight->glm_BlackWidth;
        leftTop = LeftInk(eight, eight->glm_BlackTop + 1) - eight->glm_X0;
        leftBottom = LeftInk(eight, eight->glm_BlackTop + eight->glm_BlackHeight - 2) - eight->glm_X0;
        Release(one);
    };
    int w0, t0, b0, w1, t1, b1, w2, t2, b2;
    stem(0, 0, 0x10000, w0, t0, b0);
    stem(2048, 0, 0x10000, w1, t1, b1);
    stem(0, 22414, 61583, w2, t2, b2);   // 20 degrees
    EXPECT_EQ(t0, b0);                   // the upright stem
    EXPECT_GE(w1, w0 + 1);               // bold is wider
    EXPECT_GE(t2 - b2, 10);              // slanted: the top starts ~ tan(20°) x 34 rows further right
    EXPECT_LE(t2 - b2, 14);
}

TEST_F(FtEngine, DeviceResolutionAndRotation) {
    ASSERT_EQ(UseFont(kVera), 0u);
    auto box = [&](TagItem *extra, int &w, int &h, LONG &advance) {
        TagItem base[] = {{OT_PointHeight, kPt15}, {OT_GlyphCode, 'l'}, {OT_DeviceDPI, (72u << 16) | 72u},
                          {OT_RotateSin, 0}, {OT_RotateCos, 0x10000}, {TAG_MORE, (IPTR)extra}};
        ASSERT_EQ(SetInfoA(ge, base, this->base), 0u);
        GlyphMap *one = nullptr, *eight = nullptr;
        ASSERT_EQ(Obtain(&one, &eight), 0u);
        w = eight->glm_BlackWidth;
        h = eight->glm_BlackHeight;
        advance = eight->glm_Width;
        Release(one);
    };
    int w0, h0, w1, h1, w2, h2, w3, h3;
    LONG a0, a1, a2, a3;
    TagItem none[] = {{TAG_DONE, 0}};
    TagItem dpi[] = {{OT_DeviceDPI, (144u << 16) | 144u}, {TAG_DONE, 0}};
    TagItem turn[] = {{OT_RotateSin, 0x10000}, {OT_RotateCos, 0}, {TAG_DONE, 0}};   // 90 degrees
    box(none, w0, h0, a0);
    box(dpi, w1, h1, a1);
    box(turn, w2, h2, a2);
    TagItem twice[] = {{OT_PointHeight, 2 * kPt15}, {TAG_DONE, 0}};
    box(twice, w3, h3, a3);
    EXPECT_EQ(h1, h3);                // 144 dpi renders the em of twice the height at 72 dpi
    EXPECT_EQ(w1, w3);
    EXPECT_GT(h1, h0 + h0 / 2);
    EXPECT_GT(h0, 3 * w0);            // "l" stands...
    EXPECT_GT(w2, 3 * h2);            // ...and lies on its side when turned
    EXPECT_EQ(a1, a0);                // the advance is a fraction of the em whatever the device or angle
    EXPECT_EQ(a2, a0);
    TagItem badDpi[] = {{OT_DeviceDPI, 0}, {TAG_DONE, 0}};
    EXPECT_NE(SetInfoA(ge, badDpi, base), 0u);
}

TEST_F(FtEngine, BadFontsAndRequestsAreRefused) {
    GlyphMap *one = nullptr, *eight = nullptr;
    ASSERT_EQ(Set(kPt15, 'A'), 0u);
    EXPECT_NE(Obtain(&one, &eight), 0u);          // no font yet
    EXPECT_NE(UseFont("/nonexistent/Vera.ttf"), 0u);
    EXPECT_NE(UseFont("/dev/zero"), 0u);
    EXPECT_NE(UseFont(TmpDir().c_str()), 0u);     // a directory
    const std::string junk = TmpDir() + "/junk.ttf";
    std::ofstream(junk) << "this is not a font, only text that pretends to be one";
    EXPECT_NE(UseFont(junk.c_str()), 0u);
    TagItem noSpec[] = {{OT_FileIdent, 0}, {TAG_DONE, 0}};
    TagItem tags[] = {{OT_OTagList, (IPTR)noSpec}, {TAG_DONE, 0}};
    EXPECT_NE(SetInfoA(ge, tags, base), 0u);
    ASSERT_EQ(UseFont(kVera), 0u);
    ASSERT_EQ(Set(0, 'A'), 0u);
    EXPECT_NE(Obtain(&one, &eight), 0u);          // no size
    ASSERT_EQ(Set(0x7FFFFFFF, 'A'), 0u);
    EXPECT_NE(Obtain(&one, &eight), 0u);          // far too large to render
    Release(reinterpret_cast<GlyphMap *>(&tags));  // not a map of this engine: ignored
}

TEST_F(FtEngine, FontMetrics) {
    ASSERT_EQ(UseFont(kVera), 0u);
    ULONG asc = 0, desc = 0;
    TagItem tags[] = {{OT_FontAscender, (IPTR)&asc}, {OT_FontDescender, (IPTR)&desc}, {TAG_DONE, 0}};
    ASSERT_EQ(ObtainInfoA(ge, tags, base), 0u);
    EXPECT_EQ(asc, 1901u * 65536 / 2048);
    EXPECT_EQ(desc, 483u * 65536 / 2048);
}

} // namespace
