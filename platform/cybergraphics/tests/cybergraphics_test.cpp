// cybergraphics: RGB pixels on chunky and planar bitmaps, pixel arrays with clipping, bitmap locks.
#include "plat/cybergraphics.h"
#include "plat/graphics.h"

#include "testkit/fixture.h"

#include <vector>

namespace {

// Checks the RGB calls against two 10 x 6 bitmaps, one Xrgb and one planar with three planes, each
// behind its own raster port. The base fixture is set up before the bitmaps are made and torn down
// after they are freed. Tests write through one call and read back through another, so a
// conversion or clipping error on either side shows.
class CyberGraphics : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        chunky = AllocBitMap(10, 6, 24, BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888), nullptr);
        planar = AllocBitMap(10, 6, 3, BMF_CLEAR, nullptr);
        InitRastPort(&crp);
        crp.BitMap = chunky;
        InitRastPort(&prp);
        prp.BitMap = planar;
    }
    void TearDown() override {
        FreeBitMap(chunky);
        FreeBitMap(planar);
        SysrootFixture::TearDown();
    }
    BitMap *chunky = nullptr, *planar = nullptr;
    RastPort crp, prp;
};

TEST_F(CyberGraphics, MapAttributes) {
    EXPECT_NE(GetCyberMapAttr(chunky, CYBRMATTR_ISCYBERGFX), 0u);
    EXPECT_EQ(GetCyberMapAttr(planar, CYBRMATTR_ISCYBERGFX), 0u);
    EXPECT_EQ(GetCyberMapAttr(chunky, CYBRMATTR_WIDTH), 10u);
    EXPECT_EQ(GetCyberMapAttr(chunky, CYBRMATTR_BPPIX), 4u);
    EXPECT_EQ(GetCyberMapAttr(chunky, CYBRMATTR_PIXFMT), ULONG(PIXFMT_XRGB8888));
    // Ten pixels of four bytes need 40; a row may be padded beyond that.
    EXPECT_GE(GetCyberMapAttr(chunky, CYBRMATTR_XMOD), 40u);
    EXPECT_EQ(GetCyberMapAttr(nullptr, CYBRMATTR_ISCYBERGFX), 0u);
}

TEST_F(CyberGraphics, RgbPixelsRoundTripAndUseTheBestPenOnPlanar) {
    EXPECT_EQ(WriteRGBPixel(&crp, 3, 2, 0x123456), 0);
    EXPECT_EQ(ReadRGBPixel(&crp, 3, 2), 0x123456u);
    // Columns run from 0 to 9, so 10 is the first one outside.
    EXPECT_EQ(WriteRGBPixel(&crp, 10, 2, 0x123456), -1);
    EXPECT_EQ(WriteRGBPixel(&crp, -1, 0, 0x123456), -1);
    EXPECT_EQ(ReadRGBPixel(&crp, 99, 99), 0u);
    // Planar: the nearest of the default colours (pen 2 is white), read back as that colour.
    EXPECT_EQ(WriteRGBPixel(&prp, 1, 1, 0xFEFEFE), 0);
    EXPECT_EQ(ReadPixel(&prp, 1, 1), 2);
    EXPECT_EQ(ReadRGBPixel(&prp, 1, 1), 0xFFFFFFu);
}

TEST_F(CyberGraphics, PixelArraysClipAndConvert) {
    // 36 bytes from 0 to 175 in steps of 5: none wraps, so each value names its own position.
    std::vector<UBYTE> rgb(4 * 3 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<UBYTE>(i * 5);
    // 4 x 3 pixels at (8, 4): only 2 x 2 of them land inside.
    EXPECT_EQ(WritePixelArray(rgb.data(), 0, 0, 12, &crp, 8, 4, 4, 3, RECTFMT_RGB), 4u);
    EXPECT_EQ(ReadRGBPixel(&crp, 8, 4), 0x00050Au);
    // Source pixel (1, 1) starts at 1 * 12 + 1 * 3 = 15.
    EXPECT_EQ(ReadRGBPixel(&crp, 9, 5), (ULONG(rgb[15]) << 16) | (ULONG(rgb[16]) << 8) | rgb[17]);
    std::vector<UBYTE> back(4 * 2 * 2, 0);
    EXPECT_EQ(ReadPixelArray(back.data(), 0, 0, 8, &crp, 8, 4, 2, 2, RECTFMT_ARGB), 4u);
    EXPECT_EQ(back[0], 0xFF);
    EXPECT_EQ(back[1], rgb[0]);
    EXPECT_EQ(back[3], rgb[2]);
    // Covers columns and rows -2 to 1, so only 2 x 2 pixels change, yet the result counts all 16.
    EXPECT_EQ(FillPixelArray(&crp, -2, -2, 4, 4, 0xABCDEF), 16u);
    EXPECT_EQ(ReadRGBPixel(&crp, 1, 1), 0xABCDEFu);
    EXPECT_EQ(ReadRGBPixel(&crp, 2, 2), 0u);
    EXPECT_EQ(WritePixelArray(rgb.data(), 0, 0, 12, &crp, 0, 0, -4, 3, RECTFMT_RGB), 0u);
    // 99 is no known format, so its pixel size is 0 and nothing is written.
    EXPECT_EQ(WritePixelArray(rgb.data(), 0, 0, 12, &crp, 0, 0, 4, 3, 99), 0u);
}

TEST_F(CyberGraphics, LockGivesTheBufferOfChunkyBitmapsOnly) {
    IPTR base = 0, bpr = 0, w = 0;
    const TagItem tags[] = {{LBMI_BASEADDRESS, reinterpret_cast<IPTR>(&base)},
                            {LBMI_BYTESPERROW, reinterpret_cast<IPTR>(&bpr)},
                            {LBMI_WIDTH, reinterpret_cast<IPTR>(&w)},
                            {TAG_DONE, 0}};
    APTR h = LockBitMapTagList(chunky, tags);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(w, 10u);
    // bpr counts bytes, so the row is found before the cast; the index 4 then counts whole pixels.
    reinterpret_cast<ULONG *>(base + bpr * 2)[4] = 0x00FF00;
    UnLockBitMap(h);
    EXPECT_EQ(ReadRGBPixel(&crp, 4, 2), 0x00FF00u);
    EXPECT_EQ(LockBitMapTagList(planar, tags), nullptr);
}

} // namespace
