// The window's pointer shapes: the choice by tool, qualifiers and position, and setting them on a window
// (a repeated request sets nothing, -1 forces, shapes out of range change nothing, shape 0 ends a busy pointer).
#include "../../platform/qvshell/tests/gui_fixture.h"

#include "app/pointer.h"
#include "app/window.h"
#include "plat/intuition.h"
#include "plat/keymap.h"

#include <memory>

namespace {

// The rows show which input wins. Being outside beats everything, then right Alt beats the tool,
// with right Shift counting only beside it. Object tool 1 over a frame's text gives the text
// tool's shapes, 3 or 2 with left Alt, but without the check.
TEST(PointerShape, ChosenByToolQualifiersAndPlace) {
    struct Case {
        const char *what;
        BOOL inside;
        UWORD qual;
        WORD tool;
        BOOL frameText;
        LONG shape;
        BOOL check;
    } cases[] = {
        {"text tool", TRUE, 0, 0, FALSE, 3, TRUE},
        {"text tool, left Alt", TRUE, IEQUALIFIER_LALT, 0, FALSE, 2, TRUE},
        {"right Alt before any tool", TRUE, IEQUALIFIER_RALT, 6, FALSE, 11, FALSE},
        {"right Alt and right Shift", TRUE, IEQUALIFIER_RALT | IEQUALIFIER_RSHIFT, 0, FALSE, 12, FALSE},
        {"right Shift alone", TRUE, IEQUALIFIER_RSHIFT, 0, FALSE, 3, TRUE},
        {"object tool over a cell's text", TRUE, 0, 1, TRUE, 3, FALSE},
        {"object tool over a frame's text, left Alt", TRUE, IEQUALIFIER_LALT, 1, TRUE, 2, FALSE},
        {"object tool over the page", TRUE, 0, 1, FALSE, 0, TRUE},
        {"tool 9", TRUE, 0, 9, FALSE, 13, FALSE},
        {"a drawing tool", TRUE, 0, 4, FALSE, 6, FALSE},
        {"outside the text or covered", FALSE, IEQUALIFIER_RALT, 0, FALSE, 0, FALSE},
    };
    for (const Case &c : cases) {
        // Neither TRUE nor FALSE, so a path that forgot to write the result would fail the
        // comparison.
        BOOL check = 2;
        EXPECT_EQ(ms_ChooseShape(c.inside, c.qual, c.tool, c.frameText, &check), c.shape) << c.what;
        EXPECT_EQ(check, c.check) << c.what;
    }
}

TEST(PointerShape, TableSizesAndHotSpots) {
    // Indexed by shape number: entry 3 is 9 by 11 with offsets -4, -5. The offsets are zero or
    // negative, as they place the image relative to the hot spot.
    struct Want { WORD w, h, x, y; } want[PTR_SHAPES] = {
        {0, 0, 0, 0}, {13, 13, -7, -6}, {7, 8, 0, 0}, {9, 11, -4, -5}, {16, 30, 0, 0}, {13, 26, 0, 0},
        {9, 9, -5, -4}, {5, 10, -3, -4}, {11, 5, -6, -3}, {7, 7, -4, -3}, {7, 7, -4, -3}, {9, 10, -3, -3},
        {9, 10, -3, -3}, {8, 7, -4, -2}, {1, 1, 0, 0}, {9, 10, -4, 0}, {9, 10, -4, -9}, {10, 9, 0, -4},
        {10, 9, -9, -4}, {15, 9, -7, -4}, {9, 9, -1, -1},
    };
    for (int s = 0; s < PTR_SHAPES; s++) {
        const PointerShape *p = ms_Shape(s);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ((std::vector<int>{p->ps_Width, p->ps_Height, p->ps_XOffset, p->ps_YOffset}),
                  (std::vector<int>{want[s].w, want[s].h, want[s].x, want[s].y})) << s;
        // Only shape 0 has no image, because it stands for the normal pointer and is set by
        // clearing the window's own.
        EXPECT_EQ(p->ps_Image == nullptr, s == 0) << s;
    }
    // Sprite data opens with two control words. Words 2 and 3 are the two planes of the single
    // row, and a pixel shows only if one of them has a bit set.
    const PointerShape *invisible = ms_Shape(14);
    EXPECT_EQ(invisible->ps_Image[2] | invisible->ps_Image[3], 0);   // no pixel set
    EXPECT_EQ(ms_Shape(21), nullptr);
    EXPECT_EQ(ms_Shape(-1), nullptr);
}

// The window runs in its own loop, so pointer changes are passed to it through onLoop while the
// test reads the results from outside.
class Pointer : public qvs_test::LoopWindowFixture {
protected:
    bool open() {
        // No shape is remembered yet, so the first request is carried out whatever it is.
        ad_->ad_PointerShape = -1;
        // The fixture object owns the record through ad_, so the window is detached from it at
        // teardown.
        teardown_ = [](struct WinContext *wc) { wc->wc_Data = nullptr, wc->wc_Kind = 0; };
        return startWindow([this](struct WinContext *wc) {
            wc->wc_Data = ad_.get();
            wc->wc_Kind = 1;
        });
    }
    // The lambda refers to the local shape, and the tests read the window right afterwards, so
    // this relies on onLoop returning only when the call is done.
    void set(LONG shape) { onLoop([&](struct WinContext *wc) { ms_SetPointer(wc, shape); }); }
    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
};

TEST_F(Pointer, SetOnceForcedByMinusOneAndOutOfRangeIgnored) {
    ASSERT_TRUE(open());
    struct Window *w = wc_->wc_Window;
    set(3);
    // The kinds as these tests see them: 0 for no pointer of its own, 1 for busy, 2 for an image.
    EXPECT_EQ(rt_PointerKind(w), 2u);
    EXPECT_EQ(w->Pointer, ms_Shape(3)->ps_Image);
    EXPECT_EQ(ad_->ad_PointerShape, 3);
    // the same shape again sets nothing: a pointer changed behind its back stays
    onLoop([](struct WinContext *wc) { ClearPointer(wc->wc_Window); });
    set(3);
    // The remembered 3 equals the request, so the cleared pointer is not set again.
    EXPECT_EQ(rt_PointerKind(w), 0u);
    // -1 remembered forces the next request
    ad_->ad_PointerShape = -1;
    set(3);
    EXPECT_EQ(rt_PointerKind(w), 2u);
    // 21 and -1 change nothing
    set(21);
    set(-1);
    EXPECT_EQ(w->Pointer, ms_Shape(3)->ps_Image);
    // A refused shape must not be remembered either; a stored -1 would force the next request.
    EXPECT_EQ(ad_->ad_PointerShape, 3);
    set(14);
    EXPECT_EQ(w->Pointer, ms_Shape(14)->ps_Image);
    set(0);
    EXPECT_EQ(rt_PointerKind(w), 0u);
    EXPECT_EQ(ad_->ad_PointerShape, 0);
}

TEST_F(Pointer, ShapeZeroEndsABusyPointer) {
    ASSERT_TRUE(open());
    struct Window *w = wc_->wc_Window;
    ULONG busy = 0;
    // Setting busy, reading the kind and ending it happen in one call on the loop, so the window
    // handles no event in between.
    onLoop([&](struct WinContext *wc) {
        SetBusyPointer(wc->wc_Window);
        busy = rt_PointerKind(wc->wc_Window);
        ad_->ad_PointerShape = -1;   // what making a window busy leaves remembered
        ms_SetPointer(wc, 0);
    });
    // Without this the 0 below would prove nothing, as it is also the kind of a window that was
    // never busy.
    EXPECT_EQ(busy, 1u);
    EXPECT_EQ(rt_PointerKind(w), 0u);
}

TEST_F(Pointer, TheWindowIsOnTopUnderThePointerUnlessCovered) {
    ASSERT_TRUE(open());
    struct Window *w = wc_->wc_Window;
    rt_test::MouseMove(w->LeftEdge + 50, w->TopEdge + 50);
    // The move goes through the input system, so it has to arrive before the layer under the
    // pointer is asked for.
    rt_test::Settle();
    EXPECT_TRUE(ms_WhichLayer(w));
    // 30 pixels past the right edge, at a height still within the window.
    rt_test::MouseMove(w->LeftEdge + w->Width + 30, w->TopEdge + 50);
    rt_test::Settle();
    EXPECT_FALSE(ms_WhichLayer(w));
}

}  // namespace
