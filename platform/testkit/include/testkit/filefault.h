// The dos fault hook for save-failure tests: the nth Write, Close, rename (Rename, rt_ReplaceFile) or
// MODE_NEWFILE Open of a file from now on fails, once (plat/dos.h says how each fails). rt_Shutdown clears
// them, so a test that sets one cannot leak it into the next.
//
//     rt_test::FileFault::FailWrite(2);   // the second Write from now answers -1 with ERROR_DISK_FULL
#pragma once

#include "plat/dos.h"

#include <string>

namespace rt_test {

struct FileFault {
    static void FailWrite(ULONG nth = 1) { rt_SetFileFault(RT_FAULT_WRITE, nth); }
    static void FailClose(ULONG nth = 1) { rt_SetFileFault(RT_FAULT_CLOSE, nth); }
    static void FailRename(ULONG nth = 1) { rt_SetFileFault(RT_FAULT_RENAME, nth); }
    static void FailNewFile(ULONG nth = 1) { rt_SetFileFault(RT_FAULT_OPEN, nth); }
    static void Clear() { rt_SetFileFault(0, 0); }
    // The names in a directory that start with "," (the write path's temporaries), blank-separated.
    static std::string Temporaries(const char *dir) {
        std::string out;
        BPTR lock = Lock(dir, SHARED_LOCK);
        if (!lock) return "(no directory)";
        struct FileInfoBlock fib;
        if (Examine(lock, &fib))
            while (ExNext(lock, &fib))
                if (fib.fib_FileName[0] == ',') out += std::string(out.empty() ? "" : " ") + fib.fib_FileName;
        UnLock(lock);
        return out;
    }
};

} // namespace rt_test
