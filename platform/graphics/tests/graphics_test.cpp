// graphics beyond the drawing table: bitmaps, pens and colours, text, regions, scrolling, scaling, the display
// database and the base.
#include "plat/cybergraphics.h"
#include "plat/graphics.h"
#include "plat/library.h"

#include "testkit/fixture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Adds nothing to the shared fixture; it only gives the tests below a common suite name.
class Graphics : public rt_test::SysrootFixture {};

// Makes a cleared true-colour bitmap that stands in for a screen. The pixel format travels inside
// the flags word, which is why BMF_SPECIALFMT goes with it. The caller owns the result and must
// pass it to FreeBitMap.
BitMap *xrgb(ULONG w, ULONG h) { return AllocBitMap(w, h, 24, BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888), nullptr); }

// Reads through a RastPort of its own, so the pens and modes of the RastPort under test play no
// part in the answer. The result compares directly with 0xRRGGBB constants.
ULONG pixelRgb(BitMap *bm, int x, int y) {
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    return ReadRGBPixel(&rp, x, y);
}

TEST_F(Graphics, AllocBitMapKindsAndAttributes) {
    // Neither a friend nor BMF_SPECIALFMT is given, so this must come out planar. Depth 12 is
    // chosen to exceed the eight plane pointers the structure declares.
    BitMap *deep = AllocBitMap(100, 10, 12, BMF_CLEAR, nullptr);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(GetBitMapAttr(deep, BMA_WIDTH), 100u);
    EXPECT_EQ(GetBitMapAttr(deep, BMA_HEIGHT), 10u);
    EXPECT_EQ(GetBitMapAttr(deep, BMA_DEPTH), 12u);
    EXPECT_TRUE(GetBitMapAttr(deep, BMA_FLAGS) & BMF_STANDARD);
    // Rows are padded to whole 16-bit words: 100 pixels need 7 words, which is 112 bits or 14
    // bytes.
    EXPECT_EQ(deep->BytesPerRow, 14);
    // Plane pointers continue past Planes[7] and are distinct, cleared planes.
    const PLANEPTR *planes = reinterpret_cast<const PLANEPTR *>(reinterpret_cast<const char *>(deep) + offsetof(BitMap, Planes));
    std::set<PLANEPTR> distinct(planes, planes + 12);
    EXPECT_EQ(distinct.size(), 12u);
    // A plane is 14 bytes by 10 rows, hence the 140 bytes looked at.
    for (int p = 0; p < 12; ++p)
        for (int i = 0; i < 140; ++i) ASSERT_EQ(planes[p][i], 0);
    EXPECT_EQ(GetCyberMapAttr(deep, CYBRMATTR_ISCYBERGFX), 0u);

    BitMap *screen = xrgb(64, 32);
    ASSERT_NE(screen, nullptr);
    // Depth 8 is asked for, but the chunky friend decides the layout, so the checks below expect
    // 24 bits and no BMF_STANDARD.
    BitMap *buffer = AllocBitMap(50, 5, 8, BMF_CLEAR, screen);   // a friend's native layout
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(GetBitMapAttr(buffer, BMA_DEPTH), 24u);
    EXPECT_EQ(GetBitMapAttr(buffer, BMA_WIDTH), 50u);
    EXPECT_FALSE(GetBitMapAttr(buffer, BMA_FLAGS) & BMF_STANDARD);
    EXPECT_NE(GetCyberMapAttr(buffer, CYBRMATTR_ISCYBERGFX), 0u);
    // A structure copy of a chunky bitmap (as a screen record holds) is the same bitmap, as friend and target.
    BitMap copy = *screen;
    EXPECT_NE(GetCyberMapAttr(&copy, CYBRMATTR_ISCYBERGFX), 0u);
    EXPECT_EQ(GetBitMapAttr(&copy, BMA_WIDTH), 64u);
    BitMap *viaCopy = AllocBitMap(8, 8, 8, BMF_CLEAR, &copy);
    EXPECT_EQ(GetBitMapAttr(viaCopy, BMA_DEPTH), 24u);
    FreeBitMap(viaCopy);
    FreeBitMap(&copy);   // not ours: left alone
    // Freeing the copy must not have taken the original's registration with it: screen is still in
    // use here and is freed further down.
    EXPECT_NE(GetCyberMapAttr(screen, CYBRMATTR_ISCYBERGFX), 0u);
    // BMF_STANDARD outranks the friend: the same call shape now yields a planar bitmap, and the
    // depth of 3 is kept as asked.
    BitMap *standard = AllocBitMap(50, 5, 3, BMF_CLEAR | BMF_STANDARD, screen);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(GetBitMapAttr(standard, BMA_DEPTH), 3u);
    EXPECT_TRUE(GetBitMapAttr(standard, BMA_FLAGS) & BMF_STANDARD);

    // Refused: depth 0, too deep, empty sizes.
    EXPECT_EQ(AllocBitMap(10, 10, 0, 0, nullptr), nullptr);
    EXPECT_EQ(AllocBitMap(10, 10, 33, 0, nullptr), nullptr);
    EXPECT_EQ(AllocBitMap(0, 10, 1, 0, nullptr), nullptr);
    // This height is -1 when read as signed, and a size calculation with it could wrap round; the
    // call has to refuse it rather than return a small allocation.
    EXPECT_EQ(AllocBitMap(10, 0xFFFFFFFFu, 1, 0, nullptr), nullptr);
    FreeBitMap(standard);
    FreeBitMap(buffer);
    FreeBitMap(screen);
    FreeBitMap(deep);
    FreeBitMap(nullptr);
}

// What is known of a bitmap follows every change of it, on the thread that asked before and on another: a
// colour map set after a look-up, a record that a structure copy stood for freed, a program record that now
// holds another bitmap's pixels.
TEST_F(Graphics, BitMapAnswersFollowChanges) {
    BitMap *screen = xrgb(64, 32);
    ASSERT_NE(screen, nullptr);
    BitMap copy = *screen;
    // This look-up and the next come before the colour map is set on purpose. An answer remembered
    // here would show up as stale in the checks that follow.
    EXPECT_EQ(GetBitMapAttr(&copy, BMA_WIDTH), 64u);
    EXPECT_EQ(rt_BitMapColorMap(&copy), nullptr);
    ColorMap *cm = GetColorMap(4);
    ASSERT_NE(cm, nullptr);
    rt_SetBitMapColorMap(screen, cm);
    EXPECT_EQ(rt_BitMapColorMap(&copy), cm);
    ULONG onOther = 0;
    // A new thread has no earlier answer of its own to fall back on. The join comes before onOther
    // is read, so the two threads do not race on it.
    std::thread([&] { onOther = GetBitMapAttr(&copy, BMA_WIDTH); }).join();
    EXPECT_EQ(onOther, 64u);
    // From here copy still holds the old plane pointer and sizes, but the bitmap behind them is
    // gone. The queries below must answer from the record's own fields.
    FreeBitMap(screen);
    const ULONG plain = copy.BytesPerRow * 8u;   // a record the library does not know: its rows' bits
    std::thread([&] { onOther = GetBitMapAttr(&copy, BMA_WIDTH); }).join();
    EXPECT_EQ(onOther, plain);
    EXPECT_EQ(GetBitMapAttr(&copy, BMA_WIDTH), plain);
    EXPECT_EQ(rt_BitMapColorMap(&copy), nullptr);

    BitMap *other = xrgb(64, 32);
    ASSERT_NE(other, nullptr);
    // Taking over the pixel pointer of another bitmap of the same 64 by 32 size is enough for the
    // record to count as that bitmap, so the width is 64 again.
    copy.Planes[0] = other->Planes[0];
    EXPECT_EQ(GetBitMapAttr(&copy, BMA_WIDTH), 64u);
    copy.Rows = 31;   // no longer its size: not that bitmap
    EXPECT_EQ(GetBitMapAttr(&copy, BMA_WIDTH), plain);
    FreeBitMap(other);
    // The test owns the colour map throughout: freeing the screen it was set on did not free it.
    FreeColorMap(cm);
}

// A template row on an 8-plane bitmap (the text band's layout), against each pixel's pen worked out from the
// template's bit and the mode: every bit offset at both ends, spans within one 64-bit word and wider.
TEST_F(Graphics, TemplateRowsOnEightPlanesAtEveryOffset) {
    constexpr int kW = 160, kDepth = 8;
    // One row of 160 pixels is 20 bytes, so the eight planes take 160 bytes, laid one after
    // another.
    std::vector<UBYTE> store(kDepth * (kW / 8));
    BitMap bm;
    // InitBitMap fills in the geometry only; the plane pointers are the caller's to set, as the
    // next line does.
    InitBitMap(&bm, kDepth, kW, 1);
    for (int p = 0; p < kDepth; ++p) bm.Planes[p] = store.data() + p * (kW / 8);
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = &bm;
    // Twelve bytes give 96 template bits. The furthest read is offset 5 plus width 80, so bit 84
    // is the last one used.
    const UBYTE tmpl[12] = {0xB5, 0x3C, 0xE1, 0x07, 0xFF, 0x00, 0x9A, 0x65, 0xC3, 0x18, 0x7E, 0x81};
    // Bits count from the left, most significant first: 0xB5 is 10110101, so bit(0) is 1 and
    // bit(1) is 0.
    auto bit = [&](int i) { return (tmpl[i >> 3] >> (7 - (i & 7))) & 1; };
    // The old pen of a column: 11 at x 0, 48 at x 1. Since 37 is odd, no two of the 160 columns
    // share a value, so a pixel written to or kept from the wrong place shows.
    auto before = [](int x) { return UBYTE((x * 37 + 11) & 0xFF); };
    // Across the eight planes these two pens cover each pairing of bits: both set in planes 1 and
    // 6, fg alone in 3 and 4, bg alone in 0 and 7, neither in 2 and 5. Each way a plane can be
    // filled is thus met.
    const UBYTE fg = 0x5A, bg = 0xC3;
    // The widths sit on both sides of byte and 64-bit word edges. The furthest span ends before
    // column 95, so untouched pixels remain on the right to show an overrun.
    for (ULONG mode : {ULONG(JAM1), ULONG(JAM2), ULONG(COMPLEMENT), ULONG(JAM1 | INVERSVID), ULONG(JAM2 | INVERSVID)})
        for (int sx : {0, 5})
            for (int dx = 0; dx < 16; ++dx)
                for (int w : {1, 3, 8, 9, 31, 56, 57, 63, 64, 65, 80}) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << " sx " << sx << " dx " << dx << " w " << w);
                    SetDrMd(&rp, mode);
                    SetAPen(&rp, fg);
                    SetBPen(&rp, bg);
                    // Laying down the old pens changes both the drawing mode and APen, which is
                    // why they are set again before BltTemplate. BPen is left alone and keeps bg.
                    for (int x = 0; x < kW; ++x) {
                        SetAPen(&rp, before(x));
                        SetDrMd(&rp, JAM2);
                        WritePixel(&rp, x, 0);
                    }
                    SetDrMd(&rp, mode);
                    SetAPen(&rp, fg);
                    BltTemplate(tmpl, sx, 12, &rp, dx, 0, w, 1);
                    // The whole row is compared, not just the span, so stray writes on either side
                    // fail too.
                    for (int x = 0; x < kW; ++x) {
                        int want = before(x);
                        if (x >= dx && x < dx + w) {
                            // INVERSVID swaps the template's set and clear bits before the mode is
                            // applied.
                            const bool on = bit(sx + x - dx) != ((mode & INVERSVID) != 0);
                            // COMPLEMENT flips all eight planes and ignores both pens: at x 0 the
                            // old pen 0x0B becomes 0xF4 where the bit is on. It is tested before
                            // JAM2, and JAM1 is what remains.
                            if (mode & COMPLEMENT) want = on ? want ^ 0xFF : want;
                            else if (mode & JAM2) want = on ? fg : bg;
                            else want = on ? fg : want;
                        }
                        ASSERT_EQ(ReadPixel(&rp, x, 0), want) << "x " << x;
                    }
                }
}

TEST_F(Graphics, ProgramFilledBitmapsOfDepthZeroOrNoPlanesAreLeftAlone) {
    BitMap bm;
    std::memset(&bm, 0, sizeof(bm));
    InitBitMap(&bm, 0, 16, 4);
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = &bm;
    RectFill(&rp, 0, 0, 15, 3);   // depth 0: nothing to write
    // Negative sizes must end up as zero, not as huge unsigned ones.
    InitBitMap(&bm, 2, -5, -5);
    EXPECT_EQ(bm.BytesPerRow, 0);
    EXPECT_EQ(bm.Rows, 0);
    // Planes that are NULL are skipped; others are written.
    UBYTE plane1[2 * 4] = {};
    InitBitMap(&bm, 2, 16, 4);
    bm.Planes[0] = nullptr;
    bm.Planes[1] = plane1;
    SetAPen(&rp, 3);
    RectFill(&rp, 0, 0, 15, 3);
    for (UBYTE b : plane1) EXPECT_EQ(b, 0xFF);
    // Pen 3 was drawn, but plane 0 is missing and counts as 0 on reading, which leaves the value
    // of plane 1: 2.
    EXPECT_EQ(ReadPixel(&rp, 0, 0), 2);
    // Column 16 is one past the last, and a read outside the bitmap gives -1.
    EXPECT_EQ(ReadPixel(&rp, 16, 0), -1);
}

TEST_F(Graphics, SetAPenReturnsToPenModeAfterRgbDrawing) {
    BitMap *bm = xrgb(8, 4);
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    SetDrMd(&rp, JAM1);
    // With pen mode off, lines and fills use the RGB foreground instead of APen.
    const TagItem red[] = {{RPTAG_FgColor, 0xFF0000}, {RPTAG_PenMode, FALSE}, {TAG_DONE, 0}};
    SetRPAttrsA(&rp, red);
    Move(&rp, 0, 0);
    Draw(&rp, 7, 0);
    EXPECT_EQ(pixelRgb(bm, 3, 0), 0xFF0000u);
    SetAPen(&rp, 2);   // pen 2 of the default colours is white
    RectFill(&rp, 0, 1, 7, 1);
    EXPECT_EQ(pixelRgb(bm, 3, 1), 0xFFFFFFu);
    // GetRPAttrsA writes each answer through the pointer held in the tag's data, so the variables
    // must be as wide as IPTR.
    IPTR mode = 0, fg = 0;
    const TagItem get[] = {{RPTAG_PenMode, reinterpret_cast<IPTR>(&mode)}, {RPTAG_FgColor, reinterpret_cast<IPTR>(&fg)}, {TAG_DONE, 0}};
    GetRPAttrsA(&rp, get);
    EXPECT_EQ(mode, static_cast<IPTR>(TRUE));
    // Going back to pens changes the mode but does not forget the RGB foreground set earlier.
    EXPECT_EQ(fg, 0xFF0000u);
    // Pens follow the bitmap's colour map: a friend bitmap shares the screen's colours.
    ColorMap *cm = GetColorMap(16);
    // This map is deliberately not attached to the bitmap. Pen 5 gets a colour that is easy to
    // recognise, so the check below can tell that it was not used.
    SetRGB32CM(cm, 5, 0x10000000, 0x20000000, 0x30000000);
    RastPort prp = rp;
    SetAPen(&prp, 5);
    RectFill(&prp, 0, 2, 7, 2);
    EXPECT_NE(pixelRgb(bm, 0, 2), 0x102030u);   // no colour map: the default colours
    FreeColorMap(cm);
    FreeBitMap(bm);
}

TEST_F(Graphics, JamModesOnTemplatesAndWriteMask) {
    UBYTE p0[2 * 2] = {}, p1[2 * 2] = {};
    BitMap bm;
    InitBitMap(&bm, 2, 16, 2);
    bm.Planes[0] = p0;
    bm.Planes[1] = p1;
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = &bm;
    // The left four of the eight pixels are set.
    static const UBYTE t[] = {0xF0};
    SetAPen(&rp, 3);
    SetBPen(&rp, 2);
    SetDrMd(&rp, JAM2);
    BltTemplate(t, 0, 1, &rp, 0, 0, 8, 1);
    EXPECT_EQ(p0[0], 0xF0);   // set bits pen 3, clear bits pen 2 (plane 1 only)
    EXPECT_EQ(p1[0], 0xFF);
    SetDrMd(&rp, JAM1 | INVERSVID);
    SetAPen(&rp, 1);
    BltTemplate(t, 0, 1, &rp, 0, 1, 8, 1);
    // Index 2 is the first byte of row 1, since a row takes two bytes. 0xF0 inverted gives 0x0F.
    EXPECT_EQ(p0[2], 0x0F);   // inverse: the clear bits in APen
    SetDrMd(&rp, JAM1);
    // Bit n of the mask enables plane n, so 0x2 lets only plane 1 be written.
    SetWriteMask(&rp, 0x2);
    SetAPen(&rp, 3);
    RectFill(&rp, 8, 0, 15, 0);
    EXPECT_EQ(p0[1], 0x00);   // plane 0 protected by the mask
    EXPECT_EQ(p1[1], 0xFF);
}

TEST_F(Graphics, PatternsMasksPolyDrawAndClear) {
    BitMap *bm = AllocBitMap(16, 4, 2, BMF_CLEAR, nullptr);
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    SetAPen(&rp, 1);
    SetBPen(&rp, 2);
    SetDrMd(&rp, JAM2);
    // An area pattern of two rows through a mask that lets the left half through.
    static const UWORD pat[2] = {0xF0F0, 0x0F0F};
    // The size is given as a power of two: 1 means two rows.
    SetAfPt(&rp, pat, 1);
    static const UBYTE mask[4 * 2] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    BltPattern(&rp, mask, 0, 0, 15, 3, 2);
    for (int x = 0; x < 16; ++x) {
        // Row 0 has pattern 0xF0F0, so columns 0 to 3 take APen 1 and columns 4 to 7 take BPen 2
        // through JAM2. Row 1 is the reverse, and columns 8 onwards stay 0 because the mask blocks
        // them.
        EXPECT_EQ(ReadPixel(&rp, x, 0), x >= 8 ? 0 : (x < 4 ? 1 : 2)) << x;
        EXPECT_EQ(ReadPixel(&rp, x, 1), x >= 8 ? 0 : (x < 4 ? 2 : 1)) << x;
    }
    SetAfPt(&rp, nullptr, 0);
    SetRast(&rp, 0);
    // The x, y pairs run from the current position at 0, 0 round a box 6 wide and 4 high, back to
    // the start.
    const WORD box[] = {5, 0, 5, 3, 0, 3, 0, 0};
    Move(&rp, 0, 0);
    PolyDraw(&rp, 4, box);
    int lit = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) lit += ReadPixel(&rp, x, y) != 0;
    // The top and bottom rows have 6 pixels, the two rows between have 2, which makes 16. More
    // would mean a filled box, fewer a gap.
    EXPECT_EQ(lit, 6 * 2 + 2 * 2);
    IPTR maxPen = 0;
    Rectangle bounds{};
    const TagItem get[] = {{RPTAG_MaxPen, reinterpret_cast<IPTR>(&maxPen)},
                           {RPTAG_DrawBounds, reinterpret_cast<IPTR>(&bounds)}, {TAG_DONE, 0}};
    GetRPAttrsA(&rp, get);
    // MaxPen is the number of pens, not the highest one: 4 for two planes.
    EXPECT_EQ(maxPen, 4u);
    EXPECT_EQ(bounds.MaxX, 15);
    EXPECT_EQ(bounds.MaxY, 3);
    UBYTE mem[3 * 4];
    std::memset(mem, 0xEE, sizeof(mem));
    // With BLTCLEAR_ROWS the size packs rows in the high word and bytes per row in the low word,
    // so 2 times 4 clears bytes 0 to 7.
    BltClear(mem, (2u << 16) | 4, BLTCLEAR_ROWS);
    EXPECT_EQ(mem[7], 0);
    EXPECT_EQ(mem[8], 0xEE);
    // Without that flag the same argument is a plain byte count.
    BltClear(mem, 9, 0);
    EXPECT_EQ(mem[8], 0);
    EXPECT_EQ(mem[9], 0xEE);
    FreeBitMap(bm);
}

TEST_F(Graphics, MintermsOnPlanarAndChunky) {
    // Source 1100 and destination 1010 put each pairing of source and destination bits in one
    // plane. The result is therefore the minterm's high nibble: 0x60 keeps the planes where the
    // two differ, giving 0110 or 6.
    struct Case {
        ULONG mt;
        ULONG want;   // for source 0b1100, destination 0b1010, 4 planes / LUT8 values
    } cases[] = {{0xC0, 0xC}, {0x30, 0x3}, {0x50, 0x5}, {0x60, 0x6}, {0x80, 0x8}, {0xE0, 0xE}, {0x00, 0x0}, {0xF0, 0xF}};
    for (const Case &k : cases) {
        for (bool chunky : {false, true}) {
            BitMap *src = chunky ? AllocBitMap(16, 1, 8, BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_LUT8), nullptr)
                                 : AllocBitMap(16, 1, 4, BMF_CLEAR, nullptr);
            BitMap *dst = chunky ? AllocBitMap(16, 1, 8, BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_LUT8), nullptr)
                                 : AllocBitMap(16, 1, 4, BMF_CLEAR, nullptr);
            RastPort s, d;
            InitRastPort(&s);
            InitRastPort(&d);
            s.BitMap = src;
            d.BitMap = dst;
            SetAPen(&s, 0xC);
            RectFill(&s, 0, 0, 15, 0);
            SetAPen(&d, 0xA);
            RectFill(&d, 0, 0, 15, 0);
            // Nine pixels land on columns 3 to 11, off any byte edge. Columns 2 and 12 are checked
            // afterwards for spill.
            BltBitMap(src, 0, 0, dst, 3, 0, 9, 1, k.mt, 0xF, nullptr);
            EXPECT_EQ(ReadPixel(&d, 2, 0), 0xA) << k.mt << chunky;
            EXPECT_EQ(ReadPixel(&d, 3, 0) & 0xF, static_cast<LONG>(k.want)) << std::hex << k.mt << chunky;
            EXPECT_EQ(ReadPixel(&d, 11, 0) & 0xF, static_cast<LONG>(k.want)) << std::hex << k.mt << chunky;
            EXPECT_EQ(ReadPixel(&d, 12, 0), 0xA) << k.mt << chunky;
            FreeBitMap(src);
            FreeBitMap(dst);
        }
    }
    // The plane mask keeps unselected planes.
    BitMap *src = AllocBitMap(8, 1, 4, BMF_CLEAR, nullptr), *dst = AllocBitMap(8, 1, 4, BMF_CLEAR, nullptr);
    RastPort s;
    InitRastPort(&s);
    s.BitMap = src;
    SetAPen(&s, 0xF);
    RectFill(&s, 0, 0, 7, 0);
    // Mask 0x5 selects planes 0 and 2. Copying 1111 onto a clear destination must therefore read
    // back as 0101.
    BltBitMap(src, 0, 0, dst, 0, 0, 8, 1, 0xC0, 0x5, nullptr);
    s.BitMap = dst;
    EXPECT_EQ(ReadPixel(&s, 4, 0), 0x5);
    FreeBitMap(src);
    FreeBitMap(dst);
}

TEST_F(Graphics, PlanarToChunkyBlitMapsPensThroughTheDestinationColours) {
    ColorMap *cm = GetColorMap(8);
    SetRGB32CM(cm, 3, 0x11111111, 0x22222222, 0x33333333);
    BitMap *screen = xrgb(16, 4);
    rt_SetBitMapColorMap(screen, cm);
    BitMap *band = AllocBitMap(16, 4, 8, BMF_CLEAR, screen);   // a friend carries the screen's colours
    EXPECT_EQ(rt_BitMapColorMap(band), cm);
    BitMap *planar = AllocBitMap(16, 4, 2, BMF_CLEAR, nullptr);
    RastPort pp;
    InitRastPort(&pp);
    pp.BitMap = planar;
    SetAPen(&pp, 3);
    // Pen 3 fills columns 0 to 3 of the planar source; the rest stays pen 0.
    RectFill(&pp, 0, 0, 3, 3);
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = band;
    // Source columns 0 to 7 go to 2 to 9, so pen 3 ends at column 5 and pen 0 starts at column 6,
    // the two sides checked below.
    BltBitMapRastPort(planar, 0, 0, &rp, 2, 0, 8, 4, 0xC0);
    EXPECT_EQ(pixelRgb(band, 2, 1), 0x112233u);
    EXPECT_EQ(pixelRgb(band, 5, 1), 0x112233u);
    EXPECT_EQ(pixelRgb(band, 6, 1), cm->ColorTable[0]);
    SetAPen(&rp, 3);   // and pens on the band are the screen's colours
    WritePixel(&rp, 15, 3);
    EXPECT_EQ(pixelRgb(band, 15, 3), 0x112233u);
    // Reading gives the pen number 3 again, although the pixel itself shows as 0x112233.
    EXPECT_EQ(ReadPixel(&rp, 15, 3), 3);
    FreeBitMap(planar);
    FreeBitMap(band);
    FreeBitMap(screen);
    // The map goes last, after both bitmaps that refer to it.
    FreeColorMap(cm);
}

// A 3-glyph font: 'A' 3 px wide, 'B' 2 px, the fallback glyph 1 px; 4 rows, baseline 2.
struct TinyFont {
    // One byte per row. The first is 11101000: 'A' shows 111, 'B' shows 01 and the fallback is
    // blank there. The fourth row is empty for all three glyphs.
    UBYTE data[4] = {0xE8, 0xA8, 0xEC, 0x00};   // A = bits 0..2, B = bits 3..4, fallback = bit 5
    // The bit offset of a glyph is in the high word and its width in the low word. The last entry
    // serves characters outside 'A' to 'B', such as '?'.
    ULONG loc[3] = {(0u << 16) | 3, (3u << 16) | 2, (5u << 16) | 1};
    WORD space[3] = {4, 3, 2};
    WORD kern[3] = {0, 1, 0};
    char name[16] = "tiny.font";
    // The font points into the arrays of the same object, so a TinyFont must not be copied or
    // moved, and it has to outlive any use of tf.
    TextFont tf{};
    TinyFont() {
        tf.tf_Message.mn_Node.ln_Name = name;
        tf.tf_YSize = 4;
        tf.tf_XSize = 4;
        tf.tf_Baseline = 2;
        tf.tf_LoChar = 'A';
        tf.tf_HiChar = 'B';
        tf.tf_CharData = data;
        tf.tf_Modulo = 1;
        tf.tf_CharLoc = loc;
        tf.tf_CharSpace = space;
        tf.tf_CharKern = kern;
        tf.tf_Flags = FPF_PROPORTIONAL;
    }
};

TEST_F(Graphics, FontListOpenCloseAndProvider) {
    TinyFont f;
    AddFont(&f.tf);
    AddFont(&f.tf);   // twice: still one entry
    // The case differs from the stored name on purpose: the match must ignore it.
    char name[] = "TINY.font";
    FontAttr ta{name, 4, FS_NORMAL, 0};
    EXPECT_EQ(OpenFont(&ta), &f.tf);
    EXPECT_EQ(f.tf.tf_Accessors, 1);
    ta.ta_YSize = 9;   // no such size: the nearest of the same name
    EXPECT_EQ(OpenFont(&ta), &f.tf);
    // Two opens succeeded, so two closes are needed to bring the accessor count back to 0.
    CloseFont(&f.tf);
    CloseFont(&f.tf);
    EXPECT_EQ(f.tf.tf_Accessors, 0);

    // Static because the provider passed below is a lambda without captures and cannot reach local
    // variables.
    static TinyFont *provided = nullptr;
    static int calls = 0;
    TinyFont g;
    provided = &g;
    calls = 0;
    rt_SetFontProvider([](const FontAttr *a) -> TextFont * {
        ++calls;
        if (std::string(a->ta_Name) != "topaz.font") return nullptr;
        // The provider counts the opening itself before it hands the font out.
        ++provided->tf.tf_Accessors;
        return &provided->tf;
    });
    char topaz[] = "topaz.font", none[] = "none.font";
    FontAttr t8{topaz, 8, 0, 0}, tn{none, 8, 0, 0};
    EXPECT_EQ(OpenFont(&t8), &g.tf);
    EXPECT_EQ(OpenFont(&tn), nullptr);
    // One hit and one miss. This is checked before InitRastPort, which may ask the provider again.
    EXPECT_EQ(calls, 2);
    // InitRastPort takes topaz 8 from the provider as the default font.
    RastPort rp;
    InitRastPort(&rp);
    EXPECT_EQ(rp.Font, &g.tf);
    EXPECT_EQ(rt_DefaultFont(), &g.tf);
    // Removed while g is still alive, because the provider reaches g through a pointer.
    rt_SetFontProvider(nullptr);
    RemFont(&f.tf);
    ta.ta_YSize = 4;
    // The size is the exact one again, so failure here can come only from the font having left the
    // list.
    EXPECT_EQ(OpenFont(&ta), nullptr);
    EXPECT_TRUE(f.tf.tf_Flags & FPF_REMOVED);
}

TEST_F(Graphics, TextDrawsGlyphsAtTheBaselineAndMeasures) {
    TinyFont f;
    UBYTE plane[2 * 6] = {};
    BitMap bm;
    InitBitMap(&bm, 1, 16, 6);
    bm.Planes[0] = plane;
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = &bm;
    SetFont(&rp, &f.tf);
    EXPECT_EQ(rp.TxBaseline, 2);
    SetDrMd(&rp, JAM1);
    SetAPen(&rp, 1);
    Move(&rp, 1, 3);   // baseline row 3: the glyph's top row is row 1
    Text(&rp, "AB?", 3);
    // The expected position is the start plus the three spacings, 10 in all. The kern of 'B'
    // shifts its glyph but is not part of this sum.
    EXPECT_EQ(rp.cp_x, 1 + 4 + 3 + 2);
    // 'A' at x 1: rows 1..3 = E0, A0, E0 shifted by 1; 'B' at x 5 + kern 1 = 6: bits 11 on rows 1, 1 0 on row 2...
    auto px = [&](int x, int y) { return (plane[y * 2 + x / 8] >> (7 - (x & 7))) & 1; };
    EXPECT_EQ(px(1, 1) + px(2, 1) + px(3, 1), 3);
    // The middle row of 'A' is 101, so x 1 and 3 are set and x 2 is the hole.
    EXPECT_EQ(px(1, 2) + px(2, 2) + px(3, 2), 2);
    EXPECT_EQ(px(2, 2), 0);
    EXPECT_EQ(px(6, 1), 0);   // B's bits in row 0 of the data (0xE8: bit 4 set) -> x 6 + 1
    EXPECT_EQ(px(7, 1), 1);
    EXPECT_EQ(px(0, 0) + px(1, 0) + px(1, 4), 0);   // nothing above the top row or below the glyph
    EXPECT_EQ(TextLength(&rp, "AB?", 3), 9);
    struct TextExtent te;
    TextExtent(&rp, "AB", 2, &te);
    EXPECT_EQ(te.te_Width, 7);
    EXPECT_EQ(te.te_Height, 4);
    // The extent is relative to the baseline: two rows above it, and 4 - 2 - 1 = 1 below.
    EXPECT_EQ(te.te_Extent.MinY, -2);
    EXPECT_EQ(te.te_Extent.MaxY, 1);
    // Each 'A' takes 4 pixels, so a width of 8 holds exactly two; the limit itself still fits.
    EXPECT_EQ(TextFit(&rp, "AAAA", 4, &te, nullptr, 1, 8, 4), 2u);
    EXPECT_EQ(te.te_Width, 8);
    EXPECT_EQ(TextFit(&rp, "AAAA", 4, &te, nullptr, 1, 100, 3), 0u);   // too low
    // Bold widens by the smear; the available soft styles.
    EXPECT_EQ(AskSoftStyle(&rp), ULONG(FSF_UNDERLINED | FSF_BOLD | FSF_ITALIC));
    EXPECT_EQ(SetSoftStyle(&rp, FSF_BOLD, FSF_BOLD | FSF_EXTENDED), ULONG(FSF_BOLD));
    // The plain length is 7, and bold adds one pixel for each of the two characters.
    EXPECT_EQ(TextLength(&rp, "AB", 2), 9);
    SetSoftStyle(&rp, FSF_UNDERLINED, ~0u);
    std::memset(plane, 0, sizeof(plane));
    Move(&rp, 0, 3);
    Text(&rp, "A", 1);
    // Row 4 meets the empty fourth row of the glyph, so pixels lit there are the underline. It
    // spans the 4-pixel cell, not just the 3-pixel glyph.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(px(x, 4), 1) << x;   // underline under the baseline
    EXPECT_EQ(px(4, 4), 0);
    // JAM2 fills the character cell in BgPen.
    SetSoftStyle(&rp, 0, ~0u);
    SetDrMd(&rp, JAM2 | INVERSVID);
    std::memset(plane, 0, sizeof(plane));
    SetBPen(&rp, 0);
    Move(&rp, 0, 3);
    Text(&rp, "A", 1);
    // Column 3 is the spacing column right of the glyph: part of the cell, but without glyph bits.
    EXPECT_EQ(px(3, 1), 1);   // inverse: the cell in APen, the glyph's bits in BPen
    EXPECT_EQ(px(0, 1), 0);
}

// Lists the cells a region covers, once per rectangle that covers them. Rectangles are stored
// relative to the region's bounds, so the origin is added back. Sorting puts repeats side by side,
// which lets a caller find overlaps.
std::vector<std::pair<int, int>> cells(const Region *r) {
    std::vector<std::pair<int, int>> out;
    for (const RegionRectangle *n = r->RegionRectangle; n; n = n->Next)
        for (int y = r->bounds.MinY + n->bounds.MinY; y <= r->bounds.MinY + n->bounds.MaxY; ++y)
            for (int x = r->bounds.MinX + n->bounds.MinX; x <= r->bounds.MinX + n->bounds.MaxX; ++x) out.push_back({x, y});
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(Graphics, RegionOperations) {
    // a and b are 10 by 10 and share 5 by 5 cells. That gives the counts below: 175 for or, 25 for
    // and, 150 for xor, 75 for clear.
    const Rectangle a{0, 0, 9, 9}, b{5, 5, 14, 14}, far{100, 100, 101, 101};
    struct Case {
        const char *name;
        size_t cells;
        void (*op)(Region *, const Rectangle &, const Rectangle &);
    } cases[] = {
        {"or", 175, [](Region *r, const Rectangle &x, const Rectangle &y) { OrRectRegion(r, &x); OrRectRegion(r, &y); }},
        {"and", 25, [](Region *r, const Rectangle &x, const Rectangle &y) { OrRectRegion(r, &x); AndRectRegion(r, &y); }},
        {"xor", 150, [](Region *r, const Rectangle &x, const Rectangle &y) { OrRectRegion(r, &x); XorRectRegion(r, &y); }},
        {"clear", 75, [](Region *r, const Rectangle &x, const Rectangle &y) { OrRectRegion(r, &x); ClearRectRegion(r, &y); }},
        {"or twice", 100, [](Region *r, const Rectangle &x, const Rectangle &) { OrRectRegion(r, &x); OrRectRegion(r, &x); }},
        {"xor twice", 0, [](Region *r, const Rectangle &x, const Rectangle &) { XorRectRegion(r, &x); XorRectRegion(r, &x); }},
    };
    for (const Case &c : cases) {
        Region *r = NewRegion();
        c.op(r, a, b);
        const auto cl = cells(r);
        EXPECT_EQ(cl.size(), c.cells) << c.name;
        // Two equal neighbours in the sorted list would mean that a cell lies in two rectangles.
        EXPECT_EQ(std::adjacent_find(cl.begin(), cl.end()), cl.end()) << c.name << ": rectangles overlap";
        DisposeRegion(r);
    }
    Region *r1 = NewRegion(), *r2 = NewRegion();
    OrRectRegion(r1, &a);
    OrRectRegion(r2, &b);
    OrRectRegion(r2, &far);
    // The second region takes the result: 175 cells from a and b, plus the 2 by 2 of far, make
    // 179.
    EXPECT_TRUE(OrRegionRegion(r1, r2));
    EXPECT_EQ(cells(r2).size(), 179u);
    EXPECT_EQ(r2->bounds.MaxX, 101);
    EXPECT_TRUE(AndRegionRegion(r1, r2));
    EXPECT_EQ(cells(r2).size(), 100u);
    ClearRegion(r2);
    EXPECT_EQ(r2->RegionRectangle, nullptr);
    // Maximum below minimum means an empty rectangle. Adding it succeeds and changes nothing.
    const Rectangle empty{5, 5, 4, 4};
    EXPECT_TRUE(OrRectRegion(r2, &empty));
    EXPECT_EQ(r2->RegionRectangle, nullptr);
    // Adjacent additions join up instead of piling up.
    for (int y = 0; y < 50; ++y) {
        const Rectangle row{0, WORD(y), 99, WORD(y)};
        OrRectRegion(r2, &row);
    }
    int n = 0;
    for (const RegionRectangle *x = r2->RegionRectangle; x; x = x->Next) ++n;
    // Fifty touching rows of equal width must end as a single rectangle of 100 by 50 cells.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(cells(r2).size(), 5000u);
    DisposeRegion(r1);
    DisposeRegion(r2);
}

TEST_F(Graphics, ScrollRasterMovesAndFillsTheExposedAreaInBgPen) {
    BitMap *bm = AllocBitMap(16, 8, 4, BMF_CLEAR, nullptr);
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    for (int x = 0; x < 16; ++x) {
        // Columns take pens 1 to 8 in turn, so a shift by 3 changes each of them. Pen 9, used for
        // the exposed area, does not occur among them.
        SetAPen(&rp, x % 8 + 1);
        RectFill(&rp, x, 0, x, 7);
    }
    SetBPen(&rp, 9);
    ScrollRaster(&rp, 3, 0, 2, 1, 13, 6);   // content moves left by 3 inside columns 2..13
    for (int x = 0; x < 16; ++x) {
        LONG want = x % 8 + 1;
        // Column 2 now shows what was in column 5, pen 6. The last source column is 13, so columns
        // 11 to 13 have nothing to receive and take BPen.
        if (x >= 2 && x <= 10) want = (x + 3) % 8 + 1;
        else if (x >= 11 && x <= 13) want = 9;
        EXPECT_EQ(ReadPixel(&rp, x, 3), want) << x;
        EXPECT_EQ(ReadPixel(&rp, x, 0), x % 8 + 1) << x;   // outside the rectangle
    }
    // A negative distance moves the content down: rows 0 and 1 are exposed, and row 2 holds the
    // old row 0.
    ScrollRaster(&rp, 0, -2, 0, 0, 15, 7);   // down by 2
    EXPECT_EQ(ReadPixel(&rp, 0, 0), 9);
    EXPECT_EQ(ReadPixel(&rp, 0, 1), 9);
    EXPECT_EQ(ReadPixel(&rp, 0, 2), 1);
    FreeBitMap(bm);
}

TEST_F(Graphics, BitMapScaleDoubles) {
    BitMap *src = AllocBitMap(4, 2, 2, BMF_CLEAR, nullptr), *dst = AllocBitMap(8, 4, 2, BMF_CLEAR, nullptr);
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = src;
    // Row 0 gets pens 0 to 3 and row 1 stays clear, so doubling in both directions can be told
    // apart.
    for (int x = 0; x < 4; ++x) {
        SetAPen(&rp, x);
        WritePixel(&rp, x, 0);
    }
    BitScaleArgs a{};
    a.bsa_SrcWidth = 4;
    a.bsa_SrcHeight = 2;
    // The ratio of destination to source factor sets the scale, here 8 to 4. BitMapScale writes
    // the resulting size back into the structure.
    a.bsa_XSrcFactor = 4;
    a.bsa_YSrcFactor = 2;
    a.bsa_XDestFactor = 8;
    a.bsa_YDestFactor = 4;
    a.bsa_SrcBitMap = src;
    a.bsa_DestBitMap = dst;
    BitMapScale(&a);
    EXPECT_EQ(a.bsa_DestWidth, 8);
    EXPECT_EQ(a.bsa_DestHeight, 4);
    rp.BitMap = dst;
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(ReadPixel(&rp, x, 0), x / 2) << x;
        EXPECT_EQ(ReadPixel(&rp, x, 1), x / 2) << x;
        // Row 2 comes from source row 1, which is clear.
        EXPECT_EQ(ReadPixel(&rp, x, 2), 0) << x;
    }
    EXPECT_EQ(ScalerDiv(100, 3, 2), 150);
    // A zero divisor gives 0 instead of a division fault.
    EXPECT_EQ(ScalerDiv(100, 3, 0), 0);
    FreeBitMap(src);
    FreeBitMap(dst);
}

TEST_F(Graphics, ColourMapsAndPens) {
    ColorMap *cm = GetColorMap(8);
    ASSERT_NE(cm, nullptr);
    SetRGB4CM(cm, 1, 15, 0, 8);
    EXPECT_EQ(GetRGB4(cm, 1), 0xF08u);
    // The map has pens 0 to 7, so 8 is the first one out of range.
    EXPECT_EQ(GetRGB4(cm, 8), ~0u);
    // The header holds the count in the high word and the first pen in the low word: two colours
    // from pen 4. Triples of red, green and blue follow, and a zero ends the list.
    const ULONG load[] = {(2u << 16) | 4, 0xFFFFFFFF, 0, 0, 0, 0x80000000, 0, 0};
    ViewPort vp{};
    vp.ColorMap = cm;
    LoadRGB32(&vp, load);
    ULONG back[6];
    GetRGB32(cm, 4, 2, back);
    EXPECT_EQ(back[0], 0xFFFFFFFFu);
    // Index 4 is the green of pen 5. Colours are kept in 8 bits, and reading widens 0x80 by
    // repeating it.
    EXPECT_EQ(back[4], 0x80808080u);
    EXPECT_EQ(FindColor(cm, 0xFFFFFFFF, 0, 0, -1), 4);

    // A close colour shares an obtained pen; the pen is free again after its last release.
    const LONG p = ObtainBestPenA(cm, 0x12000000, 0x34000000, 0x56000000, nullptr);
    ASSERT_GE(p, 0);
    EXPECT_EQ(cm->ColorTable[p], 0x123456u);
    const TagItem gui[] = {{OBP_Precision, PRECISION_GUI}, {TAG_DONE, 0}};
    // Each component is 2 away, near enough at this precision to share p. That is a second claim
    // on p, so it takes two releases to free it.
    EXPECT_EQ(ObtainBestPenA(cm, 0x14000000, 0x36000000, 0x58000000, gui), p);
    // Pen -1 asks for whichever pen is free.
    const LONG ex = ObtainPen(cm, -1, 0, 0xFFFFFFFF, 0, PEN_EXCLUSIVE);
    ASSERT_GE(ex, 0);
    EXPECT_NE(ex, p);
    EXPECT_EQ(ObtainPen(cm, ex, 0, 0xFFFFFFFF, 0, 0), -1);   // exclusive pens are never shared
    ReleasePen(cm, p);
    ReleasePen(cm, p);
    EXPECT_EQ(ObtainPen(cm, p, 0, 0, 0, 0), p);
    // All pens taken: the best one is shared unless FailIfBad.
    for (int i = 0; i < 8; ++i) ObtainPen(cm, i, 0, 0, 0xFFFFFFFF, 0);
    // The precision goes through the signed type first, so a negative value keeps its sign in a
    // wider tag.
    const TagItem fail[] = {{OBP_FailIfBad, TRUE}, {OBP_Precision, static_cast<IPTR>(static_cast<SIPTR>(PRECISION_EXACT))}, {TAG_DONE, 0}};
    EXPECT_EQ(ObtainBestPenA(cm, 0x77777777, 0x11111111, 0x99999999, fail), -1);
    EXPECT_GE(ObtainBestPenA(cm, 0x77777777, 0x11111111, 0x99999999, nullptr), 0);
    EXPECT_EQ(GetColorMap(0), nullptr);
    FreeColorMap(cm);
}

TEST_F(Graphics, DisplayDatabase) {
    int n = 0;
    bool sawLace = false, sawTrueColour = false;
    // INVALID_ID both starts the walk and marks its end.
    for (ULONG id = NextDisplayInfo(INVALID_ID); id != INVALID_ID; id = NextDisplayInfo(id)) {
        ++n;
        DisplayInfoHandle h = FindDisplayInfo(id);
        ASSERT_NE(h, nullptr);
        DisplayInfo di;
        DimensionInfo dims;
        NameInfo name;
        // The record can be named by handle, as here with an invalid ID, or by ID with a null
        // handle, as in the next call. Both ways return the number of bytes copied.
        ASSERT_EQ(GetDisplayInfoData(h, &di, sizeof(di), DTAG_DISP, INVALID_ID), sizeof(di));
        ASSERT_EQ(GetDisplayInfoData(nullptr, &dims, sizeof(dims), DTAG_DIMS, id), sizeof(dims));
        ASSERT_GT(GetDisplayInfoData(h, &name, sizeof(name), DTAG_NAME, id), 0u);
        EXPECT_EQ(di.NotAvailable, 0);
        EXPECT_TRUE(di.PropertyFlags & 0x100);
        EXPECT_GT(dims.TxtOScan.MaxX, 0);
        EXPECT_GE(dims.MaxDepth, 8);
        EXPECT_GT(std::strlen(reinterpret_cast<char *>(name.Name)), 0u);
        if (id == HIRESLACE_KEY) sawLace = di.PropertyFlags & DIPF_IS_LACE;
        // The bounds are inclusive, so a width of 1024 shows as MaxX 1023.
        if (dims.MaxDepth == 24 && dims.Nominal.MaxX == 1023) sawTrueColour = true;
    }
    EXPECT_GE(n, 8);
    EXPECT_TRUE(sawLace);
    EXPECT_TRUE(sawTrueColour);
    EXPECT_EQ(FindDisplayInfo(0x12345678), nullptr);
    DisplayInfo small;
    EXPECT_EQ(GetDisplayInfoData(FindDisplayInfo(HIRES_KEY), &small, 8, DTAG_DISP, 0), 8u);   // truncated copy

    const TagItem want[] = {{BIDTAG_NominalWidth, 1024}, {BIDTAG_NominalHeight, 768}, {BIDTAG_Depth, 24}, {TAG_DONE, 0}};
    const ULONG best = BestModeIDA(want);
    DimensionInfo d;
    GetDisplayInfoData(nullptr, &d, sizeof(d), DTAG_DIMS, best);
    EXPECT_EQ(d.Nominal.MaxX, 1023);
    EXPECT_EQ(d.MaxDepth, 24);
    ViewPort vp{};
    vp.Modes = HIRES | LACE;
    // The view port has no colour map here, so the ID has to come from the mode bits alone.
    EXPECT_EQ(GetVPModeID(&vp), HIRESLACE_KEY);
    EXPECT_EQ(VideoControl(nullptr, nullptr), 0u);
}

TEST_F(Graphics, BaseOpensByName) {
    // 39 is the lowest version accepted, not the one expected: the base reports 45.
    struct GfxBase *gfx = reinterpret_cast<struct GfxBase *>(OpenLibrary("graphics.library", 39));
    ASSERT_NE(gfx, nullptr);
    EXPECT_EQ(gfx->LibNode.lib_Version, 45);
    EXPECT_EQ(gfx->NormalDisplayColumns, 640);
    EXPECT_EQ(gfx->NormalDisplayRows, 256);
    CloseLibrary(&gfx->LibNode);
    Library *cgx = OpenLibrary("cybergraphics.library", 0);
    EXPECT_NE(cgx, nullptr);
    CloseLibrary(cgx);
}

} // namespace
