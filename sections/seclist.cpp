// The section list of a document window: its nodes are the sections' sec_Node, in the order the document
// shows them; the counts and the current section live in the window data.
#include "sections/sections.h"

#include "app/docstatus.h"
#include "app/loc.h"
#include "app/window.h"
#include "text/te.h"
#include "text/teda.h"

#include "plat/exec.h"
#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace {

// catalog ids of the section types' names, by type
constexpr LONG kTypeNames[9] = {683, 1091, 739, 1006, 455, 573, 323, 114, 475};

struct Section *sectionOf(struct Node *n) {
    return reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
}

bool listMade(const struct CTAppData *ad) { return ad->ad_Sections.lh_Head != nullptr; }

void disposeTEs(struct CTAppData *ad, struct Section *sec) {
    for (struct te **te : {&sec->sec_main, &sec->sec_rmast, &sec->sec_lmast}) {
        if (!*te) continue;
        if (ad->ad_CurTE == *te) ad->ad_CurTE = nullptr;
        tei_Dispose(*te);
        *te = nullptr;
    }
}

void unlink(struct CTAppData *ad, struct Section *sec) {
    Remove(&sec->sec_Node);
    ad->ad_SectionCount--;
    if (sec->sec_Type == SECT_MAIN) ad->ad_TextSectionCount--;
    if (ad->ad_CurSection == sec) {
        ad->ad_CurSection = nullptr;
        for (struct te *&te : ad->ad_TextEdits) te = nullptr;
    }
}

} // namespace

extern "C" void sect_InitList(struct CTAppData *ad) {
    InitList(&ad->ad_Sections);
    ad->ad_SectionCount = 0;
    ad->ad_TextSectionCount = 0;
    ad->ad_CurSection = nullptr;
    for (struct te *&te : ad->ad_TextEdits) te = nullptr;
}

extern "C" struct Section *sect_Find(struct CTAppData *ad, WORD type, WORD number, WORD index) {
    if (!ad || !listMade(ad)) return nullptr;
    WORD at = 0;
    for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ, at++) {
        struct Section *sec = sectionOf(n);
        if (index >= 0) {
            if (at == index) return sec;
            continue;
        }
        if ((type < 0 || sec->sec_Type == type) && (number < 0 || sec->sec_Number == number)) return sec;
    }
    return nullptr;
}

extern "C" struct Section *sect_Select(struct CTAppData *ad, WORD type, WORD number, struct Section *section,
                                       WORD index) {
    struct Section *sec = section ? section : sect_Find(ad, type, number, index);
    if (!sec) return nullptr;
    ad->ad_CurSection = sec;
    ad->ad_TextEdits[0] = sec->sec_main;
    ad->ad_TextEdits[1] = sec->sec_rmast;
    ad->ad_TextEdits[2] = sec->sec_lmast;
    return sec;
}

extern "C" struct Section *sect_Create(struct WinContext *wc, WORD type, WORD number,
                                       const struct SectionPrefs *preset, CONST_STRPTR name) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad || type < 0 || type > SECT_INDEX) return nullptr;
    if (!listMade(ad)) sect_InitList(ad);
    if (struct Section *found = sect_Find(ad, type, number, -1)) return sect_Select(ad, -1, -1, found, -1);
    auto *sec = static_cast<struct Section *>(AllocVec(sizeof(struct Section), MEMF_CLEAR));
    if (!sec) return nullptr;
    sec->sec_Type = UBYTE(type);
    sec->sec_Number = number;
    sec->sec_Prefs = preset ? *preset : ad->ad_Prefs.dp_SectPrefs.sp_Sect[type];
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    CONST_STRPTR label = name ? name : loc_GetString(shared, 1, kTypeNames[type]);
    std::strncpy(sec->sec_Name, label ? label : "", sizeof sec->sec_Name - 1);
    sec->sec_Node.ln_Name = sec->sec_Name;
    sec->sec_Node.ln_Type = sec->sec_Type;
    AddTail(&ad->ad_Sections, &sec->sec_Node);
    ad->ad_SectionCount++;
    if (type == SECT_MAIN) ad->ad_TextSectionCount++;
    if (!teda_InitSectTEs(wc, ad, sec)) {
        sect_Delete(ad, SECTDEL_ONE, sec);   // with what text edits were made before the failure
        return nullptr;
    }
    if (ad->ad_SpellEngine)
        for (struct te *te : {sec->sec_main, sec->sec_rmast, sec->sec_lmast})
            if (te) te->te_HyphRec = ad->ad_SpellEngine;
    return sect_Select(ad, -1, -1, sec, -1);
}

extern "C" void sect_Delete(struct CTAppData *ad, WORD mode, struct Section *section) {
    if (!ad || !listMade(ad)) return;
    if (mode != SECTDEL_ALL) {
        if (!section) return;
        unlink(ad, section);
        disposeTEs(ad, section);
        FreeVec(section);
        return;
    }
    while (struct Node *n = RemHead(&ad->ad_Sections)) {
        struct Section *sec = sectionOf(n);
        disposeTEs(ad, sec);
        FreeVec(sec);
    }
    sect_InitList(ad);
}
