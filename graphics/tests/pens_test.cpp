// The render context's pens on custom screens: the 16 fixed greys, the colour cube by depth, grey shading,
// nesting, and every pen given back.
#include "services_fixture.h"

#include "plat/graphics.h"

#include <set>

namespace {

using render_test::ServiceFixture;

// Obtains and releases the render context's pens on real screens, and checks them by the colours
// they show and by which pens stay free. A test opens a screen and window, attaches the pen
// information, picks the shading and only then obtains pens, since the shading decides between
// fixed greys and the colour cube. Comparing Unheld() before and after shows whether each pen was
// given back. Tear-down frees the pens first, while the window and the pen information still
// exist.
class Pens : public ServiceFixture {
protected:
    void TearDown() override {
        rc_FreePens(&rc_);
        if (app_) DeleteShellApp(app_);   // frees the pen information
        ServiceFixture::TearDown();
    }
    // A borderless window on a custom screen of the depth, with the screen's pen information.
    void Open(UWORD depth) {
        const struct TagItem st[] = {{SA_Width, 320}, {SA_Height, 200}, {SA_Depth, depth}, {TAG_DONE, 0}};
        screen_ = OpenScreenTagList(nullptr, st);
        ASSERT_NE(screen_, nullptr);
        const struct TagItem wt[] = {{WA_Width, 100}, {WA_Height, 50}, {WA_Borderless, TRUE},
                                     {WA_CustomScreen, IPTR(screen_)}, {TAG_DONE, 0}};
        window_ = OpenWindowTagList(nullptr, wt);
        ASSERT_NE(window_, nullptr);
        wc_.wc_Window = window_;
        UsePens();
    }
    // The same pen information is reachable from the window context and from the application, but
    // the application owns it: deleting app_ frees it, so nothing else here does.
    void UsePens() {
        wc_.wc_DrawInfo = CreateScreenPens(window_->WScreen);
        ASSERT_NE(wc_.wc_DrawInfo, nullptr);
        app_ = CreateShellApp("ScriboraPens", "ScriboraPens_Process", nullptr, nullptr);
        ASSERT_NE(app_, nullptr);
        app_->sa_PenInfo = wc_.wc_DrawInfo;
    }
    struct ColorMap *Map() const { return window_->WScreen->ViewPort.ColorMap; }
    // The mask leaves 0xRRGGBB, so colours compare with plain constants.
    ULONG Colour(ULONG pen) const { return GetPaletteColor(&window_->WScreen->ViewPort, LONG(pen)) & 0xFFFFFF; }
    // The pens nobody holds: those that can be had alone.
    std::set<LONG> Unheld() const {
        // Each pen is asked for exclusively, which succeeds only while nobody holds it, and is
        // released at once so that the probe leaves no hold behind. PEN_NO_SETCOLOR keeps the
        // palette as it is.
        std::set<LONG> out;
        for (LONG n = 0; n < Map()->Count; n++)
            if (ObtainPen(Map(), n, 0, 0, 0, PEN_EXCLUSIVE | PEN_NO_SETCOLOR) == n) {
                out.insert(n);
                ReleasePen(Map(), n);
            }
        return out;
    }
    void Shading(WORD mode) { ad_->ad_Prefs.dp_DispPrefs.dsp_Shading = mode; }

    struct ShellApp *app_ = nullptr;
};

TEST_F(Pens, FixedGreysInTheirSlotsAndTheCubeThroughThem) {
    Open(4);
    // As 7 and 16 share no factor, every grey occurs exactly once, but out of order: slot 1 holds
    // level 7, slot 2 level 14, slot 3 level 5. A pen number can then not pass for its grey level.
    for (LONG i = 0; i < 16; i++) SetPaletteColor(&Scr()->ViewPort, i, ULONG((i * 7) % 16) * 0x111111);
    const std::set<LONG> before = Unheld();
    Shading(0);
    EXPECT_TRUE(rc_ObtainPens(&rc_));
    EXPECT_EQ(rc_.rc_Flags & (RC_FIXEDPENS | RC_CUBEPENS | RC_PENSCHANGED), ULONG(RC_FIXEDPENS | RC_PENSCHANGED));
    for (int k = 0; k < 16; k++) EXPECT_EQ(Colour(rc_.rc_FixedPens[k]), ULONG(k) * 0x111111) << k;
    for (ULONG c : {0x000u, 0xF00u, 0x0F0u, 0x00Fu, 0x888u, 0xFFFu, 0x3A7u})
        EXPECT_EQ(rc_.rc_CubePens[c], rc_.rc_FixedPens[(rc_Grey(&rc_, Rgb12ToRgb24(c)) & 0xFF) >> 4]) << c;
    EXPECT_EQ(Colour(rc_.rc_CubePens[0xF00]), 0x444444u);   // (38 x 255) >> 7 = 0x4B: level 4

    // nested: the inner pair obtains and releases nothing
    EXPECT_FALSE(rc_ObtainPens(&rc_));
    rc_ReleasePens(&rc_);
    EXPECT_TRUE(rc_.rc_Flags & RC_FIXEDPENS);
    EXPECT_LT(Unheld().size(), before.size());
    rc_ReleasePens(&rc_);
    EXPECT_FALSE(rc_.rc_Flags & RC_FIXEDPENS);
    EXPECT_EQ(Unheld(), before);

    // a release too many changes nothing: the next obtain still works
    rc_ReleasePens(&rc_);
    // A count taken below zero would make the next obtain look nested, and it would get no pens.
    EXPECT_EQ(rc_.rc_PenUseCount, 0u);
    rc_ObtainPens(&rc_);
    EXPECT_TRUE(rc_.rc_Flags & RC_FIXEDPENS);
    rc_ReleasePens(&rc_);
    EXPECT_EQ(Unheld(), before);
}

TEST_F(Pens, TheFixedGreysAreHadCoarseStepsFirst) {
    // a true-colour screen makes a new pen for every colour it does not show yet, from the top down
    pub_ = LockPubScreen(nullptr);
    ASSERT_NE(pub_, nullptr);
    const struct TagItem wt[] = {{WA_Width, 100}, {WA_Height, 50}, {WA_Borderless, TRUE},
                                 {WA_CustomScreen, IPTR(pub_)}, {TAG_DONE, 0}};
    window_ = OpenWindowTagList(nullptr, wt);
    ASSERT_NE(window_, nullptr);
    wc_.wc_Window = window_;
    UsePens();
    // The colours on show beforehand are noted, because a level among them can share an existing
    // pen.
    std::set<ULONG> shown;
    for (LONG n = 0; n < Map()->Count; n++) shown.insert(Colour(ULONG(n)));
    ASSERT_TRUE(rc_ObtainFixedPens(&rc_));
    // Levels 0, 5, 10 and 15 come first, spanning black to white; the others follow in groups that
    // also step by five.
    const int order[16] = {0, 5, 10, 15, 2, 7, 12, 4, 9, 14, 3, 8, 13, 1, 6, 11};
    LONG last = Map()->Count;
    for (int k : order) {
        EXPECT_EQ(Colour(rc_.rc_FixedPens[k]), ULONG(k) * 0x111111) << k;
        // A shared pen may have any number, so it says nothing about the order.
        if (shown.count(ULONG(k) * 0x111111)) continue;
        EXPECT_LT(LONG(rc_.rc_FixedPens[k]), last) << k;
        // New pens are handed out from the top down, so each later level must have a lower number
        // than the one before.
        last = LONG(rc_.rc_FixedPens[k]);
    }
    EXPECT_FALSE(rc_ObtainFixedPens(&rc_)) << "held already";
    rc_ReleaseFixedPens(&rc_);
}

TEST_F(Pens, TheCubeByDepth) {
    for (UWORD depth : {3, 8}) {
        SCOPED_TRACE(depth);
        Open(depth);
        const ULONG corners[8] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        // The first eight entries are the corners of the colour cube. With 3 planes they are the
        // whole palette; with 8 the remaining 248 entries are one mid grey.
        for (LONG i = 0; i < (1 << depth); i++) SetPaletteColor(&Scr()->ViewPort, i, i < 8 ? corners[i] : 0x808080);
        const std::set<LONG> before = Unheld();
        Shading(2);
        rc_.rc_PenUseCount = 0;
        EXPECT_TRUE(rc_ObtainPens(&rc_));
        EXPECT_EQ(rc_.rc_Flags & (RC_FIXEDPENS | RC_CUBEPENS), ULONG(RC_CUBEPENS));
        // There is one entry for each 12-bit colour, and each must name a pen the screen has:
        // below 8 or below 256.
        for (ULONG c = 0; c < 4096; c++) ASSERT_LT(rc_.rc_CubePens[c], ULONG(1) << depth) << c;
        const struct {
            // 0xE11 and 0x1EE are no exact corners: they must land on the nearest ones, red and
            // cyan.
            ULONG c12, rgb;
        } probes[] = {{0xF00, 0xFF0000}, {0x0F0, 0x00FF00}, {0xE11, 0xFF0000}, {0x00F, 0x0000FF}, {0xFF0, 0xFFFF00},
                      {0x000, 0x000000}, {0xFFF, 0xFFFFFF}, {0x1EE, 0x00FFFF}};
        for (const auto &p : probes) EXPECT_EQ(Colour(rc_.rc_CubePens[p.c12]), p.rgb) << std::hex << p.c12;
        // given back with the walk they were had with, even while printing answers a depth of 12
        rc_.rc_Flags |= RC_PRINTING;
        rc_ReleasePens(&rc_);
        rc_.rc_Flags &= ~ULONG(RC_PRINTING);
        EXPECT_FALSE(rc_.rc_Flags & RC_CUBEPENS);
        EXPECT_EQ(Unheld(), before);
        rc_FreePens(&rc_);
        EXPECT_EQ(rc_.rc_CubePens, nullptr);
        // The application goes before its window, and each pointer is cleared after use, so the
        // next depth starts afresh and tear-down frees nothing twice.
        DeleteShellApp(app_);
        app_ = nullptr;
        CloseWindow(window_);
        window_ = nullptr;
        CloseScreen(screen_);
        screen_ = nullptr;
    }
}

TEST_F(Pens, NoCubeAboveEightPlanesNorWithoutAWindow) {
    Shading(2);
    EXPECT_FALSE(rc_ObtainPens(&rc_));   // no window: no pen information, nothing obtained
    EXPECT_EQ(rc_.rc_Flags & (RC_FIXEDPENS | RC_CUBEPENS), 0u);
    rc_ReleasePens(&rc_);
    OpenView(render_test::ScreenKind::TrueColour);
    UsePens();
    EXPECT_FALSE(rc_ObtainPens(&rc_));
    // The table exists even though no cube pens were obtained, so RC_CUBEPENS, not the pointer,
    // tells whether pens are held.
    EXPECT_NE(rc_.rc_CubePens, nullptr);
    EXPECT_EQ(rc_.rc_Flags & (RC_CUBEPENS | RC_PENSCHANGED), 0u);
    rc_ReleasePens(&rc_);
}

} // namespace
