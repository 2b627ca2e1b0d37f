// A window's command hook swapped for a test's own, and put back. The window's process reads the hook only
// while it serves its queue, so both happen while it waits (settled).
#pragma once

#include "app/window.h"
#include "testkit/input.h"

struct CmdHookSwap {
    struct CTAppData *ad = nullptr;
    struct Hook saved = {};

    void Install(struct WinContext *wc, HOOKFUNC fn, APTR data) {
        rt_test::Settle();
        ad = static_cast<struct CTAppData *>(wc->wc_Data);
        saved = ad->ad_CmdHook;
        ops_init(&ad->ad_CmdHook, fn, data);
    }
    void Restore() {
        if (!ad) return;
        rt_test::Settle();
        ad->ad_CmdHook = saved;
        ad = nullptr;
    }
};
