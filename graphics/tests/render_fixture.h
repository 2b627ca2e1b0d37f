// A booted runtime with pixstore open, a screen (palette or true colour), a window on it and a render context
// for the window, as the document window code will make them.
#pragma once

#include "graphics/dbuf.h"

#include "pixstore/pixstore.h"
#include "plat/intuition.h"
#include "plat/stubs/pixstore.h"
#include "testkit/fixture.h"
#include "testkit/input.h"

#include <memory>

namespace render_test {

enum class ScreenKind { Palette, TrueColour };

class RenderFixture : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
        ASSERT_NE(PixStoreBase, nullptr);
        drawRP_ = std::make_unique<struct RastPort>();
        InitRastPort(drawRP_.get());
        rc_ = {};
        rc_.rc_Window = &wc_;
        rc_.rc_DrawRP = drawRP_.get();
    }
    void TearDown() override {
        dbuf_Free(&rc_);
        obm_Release(rc_.rc_BandBitmap);
        if (window_) CloseWindow(window_);
        if (screen_) CloseScreen(screen_);
        if (pub_) UnlockPubScreen(nullptr, pub_);
        if (PixStoreBase) CloseLibrary(PixStoreBase);
        PixStoreBase = nullptr;
        SysrootFixture::TearDown();
    }

    // A borderless window at (left, top) of a 4-plane screen or of the true-colour default screen.
    void OpenView(ScreenKind kind, LONG left = 40, LONG top = 30, LONG width = 300, LONG height = 200) {
        struct Screen *on = nullptr;
        if (kind == ScreenKind::Palette) {
            const struct TagItem st[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 4}, {TAG_DONE, 0}};
            screen_ = OpenScreenTagList(nullptr, st);
            ASSERT_NE(screen_, nullptr);
            on = screen_;
        } else {
            pub_ = LockPubScreen(nullptr);
            ASSERT_NE(pub_, nullptr);
            on = pub_;
        }
        const struct TagItem wt[] = {{WA_Left, IPTR(left)},     {WA_Top, IPTR(top)},
                                     {WA_Width, IPTR(width)},   {WA_Height, IPTR(height)},
                                     {WA_Borderless, TRUE},     {WA_CustomScreen, IPTR(on)},
                                     {TAG_DONE, 0}};
        window_ = OpenWindowTagList(nullptr, wt);
        ASSERT_NE(window_, nullptr);
        wc_.wc_Window = window_;
        // known colours for three pens: 1 red, 2 green, 3 blue
        SetRGB32(&on->ViewPort, 1, 0xFFFFFFFF, 0, 0);
        SetRGB32(&on->ViewPort, 2, 0, 0xFFFFFFFF, 0);
        SetRGB32(&on->ViewPort, 3, 0, 0, 0xFFFFFFFF);
    }

    struct Screen *Scr() const { return window_->WScreen; }
    // The composed colour at a window position.
    ULONG At(LONG x, LONG y) const {
        return rt_test::ScreenPixel(Scr(), window_->LeftEdge + x, window_->TopEdge + y) & 0xFFFFFF;
    }
    static WORD LockCount(const struct OffscreenBitmap *obm) {
        return static_cast<const struct BitmapObject *>(obm->obm_Object)->bo_LockCount;
    }

    struct RenderContext rc_ {};
    struct WinContext wc_ {};
    std::unique_ptr<struct RastPort> drawRP_;
    struct Screen *screen_ = nullptr, *pub_ = nullptr;
    struct Window *window_ = nullptr;
};

} // namespace render_test
