// Fuzz target: a file's first bytes through the program's own detection, and the file-type library's answers
// (counts, types, names that fill their fields) through the calls that ask it, from a stand-in library whose
// answers are the input's. Every name copied ends inside its field, the count stays within the list's size.
#include "fileio/docopen.h"
#include "fileio/filetypes.h"
#include "fileio/filter.h"

#include "app/window.h"
#include "plat/dos.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// what the stand-in library answers: taken from the input
struct Answers {
    const uint8_t *data;
    size_t size, at;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    ULONG word() {
        ULONG v = 0;
        for (int i = 0; i < 4; i++) v = v << 8 | byte();
        return v;
    }
    std::string text[4];
    int next = 0;
    // a NUL-ended text of the input's next bytes (a library answers C strings), up to 300 long
    const char *name() {
        std::string &t = text[next++ & 3];
        t.clear();
        for (size_t n = byte() * 2; n > 0 && at < size; n--) t += char(byte() | 1);
        return t.c_str();
    }
} g_answers{};

LONG query(struct ApplicationContext *, LONG mode, struct TagItem *tags, struct Library *) {
    Answers &a = g_answers;
    if (a.byte() & 1) return 1;   // the call failed
    for (struct TagItem *t = tags; t->ti_Tag != TAG_DONE; t++) {
        auto *store = reinterpret_cast<IPTR *>(t->ti_Data);
        switch (t->ti_Tag) {
        case FTA_Count: *store = a.word(); break;
        case FTA_FormatType: *store = LONG(a.word()); break;
        case FTA_FormatName:
        case FTA_FormatLib:
        case FTA_FilterLib: *store = (a.byte() & 3) == 0 ? 0 : IPTR(a.name()); break;
        case FTA_Type:
            if (mode == FTMODE_DETECT) *store = LONG(a.word());
            break;
        default: break;
        }
    }
    return 0;
}

// a library record with the query in its slot
struct StandIn {
    APTR slots[FILTER_SLOT + 1];
    struct Library lib;
} g_lib;

void ended(const char *s, size_t size) {
    if (!std::memchr(s, 0, size)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // the first half is a file, the second the library's answers
    const size_t split = size ? data[0] % (size + 1) : 0;
    const uint8_t *file = data + (split ? 1 : 0);
    const size_t fileSize = split ? split - 1 : 0;
    g_answers = Answers{data + split, size - split, 0};

    static const char *path = nullptr;
    for (const char *p : {"RAM:fuzztype", "T:fuzztype"}) {
        if (path) break;
        if (BPTR f = Open(reinterpret_cast<CONST_STRPTR>(p), MODE_NEWFILE)) Close(f), path = p;
    }
    if (!path) std::abort();
    if (BPTR f = Open(reinterpret_cast<CONST_STRPTR>(path), MODE_NEWFILE)) {
        if (fileSize) Write(f, const_cast<uint8_t *>(file), LONG(fileSize));
        Close(f);
    }
    struct WinContext wc;
    std::memset(&wc, 0, sizeof wc);
    CONST_STRPTR lib = nullptr;
    // no library in a window without a program: the program's own detection
    const LONG type = ctf_DetectFileType(reinterpret_cast<CONST_STRPTR>(path), &wc, &lib);
    if (type != FTYPE_NATIVE && type != FTYPE_ASCII) std::abort();
    if (lib) std::abort();

    reinterpret_cast<APTR *>(&g_lib.lib)[-FILTER_SLOT] = reinterpret_cast<APTR>(query);
    struct FileTypes types = {&wc, &g_lib.lib};
    const LONG n = ftl_Count(&types);
    if (n < 0 || n > 64) std::abort();
    char name[48];
    for (LONG i = -1; i <= n && i < 6; i++) {
        std::memset(name, 'x', sizeof name);
        if (ftl_FormatName(&types, i, name, sizeof name)) ended(name, sizeof name);
        ftl_FormatType(&types, i);
    }
    ftl_IndexOfType(&types, LONG(g_answers.word()));
    std::memset(name, 'x', sizeof name);
    if (ftl_FormatLib(&types, FTYPE_RTF, name, sizeof name)) ended(name, sizeof name);
    LONG found = 0;
    std::memset(name, 'x', sizeof name);
    if (ftl_Detect(&types, file, LONG(fileSize), &found, name, sizeof name)) ended(name, sizeof name);
    return 0;
}
