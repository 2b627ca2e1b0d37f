// rt_Boot / rt_Shutdown: run the registered parts of the layer in order, and the exit set. A process that ends
// without rt_Shutdown (main returns, or exit() anywhere) is shut down by the handler rt_Boot registers.
#include "boot/bootparts.h"

#include "exec/internal.h"
#include "plat/boot.h"
#include "plat/exec.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

namespace {
BootPart *g_parts = nullptr;          // constant-initialised: safe to use from static constructors
std::vector<BootPart *> g_started;    // the parts whose init succeeded, in start order
std::mutex g_bootMutex;
bool g_booted = false;

std::mutex g_exitMutex;
std::vector<void (*)(void)> g_exitSet;
std::thread::id g_bootThread;
std::atomic<bool> g_exitHandler {false};

constexpr UQUAD kExitForbidMicros = 1000000;

void shutdownStarted() {
    for (auto it = g_started.rbegin(); it != g_started.rend(); ++it)
        if ((*it)->shutdown) (*it)->shutdown();
    g_started.clear();
}

void runExitSet() {
    for (;;) {
        void (*fn)(void) = nullptr;
        {
            std::lock_guard<std::mutex> g(g_exitMutex);
            if (g_exitSet.empty()) break;
            fn = g_exitSet.back();
            g_exitSet.pop_back();
        }
        fn();
    }
}

// The end of the process while the layer is up. On the thread that booted it, with the exec lock to be had,
// the layer shuts down in order and the process ends as it would have (the layer's threads must be gone before
// the static destructors run). exit() from another process, or with the exec lock held for good elsewhere,
// cannot take the layer down under the feet of its other tasks: the exit set runs, output is flushed, and the
// process ends at once with the status it was given.
void atProcessExit(int status, void *) {
    if (!rt_IsBooted()) return;
    if (std::this_thread::get_id() == g_bootThread && ForbidWithin(kExitForbidMicros)) {
        Permit();
        rt_Shutdown();
        return;
    }
    runExitSet();
    rt_Debug("rt: exit(%d) away from the booting thread or inside another task's Forbid: the process ends "
             "without a shutdown\n", status);
    std::fflush(nullptr);
    std::_Exit(status);
}
} // namespace

// Exit handlers and static destructors run in the reverse order of their registration: a library loaded
// after boot has registered its destructors after the handler, so the handler is registered once more.
void ExitHandlerAfterLoad() {
    if (g_exitHandler) on_exit(atProcessExit, nullptr);
}

void RegisterBootPart(BootPart *part) {
    // Keep the list sorted by order; registration happens from static constructors, single-threaded.
    BootPart **link = &g_parts;
    while (*link && (*link)->order <= part->order) link = &(*link)->next;
    part->next = *link;
    *link = part;
}

} // namespace rt

extern "C" int rt_Boot(int argc, char **argv) {
    std::lock_guard<std::mutex> guard(rt::g_bootMutex);
    if (rt::g_booted) return 0;
    for (rt::BootPart *p = rt::g_parts; p; p = p->next) {
        if (p->init && !p->init(argc, argv)) {
            rt_Debug("rt_Boot: part %s failed\n", p->name);
            rt::shutdownStarted();
            return 1;
        }
        rt::g_started.push_back(p);
    }
    rt::g_booted = true;
    rt::g_bootThread = std::this_thread::get_id();
    if (!rt::g_exitHandler && on_exit(rt::atProcessExit, nullptr) == 0) rt::g_exitHandler = true;
    return 0;
}

extern "C" void rt_Shutdown(void) {
    std::lock_guard<std::mutex> guard(rt::g_bootMutex);
    if (!rt::g_booted) return;
    // The exit set runs while every part is still up (a log closer may still use the timer).
    rt::runExitSet();
    rt::shutdownStarted();
    rt::g_booted = false;
}

extern "C" BOOL rt_IsBooted(void) {
    std::lock_guard<std::mutex> guard(rt::g_bootMutex);
    return rt::g_booted ? TRUE : FALSE;
}

extern "C" void rt_AtExit(void (*func)(void)) {
    if (!func) return;
    std::lock_guard<std::mutex> g(rt::g_exitMutex);
    rt::g_exitSet.push_back(func);
}
