// The style list a kind of section takes its paragraph styles from, and a style's place in it.
#include "sections/sections.h"

#include "app/window.h"
#include "prefs/records.h"

#include "plat/calllog.h"

namespace {

// the style kind of each section type, and the first style id of the generated types' lists
constexpr WORD kStyleKind[9] = {2, 0, 0, 3, 4, 0, 5, 6, 7};
// sect_StyleIndex reads an entry as the id of place 1: with base 140, id 143 is 143 - 140 + 1 = 4.
constexpr WORD kIdBase[9] = {120, 0, 0, 110, 160, 0, 140, 150, 101};

// The node's ln_Name holds the address of a style record, not a string, and callers test it for
// null before reading it.
const struct NewStyle *styleOf(struct Node *n) { return reinterpret_cast<const struct NewStyle *>(n->ln_Name); }

} // namespace

// The result points into the document's own preferences, so it is not the caller's to free; it is
// null only without a document.
extern "C" struct PrefList *sect_StyleList(struct CTAppData *ad, WORD type) {
    if (!ad) return nullptr;
    struct DocPrefsArea &p = ad->ad_Prefs;
    switch (type) {
    case SECT_OUTLINE: return &p.dp_OLStylePrefs;
    case SECT_TOC: return &p.dp_TofCStylePrefs;
    case SECT_TOI: return &p.dp_TofIStylePrefs;
    case SECT_ENDNOTE: return &p.dp_FNStylePrefs;
    case SECT_BIB: return &p.dp_BibStylePrefs;
    case SECT_INDEX: return &p.dp_IdxStylePrefs;
    default: return &p.dp_StylePrefs;   // title page, preface, main text and anything else
    }
}

extern "C" APTR sect_CurrentStyleList(struct CTAppData *ad) {
    if (!ad) return nullptr;
    return sect_StyleList(ad, ad->ad_CurSection ? ad->ad_CurSection->sec_Type : SECT_MAIN);
}

extern "C" WORD sect_StyleIndex(struct CTAppData *ad, APTR list, WORD styleId) {
    rt_ReportCall("sect_StyleIndex", 0, IPTR(ad), IPTR(list), IPTR(styleId));
    // Cutting the id to a byte comes before the test for zero, so 256 gives 0.
    const UBYTE id = UBYTE(styleId);
    if (id == 0 || !ad) return 0;
    const WORD type = ad->ad_CurSection ? ad->ad_CurSection->sec_Type : SECT_MAIN;
    if (SECT_IS_GENERATED(type)) return WORD(id - kIdBase[type] + 1);
    struct PrefList *styles = sect_StyleList(ad, type);
    WORD place = 0;
    if (styles->pl_List.mlh_Head)
        for (struct Node *n = reinterpret_cast<struct Node *>(styles->pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ) {
            ++place;
            if (styleOf(n) && styleOf(n)->ns_Number == id) return place;
        }
    // An id that is not found gets the place after the last: 4 in a list of three, 1 in an empty
    // one.
    return WORD(place + 1);
}

extern "C" LONG sect_IsStyleKindOfSection(const void *record, WORD kind) {
    if (!record) return 0;
    const UBYTE type = *static_cast<const UBYTE *>(record);
    // The range test comes first because the byte indexes a nine-entry table.
    return type <= SECT_INDEX && kStyleKind[type] == kind;
}

// Hands out the list's own record, not a copy; of two styles with the same number the first wins.
extern "C" struct NewStyle *sect_StyleByNumber(struct PrefList *list, UBYTE number) {
    if (!list || !list->pl_List.mlh_Head) return nullptr;
    for (struct Node *n = reinterpret_cast<struct Node *>(list->pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ)
        if (styleOf(n) && styleOf(n)->ns_Number == number) return const_cast<struct NewStyle *>(styleOf(n));
    return nullptr;
}
