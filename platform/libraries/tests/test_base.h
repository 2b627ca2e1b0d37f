// The base record of "test.library", shared by the library and its callers.
#pragma once

#include "plat/exec.h"

#define TEST_LIB_VERSION 2
#define TEST_LIB_REVISION 5

struct TestLibBase {
    struct Library tb_Lib;
    LONG tb_Factor;
    ULONG tb_Calls;
};
