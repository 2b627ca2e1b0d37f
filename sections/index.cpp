// The document's index entries: a list kept in order without case (the shell's ISO 8859-1 tables), adding and
// removing entries, and their page bitmaps while the Index section is generated.
#include "sections/index.h"
#include "indexintern.h"

#include "app/window.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace idx {

bool IsBlank(UBYTE c) { return (QvShellBase->qb_ClassTable[c] & QVCF_SPACE) != 0; }
UBYTE Upper(UBYTE c) { return QvShellBase->qb_UpperTable[c]; }
UBYTE Lower(UBYTE c) { return QvShellBase->qb_LowerTable[c]; }

// In ISO 8859-1 the multiplication sign 0xD7 and the division sign 0xF7 sit among the accented
// letters, hence the two exceptions.
bool IsLetter(UBYTE c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
           (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

// A null head means the list has not been set up yet; it is initialised on first use, so that list
// calls find a valid header.
struct List *ListOf(struct PrefList *list) {
    if (!list->pl_List.mlh_Head) NewList(reinterpret_cast<struct List *>(&list->pl_List));
    return reinterpret_cast<struct List *>(&list->pl_List);
}

struct Node *First(struct PrefList *list) {
    if (!list || !list->pl_List.mlh_Head) return nullptr;
    auto *n = reinterpret_cast<struct Node *>(list->pl_List.mlh_Head);
    // In an empty list the head points at the tail marker, whose ln_Succ is null.
    return n->ln_Succ ? n : nullptr;
}

struct Node *Next(struct Node *n) { return n->ln_Succ && n->ln_Succ->ln_Succ ? n->ln_Succ : nullptr; }

CONST_STRPTR TextOf(struct Node *n) {
    const struct IndexEntry *e = n && n->ln_Name ? IDX_ENTRY(n) : nullptr;
    return e && e->ie_Text ? e->ie_Text : reinterpret_cast<CONST_STRPTR>("");
}

// Word 0 holds the bitmap's size in words, itself included, so page bits start at word 1: page 40
// is bit 8 of word 2. idx_MarkPage uses the same layout.
bool Marked(const ULONG *pages, LONG page) {
    if (!pages || page < 0) return false;
    const ULONG word = 1 + ULONG(page) / 32;
    return word < pages[0] && ((pages[word] >> (ULONG(page) % 32)) & 1) != 0;
}

// The node must already be off its list. Its text lies in the node's own block, so only the bitmap
// needs a separate FreeMem.
void FreeEntry(struct Node *n) {
    struct IndexEntry *e = IDX_ENTRY(n);
    if (e->ie_Pages) FreeMem(e->ie_Pages, IPTR(e->ie_Pages[0]) * sizeof(ULONG));
    e->ie_Pages = nullptr;
    FreeNode(n);
}

void Empty(struct PrefList *list) {
    struct List *l = ListOf(list);
    while (struct Node *n = RemHead(l)) FreeEntry(n);
    list->pl_Count = 0;
}

} // namespace idx

extern "C" struct PrefList *idx_List(struct CTAppData *ad) { return &ad->ad_IndexLists[0]; }

extern "C" struct Node *idx_NewEntry(CONST_STRPTR text, LONG length) {
    if (length < 0 || (length > 0 && !text)) return nullptr;
    struct Node *n = AllocNode(ULONG(sizeof(struct IndexEntry)) + ULONG(length) + 1);
    if (!n) return nullptr;
    struct IndexEntry *e = IDX_ENTRY(n);
    auto *bytes = reinterpret_cast<UBYTE *>(e + 1);
    if (length > 0) std::memcpy(bytes, text, size_t(length));
    bytes[length] = 0;
    e->ie_Text = reinterpret_cast<STRPTR>(bytes);
    e->ie_Pages = nullptr;
    return n;
}

// Returns the zero-based place of the new entry, or -1 for blank text, a duplicate regardless of
// case, a full list or no memory. Adding "banana" to "Apple" and "Cherry" returns 1.
extern "C" LONG idx_AddEntry(APTR list, CONST_STRPTR text, LONG length) {
    auto *entries = static_cast<struct PrefList *>(list);
    if (!entries || !text || length <= 0) return -1;
    // a text ends at its first NUL, whatever length it was given
    length = LONG(strnlen(reinterpret_cast<const char *>(text), size_t(length)));
    LONG from = 0, to = length;
    while (from < to && idx::IsBlank(text[from])) ++from;
    while (to > from && idx::IsBlank(text[to - 1])) --to;
    if (from == to || entries->pl_Count == 0xFFFF) return -1;
    // The node is made before the search because the comparison needs the trimmed text ended by a
    // NUL; a duplicate therefore has to free it again.
    struct Node *node = idx_NewEntry(text + from, to - from);
    if (!node) return -1;
    struct List *l = idx::ListOf(entries);
    LONG place = 0;
    for (struct Node *at = idx::First(entries); at; at = idx::Next(at), ++place) {
        const LONG order = CompareStringsNoCase(idx::TextOf(at), idx::TextOf(node));
        if (order == 0) {
            FreeNode(node);
            return -1;
        }
        if (order > 0) {
            // For the first entry ln_Pred is the list header itself, and Insert then makes the
            // node the new head.
            Insert(l, node, at->ln_Pred);
            ++entries->pl_Count;
            return place;
        }
    }
    AddTail(l, node);
    ++entries->pl_Count;
    return place;
}

// The text is compared as given, without the trimming of idx_AddEntry. One match is enough, since
// adding refuses duplicates.
extern "C" LONG idx_RemoveEntry(APTR list, CONST_STRPTR text) {
    auto *entries = static_cast<struct PrefList *>(list);
    if (!entries || !text) return 0;
    for (struct Node *at = idx::First(entries); at; at = idx::Next(at))
        if (CompareStringsNoCase(idx::TextOf(at), text) == 0) {
            Remove(at);
            idx::FreeEntry(at);
            if (entries->pl_Count) --entries->pl_Count;
            return 1;
        }
    return 0;
}

// Replaces the entries' bitmaps with cleared ones. On failure it returns 0 with earlier entries
// already holding new bitmaps, which idx_FreePageRefs releases.
extern "C" LONG idx_AllocPageRefs(struct PrefList *list, LONG total) {
    if (total < 1) total = 1;
    const ULONG words = IDX_PAGEWORDS(total);
    for (struct Node *at = idx::First(list); at; at = idx::Next(at)) {
        struct IndexEntry *e = IDX_ENTRY(at);
        if (e->ie_Pages) FreeMem(e->ie_Pages, IPTR(e->ie_Pages[0]) * sizeof(ULONG));
        e->ie_Pages = static_cast<ULONG *>(AllocMem(IPTR(words) * sizeof(ULONG), MEMF_CLEAR));
        if (!e->ie_Pages) return 0;
        // FreeMem later takes its size from this word, so it must be set as soon as the bitmap
        // exists.
        e->ie_Pages[0] = words;
    }
    return 1;
}

extern "C" void idx_FreePageRefs(struct PrefList *list) {
    for (struct Node *at = idx::First(list); at; at = idx::Next(at)) {
        struct IndexEntry *e = IDX_ENTRY(at);
        if (e->ie_Pages) FreeMem(e->ie_Pages, IPTR(e->ie_Pages[0]) * sizeof(ULONG));
        e->ie_Pages = nullptr;
    }
}

// Pages beyond the bitmap are ignored, and marking a page twice changes nothing.
extern "C" void idx_MarkPage(struct IndexEntry *entry, LONG page) {
    if (!entry || !entry->ie_Pages || page < 0) return;
    const ULONG word = 1 + ULONG(page) / 32;
    if (word >= entry->ie_Pages[0]) return;
    entry->ie_Pages[word] |= 1UL << (ULONG(page) % 32);
}
