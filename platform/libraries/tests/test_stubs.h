// What a library's stub header looks like (plat/stubs/<lib>.h): one static inline function per slot,
// calling it with the base as the last argument.
#pragma once

#include "plat/stubs/lvo.h"
#include "test_base.h"

extern struct Library *TestBase;

static inline LONG TestScale(LONG x) {
    return rt::LVO<LONG(LONG, struct Library *)>(TestBase, 5)(x, TestBase);
}
static inline struct TestLibBase *TestSelf(LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG g, LONG *sum) {
    return rt::LVO<struct TestLibBase *(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG *, struct Library *)>(
        TestBase, 6)(a, b, c, d, e, f, g, sum, TestBase);
}
static inline ULONG TestCalls(void) { return rt::LVO<ULONG(struct Library *)>(TestBase, 7)(TestBase); }
