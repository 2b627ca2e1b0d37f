// The window core's tests: a booted runtime with the shell open, a window context with its pool and a zeroed
// window data whose command queue is made, an application record with its lock and AppShared, and a command
// hook that records what reaches it.
#pragma once

#include "fileio/docfonts.h"
#include "testkit/fixture.h"

#include "app/cmd.h"
#include "app/shared.h"
#include "app/window.h"
#include "app/pens.h"
#include "gui/strip.h"
#include "objects/rcontext.h"
#include "sections/sections.h"

#include "plat/library.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;

namespace win_test {

struct Seen {
    ULONG command;
    IPTR a1, a2, a3;
};

class WindowFixture : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        std::memset(&wc_, 0, sizeof wc_);
        std::memset(&app_, 0, sizeof app_);
        InitSemaphore(&app_.sa_Lock);
        shared_ = std::make_unique<AppShared>();
        std::memset(shared_.get(), 0, sizeof(AppShared));
        app_.sa_Shared = shared_.get();
        ad_ = std::make_unique<CTAppData>();
        std::memset(ad_.get(), 0, sizeof(CTAppData));
        wc_.wc_Data = ad_.get();
        wc_.wc_App = &app_;
        wc_.wc_Kind = 1;
        InitList(&ad_->DeferredCmdQueue);
        ops_init(&ad_->ad_CmdHook, reinterpret_cast<HOOKFUNC>(&WindowFixture::record), this);
    }

    void TearDown() override {
        // what the window's life made in a test: a reset document's pens, strip panel and section
        ctm_FreePens(&wc_, ad_.get());
        gob_app_FreeRenderContext(&wc_, ad_.get());   // made by a relayout's resolution
        bst_FreeStrip(&wc_, ad_.get());
        sect_Delete(ad_.get(), SECTDEL_ALL, nullptr);
        ctf_CloseFonts(ad_.get());   // the font cache a placed caret's font opened
        FreeDataStream(&ad_->ad_FontDefs);
        FreeDataStream(&ad_->ad_DocFonts);
        FreeNodeList(&ad_->DeferredCmdQueue);
        FreeMemPool(&wc_.wc_GUI.gui_Pool);
        ad_.reset();
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }

    // The attention event's service of the queue: clear the flag, then drain.
    void Attention() {
        wc_.wc_Attention &= ~ULONG(ATTN_DEFERREDCMD);
        cmd_DrainQueue(&wc_, ad_.get());
    }

    LONG Queued() const {
        LONG n = 0;
        for (struct Node *node = ad_->DeferredCmdQueue.lh_Head; node->ln_Succ; node = node->ln_Succ) ++n;
        return n;
    }

    static IPTR record(struct Hook *hook, APTR, APTR message) {
        auto *self = static_cast<WindowFixture *>(hook->h_Data);
        auto *msg = static_cast<struct CommandMsg *>(message);
        self->seen_.push_back({msg->cm_Command, msg->cm_Arg1, msg->cm_Arg2, msg->cm_Arg3});
        if (self->onCommand_) self->onCommand_(*msg);
        return 1;
    }

    struct WinContext wc_;
    struct ShellApp app_;
    std::unique_ptr<AppShared> shared_;
    std::unique_ptr<CTAppData> ad_;
    std::vector<Seen> seen_;
    std::function<void(const struct CommandMsg &)> onCommand_;
};

} // namespace win_test
