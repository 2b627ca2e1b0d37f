// The library frame: the base with dos and the shell, opened at init and closed at expunge. The slots: slots.tsv.
#include "plat/library.h"

#include "downloader.h"
#include "downloader_slots.h"

namespace {

struct Library *dl_InitLib(struct Library *lib, BPTR, struct ExecBase *) {
    auto *base = reinterpret_cast<struct DownloaderBase *>(lib);
    dl_Base = base;
    base->db_DOSBase = OpenLibrary("dos.library", 0);
    base->db_QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    return lib;   // without the shell DownloadFont answers 1
}

} // namespace

extern "C" BPTR dl_ExpungeLib(struct DownloaderBase *base) {
    if (base->db_Library.lib_OpenCnt == 0) {
        if (base->db_QvShellBase) CloseLibrary(&base->db_QvShellBase->qb_Library);
        if (base->db_DOSBase) CloseLibrary(base->db_DOSBase);
        base->db_QvShellBase = nullptr;
        base->db_DOSBase = nullptr;
        if (dl_Base == base) dl_Base = nullptr;
    }
    return rt_LibExpunge(&base->db_Library);
}

RT_LIBRARY(DL_LIB_NAME, DL_LIB_VERSION, 0, "$VER: downloader.library 1.0 (2.4.2022)", struct DownloaderBase,
           dl_FunctionTable, dl_InitLib);
