// A library whose interface is not built yet: it opens and closes like any library, and each of its slots
// answers "not implemented" (a debug line naming the library and the slot, then 0), so that start-up can open
// it and nothing it is asked does harm. SHELL_NAME, SHELL_VERSION and SHELL_SLOTS come from the build.
#include "plat/library.h"

#include <utility>

#define SHELL_STR2(x) #x
#define SHELL_STR(x) SHELL_STR2(x)

namespace {

struct ShellBase {
    struct Library sb_Lib;
};

template <int N>
IPTR notImplemented() {
    rt_Debug("%s: slot %d not implemented\n", SHELL_NAME, N);
    return 0;
}

template <int... I>
auto makeTable(std::integer_sequence<int, I...>) {
    struct Table {
        APTR f[4 + sizeof...(I) + 1];
    };
    return Table {{RT_LIB_STANDARD_SLOTS, RT_LIBFUNC(&notImplemented<I + RT_LIB_SLOT_FIRST>)..., RT_LIB_TABLE_END}};
}

auto g_table = makeTable(std::make_integer_sequence<int, SHELL_SLOTS>{});

} // namespace

RT_LIBRARY(SHELL_NAME, SHELL_VERSION, 0, SHELL_NAME " " SHELL_STR(SHELL_VERSION) ".0 (shell)", struct ShellBase, g_table.f,
           nullptr);
