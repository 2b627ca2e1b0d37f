// The section list of a document window: its nodes are the sections' sec_Node, ordered by type and then by
// number; the counts, the current section and its place live in the window data.
#include "sections/sections.h"
#include "sections/secintern.h"

#include "app/loc.h"
#include "app/window.h"
#include "fileio/plaintext.h"
#include "text/te.h"
#include "text/teda.h"

#include "objects/objdoc.h"
#include "objects/select.h"
#include "pending/objects.h"

#include "plat/exec.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <initializer_list>

namespace {

// An Exec list that is set up but empty still has a non-null lh_Head, pointing at its tail part.
// Null therefore means the list was never initialised, not that it has no sections.
bool listMade(const struct CTAppData *ad) { return ad->ad_Sections.lh_Head != nullptr; }

// ad_CurTE is cleared before the text edit it points to is disposed of, so the window is not left
// with a dangling pointer.
void disposeTEs(struct CTAppData *ad, struct Section *sec) {
    for (struct te **te : {&sec->sec_main, &sec->sec_lmast, &sec->sec_rmast}) {
        if (!*te) continue;
        if (ad->ad_CurTE == *te) ad->ad_CurTE = nullptr;
        tei_Dispose(*te);
        *te = nullptr;
    }
}

// ad_CurTE is left alone here; disposeTEs clears it when the text edit itself goes.
void dropCurrent(struct CTAppData *ad) {
    ad->ad_CurSection = nullptr;
    ad->ad_CurSectionIndex = -1;
    for (struct te *&te : ad->ad_TextEdits) te = nullptr;
}

// The page views go first, while type and number can still be read from the section. Later main
// sections keep their numbers: closing the gap is the caller's job, through sect_ShiftNumbers.
void deleteOne(struct CTAppData *ad, struct Section *sec) {
    gob_app_DeletePageViews(ad, sec->sec_Type, sec->sec_Number);
    Remove(&sec->sec_Node);
    ad->ad_SectionCount--;
    if (sec->sec_Type == SECT_MAIN) ad->ad_TextSectionCount--;
    if (ad->ad_CurSection == sec) dropCurrent(ad);
    disposeTEs(ad, sec);
    FreeVec(sec);
}

// In an Exec list the first real node has a successor; the tail part that lh_Head meets in an
// empty list has none.
bool hasParas(const struct te *te) { return te->te_Paras.mlh_Head && te->te_Paras.mlh_Head->mln_Succ; }

} // namespace

// Steps back from the embedded node to the structure around it, so it is valid just for a
// section's own sec_Node, not for the separate nodes made for choosers and name lists.
struct Section *sect_OfNode(struct Node *n) {
    return reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
}

// Forgets the nodes without freeing them, so a list that still holds sections must be emptied by
// sect_Delete first.
extern "C" void sect_InitList(struct CTAppData *ad) {
    InitList(&ad->ad_Sections);
    ad->ad_SectionCount = 0;
    ad->ad_TextSectionCount = 0;
    dropCurrent(ad);
}

// On a miss by type and number, `stop` is the node a new section belongs in front of and `at` the
// place it would take. With sections (type 2, number 0) and (type 4, number 0), a search for type
// 2, number 1 stops at the second with place 1.
extern "C" struct Section *sect_Find(struct CTAppData *ad, WORD type, WORD number, WORD index, struct Node **stop,
                                     WORD *at) {
    if (stop) *stop = nullptr;
    if (at) *at = 0;
    if (!ad || !listMade(ad)) return nullptr;
    // numbers compare unsigned; a wildcard (-1) for either matches anything and never ends the walk early
    const bool keyed = type >= 0 && number >= 0;
    WORD place = 0;
    struct Node *n = ad->ad_Sections.lh_Head;
    struct Section *found = nullptr;
    for (; n->ln_Succ; n = n->ln_Succ, place++) {
        struct Section *sec = sect_OfNode(n);
        // An index of 0 or more overrides type and number.
        if (index >= 0) {
            if (place == index) {
                found = sec;
                break;
            }
            continue;
        }
        if ((type < 0 || sec->sec_Type == type) && (number < 0 || sec->sec_Number == number)) {
            found = sec;
            break;
        }
        // The list is sorted, so the first section beyond the wanted key proves that it is absent.
        if (keyed && (sec->sec_Type > type || (sec->sec_Type == type && UWORD(sec->sec_Number) > UWORD(number))))
            break;
    }
    // When the walk runs out, this is the list's tail part, whose ln_Pred is the last node;
    // inserting after that appends.
    if (stop) *stop = n;
    if (at) *at = place;
    return found;
}

// An index of 0 or more wins over `section`, which is looked up by its type and number to learn
// its present place. When nothing is found, the current section stays as it was. ad_CurTE is not
// switched here.
extern "C" struct Section *sect_Select(struct CTAppData *ad, WORD type, WORD number, struct Section *section,
                                       WORD index) {
    if (!ad) return nullptr;
    WORD at = 0;
    struct Section *sec = section && index < 0
                              ? sect_Find(ad, section->sec_Type, section->sec_Number, -1, nullptr, &at)
                              : sect_Find(ad, type, number, index, nullptr, &at);
    if (!sec) return nullptr;
    ad->ad_CurSection = sec;
    ad->ad_CurSectionIndex = at;
    ad->ad_TextEdits[0] = sec->sec_main;
    ad->ad_TextEdits[1] = sec->sec_rmast;
    ad->ad_TextEdits[2] = sec->sec_lmast;
    return sec;
}

// Finds or makes the section and makes it current. With a preset, the text edits are left without
// a starting paragraph.
extern "C" struct Section *sect_Create(struct WinContext *wc, WORD type, WORD number,
                                       const struct SectionPrefs *preset, CONST_STRPTR name) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad || type < 0 || type > SECT_INDEX) return nullptr;
    if (!listMade(ad)) sect_InitList(ad);
    struct Node *stop = nullptr;
    WORD at = 0;
    struct Section *sec = sect_Find(ad, type, number, -1, &stop, &at);
    const bool made = sec == nullptr;
    if (made) {
        sec = static_cast<struct Section *>(AllocVec(sizeof(struct Section), MEMF_CLEAR));
        if (!sec) return nullptr;
        // Going in just before `stop` keeps the sort order and makes `at` the new section's place.
        Insert(&ad->ad_Sections, &sec->sec_Node, stop->ln_Pred);
    }
    ad->ad_CurSection = sec;
    ad->ad_CurSectionIndex = at;
    // settings and name are renewed for a section asked for again too
    sec->sec_Prefs = preset ? *preset : ad->ad_Prefs.dp_SectPrefs.sp_Sect[type];
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    CONST_STRPTR label = name ? name : sect_TypeName(shared, type);
    std::memset(sec->sec_Name, 0, sizeof sec->sec_Name);
    std::strncpy(sec->sec_Name, label ? reinterpret_cast<const char *>(label) : "", sizeof sec->sec_Name - 1);
    bool ok = true;
    if (made) {
        sec->sec_Type = UBYTE(type);
        sec->sec_Order = 0;
        sec->sec_Number = number;
        // The node's name is the section's own buffer, so a renewed name shows through it and
        // nothing extra has to be freed.
        sec->sec_Node.ln_Name = sec->sec_Name;
        sec->sec_Node.ln_Type = sec->sec_Type;
        // Counted before the text edits are made, because sect_Delete takes the counts down again
        // if that fails.
        ad->ad_SectionCount++;
        if (type == SECT_MAIN) ad->ad_TextSectionCount++;
        ok = teda_InitSectTEs(wc, ad, sec) != 0;
    }
    if (ok) {
        ad->ad_TextEdits[0] = sec->sec_main;
        ad->ad_TextEdits[1] = sec->sec_rmast;
        ad->ad_TextEdits[2] = sec->sec_lmast;
        // an existing section keeps what its texts hold: only a text edit without a paragraph is started
        if (!preset)
            for (struct te *te : {sec->sec_main, sec->sec_rmast, sec->sec_lmast})
                if (ok && te && (made || !hasParas(te)))
                    ok = asc_TextToParas(ad, te, reinterpret_cast<UBYTE *>(const_cast<char *>("")), 0, 0) != 0;
    }
    if (ok && ad->ad_SpellEngine)
        for (struct te *te : {sec->sec_main, sec->sec_rmast, sec->sec_lmast})
            if (te) te->te_HyphRec = ad->ad_SpellEngine;
    if (!ok) {
        if (made) sect_Delete(ad, SECTDEL_ONE, sec);   // with whatever text edits were made
        return nullptr;
    }
    return sec;
}

// Modes other than SECTDEL_ONE and SECTDEL_ALL keep main section 0 and delete the rest.
extern "C" void sect_Delete(struct CTAppData *ad, WORD mode, struct Section *section) {
    if (!ad || !listMade(ad)) return;
    if (mode == SECTDEL_ONE) {
        if (section) deleteOne(ad, section);
        return;
    }
    for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ;) {
        // Read now, since deleteOne frees the node.
        struct Node *next = n->ln_Succ;
        struct Section *sec = sect_OfNode(n);
        if (mode == SECTDEL_ALL || !(sec->sec_Type == SECT_MAIN && sec->sec_Number == 0)) deleteOne(ad, sec);
        n = next;
    }
    if (mode == SECTDEL_ALL) sect_InitList(ad);
}

// Nodes stay where they are, as the shift is meant to keep their order. After main section 2 of 0
// to 4 is deleted, from 3 with delta -1 turns 3 and 4 into 2 and 3. The page views are shifted
// alike.
extern "C" void sect_ShiftNumbers(struct CTAppData *ad, WORD type, WORD from, WORD delta) {
    if (!ad || !listMade(ad)) return;
    for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        struct Section *sec = sect_OfNode(n);
        if (sec->sec_Type == type && UWORD(sec->sec_Number) >= UWORD(from)) sec->sec_Number = WORD(sec->sec_Number + delta);
    }
    gob_app_ShiftPageViews(ad, type, from, delta);
}

// An unknown type gives an empty string, not null.
CONST_STRPTR sect_TypeName(struct AppShared *shared, WORD type) {
    // the catalog texts of the section strings' entries 2..10, which also serve before the tables are filled
    static const LONG names[9] = {683, 1091, 739, 1006, 455, 573, 323, 114, 475};
    if (type < 0 || type > SECT_INDEX) return reinterpret_cast<CONST_STRPTR>("");
    return loc_GetString(shared, LOC_MAIN, names[type]);
}
