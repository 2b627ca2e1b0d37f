// The window's render context: made once with its RastPorts and attached before anything else, its resolution
// stored with the caches emptied, and everything it holds (band buffer, mark pen, pool) given back.
#include "objects/rcontext.h"

#include "app/window.h"
#include "graphics/dbuf.h"
#include "graphics/render.h"
#include "pixstore/pixstore.h"
#include "plat/intuition.h"
#include "plat/library.h"
#include "plat/stubs/pixstore.h"
#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <memory>

// Checks the render context through its life on a real window: made, given a resolution, then
// freed. The fixture opens the two libraries, locks the screen, opens the window and creates the
// pens and the application; teardown frees the context first and then undoes the rest in reverse.
// The tests reach the context through ad_Render, which the calls under test set and clear. The
// library bases are globals, so each test opens them and sets them back to null.
extern "C" struct QvShellBase *QvShellBase;

namespace {

class RenderContextLife : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
        ASSERT_NE(PixStoreBase, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        screen_ = LockPubScreen(nullptr);
        ASSERT_NE(screen_, nullptr);
        const struct TagItem wt[] = {{WA_Left, 10},          {WA_Top, 10},
                                     {WA_Width, 200},        {WA_Height, 100},
                                     {WA_Borderless, TRUE},  {WA_CustomScreen, IPTR(screen_)},
                                     {TAG_DONE, 0}};
        window_ = OpenWindowTagList(nullptr, wt);
        ASSERT_NE(window_, nullptr);
        wc_.wc_Window = window_;
        wc_.wc_DrawInfo = CreateScreenPens(screen_);
        ASSERT_NE(wc_.wc_DrawInfo, nullptr);
        app_ = CreateShellApp("ScriboraRender", "ScriboraRender_Process", nullptr, nullptr);
        ASSERT_NE(app_, nullptr);
        app_->sa_PenInfo = wc_.wc_DrawInfo;   // freed with the application
        // make_unique value-initialises the structure, so ad_Render starts out null and the first
        // call has to make the context.
        ad_ = std::make_unique<CTAppData>();
    }
    void TearDown() override {
        gob_app_FreeRenderContext(&wc_, ad_.get());
        // TearDown also runs after an ASSERT has stopped SetUp halfway, so the releases from here
        // on test their pointers.
        if (app_) DeleteShellApp(app_);
        if (window_) CloseWindow(window_);
        if (screen_) UnlockPubScreen(nullptr, screen_);
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        if (PixStoreBase) CloseLibrary(PixStoreBase);
        PixStoreBase = nullptr;
        SysrootFixture::TearDown();
    }
    // Whether nobody holds the pen: only then can it be had alone.
    bool PenFree(LONG pen) const {
        // ObtainPen answers -1 for an exclusive request while the pen has a holder. A successful
        // probe becomes a holder itself, so it is released at once.
        struct ColorMap *cm = screen_->ViewPort.ColorMap;
        if (ObtainPen(cm, pen, 0, 0, 0, PEN_EXCLUSIVE) < 0) return false;
        ReleasePen(cm, pen);
        return true;
    }

    struct WinContext wc_ {};
    std::unique_ptr<CTAppData> ad_;
    struct Screen *screen_ = nullptr;
    struct Window *window_ = nullptr;
    struct ShellApp *app_ = nullptr;
};

TEST_F(RenderContextLife, MadeOnceWithItsRastPorts) {
    // Pen 5 marks the window's port, so the FgPen check further down shows that the complement
    // port was copied from it.
    SetAPen(window_->RPort, 5);
    ad_->ad_ObjectMode = 3;
    ASSERT_TRUE(gob_app_NewRenderContext(&wc_, ad_.get()));
    struct RenderContext *rc = ad_->ad_Render;
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->rc_Document, ad_.get());
    EXPECT_EQ(rc->rc_Window, &wc_);
    EXPECT_EQ(ad_->ad_ObjectMode, 0) << "the text tool";
    ASSERT_NE(rc->rc_DrawRP, nullptr);
    EXPECT_EQ(rc->rc_DrawRP->DrawMode, JAM1);
    EXPECT_EQ(rc->rc_DrawRP->BitMap, nullptr) << "the band buffer gives it a bitmap";
    // the complement port is the window's with a dashed line and two planes
    struct RastPort *x = rc->rc_XorRP;
    ASSERT_NE(x, nullptr);
    EXPECT_NE(x, window_->RPort);
    EXPECT_EQ(x->BitMap, window_->RPort->BitMap);
    EXPECT_EQ(x->FgPen, 5u);
    EXPECT_EQ(x->DrawMode, COMPLEMENT);
    // 0xF0F0 is four pixels on, four off. The count of 15 together with FRST_DOT starts a line at
    // the pattern's highest bit.
    EXPECT_EQ(x->LinePtrn, 0xF0F0);
    EXPECT_EQ(x->Flags & (FRST_DOT | 0x10), FRST_DOT | 0x10);
    EXPECT_EQ(x->linpatcnt, 15);
    // Binary 11: drawing touches planes 0 and 1 only.
    EXPECT_EQ(x->Mask, 3u);
    EXPECT_TRUE(IsMinListEmpty(&rc->rc_PenShapes));
    EXPECT_EQ(window_->RPort->DrawMode, JAM2) << "the window's own port is left alone";

    // a second call keeps what is there
    ad_->ad_ObjectMode = 1;
    EXPECT_TRUE(gob_app_NewRenderContext(&wc_, ad_.get()));
    EXPECT_EQ(ad_->ad_Render, rc);
    // The mode was set to 1 before the second call; running the setup again would have put it back
    // to 0.
    EXPECT_EQ(ad_->ad_ObjectMode, 1);
}

TEST_F(RenderContextLife, ResolutionMakesTheContextAndEmptiesTheCaches) {
    // The two values differ so that swapped axes would show.
    gob_app_SetResolution(&wc_, ad_.get(), 72, 80);
    struct RenderContext *rc = ad_->ad_Render;
    ASSERT_NE(rc, nullptr) << "made when missing";
    EXPECT_EQ(rc->rc_XRes, 72);
    EXPECT_EQ(rc->rc_YRes, 80);
    EXPECT_FALSE(rc->rc_WrapCache.wsc_Valid);
    const struct {
        WORD x, y;
    } steps[] = {{72, 80}, {144, 160}};   // the same resolution again still empties both caches
    for (const auto &s : steps) {
        // Both caches are filled again on each pass, otherwise the second pass would find them
        // still empty from the first. A height of 0 is what marks the cached area as empty: here
        // 20 has to become 0.
        rc->rc_CachedArea = {0, 0, 50, 20};
        rc->rc_WrapCache.wsc_Valid = 1;
        gob_app_SetResolution(&wc_, ad_.get(), s.x, s.y);
        EXPECT_EQ(ad_->ad_Render, rc);
        EXPECT_EQ(rc->rc_CachedArea.h, 0) << s.x;
        EXPECT_FALSE(rc->rc_WrapCache.wsc_Valid) << s.x;
        EXPECT_EQ(rc->rc_XRes, s.x);
        EXPECT_EQ(rc->rc_YRes, s.y);
    }
}

TEST_F(RenderContextLife, FreeingGivesBackTheBufferThePenAndThePool) {
    ASSERT_TRUE(gob_app_NewRenderContext(&wc_, ad_.get()));
    struct RenderContext *rc = ad_->ad_Render;
    const struct DbufView view = {0, 0};
    struct RastPort *rp = nullptr;
    ASSERT_GT(dbuf_RefreshArea(rc, &view, 0, 0, 120, 16, &rp), 0);
    EXPECT_EQ(rp, rc->rc_DrawRP);
    // The buffer outlasts the unlock, which leaves the free below something to give back.
    dbuf_Unlock(rc);
    ASSERT_NE(rc->rc_Buffer, nullptr);
    const LONG pen = rc_ObtainMarkPen(rc, 0xC01020);
    ASSERT_GE(pen, 0);
    // Shows that the pen is held now, so that finding it free after the context has gone proves
    // the release.
    EXPECT_FALSE(PenFree(pen));
    ASSERT_NE(AllocPoolMem(&rc->rc_Pool, 64), nullptr);   // a block the owner never gave back
    gob_app_FreeRenderContext(&wc_, ad_.get());
    EXPECT_EQ(ad_->ad_Render, nullptr);
    EXPECT_TRUE(PenFree(pen));
    gob_app_FreeRenderContext(&wc_, ad_.get());   // nothing left: nothing happens

    // a context that was only partly made (no RastPorts, nothing else) is freed as well
    ad_->ad_Render = static_cast<struct RenderContext *>(AllocMem(sizeof(struct RenderContext), MEMF_CLEAR));
    // With all bytes zero, rc_PenShapes is not even an initialised empty list, whose head would
    // point into its own header; here the head is null.
    ASSERT_NE(ad_->ad_Render, nullptr);
    gob_app_FreeRenderContext(&wc_, ad_.get());
    EXPECT_EQ(ad_->ad_Render, nullptr);
}

} // namespace
