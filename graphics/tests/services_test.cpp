// The render context's pure services: colour names and greys, pool memory and scratch buffers, snapping,
// document to device rectangles, point arrays, the printing tests and the array helpers.
#include "services_fixture.h"

#include <cstring>
#include <vector>

namespace {

using render_test::ServiceFixture;
// These tests need no window. They call the services on rc_, which starts at 72 dpi in both
// directions, and change the document's settings through ad_.
class Services : public ServiceFixture {};

// Names compare without regard to case and the lowest index wins, so "red" finds entry 2 although
// entry 5 is spelled just so. A name of 16 characters fills its field, so the search has to stop
// at the field's end: one character more or less must not match.
TEST_F(Services, ColourNamesAreFoundWithinTheirField) {
    auto &cols = ad_->ad_Prefs.dp_ColorPrefs.cp_Colors;
    strcpy(cols[2].ce_Name, "Red");
    strcpy(cols[5].ce_Name, "red");
    memcpy(cols[7].ce_Name, "SixteenCharsLong", 16);   // a name from a file, filling the field without a NUL
    memset(cols[8].ce_Name, 0, 16);
    const struct {
        const char *name;
        LONG index;
    } cases[] = {{"RED", 2},       {"red", 2}, {"Re", -1}, {"Reds", -1}, {"sixteencharslong", 7},
                 {"SixteenCharsLongX", -1}, {"SixteenCharsLon", -1}, {"", 0}, {"Blue", -1}};
    for (const auto &c : cases) EXPECT_EQ(rc_FindColour(&rc_, c.name), c.index) << c.name;
    // This compares addresses: the name is returned in place, not copied. For entry 7 it has no
    // NUL, so a caller must not read past 16 characters.
    EXPECT_EQ(rc_ColourName(&rc_, 7), cols[7].ce_Name);
    EXPECT_EQ(rc_ColourName(&rc_, 16), nullptr);
    EXPECT_EQ(rc_ColourName(&rc_, -1), nullptr);
    rc_.rc_Document = nullptr;
    EXPECT_EQ(rc_FindColour(&rc_, "Red"), -1);
}

// Mode 0 weighs the components, so pure green (0x97) comes out lighter than pure red (0x4B) and
// white stays white. Mode 1 takes the largest component, 0x30 for 0x102030. Modes 2 and 7 give the
// colour back unchanged.
TEST_F(Services, GreyByShadingMode) {
    const struct {
        WORD mode;
        ULONG in, out;
    } cases[] = {{0, 0xFF0000, 0x4B4B4B}, {0, 0xFFFFFF, 0xFFFFFF}, {0, 0x00FF00, 0x979797},
                 {1, 0xFF0000, 0xFFFFFF}, {1, 0x102030, 0x303030}, {2, 0xFF0000, 0xFF0000},
                 {7, 0x123456, 0x123456}};
    for (const auto &c : cases) {
        ad_->ad_Prefs.dp_DispPrefs.dsp_Shading = c.mode;
        EXPECT_EQ(rc_ShadingMode(&rc_), UWORD(c.mode));
        EXPECT_EQ(rc_Grey(&rc_, c.in), c.out) << c.mode << " " << std::hex << c.in;
    }
    // The last case left mode 7, which would let the red through as it is.
    ad_->ad_Prefs.dp_DispPrefs.dsp_Shading = 0;
    EXPECT_EQ(rc_Grey12(&rc_, 0xF00), 0x4B4B4Bu);   // widened to 0xFF0000 first
}

// The step is length / count without its fraction: 720 / 8 = 90 and 567 / 20 = 28. Values go to
// the nearest multiple and a half goes away from zero, so 45 gives 90 and -45 gives -90. Without a
// positive step the value is returned as it came. For 0x7FFFFFFF, adding half a step of 90 would
// pass 32 bits; the nearest multiple, 23860929 * 90, still fits.
TEST_F(Services, SnapToTheGridStep) {
    const struct {
        WORD length, count;
        LONG v, out;
    } cases[] = {
        {720, 8, 44, 0},     {720, 8, 45, 90},  {720, 8, -45, -90}, {720, 8, -44, 0}, {720, 8, 135, 180},
        {567, 20, 13, 0},    {567, 20, 14, 28}, {720, 24, 1000, 990},
        {720, 0, 47, 47},    // no subdivisions: no step
        {5, 8, 47, 47},      // a length below the count: a step of 0
        {-720, 8, 47, 47},   // no negative steps
        {720, 8, 0x7FFFFFFF, 2147483610},   // no overflow at the end of the range
    };
    for (const auto &c : cases) {
        ad_->ad_SnapLength = c.length;
        ad_->ad_SnapCount = c.count;
        EXPECT_EQ(rc_SnapToGrid(&rc_, c.v), c.out) << c.length << "/" << c.count << " " << c.v;
    }
}

TEST_F(Services, TheSnapStepFollowsTheUnit) {
    const struct {
        WORD unit;
        LONG step;
    } cases[] = {{0, 90}, {1, 28}, {2, 30}};
    for (const auto &c : cases) {
        rc_SetSnapUnit(ad_.get(), c.unit);
        // Tries both sides of the rounding point. For a step of 28, 13 goes to 0 and 28 + 14 = 42
        // goes up to 56.
        EXPECT_EQ(rc_SnapToGrid(&rc_, c.step / 2 - 1), 0) << c.unit;
        EXPECT_EQ(rc_SnapToGrid(&rc_, c.step + c.step / 2), 2 * c.step) << c.unit;
    }
}

// The step is the given number of pixels in document units: 720 / 300 = 2.4, taken as 2, and three
// pixels at 72 dpi make 30, so 100 becomes 90. Halves go away from zero (11 to 12, -5 to -6). A
// length of 0 becomes one whole step, so with a usable step it does not vanish.
TEST_F(Services, SnapToWholeDevicePixels) {
    const struct {
        LONG length, dpi, pixels, out;
    } cases[] = {{10, 300, 1, 10}, {0, 300, 1, 2}, {11, 300, 1, 12}, {-5, 300, 1, -6}, {100, 72, 3, 90},
                 {10, 0, 1, 10},   // no resolution: no step
                 {10, 300, 0, 10}}; // no pixels
    for (const auto &c : cases)
        EXPECT_EQ(rc_SnapToDevice(c.length, c.dpi, c.pixels), c.out) << c.length << " " << c.dpi << " " << c.pixels;
}

// A rectangle is scaled by its edges, and its size is the distance between the scaled edges. A
// size may therefore become 0, as in the first case.
TEST_F(Services, RectanglesKeepTheirNeighboursOnTheDevice) {
    struct Rect32 r = {1, 1, 1, 1};
    rc_DocToDevice(&rc_, &r);   // edges 0.1 and 0.2 pixel
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 0);
    EXPECT_EQ(r.h, 0);
    // side by side in document units, side by side on the device however the edges round
    rc_.rc_XRes = 300;
    rc_.rc_YRes = 72;
    for (LONG x = 0; x < 200; x += 7) {
        // b starts at a's lower right corner and its negative height leads back up to a's top, so
        // the two share edges from opposite ends. At 300 dpi a width of 17 is 7.08 pixels; between
        // whole-pixel edges it is 7 at some x and 8 at others, so a width scaled on its own would
        // leave gaps or overlaps.
        struct Rect32 a = {x, 5, 17, 13}, b = {x + 17, 18, 23, -13};
        rc_DocToDevice(&rc_, &a);
        rc_DocToDevice(&rc_, &b);
        EXPECT_EQ(a.x + a.w, b.x) << x;
        EXPECT_EQ(a.y + a.h, b.y) << x;   // b runs upward from a's bottom edge
        EXPECT_EQ(a.y, b.y + b.h) << x;
    }
    // At 300 by 72 dpi a pixel is 2.4 units wide and 10 high. These values convert without a
    // remainder, which is why the way back gives the same rectangle.
    struct Rect32 d = {25, 2, 50, 3};
    rc_DeviceToDoc(&rc_, &d);
    EXPECT_EQ(d.x, 60);
    EXPECT_EQ(d.w, 120);
    EXPECT_EQ(d.y, 20);
    EXPECT_EQ(d.h, 30);
    rc_DocToDevice(&rc_, &d);
    EXPECT_EQ(d.x, 25);
    EXPECT_EQ(d.w, 50);
}

// The device points are scaled in place, so the order is to fill pa_Doc, call rc_CopyPoints, then
// rc_ScalePoints. The copy also clears PA_SCALED, which allows the next scaling.
TEST_F(Services, PointArraysScaleOnceAndRearm) {
    const IPTR before = Live();
    struct PointArray *pa = rc_NewPointArray(&rc_, 4);
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->pa_Count, 4);
    EXPECT_EQ(pa->pa_Flags, 0);
    EXPECT_EQ(pa->pa_Dev, pa->pa_Doc + 4);   // one block, document points first
    const struct GeoPoint doc[4] = {{720, 1440}, {-1, 1}, {-1000, 7}, {0, 2500000}};
    memcpy(pa->pa_Doc, doc, sizeof doc);
    rc_.rc_XRes = 300;
    rc_.rc_YRes = 1200;
    rc_CopyPoints(pa);
    struct GeoPoint *dev = rc_ScalePoints(&rc_, pa);
    EXPECT_EQ(dev, pa->pa_Dev);
    EXPECT_TRUE(pa->pa_Flags & PA_SCALED);
    // -1000 * 300 / 720 is -416.67 and becomes -416. In the last point 2500000 * 1200 is
    // 3000000000, too much for a signed 32-bit product although the result fits.
    const struct GeoPoint want[4] = {{300, 2400}, {0, 1}, {-416, 11}, {0, 4166666}};   // toward zero, 64-bit
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(dev[i].x, want[i].x) << i;
        EXPECT_EQ(dev[i].y, want[i].y) << i;
    }
    // Without the flag a second call would scale the device points again and turn 300 into 125.
    rc_ScalePoints(&rc_, pa);   // scaled already
    EXPECT_EQ(dev[0].x, 300);
    rc_CopyPoints(pa);
    EXPECT_FALSE(pa->pa_Flags & PA_SCALED);
    EXPECT_EQ(dev[0].x, 720);
    rc_ScalePoints(&rc_, pa);   // re-armed
    EXPECT_EQ(dev[0].x, 300);
    rc_FreePointArray(&rc_, pa);
    EXPECT_EQ(Live(), before);
    rc_.rc_FailAlloc = 2;   // the header is had, its points are not: nothing is kept
    EXPECT_EQ(rc_NewPointArray(&rc_, 4), nullptr);
    rc_.rc_FailAlloc = 0;
    // The count is back where it began, so the header was given back when its points failed.
    EXPECT_EQ(Live(), before);
}

// The row's width is rounded up, 16 is added and the sum doubled: 100 becomes 128 and gives 288,
// 1000 becomes 1024 and gives 2080. Asking for more may replace the buffer, so a pointer from an
// earlier call must not be used afterwards.
TEST_F(Services, ScratchBuffersAreReusedWhileBigEnough) {
    const IPTR before = Live();
    ULONG size = 0;
    APTR row = rc_ScratchRow(&rc_, 100, &size);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(size, 2u * (128 + 16));
    // A smaller request gets the same buffer, and size reports all of it, not what 50 would need.
    EXPECT_EQ(rc_ScratchRow(&rc_, 50, &size), row);
    EXPECT_EQ(size, 288u);
    APTR wide = rc_ScratchRow(&rc_, 1000, &size);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(size, 2u * (1024 + 16));
    EXPECT_EQ(Live(), before + 1);   // the smaller one went
    APTR two = rc_Scratch2(&rc_);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(rc_Scratch2(&rc_), two);
    EXPECT_EQ(rc_.rc_Scratch2Size, 512u);
    rc_.rc_FailAlloc = 1;   // a larger row that cannot be had: the old one is gone too
    EXPECT_EQ(rc_ScratchRow(&rc_, 5000, &size), nullptr);
    rc_.rc_FailAlloc = 0;
    // After a failure the size is 0 and the context holds no row, so neither can be taken for the
    // freed buffer.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(rc_.rc_ScratchRow, nullptr);
    rc_FreeScratch2(&rc_);
    rc_FreeScratchRow(&rc_);   // nothing there: nothing done
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(rc_.rc_ScratchRow, nullptr);
    // With these flags the block has to come back zeroed.
    auto *cleared = static_cast<UBYTE *>(rc_Alloc(&rc_, 64, 0x10001));
    ASSERT_NE(cleared, nullptr);
    for (int i = 0; i < 64; i++) EXPECT_EQ(cleared[i], 0) << i;
    rc_Free(&rc_, cleared, 64);
    EXPECT_EQ(Live(), before);
}

// Both tests need RC_PRINTING as well as their own job: jobs without the flag do not count, nor
// does the flag without a job. The addresses of two local ints are enough as jobs. The last case
// sets both to null, so ad_ keeps no pointer to them.
TEST_F(Services, PrintingWithAJob) {
    int ps = 0, pdf = 0;
    const struct {
        ULONG flags;
        APTR psJob, pdfJob;
        BOOL isPS, isPDF;
    } cases[] = {{RC_PRINTING, &ps, nullptr, TRUE, FALSE}, {RC_PRINTING, nullptr, &pdf, FALSE, TRUE},
                 {0, &ps, &pdf, FALSE, FALSE},             {RC_PRINTING, nullptr, nullptr, FALSE, FALSE}};
    for (const auto &c : cases) {
        rc_.rc_Flags = c.flags;
        ad_->ad_PSJob = c.psJob;
        ad_->ad_PDFJob = c.pdfJob;
        EXPECT_EQ(rc_IsPrintingPS(&rc_), c.isPS);
        EXPECT_EQ(rc_IsPrintingPDF(&rc_), c.isPDF);
    }
}

// Each helper returns a new block and leaves the source alone. An insert opens n zeroed elements
// at any place up to the end, so 4 appends and 5 is refused. A delete must lie wholly inside: 3 +
// 2 passes the 4 elements and gives null.
TEST_F(Services, ArrayHelpers) {
    const LONG longs[4] = {10, 20, 30, 40};
    const WORD words[4] = {1, 2, 3, 4};
    const struct {
        bool insert;
        ULONG at, n;
        bool ok;
        std::vector<LONG> want;
    } cases[] = {{true, 1, 2, true, {10, 0, 0, 20, 30, 40}}, {true, 4, 1, true, {10, 20, 30, 40, 0}},
                 {true, 0, 0, true, {10, 20, 30, 40}},       {true, 5, 1, false, {}},
                 {false, 1, 2, true, {10, 40}},               {false, 0, 4, true, {}},
                 {false, 3, 2, false, {}},                    {false, 3, 1, true, {10, 20, 30}}};
    for (const auto &c : cases) {
        LONG *l = c.insert ? rc_InsertLongs(&rc_, longs, 4, c.at, c.n) : rc_DeleteLongs(&rc_, longs, 4, c.at, c.n);
        WORD *w = c.insert ? rc_InsertWords(&rc_, words, 4, c.at, c.n) : rc_DeleteWords(&rc_, words, 4, c.at, c.n);
        if (!c.ok) {
            EXPECT_EQ(l, nullptr) << c.at << " " << c.n;
            EXPECT_EQ(w, nullptr);
            continue;
        }
        // Null means failure, so deleting all four elements must still return a block, though
        // nothing is left in it.
        ASSERT_NE(l, nullptr) << c.at << " " << c.n;
        ASSERT_NE(w, nullptr);
        for (size_t i = 0; i < c.want.size(); i++) {
            EXPECT_EQ(l[i], c.want[i]) << i;
            // The word array holds a tenth of the long array, which lets one list of wanted values
            // serve both.
            EXPECT_EQ(w[i], c.want[i] ? WORD(c.want[i] / 10) : 0) << i;
        }
        // The results belong to the caller, who gives them back to the context's pool.
        rc_Free(&rc_, l, 0);
        rc_Free(&rc_, w, 0);
    }
}

} // namespace
