// libFuzzer driver for the own outline font reader and the Type 1 writer (make fuzz; run
//   build-fuzz/libs/downloader/fuzz/fuzz_downloader -max_total_time=60 build-fuzz/libs/downloader/fuzz/corpus).
#include <cstdlib>

#include "downloader.h"
#include "fuzz_entry.h"
#include "plat/boot.h"

namespace {
struct DownloaderBase g_base;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::atexit([] {
        if (g_base.db_QvShellBase) CloseLibrary(&g_base.db_QvShellBase->qb_Library);
        rt_Shutdown();   // the layer's threads end before static destructors run
    });
    if (rt_Boot(0, nullptr) != 0) std::abort();
    g_base.db_QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!g_base.db_QvShellBase) std::abort();
    dl_Base = &g_base;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) { return dl_FuzzOwnFont(data, size); }
