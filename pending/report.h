// How a stand-in reports its call: to the test kit's call log when a test installed one (tests look there,
// never at debug lines), else as the debug line "pending: <name>" for whoever runs the program.
#pragma once

#include "plat/calllog.h"
#include "plat/exec.h"

#include <string>

#define PND_S1 RT_CALL_STR1
#define PND_S2 RT_CALL_STR2
#define PND_S3 RT_CALL_STR3

// The debug line shows the first string argument too ("pending: m_StartupMessage: ERROR: ...").
inline void pnd_Report(const char *callee, ULONG strings = 0, IPTR a1 = 0, IPTR a2 = 0, IPTR a3 = 0) {
    if (rt_ReportCall(callee, strings, a1, a2, a3)) return;
    const IPTR words[3] = {a1, a2, a3};
    for (int i = 0; i < 3; ++i)
        if ((strings >> i & 1) && words[i]) {
            rt_Debug("pending: %s: %s\n", callee, reinterpret_cast<const char *>(words[i]));
            return;
        }
    rt_Debug("pending: %s\n", callee);
}

// A counted text (not NUL-terminated) as a string the log can copy.
inline std::string pnd_Text(CONST_STRPTR text, LONG count) {
    return text && count > 0 ? std::string(reinterpret_cast<const char *>(text), size_t(count)) : std::string();
}
