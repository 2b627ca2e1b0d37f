// The library bases the program defines (the start-up opens them).
#include "plat/exec.h"
#include "plat/qvshell.h"

extern "C" {
struct QvShellBase *QvShellBase = nullptr;
struct Library *PixStoreBase = nullptr;
}
