// The datatypes library base, set up at boot (DataTypesBase is one of the start-up bases).
#include "plat/datatypes.h"

#include "boot/bootparts.h"
#include "libraries/builtin.h"

namespace {

char g_name[] = "datatypes.library";
char g_id[] = "datatypes.library 45.0\r\n";
struct Library g_base;

bool datatypesInit(int, char **) {
    g_base = {};
    g_base.lib_Node.ln_Type = NT_LIBRARY;
    g_base.lib_Node.ln_Name = g_name;
    g_base.lib_Version = 45;
    g_base.lib_IdString = g_id;
    rt_RegisterBuiltinLibrary(&g_base);
    DataTypesBase = &g_base;
    return true;
}

void datatypesShutdown() {
    DataTypesBase = nullptr;
    g_base = {};
}

}  // namespace

extern "C" {
struct Library *DataTypesBase = nullptr;
}

RT_BOOT_PART(datatypes, rt::BOOT_DATATYPES, datatypesInit, datatypesShutdown);
