// The document window's border after a person resizes it with the size gadget: both scrollers, their knobs,
// the close box and the size gadget's mark stand drawn at the new size in the Workbench colours, and a window
// brought back to its first size shows the very border it opened with.
#include "appfixture/program.h"
#include "testkit/input.h"

#include "app/window.h"
#include "plat/display.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The Workbench screen's colours of the background, shadow, shine and fill pens.
constexpr ULONG kBack = 0xAAAAAA, kShadow = 0x000000, kShine = 0xFFFFFF, kFill = 0x6688BB;

// The screen as it is shown, read in window coordinates.
struct Shot {
    std::vector<ULONG> px;
    LONG pitch = 0, left = 0, top = 0;
    ULONG operator()(LONG x, LONG y) const { return px[size_t((top + y) * pitch + left + x)] & 0xFFFFFF; }
};

Shot Take(struct Window *w) {
    rt_test::Settle();
    struct Screen *s = w->WScreen;
    Shot shot;
    shot.px.resize(size_t(s->Width) * size_t(s->Height));
    shot.pitch = s->Width;
    shot.left = w->LeftEdge;
    shot.top = w->TopEdge;
    EXPECT_TRUE(rt_ComposeScreen(s, shot.px.data(), ULONG(s->Width) * 4));
    return shot;
}

// Every pixel of the window's four borders, row by row.
std::vector<ULONG> Border(const Shot &shot, const struct Window *w) {
    std::vector<ULONG> out;
    for (LONG y = 0; y < w->Height; y++)
        for (LONG x = 0; x < w->Width; x++)
            if (x < w->BorderLeft || x >= w->Width - w->BorderRight || y < w->BorderTop ||
                y >= w->Height - w->BorderBottom)
                out.push_back(shot(x, y));
    return out;
}

struct Box {
    LONG x, y, w, h;
};

Box GadgetBox(const struct Window *w, const struct Gadget &g) {
    Box b {g.LeftEdge, g.TopEdge, g.Width, g.Height};
    if (g.Flags & GFLG_RELRIGHT) b.x += w->Width - 1;
    if (g.Flags & GFLG_RELBOTTOM) b.y += w->Height - 1;
    if (g.Flags & GFLG_RELWIDTH) b.w += w->Width;
    if (g.Flags & GFLG_RELHEIGHT) b.h += w->Height;
    return b;
}

// A scroller as the window's scroll values show it: a sunk container in the background colour, and inside
// it, two pixels in, a raised knob whose length and place are visible / total and top / (total - visible) of
// the container's length (a pixel's slack for the rounding of its ends), filled where it is thick enough.
// `vertical` reads the lengths down, else across.
void ExpectScroller(const Shot &shot, const struct Window *w, const struct ShellScroller *s, bool vertical,
                    const std::string &when) {
    SCOPED_TRACE(when + (vertical ? ": vertical scroller" : ": horizontal scroller"));
    ASSERT_NE(s, nullptr);
    const Box b = GadgetBox(w, s->ss_Gadget);
    ASSERT_GE(b.w, 6);
    ASSERT_GE(b.h, 6);
    // the container's sunk edges, away from the corners
    EXPECT_EQ(shot(b.x, b.y + b.h / 2), kShadow) << "left edge";
    EXPECT_EQ(shot(b.x + b.w / 2, b.y), kShadow) << "top edge";
    EXPECT_EQ(shot(b.x + b.w - 1, b.y + b.h / 2), kShine) << "right edge";
    EXPECT_EQ(shot(b.x + b.w / 2, b.y + b.h - 1), kShine) << "bottom edge";
    // the ring between the edges and the knob
    EXPECT_EQ(shot(b.x + 1, b.y + b.h / 2), kBack);
    EXPECT_EQ(shot(b.x + b.w / 2, b.y + 1), kBack);

    const LONG total = *s->ss_Total, visible = *s->ss_Visible, top = *s->ss_Top;
    const LONG start = (vertical ? b.y : b.x) + 2, end = (vertical ? b.y + b.h : b.x + b.w) - 3;
    const LONG length = end - start + 1;
    LONG knob = length, at = start;
    if (total > visible && visible >= 0) {
        knob = std::max<LONG>(LONG(QUAD(length) * visible / total), std::min<LONG>(vertical ? 4 : 6, length));
        at = start + LONG(QUAD(length - knob) * std::clamp<LONG>(top, 0, total - visible) / (total - visible));
    }
    // across the scroller: the knob's near side (shine), its far side (shadow) and the lines between
    const LONG nearSide = (vertical ? b.x : b.y) + 2, farSide = (vertical ? b.x + b.w : b.y + b.h) - 3;
    auto px = [&](LONG along, LONG across) { return vertical ? shot(across, along) : shot(along, across); };
    // where the knob is drawn: the one run of pixels off the ground on its near side
    LONG r0 = -1, r1 = -1;
    for (LONG i = start; i <= end; i++)
        if (px(i, nearSide) != kBack) {
            if (r0 < 0) r0 = i;
            else ASSERT_EQ(r1, i - 1) << "the knob is one run; a gap before " << i;
            r1 = i;
        }
    ASSERT_GE(r0, 0) << "no knob";
    EXPECT_LE(std::abs(r0 - at), 1) << "the knob starts at " << r0 << ", not at " << at;
    EXPECT_LE(std::abs(r1 - (at + knob - 1)), 1) << "the knob ends at " << r1 << ", not at " << at + knob - 1;
    for (LONG c = nearSide; c <= farSide; c++) {
        for (LONG i = start; i <= end; i++) {
            ULONG want = kBack;
            if (i >= r0 && i <= r1) {
                const bool edgeEnd = i == r0 || i == r1;
                if (c == nearSide && !edgeEnd) want = kShine;
                else if (c == farSide && !edgeEnd) want = kShadow;
                else if (c == nearSide || c == farSide) continue;   // the corners
                else want = i == r0 ? kShine : i == r1 ? kShadow : kFill;
            }
            ASSERT_EQ(px(i, c), want) << "at " << i << " along, " << c << " across (knob " << r0 << "-" << r1 << ")";
        }
    }
}

// The scrollers, the close box and the size gadget's mark of the window as it stands.
void ExpectBorderGadgets(struct WinContext *wc, const std::string &when) {
    struct Window *w = wc->wc_Window;
    const Shot shot = Take(w);
    ExpectScroller(shot, w, wc->wc_VScroller, true, when);
    ExpectScroller(shot, w, wc->wc_HScroller, false, when);
    SCOPED_TRACE(when);
    const LONG b = w->BorderTop - 1;
    EXPECT_EQ(shot(b / 2, b / 2), kShadow) << "close box";
    EXPECT_EQ(shot(w->Width - 3, w->Height - 5), kShadow) << "size gadget's mark, up";
    EXPECT_EQ(shot(w->Width - 7, w->Height - 3), kShadow) << "size gadget's mark, across";
    EXPECT_EQ(shot(w->Width - 1 - w->BorderRight / 2, w->Height - 1 - w->BorderBottom), kFill)
        << "the border between the vertical scroller and the size gadget";
}

// Drags the size gadget (the bottom right corner) by dx, dy as a person does.
void DragSizeGadget(struct Window *w, LONG dx, LONG dy) {
    const LONG x = w->LeftEdge + w->Width - 9, y = w->TopEdge + w->Height - 5;
    rt_test::Drag(x, y, x + dx, y + dy);
    rt_test::Settle();
}

class ProgramBorder : public sb_test::ProgramFixture {};

TEST_F(ProgramBorder, TheSizeGadgetLeavesTheScrollersDrawnAtTheNewSize) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Window *w = wc->wc_Window;
    ASSERT_NE(wc->wc_VScroller, nullptr);
    ASSERT_NE(wc->wc_HScroller, nullptr);
    ASSERT_TRUE(w->Flags & WFLG_WINDOWACTIVE);
    rt_test::Settle();
    ExpectBorderGadgets(wc, "opened");
    const WORD width = w->Width, height = w->Height;
    const std::vector<ULONG> opened = Border(Take(w), w);

    DragSizeGadget(w, -200, -150);
    ASSERT_EQ(w->Width, width - 200);
    ASSERT_EQ(w->Height, height - 150);
    ExpectBorderGadgets(wc, "smaller");

    DragSizeGadget(w, 200, 150);
    ASSERT_EQ(w->Width, width);
    ASSERT_EQ(w->Height, height);
    ExpectBorderGadgets(wc, "back to the first size");
    EXPECT_TRUE(Border(Take(w), w) == opened) << "the border differs from the one the window opened with";
    EXPECT_EQ(End(), 0);
}

} // namespace
