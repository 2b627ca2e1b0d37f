// The drawing scale from the zoom, the resolution and the interlace flag.
#include "app/display.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayScale, ZoomResolutionAndInterlace) {
    struct {
        WORD x, y, zoom;
        BOOL laced;
        WORD h, v;
    } const rows[] = {
        {72, 72, 10, FALSE, 36, 18},  {72, 72, 20, FALSE, 72, 72},   {72, 72, 40, FALSE, 144, 72},
        {72, 72, 80, FALSE, 288, 144}, {72, 72, 10, TRUE, 36, 36},   {72, 72, 20, TRUE, 72, 72},
        {72, 72, 40, TRUE, 144, 144}, {72, 72, 80, TRUE, 288, 288},  {72, 72, 25, FALSE, 90, 90},
        {72, 72, 39, FALSE, 140, 140},
        // a zoom of 0 is 100 %; a resolution of 0 or a tiny zoom never gives a scale below 1
        {72, 72, 0, FALSE, 72, 72},   {0, 0, 20, FALSE, 1, 1},        {1, 1, 4, FALSE, 1, 1},
    };
    for (const auto &r : rows) {
        WORD h = -1, v = -1;
        dw_DisplayScale(r.x, r.y, r.zoom, r.laced, &h, &v);
        EXPECT_EQ(h, r.h) << r.zoom << (r.laced ? " laced" : "");
        EXPECT_EQ(v, r.v) << r.zoom << (r.laced ? " laced" : "");
    }
}

} // namespace
