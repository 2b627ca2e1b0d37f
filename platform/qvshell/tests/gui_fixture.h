// A window with its loop on a process of its own, for tests that click GUI objects through the input server.
#pragma once

#include "shell_fixture.h"
#include "testkit/input.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace qvs_test {

class LoopWindowFixture : public ShellFixture {
protected:
    // Opens a plain window on the default public screen and runs its loop on process "qvguiloop"; `setup`
    // runs on that process after the window opened (objects are attached there).
    bool startWindow(std::function<void(struct WinContext *)> setup = nullptr, LONG width = 400, LONG height = 200) {
        setup_ = std::move(setup);
        width_ = width;
        height_ = height;
        parent_ = FindTask(nullptr);
        SetSignal(0, SIGF_SINGLE);
        struct Process *p = rt_CreateProcess("qvguiloop", process, this, 0);
        if (!p) return false;
        if (rt_WaitTimeout(SIGF_SINGLE, 5000000) != SIGF_SINGLE || !wc_) return false;
        proc_ = &p->pr_Task;   // not by name: the loop of the window before may still be ending
        rt_test::Settle();
        return true;
    }
    void stopWindow() {
        if (!proc_) return;
        Signal(proc_, SIGBREAKF_CTRL_C);
        ASSERT_EQ(rt_WaitTimeout(SIGF_SINGLE, 5000000), SIGF_SINGLE);
        proc_ = nullptr;
    }
    void TearDown() override {
        if (proc_) stopWindow();
        ShellFixture::TearDown();
    }
    // Runs fn on the loop's process through its IPC signal (the loop calls the event hook there).
    void onLoop(std::function<void(struct WinContext *)> fn) {
        job_ = std::move(fn);
        jobDone_ = false;
        Signal(proc_, ipcSig_);
        rt_test::Settle();
        // real time: a frozen clock makes Delay return at once
        for (int i = 0; i < 500 && !jobDone_.load(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Runs fn on the loop's process without waiting for it (it may run a modal requester there).
    void post(std::function<void(struct WinContext *)> fn) {
        job_ = std::move(fn);
        jobDone_ = false;
        Signal(proc_, ipcSig_);
    }
    bool posted() const { return jobDone_.load(); }

    struct WinContext *wc_ = nullptr;
    std::function<void(struct WinContext *)> teardown_;

private:
    static IPTR eventHook(struct Hook *hook, APTR, APTR message) {
        auto *self = static_cast<LoopWindowFixture *>(hook->h_Data);
        auto *ev = static_cast<struct WinEvent *>(message);
        if (ev->we_Type == WEV_IPC && self->job_) {
            self->job_(self->wc_);
            self->job_ = nullptr;
            self->jobDone_ = true;
        }
        return ev->we_Type == WEV_AFTEROPEN ? 1 : 0;   // 0 would fail the open
    }
    static WORD closeFn(struct WinContext *) { return 1; }
    static void process(APTR arg) {
        auto *self = static_cast<LoopWindowFixture *>(arg);
        struct AppWindowDesc d;
        std::memset(&d, 0, sizeof d);
        d.awd_ScreenType = WBENCHSCREEN;
        d.awd_EventHook.h_Entry = eventHook;
        d.awd_EventHook.h_Data = self;
        d.awd_CloseFn = closeFn;
        d.awd_Left = 20;
        d.awd_Top = 20;
        d.awd_Width = WORD(self->width_);
        d.awd_Height = WORD(self->height_);
        d.awd_MaxWidth = d.awd_MaxHeight = -1;
        const WORD flags[7] = {0, 1, 1, 1, 0, 1, 0};
        std::memcpy(d.awd_Flags, flags, sizeof flags);
        struct WinContext *wc = OpenAppWindow(&d, 1);
        if (wc) {
            self->ipcSig_ = 1UL << AllocSignal(-1);
            wc->wc_IPCSigMask = self->ipcSig_;
            if (self->setup_) self->setup_(wc);
        }
        self->wc_ = wc;
        Signal(self->parent_, SIGF_SINGLE);
        if (!wc) return;
        RunWindowLoop(wc);
        if (self->teardown_) self->teardown_(wc);
        CloseAppWindow(wc);
        Signal(self->parent_, SIGF_SINGLE);
    }

    std::function<void(struct WinContext *)> setup_, job_;
    std::atomic<bool> jobDone_ {false};
    LONG width_ = 400, height_ = 200;
    ULONG ipcSig_ = 0;
    struct Task *parent_ = nullptr;
    struct Task *proc_ = nullptr;
};

} // namespace qvs_test
