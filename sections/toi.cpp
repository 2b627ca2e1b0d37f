// The table of illustrations: the titled objects on the body pages of the Main sections, in section and page
// order, each with its page number behind a right tab with a leader.
#include "gencommon.h"

#include "objects/illustration.h"
#include "objects/create.h"

namespace {

// <0, 0, >0 as a sorts before, with or after b
LONG compare(const struct GenIllustration *a, const struct GenIllustration *b) {
    if (a->gi_Type != b->gi_Type) return LONG(a->gi_Type) - LONG(b->gi_Type);
    if (a->gi_Section != b->gi_Section) return LONG(a->gi_Section) - LONG(b->gi_Section);
    if (a->gi_Y != b->gi_Y) return a->gi_Y < b->gi_Y ? -1 : 1;
    return 0;
}

struct GenIllustration *next(struct GenIllustration *n) {
    return reinterpret_cast<struct GenIllustration *>(n->gi_Node.mln_Succ);
}

bool listed(const struct IllustrationRec &r) {
    return r.ir_Title && r.ir_Title[0] && r.ir_Layer == ILLUS_BODY && r.ir_Type == SECT_MAIN;
}

} // namespace

extern "C" void toi_InsertSorted(struct MinList *list, struct GenIllustration *node) {
    // after the last record that does not sort after it, so that equal records stay in the order met; the walk
    // starts at the tail, where the object layer's order mostly puts a new record
    auto *n = reinterpret_cast<struct GenIllustration *>(list->mlh_TailPred);
    while (n->gi_Node.mln_Pred && compare(n, node) > 0) n = reinterpret_cast<struct GenIllustration *>(n->gi_Node.mln_Pred);
    Insert(reinterpret_cast<struct List *>(list), reinterpret_cast<struct Node *>(node),
           n->gi_Node.mln_Pred ? reinterpret_cast<struct Node *>(n) : nullptr);
}

extern "C" void toi_FreeList(struct WinContext *wc, struct MinList *list) {
    while (list->mlh_Head->mln_Succ) {
        struct MinNode *n = list->mlh_Head;
        Remove(reinterpret_cast<struct Node *>(n));
        FreePoolMem(&wc->wc_GUI.gui_Pool, n);
    }
}

extern "C" BOOL toi_Collect(struct WinContext *wc, struct MinList *list) {
    struct CTAppData *ad = gen::DocOf(wc);
    struct IllustrationRec rec;
    BOOL ok = TRUE;
    for (APTR cursor = gob_app_NextIllustration(ad, nullptr, &rec); cursor;
         cursor = gob_app_NextIllustration(ad, cursor, &rec)) {
        if (!ok || !listed(rec)) continue;   // the walk goes to its end, which frees it
        auto *node = static_cast<struct GenIllustration *>(
            AllocPoolArray(&wc->wc_GUI.gui_Pool, sizeof(struct GenIllustration), 1));
        if (!node) {
            ok = FALSE;
            continue;
        }
        node->gi_Title = rec.ir_Title;
        node->gi_Y = rec.ir_Y;
        node->gi_Section = rec.ir_Section;
        node->gi_Type = rec.ir_Type;
        node->gi_Layer = rec.ir_Layer;
        toi_InsertSorted(list, node);
    }
    return ok;
}

extern "C" LONG toi_WriteSection(struct WinContext *wc, struct MinList *list, struct TextPara *model) {
    struct CTAppData *ad = gen::DocOf(wc);
    struct te *te = gen::Body(ad);
    if (!te) return 0;
    const ULONG flags = ad->ad_Prefs.dp_TOIPrefs.ti_Flags;
    const struct TabStop stop = {TABK_RIGHT, 1, gen_TextWidth(te)};
    bool made = false;
    if (flags & TOIF_TITLE) {
        if (!gen::NamedPara(wc, te, model, GEN_TOI_TITLE, ad->ad_CurSection, false) ||
            !toi_InsertGenPara(wc, te, model, GEN_TOI_BLANK, reinterpret_cast<CONST_STRPTR>(""), 0))
            return 0;
        made = true;
    }
    struct GenIllustration *previous = nullptr;
    for (auto *n = reinterpret_cast<struct GenIllustration *>(list->mlh_Head); n->gi_Node.mln_Succ; n = next(n)) {
        struct Section *sec = gen::FindSection(ad, n->gi_Type, n->gi_Section);
        if (!sec) continue;
        if (!previous || previous->gi_Section != n->gi_Section || previous->gi_Type != n->gi_Type) {
            if ((flags & TOIF_SEPARATE) && previous &&
                !toi_InsertGenPara(wc, te, model, GEN_TOI_BLANK, reinterpret_cast<CONST_STRPTR>(""), 0))
                return 0;
            if ((flags & TOIF_NAMES) && !gen::NamedPara(wc, te, model, GEN_TOI_SECTION, sec, false)) return 0;
        }
        previous = n;
        const LONG titleLength = LONG(std::strlen(reinterpret_cast<const char *>(n->gi_Title)));
        struct TextPara *entry = toi_InsertGenPara(wc, te, model, GEN_TOI_ENTRY, n->gi_Title, titleLength);
        if (!entry) return 0;
        made = true;
        char page[GEN_PAGETEXT];
        gen_PageText(ad, sec, gen_PageOf(te, sec, n->gi_Y), page, sizeof page);
        if (!gen_AppendPageText(entry, reinterpret_cast<CONST_STRPTR>(page), LONG(std::strlen(page)))) return 0;
        entry->tpTabs.DataLength = 0;   // the style's stops give way to the right one
        if (!AppendDataStream(&entry->tpTabs, &stop, sizeof stop)) return 0;
    }
    if (!made && !toi_InsertGenPara(wc, te, model, 0, reinterpret_cast<CONST_STRPTR>(""), 0)) return 0;
    return gen_Relayout(te) ? 1 : 0;
}

extern "C" LONG toi_BuildSection(struct WinContext *wc, struct TextPara *model) {
    struct CTAppData *ad = gen::DocOf(wc);
    if (!ad) return 0;
    gen::Busy busy(wc);
    struct MinList list;
    NewList(reinterpret_cast<struct List *>(&list));
    const LONG ok = toi_Collect(wc, &list) ? toi_WriteSection(wc, &list, model) : 0;
    toi_FreeList(wc, &list);
    if (ok) gen_Finish(wc, gen::Body(ad));
    return ok;
}
