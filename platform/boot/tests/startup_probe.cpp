// Reports what main sees of the runtime; the exit set shows that rt_Shutdown ran after main.
#include "plat/boot.h"
#include "plat/exec.h"

#include <cstdio>

static void exitSetRan() { std::printf("exit set ran\n"); }

// A static constructor of the program already finds the runtime up.
static const bool g_bootedForStatics = rt_IsBooted();

int main(int argc, char **argv) {
    std::printf("booted %d, for statics %d\n", rt_IsBooted() ? 1 : 0, g_bootedForStatics ? 1 : 0);
    std::printf("task %s\n", FindTask(nullptr) ? "yes" : "no");
    for (int i = 1; i < argc; ++i) std::printf("arg %s\n", argv[i]);
    rt_AtExit(exitSetRan);
    std::fflush(stdout);
    return 0;
}
