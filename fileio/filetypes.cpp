// The save formats and the detection of a file's type, asked of the file-type library (each call with a fresh
// context); without the library the program knows its own two formats and nothing else.
#include "fileio/filetypes.h"

#include "fileio/filter.h"

#include "app/window.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// A format known without the library; its position in kOwn is the index that the ftl_ calls use
// for it.
struct Own {
    const char *name;
    LONG type;
};
const Own kOwn[] = {{"Scribora", FTYPE_NATIVE}, {"ASCII", FTYPE_ASCII}};
constexpr LONG kOwnCount = LONG(sizeof kOwn / sizeof kOwn[0]);

// Needs an open library. The function is fetched from the jump table below the library base,
// FILTER_SLOT pointers down, and gets the base as its last argument. The callers take 0 as
// success; answers come back through the pointers in tags.
LONG query(struct FileTypes *t, LONG mode, struct TagItem *tags) {
    struct ApplicationContext ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctf_SetApplicationContext(&ctx, t->ft_Window);
    auto fn = reinterpret_cast<QueryFileTypeFunc>(reinterpret_cast<APTR *>(t->ft_Lib)[-FILTER_SLOT]);
    return fn(&ctx, mode, tags, t->ft_Lib);
}

// Cuts to size - 1 characters and always ends the text: "Scribora" into 8 bytes becomes "Scribor".
// A null s gives an empty text, and size 0 writes nothing.
void copyName(char *out, ULONG size, const char *s) {
    if (!size) return;
    std::strncpy(out, s ? s : "", size - 1);
    out[size - 1] = 0;
}

} // namespace

// TRUE does not mean that the library was found, only that types can be used. A null ft_Lib is
// what switches the other calls to the built-in formats.
BOOL ftl_Open(struct FileTypes *types, struct WinContext *wc) {
    types->ft_Window = wc;
    types->ft_Lib = nullptr;
    if (!wc) return FALSE;
    if (wc->wc_App)
        types->ft_Lib = OpenLibraryInDir(reinterpret_cast<CONST_STRPTR>(wc->wc_App->sa_LibsPath),
                                         reinterpret_cast<CONST_STRPTR>(FILETYPE_LIBRARY), 0);
    return TRUE;
}

void ftl_Close(struct FileTypes *types) {
    if (types->ft_Lib) CloseLibrary(types->ft_Lib);
    types->ft_Lib = nullptr;
}

LONG ftl_Count(struct FileTypes *types) {
    if (!types->ft_Lib) return kOwnCount;
    IPTR count = 0;
    struct TagItem tags[] = {{FTA_Count, IPTR(&count)}, {TAG_DONE, 0}};
    if (query(types, FTMODE_COUNT, tags) != 0) return 0;
    // Compared while still unsigned and pointer-sized, so a huge count is capped at 64 before it
    // is narrowed to LONG.
    return count > 64 ? 64 : LONG(count);
}

// On FALSE, out is left untouched. The text is copied, so it remains usable after ftl_Close.
BOOL ftl_FormatName(struct FileTypes *types, LONG index, char *out, ULONG size) {
    if (!types->ft_Lib) {
        if (index < 0 || index >= kOwnCount) return FALSE;
        copyName(out, size, kOwn[index].name);
        return TRUE;
    }
    IPTR name = 0;
    struct TagItem tags[] = {{FTA_Index, IPTR(index)}, {FTA_FormatName, IPTR(&name)}, {TAG_DONE, 0}};
    if (index < 0 || query(types, FTMODE_FORMAT, tags) != 0 || !name) return FALSE;
    copyName(out, size, reinterpret_cast<const char *>(name));
    return TRUE;
}

// 0 stands for both an index out of range and a failed query.
LONG ftl_FormatType(struct FileTypes *types, LONG index) {
    if (index < 0) return 0;
    if (!types->ft_Lib) return index < kOwnCount ? kOwn[index].type : 0;
    IPTR type = 0;
    struct TagItem tags[] = {{FTA_Index, IPTR(index)}, {FTA_FormatType, IPTR(&type)}, {TAG_DONE, 0}};
    if (query(types, FTMODE_FORMAT, tags) != 0) return 0;
    return LONG(type);
}

// The first match wins. Without the library, FTYPE_ASCII is found at index 1; an unknown type
// gives -1.
LONG ftl_IndexOfType(struct FileTypes *types, LONG type) {
    const LONG n = ftl_Count(types);
    for (LONG i = 0; i < n; i++)
        if (ftl_FormatType(types, i) == type) return i;
    return -1;
}

BOOL ftl_FormatLib(struct FileTypes *types, LONG type, char *out, ULONG size) {
    if (!types->ft_Lib) return FALSE;
    IPTR lib = 0;
    // Here FTA_Type carries the type itself as input, while in ftl_Detect the same tag carries the
    // address that receives it.
    struct TagItem tags[] = {{FTA_Type, IPTR(type)}, {FTA_FormatLib, IPTR(&lib)}, {TAG_DONE, 0}};
    if (query(types, FTMODE_FORMAT, tags) != 0 || !lib) return FALSE;
    copyName(out, size, reinterpret_cast<const char *>(lib));
    return out[0] != 0;
}

// type and lib are written only on TRUE. Even then lib can be empty, when the library names no
// filter for the type.
BOOL ftl_Detect(struct FileTypes *types, const UBYTE *bytes, LONG length, LONG *type, char *lib, ULONG size) {
    if (!types->ft_Lib) return FALSE;
    IPTR t = 0, name = 0;
    struct TagItem tags[] = {{FTA_Buffer, IPTR(bytes)},
                             {FTA_Length, IPTR(length)},
                             {FTA_Type, IPTR(&t)},
                             {FTA_FilterLib, IPTR(&name)},
                             {TAG_DONE, 0}};
    if (query(types, FTMODE_DETECT, tags) != 0) return FALSE;
    *type = LONG(t);
    copyName(lib, size, reinterpret_cast<const char *>(name));
    return TRUE;
}
