// Off-screen bitmaps on palette and true-colour screens and while printing, masks, and row pens.
#include "render_fixture.h"

#include "pixstore/stubs/purge.h"

#include <random>
#include <vector>


namespace {

using render_test::RenderFixture;
using render_test::ScreenKind;

class Offscreen : public RenderFixture {};

TEST_F(Offscreen, ScreenCompatibleBitmapsFollowTheScreen) {
    struct Case {
        ScreenKind kind;
        ULONG depth;
        bool planar;
    } cases[] = {{ScreenKind::Palette, 4, true}, {ScreenKind::TrueColour, 24, false}};
    for (const Case &c : cases) {
        OpenView(c.kind);
        struct BitMap *screenBm = nullptr;
        EXPECT_EQ(rc_ScreenDepth(&rc_, &screenBm), c.depth);
        EXPECT_EQ(screenBm, Scr()->RastPort.BitMap);
        struct OffscreenBitmap *obm = obm_Obtain(&rc_, 1, 120, 40, OBM_SCREEN);
        ASSERT_NE(obm, nullptr);
        struct BitMap *bm = obm_BitMapOf(obm);
        EXPECT_EQ(GetBitMapAttr(bm, BMA_DEPTH), c.depth);
        EXPECT_EQ((GetBitMapAttr(bm, BMA_FLAGS) & BMF_STANDARD) != 0, c.planar);
        EXPECT_EQ(GetBitMapAttr(bm, BMA_WIDTH), 120u);
        EXPECT_EQ(obm->obm_Mask.Depth, c.depth);   // the size only, no planes
        EXPECT_EQ(obm->obm_Mask.Planes[0], nullptr);
        EXPECT_FALSE(obm_HasMask(obm));
        EXPECT_EQ(LockCount(obm), 1);   // handed out locked
        obm_Unlock(obm);
        EXPECT_TRUE(obm_Lock(obm));
        EXPECT_EQ(LockCount(obm), 1);
        obm_Release(obm);
        CloseWindow(window_);
        window_ = nullptr;
    }
}

TEST_F(Offscreen, PrintingGivesTwelvePlanesWithoutFriend) {
    rc_.rc_Flags = RC_PRINTING;
    struct BitMap *friendBm = reinterpret_cast<struct BitMap *>(1);
    EXPECT_EQ(rc_ScreenDepth(&rc_, &friendBm), 12);
    EXPECT_EQ(friendBm, nullptr);
    struct OffscreenBitmap *obm = obm_Obtain(&rc_, 1, 33, 7, OBM_SCREEN | OBM_ANYMEM);
    ASSERT_NE(obm, nullptr);
    EXPECT_EQ(GetBitMapAttr(obm_BitMapOf(obm), BMA_DEPTH), 12u);
    EXPECT_NE(GetBitMapAttr(obm_BitMapOf(obm), BMA_FLAGS) & BMF_STANDARD, 0u);
    obm_Release(obm);
}

TEST_F(Offscreen, MaskPlaneIsClearedAndEvenBytesWide) {
    struct OffscreenBitmap *obm = obm_Obtain(&rc_, 2, 17, 5, OBM_MASK);
    ASSERT_NE(obm, nullptr);
    ASSERT_TRUE(obm_HasMask(obm));
    EXPECT_EQ(obm->obm_Mask.Depth, 1);
    EXPECT_EQ(obm->obm_Mask.BytesPerRow, 4);   // (17 + 15) >> 3 = 4, already even
    EXPECT_EQ(obm->obm_Mask.Rows, 5);
    for (int i = 0; i < 4 * 5; ++i) ASSERT_EQ(obm->obm_Mask.Planes[0][i], 0) << i;
    obm->obm_Mask.Planes[0][19] = 0xFF;   // the whole plane is ours to write
    obm_FreeMask(obm);
    EXPECT_FALSE(obm_HasMask(obm));
    EXPECT_EQ(obm->obm_Mask.Depth, 0);
    obm_FreeMask(obm);   // twice is harmless
    obm_Release(obm);
    obm_Release(nullptr);
}

TEST_F(Offscreen, RefusesSizesPixstoreCannotHold) {
    EXPECT_EQ(obm_Obtain(&rc_, 1, 0, 10, 0), nullptr);
    EXPECT_EQ(obm_Obtain(&rc_, 1, 10, -1, 0), nullptr);
    EXPECT_EQ(obm_Obtain(&rc_, 1, 70000, 10, 0), nullptr);   // would wrap to 4464 pixels
    EXPECT_EQ(obm_Obtain(&rc_, 0, 10, 10, 0), nullptr);
    EXPECT_EQ(obm_Obtain(&rc_, 1, 10, 10, OBM_SCREEN), nullptr);   // no window: no screen depth
}

// At most 256 MiB of planes, the mask plane counted and the product taken in 64 bits: a picture header cannot
// ask for gigabytes (65535 x 65535 x 32 planes would be 16 GiB, and wraps to 0 in 32 bits).
TEST_F(Offscreen, PlaneMemoryIsCappedBeforePixstoreIsAsked) {
    struct Case {
        LONG depth, width, height;
        ULONG flags;
        bool made;
    } cases[] = {
        {8, 16384, 16384, OBM_ANYMEM, true},              // 8 x 32 MiB: at the cap
        {9, 16384, 16384, OBM_ANYMEM, false},             // one plane more
        {7, 16384, 16384, OBM_ANYMEM | OBM_MASK, true},   // 7 planes and the mask
        {8, 16384, 16384, OBM_ANYMEM | OBM_MASK, false},  // the mask counts
        {32, 65535, 65535, OBM_ANYMEM, false},
        {32, 65535, 8192, OBM_ANYMEM, false},             // 32 x 2^32 bytes: 0 in 32 bits
    };
    for (const Case &c : cases) {
        struct OffscreenBitmap *obm = obm_Obtain(&rc_, c.depth, c.width, c.height, c.flags);
        EXPECT_EQ(obm != nullptr, c.made) << c.depth << " planes of " << c.width << " x " << c.height;
        obm_Release(obm);
    }
}

TEST_F(Offscreen, PurgedBitmapFailsItsNextLockAndReleasesCleanly) {
    struct OffscreenBitmap *obm = obm_Obtain(&rc_, 2, 64, 8, OBM_ANYMEM | OBM_MASK);
    ASSERT_NE(obm, nullptr);
    APTR object = obm->obm_Object;
    EXPECT_FALSE(PurgeBitmapObject(object));   // handed out locked: pixstore keeps it
    EXPECT_NE(obm_BitMapOf(obm), nullptr);
    obm_Unlock(obm);
    ASSERT_TRUE(PurgeBitmapObject(object));
    EXPECT_FALSE(obm_Lock(obm));               // the picture code releases it and loads again
    EXPECT_EQ(obm_BitMapOf(obm), nullptr);
    obm_Release(obm);                          // mask and object freed; the leak checker watches
}

TEST_F(Offscreen, ReleaseFreesThePictureFileBytes) {
    struct OffscreenBitmap *obm = obm_Obtain(&rc_, 1, 16, 16, OBM_ANYMEM);
    ASSERT_NE(obm, nullptr);
    obm->obm_RawData = AllocVec(4096, MEMF_ANY);   // as the raster loader keeps the file's bytes
    ASSERT_NE(obm->obm_RawData, nullptr);
    obm->obm_RawSize = 4096;
    obm_Release(obm);   // a leak here fails the binary under the leak checker
}

TEST_F(Offscreen, PutRowPensWritesWholeBytesAndKeepsPixelsPastTheRow) {
    struct OffscreenBitmap *obm = obm_Obtain(&rc_, 3, 40, 4, OBM_ANYMEM);
    ASSERT_NE(obm, nullptr);
    struct BitMap *bm = obm_BitMapOf(obm);
    for (int p = 0; p < 3; ++p) memset(bm->Planes[p], 0x55, size_t(bm->BytesPerRow) * bm->Rows);
    std::vector<UWORD> pens(17, 0x5);   // planes 0 and 2 set, plane 1 clear
    bs_PutRowPens(obm, 2, 17, pens.data());
    const UBYTE *row0 = bm->Planes[0] + 2 * bm->BytesPerRow, *row1 = bm->Planes[1] + 2 * bm->BytesPerRow;
    EXPECT_EQ(row0[0], 0xFF);
    EXPECT_EQ(row0[1], 0xFF);
    EXPECT_EQ(row0[2], 0xD5);   // pixel 16 set, pixels 17..23 kept
    EXPECT_EQ(row0[3], 0x55);   // the fourth byte untouched
    EXPECT_EQ(row1[0], 0x00);
    EXPECT_EQ(row1[2], 0x55);
    EXPECT_EQ(bm->Planes[0][1 * bm->BytesPerRow], 0x55);   // other rows untouched
    obm_Release(obm);
}

TEST_F(Offscreen, RowPensRoundTripForEveryDepth) {
    std::mt19937 rnd(9);
    for (LONG depth = 1; depth <= 8; ++depth) {
        struct OffscreenBitmap *obm = obm_Obtain(&rc_, depth, 37, 3, OBM_ANYMEM);
        ASSERT_NE(obm, nullptr);
        std::vector<UWORD> in(37), out((37 & ~15) + 16, 0xFFFF);
        for (UWORD &p : in) p = UWORD(rnd() & ((1u << depth) - 1));
        bs_PutRowPens(obm, 1, 37, in.data());
        bs_GetRowPens(obm, 1, 37, out.data());
        for (int x = 0; x < 37; ++x) ASSERT_EQ(out[x], in[x]) << "depth " << depth << " x " << x;
        bs_GetRowPens(obm, 0, 37, out.data());   // the rows around stay empty
        for (int x = 0; x < 37; ++x) ASSERT_EQ(out[x], 0) << x;
        obm_Release(obm);
    }
}

TEST_F(Offscreen, DeepBitmapsUseTheirFirstSixteenPlanes) {
    struct OffscreenBitmap *obm = obm_Obtain(&rc_, 20, 16, 2, OBM_ANYMEM);
    ASSERT_NE(obm, nullptr);
    struct BitMap *bm = obm_BitMapOf(obm);
    PLANEPTR *planes = reinterpret_cast<PLANEPTR *>(reinterpret_cast<UBYTE *>(bm) + offsetof(struct BitMap, Planes));
    memset(planes[17], 0xFF, 2);   // a plane past the sixteenth, row 0
    std::vector<UWORD> in(16, 0xFFFF), out(32);
    in[3] = 0x8001;
    bs_PutRowPens(obm, 1, 16, in.data());
    EXPECT_EQ(planes[15][2], 0xFF);
    EXPECT_EQ(planes[14][2], 0xEF);   // pixel 3 has only planes 0 and 15
    EXPECT_EQ(planes[16][2], 0x00);   // never written
    bs_GetRowPens(obm, 1, 16, out.data());
    for (int x = 0; x < 16; ++x) EXPECT_EQ(out[x], in[x]) << x;
    bs_GetRowPens(obm, 0, 16, out.data());
    EXPECT_EQ(out[0], 0);   // plane 17 is not read
    obm_Release(obm);
}

TEST_F(Offscreen, RowPensNeedAStandardBitmapAndARowInside) {
    OpenView(ScreenKind::TrueColour);
    struct OffscreenBitmap *chunky = obm_Obtain(&rc_, 0, 20, 2, OBM_SCREEN);
    ASSERT_NE(chunky, nullptr);
    std::vector<UWORD> pens(32, 7);
    bs_GetRowPens(chunky, 0, 20, pens.data());
    EXPECT_EQ(pens[0], 0);   // cleared, nothing read
    bs_PutRowPens(chunky, 0, 20, pens.data());
    obm_Release(chunky);

    struct OffscreenBitmap *obm = obm_Obtain(&rc_, 2, 20, 2, OBM_ANYMEM);
    ASSERT_NE(obm, nullptr);
    std::fill(pens.begin(), pens.end(), UWORD(3));
    bs_PutRowPens(obm, 2, 20, pens.data());    // past the last row: nothing
    bs_PutRowPens(obm, -1, 20, pens.data());
    bs_GetRowPens(obm, 1, 20, pens.data());
    EXPECT_EQ(pens[5], 0);
    obm_Release(obm);
}

} // namespace
