// The shell's lists, the minimal application record with its lock, libraries by directory, lock names.
#include "core/internal.h"
#include "gui/pens.h"
#include "plat/library.h"

#include <cstring>
#include <string>

namespace {

struct SignalSemaphore *listLock(struct QvShellBase *base, IPTR key) {
    switch (key) {
    case SHELLLIST_CLASSES: return &qvs::state(base).classLock;
    case SHELLLIST_APPS: return &qvs::state(base).appLock;
    default: return nullptr;
    }
}

void copyBounded(char *dst, size_t room, CONST_STRPTR src) {
    if (!room) return;
    size_t n = src ? std::strlen(src) : 0;
    if (n >= room) n = room - 1;
    if (n) std::memcpy(dst, src, n);
    dst[n] = 0;
}

} // namespace

extern "C" IPTR qvs_LockShellList(ULONG key, struct QvShellBase *base) {
    struct SignalSemaphore *sem = listLock(base, key);
    if (!sem) {
        rt_Debug("qvshell: LockShellList(%u): no such list", unsigned(key));
        return 0;
    }
    ObtainSemaphore(sem);
    return key;
}

extern "C" void qvs_UnlockShellList(IPTR key, struct QvShellBase *base) {
    if (struct SignalSemaphore *sem = listLock(base, key)) ReleaseSemaphore(sem);
}

// The application record without the instance machinery (registration, the launch server): enough for
// LockShellApp and the fields the program fills.
extern "C" struct ShellApp *qvs_CreateShellApp(CONST_STRPTR name, CONST_STRPTR processName, struct MsgPort *port,
                                               APTR launchEntry, struct QvShellBase *) {
    auto *app = static_cast<struct ShellApp *>(qvs::AllocClear(sizeof(struct ShellApp)));
    if (!app) return nullptr;
    copyBounded(app->sa_Name, sizeof(app->sa_Name), name);
    copyBounded(app->sa_ProcessName, sizeof(app->sa_ProcessName), processName);
    app->sa_Port = port;
    app->sa_LaunchEntry = launchEntry;
    app->sa_PubSigBit = -1;
    InitSemaphore(&app->sa_Lock);
    return app;
}

extern "C" void qvs_DeleteShellApp(struct ShellApp *app, struct QvShellBase *) {
    if (!app) return;
    if (app->sa_FreeShared) app->sa_FreeShared(app);
    qvs::FreePenInfo(static_cast<struct PenInfo *>(app->sa_PenInfo));
    qvs::FreeBlock(app);
}

// Recursive within one process: main holds a level through its set-up and calls into code that locks again.
extern "C" void qvs_LockShellApp(struct ShellApp *app, struct QvShellBase *) {
    if (app) ObtainSemaphore(&app->sa_Lock);
}

extern "C" void qvs_UnlockShellApp(struct ShellApp *app, struct QvShellBase *) {
    if (app) ReleaseSemaphore(&app->sa_Lock);
}

// dir + name first, then the ordinary search for the name. Versions are not compared: the program asks
// for higher versions than some of its libraries announce.
extern "C" struct Library *qvs_OpenLibraryInDir(CONST_STRPTR dir, CONST_STRPTR name, ULONG, struct QvShellBase *) {
    if (!name || !*name) return nullptr;
    if (dir && *dir) {
        std::string path(dir);
        char last = path.back();
        if (last != '/' && last != ':') path += '/';
        path += name;
        if (struct Library *lib = rt_OpenLibraryFile(path.c_str())) return lib;
    }
    return OpenLibrary(name, 0);
}
