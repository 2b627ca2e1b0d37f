// The dos fault hook for save-failure tests: the nth Write, Close or rename (Rename, rt_ReplaceFile) of a
// file from now on fails, once (plat/dos.h says how each fails). rt_Shutdown clears them, so a test that
// sets one cannot leak it into the next.
//
//     rt_test::FileFault::FailWrite(2);   // the second Write from now answers -1 with ERROR_DISK_FULL
#pragma once

#include "plat/dos.h"

namespace rt_test {

struct FileFault {
    static void FailWrite(ULONG nth = 1) { rt_SetFileFault(RT_FAULT_WRITE, nth); }
    static void FailClose(ULONG nth = 1) { rt_SetFileFault(RT_FAULT_CLOSE, nth); }
    static void FailRename(ULONG nth = 1) { rt_SetFileFault(RT_FAULT_RENAME, nth); }
    static void Clear() { rt_SetFileFault(0, 0); }
};

} // namespace rt_test
