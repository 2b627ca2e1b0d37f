// libFuzzer driver for ReadArgs (make fuzz; run build-fuzz/platform/dos/readargs/fuzz_readargs <corpus dir>).
#include "fuzz_entry.h"

#include "plat/boot.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::atexit([] { rt_Shutdown(); });   // the layer's threads must end before static destructors run
    return rt_Boot(0, nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return rt_FuzzReadArgs(data, size);
}
