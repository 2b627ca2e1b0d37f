// The application record's lock and libraries by directory.
#include "core/internal.h"
#include "plat/library.h"

#include <cstring>
#include <string>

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
