// Drawing and sizing a document window: the parts a resize drew are skipped by the next draw only, nothing is
// drawn while the window must not redraw, and a size change runs only after its preparation, once.
#include "window_fixture.h"

#include "app/winface.h"
#include "gui/layout.h"

namespace {

class WinFace : public win_test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        struct DispPrefs &dp = ad_->ad_Prefs.dp_DispPrefs;
        dp.dsp_CommandShown = 1;   // the tool bar panel shows, so its frame is drawn
        dp.dsp_CommandStrip = 1;
        dp.dsp_Rulers = 2;
        ad_->ad_RulerMode = 2;
        wc_.wc_InnerBox = {4, 11, 403, 310};
        com_InitDisplayData(&wc_);
    }
    size_t Frames() { return Calls().Count("bp_DrawPanelFrame"); }
    void Resize(WORD right, WORD bottom) {
        ctm_SizePrepare(&wc_, nullptr);
        wc_.wc_InnerBox.wb_Right = right;
        wc_.wc_InnerBox.wb_Bottom = bottom;
        ctm_SizeWin(&wc_);
    }
};

TEST_F(WinFace, AGrownWindowsNextDrawSkipsWhatTheResizeDrewAndTheOneAfterDrawsIt) {
    Resize(603, 460);
    EXPECT_EQ(Frames(), 1u);   // the resize drew the panel's frame
    EXPECT_EQ(ad_->ad_Layout.dl_EditBox.wb_Right > 403, true);
    ctm_DrawMain(&wc_);
    EXPECT_EQ(Frames(), 1u);
    ctm_DrawMain(&wc_);
    EXPECT_EQ(Frames(), 2u);

    // a smaller window: drawn by the resize, nothing skipped afterwards
    Resize(503, 400);
    EXPECT_EQ(Frames(), 3u);
    ctm_DrawMain(&wc_);
    EXPECT_EQ(Frames(), 4u);

    // while the window must not redraw nothing is drawn and no skip is used up
    Resize(703, 500);
    ad_->ad_WinState |= WINSTATE_NOREDRAW;
    ctm_DrawMain(&wc_);
    EXPECT_EQ(Frames(), 5u);
    ad_->ad_WinState &= ~ULONG(WINSTATE_NOREDRAW);
    ctm_DrawMain(&wc_);
    EXPECT_EQ(Frames(), 5u);
    ctm_DrawMain(&wc_);
    EXPECT_EQ(Frames(), 6u);
}

TEST_F(WinFace, ASizeChangeRunsOnlyAfterItsPreparationAndOnce) {
    // no preparation: the new size is not laid out
    const struct WinBox edit = ad_->ad_Layout.dl_EditBox;
    wc_.wc_InnerBox.wb_Right = 603;
    ctm_SizeWin(&wc_);
    EXPECT_EQ(ad_->ad_Layout.dl_EditBox.wb_Right, edit.wb_Right);
    EXPECT_EQ(Frames(), 0u);
    // a second preparation before the change does nothing
    ctm_SizePrepare(&wc_, nullptr);
    EXPECT_EQ(ad_->ad_Busy & ADBUSY_BUSY, ADBUSY_BUSY);
    ad_->ad_Busy = 0;
    ctm_SizePrepare(&wc_, nullptr);
    EXPECT_EQ(ad_->ad_Busy, 0);
    ctm_SizeWin(&wc_);
    EXPECT_GT(ad_->ad_Layout.dl_EditBox.wb_Right, edit.wb_Right);
    EXPECT_EQ(Frames(), 1u);
    EXPECT_EQ(ad_->ad_WinState & WINSTATE_SIZEPREPARED, 0);
    ctm_SizeWin(&wc_);   // the change was taken: again, nothing
    EXPECT_EQ(Frames(), 1u);
}

} // namespace
