// The iffparse library base. It is hidden: the program's own IFFParseBase global is what OpenLibrary
// answers with this record.
#include "plat/exec.h"

#include "boot/bootparts.h"
#include "libraries/builtin.h"

namespace {

char g_name[] = "iffparse.library";
char g_id[] = "iffparse.library 45.0\r\n";
struct Library g_base;

bool iffparseInit(int, char **) {
    g_base = {};
    g_base.lib_Node.ln_Type = NT_LIBRARY;
    g_base.lib_Node.ln_Name = g_name;
    g_base.lib_Version = 45;
    g_base.lib_IdString = g_id;
    rt_RegisterBuiltinLibrary(&g_base);
    return true;
}

void iffparseShutdown() { g_base = {}; }

}  // namespace

RT_BOOT_PART(iffparse, rt::BOOT_IFFPARSE, iffparseInit, iffparseShutdown);
