// A test window lent an application of the test's own, so that layouts reach the pictures and the language
// through it, with the document data and an empty command queue; Return gives the window its own back.
#pragma once

#include "app/window.h"
#include "gui/layout.h"

#include "plat/exec.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

namespace gui_test {

struct LentApp {
    ShellApp app{};
    ShellApp *saved = nullptr;

    // the window's boxes are worked out afresh for the document
    void Lend(struct WinContext *wc, struct CTAppData *ad, struct AppShared *shared) {
        wc->wc_Data = ad;
        InitSemaphore(&app.sa_Lock);
        app.sa_Shared = shared;
        saved = wc->wc_App;
        wc->wc_App = &app;
        InitList(&ad->DeferredCmdQueue);
        com_InitDisplayData(wc);
    }
    void Return(struct WinContext *wc, struct CTAppData *ad) {
        FreeNodeList(&ad->DeferredCmdQueue);
        wc->wc_Data = nullptr;
        wc->wc_App = saved;
    }
};

} // namespace gui_test
