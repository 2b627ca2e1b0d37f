// Document colours as 24-bit and 12-bit values, and the speller-mark pen on a palette and a true-colour screen.
#include "services_fixture.h"

namespace {

using render_test::ScreenKind;
using render_test::ServiceFixture;

class Colour : public ServiceFixture, public ::testing::WithParamInterface<ScreenKind> {
protected:
    void TearDown() override {
        rc_ReleaseMarkPen(&rc_);
        if (app_) DeleteShellApp(app_);   // frees the pen information and what it still holds
        ServiceFixture::TearDown();
    }
    void Pens() {
        wc_.wc_DrawInfo = CreateScreenPens(Scr());
        ASSERT_NE(wc_.wc_DrawInfo, nullptr);
        app_ = CreateShellApp("ScriboraColour", "ScriboraColour_Process", nullptr, nullptr);
        ASSERT_NE(app_, nullptr);
        app_->sa_PenInfo = wc_.wc_DrawInfo;
    }
    void SetColour(LONG n, ULONG rgb) { ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[n].ce_RGB = rgb; }
    ULONG PenColour(LONG pen) const { return GetPaletteColor(&Scr()->ViewPort, pen) & 0xFFFFFF; }

    struct ShellApp *app_ = nullptr;
};

TEST_P(Colour, DocumentColoursAndTheirMarkPens) {
    OpenView(GetParam());
    Pens();
    const bool palette = GetParam() == ScreenKind::Palette;
    if (palette) {   // the 4-plane screen shows black, white and the mid colour in pens 4..6, grey elsewhere
        for (LONG i = 7; i < 16; ++i) SetPaletteColor(&Scr()->ViewPort, i, 0x808080);
        SetPaletteColor(&Scr()->ViewPort, 0, 0x808080);
        SetPaletteColor(&Scr()->ViewPort, 4, 0x000000);
        SetPaletteColor(&Scr()->ViewPort, 5, 0xFFFFFF);
        SetPaletteColor(&Scr()->ViewPort, 6, 0xFF8040);
    }
    const struct {
        LONG n;
        ULONG rgb, c12;
        LONG palettePen;
    } cases[] = {{0, 0x000000, 0x000, 4}, {1, 0xFFFFFF, 0xFFF, 5}, {2, 0xFF8040, 0xF84, 6}, {3, 0xF08F1A, 0xF81, 6}};
    for (const auto &c : cases) SetColour(c.n, c.rgb);
    for (const auto &c : cases) {
        EXPECT_EQ(rc_ColourRGB(&rc_, c.n), c.rgb) << c.n;
        EXPECT_EQ(rc_Colour12(&rc_, c.n), c.c12) << c.n;
        const LONG pen = rc_ObtainMarkPen(&rc_, rc_ColourRGB(&rc_, c.n));
        ASSERT_GE(pen, 0) << c.n;
        // a palette screen gives the nearest pen and keeps its colours, a true-colour screen an exact pen
        EXPECT_EQ(palette ? pen : 0, palette ? c.palettePen : 0) << c.n;
        EXPECT_EQ(PenColour(pen), palette ? PenColour(c.palettePen) : c.rgb) << c.n;
        EXPECT_EQ(rc_ObtainMarkPen(&rc_, c.rgb), pen) << "kept while the colour is the same";
    }
    if (palette) {
        EXPECT_EQ(PenColour(6), 0xFF8040u);
    }
    rc_ReleaseMarkPen(&rc_);
    EXPECT_FALSE(rc_.rc_MarkHeld);
    rc_ReleaseMarkPen(&rc_);   // twice is harmless
}

TEST_P(Colour, OutsideThePaletteOrWithoutPensThereIsNoColour) {
    OpenView(GetParam());
    SetColour(15, 0x123456);
    EXPECT_EQ(rc_ColourRGB(&rc_, 15), 0x123456u);
    EXPECT_EQ(rc_Colour12(&rc_, 15), 0x135u);
    for (LONG n : {16, -1, 1000}) {
        EXPECT_EQ(rc_ColourRGB(&rc_, n), 0u) << n;
        EXPECT_EQ(rc_Colour12(&rc_, n), 0u) << n;
    }
    rc_.rc_Document = nullptr;
    EXPECT_EQ(rc_ColourRGB(&rc_, 15), 0u);
    // the window has no screen pens yet: no mark pen, nothing held
    EXPECT_EQ(rc_ObtainMarkPen(&rc_, 0xFF0000), -1);
    EXPECT_FALSE(rc_.rc_MarkHeld);
}

INSTANTIATE_TEST_SUITE_P(Screens, Colour, ::testing::Values(ScreenKind::Palette, ScreenKind::TrueColour));

} // namespace
