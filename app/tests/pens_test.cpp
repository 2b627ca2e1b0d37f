// Window pens on a palette screen, counted through the shell's pen calls: held only while active, never
// given back twice.
#include "window_fixture.h"
#include "gui/tests/pencounter.h"

#include "app/pens.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using gui_test::PenCounter;

// The colour depth is chosen before the base SetUp runs, because the screen locked there decides
// between palette and true-colour pens. Each test starts with an initialised pen table and no
// entry obtained, and TearDown repeats the balance check for all of them: every pen obtained has
// to be back, and none given back twice.
class Pens : public win_test::WindowFixture {
protected:
    void PrepareSysroot() override { ::setenv("SCRIBORA_WBMODE", trueColour_ ? "640x480x24" : "640x480x4", 1); }
    void SetUp() override {
        WindowFixture::SetUp();
        screen_ = LockPubScreen(nullptr);
        ASSERT_NE(screen_, nullptr);
        wc_.wc_DrawInfo = CreateScreenPens(screen_);
        ASSERT_NE(wc_.wc_DrawInfo, nullptr);
        shellApp_ = CreateShellApp("Scribora", "Scribora_Process", nullptr, nullptr);
        ASSERT_NE(shellApp_, nullptr);
        shellApp_->sa_PenInfo = wc_.wc_DrawInfo;   // freed with the record
        wc_.wc_App = shellApp_;
        // Checks that the depth asked for took effect; on the other kind of screen the tests would
        // exercise the wrong pen handling.
        ASSERT_EQ((wc_.wc_DrawInfo->pi_Flags & PIF_TRUECOLOR) != 0, trueColour_);
        // Sixteen greys, from 0x000000 for entry 0 to 0xFFFFFF for entry 15, so no two entries ask
        // for the same colour.
        for (int i = 0; i < 16; ++i) ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[i].ce_RGB = ULONG(0x111111 * i);
        counter_ = std::make_unique<PenCounter>();
        ctm_InitPenEntries(&wc_, ad_.get());
    }
    void TearDown() override {
        // Has to come before the two checks, since a table still holding pens would show up in
        // Held(). The pen info and the screen lock go last because the pens are given back through
        // them.
        ctm_FreePens(&wc_, ad_.get());
        EXPECT_EQ(PenCounter::overReleases, 0);
        EXPECT_EQ(PenCounter::Held(), 0);
        counter_.reset();
        if (shellApp_) DeleteShellApp(shellApp_);
        UnlockPubScreen(nullptr, screen_);
        ::unsetenv("SCRIBORA_WBMODE");
        WindowFixture::TearDown();
    }
    const PenEntry &Entry(int i) const { return ad_->ad_Pens.pt_Entries[i]; }

    bool trueColour_ = false;
    struct Screen *screen_ = nullptr;
    struct ShellApp *shellApp_ = nullptr;
    std::unique_ptr<PenCounter> counter_;
};

TEST_F(Pens, OutOfRangeEntriesHaveNoPenAndAnEntryIsObtainedOnce) {
    // The table has entries 0 to 15, so 16 is the first one past it. The zero count after both
    // calls shows that they were refused without asking the shell.
    EXPECT_EQ(ctm_GetPen(&wc_, 16), -1);
    EXPECT_EQ(ctm_GetPen(&wc_, -1), -1);
    EXPECT_EQ(PenCounter::obtains, 0);
    const LONG pen = ctm_GetPen(&wc_, 0);
    EXPECT_GE(pen, 0);
    EXPECT_EQ(ctm_GetPen(&wc_, 0), pen);
    EXPECT_EQ(PenCounter::obtains, 1);
    EXPECT_EQ(ad_->ad_Pens.pt_Obtained, 1);
}

TEST_F(Pens, AnInactiveWindowGetsANumberButHoldsNoPenUntilActivated) {
    ctm_GetPen(&wc_, 0);
    ctm_ReleasePens(&wc_, PENREL_OBTAINED | PENREL_INACTIVE);
    EXPECT_EQ(PenCounter::Held(), 0);
    EXPECT_EQ(Entry(0).pe_Flags, PENF_REGAIN);
    EXPECT_GE(Entry(0).pe_Pen, 0);   // the number is kept

    const LONG pen = ctm_GetPen(&wc_, 5);
    EXPECT_GE(pen, 0);
    EXPECT_EQ(PenCounter::Held(), 0);
    EXPECT_EQ(Entry(5).pe_Flags, PENF_REGAIN);

    // Read only now, so whatever the call for entry 5 did to the counter is left out. Activation
    // then has two entries marked PENF_REGAIN, 0 and 5, hence before + 2.
    const int before = PenCounter::obtains;
    ctm_ReallocPens(&wc_);
    EXPECT_EQ(PenCounter::obtains, before + 2);
    EXPECT_EQ(PenCounter::Held(), 2);
    EXPECT_EQ(Entry(5).pe_Flags, PENF_HELD);
    EXPECT_EQ(ad_->ad_Pens.pt_Obtained, 2);
    ctm_ReallocPens(&wc_);   // already active: nothing
    EXPECT_EQ(PenCounter::obtains, before + 2);
}

TEST_F(Pens, DeactivateActivateDeactivateReleasesNothingTwice) {
    for (int i = 0; i < 4; ++i) ctm_GetPen(&wc_, i);
    for (int round = 0; round < 2; ++round) {
        ctm_ReleasePens(&wc_, PENREL_OBTAINED | PENREL_INACTIVE);
        EXPECT_EQ(ad_->ad_Pens.pt_Obtained, 0);
        EXPECT_EQ(PenCounter::Held(), 0);
        ctm_ReallocPens(&wc_);
        EXPECT_EQ(PenCounter::Held(), 4);
    }
    ctm_ReleasePens(&wc_, PENREL_OBTAINED | PENREL_INACTIVE);
    // Nothing is held at this second release, though the entries keep their pen numbers. A release
    // that went by the number instead of PENF_HELD would give the four pens back again.
    ctm_ReleasePens(&wc_, PENREL_OBTAINED | PENREL_INACTIVE);
    EXPECT_EQ(PenCounter::Held(), 0);
    EXPECT_EQ(PenCounter::overReleases, 0);
}

// On a true-colour screen a pen is a colour map entry of its own.
class TrueColourPens : public Pens {
protected:
    // Set in the constructor because gtest calls SetUp after it, and the screen mode is picked
    // from this flag.
    TrueColourPens() { trueColour_ = true; }
};

// A document's new palette gives back the table's own pens only: a pen the window's process holds for something
// else (the render context's shading and picture pens) keeps its colour while the table takes new ones.
TEST_F(TrueColourPens, ANewPaletteLeavesThePensOthersHold) {
    struct ColorMap *cm = screen_->ViewPort.ColorMap;
    // Obtained straight from the shell, so the table has no record of this pen and must not
    // release it.
    const LONG other = ObtainRgbPen(wc_.wc_DrawInfo, 0x2468AC, 0);
    ASSERT_GE(other, 0);
    // GetRGB32 writes three ULONGs for one colour: red, green and blue.
    ULONG before[3];
    GetRGB32(cm, ULONG(other), 1, before);
    // Gives the table four pens of its own, so that the new palette has something to give back.
    for (int i = 0; i < 4; ++i) ctm_GetPen(&wc_, i);
    // Entry 0 becomes 0x0F0F0F ^ 0x305070 = 0x3F5F7F. The three bytes of the mask differ, so no
    // new colour is one of the old greys.
    for (int i = 0; i < 16; ++i) ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[i].ce_RGB = ULONG(0x0F0F0F * (i + 1)) ^ 0x305070;
    ctm_InitPenEntries(&wc_, ad_.get());
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(ctm_GetPen(&wc_, i), other);
    }
    ULONG after[3];
    GetRGB32(cm, ULONG(other), 1, after);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(after[c], before[c]) << "component " << c;
    // Given back by hand, as ctm_FreePens knows nothing of it and TearDown expects no pen held.
    ReleaseRgbPen(wc_.wc_DrawInfo, other);
}

TEST_F(Pens, WithoutATableEveryEntryHasNoPen) {
    ctm_FreePens(&wc_, ad_.get());
    // All three are valid entry numbers, so the -1 comes from the freed table and not from the
    // range check. TearDown frees the table a second time, which must release nothing.
    for (LONG e : {0L, 3L, 15L}) EXPECT_EQ(ctm_GetPen(&wc_, e), -1);
    EXPECT_EQ(PenCounter::obtains, 0);
}

} // namespace
