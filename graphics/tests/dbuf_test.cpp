// The band double buffer: bands drawn off screen reach the window at their place, the buffer is reused while
// it is big enough, short memory gives smaller bands, the cached area is copied instead of redrawn, and the
// printer band is handed out while printing.
#include "render_fixture.h"

#include "plat/stubs/lvo.h"

#include <vector>

namespace {

using render_test::RenderFixture;
using render_test::ScreenKind;

const ULONG kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

class Dbuf : public RenderFixture, public ::testing::WithParamInterface<ScreenKind> {
protected:
    // What the text redraw does with a band: obtain, draw, blit at the band's window position, unlock.
    LONG DrawBand(const struct DbufView &view, LONG bandLeft, LONG bandTop, LONG width, LONG rows,
                  void (*draw)(struct RastPort *)) {
        struct RastPort *rp = nullptr;
        const LONG got = dbuf_RefreshArea(&rc_, &view, bandLeft, bandTop, width, rows, &rp);
        if (got == 0) return 0;
        EXPECT_EQ(rp, rc_.rc_DrawRP);
        if (draw) draw(rp);
        ClipBlit(rp, 0, 0, window_->RPort, bandLeft, bandTop, width, got < 0 ? -got : got, 0xC0);
        dbuf_Unlock(&rc_);
        return got;
    }
};

TEST_P(Dbuf, BandDrawnOffScreenShowsAtItsPlaceInTheWindow) {
    OpenView(GetParam());
    SetAPen(window_->RPort, 2);
    RectFill(window_->RPort, 0, 0, 299, 199);   // green: what the window showed before
    const struct DbufView view = {2, 3};         // background blue
    const LONG got = DrawBand(view, 30, 40, 60, 20, [](struct RastPort *rp) {
        SetAPen(rp, 1);
        RectFill(rp, 10, 5, 19, 9);
    });
    EXPECT_EQ(got, 20);
    EXPECT_EQ(At(30 + 10, 40 + 5), kRed);
    EXPECT_EQ(At(30 + 19, 40 + 9), kRed);
    EXPECT_EQ(At(30 + 20, 40 + 9), kBlue);   // the rest of the band: its background
    EXPECT_EQ(At(30, 40), kBlue);
    EXPECT_EQ(At(30 + 59, 40 + 19), kBlue);
    EXPECT_EQ(At(30 + 60, 40 + 5), kGreen);   // outside the band: as it was
    EXPECT_EQ(At(30 + 10, 40 + 20), kGreen);
    EXPECT_EQ(At(29, 40), kGreen);

    // the buffer is the screen's kind
    struct BitMap *bm = obm_BitMapOf(rc_.rc_Buffer);
    EXPECT_EQ(GetBitMapAttr(bm, BMA_DEPTH), GetParam() == ScreenKind::Palette ? 4u : 24u);
    EXPECT_EQ(LockCount(rc_.rc_Buffer), 0);
}

TEST_P(Dbuf, BufferIsReusedWhileBigEnoughAndReplacedWhenTheBandGrows) {
    OpenView(GetParam());
    const struct DbufView view = {2, 0};
    ASSERT_EQ(DrawBand(view, 0, 0, 100, 50, [](struct RastPort *rp) {
                  SetAPen(rp, 1);
                  RectFill(rp, 0, 0, 99, 49);
              }),
              50);
    struct OffscreenBitmap *first = rc_.rc_Buffer;

    struct RastPort *rp = nullptr;
    ASSERT_EQ(dbuf_RefreshArea(&rc_, &view, 0, 50, 80, 20, &rp), 20);   // smaller: the same buffer, cleared again
    EXPECT_EQ(rc_.rc_Buffer, first);
    EXPECT_EQ(LockCount(first), 1);
    EXPECT_EQ(ReadPixel(rp, 0, 0), 0);
    EXPECT_EQ(ReadPixel(rp, 79, 19), 0);
    EXPECT_EQ(ReadPixel(rp, 80, 0), 1);   // outside the band nothing is cleared
    dbuf_Unlock(&rc_);
    EXPECT_EQ(LockCount(first), 0);

    struct Step {
        LONG width, rows;
    } steps[] = {{120, 20}, {120, 60}, {40, 60}};   // wider, then higher: a new buffer each; then narrower
    for (const Step &s : steps) {
        ASSERT_EQ(dbuf_RefreshArea(&rc_, &view, 0, 0, s.width, s.rows, &rp), s.rows);
        struct BitMap *bm = obm_BitMapOf(rc_.rc_Buffer);
        EXPECT_GE(LONG(GetBitMapAttr(bm, BMA_WIDTH)), s.width);
        EXPECT_GE(LONG(GetBitMapAttr(bm, BMA_HEIGHT)), s.rows);
        EXPECT_EQ(rp->BitMap, bm);
        dbuf_Unlock(&rc_);
    }
    EXPECT_EQ(GetBitMapAttr(obm_BitMapOf(rc_.rc_Buffer), BMA_WIDTH), 120u);   // the narrower band kept it

    // an empty column band (a direct line redraw asks for one first) is served by the buffer there
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &view, 0, 0, 0, -10, &rp), 10);
    EXPECT_EQ(rp, rc_.rc_DrawRP);
    dbuf_Unlock(&rc_);
    EXPECT_EQ(LockCount(rc_.rc_Buffer), 0);

    dbuf_Free(&rc_);
    EXPECT_EQ(rc_.rc_Buffer, nullptr);
    EXPECT_EQ(rc_.rc_DrawRP->BitMap, nullptr);
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &view, 0, 0, 0, 10, &rp), 0);   // and gets none made
    EXPECT_EQ(rp, nullptr);
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &view, 0, 0, 10, 0, &rp), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, Dbuf, ::testing::Values(ScreenKind::Palette, ScreenKind::TrueColour),
                         [](const auto &info) { return info.param == ScreenKind::Palette ? "Palette" : "TrueColour"; });

// pixstore with a memory limit: objects whose planes would pass it are refused.
struct LimitedPixStore {
    APTR slots[12];
    struct Library lib;
};
struct Library *g_realPixStore = nullptr;
ULONG g_limit = 0;

APTR LimitedCreate(UWORD w, UWORD h, UBYTE depth, ULONG user, ULONG kind, struct BitMap *friendBm, struct Library *) {
    if (RASSIZE(w, h) * depth > g_limit) return nullptr;
    return rt::LVO<APTR(UWORD, UWORD, UBYTE, ULONG, ULONG, struct BitMap *, struct Library *)>(g_realPixStore, 5)(
        w, h, depth, user, kind, friendBm, g_realPixStore);
}
template <int N, typename R, typename... A>
R Forward(A... a, struct Library *) {
    return rt::LVO<R(A..., struct Library *)>(g_realPixStore, N)(a..., g_realPixStore);
}

class DbufShortOfMemory : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        g_realPixStore = PixStoreBase;
        // slot n lies at ((void **)base)[-n]
        fake_.slots[12 - 5] = reinterpret_cast<APTR>(&LimitedCreate);
        fake_.slots[12 - 6] = reinterpret_cast<APTR>(&Forward<6, void, APTR>);
        fake_.slots[12 - 7] = reinterpret_cast<APTR>(&Forward<7, APTR, APTR>);
        fake_.slots[12 - 8] = reinterpret_cast<APTR>(&Forward<8, APTR, APTR>);
        fake_.slots[12 - 9] = reinterpret_cast<APTR>(&Forward<9, void, APTR>);
        PixStoreBase = &fake_.lib;
        OpenView(ScreenKind::Palette);
    }
    void TearDown() override {
        dbuf_Free(&rc_);
        PixStoreBase = g_realPixStore;
        RenderFixture::TearDown();
    }
    LimitedPixStore fake_ {};
};

TEST_F(DbufShortOfMemory, TallBandIsRenderedInHalvesAndQuarters) {
    g_limit = RASSIZE(64, 30) * 4;   // 30 rows of a 64-pixel, 4-plane buffer
    const struct DbufView view = {2, 0};
    struct RastPort *rp = nullptr;
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &view, 0, 0, 64, 100, &rp), 25);   // 100 and 50 do not fit
    ASSERT_NE(rp, nullptr);
    dbuf_Unlock(&rc_);

    // the redraw asks again for what is left until every row is drawn
    LONG left = 75, bands = 1;
    while (left > 0) {
        const LONG got = dbuf_RefreshArea(&rc_, &view, 0, 100 - left, 64, left, &rp);
        ASSERT_GT(got, 0);
        ASSERT_LE(got, 30);
        dbuf_Unlock(&rc_);
        left -= got;
        ++bands;
    }
    EXPECT_EQ(left, 0);
    EXPECT_GE(bands, 4);

    g_limit = 0;   // not even one row
    dbuf_Free(&rc_);
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &view, 0, 0, 64, 10, &rp), 0);
    EXPECT_EQ(rp, nullptr);
    EXPECT_EQ(rc_.rc_Buffer, nullptr);
}

class DbufCache : public RenderFixture {};

TEST_F(DbufCache, CachedAreaIsCopiedInsteadOfRedrawn) {
    OpenView(ScreenKind::Palette);
    // the saved background: an area of the view held by the cached bitmap, red with a green corner
    struct Rect32 area = {100, 200, 60, 30};
    ASSERT_TRUE(dbuf_PrepareCache(&rc_, &area, TRUE));
    struct RastPort crp;
    InitRastPort(&crp);
    crp.BitMap = obm_BitMapOf(rc_.rc_Cache);
    SetAPen(&crp, 1);
    RectFill(&crp, 0, 0, 59, 29);
    SetAPen(&crp, 2);
    RectFill(&crp, 10, 5, 12, 7);
    rc_.rc_CachedArea = area;
    obm_Unlock(rc_.rc_Cache);
    EXPECT_EQ(LockCount(rc_.rc_Cache), 0);

    const struct DbufView full = {2, 3}, line = {DBUF_CACHEMODE, 3};
    struct RastPort *rp = nullptr;
    ASSERT_EQ(dbuf_RefreshArea(&rc_, &full, 0, 0, 80, 40, &rp), 40);   // the band buffer exists
    dbuf_Unlock(&rc_);

    // inside the cached area, negative request: answered negative, nothing copied (the buffer keeps its pen 3)
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &line, 110, 205, 40, -10, &rp), -10);
    EXPECT_EQ(ReadPixel(rp, 0, 0), 3);
    dbuf_Unlock(&rc_);
    // positive request: the cached pixels of the area come to the buffer's top left
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &line, 110, 205, 40, 10, &rp), -10);
    EXPECT_EQ(ReadPixel(rp, 0, 0), 2);
    EXPECT_EQ(ReadPixel(rp, 2, 2), 2);
    EXPECT_EQ(ReadPixel(rp, 3, 0), 1);
    EXPECT_EQ(ReadPixel(rp, 39, 9), 1);
    EXPECT_EQ(ReadPixel(rp, 40, 0), 3);   // past the area: not copied
    dbuf_Unlock(&rc_);
    EXPECT_EQ(LockCount(rc_.rc_Cache), 0);
    EXPECT_EQ(LockCount(rc_.rc_Buffer), 0);

    // the area passes the cache's edge, or the mode keeps no cache: drawn afresh
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &line, 130, 205, 40, 10, &rp), 10);
    EXPECT_EQ(ReadPixel(rp, 0, 0), 3);
    dbuf_Unlock(&rc_);
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &full, 110, 205, 40, 10, &rp), 10);
    dbuf_Unlock(&rc_);

    // the answer never claims more rows than the buffer has
    rc_.rc_CachedArea.h = 30;
    dbuf_Free(&rc_);
    area = {0, 0, 50, 100};
    ASSERT_TRUE(dbuf_PrepareCache(&rc_, &area, TRUE));
    rc_.rc_CachedArea = area;
    obm_Unlock(rc_.rc_Cache);
    ASSERT_EQ(dbuf_RefreshArea(&rc_, &full, 0, 0, 50, 20, &rp), 20);
    dbuf_Unlock(&rc_);
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &line, 0, 0, 50, 60, &rp), -20);
    dbuf_Unlock(&rc_);

    // a cache big enough is kept; the area check does not move an area it does not hold
    struct OffscreenBitmap *cache = rc_.rc_Cache;
    struct Rect32 smaller = {5, 5, 20, 20};
    ASSERT_TRUE(dbuf_PrepareCache(&rc_, &smaller, TRUE));
    EXPECT_EQ(rc_.rc_Cache, cache);
    obm_Unlock(cache);
    struct Rect32 outside = {40, 0, 20, 20};
    EXPECT_FALSE(dbuf_PrepareCache(&rc_, &outside, FALSE));
    EXPECT_EQ(outside.x, 40);
    EXPECT_EQ(LockCount(cache), 0);
}

TEST_F(DbufCache, PrintingHandsOutThePrinterBand) {
    rc_.rc_Flags = RC_PRINTING;
    const struct DbufView view = {2, 0};
    struct RastPort *rp = reinterpret_cast<struct RastPort *>(1);
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &view, 0, 0, 100, 50, &rp), 0);   // no band
    EXPECT_EQ(rp, nullptr);
    rc_.rc_BandBitmap = obm_Obtain(&rc_, 1, 200, 37, OBM_ANYMEM);
    ASSERT_NE(rc_.rc_BandBitmap, nullptr);
    EXPECT_EQ(dbuf_RefreshArea(&rc_, &view, 0, 0, 100, 50, &rp), 37);
    EXPECT_EQ(rp, rc_.rc_DrawRP);
    EXPECT_EQ(rc_.rc_Buffer, nullptr);   // no screen buffer while printing
}

} // namespace
