// The record of the inner locks each thread holds, and the debug line for a wait on the exec lock under one.
#include "exec/lockorder.h"

#include "plat/exec.h"

#include <mutex>
#include <set>
#include <vector>

namespace rt {
namespace {

struct Held {
    const void *lock;
    const char *name;
    std::source_location where;
};
thread_local std::vector<Held> tl_held;

std::mutex g_mutex;
std::set<std::string> g_reported;   // each path is named once per run

} // namespace

void InnerLockTaken(const void *lock, const char *name, const std::source_location &where) {
    tl_held.push_back({lock, name, where});
}

void InnerLockReleased(const void *lock) {
    for (auto it = tl_held.rbegin(); it != tl_held.rend(); ++it)
        if (it->lock == lock) {
            tl_held.erase(std::next(it).base());
            return;
        }
}

bool InnerLockHeld() { return !tl_held.empty(); }

void ReportExecWait(const std::source_location &waiter) {
    if (tl_held.empty()) return;
    std::string line = FunctionName(waiter) + " waits for the exec lock while holding ";
    for (size_t i = 0; i < tl_held.size(); ++i) {
        if (i) line += ", ";
        line += tl_held[i].name;
        line += " (taken in " + FunctionName(tl_held[i].where) + ")";
    }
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

std::string FunctionName(const std::source_location &where) {
    std::string s = where.function_name();
    const size_t paren = s.find('(');
    if (paren != std::string::npos) s.erase(paren);
    const size_t cut = s.find_last_of(" :");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}

} // namespace rt
