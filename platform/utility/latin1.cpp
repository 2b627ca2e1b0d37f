// Latin-1 case tables and the case-insensitive comparisons built on them.
#include "utility/latin1.h"

#include "plat/utility.h"

namespace {

// Folds Latin-1 case through two 256-entry tables whose contents come from upperOf and lowerOf, so
// a conversion at run time is a single array read. ToUpper and ToLower reduce their argument to a
// byte and look it up. Strnicmp and Stricmp walk both strings in step, compare the lower-case
// entries and return the difference at the first mismatch, or 0 when both strings end together.
constexpr UBYTE upperOf(unsigned c) {
    if (c >= 'a' && c <= 'z') return static_cast<UBYTE>(c - 0x20);
    // à..þ without ÷ (0xF7); ß (0xDF) and ÿ (0xFF) have no upper-case letter in Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<UBYTE>(c - 0x20);
    return static_cast<UBYTE>(c);
}

constexpr UBYTE lowerOf(unsigned c) {
    if (c >= 'A' && c <= 'Z') return static_cast<UBYTE>(c + 0x20);
    // 0xD7 (×) lies among the letters but is none, so it stays as it is; 0xC9 becomes 0xE9.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<UBYTE>(c + 0x20);
    return static_cast<UBYTE>(c);
}

} // namespace

// Each row makes 16 initialisers and the table 16 rows, so the position of an entry equals the
// character code passed to f.
#define RT_ROW(f, b)                                                                                  \
    f(b + 0x0), f(b + 0x1), f(b + 0x2), f(b + 0x3), f(b + 0x4), f(b + 0x5), f(b + 0x6), f(b + 0x7), \
        f(b + 0x8), f(b + 0x9), f(b + 0xA), f(b + 0xB), f(b + 0xC), f(b + 0xD), f(b + 0xE), f(b + 0xF)
#define RT_TABLE(f)                                                                                   \
    {RT_ROW(f, 0x00), RT_ROW(f, 0x10), RT_ROW(f, 0x20), RT_ROW(f, 0x30), RT_ROW(f, 0x40), RT_ROW(f, 0x50), \
     RT_ROW(f, 0x60), RT_ROW(f, 0x70), RT_ROW(f, 0x80), RT_ROW(f, 0x90), RT_ROW(f, 0xA0), RT_ROW(f, 0xB0), \
     RT_ROW(f, 0xC0), RT_ROW(f, 0xD0), RT_ROW(f, 0xE0), RT_ROW(f, 0xF0)}

extern "C" {
const UBYTE rt_Latin1Upper[256] = RT_TABLE(upperOf);
const UBYTE rt_Latin1Lower[256] = RT_TABLE(lowerOf);
}

#undef RT_TABLE
#undef RT_ROW

extern "C" UBYTE ToUpper(ULONG character) {
    // The mask keeps the index within 0 to 255 whatever the caller passes.
    return rt_Latin1Upper[character & 0xFF];
}

extern "C" UBYTE ToLower(ULONG character) {
    return rt_Latin1Lower[character & 0xFF];
}

// Both compare the lower-case forms (the order strcasecmp gives for ASCII). A NULL string counts as empty.
extern "C" LONG Strnicmp(CONST_STRPTR string1, CONST_STRPTR string2, LONG length) {
    // Read as unsigned bytes: a plain char above 0x7F could be negative and index before the
    // table.
    const auto *a = reinterpret_cast<const UBYTE *>(string1 ? string1 : "");
    const auto *b = reinterpret_cast<const UBYTE *>(string2 ? string2 : "");
    for (LONG i = 0; i < length; ++i) {
        const int ca = rt_Latin1Lower[a[i]], cb = rt_Latin1Lower[b[i]];
        if (ca != cb) return ca - cb;
        // Here ca equals cb, so both strings have ended; going on would read past their
        // terminators.
        if (ca == 0) break;
    }
    return 0;
}

extern "C" LONG Stricmp(CONST_STRPTR string1, CONST_STRPTR string2) {
    const auto *a = reinterpret_cast<const UBYTE *>(string1 ? string1 : "");
    const auto *b = reinterpret_cast<const UBYTE *>(string2 ? string2 : "");
    for (;; ++a, ++b) {
        const int ca = rt_Latin1Lower[*a], cb = rt_Latin1Lower[*b];
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
}
