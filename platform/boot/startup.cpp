// The start-up object linked into every executable (never into tests, which boot by hand): the runtime is
// up before main and shut down after it.
//
// glibc calls .init_array entries of the executable with (argc, argv, envp) after the shared libraries'
// constructors, so libsysrt is initialised. The entry has the first priority left to programs (101), so it
// runs before the program's own static constructors, which may use the runtime then.
// rt_Boot converts host paths in argv in place, so main sees
// platform arguments. rt_Boot registers the layer's exit handler itself, so it runs when main returns or the
// program calls exit(), after the exit handlers and static destructors registered later (the program's),
// and before those registered earlier. A runtime that does not start ends the program with 20.
#include "plat/boot.h"

#include <cstdio>
#include <cstdlib>

namespace {

void startUp(int argc, char **argv, char ** /*envp*/) {
    if (rt_Boot(argc, argv) != 0) {
        std::fputs("The runtime could not start.\n", stderr);
        std::_Exit(20);
    }
}

} // namespace

__attribute__((section(".init_array.00101"), used)) static void (*const rt_startUpEntry)(int, char **, char **) =
    startUp;
