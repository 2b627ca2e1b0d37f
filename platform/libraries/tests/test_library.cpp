// "test.library": a loadable library as every library of the project is defined (see plat/library.h).
// Its slots compute from their arguments and from the base they get as the last argument.
#include "plat/library.h"

#include "test_base.h"

namespace {

LONG TestScale(LONG x, struct TestLibBase *base) {
    ++base->tb_Calls;
    return x * base->tb_Factor;
}

// Eight arguments before the base: the base travels on the stack, not in a register.
struct TestLibBase *TestSelf(LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG g, LONG *sum, struct TestLibBase *base) {
    ++base->tb_Calls;
    *sum = a + b + c + d + e + f + g;
    return base;
}

ULONG TestCalls(struct TestLibBase *base) { return base->tb_Calls; }

struct Library *TestInit(struct Library *lib, BPTR, struct ExecBase *) {
    reinterpret_cast<struct TestLibBase *>(lib)->tb_Factor = 3;
    return lib;
}

APTR TestFuncs[] = {
    RT_LIB_STANDARD_SLOTS,
    RT_LIBFUNC(TestScale),   // 5
    RT_LIBFUNC(TestSelf),    // 6
    RT_LIBFUNC(TestCalls),   // 7
    RT_LIB_TABLE_END,
};

} // namespace

RT_LIBRARY("test.library", TEST_LIB_VERSION, TEST_LIB_REVISION, "test.library 2.5 (21.12.2026)", struct TestLibBase,
           TestFuncs, TestInit);
