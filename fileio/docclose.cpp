// Closing a window's document: its fonts, generated-content lists, guides and undo step go; a document that
// was more than new is reset to one empty main section.
#include "fileio/initdoc.h"
#include "fileio/docfonts.h"

#include "app/window.h"
#include "sections/sections.h"
#include "text/teda.h"
#include "text/undo.h"

#include "pending/sections.h"

#include "plat/stubs/qvshell.h"

#include <initializer_list>

namespace {

void freeCounted(struct PrefList *list) {
    FreeNodeList(reinterpret_cast<struct List *>(&list->pl_List));
    list->pl_Count = 0;
}

// What the native reader's reset leaves: main section 0 alone, its text empty, no fonts.
void resetDocument(struct CTAppData *ad) {
    sect_Delete(ad, SECTDEL_RESET, nullptr);
    if (struct Section *keep = sect_Find(ad, SECT_MAIN, 0, -1, nullptr, nullptr)) {
        for (struct te *te : {keep->sec_main, keep->sec_rmast, keep->sec_lmast}) teda_ClearData(te);
        sect_Select(ad, -1, -1, keep, -1);
    }
    FreeDataStream(&ad->ad_DocFonts);
    ad->ad_DocFontCount = 0;
    ad->ad_DocStatus = DOCSTATUS_NEW;
}

} // namespace

extern "C" void ctf_close(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad) return;
    ctf_CloseFonts(ad);
    idx_FreePageRefs(&ad->ad_IndexLists[0]);
    for (struct PrefList &list : ad->ad_IndexLists)
        if (list.pl_List.mlh_Head) freeCounted(&list);
    for (struct PrefList &list : ad->ad_GuideLists)
        if (list.pl_List.mlh_Head) freeCounted(&list);
    und_Free(ad, 0);
    if (ad->ad_DocStatus != DOCSTATUS_NEW) resetDocument(ad);
}
