// The debug output: off by default, stderr with SCRIBORA_DEBUG=1 or "stderr", else the file it names.
// Each line goes out whole under one mutex; the test kit's capture sees every line. rt_DebugWanted says
// whether a line goes anywhere: 1 until SCRIBORA_DEBUG is read, then set again whenever the sink or the
// capture changes, so a line while debug output is off costs the macro's one load.
#include "exec/internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#undef rt_Debug

extern "C" {
int rt_DebugWanted = 1;
}

namespace rt {
namespace {
std::mutex g_mutex;
bool g_configured = false;
FILE *g_sink = nullptr;
bool g_ownSink = false;
rt_DebugCaptureFunc g_capture = nullptr;
void *g_captureData = nullptr;
thread_local bool tl_inCapture = false;
int g_configuredFlag = 0;   // g_configured for a read outside the mutex

void configure() {
    g_configured = true;
    const char *env = std::getenv("SCRIBORA_DEBUG");
    if (!env || !*env || std::strcmp(env, "0") == 0) return;
    if (std::strcmp(env, "1") == 0 || std::strcmp(env, "stderr") == 0) {
        g_sink = stderr;
        return;
    }
    g_sink = std::fopen(env, "a");
    g_ownSink = g_sink != nullptr;
}

// Under g_mutex: after every change of the sink or the capture.
void publish() {
    __atomic_store_n(&g_configuredFlag, g_configured ? 1 : 0, __ATOMIC_RELEASE);
    const int wanted = !g_configured || g_sink || g_capture;
    __atomic_store_n(&rt_DebugWanted, wanted, __ATOMIC_RELAXED);
}

void emitLine(const char *line, size_t len) {
    if (g_sink) {
        std::fwrite(line, 1, len, g_sink);
        std::fputc('\n', g_sink);
        std::fflush(g_sink);
    }
    if (g_capture && !tl_inCapture) {
        std::string copy(line, len);
        tl_inCapture = true;
        g_capture(copy.c_str(), g_captureData);
        tl_inCapture = false;
    }
}
} // namespace

void DebugReset() {
    std::lock_guard<std::mutex> g(g_mutex);
    if (g_ownSink) std::fclose(g_sink);
    g_sink = nullptr;
    g_ownSink = false;
    g_configured = false;
    g_capture = nullptr;
    g_captureData = nullptr;
    publish();
}

} // namespace rt

extern "C" void rt_VDebug(const char *format, va_list args) {
    if (!format) return;
    if (!rt_DebugOn()) return;
    if (!__atomic_load_n(&rt::g_configuredFlag, __ATOMIC_ACQUIRE)) {   // the first line reads SCRIBORA_DEBUG
        std::lock_guard<std::mutex> g(rt::g_mutex);
        if (!rt::g_configured) {
            rt::configure();
            rt::publish();
        }
        if (!rt::g_sink && !rt::g_capture) return;
    }
    char small[512];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::vector<char> big;
    const char *text = small;
    if (static_cast<size_t>(n) >= sizeof small) {
        big.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, args);
        text = big.data();
    }
    std::lock_guard<std::mutex> g(rt::g_mutex);
    if (!rt::g_configured) {
        rt::configure();
        rt::publish();
    }
    if (!rt::g_sink && !rt::g_capture) return;
    const char *p = text;
    const char *end = text + n;
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char *stop = nl ? nl : end;
        rt::emitLine(p, static_cast<size_t>(stop - p));
        p = nl ? nl + 1 : end;
    }
}

extern "C" void rt_Debug(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    rt_VDebug(format, ap);
    va_end(ap);
}

extern "C" void rt_SetDebugCapture(rt_DebugCaptureFunc func, void *data) {
    std::lock_guard<std::mutex> g(rt::g_mutex);
    rt::g_capture = func;
    rt::g_captureData = data;
    rt::publish();
}
