// The gadget groups of a document window's face on a real window: each group goes on once, only when the
// layout shows it and its objects exist, and comes off only when it is on.
#include "../../platform/qvshell/tests/gui_fixture.h"

#include "app/attach.h"
#include "app/window.h"
#include "text/teda.h"

#include <memory>

namespace {

class Attach : public qvs_test::LoopWindowFixture {
protected:
    void SetUp() override {
        LoopWindowFixture::SetUp();
        for (Gadget &g : rulers_) g = {}, g.GadgetType = GTYP_BOOLGADGET;
        teardown_ = [this](struct WinContext *wc) {
            dw_DetachGroups(wc, ad_.get(), ATTACH_RULERS);
            teda_FreeTEData(wc);
            wc->wc_Data = nullptr;
        };
        ASSERT_TRUE(startWindow([this](struct WinContext *wc) {
            wc->wc_Data = ad_.get();
            ad_->ad_TEData = teda_AllocTEData(wc);   // goes on the window as it is made
            ad_->ad_Attached = ATTACH_EDIT;
            for (int i = 0; i < 3; i++) ad_->ad_RulerGadgets[i] = &rulers_[i];
        }));
    }
    bool onWindow(const Gadget *g) {
        bool found = false;
        onLoop([&](struct WinContext *wc) {
            for (Gadget *x = wc->wc_Window->FirstGadget; x; x = x->NextGadget) found |= x == g;
        });
        return found;
    }
    UWORD attach(UWORD groups) {
        UWORD r = 0;
        onLoop([&](struct WinContext *wc) { r = dw_AttachGroups(wc, ad_.get(), groups); });
        return r;
    }
    UWORD detach(UWORD groups) {
        UWORD r = 0;
        onLoop([&](struct WinContext *wc) { r = dw_DetachGroups(wc, ad_.get(), groups); });
        return r;
    }
    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
    Gadget rulers_[3];
};

TEST_F(Attach, TheRulersOfTheModeGoOnWithTheLayoutsBoxesAndComeOffAsTheyWentOn) {
    ad_->ad_Layout.dl_RulerMode = 1;
    ad_->ad_Layout.dl_HRulerScaleBox = {30, 12, 329, 25};
    ad_->ad_Layout.dl_VRulerBox = {4, 30, 20, 180};
    EXPECT_EQ(attach(ATTACH_RULERS), ATTACH_RULERS);
    EXPECT_EQ(attach(ATTACH_RULERS), 0);   // never twice
    for (const Gadget &g : rulers_) EXPECT_TRUE(onWindow(&g));
    EXPECT_EQ(rulers_[0].LeftEdge, 30);
    EXPECT_EQ(rulers_[0].Width, 300);
    EXPECT_EQ(rulers_[0].Height, 14);
    EXPECT_EQ(rulers_[2].Height, 151);
    // a layout computed since for the top ruler only: all three still come off
    ad_->ad_Layout.dl_RulerMode = 0;
    EXPECT_EQ(detach(ATTACH_RULERS), ATTACH_RULERS);
    for (const Gadget &g : rulers_) EXPECT_FALSE(onWindow(&g));
    EXPECT_EQ(detach(ATTACH_RULERS), 0);
    EXPECT_EQ(attach(ATTACH_RULERS), ATTACH_RULERS);
    EXPECT_TRUE(onWindow(&rulers_[1]));
    EXPECT_FALSE(onWindow(&rulers_[2]));
    ad_->ad_Layout.dl_RulerMode = 2;
    detach(ATTACH_RULERS);
    EXPECT_EQ(attach(ATTACH_RULERS), 0);   // no rulers shown
}

TEST_F(Attach, TheEditGadgetFollowsItsFlagAndGroupsWithoutObjectsStayOff) {
    const Gadget *edit = &ad_->ad_TEData->td_Gadget;
    ASSERT_TRUE(onWindow(edit));
    EXPECT_EQ(detach(ATTACH_FACE), ATTACH_EDIT);
    EXPECT_FALSE(onWindow(edit));
    EXPECT_EQ(ad_->ad_TEData->td_Added, 0);   // so freeing it removes nothing
    // a strip position, a panel and a bar shown, but nothing made for them
    ad_->ad_Layout.dl_StripPos = 1;
    ad_->ad_Layout.dl_PanelShown = 1;
    ad_->ad_Layout.dl_BarShown = 1;
    ad_->ad_Layout.dl_RulerMode = 2;
    EXPECT_EQ(attach(ATTACH_STRIP | ATTACH_PANEL | ATTACH_BAR | ATTACH_EDIT), ATTACH_EDIT);
    EXPECT_TRUE(onWindow(edit));
    EXPECT_EQ(ad_->ad_TEData->td_Added, 1);
    EXPECT_EQ(ad_->ad_Attached, ATTACH_EDIT);
}

} // namespace
