// The library frame of qvshell.library: base, open/close/expunge and the resident.
#include "plat/library.h"
#include "core/internal.h"
#include "toolkit/guiobj.h"
#include "toolkit/engine.h"
#include "rexx/host.h"

#include <new>

// Sets up the private state of qvshell.library when it is initialised and takes it down at
// expunge; open, close and the reserved slot go straight to the runtime. qvsInit hangs a State on
// the base and then runs the subsystem stages, and expunge undoes this once the open count is
// zero. RT_LIBRARY joins the function table, the base type and qvsInit.
extern "C" APTR qvs_FunctionTable[];

namespace {

struct Library *qvsInit(struct Library *lib, BPTR, struct ExecBase *) {
    auto *base = reinterpret_cast<struct QvShellBase *>(lib);
    auto *st = new (std::nothrow) qvs::State();
    if (!st) return nullptr;
    base->qb_Private = st;
    InitSemaphore(&st->classLock);
    InitSemaphore(&st->appLock);
    InitSemaphore(&st->toolLock);
    NewList(&st->classes);
    qvs::InitTables(base);
    qvs::InitIFFHook(base);
    // Evaluation stops at the first stage that fails, so the frees below can run for stages that
    // never started.
    if (!qvs::InitObjects(base) || !qvs::InitGuiClasses(base) || !qvs::gui::InitGui(base) ||
        !qvs::InitInstances(base)) {
        qvs::FreeGuiClasses(base);
        qvs::FreeObjects(base);
        qvs::gui::FreeGui(base);
        delete st;
        base->qb_Private = nullptr;
        return nullptr;
    }
    base->qb_DOSBase = reinterpret_cast<struct DosLibrary *>(OpenLibrary("dos.library", 0));
    // Remembered because the next line may put a borrowed base in the same field, and expunge
    // closes only one opened here.
    st->dosOpened = base->qb_DOSBase != nullptr;
    if (!base->qb_DOSBase) base->qb_DOSBase = DOSBase;   // the start-up's base, while dos is not a resident
    base->qb_IntuitionBase = reinterpret_cast<struct IntuitionBase *>(OpenLibrary("intuition.library", 0));
    return lib;
}

} // namespace

extern "C" struct Library *qvs_LibOpen(ULONG version, struct Library *base) { return rt_LibOpen(version, base); }

extern "C" BPTR qvs_LibClose(struct Library *base) { return rt_LibClose(base); }

extern "C" BPTR qvs_LibExpunge(struct Library *lib) {
    auto *base = reinterpret_cast<struct QvShellBase *>(lib);
    // Clearing qb_Private at the end makes a repeated call skip this block.
    if (lib->lib_OpenCnt == 0 && base->qb_Private) {
        qvs::rexx::Shutdown(base);  // scripts and the gateway post to windows and use dos
        qvs::FreeInstances(base);   // its tasks still use dos
        if (base->qb_IntuitionBase) CloseLibrary(reinterpret_cast<struct Library *>(base->qb_IntuitionBase));
        // dosOpened lives in the State, so it is read before the delete below.
        if (qvs::state(base).dosOpened) CloseLibrary(reinterpret_cast<struct Library *>(base->qb_DOSBase));
        base->qb_IntuitionBase = nullptr;
        base->qb_DOSBase = nullptr;
        qvs::FreeGuiClasses(base);
        qvs::FreeObjects(base);
        qvs::FreeToolHandlers(base);
        qvs::gui::FreeGui(base);
        delete &qvs::state(base);
        base->qb_Private = nullptr;
    }
    return rt_LibExpunge(lib);
}

extern "C" IPTR qvs_LibReserved(struct Library *base) { return rt_LibReserved(base); }

RT_LIBRARY(QVSHELL_NAME, QVSHELL_VERSION, 0, "qvshell.library 2.0 (21.12.2026)", struct QvShellBase,
           qvs_FunctionTable, qvsInit);
