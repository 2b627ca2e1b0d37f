/*
 * Boots the runtime, opens qvshell and then the caller's extra libraries into their base pointers,
 * and registers one exit handler that closes them in reverse order.
 */
#include "fuzz_boot.h"

#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/qvshell.h"

#include <cstdio>
#include <cstdlib>

extern "C" struct QvShellBase *QvShellBase;

namespace {

// The caller's table is kept by pointer, so it must still exist when the exit handler walks it.
const FuzzLibrary *g_more = nullptr;
int g_count = 0;

void shutdownRuntime() {
    for (int i = g_count - 1; i >= 0; i--) {
        // A null base is skipped, and CloseLibrary needs the runtime, so rt_Shutdown comes last.
        if (*g_more[i].base) CloseLibrary(*g_more[i].base);
        *g_more[i].base = nullptr;
    }
    if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
    QvShellBase = nullptr;
    rt_Shutdown();
}

} // namespace

void sb_FuzzBoot(char ***argv, const struct FuzzLibrary *more, int count) {
    static char name[256];
    std::snprintf(name, sizeof name, "%s", (*argv)[0]);
    static char *args[] = {name, nullptr};
    if (rt_Boot(1, args) != 0) std::abort();
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!QvShellBase) std::abort();
    g_more = more;
    g_count = count;
    for (int i = 0; i < count; i++) {
        *more[i].base = OpenLibrary(more[i].name, more[i].version);
        if (!*more[i].base) std::abort();
    }
    std::atexit(shutdownRuntime);
}
