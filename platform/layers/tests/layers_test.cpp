// layers: backing bitmaps, z-order and WhichLayer, damage and refresh clipping, clip regions, resizing and the
// composition of a screen.
#include "plat/cybergraphics.h"
#include "plat/dos.h"
#include "plat/graphics.h"
#include "plat/layers.h"

#include "layers/layers_internal.h"
#include "testkit/fixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Gives each test a 64x48 screen bitmap, 4 deep, and an empty Layer_Info on it. Pens 0 to 3 are
// black, red, green and blue, which the composition tests compare as RGB values.
class Layers : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        cm = GetColorMap(16);
        SetRGB32CM(cm, 0, 0, 0, 0);
        SetRGB32CM(cm, 1, 0xFFFFFFFF, 0, 0);
        SetRGB32CM(cm, 2, 0, 0xFFFFFFFF, 0);
        SetRGB32CM(cm, 3, 0, 0, 0xFFFFFFFF);
        screen = AllocBitMap(64, 48, 4, BMF_CLEAR | BMF_DISPLAYABLE, nullptr);
        li = NewLayerInfo();
        li->BitMap = screen;
        li->ColorMap = cm;
    }
    void TearDown() override {
        // Deletes the layers a test left behind, so the tests need not do so themselves; the
        // bitmap and colour map are freed separately because the Layer_Info does not own them.
        DisposeLayerInfo(li);
        FreeBitMap(screen);
        FreeColorMap(cm);
        SysrootFixture::TearDown();
    }
    // Counts the pixels of the layer that are not pen 0, in layer coordinates and whether or not
    // another layer covers them.
    int litIn(Layer *l) {
        int n = 0;
        for (int y = 0; y < l->Height; ++y)
            for (int x = 0; x < l->Width; ++x) n += ReadPixel(l->rp, x, y) != 0;
        return n;
    }
    ColorMap *cm = nullptr;
    BitMap *screen = nullptr;
    Layer_Info *li = nullptr;
};

TEST_F(Layers, ZOrderAndWhichLayer) {
    Layer *a = CreateUpfrontLayer(li, screen, 0, 0, 29, 19, LAYERSMART, nullptr);
    Layer *b = CreateUpfrontLayer(li, screen, 10, 10, 39, 29, LAYERSMART, nullptr);
    // Created behind and as a backdrop, so the order is now b, a, back.
    Layer *back = CreateBehindLayer(li, screen, 0, 0, 63, 47, LAYERSMART | LAYERBACKDROP, nullptr);
    ASSERT_TRUE(a && b && back);
    EXPECT_EQ(li->top_layer, b);
    EXPECT_EQ(WhichLayer(li, 15, 15), b);
    EXPECT_EQ(WhichLayer(li, 5, 5), a);
    EXPECT_EQ(WhichLayer(li, 60, 40), back);
    // The widest layer ends at column 63, so 64 is the first one outside.
    EXPECT_EQ(WhichLayer(li, 64, 0), nullptr);
    UpfrontLayer(0, a);
    EXPECT_EQ(WhichLayer(li, 15, 15), a);
    // Restacks back within the backdrop group only; the order stays a, b, back.
    UpfrontLayer(0, back);   // a backdrop layer stays behind the others
    EXPECT_EQ(WhichLayer(li, 15, 15), a);
    // a goes behind b but stops in front of the backdrop: b, a, back.
    BehindLayer(0, a);
    EXPECT_EQ(WhichLayer(li, 15, 15), b);
    EXPECT_EQ(b->back, a);
    EXPECT_EQ(a->front, b);
    // b now starts at column 40 instead of 10, which uncovers a at (15, 15).
    MoveLayer(0, b, 30, 0);
    EXPECT_EQ(WhichLayer(li, 15, 15), a);
    EXPECT_EQ(b->bounds.MinX, 40);
    EXPECT_EQ(DeleteLayer(0, a), TRUE);
    EXPECT_EQ(WhichLayer(li, 5, 5), back);
    // Refused: a superbitmap, an empty or inverted box.
    BitMap super;
    EXPECT_EQ(CreateUpfrontLayer(li, screen, 0, 0, 9, 9, LAYERSUPER, &super), nullptr);
    // x1 is one less than x0, so the width comes out as 0.
    EXPECT_EQ(CreateUpfrontLayer(li, screen, 10, 10, 9, 9, LAYERSMART, nullptr), nullptr);
    // b is 30 wide, and 30 - 100 is negative.
    EXPECT_EQ(MoveSizeLayer(b, 0, 0, -100, 0), FALSE);
}

TEST_F(Layers, DrawingGoesToTheBackingBitmapAndCoveringNeverDamages) {
    Layer *w = CreateUpfrontLayer(li, screen, 8, 8, 27, 17, LAYERSMART, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Flags & LAYERSMART);
    // Both edges count: 27 - 8 + 1 = 20.
    EXPECT_EQ(GetBitMapAttr(w->BitMap, BMA_WIDTH), 20u);
    SetAPen(w->rp, 2);
    RectFill(w->rp, -5, -5, 100, 100);   // clipped to the layer
    EXPECT_EQ(litIn(w), 20 * 10);
    Layer *cover = CreateUpfrontLayer(li, screen, 0, 0, 63, 47, LAYERSMART, nullptr);
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(w->Flags & LAYERREFRESH);
    EXPECT_EQ(w->DamageList->RegionRectangle, nullptr);
    // Repaints pixels that are already lit, so the count must still be 200 once the cover is gone.
    RectFill(w->rp, 0, 0, 3, 3);   // still drawn while covered
    DeleteLayer(0, cover);
    EXPECT_EQ(litIn(w), 200);
    // The screen bitmap itself was never touched.
    RastPort srp;
    InitRastPort(&srp);
    srp.BitMap = screen;
    // (10, 10) lies inside w on the screen, yet drawing into w reached only its backing bitmap.
    // srp has no layer and so reads the screen bitmap itself.
    EXPECT_EQ(ReadPixel(&srp, 10, 10), 0);
}

TEST_F(Layers, DamageSetsRefreshAndClipsDrawingDuringUpdate) {
    Layer *w = CreateUpfrontLayer(li, screen, 0, 0, 19, 9, LAYERSMART, nullptr);
    // Covers 4 columns and 3 rows, hence the 12 lit pixels expected after the update.
    const Rectangle d{2, 2, 5, 4};
    // Goes straight to the damage list and not through addDamage, so the flag can only come from
    // regionChanged.
    EXPECT_TRUE(OrRectRegion(w->DamageList, &d));
    EXPECT_TRUE(w->Flags & LAYERREFRESH);
    ASSERT_EQ(BeginUpdate(w), TRUE);
    EXPECT_TRUE(w->Flags & LAYERUPDATING);
    SetAPen(w->rp, 1);
    // Asks for the whole layer; during the update only the damaged part may be painted.
    RectFill(w->rp, 0, 0, 19, 9);
    EndUpdate(w, TRUE);
    EXPECT_FALSE(w->Flags & (LAYERUPDATING | LAYERREFRESH));
    EXPECT_EQ(w->DamageList->RegionRectangle, nullptr);
    EXPECT_EQ(litIn(w), 4 * 3);
    EXPECT_EQ(ReadPixel(w->rp, 2, 2), 1);
    EXPECT_EQ(ReadPixel(w->rp, 6, 2), 0);
    // Outside an update the damage does not clip; EndUpdate(FALSE) keeps the damage.
    OrRectRegion(w->DamageList, &d);
    BeginUpdate(w);
    EndUpdate(w, FALSE);
    EXPECT_TRUE(w->Flags & LAYERREFRESH);
    RectFill(w->rp, 0, 0, 19, 9);
    EXPECT_EQ(litIn(w), 200);
    // The update count is 0, so the call returns before it clears the damage or unlocks anything.
    EndUpdate(w, TRUE);   // without BeginUpdate: ignored
}

TEST_F(Layers, InstalledClipRegionClipsEveryPrimitive) {
    Layer *w = CreateUpfrontLayer(li, screen, 4, 4, 23, 13, LAYERSMART, nullptr);
    Region *clip = NewRegion();
    // Two separate rectangles of 5x5 pixels, so a full fill lights 50.
    const Rectangle r1{0, 0, 4, 4}, r2{10, 5, 14, 9};
    OrRectRegion(clip, &r1);
    OrRectRegion(clip, &r2);
    EXPECT_EQ(InstallClipRegion(w, clip), nullptr);
    SetAPen(w->rp, 3);
    RectFill(w->rp, 0, 0, 19, 9);
    EXPECT_EQ(litIn(w), 50);
    SetRast(w->rp, 0);
    EXPECT_EQ(litIn(w), 0);
    Move(w->rp, 0, 0);
    // The diagonal passes through both rectangles and the gap between them, so an unclipped line
    // would show up in the loop below.
    Draw(w->rp, 19, 9);
    static const UBYTE t[] = {0xFF, 0xFF, 0xFF};
    // Row 9 only meets the second rectangle, so just columns 10 to 14 may be lit by it.
    BltTemplate(t, 0, 3, w->rp, 0, 9, 20, 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            if (ReadPixel(w->rp, x, y)) {
                const bool in = (x <= 4 && y <= 4) || (x >= 10 && x <= 14 && y >= 5);
                ASSERT_TRUE(in) << x << "," << y;
            }
    // Hands the region back, which is then removed from the layer before it is disposed of.
    EXPECT_EQ(InstallClipRegion(w, nullptr), clip);
    DisposeRegion(clip);
}

TEST_F(Layers, GrowingDamagesTheNewAreaAndKeepsTheContent) {
    Layer *w = CreateUpfrontLayer(li, screen, 0, 0, 9, 9, LAYERSMART, nullptr);
    SetAPen(w->rp, 1);
    RectFill(w->rp, 0, 0, 9, 9);
    // Taken before the resize, so its own BitMap field still names the old backing bitmap.
    RastPort copy = *w->rp;   // a copy keeps drawing into the layer's current bitmap
    ASSERT_EQ(SizeLayer(0, w, 5, 2), TRUE);
    EXPECT_EQ(w->Width, 15);
    EXPECT_EQ(w->Height, 12);
    EXPECT_EQ(w->bounds.MaxX, 14);
    EXPECT_EQ(w->rp->BitMap, w->BitMap);
    // The 10x10 content survives and the added area starts at pen 0.
    EXPECT_EQ(litIn(w), 100);
    EXPECT_TRUE(w->Flags & LAYERREFRESH);
    int damaged = 0;
    for (const RegionRectangle *n = w->DamageList->RegionRectangle; n; n = n->Next)
        damaged += (n->bounds.MaxX - n->bounds.MinX + 1) * (n->bounds.MaxY - n->bounds.MinY + 1);
    // The strips at the right and at the bottom overlap in the corner; the sum is 80 only if the
    // region holds it once.
    EXPECT_EQ(damaged, 15 * 12 - 100);
    SetAPen(&copy, 2);
    // This corner exists only since the resize, so the pixel shows which bitmap the copy draws
    // into.
    WritePixel(&copy, 14, 11);
    EXPECT_EQ(ReadPixel(w->rp, 14, 11), 2);
    SetAPen(&copy, 1);
    WritePixel(&copy, 14, 11);
    // Shrinking keeps what fits.
    ASSERT_EQ(SizeLayer(0, w, -10, -10), TRUE);
    // 15x12 shrinks to 5x2, all of it inside the area filled at first.
    EXPECT_EQ(litIn(w), 5 * 2);
}

TEST_F(Layers, ComposeStacksTheScreenAndTheLayersInZOrder) {
    RastPort srp;
    InitRastPort(&srp);
    srp.BitMap = screen;
    SetAPen(&srp, 3);
    RectFill(&srp, 0, 0, 63, 1);   // a title bar on the screen bitmap
    Layer *a = CreateUpfrontLayer(li, screen, 10, 10, 29, 29, LAYERSMART, nullptr);
    Layer *b = CreateUpfrontLayer(li, screen, 20, 20, 39, 39, LAYERSMART, nullptr);
    SetAPen(a->rp, 1);
    RectFill(a->rp, 0, 0, 19, 19);
    SetAPen(b->rp, 2);
    RectFill(b->rp, 5, 5, 6, 6);
    // A filler that no expected pixel equals: the screen bitmap covers the whole target, so
    // composing must overwrite it.
    std::vector<uint32_t> img(64 * 48, 0xDEADBE);
    rt::layers::composeLayerInfo(li, img.data(), 64, 48, 64 * 4);
    auto at = [&](int x, int y) { return img[y * 64 + x]; };
    EXPECT_EQ(at(0, 0), 0x0000FFu);    // screen pen 3
    EXPECT_EQ(at(5, 5), 0x000000u);    // screen pen 0
    EXPECT_EQ(at(12, 12), 0xFF0000u);  // a
    // Pen 0 is not transparent: b hides a here although nothing was drawn at this spot.
    EXPECT_EQ(at(24, 24), 0x000000u);  // b (pen 0) over a
    // b starts at (20, 20), so its pixel (5, 5) lands at (25, 25).
    EXPECT_EQ(at(25, 25), 0x00FF00u);  // b's rectangle at its screen position
    EXPECT_EQ(at(26, 26), 0x00FF00u);
    EXPECT_EQ(at(27, 27), 0x000000u);
    UpfrontLayer(0, a);
    rt::layers::composeLayerInfo(li, img.data(), 64, 48, 64 * 4);
    EXPECT_EQ(at(26, 26), 0xFF0000u);
    // a ends at column 29, so b still shows here, with pen 0.
    EXPECT_EQ(at(35, 35), 0x000000u);
    // A window alone, and a smaller target than the screen (clipped).
    std::vector<uint32_t> win(8 * 8, 0);
    // Ignores the position on the screen: b's own pixel (6, 6) lands at (6, 6).
    rt::layers::composeLayer(b, win.data(), 8, 8, 8 * 4);
    EXPECT_EQ(win[6 * 8 + 6], 0x00FF00u);
    rt::layers::composeLayerInfo(li, win.data(), 8, 8, 8 * 4);
    Layer *order[4];
    // Answers the number of layers, not the room of 4 in the array.
    EXPECT_EQ(rt::layers::layersFrontToBack(li, order, 4), 2);
    EXPECT_EQ(order[0], a);
}

TEST_F(Layers, ChunkyScreenLayersAreFriendsWithItsColours) {
    BitMap *chunky = AllocBitMap(32, 16, 24, BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888), nullptr);
    rt_SetBitMapColorMap(chunky, cm);
    Layer_Info *cli = NewLayerInfo();
    cli->BitMap = chunky;
    cli->ColorMap = cm;
    Layer *w = CreateUpfrontLayer(cli, chunky, 4, 4, 19, 11, LAYERSMART, nullptr);
    ASSERT_NE(w, nullptr);
    // The backing bitmap is allocated with the chunky screen as its friend, and is expected to be
    // a chunky one as well.
    EXPECT_NE(GetCyberMapAttr(w->BitMap, CYBRMATTR_ISCYBERGFX), 0u);
    SetAPen(w->rp, 1);
    WritePixel(w->rp, 0, 0);
    EXPECT_EQ(ReadRGBPixel(w->rp, 0, 0), 0xFF0000u);
    std::vector<uint32_t> img(32 * 16, 0);
    rt::layers::composeLayerInfo(cli, img.data(), 32, 16, 32 * 4);
    // The layer's pixel (0, 0) appears at its bounds, column 4 of row 4.
    EXPECT_EQ(img[4 * 32 + 4], 0xFF0000u);
    // This Layer_Info is not the fixture's, so the test disposes of it; cm is shared and left to
    // TearDown.
    DisposeLayerInfo(cli);
    FreeBitMap(chunky);
}

TEST_F(Layers, DrawingResizingAndComposingFromThreeThreads) {
    Layer *w = CreateUpfrontLayer(li, screen, 0, 0, 31, 23, LAYERSMART, nullptr);
    std::atomic<bool> stop{false};
    std::thread drawer([&] {
        RastPort rp = *w->rp;
        for (int i = 0; i < 3000 && !stop; ++i) {
            SetAPen(&rp, i & 3);
            // Larger than the layer at either of its sizes, so every fill depends on clipping
            // against the current bitmap.
            RectFill(&rp, 0, 0, 40, 30);
            ClipBlit(&rp, 0, 0, &rp, 3, 2, 30, 20, 0xC0);
        }
    });
    std::thread sizer([&] {
        // Even steps shrink 32x24 to 23x19 and odd ones grow it back; after 300 steps the width is
        // 32 again.
        for (int i = 0; i < 300; ++i) SizeLayer(0, w, (i & 1) ? 9 : -9, (i & 1) ? 5 : -5);
    });
    std::vector<uint32_t> img(64 * 48);
    for (int i = 0; i < 300; ++i) rt::layers::composeLayerInfo(li, img.data(), 64, 48, 64 * 4);
    // The sizer always finishes its steps; stop only cuts the drawer short.
    sizer.join();
    stop = true;
    drawer.join();
    EXPECT_EQ(w->Width, 32);
}

// Lives on the test's stack; the Wait at the end of the test keeps it valid while the other task
// uses it.
struct LockProbe {
    Layer *layer;
    Layer_Info *info;
    struct Task *parent;
};

// Locks the layer and its Layer_Info from another task, then tells the parent.
void lockFromAnotherTask(APTR arg) {
    auto *p = static_cast<LockProbe *>(arg);
    // Layer_Info first, then the layer, the same order as in MoveSizeLayer.
    LockLayerInfo(p->info);
    LockLayer(0, p->layer);
    UnlockLayer(p->layer);
    UnlockLayerInfo(p->info);
    // Comes last, since the probe may be gone as soon as the parent wakes.
    Signal(p->parent, SIGBREAKF_CTRL_F);
}

TEST_F(Layers, LocksNestAndStrayUnlocksAreLoggedAndLeaveTheLocksUsable) {
    Layer *w = CreateUpfrontLayer(li, screen, 0, 0, 9, 9, LAYERSMART, nullptr);
    LockLayer(0, w);
    LockLayer(0, w);
    UnlockLayer(w);
    UnlockLayer(w);
    // The depth is 0 by now, although this thread was the last owner.
    UnlockLayer(w);   // one too many
    LockLayerInfo(li);
    // A second level on the Layer_Info lock; UnlockLayers takes it back to one, and the next
    // unlock releases it.
    LockLayers(li);
    UnlockLayers(li);
    UnlockLayerInfo(li);
    UnlockLayerInfo(li);   // one too many
    EXPECT_EQ(Debug().Count("layers: UnlockLayer by a task that does not hold a layer's lock; ignored"), 1u);
    EXPECT_EQ(Debug().Count("layers: UnlockLayerInfo by a task that does not hold a Layer_Info's lock; ignored"), 1u);
    Debug().Clear();   // the two stray unlocks are this test's own

    // Neither stray unlock left a lock held or broken: another task takes both (the watchdog bounds the wait).
    LockProbe probe{w, li, FindTask(nullptr)};
    // Clears a signal left from earlier, which would otherwise end the Wait before the other task
    // has run.
    SetSignal(0, SIGBREAKF_CTRL_F);
    // Needs a task of its own: the locks are recursive, so this one could retake a lock it still
    // held.
    ASSERT_NE(rt_CreateProcess("locker", lockFromAnotherTask, &probe, 0), nullptr);
    EXPECT_EQ(Wait(SIGBREAKF_CTRL_F), ULONG(SIGBREAKF_CTRL_F));
}

} // namespace
