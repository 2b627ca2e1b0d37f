// Closing a window's document: its fonts, generated-content lists, guides and undo step go; a document that
// was more than new is reset to one empty main section, as a failed read leaves it (vlio_ResetDoc).
#include "fileio/initdoc.h"
#include "fileio/docfonts.h"
#include "fileio/docread.h"

#include "app/macros.h"
#include "app/window.h"
#include "sections/sections.h"
#include "text/te.h"
#include "text/teda.h"
#include "text/undo.h"

#include "sections/index.h"

#include "plat/stubs/qvshell.h"

#include <cstring>
#include <initializer_list>

namespace {

void freeCounted(struct PrefList *list) {
    FreeNodeList(reinterpret_cast<struct List *>(&list->pl_List));
    list->pl_Count = 0;
}

// the carets point into the text no more; their current-values block stays the section's
void freeText(struct te *te) {
    if (!te) return;
    teda_ClearData(te);
    for (struct TextCaret *c : {&te->te_CaretFrom, &te->te_CaretTo, &te->te_ClickCaret}) {
        const APTR cvals = c->cvals;
        std::memset(c, 0, sizeof *c);
        c->cvals = cvals;
    }
    te->te_ChangedLine = nullptr;
}

} // namespace

void vlio_FreeDocText(struct CTAppData *ad) {
    for (struct te *te : ad->ad_TextEdits) freeText(te);
    ad->ad_CurPara = nullptr;
}

void vlio_ResetDoc(struct WinContext *wc, struct CTAppData *ad) {
    FreeDataStream(&ad->ad_DocFonts);
    ad->ad_DocFontCount = 0;
    FreeDataStream(&ad->ad_FontChanges);
    sect_Delete(ad, SECTDEL_RESET, nullptr);
    if (!sect_Select(ad, SECT_MAIN, 0, nullptr, -1))
        sect_Create(wc, SECT_MAIN, 0, &ad->ad_Prefs.dp_SectPrefs.sp_Sect[SECT_MAIN], nullptr);
    if (ad->ad_CurSection) ad->ad_CurTE = ad->ad_CurSection->sec_main;
    vlio_FreeDocText(ad);
    ad->ad_DocStatus = DOCSTATUS_NEW;
}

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
    ctm_FreeRexxLine(wc);
    ad->ad_PartlyRead = 0;
    ad->ad_TextUTF8 = 0;
    ad->ad_TextUnshown = 0;
    ad->ad_DocFile = FileKey{};
    if (ad->ad_DocStatus != DOCSTATUS_NEW) vlio_ResetDoc(wc, ad);
}
