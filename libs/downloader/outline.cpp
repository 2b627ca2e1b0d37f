// The outline of one glyph: path elements and stem hints in the font's pool.
#include "downloader.h"

namespace {

// Builds and frees glyph outlines whose path elements and stem hints sit in two separate lists,
// all allocated from the owning font's pool. dl_NewOutline sets up both lists, which must happen
// before the add functions link anything, and dl_FreeOutline empties them before it frees the
// outline that holds them. The head of an empty list points at the list's own null tail field, so
// loops end at the node without a successor. dl_DropCoveredHints flags hints but leaves them
// linked.
void initList(struct MinList *l) {
    l->mlh_Head = reinterpret_cast<struct MinNode *>(&l->mlh_Tail);
    l->mlh_Tail = nullptr;
    l->mlh_TailPred = reinterpret_cast<struct MinNode *>(&l->mlh_Head);
}

void addTail(struct MinList *l, struct MinNode *n) {
    n->mln_Succ = reinterpret_cast<struct MinNode *>(&l->mlh_Tail);
    n->mln_Pred = l->mlh_TailPred;
    l->mlh_TailPred->mln_Succ = n;
    l->mlh_TailPred = n;
}

void freeList(struct MemPool *pool, struct MinList *l) {
    struct MinNode *n = l->mlh_Head;
    while (n->mln_Succ) {
        // The successor is read before the node's memory goes back to the pool.
        struct MinNode *next = n->mln_Succ;
        FreePoolMem(pool, n);
        n = next;
    }
    initList(l);
}

struct DLElement *addElement(struct DLOutline *o, struct MinList *list, WORD kind, LONG count) {
    if (count < 1) count = 1;
    if (count > 256) return nullptr;
    auto *e = static_cast<struct DLElement *>(dl_PoolAlloc(o->ol_Pool, DL_ELEMENT_SIZE(count)));
    if (!e) return nullptr;
    e->pe_Kind = kind;
    // Stored as count minus one, so the permitted 1 to 256 fit a byte as 0 to 255.
    e->pe_Count1 = UBYTE(count - 1);
    e->pe_Flags = 0;
    addTail(list, &e->pe_Node);
    return e;
}

} // namespace

APTR dl_PoolAlloc(struct MemPool *pool, IPTR size) { return AllocPoolMem(pool, size); }

struct DLOutline *dl_NewOutline(struct DLFont *font) {
    auto *o = static_cast<struct DLOutline *>(dl_PoolAlloc(&font->ft_Pool, sizeof(struct DLOutline)));
    if (!o) return nullptr;
    o->ol_Pool = &font->ft_Pool;
    o->ol_Font = font;
    initList(&o->ol_Path);
    initList(&o->ol_Hints);
    return o;
}

void dl_FreeOutline(struct DLOutline *outline) {
    if (!outline) return;
    freeList(outline->ol_Pool, &outline->ol_Path);
    freeList(outline->ol_Pool, &outline->ol_Hints);
    FreePoolMem(outline->ol_Pool, outline);
}

struct DLElement *dl_AddPathElement(struct DLOutline *outline, WORD kind, LONG count) {
    return addElement(outline, &outline->ol_Path, kind, count);
}

struct DLElement *dl_AddHintElement(struct DLOutline *outline, WORD kind, LONG count) {
    return addElement(outline, &outline->ol_Hints, kind, count);
}

// A hint that shares an edge with an earlier one of its kind and contains it says nothing new.
void dl_DropCoveredHints(struct DLOutline *outline) {
    for (struct MinNode *n = outline->ol_Hints.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *h = reinterpret_cast<struct DLElement *>(n);
        if (h->pe_Flags & DLEF_COVERED) continue;
        WORD lo = h->pe_Args[0] < h->pe_Args[1] ? h->pe_Args[0] : h->pe_Args[1];
        WORD hi = h->pe_Args[0] < h->pe_Args[1] ? h->pe_Args[1] : h->pe_Args[0];
        for (struct MinNode *m = n->mln_Succ; m->mln_Succ; m = m->mln_Succ) {
            auto *g = reinterpret_cast<struct DLElement *>(m);
            // Hints of one kind must be adjacent: the first of another kind ends the comparison,
            // even if more of this kind follow.
            if (g->pe_Kind != h->pe_Kind) break;
            WORD glo = g->pe_Args[0] < g->pe_Args[1] ? g->pe_Args[0] : g->pe_Args[1];
            WORD ghi = g->pe_Args[0] < g->pe_Args[1] ? g->pe_Args[1] : g->pe_Args[0];
            // After 100 to 150, a hint 100 to 180 is flagged, while 120 to 150 stays because it
            // lies inside.
            if ((glo == lo && hi <= ghi) || (ghi == hi && glo <= lo)) g->pe_Flags |= DLEF_COVERED;
        }
    }
}
