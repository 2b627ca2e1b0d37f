// Pens: nearest shared pens on a palette screen, exact pens on a true-colour screen, owners, colours.
#include "shell_fixture.h"
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"

namespace {

// Checks how pens are obtained, shared and given back on a palette screen and on the default
// public screen, and how colours convert between 12 and 24 bits. The pen tests make a PenInfo from
// a screen with CreateScreenPens, obtain through it, and ask the screen's ColorMap through inUse
// whether a pen is held. At the end the PenInfo goes into a ShellApp's sa_PenInfo, and
// DeleteShellApp frees it with the pens still held, before the screen is closed or unlocked.
class QvPens : public qvs_test::ShellFixture {
protected:
    // Whether someone holds the pen: graphics refuses to hand a pen in use out alone.
    static bool inUse(struct ColorMap *cm, LONG pen) {
        // An exclusive request for a numbered pen fails while anyone holds it, shared or not, so a
        // negative answer means the pen is in use. PEN_NO_SETCOLOR keeps the probe from changing
        // the pen's colour, and a pen it did get is released at once, or the probe itself would
        // count as a holder.
        const LONG got = ObtainPen(cm, pen, 0, 0, 0, PEN_EXCLUSIVE | PEN_NO_SETCOLOR);
        if (got >= 0) ReleasePen(cm, got);
        return got < 0;
    }
};

TEST_F(QvPens, PaletteScreenGivesTheNearestSharedPenAndKeepsTheColours) {
    const struct TagItem tags[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 4}, {TAG_DONE, 0}};
    struct Screen *s = OpenScreenTagList(nullptr, tags);
    ASSERT_NE(s, nullptr);
    struct PenInfo *pi = CreateScreenPens(s);
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(pi->pi_NumColors, 16u);
    EXPECT_EQ(pi->pi_Depth, 4);
    EXPECT_EQ(pi->pi_Flags & PIF_TRUECOLOR, 0);
    struct DrawInfo *dri = GetScreenDrawInfo(s);
    EXPECT_EQ(pi->pi_StdPens[STDPEN_BACKGROUND], dri->dri_Pens[BACKGROUNDPEN]);
    EXPECT_EQ(pi->pi_StdPens[STDPEN_TEXT], dri->dri_Pens[TEXTPEN]);
    EXPECT_EQ(pi->pi_StdPens[STDPEN_SHINE], dri->dri_Pens[SHINEPEN]);
    EXPECT_EQ(pi->pi_StdPens[STDPEN_SHADOW], dri->dri_Pens[SHADOWPEN]);
    EXPECT_EQ(pi->pi_StdPens[STDPEN_FILL], dri->dri_Pens[FILLPEN]);
    FreeScreenDrawInfo(s, dri);

    struct ViewPort *vp = &s->ViewPort;
    for (LONG i = 4; i < 16; ++i) SetPaletteColor(vp, i, 0x808080);
    SetPaletteColor(vp, 5, 0xFF0000);
    SetPaletteColor(vp, 9, 0x00FF00);
    SetPaletteColor(vp, 12, 0x0000F0);
    SetPaletteColor(vp, 13, 0x000080);
    EXPECT_EQ(GetPaletteColor(vp, 12), 0x0000F0u);
    // a pen past the screen's 16 is never chosen, even with a better colour
    SetPaletteColor(vp, 40, 0x102030);

    EXPECT_EQ(ObtainRgbPen(pi, 0xF01010, 0), 5);
    EXPECT_EQ(ObtainRgbPen(pi, 0x10E010, 0), 9);
    // Nearest goes by distance: 0x0000FF is 0x0F from pen 12 in blue but 0x7F from pen 13.
    EXPECT_EQ(ObtainRgbPen(pi, 0x0000FF, 0), 12);
    EXPECT_LT(ObtainRgbPen(pi, 0x102030, 0), 16);
    EXPECT_EQ(GetPaletteColor(vp, 5), 0xFF0000u);   // shared, not recoloured
    EXPECT_TRUE(inUse(s->ViewPort.ColorMap, 5));

    // a pen held alone is skipped: the next nearest is had
    ASSERT_EQ(ReservePen(pi, 13, 0x000080, RESERVEPEN_EXCLUSIVE), 13);
    // 0x000090 lies 0x10 from pen 13 and 0x60 from pen 12, so without the exclusive hold pen 13
    // would be the answer.
    EXPECT_EQ(ObtainRgbPen(pi, 0x000090, 0), 12);

    ReleaseAllPens(pi);
    EXPECT_FALSE(inUse(s->ViewPort.ColorMap, 5));
    EXPECT_FALSE(inUse(s->ViewPort.ColorMap, 13));
    ReleaseRgbPen(pi, -1);   // harmless, as callers store -1 for pens they did not get

    struct ShellApp *app = CreateShellApp("Scribora", "Scribora_Process", nullptr, nullptr);
    ASSERT_NE(app, nullptr);
    app->sa_PenInfo = pi;
    ASSERT_EQ(ObtainRgbPen(pi, 0xFF0000, 0), 5);
    DeleteShellApp(app);   // frees the info and what it still holds
    EXPECT_FALSE(inUse(s->ViewPort.ColorMap, 5));
    EXPECT_TRUE(CloseScreen(s));
}

TEST_F(QvPens, TrueColourScreenGivesExactPensUntilTheMapIsFull) {
    struct Screen *s = LockPubScreen(nullptr);
    ASSERT_NE(s, nullptr);
    struct PenInfo *pi = CreateScreenPens(s);
    ASSERT_NE(pi, nullptr);
    EXPECT_NE(pi->pi_Flags & PIF_TRUECOLOR, 0);
    EXPECT_EQ(pi->pi_NumColors, 1u << 24);
    struct ViewPort *vp = &s->ViewPort;
    const ULONG background = GetPaletteColor(vp, pi->pi_StdPens[STDPEN_BACKGROUND]);
    const ULONG text = GetPaletteColor(vp, pi->pi_StdPens[STDPEN_TEXT]);

    const LONG a = ObtainRgbPen(pi, 0x123456, 0);
    ASSERT_GE(a, 0);
    EXPECT_EQ(GetPaletteColor(vp, a), 0x123456u);
    EXPECT_EQ(ObtainRgbPen(pi, 0x123456, 0), a);   // the same colour shares the pen
    ReleaseRgbPen(pi, a);
    EXPECT_TRUE(inUse(s->ViewPort.ColorMap, a));  // still held once
    ReleaseRgbPen(pi, a);
    EXPECT_FALSE(inUse(s->ViewPort.ColorMap, a));

    std::vector<LONG> pens;
    for (ULONG i = 0; i < 300; ++i) {
        // Multiplication binds before the mask, so the colour is the product cut to 24 bits: at i
        // = 299 the product 0x12E5B84 becomes 0x2E5B84. The factor is odd, so no two of the 300
        // colours are equal and none can share a pen got earlier in the loop.
        const LONG p = ObtainRgbPen(pi, 0x010203 * (i + 1) & 0xFFFFFF, 0);
        if (p < 0) break;
        EXPECT_EQ(GetPaletteColor(vp, p), 0x010203 * (i + 1) & 0xFFFFFF);
        pens.push_back(p);
    }
    EXPECT_GE(pens.size(), 240u);
    EXPECT_LE(pens.size(), 256u);
    EXPECT_EQ(ObtainRgbPen(pi, 0xFEDCBA, 0), -1);   // full
    // the screen's own pens kept their colours
    EXPECT_EQ(GetPaletteColor(vp, pi->pi_StdPens[STDPEN_BACKGROUND]), background);
    EXPECT_EQ(GetPaletteColor(vp, pi->pi_StdPens[STDPEN_TEXT]), text);

    ReleaseAllPens(pi);
    EXPECT_GE(ObtainRgbPen(pi, 0xFEDCBA, 0), 0);
    ReleaseAllPens(pi);

    struct ShellApp *app = CreateShellApp("Scribora", "Scribora_Process", nullptr, nullptr);
    ASSERT_NE(app, nullptr);
    app->sa_PenInfo = pi;
    DeleteShellApp(app);
    UnlockPubScreen(nullptr, s);
}

// ReleaseAllPens gives back the calling process's pens only.
TEST_F(QvPens, ReleaseAllPensKeepsOtherOwnersPens) {
    struct Screen *s = LockPubScreen(nullptr);
    ASSERT_NE(s, nullptr);
    struct PenInfo *pi = CreateScreenPens(s);
    ASSERT_NE(pi, nullptr);
    struct Other {
        struct PenInfo *pi;
        struct Task *parent;
        std::atomic<LONG> pen {-2};
    } other {pi, FindTask(nullptr)};
    // A signal left from earlier would end the wait below before the other process has run. That
    // process stores its pen before it signals, so the pen can be read once the wait returns; -2
    // means it was never stored, -1 that no pen was had.
    SetSignal(0, SIGF_SINGLE);
    ASSERT_NE(rt_CreateProcess("penowner", [](APTR a) {
        auto *o = static_cast<Other *>(a);
        o->pen = ObtainRgbPen(o->pi, 0xABCDEF, 0);
        Signal(o->parent, SIGF_SINGLE);
    }, &other, 0), nullptr);
    ASSERT_EQ(rt_WaitTimeout(SIGF_SINGLE, 5000000), SIGF_SINGLE);
    ASSERT_GE(other.pen.load(), 0);
    const LONG mine = ObtainRgbPen(pi, 0x13579B, 0);
    ASSERT_GE(mine, 0);
    ReleaseAllPens(pi);
    EXPECT_FALSE(inUse(s->ViewPort.ColorMap, mine));
    EXPECT_TRUE(inUse(s->ViewPort.ColorMap, other.pen));

    // Deleting the app goes further than ReleaseAllPens: the pen obtained by the other process is
    // given back too.
    struct ShellApp *app = CreateShellApp("Scribora", "Scribora_Process", nullptr, nullptr);
    ASSERT_NE(app, nullptr);
    app->sa_PenInfo = pi;
    DeleteShellApp(app);
    EXPECT_FALSE(inUse(s->ViewPort.ColorMap, other.pen));
    UnlockPubScreen(nullptr, s);
}

TEST_F(QvPens, TwelveAndTwentyFourBitColours) {
    struct { ULONG rgb12, rgb24, back12; } cases[] = {
        {0x000, 0x000000, 0x000}, {0xFFF, 0xFFFFFF, 0xFFF}, {0x123, 0x112233, 0x123},
        {0xF80, 0xFF8800, 0xF80}, {0x00A, 0x0000AA, 0x00A},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.rgb12);
        EXPECT_EQ(Rgb12ToRgb24(c.rgb12), c.rgb24);
        EXPECT_EQ(Rgb24ToRgb12(c.rgb24), c.back12);
    }
    EXPECT_EQ(Rgb24ToRgb12(0x1F2E3D), 0x123u);     // top nibbles only
    // 0x12, 0x34 and 0x56 keep their top nibbles 1, 3 and 5, and the 0xFF above them drops out.
    EXPECT_EQ(Rgb24ToRgb12(0xFF123456), 0x135u);   // bits above the colour are ignored
    EXPECT_EQ(Rgb12ToRgb24(0xF123), 0x112233u);
    for (ULONG c = 0; c < 0x1000; ++c) ASSERT_EQ(Rgb24ToRgb12(Rgb12ToRgb24(c)), c);
}

} // namespace
