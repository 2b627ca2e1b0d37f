// The exec lock: one process-wide recursive lock standing for Forbid and Disable.
#include "exec/internal.h"
#include "exec/lockorder.h"

#include <chrono>
#include <shared_mutex>

namespace rt {

namespace {
std::mutex g_m;
std::condition_variable g_cv;
const void *g_owner = nullptr;
int g_depth = 0;
thread_local char tl_id;   // its address tells threads apart
thread_local int tl_depth = 0;   // the caller's depth, readable without g_m

// Tasks signalled by the owner, woken only once it has let the lock go: woken at once, a task would run
// into the lock it needs next (WaitPort, GetMsg) and sleep again, or preempt the owner still holding it.
// Plain data, so a thread's last release (from a thread-local destructor) can still use it.
struct PendingWakes {
    TaskRec *recs[16];
    int n;
};
thread_local PendingWakes tl_wakes {};

// Held shared from the release to the last wake-up: a record taken off the task list cannot be freed
// under a waker that signalled it while it was still there.
std::shared_mutex g_recLife;

void flushWakes() {
    while (tl_wakes.n > 0) WakeTask(tl_wakes.recs[--tl_wakes.n]);
}

// Called with g_m held, just after the lock was released in it.
void wakeAfterRelease(std::unique_lock<std::mutex> &lk) {
    if (tl_wakes.n == 0) {
        lk.unlock();
        g_cv.notify_one();
        return;
    }
    std::shared_lock<std::shared_mutex> life(g_recLife);
    lk.unlock();
    g_cv.notify_one();
    flushWakes();
}
} // namespace

void FreeTaskRec(TaskRec *rec) {
    { std::unique_lock<std::shared_mutex> life(g_recLife); }
    delete rec;
}

bool DeferWake(TaskRec *rec) {
    if (tl_depth == 0) return false;
    for (int i = 0; i < tl_wakes.n; ++i)
        if (tl_wakes.recs[i] == rec) return true;
    if (tl_wakes.n == int(sizeof tl_wakes.recs / sizeof tl_wakes.recs[0])) {
        std::shared_lock<std::shared_mutex> life(g_recLife);
        flushWakes();
    }
    tl_wakes.recs[tl_wakes.n++] = rec;
    return true;
}

// A wait for the exec lock under an inner lock is named before it starts (outside g_m: the debug
// output must not run under it).
void LockExec(const rt::SourceLoc &at) {
    std::unique_lock<std::mutex> lk(g_m);
    if (g_owner == &tl_id) {
        tl_depth = ++g_depth;
        return;
    }
    if (InnerLockHeld()) {
        lk.unlock();
        ReportExecWait(at);
        lk.lock();
    }
    g_cv.wait(lk, [] { return g_depth == 0; });
    g_owner = &tl_id;
    tl_depth = g_depth = 1;
}

bool ForbidWithin(UQUAD micros) {
    std::unique_lock<std::mutex> lk(g_m);
    if (g_owner == &tl_id) {
        tl_depth = ++g_depth;
        return true;
    }
    if (InnerLockHeld()) {
        lk.unlock();
        ReportExecWait(rt::SourceLoc::current());
        lk.lock();
    }
    if (!g_cv.wait_for(lk, std::chrono::microseconds(micros), [] { return g_depth == 0; })) return false;
    g_owner = &tl_id;
    tl_depth = g_depth = 1;
    return true;
}

void UnlockExec() {
    std::unique_lock<std::mutex> lk(g_m);
    if (g_owner != &tl_id || g_depth <= 0) {
        lk.unlock();
        rt_Debug("exec: Permit without Forbid\n");
        return;
    }
    tl_depth = --g_depth;
    if (g_depth == 0) {
        g_owner = nullptr;
        wakeAfterRelease(lk);
    }
}

int DropExecLock() {
    std::unique_lock<std::mutex> lk(g_m);
    if (g_owner != &tl_id) return 0;
    int d = g_depth;
    tl_depth = 0;
    g_depth = 0;
    g_owner = nullptr;
    wakeAfterRelease(lk);
    return d;
}

void RetakeExecLock(int depth, const rt::SourceLoc &at) {
    if (depth <= 0) return;
    if (InnerLockHeld()) ReportExecWait(at);
    std::unique_lock<std::mutex> lk(g_m);
    g_cv.wait(lk, [] { return g_depth == 0; });
    g_owner = &tl_id;
    tl_depth = g_depth = depth;
}

int ExecLockDepth() {
    std::lock_guard<std::mutex> lk(g_m);
    return g_owner == &tl_id ? g_depth : 0;
}

void ResetExecLock() {
    int d = DropExecLock();
    if (d > 0) rt_Debug("exec: shutdown inside Forbid (depth %d)\n", d);
    LockOrderReset();
}

} // namespace rt

extern "C" void Forbid(void) { rt::LockExec(); }
extern "C" void Permit(void) { rt::UnlockExec(); }
extern "C" void Disable(void) { rt::LockExec(); }
extern "C" void Enable(void) { rt::UnlockExec(); }
