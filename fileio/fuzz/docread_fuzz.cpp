// Fuzz target: any bytes as a document file read into a window's data, as the tests make it, with its object
// layer (render context, holder, classes). Afterwards every text passes the integrity check, the lists are sound
// and the font ids unique, every container's count is its list's; everything is freed again.
// The runtime must be booted and qvshell open: fuzz_init.cpp does that in LLVMFuzzerInitialize.
#include "fileio/docread.h"
#include "fileio/docfonts.h"

#include "app/handlers.h"
#include "app/window.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "gui/msgreq.h"
#include "prefs/prefs.h"
#include "sections/sections.h"
#include "text/te.h"

#include "plat/dos.h"
#include "plat/stubs/qvshell.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// the one message after a read is answered at once: nobody is there to press a button
LONG answer(struct Window *, const struct EasyStruct *, ULONG *, const APTR) { return 0; }

std::vector<struct PrefList *> lists(struct CTAppData *ad) {
    struct DocPrefsArea &p = ad->ad_Prefs;
    return {&p.dp_StylePrefs, &p.dp_IdxStylePrefs, &p.dp_TofCStylePrefs, &p.dp_OLStylePrefs, &p.dp_FNStylePrefs,
            &p.dp_BibStylePrefs, &p.dp_TofIStylePrefs, &p.dp_MacroPrefs, &p.dp_FontPrefs, &p.dp_RTFFontPrefs,
            &p.dp_ButtonStrips, &p.dp_ACList, &ad->ad_GuideLists[0], &ad->ad_GuideLists[1]};
}
// the string lists: nodes as long as their texts, as many as counted
bool textsCounted(const struct PrefList *l) {
    ULONG n = 0;
    for (const struct MinNode *m = l->pl_List.mlh_Head; m && m->mln_Succ; m = m->mln_Succ) n++;
    return n == l->pl_Count;
}

void checkTexts(struct WinContext *wc, struct CTAppData *ad) {
    struct Section *cur = ad->ad_CurSection;
    for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        auto *sec = reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
        for (struct te *te : {sec->sec_main, sec->sec_rmast, sec->sec_lmast}) {
            struct Section probe = *sec;
            probe.sec_main = te;
            ad->ad_CurSection = &probe;
            if (td_IntegrityCheck(wc) != 0) std::abort();
        }
    }
    ad->ad_CurSection = cur;
}

// every container holds as many members as its count says
void checkObjects(struct MinList *list) {
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if (auto *members = reinterpret_cast<struct MinList *>(dob_Get(n, GRPA_Members))) {
            LONG count = 0;
            for (struct MinNode *m = members->mlh_Head; m->mln_Succ; m = m->mln_Succ) count++;
            if (LONG(dob_Get(n, GRPA_MemberCount)) != count) std::abort();
            checkObjects(members);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // RAM: where the runtime has one, else T:
    static const char *path = nullptr;
    BPTR f = path ? Open(reinterpret_cast<CONST_STRPTR>(path), MODE_NEWFILE) : 0;
    for (const char *p : {"RAM:fuzzdoc.sb", "T:fuzzdoc.sb"}) {
        if (path) break;
        f = Open(reinterpret_cast<CONST_STRPTR>(p), MODE_NEWFILE);
        if (f) path = p;
    }
    if (!f) std::abort();
    Write(f, const_cast<uint8_t *>(data), LONG(size));
    Close(f);

    rq_SetEasyRequestSeam(answer);
    struct WinContext wc;
    std::memset(&wc, 0, sizeof wc);
    auto *ad = static_cast<struct CTAppData *>(std::calloc(1, sizeof(struct CTAppData)));
    if (!ad) return 0;
    wc.wc_Data = ad;
    wc.wc_VisibleHeight = 400;
    for (struct PrefList *l : lists(ad)) NewList(reinterpret_cast<struct List *>(&l->pl_List));
    for (struct PrefList &l : ad->ad_IndexLists) NewList(reinterpret_cast<struct List *>(&l.pl_List));
    ctf_InitDefaultSans(&wc);
    InitDataStream(&wc.wc_GUI.gui_Pool, &ad->ad_FontDefs);
    sect_InitList(ad);
    static const bool classes = gob_app_MakeClasses() == 1;
    ad->ad_Handlers = hl_NewList(&wc);
    if (!classes || !ad->ad_Handlers || !gob_app_NewRenderContext(&wc, ad) || !doh_Setup(ad->ad_Handlers)) std::abort();
    if (sect_Create(&wc, SECT_MAIN, 0, nullptr, nullptr)) {
        std::strcpy(ad->DocPath, path);
        vlio_OpenDoc(&wc);
        checkTexts(&wc, ad);
        for (struct PrefList *l : lists(ad))
            if (!prf_IsListSane(l)) std::abort();
        for (const struct PrefList &l : ad->ad_IndexLists)
            if (!textsCounted(&l)) std::abort();
        std::set<UWORD> ids;
        auto *rec = reinterpret_cast<const struct FontName *>(ad->ad_DocFonts.Data);
        for (ULONG i = 0; i < ad->ad_DocFonts.DataLength / sizeof(struct FontName); i++)
            if (!ids.insert(rec[i].fn_ID).second) std::abort();
        checkObjects(&static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder)->doh_top_object_list);
    }
    doh_Delete(&wc, static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder));
    ad->ad_ObjectHolder = nullptr;
    gob_app_FreeRenderContext(&wc, ad);
    hl_FreeList(&wc, ad->ad_Handlers);
    sect_Delete(ad, SECTDEL_ALL, nullptr);
    for (struct PrefList *l : lists(ad)) prf_FreePrefList(l);
    for (struct PrefList &l : ad->ad_IndexLists) prf_FreePrefList(&l);
    ctf_CloseFonts(ad);
    FreeDataStream(&ad->ad_FontDefs);
    FreeDataStream(&ad->ad_DocFonts);
    FreeDataStream(&ad->ad_FontChanges);
    FreeMemPool(&wc.wc_GUI.gui_Pool);
    std::free(ad);
    DeleteFile(reinterpret_cast<CONST_STRPTR>(path));
    return 0;
}
