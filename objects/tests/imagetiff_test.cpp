// TIFF pictures in documents: a file placed at its own pixel shape, its TIFF chunk the file's bytes, read back
// from the chunk with the file gone, a purged bitmap decoded again from the kept bytes, written again byte for
// byte; a TIFF record of a clip read through the class, and a bad TIFF refused with nothing made.
#include "objrun_fixture.h"

#include "tiff_writer.h"

#include "graphics/picture.h"
#include "objects/create.h"
#include "objects/image.h"
#include "pixstore/pixstore.h"

#include "pixstore/stubs/purge.h"
#include "plat/dos.h"
#include "plat/stubs/pixstore.h"

#include <gtest/gtest.h>

#include <vector>

namespace dob_test {
namespace {

using doc_test::Bytes;

// Checks how image objects take in, keep, decode and save TIFF pictures, driven through the real
// class messages and an in-memory IFF stream. A test builds a TIFF in memory, writes it to RAM:,
// makes an object from it and compares decoded pixel values with a hand-worked list. For the round
// trip, Written gives a form, TiffChunk cuts the picture's bytes out of it, and ReadBack makes a
// second object from it. Objects from Image and ReadBack are held in made_ and disposed of at
// tear-down.
class TiffImages : public ObjRun {
protected:
    void SetUp() override {
        ObjRun::SetUp();
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
        ASSERT_NE(PixStoreBase, nullptr);
    }
    // Runs even when SetUp's assertion failed, hence the null test on the library base. The
    // objects go first, while the library that holds their bitmaps is still open.
    void TearDown() override {
        for (APTR o : made_) Dispose(o);
        made_.clear();
        if (Holder()) doh_Init(Holder());
        if (PixStoreBase) CloseLibrary(PixStoreBase);
        PixStoreBase = nullptr;
        ObjRun::TearDown();
    }
    // A failed ASSERT leaves only this helper, so the calling test runs on.
    void WriteFile(const char *path, const Bytes &b) {
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>(path), MODE_NEWFILE);
        ASSERT_NE(f, 0);
        ASSERT_EQ(Write(f, b.data(), LONG(b.size())), LONG(b.size()));
        Close(f);
    }
    struct DocObject *Image(const char *path) {
        auto *o = static_cast<struct DocObject *>(gob_app_NewImage(ad_.get(), reinterpret_cast<CONST_STRPTR>(path)));
        if (o) made_.push_back(o);
        return o;
    }
    Bytes Written(APTR o) {
        MemIFF m;
        struct IFFHandle *iff = m.open(IFFF_WRITE);
        if (!iff) return {};
        // The size is not known yet; PopChunk fills it in once the object has written its chunks.
        EXPECT_EQ(PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN), 0);
        ULONG counter = 0;
        struct dobWrite w = {DOBM_WRITE, iff, DOBWRITE_CLIP, &counter};
        EXPECT_EQ(Send(o, &w), 0u);
        EXPECT_EQ(PopChunk(iff), 0);
        MemIFF::close(iff);
        return m.bytes;
    }
    // the bytes of the form's TIFF chunk
    static Bytes TiffChunk(const Bytes &form) {
        // Starts past the 12 bytes of FORM, size and form type. Returns nothing when no TIFF chunk
        // is found.
        for (size_t at = 12; at + 8 <= form.size();) {
            const size_t n = size_t(form[at + 4]) << 24 | size_t(form[at + 5]) << 16 | size_t(form[at + 6]) << 8 |
                             form[at + 7];
            if (std::memcmp(&form[at], "TIFF", 4) == 0) return Bytes(form.begin() + long(at) + 8, form.begin() + long(at + 8 + n));
            // IFF pads odd chunks to an even length without counting the pad: a size of 5 moves on
            // by 8 + 5 + 1 = 14.
            at += 8 + n + (n & 1);
        }
        return {};
    }
    struct DocObject *ReadBack(const Bytes &form) {
        MemIFF m;
        m.bytes = form;
        struct IFFHandle *iff = m.open(IFFF_READ);
        if (!iff) return nullptr;
        const LONG stops[] = {ID_QVRT, MAKE_ID('T', 'I', 'F', 'F')};
        struct DocObject *o = nullptr;
        // One type and ID pair; a zero from ParseIFF means the stream stands at the start of the
        // TIFF chunk's data, where the read message takes over.
        if (StopChunks(iff, stops, 1) == 0 && ParseIFF(iff, IFFPARSE_SCAN) == 0) {
            const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {TAG_DONE, 0}};
            o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, IMAGE_CLASS, tags));
            if (o) {
                // Recorded before the read, so an object that refuses the chunk is still disposed
                // of though the caller gets null.
                made_.push_back(o);
                struct dobRead r = {DOBM_READ, iff};
                if (Send(o, &r) != 0) o = nullptr;
            }
        }
        MemIFF::close(iff);
        return o;
    }
    std::vector<UWORD> Values(APTR o) {
        struct PictureInstance *pic = image_Picture(o);
        std::vector<UWORD> out;
        const IPTR got = pic ? pic_Ensure(pic) : 0;
        // 0 and 1 are results without a bitmap, so neither may be used as a pointer.
        if (got <= 1) return out;
        auto *src = reinterpret_cast<struct OffscreenBitmap *>(got);
        // Room for whole 16-pixel groups: a width of 4 gives 16 values, a width of 16 gives 32.
        // Only the first pi_PixelWidth are kept.
        std::vector<UWORD> row(size_t((pic->pi_PixelWidth & ~15) + 16));
        for (LONG y = 0; y < pic->pi_PixelHeight; ++y) {
            pic_SourceRow(pic, src, y, row.data());
            out.insert(out.end(), row.begin(), row.begin() + pic->pi_PixelWidth);
        }
        pic_Unlock(pic);
        return out;
    }
};

// a 4 x 2 RGB picture at 300 x 150 dpi, LZW with the predictor
Bytes Rgb() {
    const Bytes px = {0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56, 0xFF, 0x00, 0x80, 0x01, 0x02, 0x03,
                      0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0};
    Bytes diffs = px;
    // Each byte becomes its difference from the same channel one pixel to the left, modulo 256:
    // 0x12 - 0xAB is stored as 0x67. The first pixel of a row stays as it is.
    for (size_t y = 0; y < 2; ++y)
        for (size_t i = 11; i >= 3; --i) diffs[y * 12 + i] = UBYTE(px[y * 12 + i] - px[y * 12 + i - 3]);
    tiff_test::Dir d = tiff_test::ImageDir(4, 2, {8, 8, 8}, 5, 2, 0, {tiff_test::Lzw(diffs)});
    d.entries.push_back({317, tiff_test::kShort, {2}});
    d.entries.push_back({282, tiff_test::kRational, {300, 1}});
    d.entries.push_back({283, tiff_test::kRational, {150, 1}});
    return tiff_test::Writer(true).Build({d});
}

// The high four bits of each channel make a 12-bit value: AB CD EF gives 0xACE, and 01 02 03 gives
// 0x000.
const std::vector<UWORD> kRgbValues = {0xACE, 0x135, 0xF08, 0x000, 0x123, 0x456, 0x789, 0xABC};

TEST_F(TiffImages, PlacedSavedReadBackPurgedAndWrittenAgainByteForByte) {
    const Bytes file = Rgb();
    WriteFile("RAM:t.tif", file);
    struct DocObject *o = Image("RAM:t.tif");
    ASSERT_NE(o, nullptr);
    struct PictureInstance *pic = image_Picture(o);
    EXPECT_EQ(pic->pi_Kind, PIC_TIFF);
    EXPECT_EQ(pic->pi_Depth, 12);
    EXPECT_EQ(pic->pi_Data, nullptr) << "a file's TIFF keeps no bytes";
    // Multiplied before dividing: 2880 / 300 gives 9, where 720 / 300 first would give 8. The
    // height is 1440 / 150, also 9, so the picture comes out square.
    EXPECT_EQ(dob_Get(o, IMGA_PictureWidth), 4u * 720 / 300) << "720 / dpi units a pixel";
    EXPECT_EQ(dob_Get(o, IMGA_PictureHeight), 2u * 720 / 150);
    EXPECT_EQ(Values(o), kRgbValues);
    const Bytes form = Written(o);
    EXPECT_EQ(TiffChunk(form), file) << "the TIFF chunk is the file";

    // The form must be written before this, since the first object keeps no bytes of its own. From
    // here on the pixels can come only from the chunk.
    DeleteFile(reinterpret_cast<CONST_STRPTR>("RAM:t.tif"));
    struct DocObject *back = ReadBack(form);
    ASSERT_NE(back, nullptr);
    struct PictureInstance *bp = image_Picture(back);
    EXPECT_EQ(bp->pi_DataSize, file.size()) << "the chunk's bytes are kept";
    EXPECT_EQ(Values(back), kRgbValues);
    // purged: decoded again from the kept bytes, with no file to go to
    ASSERT_NE(bp->pi_Bitmap, nullptr);
    ASSERT_TRUE(PurgeBitmapObject(bp->pi_Bitmap->obm_Object));
    EXPECT_EQ(Values(back), kRgbValues);
    EXPECT_EQ(back->do_Flags & DOBF_NOPICTURE, 0);
    EXPECT_EQ(TiffChunk(Written(back)), file) << "written again byte for byte";
}

TEST_F(TiffImages, AMaskDirectoryGivesTheMaskBitsOfOpaquePixels) {
    tiff_test::Dir image = tiff_test::ImageDir(8, 1, {8}, 1, 1, 0, {{0, 1, 2, 3, 4, 5, 6, 7}});
    // Mask bits run from the high end, so 0xF0 marks pixels 0 to 3 opaque; they should read 0x100
    // to 0x103, and the rest 4 to 7.
    tiff_test::Dir mask = tiff_test::ImageDir(8, 1, {1}, 1, 4, 0, {{0xF0}});
    mask.entries.push_back({254, tiff_test::kLong, {4}});
    WriteFile("RAM:m.tif", tiff_test::Writer(false).Build({image, mask}));
    struct DocObject *o = Image("RAM:m.tif");
    ASSERT_NE(o, nullptr);
    std::vector<UWORD> want;
    for (UWORD x = 0; x < 8; ++x) want.push_back(UWORD(x | (x < 4 ? 0x100 : 0)));   // mask bit 1 << depth
    EXPECT_EQ(Values(o), want);
}

// The cut is made at the end of the file, so the TIFF header is still whole and the refusal has to
// come from reading further.
TEST_F(TiffImages, ABadTiffIsRefusedWithNoObjectMade) {
    Bytes bad = Rgb();
    bad.resize(bad.size() - 40);   // its directory cut
    WriteFile("RAM:bad.tif", bad);
    EXPECT_EQ(Image("RAM:bad.tif"), nullptr);
}

} // namespace
} // namespace dob_test
