// Fuzz target: the input's bytes as pointer input on a window of objects (ptrseq.h). A failed check prints what
// failed and aborts, so the input is kept as a crash. The runtime is booted and qvshell open (fuzz_init.cpp).
#include "ptrseq.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool classes = gob_app_MakeClasses() == 1;
    if (!classes) std::abort();
    std::string failed;
    {
        ptr_seq::World world;
        ptr_seq::Bytes b{data, size};
        failed = world.Run(b, ptr_seq::kSteps);
    }
    if (!failed.empty()) {
        std::fprintf(stderr, "pointer events: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
