// The text fixture with a window to draw in: a 4-plane screen whose pen 1 (the text pen) is pure red, a
// borderless window at the screen's top left, pixstore open and the window's render context in the window data
// (its document the fixture's window data).
#pragma once

#include "text_fixture.h"

#include "graphics/dbuf.h"
#include "graphics/render.h"
#include "pixstore/pixstore.h"
#include "plat/stubs/pixstore.h"
#include "text/tdraw.h"

#include "plat/intuition.h"
#include "testkit/input.h"

#include <memory>

namespace txt_test {

class DrawFixture : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
        ASSERT_NE(PixStoreBase, nullptr);
        const struct TagItem st[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 4}, {TAG_DONE, 0}};
        screen_ = OpenScreenTagList(nullptr, st);
        ASSERT_NE(screen_, nullptr);
        const struct TagItem wt[] = {{WA_Left, 0},         {WA_Top, 0},          {WA_Width, 620},
                                     {WA_Height, 420},     {WA_Borderless, TRUE}, {WA_CustomScreen, IPTR(screen_)},
                                     {TAG_DONE, 0}};
        window_ = OpenWindowTagList(nullptr, wt);
        ASSERT_NE(window_, nullptr);
        SetRGB32(&screen_->ViewPort, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
        SetRGB32(&screen_->ViewPort, 1, 0xFFFFFFFF, 0, 0);
        SetRGB32(&screen_->ViewPort, 2, 0, 0, 0);
        SetRGB32(&screen_->ViewPort, 3, 0, 0, 0xFFFFFFFF);
        wc_.wc_Window = window_;
        drawRP_ = std::make_unique<struct RastPort>();
        InitRastPort(drawRP_.get());
        rc_ = {};
        rc_.rc_Window = &wc_;
        rc_.rc_DrawRP = drawRP_.get();
        rc_.rc_Document = ad_;
        ad_->ad_Render = &rc_;
    }
    void TearDown() override {
        rc_ReleaseMarkPen(&rc_);
        if (app_) DeleteShellApp(app_);   // frees the screen pens and what they still hold
        app_ = nullptr;
        dbuf_Free(&rc_);
        if (window_) CloseWindow(window_);
        if (screen_) CloseScreen(screen_);
        if (PixStoreBase) CloseLibrary(PixStoreBase);
        PixStoreBase = nullptr;
        TextFixture::TearDown();
    }

    // The screen pens of the window (the speller's marks are drawn with one of them).
    void ScreenPens() {
        wc_.wc_DrawInfo = CreateScreenPens(screen_);
        ASSERT_NE(wc_.wc_DrawInfo, nullptr);
        app_ = CreateShellApp("ScriboraDraw", "ScriboraDraw_Process", nullptr, nullptr);
        ASSERT_NE(app_, nullptr);
        app_->sa_PenInfo = wc_.wc_DrawInfo;
    }

    // A te laid out and drawn into the window.
    struct te *Shown(struct te *te) {
        te->te_RastPort = window_->RPort;
        ad_->ad_CurTE = te;
        EXPECT_TRUE(tei_Relayout(te));
        tdr_UpdateRect(te, te->teRect, TDM_NORMAL);
        return te;
    }

    // the window's pen at a point (the composed screen is checked once per test where it matters)
    ULONG At(LONG x, LONG y) const { return ULONG(ReadPixel(window_->RPort, x, y)); }
    bool Ink(LONG x, LONG y) const { return At(x, y) == 1; }
    // The first and last column with red ink in rows y0..y1, -1 when there is none.
    std::pair<LONG, LONG> InkColumns(LONG y0, LONG y1, LONG x0 = 0, LONG x1 = 619) const {
        LONG first = -1, last = -1;
        for (LONG x = x0; x <= x1; ++x)
            for (LONG y = y0; y <= y1; ++y)
                if (Ink(x, y)) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
    // The rows with red ink in columns x0..x1.
    std::vector<LONG> InkRows(LONG x0, LONG x1, LONG y0, LONG y1) const {
        std::vector<LONG> rows;
        for (LONG y = y0; y <= y1; ++y)
            for (LONG x = x0; x <= x1; ++x)
                if (Ink(x, y)) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
    std::vector<ULONG> Area(LONG x0, LONG y0, LONG x1, LONG y1) const {
        std::vector<ULONG> v;
        for (LONG y = y0; y <= y1; ++y)
            for (LONG x = x0; x <= x1; ++x) v.push_back(At(x, y));
        return v;
    }

    struct RenderContext rc_ {};
    std::unique_ptr<struct RastPort> drawRP_;
    struct Screen *screen_ = nullptr;
    struct Window *window_ = nullptr;
    struct ShellApp *app_ = nullptr;
};

} // namespace txt_test
