// The library bases the program defines (the start-up opens them).
#include "plat/qvshell.h"

extern "C" {
struct QvShellBase *QvShellBase = nullptr;
}
