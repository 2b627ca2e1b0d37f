// The fuzz binary boots the runtime and opens qvshell once, as the program's start-up does.
#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/qvshell.h"

#include <cstdlib>

extern "C" struct QvShellBase *QvShellBase;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    if (rt_Boot(*argc, *argv) != 0) std::abort();
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!QvShellBase) std::abort();
    return 0;
}
