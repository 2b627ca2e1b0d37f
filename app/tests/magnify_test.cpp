// The Zoom dialog by scripted answers: the percentage follows the slider, OK queues the view command with
// the level, Cancel queues nothing and leaves the zoom as it was.
#include "window_fixture.h"

#include "app/viewopts.h"
#include "app/loc.h"
#include "plat/reqscript.h"

namespace {

class Magnify : public win_test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        loc_OpenCatalogs(shared_.get(), nullptr);
        ad_->ad_Zoom = 20;
    }
    void TearDown() override {
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "answers left over";
        rt_ReqScriptClear();
        loc_CloseCatalogs(shared_.get());
        WindowFixture::TearDown();
    }
    std::vector<std::vector<LONG>> queued() {
        std::vector<std::vector<LONG>> out;
        while (struct Node *n = RemHead(&ad_->DeferredCmdQueue)) {
            auto *c = reinterpret_cast<DeferredCmd *>(n->ln_Name);
            out.push_back({LONG(c->dc_Msg.cm_Command), LONG(c->dc_Msg.cm_Arg1)});
            FreeNode(n);
        }
        return out;
    }
};

TEST_F(Magnify, OkQueuesTheLevelTheSliderShows) {
    // the slider is id 3, the percentage id 4 beside it
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Zoom\"\n"
                                 "  expect 3 value 20\n"
                                 "  expect 4 text \"100\"\n"
                                 "  slide 3 77\n"
                                 "  expect 4 text \"385\"\n"
                                 "  press ok\n"));
    EXPECT_EQ(mag_Dialog(&wc_), 0);
    EXPECT_EQ(queued(), (std::vector<std::vector<LONG>>{{294, 77}}));
    EXPECT_EQ(ad_->ad_Zoom, 77);
}

TEST_F(Magnify, CancelQueuesNothingAndKeepsTheZoom) {
    for (const char *how : {"press cancel", "esc", "close"}) {
        ad_->ad_Zoom = 12;
        ASSERT_TRUE(rt_ReqScriptLoad((std::string("answer modal \"Zoom\"\n  expect 4 text \"60\"\n  slide 3 40\n"
                                                  "  expect 4 text \"200\"\n  ") + how + "\n").c_str()));
        EXPECT_EQ(mag_Dialog(&wc_), -1) << how;
        EXPECT_TRUE(queued().empty()) << how;
        EXPECT_EQ(ad_->ad_Zoom, 12) << how;
    }
}

TEST_F(Magnify, AZoomPastTheSliderShowsItsEnd) {
    ad_->ad_Zoom = 80;   // the zoom commands reach 400 %, the slider 385 %
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Zoom\"\n  expect 3 value 77\n  press ok\n"));
    EXPECT_EQ(mag_Dialog(&wc_), 0);
    EXPECT_EQ(queued(), (std::vector<std::vector<LONG>>{{294, 77}}));
}

}  // namespace
