// The render context's object side: a second creation, failures while it is made, the resolution telling the
// views, the tool flags, and what freeing gives back.
#include "probe_class.h"

#include "graphics/eps.h"

#include <gtest/gtest.h>

namespace dob_test {
namespace {

class RenderObjects : public RootFixture {};

TEST_F(RenderObjects, MadeOnceWithItsDragStateAndPaths) {
    struct RenderContext *rc = RC();
    struct DragState *drag = Drag();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->ds_Marks[0].x, -1);
    EXPECT_EQ(drag->ds_Marks[1].y, -1);
    EXPECT_EQ(drag->ds_Path.Pool, &rc->rc_Pool);
    EXPECT_EQ(rc->rc_Path.pb_Capacity, 64);
    EXPECT_EQ(rc->rc_Path2.pb_Capacity, 64);
    EXPECT_EQ(rc->rc_PrinterXRes, 300);   // no printer answers
    EXPECT_EQ(rc->rc_Interp.pip_Memory[1], 60000u);
    EXPECT_EQ(rc->rc_Interp.pip_UserData, rc);
    EXPECT_EQ(rc->rc_Interp.pip_Fixed, -1);
    EXPECT_NE(rc->rc_Interp.pip_Files[0], BPTR(0));
    EXPECT_EQ(rc->rc_Interp.pip_Files[2], rc->rc_Interp.pip_Files[0]);
    EXPECT_TRUE(gob_app_NewRenderContext(&wc_, ad_.get()));
    EXPECT_EQ(RC(), rc);
    EXPECT_EQ(Drag(), drag);
}

// A pool allocation that fails while the context is made: FALSE, and freeing the half-made context leaves
// nothing (the leak checker watches the rest).
TEST_F(RenderObjects, FailureAtEachPoolAllocationIsFreedWhole) {
    struct CTAppData other = {};
    for (LONG fail = 0; fail < 3; ++fail) {
        AllocLedger ledger(fail);
        EXPECT_FALSE(gob_app_NewRenderContext(&wc_, &other)) << fail;
        ASSERT_NE(other.ad_Render, nullptr) << fail;   // attached first
        gob_app_FreeRenderContext(&wc_, &other);
        EXPECT_EQ(other.ad_Render, nullptr);
        EXPECT_EQ(AllocLedger::livePool.size(), 0u) << fail;
    }
    AllocLedger ledger;
    ASSERT_TRUE(gob_app_NewRenderContext(&wc_, &other));
    gob_app_FreeRenderContext(&wc_, &other);
    EXPECT_EQ(AllocLedger::livePool.size(), 0u);
}

TEST_F(RenderObjects, TheResolutionReachesTheViews) {
    struct DocObject *view = Probe({0, 0, 720, 720});
    struct dobList tail = {DOBM_ADDTAIL, &Holder()->doh_top_object_list};
    Send(view, &tail);
    auto *probe = static_cast<ProbeData *>(SHELL_INST_DATA(probe_, view));
    struct RenderContext *rc = RC();
    const struct {
        WORD x, y;
        LONG told;
        LONG devWidth;
    } steps[] = {{72, 72, 0, 72}, {144, 72, 1, 144}, {144, 72, 1, 144}, {72, 72, 2, 72}};
    for (const auto &s : steps) {
        rc->rc_CachedArea.h = 10;
        rc->rc_WrapCache.wsc_Valid = 1;
        gob_app_SetResolution(&wc_, ad_.get(), s.x, s.y);
        EXPECT_EQ(probe->setDevices, s.told) << s.x;
        EXPECT_EQ(view->do_DevRect.w, s.devWidth) << s.x;
        EXPECT_EQ(rc->rc_CachedArea.h, 0);   // emptied every time
        EXPECT_EQ(rc->rc_WrapCache.wsc_Valid, 0);
        EXPECT_EQ(rc->rc_XRes, s.x);
        EXPECT_EQ(rc->rc_Interp.pip_XDpi, UWORD(s.x));
    }
    // without a holder the resolution is stored and nobody is told
    APTR holder = ad_->ad_ObjectHolder;
    ad_->ad_ObjectHolder = nullptr;
    gob_app_SetResolution(&wc_, ad_.get(), 300, 300);
    ad_->ad_ObjectHolder = holder;
    EXPECT_EQ(probe->setDevices, 2);
    EXPECT_EQ(rc->rc_YRes, 300);
    dob_ListRemove(static_cast<struct DocObject *>(view));
}

TEST_F(RenderObjects, ToolFlags) {
    for (WORD tool = 0; tool <= 9; ++tool) {
        RC()->rc_Flags |= RC_POINTERTOOL | RC_CROPTOOL | RC_PRINTING;
        gob_app_SetTool(RC(), tool);
        EXPECT_EQ(ad_->ad_ObjectMode, tool);
        EXPECT_EQ(RC()->rc_Flags & (RC_POINTERTOOL | RC_CROPTOOL),
                  ULONG(tool == 1 ? RC_POINTERTOOL : tool == 9 ? RC_CROPTOOL : 0))
            << tool;
        EXPECT_TRUE(RC()->rc_Flags & RC_PRINTING);   // the other flags stay
    }
    RC()->rc_Flags = 0;
}

} // namespace
} // namespace dob_test
