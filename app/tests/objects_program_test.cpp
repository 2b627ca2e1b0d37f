// The object layer in the running program: every window has its render context and holder, the tools
// palette's command 57 sets the current tool and the render context's tool flags, and a zoom reaches the
// render context's resolution.
#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/winproc.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/drag.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "sections/section.h"

#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

namespace {

class ProgramObjects : public sb_test::ProgramFixture {
protected:
    // A command as the tools palette's process sends it; it runs at the window's attention.
    void send(struct WinContext *wc, ULONG command, IPTR a1 = 0) {
        sb_test::SendWindowCommand(wc, command, a1);
        rt_test::Settle();
    }
};

TEST_F(ProgramObjects, TheWindowsObjectLayerFollowsToolAndZoom) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    EXPECT_NE(gob_Classes[GOB_DOCOBJECT], nullptr);
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct RenderContext *rc = ad->ad_Render;
    ASSERT_NE(rc, nullptr);
    auto *holder = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    ASSERT_NE(holder, nullptr);
    // the body's view is the one top-level object, active: its members are the list being worked on
    APTR view = ht_Lookup(holder->doh_view_ht, DOB_PAGECODE(ad->ad_CurSection->sec_Type,
                                                            ad->ad_CurSection->sec_Number, DOB_LAYER_BODY));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(reinterpret_cast<struct MinNode *>(view), holder->doh_top_object_list.mlh_Head);
    EXPECT_EQ(holder->doh_currentlist, reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members)));
    ASSERT_NE(rc->rc_DragState, nullptr);
    EXPECT_EQ(rc->rc_Flags & (RC_POINTERTOOL | RC_CROPTOOL), 0u);   // the text tool
    const struct {
        IPTR tool;
        ULONG flags;
    } tools[] = {{1, RC_POINTERTOOL}, {9, RC_CROPTOOL}, {3, 0}, {0, 0}};
    for (const auto &t : tools) {
        send(wc, CMD_TOOLMODE, t.tool);
        EXPECT_EQ(ad->ad_ObjectMode, WORD(t.tool));
        EXPECT_EQ(rc->rc_Flags & (RC_POINTERTOOL | RC_CROPTOOL), t.flags) << t.tool;
    }
    const WORD dpi = rc->rc_XRes;
    send(wc, CMD_VIEW, 2 * ad->ad_Prefs.dp_DispPrefs.dsp_Zoom);
    EXPECT_EQ(ad->ad_Render, rc);
    EXPECT_NEAR(rc->rc_XRes, 2 * dpi, 1);
    EXPECT_EQ(rc->rc_Interp.pip_XDpi, UWORD(rc->rc_XRes));
    EXPECT_EQ(End(), 0);
    for (struct ShellClass *cl : gob_Classes) EXPECT_EQ(cl, nullptr);
}

} // namespace
