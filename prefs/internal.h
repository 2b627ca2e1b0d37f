// Helpers shared by the preferences sources.
#pragma once

#include "prefs/prefs.h"

#include <cstring>

#define PRF_LOG_FN() rt_Debug("[Scribora] %s()\n", __func__)

namespace prf {

// Words of the older records of former files lie little-endian in their converted scratch images.
inline UWORD OldWord(const UBYTE *rec, unsigned off) { return UWORD(rec[off] | (rec[off + 1] << 8)); }

// A fixed text field: the string, then NULs to the field's end.
inline void SetText(char *field, size_t size, const char *text) {
    size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(field, text, n);
    std::memset(field + n, 0, size - n);
}

// The function-key slot of Shift + F<key> in the window's key table (key + 30, less 10 without Alt).
inline WORD ShiftFKeySlot(int key) { return WORD(key + 20); }

} // namespace prf
