// The call log's seam (part of libsysrt: every caller reaches it); the test kit's CallLog is what installs it.
#include "plat/calllog.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_installed{false};
std::mutex g_mutex;   // held over a report, so that removing the log waits for the one running
rt_CallLogFunc g_func = nullptr;
void *g_data = nullptr;

} // namespace

void rt_SetCallLog(rt_CallLogFunc func, void *data) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_func = func;
    g_data = data;
    g_installed.store(func != nullptr, std::memory_order_release);
}

BOOL rt_ReportCall(const char *callee, ULONG strings, IPTR a1, IPTR a2, IPTR a3) {
    if (!g_installed.load(std::memory_order_acquire)) return FALSE;
    std::lock_guard<std::mutex> g(g_mutex);
    if (!g_func) return FALSE;
    g_func(callee, strings, a1, a2, a3, g_data);
    return TRUE;
}
