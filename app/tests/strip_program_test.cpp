// The running program's first window shows the built picture files: a strip button's picture stands on the
// screen in its palette colour, and the bar's page buttons in theirs.
#include "appfixture/program.h"
#include "testkit/input.h"

#include "app/shared.h"
#include "app/window.h"
#include "gui/bar.h"
#include "gui/strip.h"
#include "plat/display.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ProgramPictures : public sb_test::ProgramFixture {};

// Pixels of one colour inside a window box, read from the screen composed once.
LONG pixelsOf(struct Window *w, const struct WinBox &b, ULONG rgb) {
    struct Screen *s = w->WScreen;
    std::vector<ULONG> px(size_t(s->Width) * size_t(s->Height));
    if (!rt_ComposeScreen(s, px.data(), ULONG(s->Width) * 4)) return -1;
    LONG n = 0;
    for (LONG y = b.wb_Top; y <= b.wb_Bottom; y++)
        for (LONG x = b.wb_Left; x <= b.wb_Right; x++) {
            const LONG sx = w->LeftEdge + x, sy = w->TopEdge + y;
            if (sx >= 0 && sy >= 0 && sx < s->Width && sy < s->Height) n += (px[size_t(sy * s->Width + sx)] & 0xFFFFFF) == rgb;
        }
    return n;
}

TEST_F(ProgramPictures, StripAndBarPicturesStandInTheirPaletteColours) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    rt_test::Settle();
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    const auto *shared = static_cast<const struct AppShared *>(App()->sa_Shared);
    const IconImageSet &set = shared->as_ButtonImages;
    ASSERT_EQ(set.ImgPlanes, 7);
    ASSERT_NE(ad->ad_Strip.ss_Panel, nullptr);
    // the strip's second button (Open) is a yellow folder: plane 5 of the button pictures
    const ULONG yellow = set.ImgPalette[5] & 0xFFFFFF;
    EXPECT_EQ(yellow, 0xF0C020u);
    const auto *id = static_cast<const IconData *>(ad->ad_Strip.ss_Panel->pnl_UserData);
    ASSERT_NE(id, nullptr);
    const WinBox &strip = ad->ad_Layout.dl_StripIconBox;
    const IconSlot &open = id->id_Icons[1];
    const bool vertical = ad->ad_Layout.dl_StripPos == STRIP_LEFT || ad->ad_Layout.dl_StripPos == STRIP_RIGHT;
    const WinBox cell = vertical ? WinBox{strip.wb_Left, open.is_Pos, strip.wb_Right, WORD(open.is_Pos + open.is_Size - 1)}
                                 : WinBox{open.is_Pos, strip.wb_Top, WORD(open.is_Pos + open.is_Size - 1), strip.wb_Bottom};
    EXPECT_GT(pixelsOf(wc->wc_Window, cell, yellow), 10);
    // none in the first button's cell (New: a white page)
    const IconSlot &nw = id->id_Icons[0];
    const WinBox first = vertical ? WinBox{strip.wb_Left, nw.is_Pos, strip.wb_Right, WORD(nw.is_Pos + nw.is_Size - 1)}
                                  : WinBox{nw.is_Pos, strip.wb_Top, WORD(nw.is_Pos + nw.is_Size - 1), strip.wb_Bottom};
    EXPECT_EQ(pixelsOf(wc->wc_Window, first, yellow), 0);

    // the bar's first-page button (cell 2) is drawn in the text pen on the bar's grey
    ASSERT_NE(ad->ad_Bar.bb_Panel, nullptr);
    const auto *bid = static_cast<const BarIconData *>(ad->ad_Bar.bb_Panel->pnl_UserData);
    ASSERT_NE(bid, nullptr);
    const ULONG grey = 0xCCCCCC;
    EXPECT_GT(pixelsOf(wc->wc_Window, bid->bid_Cells[2], grey), 10);
    EXPECT_EQ(End(), 0);
}

}  // namespace
