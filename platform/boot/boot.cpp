// rt_Boot / rt_Shutdown: run the registered parts of the layer in order, and the exit set.
#include "boot/bootparts.h"

#include "plat/boot.h"
#include "plat/exec.h"

#include <mutex>
#include <vector>

namespace rt {

namespace {
BootPart *g_parts = nullptr;          // constant-initialised: safe to use from static constructors
std::vector<BootPart *> g_started;    // the parts whose init succeeded, in start order
std::mutex g_bootMutex;
bool g_booted = false;

std::mutex g_exitMutex;
std::vector<void (*)(void)> g_exitSet;

void shutdownStarted() {
    for (auto it = g_started.rbegin(); it != g_started.rend(); ++it)
        if ((*it)->shutdown) (*it)->shutdown();
    g_started.clear();
}
} // namespace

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
    return 0;
}

extern "C" void rt_Shutdown(void) {
    std::lock_guard<std::mutex> guard(rt::g_bootMutex);
    if (!rt::g_booted) return;
    // The exit set runs while every part is still up (a log closer may still use the timer).
    for (;;) {
        void (*fn)(void) = nullptr;
        {
            std::lock_guard<std::mutex> g(rt::g_exitMutex);
            if (rt::g_exitSet.empty()) break;
            fn = rt::g_exitSet.back();
            rt::g_exitSet.pop_back();
        }
        fn();
    }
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
