// The boot a fuzz target makes in LLVMFuzzerInitialize (sb_add_fuzzer's BOOT): the runtime and qvshell once,
// as the program's start-up does, and the runtime's end at exit, before the process's statics go.
#ifndef SB_FUZZ_BOOT_H
#define SB_FUZZ_BOOT_H

#include "plat/types.h"

struct Library;

// one more library the target needs: opened after qvshell, closed before it
struct FuzzLibrary {
    struct Library **base;
    const char *name;
    ULONG version;
};

// Boots with the program's own name only (rt_Boot rewrites the arguments it is given; libFuzzer's own must stay
// as they are) and opens qvshell, then `more`. Any failure aborts.
void sb_FuzzBoot(char ***argv, const struct FuzzLibrary *more = nullptr, int count = 0);

#endif
