// A render context on a document's window data with qvshell open: the pool and the document's settings, no
// window yet (the screen tests open one).
#pragma once

#include "render_fixture.h"

#include "app/window.h"
#include "graphics/render.h"
#include "plat/library.h"
#include "plat/stubs/qvshell.h"

extern "C" struct QvShellBase *QvShellBase;

namespace render_test {

class ServiceFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        ad_ = std::make_unique<CTAppData>();
        rc_.rc_Document = ad_.get();
        rc_.rc_XRes = rc_.rc_YRes = 72;
    }
    void TearDown() override {
        FreeMemPool(&rc_.rc_Pool);
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        RenderFixture::TearDown();
    }
    IPTR Live() const { return MEMPOOL_LIVE_BLOCKS(&rc_.rc_Pool); }

    std::unique_ptr<CTAppData> ad_;
};

} // namespace render_test
