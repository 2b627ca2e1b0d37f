// The record of the inner locks each thread holds, and the debug line for a wait on the exec lock under one.
#include "exec/lockorder.h"

#include "plat/exec.h"

#include <mutex>
#include <set>

namespace rt {
namespace {

struct Held {
    const void *lock;
    const char *name;
    rt::SourceLoc where;
};
// Plain thread-local data without a destructor: locks are still taken at exit(), after the thread's own
// destructors ran (the exit set shuts the layer down).
constexpr int kHeldMax = 32;
struct HeldSet {
    Held held[kHeldMax];
    int count;     // recorded
    int beyond;    // held but not recorded (LockLayers on a screen with many windows)
};
thread_local HeldSet tl_held;

std::mutex g_mutex;
std::set<std::string> g_reported;   // each path is named once per run

} // namespace

void InnerLockTaken(const void *lock, const char *name, const rt::SourceLoc &where) {
    HeldSet &h = tl_held;
    if (h.count < kHeldMax) h.held[h.count++] = {lock, name, where};
    else ++h.beyond;
}

void InnerLockReleased(const void *lock) {
    HeldSet &h = tl_held;
    for (int i = h.count - 1; i >= 0; --i)
        if (h.held[i].lock == lock) {
            for (int j = i; j + 1 < h.count; ++j) h.held[j] = h.held[j + 1];
            --h.count;
            return;
        }
    if (h.beyond > 0) --h.beyond;
}

bool InnerLockHeld() { return tl_held.count > 0 || tl_held.beyond > 0; }

void ReportExecWait(const rt::SourceLoc &waiter) {
    const HeldSet &h = tl_held;
    if (!h.count && !h.beyond) return;
    std::string line = FunctionName(waiter) + " waits for the exec lock while holding ";
    for (int i = 0; i < h.count; ++i) {
        if (i) line += ", ";
        line += h.held[i].name;
        line += " (taken in " + FunctionName(h.held[i].where) + ")";
    }
    if (h.beyond) line += (h.count ? ", " : "") + std::to_string(h.beyond) + " more";
    {
        std::lock_guard<std::mutex> g(g_mutex);
        if (!g_reported.insert(line).second) return;
    }
    rt_Debug("lock order: %s\n", line.c_str());
}

void LockOrderReset() {
    std::lock_guard<std::mutex> g(g_mutex);
    g_reported.clear();
}

std::string FunctionName(const rt::SourceLoc &where) {
    std::string s = where.function_name();
    const size_t paren = s.find('(');
    if (paren != std::string::npos) s.erase(paren);
    const size_t cut = s.find_last_of(" :");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}

} // namespace rt
