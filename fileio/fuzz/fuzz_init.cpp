// The fuzz binary boots the runtime and opens qvshell once, as the program's start-up does.
#include "fuzz_boot.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    sb_FuzzBoot(argv);
    return 0;
}
