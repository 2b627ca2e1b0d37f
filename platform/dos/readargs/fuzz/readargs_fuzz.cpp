// libFuzzer driver for ReadArgs (make fuzz; run build-fuzz/.../fuzz_readargs <corpus dir>).
#include "fuzz_entry.h"

#include "plat/boot.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    return rt_Boot(0, nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return rt_FuzzReadArgs(data, size);
}
