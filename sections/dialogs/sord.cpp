// Arranging the main sections: the record of their order, and applying a new order to the document with
// everything that carries a main section's number (objects, page numbers, the tab strip, endnotes).
#include "sections/sord.h"

#include "app/window.h"
#include "objects/objdoc.h"
#include "pending/objects.h"
#include "sections/ptab.h"
#include "sections/endnotes.h"
#include "sections/section.h"
#include "sections/sections.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"
#include "prefs/records.h"

#include <cstddef>

namespace {

// Sizes the endnote block: three notes give 24 bytes. sord_Apply tests only whether the block
// exists, not what it holds.
const ULONG kMapBytesPerNote = 8;

// The node lies inside its Section, so stepping back by its offset gives the section. Valid only
// for nodes of ad_Sections, not for those of so_Entries.
struct Section *sectionOf(struct Node *n) {
    return reinterpret_cast<struct Section *>(reinterpret_cast<char *>(n) - offsetof(struct Section, sec_Node));
}

// A node of so_Entries carries its entry through ln_Name, which here is a data pointer and not a
// string.
struct SectionOrderEntry *entryOf(struct Node *n) {
    return reinterpret_cast<struct SectionOrderEntry *>(n->ln_Name);
}

WORD mapNumber(APTR data, WORD old) { return sord_NewNumber(static_cast<const struct SectionOrder *>(data), old); }

// Each entry remembers its place at collection, so the order is unchanged while every soe_Start
// equals the entry's present place. An empty list counts as unchanged.
bool changedOrder(const struct SectionOrder *order) {
    WORD place = 0;
    for (struct Node *n = order->so_Entries.lh_Head; n && n->ln_Succ; n = n->ln_Succ, ++place)
        if (entryOf(n)->soe_Start != place) return true;
    return false;
}

} // namespace

// Null means no document or no memory; a document without main sections still gives a record, with
// an empty list. The caller owns the record and ends it with sord_Free. Its entries point at the
// live sections, so these must outlive it up to sord_Apply.
extern "C" struct SectionOrder *sord_Collect(struct CTAppData *ad) {
    if (!ad) return nullptr;
    auto *order = static_cast<struct SectionOrder *>(AllocMem(sizeof(struct SectionOrder), MEMF_PUBLIC | MEMF_CLEAR));
    if (!order) return nullptr;
    NewList(&order->so_Entries);
    const struct PrefList *notes = en_List(ad);
    const LONG count = notes ? LONG(notes->pl_Count) : 0;
    if (count > 0) {
        order->so_EndnoteMapSize = ULONG(count) * kMapBytesPerNote;
        order->so_EndnoteMap = AllocMem(order->so_EndnoteMapSize, MEMF_PUBLIC | MEMF_CLEAR);
        if (!order->so_EndnoteMap) {
            order->so_EndnoteMapSize = 0;
            sord_Free(order);
            return nullptr;
        }
    }
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        struct Section *s = sectionOf(n);
        if (s->sec_Type != SECT_MAIN) continue;
        struct Node *node = AllocNode(sizeof(struct SectionOrderEntry));
        if (!node) {
            sord_Free(order);
            return nullptr;
        }
        struct SectionOrderEntry *e = entryOf(node);
        e->soe_Node = n;
        e->soe_Section = s;
        e->soe_Start = order->so_Count++;
        AddTail(&order->so_Entries, node);
    }
    return order;
}

// With A, B, C rearranged to C, A, B the entries' soe_Start values read 2, 0, 1, so old number 0
// becomes 1 and 2 becomes 0. A number that no entry started with comes back as it was.
extern "C" WORD sord_NewNumber(const struct SectionOrder *order, WORD old) {
    if (!order) return old;
    WORD place = 0;
    for (struct Node *n = order->so_Entries.lh_Head; n && n->ln_Succ; n = n->ln_Succ, ++place)
        if (entryOf(n)->soe_Start == old) return place;
    return old;
}

// The result is 1 on every path, also when nothing was done. The record stays the caller's to
// free.
extern "C" LONG sord_Apply(struct WinContext *window, struct SectionOrder *order) {
    struct CTAppData *ad = window ? static_cast<struct CTAppData *>(window->wc_Data) : nullptr;
    if (!ad || !order || !changedOrder(order)) return 1;

    // the main sections stand together (the list is ordered by type): take them out, put them back in order
    struct Node *first = nullptr;
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ && !first; n = n->ln_Succ)
        if (sectionOf(n)->sec_Type == SECT_MAIN) first = n;
    if (!first) return 1;
    // Taken before the removals: this predecessor is no main section, so it stays in the list as
    // the anchor for the first Insert.
    struct Node *behind = first->ln_Pred;
    for (struct Node *n = order->so_Entries.lh_Head; n && n->ln_Succ; n = n->ln_Succ) Remove(entryOf(n)->soe_Node);
    for (struct Node *n = order->so_Entries.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        struct Node *node = entryOf(n)->soe_Node;
        Insert(&ad->ad_Sections, node, behind);
        behind = node;
    }

    // This index counts sections of every type, unlike sec_Number below, which counts main
    // sections from 0.
    WORD index = 0;
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ, ++index)
        if (ad->ad_CurSection && n == &ad->ad_CurSection->sec_Node) {
            ad->ad_CurSectionIndex = index;
            break;
        }
    WORD number = 0;
    for (struct Node *n = order->so_Entries.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        entryOf(n)->soe_Section->sec_Number = number++;

    // The mapping reads the record and not sec_Number, so the renumbering above does not disturb
    // it.
    gob_app_MapPageViews(ad, SECT_MAIN, 0, mapNumber, order);
    sect_NumberPages(ad);
    ad->ad_Print.pr_Range = 0;
    ad->ad_Print.pr_First = -1;
    ad->ad_Print.pr_Last = -1;
    if (auto *tabs = static_cast<struct PageTabs *>(ad->ad_PageTabs)) tabs->pt_SectionTab = 0;
    ptab_Refresh(window);

    if (order->so_EndnoteMap && en_List(ad) && en_List(ad)->pl_Count > 0) {
        // markers renumbered 1… in the new text order from the first main section, the texts following them
        en_BringInStep(ad);
        if (struct te *te = ad->ad_CurTE) {
            tei_Redraw(te);
            if (te->te_CaretMode != TCM_SELECT) tg_DrawCaretLine(te);
        }
    }
    // Reached with or without endnotes, but not for an unchanged order, which returned early.
    if (ad->ad_CurTE && ad->ad_CurTE->te_DirtyHook) ad->ad_CurTE->te_DirtyHook(window);
    return 1;
}

// Frees the entries and the record only; the sections belong to the document. The entries go first
// because their list header lies in the record.
extern "C" void sord_Free(struct SectionOrder *order) {
    if (!order) return;
    while (struct Node *n = RemHead(&order->so_Entries)) FreeNode(n);
    if (order->so_EndnoteMap) FreeMem(order->so_EndnoteMap, order->so_EndnoteMapSize);
    FreeMem(order, sizeof(struct SectionOrder));
}
