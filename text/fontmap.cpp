// The font remapping of text pasted from another document: pasted font ids become document font ids, fonts the
// document lacks are added. Pasted ids come from outside, so every lookup is bounds-checked.
#include "text/edit.h"
#include "fileio/docfonts.h"

#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {
// Pasted font ids are resolved in two stages. tcb_MapFonts builds a table indexed by pasted id and
// matches names against the document's fonts; tcb_MapFontId then answers for single ids and
// appends a missing font to the document only when its id is first asked for. The map points into
// the pasted records instead of copying them, so they must outlive it.
struct FontName *docFonts(struct te *te, LONG *n) {
    *n = te->te_FontNames ? LONG(te->te_FontNames->DataLength / sizeof(struct FontName)) : 0;
    return *n ? reinterpret_cast<struct FontName *>(te->te_FontNames->Data) : nullptr;
}
} // namespace

UWORD tcb_MaxFontId(const UWORD *header, const struct FontName *records) {
    UWORD m = 0;
    for (UWORD i = 0; header && records && i < *header; ++i)
        if (records[i].fn_ID > m) m = records[i].fn_ID;
    return m;
}

LONG tcb_FindDocFont(struct te *te, CONST_STRPTR name) {
    LONG n = 0;
    struct FontName *f = docFonts(te, &n);
    char want[sizeof(f->fn_Name) + 1];
    // The precision stops the read at the field's size, so a name that fills fn_Name without a
    // terminator is still compared correctly.
    std::snprintf(want, sizeof(want), "%.*s", int(sizeof(f->fn_Name)), reinterpret_cast<const char *>(name));
    for (LONG i = 0; i < n; ++i) {
        char have[sizeof(f->fn_Name) + 1];
        std::snprintf(have, sizeof(have), "%.*s", int(sizeof(f->fn_Name)), f[i].fn_Name);
        if (CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(have), reinterpret_cast<CONST_STRPTR>(want)) == 0)
            return f[i].fn_ID;
    }
    return -1;
}

struct FontRemap *tcb_MapFonts(struct te *te, const UWORD *header, const struct FontName *records) {
    // Ids serve as indexes: records with ids 3 and 7 need 8 entries. The sum is made in LONG, so
    // id 65535 gives 65536 and does not wrap to 0.
    const LONG count = LONG(tcb_MaxFontId(header, records)) + 1;
    auto *map = static_cast<struct FontRemap *>(AllocPoolArray(te_Pool(te), sizeof(struct FontRemap), 1));
    if (!map) return nullptr;
    // tcb_MapFontId takes a null fre_Record for a gap between ids, so the entries must start
    // zeroed.
    map->fr_Entries =
        static_cast<struct FontRemapEntry *>(AllocPoolArray(te_Pool(te), sizeof(struct FontRemapEntry), IPTR(count)));
    if (!map->fr_Entries) {
        FreePoolMem(te_Pool(te), map);
        return nullptr;
    }
    map->fr_Count = count;
    for (UWORD i = 0; header && records && i < *header; ++i) {
        // Within the table, as its size came from the highest id of these same records; of two
        // records sharing an id the later wins.
        struct FontRemapEntry *e = &map->fr_Entries[records[i].fn_ID];
        const LONG id = tcb_FindDocFont(te, reinterpret_cast<CONST_STRPTR>(records[i].fn_Name));
        e->fre_NewId = id < 0 ? UWORD(FRE_UNKNOWN) : UWORD(id);
        e->fre_Record = &records[i];
        e->fre_Path = records[i].fn_Path;
    }
    return map;
}

void tcb_FreeFontMap(struct te *te, struct FontRemap *map) {
    if (!map) return;
    FreePoolMem(te_Pool(te), map->fr_Entries);
    FreePoolMem(te_Pool(te), map);
}

LONG tcb_MapFontId(struct te *te, struct FontRemap *map, LONG id) {
    // an id past the table or of no pasted record is the default font
    if (!map || id < 0 || id >= map->fr_Count) return 0;
    struct FontRemapEntry *e = &map->fr_Entries[id];
    if (!e->fre_Record) return 0;
    if (e->fre_NewId != FRE_UNKNOWN) return e->fre_NewId;
    struct FontName rec;
    std::memset(&rec, 0, sizeof(rec));
    // The last byte stays zero from the memset, which keeps the name terminated.
    std::memcpy(rec.fn_Name, e->fre_Record->fn_Name, sizeof(rec.fn_Name) - 1);
    std::memcpy(rec.fn_Path, e->fre_Path, sizeof(rec.fn_Path) - 1);
    rec.fn_ID = ctf_NextFontId(te->te_FontNames);
    if (!te->te_FontNames || !AppendDataStream(te->te_FontNames, &rec, sizeof(rec))) return -1;
    if (te->te_FontCount) ++*te->te_FontCount;
    te->te_FontsChanged = 1;
    // Remembered only after the append succeeded: later calls reuse the id, while a failed one is
    // tried again.
    e->fre_NewId = rec.fn_ID;
    return e->fre_NewId;
}
