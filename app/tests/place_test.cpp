// Where a document window opens: the saved box, the visible area below the title bar, the minimum sizes,
// the clamps at the screen's edges and the cascade beyond two windows.
#include "app/winproc.h"

#include <gtest/gtest.h>

namespace {

// The starting point of each case: a single window and no saved box. Border and font sizes stay
// the same throughout, so differences in the results come from the screen, the saved box and the
// window count.
struct WinPlaceIn Screen(WORD w, WORD h, BOOL laced = FALSE) {
    struct WinPlaceIn in = {};
    in.wpi_ScreenWidth = w;
    in.wpi_ScreenHeight = h;
    in.wpi_Interlaced = laced;
    in.wpi_BarHeight = 10;
    in.wpi_Visible[0] = 0;
    in.wpi_Visible[1] = 0;
    // The visible area is given by its edges, right and bottom included: 0 to 639 for a width of
    // 640.
    in.wpi_Visible[2] = WORD(w - 1);
    in.wpi_Visible[3] = WORD(h - 1);
    // -1 in all four stands for no saved box.
    in.wpi_Saved[0] = in.wpi_Saved[1] = in.wpi_Saved[2] = in.wpi_Saved[3] = -1;
    in.wpi_WindowCount = 1;
    in.wpi_Sequence = 1;
    in.wpi_LeftBorder = 4;
    in.wpi_TopBorder = 11;
    in.wpi_FontHeight = 8;
    return in;
}

TEST(Placement, ByTheScreenTheSavedBoxAndTheWindowCount) {
    struct Case {
        const char *what;
        struct WinPlaceIn in;
        WORD left, top, width, height, minHeight, cascaded;
    };
    // Takes the input by value and returns the changed copy, so it can be nested with cascade
    // below.
    auto saved = [](struct WinPlaceIn in, WORD l, WORD t, WORD w, WORD h) {
        in.wpi_Saved[0] = l, in.wpi_Saved[1] = t, in.wpi_Saved[2] = w, in.wpi_Saved[3] = h;
        return in;
    };
    auto cascade = [](struct WinPlaceIn in, LONG count, ULONG seq) {
        in.wpi_WindowCount = count;
        in.wpi_Sequence = seq;
        return in;
    };
    const Case cases[] = {
        {"640x512 laced: the visible area below the title bar", Screen(640, 512, TRUE), 0, 12, 640, 500, 251, 0},
        {"640x256: the lower minimum", Screen(640, 256), 0, 12, 640, 244, 173, 0},
        {"a 400-line screen counts as tall", Screen(640, 400), 0, 12, 640, 388, 251, 0},
        {"a small saved box grows to the minimum", saved(Screen(640, 256), 10, 10, 100, 100), 10, 10, 212, 173, 173, 0},
        {"a saved box past the right edge ends at it", saved(Screen(640, 512), 600, 20, 300, 300), 340, 20, 300, 300, 251, 0},
        {"and past the bottom", saved(Screen(640, 256), 0, 200, 300, 200), 0, 56, 300, 200, 173, 0},
        {"wider than the screen: left 0, the screen's width", saved(Screen(640, 256), 10, 0, 700, 200), 0, 0, 640, 200, 173, 0},
        {"two windows: no cascade", cascade(Screen(640, 512), 2, 2), 0, 12, 640, 500, 251, 0},
        {"a third window cascades by its sequence", cascade(Screen(640, 512), 3, 3), 8, 52, 320, 251, 251, 1},
        {"a saved box never cascades", cascade(saved(Screen(640, 512), 5, 5, 300, 300), 5, 4), 5, 5, 300, 300, 251, 0},
    };
    for (const Case &c : cases) {
        // Left unset on purpose of the comparison below: ctm_PlaceWindow has to fill each field
        // itself, wpo_Cascaded included when it is 0.
        struct WinPlaceOut out;
        ctm_PlaceWindow(&c.in, &out);
        EXPECT_EQ(out.wpo_Left, c.left) << c.what;
        EXPECT_EQ(out.wpo_Top, c.top) << c.what;
        EXPECT_EQ(out.wpo_Width, c.width) << c.what;
        EXPECT_EQ(out.wpo_Height, c.height) << c.what;
        // The same in all cases, whatever the screen; the saved box 100 wide grows to it.
        EXPECT_EQ(out.wpo_MinWidth, 212) << c.what;
        EXPECT_EQ(out.wpo_MinHeight, c.minHeight) << c.what;
        EXPECT_EQ(out.wpo_Cascaded, c.cascaded) << c.what;
    }
}

} // namespace
