// Remapping to screens (a true-colour screen gets the picture's colours, a 4-plane screen the nearest pens of its
// palette, given back with the object), JPEG writing through the empty "jpeg" object, and the type names.
#include "dt_fixture.h"

#include "plat/cybergraphics.h"
#include "plat/intuition.h"

#include <png.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <set>

namespace {

using dt_test::DtFixture;
using dt_test::Source;

// The 3 x 2 picture of the layer's acceptance: known colours, one of them far from any 4-plane palette entry.
const std::vector<uint32_t> kSix = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x202020, 0xC08040};

// The picture goes in row by row, so samples 0 to 2 are the top row and 3 to 5 the bottom one. The
// tests below find colour i again at column i % 3, row i / 3.
dtw::Bytes sixPng() {
    dtw::PngSpec s{3, 2, PNG_COLOR_TYPE_RGB, 8};
    s.samples = kSix;
    return dtw::Png(s);
}

// Entry i is the 0xRRGGBB colour of pen i. FourPlanes loads the table into the screen and Nearest
// searches it, so a change here can move a colour of kSix to another pen, or two colours to the
// same one.
const ULONG kScreenColours[16] = {0x000000, 0xFFFFFF, 0xE00000, 0x00D000, 0x0000C0, 0x808080, 0x404040, 0xB06030,
                                  0xFFFF00, 0x00FFFF, 0xFF00FF, 0x600000, 0x006000, 0x000060, 0xC0C0C0, 0x8080FF};

// Lends a test a 4-plane screen with a known palette or the default public screen, and offers ways
// to count pens and to work out the expected ones independently of the remapping under test.
class Remap : public DtFixture {
protected:
    // gtest runs this after a failed ASSERT too. A screen opened here is closed, while the public
    // one was only locked and is unlocked, both before the base fixture goes down.
    void TearDown() override {
        if (screen_) CloseScreen(screen_);
        if (pub_) UnlockPubScreen(nullptr, pub_);
        DtFixture::TearDown();
    }
    struct Screen *FourPlanes() {
        const struct TagItem st[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 4}, {TAG_DONE, 0}};
        screen_ = OpenScreenTagList(nullptr, st);
        EXPECT_NE(screen_, nullptr);
        // SetRGB32 wants 32-bit colour values, so each 8-bit one is repeated over four bytes: 0xE0
        // becomes 0xE0E0E0E0, and 0xFF reaches the full 0xFFFFFFFF.
        for (ULONG i = 0; i < 16; ++i)
            SetRGB32(&screen_->ViewPort, i, ((kScreenColours[i] >> 16) & 255) * 0x01010101u,
                     ((kScreenColours[i] >> 8) & 255) * 0x01010101u, (kScreenColours[i] & 255) * 0x01010101u);
        return screen_;
    }
    struct Screen *TrueColour() {
        pub_ = LockPubScreen(nullptr);   // the Workbench: 24-bit
        EXPECT_NE(pub_, nullptr);
        return pub_;
    }
    // Pens 0..15 nobody holds.
    static int FreePens(struct ColorMap *cm) {
        // Asking for a pen exclusively fails when it has a holder of either kind. PEN_NO_SETCOLOR
        // keeps the probe from turning the pen black, and a pen obtained is released at once, so
        // counting leaves the colour map as it was.
        int n = 0;
        for (LONG i = 0; i < 16; ++i)
            if (ObtainPen(cm, i, 0, 0, 0, PEN_EXCLUSIVE | PEN_NO_SETCOLOR) == i) {
                ++n;
                ReleasePen(cm, i);
            }
        return n;
    }
    // Picks the pen with the smallest sum of squared channel differences. 0xC08040 is 16, 32 and
    // 16 away from pen 7 (0xB06030), so 256 + 1024 + 256 = 1536, against 8192 for the grey pen 5.
    static ULONG Nearest(uint32_t rgb) {
        ULONG best = 0;
        // Above the largest possible distance, 3 * 255 * 255 = 195075, so pen 0 replaces it on the
        // first turn.
        int bd = 1 << 30;
        for (ULONG i = 0; i < 16; ++i) {
            int d = 0;
            for (int s = 0; s <= 16; s += 8) {
                const int e = int((rgb >> s) & 255) - int((kScreenColours[i] >> s) & 255);
                d += e * e;
            }
            // The strict comparison lets the lower pen win a tie. 0x202020 is 3072 away from both
            // pen 0 (black) and pen 6 (0x404040), so pen 0 is expected and the remapping has to
            // settle the tie the same way.
            if (d < bd) bd = d, best = i;
        }
        return best;
    }
    struct Screen *screen_ = nullptr, *pub_ = nullptr;
};

TEST_F(Remap, TrueColourScreenGetsThePicturesColours) {
    struct Screen *s = TrueColour();
    Object *o = Make(Source::File, sixPng(), true, s);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(Layout(o));
    auto *bm = reinterpret_cast<struct BitMap *>(Get(o, PDTA_DestBitMap));
    ASSERT_NE(bm, nullptr);
    EXPECT_NE(GetCyberMapAttr(bm, CYBRMATTR_ISCYBERGFX), 0u);   // a chunky friend of the screen
    EXPECT_EQ(GetBitMapAttr(bm, BMA_WIDTH), 3u);
    EXPECT_EQ(GetBitMapAttr(bm, BMA_HEIGHT), 2u);
    EXPECT_EQ(Get(o, PDTA_BitMap), 0u);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    // kSix holds colour only, so the top byte of the pixel read is masked off before comparing.
    for (LONG i = 0; i < 6; ++i) EXPECT_EQ(ReadRGBPixel(&rp, i % 3, i / 3) & 0xFFFFFF, kSix[size_t(i)]) << i;
    DeinitRastPort(&rp);
    DisposeDTObject(o);
}

TEST_F(Remap, FourPlaneScreenGetsTheNearestPensAndThemBack) {
    struct Screen *s = FourPlanes();
    struct ColorMap *cm = s->ViewPort.ColorMap;
    // None of the six colours has grey pen 5 as its nearest, so this hold does not disturb the
    // picture, and the pen counts as taken throughout the test.
    ULONG held = ULONG(ObtainPen(cm, 5, 0x80808080, 0x80808080, 0x80808080, PEN_NO_SETCOLOR));   // someone else's
    ASSERT_EQ(held, 5u);
    // Counted after pen 5 is taken and before the object exists, so that later differences come
    // from the object alone.
    const int before = FreePens(cm);
    Object *o = Make(Source::Memory, sixPng(), true, s);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(Layout(o));
    auto *bm = reinterpret_cast<struct BitMap *>(Get(o, PDTA_DestBitMap));
    ASSERT_NE(bm, nullptr);
    EXPECT_NE(GetBitMapAttr(bm, BMA_FLAGS) & BMF_STANDARD, 0u);
    EXPECT_EQ(GetBitMapAttr(bm, BMA_DEPTH), 4u);
    // A set, because pixels may share a pen and FreePens counts pens, not pixels. With this
    // palette the six colours go to pens 2, 3, 4, 1, 0 and 7, so six fewer are free while the
    // object lives.
    std::set<ULONG> pens;
    const std::vector<uint8_t> v = Values(bm, 3, 2);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i], Nearest(kSix[i])) << i;
        EXPECT_EQ(cm->ColorTable[v[i]] & 0xFFFFFF, kScreenColours[Nearest(kSix[i])]) << "the palette stays";
        pens.insert(v[i]);
    }
    EXPECT_EQ(FreePens(cm), before - int(pens.size()));   // each pen used is held (none was held before)
    DisposeDTObject(o);
    EXPECT_EQ(FreePens(cm), before);   // given back
    // Released only after the last count, since the baseline was taken with this pen held.
    ReleasePen(cm, 5);
}

TEST_F(Remap, HamAndHalfBrightAreDecodedBeforeRemapping) {
    dtw::IlbmSpec s;
    s.width = 4, s.height = 1, s.planes = 6, s.camg = 0x80;   // extra half-bright
    s.palette.assign(32, 0);
    s.palette[3] = 0xF0A060;
    // In this mode the values from 32 up mean entry value - 32 at half brightness, so 35 is entry
    // 3 halved: 0xF0A060 becomes 0x785030.
    s.values = {3, 35, 3, 35};
    Object *o = Make(Source::Memory, dtw::Ilbm(s), true, TrueColour());
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(Layout(o));
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = reinterpret_cast<struct BitMap *>(Get(o, PDTA_DestBitMap));
    ASSERT_NE(rp.BitMap, nullptr);
    EXPECT_EQ(ReadRGBPixel(&rp, 0, 0) & 0xFFFFFF, 0xF0A060u);
    EXPECT_EQ(ReadRGBPixel(&rp, 1, 0) & 0xFFFFFF, 0x785030u);   // the half-bright copy
    DeinitRastPort(&rp);
    DisposeDTObject(o);

    s.camg = 0x800;   // HAM6: colour 3, then blue 15, red 0, green 8
    s.palette.assign(16, 0);
    s.palette[3] = 0x102030;
    // The upper two of the six bits choose what happens: 0 loads a palette entry, while 1, 2 and 3
    // replace blue, red or green and keep the other two channels of the pixel to the left. The
    // four data bits are repeated to make a byte, so 15 gives 0xFF and 8 gives 0x88.
    s.values = {3, 0x10 | 15, 0x20 | 0, 0x30 | 8};
    o = Make(Source::Memory, dtw::Ilbm(s), true, TrueColour());
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(Layout(o));
    InitRastPort(&rp);
    rp.BitMap = reinterpret_cast<struct BitMap *>(Get(o, PDTA_DestBitMap));
    const ULONG want[4] = {0x102030, 0x1020FF, 0x0020FF, 0x0088FF};
    for (LONG x = 0; x < 4; ++x) EXPECT_EQ(ReadRGBPixel(&rp, x, 0) & 0xFFFFFF, want[x]) << x;
    DeinitRastPort(&rp);
    DisposeDTObject(o);
}

// libjpeg reads a JPEG file back.
struct Read {
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> rgb;
    // Set only after the last row is decoded, so a file that is missing or broken gives an empty
    // result with this still false.
    bool ok = false;
};
// mgr has to stay the first member: libjpeg hands the error handler a pointer to it, which is cast
// back to JErr to reach jump.
struct JErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
Read readJpeg(const std::string &hostPath) {
    Read r;
    FILE *f = std::fopen(hostPath.c_str(), "rb");
    if (!f) return r;
    std::vector<uint8_t> bytes;
    // An int, so that a data byte of 0xFF stays distinct from EOF.
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
    std::fclose(f);
    jpeg_decompress_struct c;
    JErr err;
    c.err = jpeg_std_error(&err.mgr);
    // The standard error_exit ends the process, and a replacement must not return to libjpeg, so
    // this one jumps to the setjmp below.
    err.mgr.error_exit = [](j_common_ptr p) { std::longjmp(reinterpret_cast<JErr *>(p->err)->jump, 1); };
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&c);
        return Read{};
    }
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, bytes.data(), bytes.size());
    jpeg_read_header(&c, TRUE);
    // Reading the header chooses a default output format, so this comes after it, and before the
    // start, which fixes the format. The row buffer relies on three samples per pixel.
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    r.w = c.output_width, r.h = c.output_height;
    std::vector<JSAMPLE> row(size_t(r.w) * 3);
    while (c.output_scanline < r.h) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&c, &p, 1);
        // Packed as 0xFFRRGGBB, the same form as the colours the tolerance test builds.
        for (uint32_t x = 0; x < r.w; ++x) r.rgb.push_back(0xFF000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2]);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    r.ok = true;
    return r;
}

class JpegWriting : public DtFixture {
protected:
    // The PDF path's conversion: the source's rows as ARGB into an empty JPEG object, written to a file.
    bool Convert(Object *src, const std::string &target) {
        struct TagItem jt[] = {{DTA_SourceType, DTST_RAM}, {DTA_BaseName, IPTR("jpeg")}, {PDTA_DestMode, PMODE_V43},
                               {TAG_DONE, 0}};
        Object *jpeg = NewDTObjectA(nullptr, jt);
        if (!jpeg) return false;
        // A file handle of 0 turns the write into a question, asked here before the object has a
        // size or pixels.
        struct dtWrite ask = {DTM_WRITE, nullptr, 0, DTWM_RAW, nullptr};
        EXPECT_EQ(DoDTMethodA(jpeg, nullptr, nullptr, reinterpret_cast<Msg>(&ask)), IPTR(TRUE));   // it can be written
        auto *srcHead = reinterpret_cast<const struct BitMapHeader *>(Get(src, PDTA_BitMapHeader));
        auto *head = reinterpret_cast<struct BitMapHeader *>(Get(jpeg, PDTA_BitMapHeader));
        // The size is written through the pointer the object returned, and before the first row,
        // because an object without a size refuses pixels.
        head->bmh_Width = srcHead->bmh_Width;
        head->bmh_Height = srcHead->bmh_Height;
        head->bmh_Depth = 24;
        head->bmh_PageWidth = 320;
        head->bmh_PageHeight = 240;
        const uint32_t w = srcHead->bmh_Width;
        std::vector<UBYTE> row(size_t(w) * 4);
        bool ok = true;
        for (uint32_t y = 0; ok && y < srcHead->bmh_Height; ++y) {
            // One buffer carries one row at a time: the read fills it and the write takes it. At
            // four bytes per pixel a row of 3 pixels is 12 bytes. The first refused call ends the
            // loop.
            struct pdtBlitPixelArray rd = {PDTM_READPIXELARRAY, row.data(), PBPAFMT_ARGB, w * 4, 0, y, w, 1};
            struct pdtBlitPixelArray wr = {PDTM_WRITEPIXELARRAY, row.data(), PBPAFMT_ARGB, w * 4, 0, y, w, 1};
            ok = DoDTMethodA(src, nullptr, nullptr, reinterpret_cast<Msg>(&rd)) &&
                 DoDTMethodA(jpeg, nullptr, nullptr, reinterpret_cast<Msg>(&wr));
        }
        // The file is opened even if a row was refused. The write is then skipped, and the handle
        // is still closed.
        BPTR fh = Open(target.c_str(), MODE_NEWFILE);
        struct dtWrite write = {DTM_WRITE, nullptr, fh, DTWM_RAW, nullptr};
        ok = ok && fh && DoDTMethodA(jpeg, nullptr, nullptr, reinterpret_cast<Msg>(&write));
        if (fh) Close(fh);
        DisposeDTObject(jpeg);
        return ok;
    }
};

// Only the size is checked, as steps between such different colours do not come through lossy
// coding closely.
TEST_F(JpegWriting, TheThreeByTwoPictureBecomesAJpegOfItsSize) {
    Object *src = Make(Source::File, sixPng());
    ASSERT_NE(src, nullptr);
    ASSERT_TRUE(Convert(src, "SYS:six.jpg"));
    DisposeDTObject(src);
    const Read r = readJpeg(HostPath("six.jpg"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.w, 3u);
    EXPECT_EQ(r.h, 2u);
}

TEST_F(JpegWriting, ColoursComeBackWithinTheCodecsTolerance) {
    std::vector<uint32_t> c;
    // Red climbs from 30 to 225, green falls from 220 to 82 and blue stays at 90, so no channel
    // spills into the next. Neighbours differ by 5 or 6 levels, which keeps the coding loss small.
    for (uint32_t y = 0; y < 24; ++y)
        for (uint32_t x = 0; x < 40; ++x) c.push_back(0xFF000000u | (30 + x * 5) << 16 | (220 - y * 6) << 8 | 90);
    dtw::PngSpec s{40, 24, PNG_COLOR_TYPE_RGB, 8};
    s.samples = c;
    Object *src = Make(Source::Memory, dtw::Png(s));
    ASSERT_NE(src, nullptr);
    ASSERT_TRUE(Convert(src, "SYS:smooth.jpg"));
    DisposeDTObject(src);
    const Read r = readJpeg(HostPath("smooth.jpg"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.w, 40u);
    ASSERT_EQ(r.h, 24u);
    for (size_t i = 0; i < c.size(); ++i) ASSERT_LE(ChannelDiff(r.rgb[i], c[i]), 8) << i;
    // and our own reader takes the file back
    Object *back = NewDTObjectA(const_cast<char *>("SYS:smooth.jpg"), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Get(back, DTA_NominalHoriz), 40u);
    DisposeDTObject(back);
}

TEST_F(JpegWriting, OnlyTheJpegObjectWritesAndOnlyWhatFits) {
    Object *src = Make(Source::Memory, sixPng());
    ASSERT_NE(src, nullptr);
    struct dtWrite ask = {DTM_WRITE, nullptr, 0, DTWM_RAW, nullptr};
    EXPECT_EQ(DoDTMethodA(src, nullptr, nullptr, reinterpret_cast<Msg>(&ask)), 0u);   // a read picture is not written
    UBYTE px[4] = {};
    // The same one-pixel request is refused by the read picture and by the jpeg object without a
    // size, then accepted once that object is 2 x 2.
    struct pdtBlitPixelArray wr = {PDTM_WRITEPIXELARRAY, px, PBPAFMT_ARGB, 4, 0, 0, 1, 1};
    EXPECT_EQ(DoDTMethodA(src, nullptr, nullptr, reinterpret_cast<Msg>(&wr)), 0u);
    struct pdtBlitPixelArray past = {PDTM_READPIXELARRAY, px, PBPAFMT_ARGB, 4, 3, 0, 1, 1};   // column 3 of 3
    EXPECT_EQ(DoDTMethodA(src, nullptr, nullptr, reinterpret_cast<Msg>(&past)), 0u);
    DisposeDTObject(src);

    struct TagItem jt[] = {{DTA_SourceType, DTST_RAM}, {DTA_BaseName, IPTR("jpeg")}, {TAG_DONE, 0}};
    Object *jpeg = NewDTObjectA(nullptr, jt);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(DoDTMethodA(jpeg, nullptr, nullptr, reinterpret_cast<Msg>(&wr)), 0u);   // no size yet
    struct BitMapHeader h = {};
    h.bmh_Width = 2, h.bmh_Height = 2, h.bmh_Depth = 24;
    // Here the size arrives by tag, where Convert fills in the object's header directly. Either
    // way has to open the object for pixels.
    const struct TagItem set[] = {{PDTA_BitMapHeader, IPTR(&h)}, {TAG_DONE, 0}};
    EXPECT_EQ(SetDTAttrsA(jpeg, nullptr, nullptr, set), 1u);
    EXPECT_EQ(DoDTMethodA(jpeg, nullptr, nullptr, reinterpret_cast<Msg>(&wr)), IPTR(TRUE));
    struct pdtBlitPixelArray over = {PDTM_WRITEPIXELARRAY, px, PBPAFMT_ARGB, 4, 0, 2, 1, 1};   // row 2 of 2
    EXPECT_EQ(DoDTMethodA(jpeg, nullptr, nullptr, reinterpret_cast<Msg>(&over)), 0u);
    DisposeDTObject(jpeg);
    // Only the name differs from the tags that worked above, so the refusal depends on it.
    struct TagItem other[] = {{DTA_SourceType, DTST_RAM}, {DTA_BaseName, IPTR("png")}, {TAG_DONE, 0}};
    EXPECT_EQ(NewDTObjectA(nullptr, other), nullptr);
}

TEST_F(JpegWriting, TypesAreNamedByContent) {
    struct Case {
        dtw::Bytes bytes;
        const char *name;
    } cases[] = {{sixPng(), "png"},
                 {dtw::Jpeg(8, 8, std::vector<uint32_t>(64, 0), 3), "jpeg"},
                 {dtw::Gif({2, 2, {0, 0xFFFFFF}, {0, 1, 1, 0}}), "gif"},
                 {dtw::Pnm(4, 8, 1, 1, std::vector<uint32_t>(8, 1)), "pnm"}};
    for (const Case &c : cases) {
        const std::string path = Put("no-suffix.png.txt", c.bytes);   // the name says nothing
        BPTR lock = Lock(path.c_str(), ACCESS_READ);
        ASSERT_NE(lock, BPTR(0));
        // Three routes have to agree on the name: a lock on the file, the bytes in memory, and a
        // finished object.
        struct DataType *dt = ObtainDataTypeA(DTST_FILE, reinterpret_cast<APTR>(lock), nullptr);
        ASSERT_NE(dt, nullptr) << c.name;
        EXPECT_STREQ(dt->dtn_Header->dth_Name, c.name);
        EXPECT_EQ(dt->dtn_Header->dth_GroupID, GID_PICTURE);
        ReleaseDataType(dt);
        UnLock(lock);
        const struct TagItem mem[] = {{DTA_SourceAddress, IPTR(c.bytes.data())}, {DTA_SourceSize, IPTR(c.bytes.size())}, {TAG_DONE, 0}};
        dt = ObtainDataTypeA(DTST_MEMORY, nullptr, mem);
        ASSERT_NE(dt, nullptr);
        EXPECT_STREQ(dt->dtn_Header->dth_Name, c.name);
        ReleaseDataType(dt);
        Object *o = Make(Source::Memory, c.bytes);
        ASSERT_NE(o, nullptr);
        // This one belongs to the object, so it is not released here and is read before the object
        // goes.
        auto *t = reinterpret_cast<struct DataType *>(Get(o, DTA_DataType));
        EXPECT_STREQ(t->dtn_Header->dth_Name, c.name);
        DisposeDTObject(o);
    }
    // Asks for version 39 or newer and expects 45, at the same base the tests already use.
    // CloseLibrary balances this extra open.
    struct Library *lib = OpenLibrary("datatypes.library", 39);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->lib_Version, 45);
    EXPECT_EQ(lib, DataTypesBase);
    CloseLibrary(lib);
}

} // namespace
