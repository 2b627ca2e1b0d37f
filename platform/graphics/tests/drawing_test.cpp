// The drawing table on planar depths 1, 4 and 12, on LUT8 and on XRGB: exact pixels, clipping, and guard bytes
// around every plane and pixel row that must never change.
#include "plat/cybergraphics.h"
#include "plat/graphics.h"

#include "testkit/fixture.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Width of the canvas: a program-filled planar bitmap is as wide as its rows (32 pixels for 30 asked), the
// chunky ones are 30 pixels wide with guard bytes in the row padding.
int W = 30;
constexpr int H = 20;
// The value has both set and clear bits, so a stray byte of all zeros or all ones shows.
constexpr UBYTE kGuard = 0xA5;
// A planar row here takes 4 bytes, so 64 guard bytes catch writes up to 16 rows above or below a
// plane.
constexpr int kGuardBytes = 64;

enum class Fmt { Planar1, Planar4, Planar12, Lut8, Xrgb };

// googletest appends this to each test's name and accepts only letters, digits and underscores
// there.
std::string fmtName(const ::testing::TestParamInfo<Fmt> &i) {
    switch (i.param) {
    case Fmt::Planar1: return "Planar1";
    case Fmt::Planar4: return "Planar4";
    case Fmt::Planar12: return "Planar12";
    case Fmt::Lut8: return "Lut8";
    default: return "Xrgb";
    }
}

// A bitmap with guards: planar planes are program-filled (InitBitMap) with guard bytes before and after each
// plane; chunky bitmaps come from AllocBitMap and have their row padding filled with guard bytes.
class Canvas {
public:
    // Sets the global W as a side effect, and the tests take their limits from it. Two canvases
    // alive together must therefore agree on the width, as they do when both use the test's
    // parameter.
    explicit Canvas(Fmt f) : fmt_(f) {
        W = planar() ? 32 : 30;
        if (planar()) {
            const int depth = f == Fmt::Planar1 ? 1 : f == Fmt::Planar4 ? 4 : 12;
            // Twelve planes need more pointers than the BitMap structure holds, so the block is
            // sized by depth and the extra pointers follow Planes[7].
            block_.assign(BITMAP_SIZE(depth), 0);
            bm_ = reinterpret_cast<BitMap *>(block_.data());
            InitBitMap(bm_, depth, 30, H);
            planeBytes_ = bm_->BytesPerRow * bm_->Rows;
            // Everything starts as guard bytes, and the loop below clears just the planes. A plane
            // of 4 bytes by 20 rows is 80 bytes, so with a guard on both sides plane p starts at p
            // * 208 + 64.
            store_.assign(static_cast<size_t>(depth) * (planeBytes_ + 2 * kGuardBytes), kGuard);
            PLANEPTR *planes = this->planes();
            for (int p = 0; p < depth; ++p) {
                planes[p] = store_.data() + p * (planeBytes_ + 2 * kGuardBytes) + kGuardBytes;
                std::memset(planes[p], 0, planeBytes_);
            }
        } else {
            bm_ = AllocBitMap(W, H, 8, BMF_CLEAR | BMF_SPECIALFMT |
                                           SHIFT_PIXFMT(f == Fmt::Xrgb ? PIXFMT_XRGB8888 : PIXFMT_LUT8), nullptr);
            pitch_ = GetCyberMapAttr(bm_, CYBRMATTR_XMOD);
            bpp_ = GetCyberMapAttr(bm_, CYBRMATTR_BPPIX);
            IPTR addr = 0;
            TagItem tags[] = {{LBMI_BASEADDRESS, reinterpret_cast<IPTR>(&addr)}, {TAG_DONE, 0}};
            // The lock serves only to learn the pixel address. The address is kept in base_,
            // through which get, set and guardsIntact reach the pixels directly.
            APTR lock = LockBitMapTagList(bm_, tags);
            UnLockBitMap(lock);
            base_ = reinterpret_cast<UBYTE *>(addr);
            for (int y = 0; y < H; ++y) std::memset(base_ + pitch_ * y + W * bpp_, kGuard, pitch_ - W * bpp_);
        }
        // InitRastPort resets the whole structure, so the bitmap has to be attached after it.
        InitRastPort(&rp);
        rp.BitMap = bm_;
    }
    ~Canvas() {
        // Only the chunky bitmap came from AllocBitMap. The planar block and its planes live in
        // the two vectors and go with them.
        if (!planar()) FreeBitMap(bm_);
    }

    // Deep bitmaps continue their plane pointers past Planes[7] in the same block.
    PLANEPTR *planes() const { return reinterpret_cast<PLANEPTR *>(block_.empty() ? nullptr : const_cast<UBYTE *>(block_.data()) + offsetof(BitMap, Planes)); }
    bool planar() const { return fmt_ == Fmt::Planar1 || fmt_ == Fmt::Planar4 || fmt_ == Fmt::Planar12; }
    int depth() const { return bm_->Depth; }
    BitMap *bm() { return bm_; }

    // Decodes memory by itself instead of calling the library's pixel reader, so that a shared
    // mistake in drawing and reading cannot cancel out. For XRGB the top byte is dropped, as it
    // carries no colour.
    ULONG get(int x, int y) const {
        if (!planar()) {
            const UBYTE *p = base_ + pitch_ * y + x * bpp_;
            if (bpp_ == 1) return *p;
            ULONG v;
            std::memcpy(&v, p, 4);
            return v & 0xFFFFFF;
        }
        ULONG v = 0;
        for (int p = 0; p < depth(); ++p)
            if (planes()[p][bm_->BytesPerRow * y + x / 8] & (0x80 >> (x & 7))) v |= 1u << p;
        return v;
    }
    void set(int x, int y, ULONG v) {
        if (!planar()) {
            UBYTE *p = base_ + pitch_ * y + x * bpp_;
            if (bpp_ == 1) *p = static_cast<UBYTE>(v);
            else std::memcpy(p, &v, 4);
            return;
        }
        for (int p = 0; p < depth(); ++p) {
            UBYTE &b = planes()[p][bm_->BytesPerRow * y + x / 8];
            const UBYTE bit = static_cast<UBYTE>(0x80 >> (x & 7));
            b = (v >> p & 1) ? (b | bit) : (b & ~bit);
        }
    }
    // Rows follow one another, so pixel (x, y) is at index y * W + x; the tests index their
    // snapshots that way.
    std::vector<ULONG> snapshot() const {
        std::vector<ULONG> s;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) s.push_back(get(x, y));
        return s;
    }
    int lit() const {
        int n = 0;
        for (ULONG v : snapshot()) n += v != 0;
        return n;
    }
    // Planar canvases check both ends of every plane, chunky ones the bytes from the last pixel to
    // the end of each row. If a chunky row has no padding, there is nothing to compare and the
    // result is true.
    bool guardsIntact() const {
        if (planar()) {
            for (int p = 0; p < depth(); ++p) {
                const UBYTE *plane = planes()[p];
                // At i = 1 this looks at the bytes directly before and after the plane, at i = 64
                // at the outermost ones.
                for (int i = 1; i <= kGuardBytes; ++i)
                    if (plane[-i] != kGuard || plane[planeBytes_ + i - 1] != kGuard) return false;
            }
            return true;
        }
        for (int y = 0; y < H; ++y)
            for (size_t i = W * bpp_; i < pitch_; ++i)
                if (base_[pitch_ * y + i] != kGuard) return false;
        return true;
    }
    // A value the surface stores for an arbitrary test pattern.
    ULONG pattern(int x, int y) const {
        // Neighbours differ even at depth 1: the lowest bit of the sum follows x + y + 1, which
        // gives a checkerboard with (0, 0) set. The multiplier for XRGB is odd, so different sums
        // below 2^24 stay different colours after the cut to 24 bits.
        const ULONG v = static_cast<ULONG>(x * 7 + y * 13 + 1);
        if (fmt_ == Fmt::Xrgb) return (v * 0x9E3779B1u) & 0xFFFFFF;
        // A shift by 32 would be undefined, so that depth takes the branch where 0 - 1 yields all
        // ones.
        return v & ((depth() >= 32 ? 0 : (1u << depth())) - 1);
    }
    void fillPattern() {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) set(x, y, pattern(x, y));
    }

    RastPort rp;

private:
    Fmt fmt_;
    // bm_ and the plane pointers point into these vectors, so neither may be resized once the
    // constructor has filled them.
    std::vector<UBYTE> block_, store_;
    BitMap *bm_ = nullptr;
    size_t planeBytes_ = 0;
    size_t pitch_ = 0, bpp_ = 0;
    UBYTE *base_ = nullptr;
};

class Drawing : public rt_test::SysrootFixture, public ::testing::WithParamInterface<Fmt> {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        // The canvas calls into the graphics library, so it is made after the base fixture is up
        // and released before that is torn down.
        c = std::make_unique<Canvas>(GetParam());
        SetAPen(&c->rp, 3);   // non-zero on every format (pen 3 of the default colours on XRGB)
        SetDrMd(&c->rp, JAM1);
    }
    void TearDown() override {
        c.reset();
        SysrootFixture::TearDown();
    }
    std::unique_ptr<Canvas> c;
};

TEST_P(Drawing, RectFillSetsExactlyTheRectangle) {
    // Both corners are included, so 0..9 each way is 10 by 10, or 100 pixels.
    RectFill(&c->rp, 0, 0, 9, 9);
    EXPECT_EQ(c->lit(), 100);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_NE(c->get(x, y), 0u) << x << "," << y;
    RectFill(&c->rp, 5, 5, 4, 9);   // max < min: nothing
    EXPECT_EQ(c->lit(), 100);
    EXPECT_TRUE(c->guardsIntact());
}

TEST_P(Drawing, ComplementTwiceRestoresEveryPixel) {
    c->fillPattern();
    const auto before = c->snapshot();
    static const UBYTE glyph[] = {0xF0, 0x0F, 0xAA, 0x55};
    // The shapes may overlap each other. A dot inverted several times in one pass is inverted
    // equally often in the next, so the total is even and the old value returns.
    auto pass = [&] {
        SetDrMd(&c->rp, COMPLEMENT);
        RectFill(&c->rp, -5, -5, 12, 8);
        Move(&c->rp, 0, 0);
        Draw(&c->rp, W - 1, H - 1);   // a single line: each dot once
        BltTemplate(glyph, 0, 2, &c->rp, 20, 10, 16, 2);
        DrawEllipse(&c->rp, 15, 10, 6, 4);
        WritePixel(&c->rp, 29, 0);
    };
    pass();
    // Without this check a pass that drew nothing would also satisfy the comparison below.
    EXPECT_NE(c->snapshot(), before);
    pass();
    EXPECT_EQ(c->snapshot(), before);
    EXPECT_TRUE(c->guardsIntact());
}

TEST_P(Drawing, PatternAAAADrawsEveryOtherPixelFromTheFirst) {
    // The highest bit belongs to the first dot, so 0xAAAA lights the even positions: 10 of the 20
    // pixels from 0 to 19.
    SetDrPt(&c->rp, 0xAAAA);
    Move(&c->rp, 0, 5);
    Draw(&c->rp, 19, 5);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(c->get(x, 5) != 0, x % 2 == 0) << x;
    EXPECT_EQ(c->lit(), 10);
    // The same on a vertical line, and the pattern continues across a second Draw.
    Move(&c->rp, 25, 0);
    Draw(&c->rp, 25, 4);
    // Both segments contain y = 4, yet 6 and 8 must be lit as well, so the shared end may not
    // shift the pattern by an odd step.
    Draw(&c->rp, 25, 9);
    for (int y = 0; y < 10; ++y) EXPECT_EQ(c->get(25, y) != 0, y % 2 == 0) << y;
}

TEST_P(Drawing, TemplateRowClipsAtBothEdges) {
    static const UBYTE row[] = {0xFF, 0xF8};   // 13 set bits
    // Bits 0..4 fall left of the bitmap, and the remaining eight land on x = 0..7.
    BltTemplate(row, 0, 2, &c->rp, -5, 3, 13, 1);
    for (int x = 0; x < W; ++x) EXPECT_EQ(c->get(x, 3) != 0, x < 8) << x;
    EXPECT_EQ(c->lit(), 8);
    // Only the first five bits fit before the right edge. With the eight from the first row, that
    // makes the 13 counted below.
    BltTemplate(row, 0, 2, &c->rp, W - 5, 6, 13, 1);
    for (int x = 0; x < W; ++x) EXPECT_EQ(c->get(x, 6) != 0, x >= W - 5) << x;
    BltTemplate(row, 0, 2, &c->rp, 4, -1, 13, 1);   // row above: nothing
    BltTemplate(row, 0, 2, &c->rp, 4, H, 13, 1);    // row below: nothing
    EXPECT_EQ(c->lit(), 13);
    // A source offset inside the row: bits 3.. of the template.
    BltTemplate(row, 3, 2, &c->rp, 0, 10, 10, 1);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(c->get(x, 10) != 0, x < 10) << x;
    EXPECT_TRUE(c->guardsIntact());
}

TEST_P(Drawing, MaskedBlitCopiesOnlyMaskedPixels) {
    Canvas src(GetParam());
    src.fillPattern();
    SetAPen(&c->rp, 1);
    // A non-zero background makes a pixel wrongly cleared under a zero mask bit visible too.
    RectFill(&c->rp, 0, 0, W - 1, H - 1);
    const auto before = c->snapshot();
    // A checkerboard mask of the source's size (word-aligned rows).
    const int mbpr = ((W + 15) / 16) * 2;
    std::vector<UBYTE> mask(static_cast<size_t>(mbpr) * H, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((x + y) % 2 == 0) mask[y * mbpr + x / 8] |= static_cast<UBYTE>(0x80 >> (x & 7));
    if (c->planar()) {
        // The mask has to share the row width of the source planes; otherwise its bits would
        // belong to other pixels from the second row on.
        ASSERT_EQ(src.bm()->BytesPerRow, mbpr);
    }
    BltMaskBitMapRastPort(src.bm(), 0, 0, &c->rp, 0, 0, W, H, 0xE0, mask.data());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const ULONG want = (x + y) % 2 == 0 ? src.get(x, y) : before[y * W + x];
            ASSERT_EQ(c->get(x, y), want) << x << "," << y;
        }
    EXPECT_TRUE(c->guardsIntact());
}

TEST_P(Drawing, OverlappingClipBlitInOneRastPort) {
    c->fillPattern();
    const auto before = c->snapshot();
    // The rest of a line moves right by 3 (source and destination overlap).
    ClipBlit(&c->rp, 2, 4, &c->rp, 5, 4, 20, 3, 0xC0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            ULONG want = before[y * W + x];
            if (y >= 4 && y < 7 && x >= 5 && x < 25) want = before[y * W + x - 3];
            ASSERT_EQ(c->get(x, y), want) << x << "," << y;
        }
    // Left, down and up, each against a fresh pattern.
    struct Move {
        // Each block is 20 by 8. The last move takes rows 9..16 to rows 2..9, so source and target
        // share only row 9.
        int sx, sy, dx, dy;
    } moves[] = {{5, 1, 1, 1}, {0, 2, 0, 5}, {3, 9, 3, 2}};
    for (const auto &m : moves) {
        c->fillPattern();
        const auto b = c->snapshot();
        ClipBlit(&c->rp, m.sx, m.sy, &c->rp, m.dx, m.dy, 20, 8, 0xC0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(c->get(m.dx + x, m.dy + y), b[(m.sy + y) * W + m.sx + x]) << m.sx << m.sy << m.dx << m.dy;
    }
    EXPECT_TRUE(c->guardsIntact());
}

TEST_P(Drawing, DrawToTheWidthClips) {
    Move(&c->rp, 0, 2);
    // The end point is one past the last column, since Draw includes its end; the line must stop
    // at W - 1 without wrapping into the next row.
    Draw(&c->rp, W, 2);
    for (int x = 0; x < W; ++x) EXPECT_NE(c->get(x, 2), 0u) << x;
    EXPECT_EQ(c->lit(), W);
    Move(&c->rp, 3, 0);
    Draw(&c->rp, 3, H);
    // The vertical line adds H pixels, less the one at (3, 2) that the horizontal line already
    // lit.
    EXPECT_EQ(c->lit(), W + H - 1);
    EXPECT_TRUE(c->guardsIntact());
}

TEST_P(Drawing, NoPrimitiveWritesOutsideTheBitmap) {
    RastPort *rp = &c->rp;
    static const UBYTE tmpl[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (ULONG mode : {ULONG(JAM1), ULONG(JAM2), ULONG(COMPLEMENT), ULONG(JAM2 | INVERSVID)}) {
        SetDrMd(rp, mode);
        RectFill(rp, -1000000000, -1000000000, 1000000000, 1000000000);
        RectFill(rp, W - 2, H - 2, W + 5, H + 5);
        // The line spans 4,000,000,000 columns, more than a signed 32-bit difference can hold, so
        // clipping has to work in a wider type.
        Move(rp, -2000000000, -7);
        Draw(rp, 2000000000, 40);
        Move(rp, W + 3, -1);
        Draw(rp, -1, H + 3);
        WritePixel(rp, -1, 0);
        WritePixel(rp, W, H);
        WritePixel(rp, 0x7FFFFFFF, -0x7FFFFFFF);
        DrawEllipse(rp, W / 2, H / 2, W, H);
        // The square of this radius is 10^12, which also exceeds 32 bits.
        DrawEllipse(rp, 0, 0, 1000000, 2);
        BltTemplate(tmpl, 0, 2, rp, W - 8, H - 2, 16, 4);
        BltTemplate(tmpl, 0, 2, rp, -8, -2, 16, 4);
        BltTemplate(tmpl, 0, -2, rp, 0, 0, -5, -5);
        ScrollRaster(rp, 3, -2, -10, -10, W + 10, H + 10);
        ScrollRaster(rp, -100000, 100000, 0, 0, W - 1, H - 1);
        EraseRect(rp, -5, -5, W + 5, H + 5);
        SetRast(rp, 2);
        static const UWORD pat[2] = {0xAAAA, 0x5555};
        // The size is the power of two of the row count, so 1 stands for the two rows in pat.
        SetAfPt(rp, pat, 1);
        RectFill(rp, -3, -3, W + 3, H + 3);
        SetAfPt(rp, nullptr, 0);
        // By their bits, minterm 0x60 is source XOR destination, and 0x30 below writes the
        // inverted source.
        ClipBlit(rp, -5, -5, rp, 10, 10, W + 10, H + 10, 0x60);
        ClipBlit(rp, 10, 10, rp, -5, -5, W + 10, H + 10, 0x30);
        BltBitMapRastPort(c->bm(), 0, 0, rp, W - 3, H - 3, W, H, 0xC0);
        BltBitMap(c->bm(), -50, -50, c->bm(), W - 1, H - 1, 100, 100, 0xC0, 0xFF, nullptr);
        // Checked once per round, so a failure names the draw mode that caused it.
        ASSERT_TRUE(c->guardsIntact()) << mode;
    }
    // Area fill of a polygon that leaves the bitmap on every side.
    std::vector<UBYTE> areaBuf(5 * 16);
    // The vertex buffer takes 5 bytes per entry. It and ai are locals, so the RastPort's pointer
    // is cleared again before they go out of scope.
    AreaInfo ai;
    InitArea(&ai, areaBuf.data(), 16);
    rp->AreaInfo = &ai;
    SetDrMd(rp, JAM1);
    AreaMove(rp, -20, -20);
    AreaDraw(rp, W + 20, 5);
    AreaDraw(rp, 10, H + 30);
    AreaEllipse(rp, W, H, 8, 8);
    AreaEnd(rp);
    rp->AreaInfo = nullptr;
    EXPECT_TRUE(c->guardsIntact());
}

TEST_P(Drawing, ScrollRasterMovesTheRectangleAndFillsTheExposedPart) {
    struct Case {
        int dx, dy;
    } cases[] = {{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {2, -3}, {-4, 5}, {40, 0}, {0, 0}};
    // The rectangle is 20 by 13 pixels, so the case that scrolls by 40 exposes all of it, while
    // {0, 0} must change nothing.
    const int x0 = 2, y0 = 3, x1 = 21, y1 = 15;
    SetBPen(&c->rp, 1);
    const ULONG bg = [&] {
        // The stored value of BgPen: draw it once where it is erased again by the pattern.
        EraseRect(&c->rp, 0, 0, 0, 0);
        return c->get(0, 0);
    }();
    for (const Case &k : cases) {
        c->fillPattern();
        const auto before = c->snapshot();
        ScrollRaster(&c->rp, k.dx, k.dy, x0, y0, x1, y1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                ULONG want = before[y * W + x];
                if (x >= x0 && x <= x1 && y >= y0 && y <= y1) {
                    // A positive delta moves the content towards the origin. With dx = 3, column 2
                    // receives column 5, and columns 19..21 have no source inside the rectangle
                    // and take the background.
                    const int sx = x + k.dx, sy = y + k.dy;
                    want = (sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1) ? before[sy * W + sx] : bg;
                }
                ASSERT_EQ(c->get(x, y), want) << k.dx << "," << k.dy << " at " << x << "," << y;
            }
    }
    EXPECT_TRUE(c->guardsIntact());
}

TEST_P(Drawing, AreaFillOfASquareSetsItsPixels) {
    std::vector<UBYTE> areaBuf(5 * 8);
    AreaInfo ai;
    InitArea(&ai, areaBuf.data(), 8);
    c->rp.AreaInfo = &ai;
    AreaMove(&c->rp, 0, 0);
    AreaDraw(&c->rp, 9, 0);
    AreaDraw(&c->rp, 9, 9);
    AreaDraw(&c->rp, 0, 9);
    EXPECT_EQ(AreaEnd(&c->rp), 0);
    // The outline counts as part of the area, so corners at 0 and 9 give 100 pixels and not 81.
    EXPECT_EQ(c->lit(), 100);
    // AreaEnd has emptied the table, so these eight calls use up all eight entries and the ninth
    // is refused.
    for (int i = 0; i < 8; ++i) AreaDraw(&c->rp, i, i);
    EXPECT_EQ(AreaDraw(&c->rp, 1, 1), -1);   // the table is full
    c->rp.AreaInfo = nullptr;
}

// Runs each test above once per format; a new format needs a value here, a name in fmtName and its
// setup in Canvas.
INSTANTIATE_TEST_SUITE_P(Formats, Drawing,
                         ::testing::Values(Fmt::Planar1, Fmt::Planar4, Fmt::Planar12, Fmt::Lut8, Fmt::Xrgb), fmtName);

} // namespace
