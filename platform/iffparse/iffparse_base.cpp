// The iffparse library base. It is hidden: the program's own IFFParseBase global is what OpenLibrary
// answers with this record.
#include "plat/exec.h"

namespace {

char g_name[] = "iffparse.library";
char g_id[] = "iffparse 45.0 (scribora layer)";

struct Library g_iffParseBase = {
    {nullptr, nullptr, g_name, NT_LIBRARY, 0}, 0, 0, 0, 0, 45, 0, g_id, 0, 0,
};

}  // namespace

// TODO(libraries): register &g_iffParseBase with rt_RegisterBuiltinLibrary (platform/libraries/builtin.h)
// once that is on main, so that OpenLibrary("iffparse.library", 45) answers it.
struct Library *rt_IFFParseLibrary() { return &g_iffParseBase; }
