// A program that boots by hand (as tools and benchmarks do), has the layer's threads running (a window: the
// input server and its ticks, the first tick left unread on the window's port) and then ends without
// rt_Shutdown, in the way its arguments name:
//   exit_probe return N    main returns N
//   exit_probe exit N      exit(N) from a function main called
//   exit_probe process N   exit(N) from another process while main waits
#include "plat/boot.h"
#include "plat/dos.h"
#include "plat/exec.h"
#include "plat/intuition.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int g_status = 0;

void exitSetRan() {
    std::printf("exit set ran\n");
    std::fflush(stdout);
}

[[noreturn]] void endHere() { std::exit(g_status); }

void quitter(APTR) { endHere(); }

} // namespace

int main(int argc, char **argv) {
    if (argc != 3 || rt_Boot(0, nullptr) != 0) return 99;
    g_status = std::atoi(argv[2]);
    rt_AtExit(exitSetRan);
    const struct TagItem tags[] = {{WA_Width, 120}, {WA_Height, 60}, {WA_IDCMP, IDCMP_INTUITICKS}, {TAG_DONE, 0}};
    struct Window *w = OpenWindowTagList(nullptr, tags);
    if (!w) return 98;
    WaitPort(w->UserPort);
    if (std::strcmp(argv[1], "return") == 0) return g_status;
    if (std::strcmp(argv[1], "exit") == 0) endHere();
    if (std::strcmp(argv[1], "process") == 0 && rt_CreateProcess("quitter", quitter, nullptr, 0))
        for (;;) Wait(SIGBREAKF_CTRL_C);
    return 97;
}
