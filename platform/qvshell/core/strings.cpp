// Text: the character tables of the base, FormatText, keyed string tables and comparisons (ISO-8859-1).
#include "core/internal.h"
#include "utility/latin1.h"

#include <cstring>

namespace qvs {

void InitTables(struct QvShellBase *base) {
    for (int c = 0; c < 256; ++c) {
        UBYTE upper = rt_Latin1Upper[c], lower = rt_Latin1Lower[c];
        base->qb_UpperTable[c] = upper;
        base->qb_LowerTable[c] = lower;
        base->qb_FoldTable[c] = lower;   // the order utility's Stricmp gives
        UBYTE cls = 0;
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
        if (letter) cls |= (c >= 0xDF || (c >= 'a' && c <= 'z')) ? QVCF_LOWER : QVCF_UPPER;
        if (c >= '0' && c <= '9') cls |= QVCF_DIGIT;
        if (c == ' ' || (c >= 0x09 && c <= 0x0D)) cls |= QVCF_SPACE;
        base->qb_ClassTable[c] = cls;
    }
}

} // namespace qvs

// The platform's format language (exec's formatter), written into the buffer with its NUL.
extern "C" STRPTR qvs_FormatText(STRPTR buffer, CONST_STRPTR format, va_list args, struct QvShellBase *) {
    if (!buffer) return nullptr;
    if (!format) {
        *buffer = 0;
        return buffer;
    }
    va_list copy;
    va_copy(copy, args);
    NewRawDoFmt(format, RAWFMTFUNC_STRING, buffer, copy);
    va_end(copy);
    return buffer;
}

// String index (from 0) after the first entry equal to the key. Keys and strings look alike, so the end of a
// section cannot be seen: only a missing key or an index past the table's NULL answers NULL.
extern "C" STRPTR qvs_GetTableString(CONST_STRPTR const *table, CONST_STRPTR key, LONG index, struct QvShellBase *) {
    if (!table || !key || index < 0) return nullptr;
    CONST_STRPTR const *p = table;
    while (*p && std::strcmp(*p, key) != 0) ++p;
    if (!*p) return nullptr;
    for (LONG i = 0; i <= index; ++i)
        if (!*++p) return nullptr;
    return const_cast<STRPTR>(*p);
}

namespace {

// Compares at most `limit` bytes through a table (NULL: the bytes themselves); stopAtNul ends at a NUL.
LONG compare(CONST_STRPTR a, CONST_STRPTR b, UQUAD limit, const UBYTE *table, bool stopAtNul) {
    if (!a) a = "";
    if (!b) b = "";
    for (UQUAD i = 0; i < limit; ++i) {
        UBYTE ca = UBYTE(a[i]), cb = UBYTE(b[i]);
        if (table) {
            ca = table[ca];
            cb = table[cb];
        }
        if (ca != cb) return LONG(ca) - LONG(cb);
        if (stopAtNul && !ca) return 0;
    }
    return 0;
}

constexpr UQUAD kNoLimit = ~UQUAD(0);

} // namespace

extern "C" LONG qvs_CompareStrings(CONST_STRPTR a, CONST_STRPTR b, struct QvShellBase *) {
    return compare(a, b, kNoLimit, nullptr, true);
}

extern "C" LONG qvs_CompareStringsNoCase(CONST_STRPTR a, CONST_STRPTR b, struct QvShellBase *base) {
    return compare(a, b, kNoLimit, base->qb_FoldTable, true);
}

extern "C" LONG qvs_CompareStringsN(CONST_STRPTR a, CONST_STRPTR b, LONG length, struct QvShellBase *) {
    return length <= 0 ? 0 : compare(a, b, UQUAD(length), nullptr, true);
}

extern "C" LONG qvs_CompareStringsNoCaseN(CONST_STRPTR a, CONST_STRPTR b, LONG length, struct QvShellBase *base) {
    return length <= 0 ? 0 : compare(a, b, UQUAD(length), base->qb_FoldTable, true);
}

// Exactly `length` characters, NULs included: paragraph texts are not NUL-terminated.
extern "C" LONG qvs_CompareCharsNoCase(CONST_STRPTR a, CONST_STRPTR b, ULONG length, struct QvShellBase *base) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    return compare(a, b, length, base->qb_FoldTable, false);
}
