// The library bases the program defines (the start-up opens them).
#include "plat/exec.h"
#include "plat/qvshell.h"
#include "plat/stubs/glyphforge.h"

extern "C" {
struct QvShellBase *QvShellBase = nullptr;
struct Library *PixStoreBase = nullptr;
}
struct Library *GlyphForgeBase = nullptr;   // the stub header declares it with C++ linkage
