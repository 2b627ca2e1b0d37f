// Building requester texts: table strings that may be missing, and bounded appends into fixed buffers.
#pragma once

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace gui_text {

inline CONST_STRPTR text(CONST_STRPTR const *table, CONST_STRPTR section, LONG index) {
    CONST_STRPTR s = GetTableString(table, section, index);
    return s ? s : reinterpret_cast<CONST_STRPTR>("");
}

// Appends at most `most` characters of s, never past size - 1 characters in all.
inline void append(char *buffer, size_t size, const char *s, size_t most) {
    size_t len = std::strlen(buffer);
    for (size_t i = 0; i < most && len + 1 < size && s[i]; i++) buffer[len++] = s[i];
    buffer[len] = 0;
}

}  // namespace gui_text
