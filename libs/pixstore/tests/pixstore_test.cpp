// pixstore.library opened by name: object layout, locks, plane sizes, filling and refusals.
#include "pixstore/pixstore.h"

#include "testkit/fixture.h"

#include "plat/graphics.h"
#include "plat/stubs/pixstore.h"
#include "pixstore/stubs/purge.h"

#include <cstring>

// Exercises the library through an object's whole life, from create over lock, fill and purge to
// free. SetUp opens the library into this global and TearDown closes and clears it, so no test
// inherits another's base. The tests go through the library's calls and then read the header and
// the hidden bitmap pointer straight from the block, which ties them to its exact layout.
struct Library *PixStoreBase = nullptr;

namespace {

class PixStore : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        // Version 0 accepts whatever version is installed; the first test then checks the number.
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
        ASSERT_NE(PixStoreBase, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp failed, so the base may still be null
        // here.
        if (PixStoreBase) CloseLibrary(PixStoreBase);
        PixStoreBase = nullptr;
        SysrootFixture::TearDown();
    }
    static struct BitmapObject *Obj(APTR o) { return static_cast<struct BitmapObject *>(o); }
    // Copies the pointer out bytewise, since a user size such as 5 leaves it at an odd address.
    // The result is null once the object has been purged.
    static struct BitMap *BitMapOf(APTR o) {
        struct BitMap *bm;
        std::memcpy(&bm, PXS_BITMAPSLOT(o), sizeof(bm));
        return bm;
    }
};

TEST_F(PixStore, OpensByNameWithItsVersion) {
    EXPECT_EQ(PixStoreBase->lib_Version, PIXSTORE_VERSION);
    EXPECT_STREQ(PixStoreBase->lib_Node.ln_Name, "pixstore.library");
}

TEST_F(PixStore, ObjectLayout) {
    // Size 0 puts the bitmap pointer right at the start of the user area, and 5 puts it at offset
    // 40 + 5 = 45, which no pointer alignment allows.
    struct Case {
        ULONG userSize;
    } cases[] = {{0}, {88}, {5}, {1000}};
    for (const Case &c : cases) {
        APTR o = CreateBitmapObject(100, 50, 1, c.userSize, 0xC0FFEE, nullptr);
        ASSERT_NE(o, nullptr) << c.userSize;
        // The 432 extra bytes are the 40 in front of the user area and 392 from its end on, so
        // 1000 user bytes make a block of 1432.
        EXPECT_EQ(Obj(o)->bo_TotalSize, c.userSize + 432);
        EXPECT_EQ(Obj(o)->bo_UserSize, c.userSize);
        EXPECT_EQ(Obj(o)->bo_Depth, 1);
        EXPECT_EQ(Obj(o)->bo_CallerValue, 0xC0FFEEu);
        EXPECT_EQ(Obj(o)->bo_LockCount, 0);
        EXPECT_EQ(BitmapObjectData(o), static_cast<UBYTE *>(o) + 40);
        struct BitMap *bm = BitMapOf(o);   // right behind the user area, aligned or not
        ASSERT_NE(bm, nullptr);
        EXPECT_EQ(GetBitMapAttr(bm, BMA_WIDTH), 100u);
        EXPECT_EQ(GetBitMapAttr(bm, BMA_HEIGHT), 50u);
        EXPECT_EQ(BitmapObjectPlaneSize(o), ULONG(bm->BytesPerRow) * 50);
        // 100 pixels need 13 bytes, rounded up to 14 for whole words; a plane is then 14 * 50 =
        // 700 bytes.
        EXPECT_EQ(bm->BytesPerRow, 14);   // 100 pixels, word-aligned rows
        const auto *user = static_cast<const UBYTE *>(BitmapObjectData(o));
        for (ULONG i = 0; i < c.userSize; ++i) ASSERT_EQ(user[i], 0) << i;
        FreeBitmapObject(o);
    }
}

TEST_F(PixStore, ChunkyFriendGivesNoPlaneSize) {
    struct BitMap *screen = AllocBitMap(64, 32, 24, BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888), nullptr);
    ASSERT_NE(screen, nullptr);
    APTR o = CreateBitmapObject(100, 50, 24, 88, 0, screen);
    ASSERT_NE(o, nullptr);
    // The size is set only for a standard bitmap, so here it keeps the zero of the cleared block.
    EXPECT_EQ(BitmapObjectPlaneSize(o), 0u);
    EXPECT_EQ(GetBitMapAttr(BitMapOf(o), BMA_FLAGS) & BMF_STANDARD, 0u);
    FreeBitmapObject(o);
    FreeBitMap(screen);
}

TEST_F(PixStore, LocksOnlyCount) {
    APTR o = CreateBitmapObject(10, 10, 1, 88, 0, nullptr);
    ASSERT_NE(o, nullptr);
    APTR a = LockBitmapObject(o);
    APTR b = LockBitmapObject(o);
    UnlockBitmapObject(o);
    EXPECT_EQ(a, BitmapObjectData(o));
    EXPECT_EQ(b, a);
    // Two locks less one unlock leave 1; both locks gave the same address because the block does
    // not move.
    EXPECT_EQ(Obj(o)->bo_LockCount, 1);
    FreeBitmapObject(o);   // the count is not consulted
}

TEST_F(PixStore, FillSetsExactlyTheBitmap) {
    APTR o = CreateBitmapObject(10, 10, 2, 0, 0, nullptr);
    ASSERT_NE(o, nullptr);
    FillBitmapObject(o, 1);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = BitMapOf(o);
    int set = 0;
    for (LONG y = 0; y < 10; ++y)
        for (LONG x = 0; x < 10; ++x) set += ReadPixel(&rp, x, y) == 1;
    EXPECT_EQ(set, 100);
    EXPECT_EQ(ReadPixel(&rp, 10, 0), -1);
    // the padding bits of each row stay clear
    const struct BitMap *bm = rp.BitMap;
    // Ten pixels fill the first byte and the top two bits of the second, hence 0xFF and 0xC0. Pen
    // 1 has only bit 0 set, so plane 1 stays empty.
    EXPECT_EQ(bm->Planes[0][0], 0xFF);
    EXPECT_EQ(bm->Planes[0][1], 0xC0);
    EXPECT_EQ(bm->Planes[1][0], 0x00);
    DeinitRastPort(&rp);
    BitmapObjectNop(o, nullptr, 1, 2);
    FreeBitmapObject(o);
}

// The test seam stands for memory pressure: an unlocked object loses its planes, a locked one keeps them.
TEST_F(PixStore, PurgeDropsOnlyUnlockedObjects) {
    // The first pass has no friend and gets separate planes, the second a chunky bitmap, so both
    // clearing branches of the purge run.
    for (const bool standard : {true, false}) {
        struct BitMap *friendBm = standard ? nullptr : AllocBitMap(8, 8, 0, BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888), nullptr);
        APTR o = CreateBitmapObject(40, 10, 3, 104, 0, friendBm);
        ASSERT_NE(o, nullptr);
        APTR user = LockBitmapObject(o);
        ASSERT_NE(user, nullptr);
        static_cast<UBYTE *>(user)[0] = 0x5A;
        EXPECT_FALSE(PurgeBitmapObject(o)) << standard;   // locked: refused and still usable
        ASSERT_NE(BitMapOf(o), nullptr);
        FillBitmapObject(o, 1);
        UnlockBitmapObject(o);

        EXPECT_TRUE(PurgeBitmapObject(o)) << standard;
        EXPECT_EQ(BitMapOf(o), nullptr);
        EXPECT_EQ(LockBitmapObject(o), nullptr);   // the owner learns it must make the picture again
        // A refused lock does not raise the count, so it must not be paired with an unlock.
        EXPECT_EQ(Obj(o)->bo_LockCount, 0);
        EXPECT_EQ(BitmapObjectData(o), user);      // the user area stays, with its contents
        EXPECT_EQ(static_cast<UBYTE *>(user)[0], 0x5A);
        EXPECT_TRUE(PurgeBitmapObject(o));         // twice is harmless
        FillBitmapObject(o, 1);                    // nothing to fill
        FreeBitmapObject(o);                       // frees cleanly (the leak checker watches)
        FreeBitMap(friendBm);
    }
    EXPECT_FALSE(PurgeBitmapObject(nullptr));
}

TEST_F(PixStore, RefusalsAndNull) {
    // 0xFFFFFFFF - 431 + 432 is 2^32, which would wrap to 0; this is the smallest user size
    // refused.
    EXPECT_EQ(CreateBitmapObject(10, 10, 1, 0xFFFFFFFFUL - 431, 0, nullptr), nullptr);   // total size wraps
    EXPECT_EQ(CreateBitmapObject(10, 10, 1, 0xFFFFFFFFUL, 0, nullptr), nullptr);
    EXPECT_EQ(CreateBitmapObject(0, 10, 1, 88, 0, nullptr), nullptr);   // no bitmap: the block is freed
    FreeBitmapObject(nullptr);
    EXPECT_EQ(BitmapObjectData(nullptr), nullptr);
    EXPECT_EQ(LockBitmapObject(nullptr), nullptr);
    UnlockBitmapObject(nullptr);
    EXPECT_EQ(BitmapObjectPlaneSize(nullptr), 0u);
    FillBitmapObject(nullptr, 1);
}

} // namespace
