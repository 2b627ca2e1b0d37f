// The styles of a pasted clip mapped onto the document's: Main to Main by name, other equal kinds by number,
// everything else (a different kind, a name the document lacks, a number without a record) the default style.
#include "fileio/ftxtread.h"
#include "fileio/clipboard.h"
#include "ftxtchunks.h"

#include "app/window.h"
#include "sections/sections.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

using namespace ftxt_chunk;

namespace {

constexpr LONG kMain = 5;

UBYTE styleByName(struct CTAppData *ad, LONG type, const char *name, UBYTE fallback) {
    struct PrefList *list = ad ? sect_StyleList(ad, WORD(type)) : nullptr;
    if (!list) return fallback;
    for (struct MinNode *n = list->pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
        auto *s = reinterpret_cast<const struct NewStyle *>(reinterpret_cast<struct Node *>(n)->ln_Name);
        if (!s) continue;
        char have[sizeof s->ns_Name + 1];
        std::memcpy(have, s->ns_Name, sizeof s->ns_Name);
        have[sizeof s->ns_Name] = 0;
        if (CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(have), reinterpret_cast<CONST_STRPTR>(name)) == 0)
            return s->ns_Number;
    }
    return fallback;
}

} // namespace

struct FtxtStyleMap *ftxt_MapStyles(const struct FtxtStyleMapping *m, const struct CollectionItem *first, LONG count) {
    if (!m || !m->sm_TE) return nullptr;
    auto *map = static_cast<struct FtxtStyleMap *>(AllocPoolArray(te_Pool(m->sm_TE), sizeof(struct FtxtStyleMap), 1));
    if (!map) return nullptr;
    std::memset(map, 0, sizeof *map);
    map->sm_Default = m->sm_Default;
    struct CTAppData *ad = te_AppData(m->sm_TE);
    LONG seen = 0;
    for (const struct CollectionItem *ci = first; ci && (count < 0 || seen < count); ci = ci->ci_Next, ++seen) {
        // a record too short to hold its number, or numbered outside its kind's group, is passed over
        if (ci->ci_Size <= kVLSDNumber || !ci->ci_Data) continue;
        const UBYTE *rec = static_cast<const UBYTE *>(ci->ci_Data);
        const LONG idx = ftxt_StyleIndex(m->sm_SourceType, rec[kVLSDNumber]);
        if (idx < 0 || idx > 255) continue;
        UBYTE number = m->sm_Default;
        if (m->sm_SourceType == m->sm_DestType && m->sm_SourceType == kMain) {
            char name[21];
            std::memcpy(name, rec + kVLSDName, 20);
            name[20] = 0;
            number = styleByName(ad, m->sm_DestType, name, m->sm_Default);
        } else if (m->sm_SourceType == m->sm_DestType) {
            number = rec[kVLSDNumber];
        }
        map->sm_Number[idx] = number;
        map->sm_Known[idx >> 3] |= UBYTE(1 << (idx & 7));
    }
    return map;
}

UBYTE ftxt_MapId(const struct FtxtStyleMap *map, LONG type, LONG stored) {
    if (stored == 0) return 0;
    if (!map) return 0;
    const LONG idx = ftxt_StyleIndex(type, stored);
    if (idx < 0 || idx > 255 || !(map->sm_Known[idx >> 3] & (1 << (idx & 7)))) return map->sm_Default;
    return map->sm_Number[idx];
}
