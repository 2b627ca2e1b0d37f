// The exec lock: one process-wide recursive lock standing for Forbid and Disable.
#include "exec/internal.h"
#include "exec/lockorder.h"

#include <chrono>

namespace rt {

namespace {
std::mutex g_m;
std::condition_variable g_cv;
const void *g_owner = nullptr;
int g_depth = 0;
thread_local char tl_id;   // its address tells threads apart
} // namespace

// A wait for the exec lock under an inner lock is named before it starts (outside g_m: the debug
// output must not run under it).
void LockExec(const rt::SourceLoc &at) {
    std::unique_lock<std::mutex> lk(g_m);
    if (g_owner == &tl_id) {
        ++g_depth;
        return;
    }
    if (InnerLockHeld()) {
        lk.unlock();
        ReportExecWait(at);
        lk.lock();
    }
    g_cv.wait(lk, [] { return g_depth == 0; });
    g_owner = &tl_id;
    g_depth = 1;
}

bool ForbidWithin(UQUAD micros) {
    std::unique_lock<std::mutex> lk(g_m);
    if (g_owner == &tl_id) {
        ++g_depth;
        return true;
    }
    if (InnerLockHeld()) {
        lk.unlock();
        ReportExecWait(rt::SourceLoc::current());
        lk.lock();
    }
    if (!g_cv.wait_for(lk, std::chrono::microseconds(micros), [] { return g_depth == 0; })) return false;
    g_owner = &tl_id;
    g_depth = 1;
    return true;
}

void UnlockExec() {
    std::unique_lock<std::mutex> lk(g_m);
    if (g_owner != &tl_id || g_depth <= 0) {
        lk.unlock();
        rt_Debug("exec: Permit without Forbid\n");
        return;
    }
    if (--g_depth == 0) {
        g_owner = nullptr;
        lk.unlock();
        g_cv.notify_one();
    }
}

int DropExecLock() {
    std::unique_lock<std::mutex> lk(g_m);
    if (g_owner != &tl_id) return 0;
    int d = g_depth;
    g_depth = 0;
    g_owner = nullptr;
    lk.unlock();
    g_cv.notify_one();
    return d;
}

void RetakeExecLock(int depth, const rt::SourceLoc &at) {
    if (depth <= 0) return;
    if (InnerLockHeld()) ReportExecWait(at);
    std::unique_lock<std::mutex> lk(g_m);
    g_cv.wait(lk, [] { return g_depth == 0; });
    g_owner = &tl_id;
    g_depth = depth;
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
