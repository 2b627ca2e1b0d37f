// The requesters' tests: a booted runtime with the shell open, the built-in string tables filled, and a
// document window context (no window of its own) with zeroed window data over which requesters run.
#pragma once

#include "testkit/fixture.h"

#include "app/loc.h"
#include "app/shared.h"
#include "app/window.h"
#include "plat/library.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;

namespace req_test {

class ReqFixture : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        shared_ = std::make_unique<AppShared>();
        std::memset(shared_.get(), 0, sizeof(AppShared));
        loc_OpenCatalogs(shared_.get(), nullptr);
        std::memset(&app_, 0, sizeof app_);
        InitSemaphore(&app_.sa_Lock);
        app_.sa_Shared = shared_.get();
        std::strcpy(app_.sa_ProgName, "Scribora");
        ad_ = std::make_unique<CTAppData>();
        std::memset(ad_.get(), 0, sizeof(CTAppData));
        std::memset(&wc_, 0, sizeof wc_);
        wc_.wc_Data = ad_.get();
        wc_.wc_App = &app_;
        wc_.wc_Kind = 1;
    }
    void TearDown() override {
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "answers left over";
        rt_ReqScriptClear();
        loc_CloseCatalogs(shared_.get());
        FreeMemPool(&wc_.wc_GUI.gui_Pool);
        ad_.reset();
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }

    void Script(const std::string &text) { ASSERT_TRUE(rt_ReqScriptLoad(text.c_str())); }
    void PushEasy(LONG button) {
        struct rt_ReqAnswer a;
        std::memset(&a, 0, sizeof a);
        a.ra_Kind = RQK_EASY;
        a.ra_Button = button;
        rt_ReqScriptPush(&a);
    }

    // The lines of the last object-tree dump a "dump" step wrote.
    std::vector<std::string> DumpLines() {
        return Debug().RequesterDump();
    }
    std::string Dump() {
        std::string s;
        for (const std::string &l : DumpLines()) s += l + "\n";
        return s;
    }
    // The "[REQ]" lines written so far.
    std::vector<std::string> ReqLines() {
        std::vector<std::string> out;
        for (const std::string &l : Debug().Lines())
            if (l.find("[REQ]") != std::string::npos) out.push_back(l);
        return out;
    }

    struct WinContext wc_;
    struct ShellApp app_;
    std::unique_ptr<AppShared> shared_;
    std::unique_ptr<CTAppData> ad_;
};

} // namespace req_test
