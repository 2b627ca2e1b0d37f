// Handler lists: order by priority, the walk, notifications, the mouse in both units, the tool-window link.
#include "window_fixture.h"

#include "app/handlers.h"
#include "graphics/render.h"
#include "plat/keymap.h"

#include <gtest/gtest.h>

namespace {

// Builds a handler list on a window fixture, fills it with probes that record their calls, and
// sends made-up events through the window's dispatch. The trace gives the order of the calls, and
// the return value and result_ show what the walk answered. list_ and ad_Handlers name the same
// list, so a test that frees it also replaces or clears the window's pointer. The probe records
// belong to probes_, not to the handlers, and must outlive them.
class Handlers : public win_test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        list_ = hl_NewList(&wc_);
        ASSERT_NE(list_, nullptr);
        ad_->ad_Handlers = list_;
    }

    // A handler that writes its name into the trace and answers its result; with `selfFree` it removes and
    // frees itself first.
    struct Probe {
        Handlers *owner;
        std::string name;
        LONG result = 0;
        bool selfFree = false;
    };
    // A message without an event is a notification: it is marked with "!" in the trace, and the
    // probe then always removes and frees itself.
    static LONG probe(struct WinHandler *h, struct WinHandlerMsg *msg) {
        auto *p = static_cast<Probe *>(h->wh_Data);
        p->owner->trace_ += p->name + (msg->wm_Event ? "" : "!");
        // Copied by value, so that a test can read the coordinates after the dispatch has
        // returned.
        p->owner->lastMsg_ = *msg;
        if (p->selfFree || !msg->wm_Event) {
            hl_RemHandler(msg->wm_List, h);
            hl_FreeHandler(&p->owner->wc_, h);
        }
        // Still valid after the handler was freed, because p lies in probes_ and not in the
        // handler.
        return p->result;
    }
    Probe *Add(const char *name, BYTE pri, LONG result = 0, bool selfFree = false) {
        // Each Probe is a heap object of its own, so the address kept in wh_Data holds when the
        // vector grows.
        probes_.push_back(std::make_unique<Probe>(Probe{this, name, result, selfFree}));
        struct WinHandler *h = hl_AllocHandler(&wc_);
        h->wh_Node.ln_Pri = pri;
        h->wh_Func = probe;
        h->wh_Data = probes_.back().get();
        // An equal size for each probe makes the list's total easy to check: four handlers give
        // 12, two give 6.
        h->wh_Size1 = 3;
        hl_AddHandler(list_, h);
        return probes_.back().get();
    }
    // The message and the event are locals, so pointers to them kept in lastMsg_ must not be
    // followed once this returns. The trace is cleared first and holds one walk only.
    LONG Dispatch(ULONG cls = IDCMP_MOUSEMOVE, WORD x = 0, WORD y = 0, UWORD code = 0, UWORD qual = 0) {
        struct IntuiMessage im;
        std::memset(&im, 0, sizeof im);
        im.Class = cls;
        im.MouseX = x;
        im.MouseY = y;
        im.Code = code;
        im.Qualifier = qual;
        struct WinEvent ev = {WEV_IDCMP, &im, nullptr, 0};
        trace_.clear();
        return hl_DispatchEvent(&wc_, &ev, &result_);
    }

    struct WinHandlerList *list_ = nullptr;
    std::vector<std::unique_ptr<Probe>> probes_;
    std::string trace_;
    struct WinHandlerMsg lastMsg_ = {};
    LONG result_ = 1;
};

TEST_F(Handlers, LaterOfEqualPriorityFirstAndHeadPriorityBeforeAll) {
    Add("A", 100);
    Add("B", 100);
    Add("L", 5);
    Dispatch();
    // B was added after A at the same priority and so comes before it; L, at 5, is last.
    EXPECT_EQ(trace_, "BAL");
    Add("H", 127);
    Dispatch();
    EXPECT_EQ(trace_, "HBAL");
    EXPECT_EQ(list_->hl_Total1, 12u);
}

TEST_F(Handlers, AHandlerFreeingItselfDoesNotBreakTheWalk) {
    Add("A", 10);
    Add("B", 20, 0, true);
    Add("C", 30);
    Dispatch();
    // B frees itself in the middle of the walk, yet A after it is still called. The second
    // dispatch shows that B is gone.
    EXPECT_EQ(trace_, "CBA");
    Dispatch();
    EXPECT_EQ(trace_, "CA");
    EXPECT_EQ(list_->hl_Total1, 6u);
}

// With {1, 0} the answer is 0, that of the last handler called. With {1, -1, 1} the walk ends at
// the second, so "c" never appears in the trace.
TEST_F(Handlers, TheLastResultCountsAndMinusOneStops) {
    struct Case {
        std::vector<LONG> results;   // in call order
        std::string trace;
        LONG answer;
    } cases[] = {
        {{}, "", 0},
        {{1, 0}, "ab", 0},
        {{0, 1}, "ab", 1},
        {{1, -1, 1}, "ab", -1},
    };
    for (const Case &c : cases) {
        // The list goes before the probes, because freeing it notifies each handler, and that call
        // reads its Probe.
        hl_FreeList(&wc_, list_);
        list_ = ad_->ad_Handlers = hl_NewList(&wc_);
        probes_.clear();
        // added in reverse, so that they are called in the order given
        for (size_t i = c.results.size(); i-- > 0;) Add(std::string(1, char('a' + i)).c_str(), 0, c.results[i]);
        EXPECT_EQ(Dispatch(), c.answer);
        EXPECT_EQ(trace_, c.trace);
    }
    ad_->ad_Handlers = nullptr;
    EXPECT_EQ(Dispatch(), 0);   // no list yet
}

TEST_F(Handlers, NotifyKindAndFreeList) {
    Add("A", 7);
    Add("B", 9);
    Add("C", 7);
    trace_.clear();
    // The number is matched against the handler's priority: 8 fits none, 9 fits B alone.
    hl_NotifyKind(list_, 8);
    EXPECT_EQ(trace_, "");
    hl_NotifyKind(list_, 9);
    EXPECT_EQ(trace_, "B!");   // a notification frees the probe
    Add("D", 1);
    trace_.clear();
    // Counted after B has freed itself and D has been added, so A, C, D and the list are what
    // remains to be freed.
    const IPTR before = MEMPOOL_LIVE_BLOCKS(&wc_.wc_GUI.gui_Pool);
    hl_FreeList(&wc_, list_);
    ad_->ad_Handlers = nullptr;
    EXPECT_EQ(trace_, "C!A!D!");   // each once, and each freed itself
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&wc_.wc_GUI.gui_Pool), before - 4);   // three handlers and the list
}

// The values follow document = device * 720 / resolution: 144 * 720 / 72 = 1440 across and 10 *
// 720 / 144 = 50 down. Different resolutions would show up swapped axes.
TEST_F(Handlers, TheMouseInDevicePixelsAndDocumentUnits) {
    struct RenderContext rc;
    std::memset(&rc, 0, sizeof rc);
    rc.rc_XRes = 72;
    rc.rc_YRes = 144;
    ad_->ad_Render = &rc;
    Add("A", 0);
    Dispatch(IDCMP_MOUSEMOVE, 144, 10);
    EXPECT_EQ(lastMsg_.wm_DevX, 144);
    EXPECT_EQ(lastMsg_.wm_DocX, 1440);
    EXPECT_EQ(lastMsg_.wm_DevY, 10);
    EXPECT_EQ(lastMsg_.wm_DocY, 50);
    EXPECT_EQ(lastMsg_.wm_Result, &result_);
    // rc is a local, so the window must not keep its address past the end of the test.
    ad_->ad_Render = nullptr;
}

TEST_F(Handlers, ToolWindowLinkTakesTheShortcutAndFollowsActivation) {
    ASSERT_EQ(add_ToolWinActHandler(list_), 1);
    Add("A", 50);
    const UWORD all = IEQUALIFIER_CONTROL | IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND;
    result_ = 1;
    // All three qualifiers together make the shortcut. The link answers -1, which ends the walk
    // before A at priority 50; without the right command key, below, the key reaches A.
    EXPECT_EQ(Dispatch(IDCMP_RAWKEY, 0, 0, 0x20, all), -1);
    EXPECT_EQ(result_, -2);
    EXPECT_EQ(trace_, "");   // the key went no further
    EXPECT_EQ(Calls().Count("tw_ServerPort"), 1u);
    result_ = 1;
    EXPECT_EQ(Dispatch(IDCMP_RAWKEY, 0, 0, 0x20, IEQUALIFIER_CONTROL | IEQUALIFIER_LCOMMAND), 0);
    EXPECT_EQ(trace_, "A");

    for (int i = 0; i < 3; ++i) shared_->as_Prefs.as_PalettePrefs.pal_Place[i].pl_Flags = 0x3;
    shared_->as_Prefs.as_PalettePrefs.pal_Place[3].pl_Flags = 0x1;
    EXPECT_EQ(Dispatch(IDCMP_ACTIVEWINDOW), 0);
    EXPECT_EQ(trace_, "A");   // the window handles it too
    // Activation clears bit 0 and keeps bit 1, so 0x3 becomes 0x2 in the first three places; the
    // fourth keeps its 0x1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shared_->as_Prefs.as_PalettePrefs.pal_Place[i].pl_Flags, 0x2);
    EXPECT_EQ(shared_->as_Prefs.as_PalettePrefs.pal_Place[3].pl_Flags, 0x1);   // not a tool window's
}

} // namespace
