/* The call log: a recording seam the test kit installs, so that a test can see which calls of another module
 * were made, and with what, without a test double. A caller reports at its entry with the callee's name and
 * its first three argument words; the bits of `strings` say which of them are C strings (copied by the log;
 * NULL is recorded as a null word). Stand-ins of callees not built yet report every call; a real function
 * reports only while a test of another module asserts on it (platform/testkit/README.md lists them).
 * Without a log installed a report costs an atomic load. */
#pragma once

#include "plat/types.h"

PLAT_EXTERN_C_BEGIN

#define RT_CALL_STR1 0x1u
#define RT_CALL_STR2 0x2u
#define RT_CALL_STR3 0x4u

typedef void (*rt_CallLogFunc)(const char *callee, ULONG strings, IPTR a1, IPTR a2, IPTR a3, void *data);
/* Installs the log (NULL removes it); a report running at that moment finishes first. */
void rt_SetCallLog(rt_CallLogFunc func, void *data);
/* TRUE when a log took the report. */
BOOL rt_ReportCall(const char *callee, ULONG strings, IPTR a1, IPTR a2, IPTR a3);

PLAT_EXTERN_C_END
