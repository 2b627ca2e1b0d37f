// Jobs run on a running program's window process: the window's command hook swapped for one that runs the job
// when the open command comes, the open command sent, and the hook put back once the job has run; and the
// program fixture that starts on one window and runs its jobs so.
#pragma once

#include "appfixture/program.h"
#include "../app/tests/hookswap.h"

#include "app/cmd.h"
#include "app/window.h"
#include "app/winproc.h"

#include "plat/stubs/qvshell.h"

#include <atomic>
#include <functional>
#include <utility>

namespace bench_jobs {

class WindowJobs {
public:
    // Runs job on wc's process; false when it did not run (within a minute).
    bool Run(struct WinContext *wc, std::function<void(struct WinContext *)> job) {
        job_ = std::move(job);
        ran_ = false;
        swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&WindowJobs::run), this);
        struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
        if (!reply) return false;
        struct qvIPCM *m = SendIPCMsg(nullptr, reply, wc->wc_IPCPort, IPCCMD_RUNCOMMAND, CMD_OPEN, 0, 0, 0);
        if (m) {
            WaitPort(reply);
            GetMsg(reply);
            FreeIPCMsg(m);
        }
        DeleteIPCPort(reply);
        for (int i = 0; i < 600000 && !ran_; i++) rt_WaitTimeout(0, 100);
        swap_.Restore();
        return ran_;
    }
    // The window's own hook while a job runs (a job calls it to run a command as the window would).
    const struct Hook &SavedHook() const { return swap_.saved; }

private:
    static IPTR run(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<WindowJobs *>(hook->h_Data);
        if (static_cast<struct CommandMsg *>(message)->cm_Command != CMD_OPEN) return 1;
        self->job_(static_cast<struct WinContext *>(object));
        self->ran_ = true;
        return 1;
    }
    CmdHookSwap swap_;
    std::function<void(struct WinContext *)> job_;
    std::atomic<bool> ran_{false};
};

// The program with its first window, the window's process running the jobs handed to it.
class ProgramWindow : public sb_test::ProgramFixture {
public:
    void TestBody() override {}
    bool OnWindow(std::function<void(struct WinContext *)> job) { return jobs_.Run(wc_, std::move(job)); }

protected:
    // The fixture set up and the program started on its window; false when no window came.
    bool StartWindow() {
        SetUp();
        Start({"-W"});
        if (!WaitForWindows(1)) return false;
        wc_ = Windows()[0];
        return true;
    }

    struct WinContext *wc_ = nullptr;
    WindowJobs jobs_;
};

} // namespace bench_jobs
