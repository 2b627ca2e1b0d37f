// The pointer over a text: the I-beam set once, and the right button kept for the window over a misspelt
// word (a run with both spelling marks), given back one pixel past it.
#include "draw_fixture.h"

#include "app/pointer.h"
#include "app/window.h"
#include "text/te.h"
#include "testkit/input.h"
#include "plat/keymap.h"

#include <gtest/gtest.h>

namespace txt_test {
namespace {

// the square font at 20 points: 10 pixels a character; the first line's characters start at x 72
constexpr LONG kLeft = 72;
LONG X(LONG ch) { return kLeft + 10 * ch + 2; }
constexpr LONG kY = 84;

class PointerHover : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        wc_.wc_Kind = 1;
        ad_->ad_PointerShape = -1;
        te_ = MakeTE();
        MakeCurrent(te_);
        AddText(te_, "wrongg");
        Shown(te_);
    }
    void Hover(LONG x, LONG y, UWORD qual = 0) {
        rt_test::MouseMove(window_->LeftEdge + x, window_->TopEdge + y);
        rt_test::Settle();
        struct IntuiMessage m{};
        m.Class = IDCMP_MOUSEMOVE;
        m.MouseX = WORD(x);
        m.MouseY = WORD(y);
        m.Qualifier = qual;
        m.IDCMPWindow = window_;
        ms_setmouse(&wc_, &m);
    }
    struct te *te_ = nullptr;
};

TEST_F(PointerHover, TheRightButtonIsKeptOverAMisspeltWordOnly) {
    Hover(X(2), kY);
    EXPECT_EQ(ad_->ad_PointerShape, PTR_IBEAM);
    EXPECT_FALSE(window_->Flags & WFLG_RMBTRAP);   // a correct word
    EXPECT_EQ(Debug().Count("[SBMouse] ms_setmouse(): IDCMP_MOUSEMOVE above correct word / no text!"), 1u);

    ASSERT_GE(TA_COUNT(Paras(te_)[0]), 1);
    reinterpret_cast<struct TextAttr *>(Paras(te_)[0]->tpAttrs.Data)[0].Style |= 0x60;
    Hover(X(3), kY);
    EXPECT_TRUE(window_->Flags & WFLG_RMBTRAP);
    EXPECT_EQ(Debug().Count("[SBMouse] ms_setmouse(): IDCMP_MOUSEMOVE above wrong spelled text!"), 1u);
    Hover(X(6) + 8, kY);   // past the word's last character
    EXPECT_FALSE(window_->Flags & WFLG_RMBTRAP);

    // right Alt over the text: the magnifier, and no hover check
    Hover(X(3), kY, IEQUALIFIER_RALT);
    EXPECT_EQ(ad_->ad_PointerShape, 11);
    EXPECT_FALSE(window_->Flags & WFLG_RMBTRAP);
    // outside the view: the normal pointer and the markers taken away
    Calls().Clear();
    Hover(te_->teRect[2] + 5, kY);
    EXPECT_EQ(ad_->ad_PointerShape, PTR_NORMAL);
    EXPECT_EQ(Calls().Count("rul_DrawCaretMarks"), 0u);
    EXPECT_EQ(Calls().Count("rul_EraseCaretMarks"), 1u);
}

}  // namespace
}  // namespace txt_test
