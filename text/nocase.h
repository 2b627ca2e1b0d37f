// Latin-1 comparisons without case, through the shell's tables (the text engine's font-name lookups).
#pragma once

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace text_nocase {

inline bool startsNoCase(const char *s, const char *prefix) {
    const size_t n = std::strlen(prefix);
    return std::strlen(s) >= n && CompareStringsNoCaseN(reinterpret_cast<CONST_STRPTR>(s),
                                                        reinterpret_cast<CONST_STRPTR>(prefix), LONG(n)) == 0;
}

inline bool eqNoCase(const char *a, const char *b) {
    return CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(a), reinterpret_cast<CONST_STRPTR>(b)) == 0;
}

} // namespace text_nocase
