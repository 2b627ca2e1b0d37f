// The fuzz binary boots the runtime and opens qvshell once, as the program's start-up does.
#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/qvshell.h"

#include <cstdio>
#include <cstdlib>

extern "C" struct QvShellBase *QvShellBase;

namespace {
// the runtime's threads end before the process's statics go
void shutdownRuntime() {
    if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
    QvShellBase = nullptr;
    rt_Shutdown();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    // rt_Boot rewrites the arguments it is given; libFuzzer's own must stay as they are
    static char name[256];
    std::snprintf(name, sizeof name, "%s", (*argv)[0]);
    static char *args[] = {name, nullptr};
    if (rt_Boot(1, args) != 0) std::abort();
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!QvShellBase) std::abort();
    std::atexit(shutdownRuntime);
    return 0;
}
