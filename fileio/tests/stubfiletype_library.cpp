// A stand-in file-type library for the tests: its one call answers the four save formats and detects a few
// kinds of file by their first bytes. The tests link it into their own PROGDIR:Libs as "sbfiletype.library".
#include "fileio/filter.h"

#include "plat/library.h"

#include <cstring>

namespace {

struct StubBase {
    struct Library sb_Lib;
};

// A null lib marks a format that needs no filter library.
struct Row {
    const char *name, *lib;
    IPTR type;
};
// A row's position is the index FTMODE_FORMAT takes, so index 2 answers RTF. Adding or removing a
// row means changing kCount and the bound of 3 in that mode too.
const Row kRows[] = {{"Scribora", nullptr, FTYPE_NATIVE},
                     {"ASCII", nullptr, FTYPE_ASCII},
                     {"RTF", "sbrichtext.library", FTYPE_RTF},
                     {"HTML", "sbhypertext.library", FTYPE_HTML}};
constexpr IPTR kCount = 4;

// The first matching signature wins. Each length test comes before the bytes it covers are read,
// and *lib stays null for FTYPE_UNKNOWN.
IPTR detect(const UBYTE *b, IPTR length, const char **lib) {
    *lib = nullptr;
    if (length >= 17 && std::memcmp(b + 12, "alpha", 5) == 0) return *lib = "sbmbreader.library", FTYPE_MARROWBY;
    if (length >= 12 && std::memcmp(b, "FORM", 4) == 0 && std::memcmp(b + 8, "WORD", 4) == 0)
        return *lib = "sbpwreader.library", FTYPE_PROWRITE;
    if (length >= 2 && b[0] == 0x80 && b[1] == 0x80) return *lib = "sbwpreader.library", FTYPE_WORDPERFECT;
    IPTR i = 0;
    while (i < length && (b[i] == '\r' || b[i] == '\n')) i++;
    if (i >= length || b[i++] != '{') return FTYPE_UNKNOWN;
    while (i < length && (b[i] == '\r' || b[i] == '\n')) i++;
    // Needs one byte beyond the keyword, because the next line reads b[i + 4]: a buffer of just
    // "{\rtf" is unknown, "{\rtf1" passes.
    if (i + 4 >= length || std::memcmp(b + i, "\\rtf", 4) != 0) return FTYPE_UNKNOWN;
    // A lowercase letter here continues the control word, so "\rtfx" is a different word.
    if (b[i + 4] >= 'a' && b[i + 4] <= 'z') return FTYPE_UNKNOWN;
    return *lib = "sbrichtext.library", FTYPE_RTF;
}

// Returns the caller's result pointer stored in the tag, or null if the tag is absent or holds
// zero.
IPTR *out(struct TagItem *tags, Tag tag) {
    for (struct TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++)
        if (t->ti_Tag == tag) return reinterpret_cast<IPTR *>(t->ti_Data);
    return nullptr;
}
// Leaves *value alone when the tag is absent, so callers set their default beforehand.
bool has(struct TagItem *tags, Tag tag, IPTR *value) {
    for (struct TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++)
        if (t->ti_Tag == tag) return *value = t->ti_Data, true;
    return false;
}

// Returns 0 on success, 1 for an unknown mode and 2 for tags it cannot serve.
LONG QueryFileType(struct ApplicationContext *, LONG mode, struct TagItem *tags, struct StubBase *) {
    switch (mode) {
    case FTMODE_COUNT:
        for (struct TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++) {
            if (t->ti_Tag != FTA_Count || !t->ti_Data) return 2;
            *reinterpret_cast<IPTR *>(t->ti_Data) = kCount;
        }
        return 0;
    case FTMODE_DETECT: {
        IPTR buffer = 0, length = 0;
        if (!has(tags, FTA_Buffer, &buffer) || !buffer) return 2;
        // Without a length it stays 0, and detect then answers FTYPE_UNKNOWN without reading the
        // buffer.
        has(tags, FTA_Length, &length);
        const char *lib = nullptr;
        const IPTR type = detect(reinterpret_cast<const UBYTE *>(buffer), length, &lib);
        if (IPTR *p = out(tags, FTA_FilterLib)) *p = IPTR(lib);
        if (IPTR *p = out(tags, FTA_Type)) *p = type;
        return 0;
    }
    case FTMODE_FORMAT: {
        // 4 is one past the last row and means no usable index. Any index above 3 falls back to a
        // search by type, so index 9 with FTYPE_HTML gives row 3.
        IPTR index = 4, type = 0;
        has(tags, FTA_Index, &index);
        has(tags, FTA_Type, &type);
        if (index > 3) {
            index = 4;
            for (IPTR i = 0; i < kCount; i++)
                if (kRows[i].type == type) {
                    index = i;
                    break;
                }
            if (index > 3) return 2;
        }
        for (struct TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++) {
            // These two are inputs in this mode, holding values and not pointers, whereas
            // FTMODE_DETECT writes through FTA_Type.
            if (t->ti_Tag == FTA_Type || t->ti_Tag == FTA_Index) continue;
            auto *p = reinterpret_cast<IPTR *>(t->ti_Data);
            if (!p) return 2;
            if (t->ti_Tag == FTA_FormatType) *p = kRows[index].type;
            else if (t->ti_Tag == FTA_FormatName) *p = IPTR(kRows[index].name);
            else if (t->ti_Tag == FTA_FormatLib) *p = IPTR(kRows[index].lib);
            else return 2;
        }
        return 0;
    }
    default: return 1;
    }
}

// Callers reach a function by its slot position, so new entries belong after QueryFileType.
APTR Funcs[] = {
    RT_LIB_STANDARD_SLOTS,
    RT_LIBFUNC(QueryFileType),   // 5
    RT_LIB_TABLE_END,
};

} // namespace

RT_LIBRARY("sbfiletype.library", 1, 0, "sbfiletype.library 1.0 (28.12.2026)", struct StubBase, Funcs, nullptr);
