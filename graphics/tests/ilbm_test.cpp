// ILBM storage's own pieces: ByteRun1 both ways, the bit helpers, the header's limits and BODY decoding into a
// planar bitmap (plane orders, masks, short and broken data).
#include "graphics/ilbm.h"

#include "plat/graphics.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<UBYTE>;

// deep bitmaps continue their plane pointers past Planes[7] in the same block
PLANEPTR PlaneOf(struct BitMap *bm, int p) {
    // The address is worked out in bytes from the start of the bitmap because p reaches 11 here,
    // past the end of the declared Planes array.
    return reinterpret_cast<PLANEPTR *>(reinterpret_cast<UBYTE *>(bm) + offsetof(struct BitMap, Planes))[p];
}

Bytes Pack(const Bytes &in) {
    // Data without runs grows by one control byte per started block of 128, so the output is sized
    // for that plus 8 spare bytes: 1000 input bytes get 1000 + 8 + 8.
    Bytes out(in.size() + (in.size() + 127) / 128 + 8);
    UBYTE work[128];
    const UBYTE *s = in.data();
    UBYTE *d = out.data();
    // The packer moves both pointers past what it read and wrote and returns the packed length, so
    // rows can be packed one after another with the same pointers.
    const LONG n = ilbm_PackRow(&s, &d, LONG(in.size()), work);
    EXPECT_EQ(s, in.data() + in.size());
    EXPECT_EQ(d, out.data() + n);
    out.resize(size_t(n));
    return out;
}

// A control byte n from 0 to 127 copies the next n + 1 bytes, and one from -1 to -127 repeats the
// next byte 1 - n times: 0x81 is -127, so 128 copies. A 129th equal byte needs a block of its own.
// A pair at the start becomes a run, but a pair between literals stays in the literal, where a run
// would save nothing; three equal bytes do break it.
TEST(Ilbm, ByteRun1PacksAsTheReferencePackerAndUnpacksBack) {
    const struct {
        Bytes in, packed;
    } cases[] = {
        {Bytes(128, 7), {0x81, 7}},
        {Bytes(129, 7), {0x81, 7, 0x00, 7}},
        {{1, 2, 3}, {2, 1, 2, 3}},
        {{1, 1, 2}, {0xFF, 1, 0, 2}},
        {{1, 2, 2, 3}, {3, 1, 2, 2, 3}},
        {{1, 2, 3, 3, 3, 4}, {1, 1, 2, 0xFE, 3, 0, 4}},
        {{5}, {0, 5}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Pack(c.in), c.packed);
        Bytes back(c.in.size());
        // The return value is the number of packed bytes consumed, which tells the caller where
        // the next row starts.
        EXPECT_EQ(ilbm_UnpackRow(c.packed.data(), ULONG(c.packed.size()), back.data(), ULONG(back.size())),
                  LONG(c.packed.size()));
        EXPECT_EQ(back, c.in);
    }
    // literal blocks of at most 128, never the control -128, whatever the bytes
    Bytes mixed;
    for (int i = 0; i < 1000; ++i) mixed.push_back(UBYTE((i * 37) ^ (i / 9)));
    const Bytes packed = Pack(mixed);
    for (size_t at = 0; at < packed.size();) {
        const BYTE n = BYTE(packed[at]);
        ASSERT_NE(n, -128);
        // Steps from control byte to control byte: a literal block takes the control plus n + 1
        // bytes, a run takes two.
        at += n >= 0 ? size_t(n) + 2 : 2;
    }
    Bytes back(mixed.size());
    ASSERT_GT(ilbm_UnpackRow(packed.data(), ULONG(packed.size()), back.data(), ULONG(back.size())), 0);
    EXPECT_EQ(back, mixed);
}

// For a row of 4 bytes: a literal of 4 with two bytes present, a run of 5 (0xFC is -4), a literal
// of 5, no data at all, and the lone control -128, which yields no output and leaves the row
// unfilled.
TEST(Ilbm, UnpackingRefusesDataShortOfTheRowAndRunsAcrossIt) {
    UBYTE out[4];
    const struct {
        Bytes in;
    } bad[] = {{{3, 1, 2}}, {{0xFC, 9}}, {{0x04, 1, 2, 3, 4, 5}}, {{}}, {{0x80}}};
    for (const auto &c : bad) EXPECT_EQ(ilbm_UnpackRow(c.in.data(), ULONG(c.in.size()), out, 4), -1);
}

TEST(Ilbm, BitHelpers) {
    // Widening repeats the bit pattern instead of appending zeros, so full intensity stays full:
    // 101 becomes 10110110 = 0xB6. Narrowing keeps the top bits.
    EXPECT_EQ(pic_ScaleBits(5, 3, 8), 0xB6u);
    EXPECT_EQ(pic_ScaleBits(0xFF, 8, 4), 0xFu);
    EXPECT_EQ(pic_ScaleBits(0xF, 4, 8), 0xFFu);
    EXPECT_EQ(pic_ScaleBits(0x12, 8, 24), 0x121212u);
    EXPECT_EQ(pic_ScaleBits(1, 1, 8), 0xFFu);
    const UBYTE src = 0x5A;
    UBYTE dst = 0xFF;
    pic_GatherBits(&src, &dst, 1, 3, 2);
    // The destination started as 0xFF, so the six low zeros show that the rest of the byte is
    // overwritten, not merged.
    EXPECT_EQ(dst, 0xC0);
    EXPECT_EQ(pic_Swap32(0x11223344), 0x44332211u);
    EXPECT_EQ(pic_Swap16(0x1122), 0x2211);
    const UBYTE bytes[10] = {1, 0, 1, 1, 0, 0, 0, 1, 1, 0};
    UBYTE plane[2] = {};
    // One chosen bit of each pixel goes into the plane, leftmost pixel in the highest bit:
    // 1,0,1,1,0,0,0,1 gives 0xB1. The last two pixels start a new byte whose unused bits are zero.
    pic_BytesToPlane(bytes, plane, 0, 10);
    EXPECT_EQ(plane[0], 0xB1);
    EXPECT_EQ(plane[1], 0x80);
    const UWORD words[3] = {0x100, 0, 0x100};
    UBYTE wplane = 0;
    pic_WordsToPlane(words, &wplane, 8, 3);
    EXPECT_EQ(wplane, 0xA0);
    UWORD row[3] = {2, 0, 1};
    const UWORD table[3] = {10, 11, 12};
    // Each entry is replaced in place by the table value it indexes: 2 becomes 12 and 1 becomes
    // 11.
    pic_MapRow(row, table, 3);
    EXPECT_EQ(row[0], 12);
    EXPECT_EQ(row[2], 11);
}

// Builds the 20 header bytes with words high byte first, as IFF stores them whatever the host's
// order. The page size repeats the picture size, and the aspect is fixed at 10 to 11.
Bytes Header(UWORD w, UWORD h, UBYTE planes, UBYTE masking, UBYTE compression) {
    return {UBYTE(w >> 8), UBYTE(w), UBYTE(h >> 8), UBYTE(h), 0, 0, 0, 0, planes, masking, compression, 0,
            0, 0, 10, 11, UBYTE(w >> 8), UBYTE(w), UBYTE(h >> 8), UBYTE(h)};
}

// The cases mark the limits: sides from 1 to 16384, up to 8 planes or the deep depths 12 and 24,
// masking up to 3 and compression 0 or 1.
TEST(Ilbm, HeadersOutsideWhatIsReadAreRefused) {
    const struct {
        UWORD w, h;
        UBYTE planes, masking, compression;
        bool ok;
    } cases[] = {{320, 200, 5, 0, 1, true},   {1, 1, 1, 0, 0, true},     {16384, 1, 8, 3, 1, true},
                 {16, 16, 12, 1, 1, true},    {16, 16, 24, 2, 0, true},  {0, 10, 1, 0, 0, false},
                 {16385, 1, 1, 0, 0, false},  {10, 0, 1, 0, 0, false},   {10, 10, 0, 0, 0, false},
                 {10, 10, 9, 0, 0, false},    {10, 10, 32, 0, 0, false}, {10, 10, 4, 4, 0, false},
                 {10, 10, 4, 0, 2, false}};
    for (const auto &c : cases) {
        const Bytes b = Header(c.w, c.h, c.planes, c.masking, c.compression);
        struct BitMapHeader h;
        EXPECT_EQ(ilbm_ReadHeader(b.data(), 20, &h) != FALSE, c.ok) << c.w << "x" << c.h << " " << int(c.planes);
        if (c.ok) {
            EXPECT_EQ(h.bmh_Width, c.w);
            EXPECT_EQ(h.bmh_XAspect, 10);
            EXPECT_EQ(h.bmh_PageHeight, WORD(c.h));
        }
    }
    struct BitMapHeader h;
    EXPECT_FALSE(ilbm_ReadHeader(Header(1, 1, 1, 0, 0).data(), 19, &h)) << "short";
}

TEST(Ilbm, TheLeastBodyIsKnownBeforeAnyBitmap) {
    struct BitMapHeader h;
    ASSERT_TRUE(ilbm_ReadHeader(Header(17, 3, 2, 1, 0).data(), 20, &h));
    // Rows are padded to whole 16-bit words, so 17 pixels take two words, or 4 bytes.
    EXPECT_EQ(ilbm_RowBytes(&h), 4u);
    EXPECT_EQ(ilbm_PlanesPerRow(&h), 3u) << "the mask plane besides the colour planes";
    EXPECT_EQ(ilbm_LeastBodyBytes(&h), 3u * 3 * 4);
    ASSERT_TRUE(ilbm_ReadHeader(Header(16384, 16384, 24, 0, 1).data(), 20, &h));
    // A compressed row cannot be shorter than 2 bytes per 128 unpacked ones. 16384 pixels are 2048
    // bytes, hence 16 runs of 2 bytes for each plane row.
    EXPECT_EQ(ilbm_LeastBodyBytes(&h), 16384ull * 24 * 2 * 16) << "64 bits: no wrap";
    EXPECT_EQ(ilbm_KeptDepth(&h), 12);
}

// A BODY of plane rows: colour planes (file order), then the mask.
TEST(Ilbm, BodiesDecodeIntoPlanesInTheWritersOrder) {
    struct BitMapHeader h;
    // 12 planes: file planes 0-3 are red (bitmap 8-11), 4-7 green, 8-11 blue (bitmap 0-3)
    ASSERT_TRUE(ilbm_ReadHeader(Header(8, 1, 12, 1, 0).data(), 20, &h));
    Bytes body;
    // Eight pixels still occupy a 2-byte word, so the second byte of each plane row is padding.
    for (int k = 0; k < 12; ++k) body.insert(body.end(), {UBYTE(0x80 >> (k % 8)), UBYTE(k)});
    body.insert(body.end(), {0xF0, 0x00});   // the mask
    struct BitMap *bm = AllocBitMap(8, 1, 12, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    UBYTE mask[2] = {};
    ASSERT_EQ(ilbm_DecodeBody(&h, body.data(), ULONG(body.size()), bm, mask, 2), 0);
    for (int k = 0; k < 12; ++k) {
        const int p = k < 4 ? 8 + k : (k < 8 ? k : k - 8);
        EXPECT_EQ(PlaneOf(bm, p)[0], UBYTE(0x80 >> (k % 8))) << "file plane " << k;
    }
    EXPECT_EQ(mask[0], 0xF0);
    // short of the least bytes, a compressed row short of its bytes: refused
    EXPECT_EQ(ilbm_DecodeBody(&h, body.data(), ULONG(body.size()) - 1, bm, mask, 2), IFFERR_MANGLED);
    h.bmh_Compression = 1;
    // 52 bytes pass the check for the least size, 13 rows of 2, so the refusal must come from
    // unpacking: control 5 asks for 6 bytes in a 2-byte row.
    const Bytes packed(26 * 2, 0x05);   // enough bytes, but each literal block runs past its row
    EXPECT_EQ(ilbm_DecodeBody(&h, packed.data(), ULONG(packed.size()), bm, mask, 2), IFFERR_MANGLED);
    FreeBitMap(bm);

    // 24 planes keep the top four bits of each component
    ASSERT_TRUE(ilbm_ReadHeader(Header(8, 1, 24, 0, 0).data(), 20, &h));
    body.clear();
    // Each file plane carries its own number as its data, so a plane that lands in the wrong place
    // shows up below.
    for (int k = 0; k < 24; ++k) body.insert(body.end(), {UBYTE(k), 0});
    bm = AllocBitMap(8, 1, 12, BMF_CLEAR, nullptr);
    ASSERT_EQ(ilbm_DecodeBody(&h, body.data(), ULONG(body.size()), bm, nullptr, 0), 0);
    for (int k = 0; k < 24; ++k) {
        const int c = k / 8, b = k % 8;
        // Bits 0 to 3 of a component are dropped. File plane 4, the lowest red bit kept, lands in
        // bitmap plane 8, and file plane 23, the top blue bit, in plane 3.
        if (b >= 4) EXPECT_EQ(PlaneOf(bm, (2 - c) * 4 + (b - 4))[0], UBYTE(k)) << k;
    }
    FreeBitMap(bm);
}

} // namespace
