// The preference lists: a count and a minimal list of shell nodes whose payload is one record.
#include "prefs/internal.h"
#include "plat/stubs/qvshell.h"

namespace {

// Manages preference lists, each a count beside linked nodes that carry one record as payload. The
// routines walk nodes through head and next, which hide the end sentinel, and they rely on
// pl_Count matching the linked nodes, so whatever adds or removes nodes must keep the count in
// step. Copying either resizes the target and overwrites its payloads, or rebuilds it from
// nothing. Comparison works on raw payload bytes. The default routines at the end empty their
// lists, and the autocorrect one then adds its word pairs.
struct List *asList(struct PrefList *l) { return reinterpret_cast<struct List *>(&l->pl_List); }
// In an empty list mlh_Head points at the sentinel, whose ln_Succ is null, so null is returned. A
// zeroed header gives null too.
struct Node *head(const struct PrefList *l) {
    auto *n = reinterpret_cast<struct Node *>(l->pl_List.mlh_Head);
    return n && n->ln_Succ ? n : nullptr;
}
// Looks two links ahead because the last node's successor is the sentinel, not null. The argument
// itself must not be null.
struct Node *next(struct Node *n) { return n->ln_Succ && n->ln_Succ->ln_Succ ? n->ln_Succ : nullptr; }
ULONG payloadSize(const struct Node *n) { return SHELLNODE_PAYLOAD_SIZE(n); }
ULONG nodeCount(const struct PrefList *l) {
    ULONG c = 0;
    for (struct Node *n = head(l); n; n = next(n)) c++;
    return c;
}

} // namespace

// The minimal list is initialised here: the shell's InitList writes the type byte a full list has.
void prf_InitPrefList(struct PrefList *list) {
    list->pl_Count = 0;
    // The header doubles as both end nodes: mlh_Head points at mlh_Tail, whose null reads as the
    // sentinel's ln_Succ, and mlh_TailPred points back at mlh_Head.
    list->pl_List.mlh_Head = reinterpret_cast<struct MinNode *>(&list->pl_List.mlh_Tail);
    list->pl_List.mlh_Tail = nullptr;
    list->pl_List.mlh_TailPred = reinterpret_cast<struct MinNode *>(&list->pl_List.mlh_Head);
}

void prf_FreePrefList(struct PrefList *list) {
    // A zeroed header has no nodes to walk, so this routine can also serve as the first
    // initialisation.
    if (list->pl_List.mlh_Head) {
        while (struct Node *n = head(list)) {
            Remove(n);
            FreeNode(n);
        }
    }
    prf_InitPrefList(list);
}

// Shrinks from the front and grows at the end: going from 5 to 3 frees the first two nodes.
// Remaining payloads are not touched. If an allocation fails it returns -4 and keeps the nodes
// added so far, with the count matching them.
static WORD prepTo(ULONG want, struct PrefList *dst, ULONG recordSize) {
    rt_Debug("[Scribora] %s: %d -> %d\n", "prf_PrepLists", int(dst->pl_Count), int(want));
    while (dst->pl_Count > want) {
        struct Node *n = head(dst);
        // Ends the loop if the count claims more nodes than are linked.
        if (!n) break;
        Remove(n);
        rt_Debug("[Scribora] %s: free node %p\n", "prf_PrepLists", static_cast<void *>(n));
        FreeNode(n);
        dst->pl_Count--;
    }
    while (dst->pl_Count < want) {
        struct Node *n = AllocNode(recordSize + 2);
        if (!n) return -4;
        rt_Debug("[Scribora] %s: new node %p\n", "prf_PrepLists", static_cast<void *>(n));
        AddTail(asList(dst), n);
        dst->pl_Count++;
    }
    return 0;
}

WORD prf_PrepLists(struct PrefList *srcHdr, struct PrefList *dstHdr, ULONG recordSize) {
    rt_Debug("[Scribora] %s(%p, %p)\n", __func__, static_cast<void *>(srcHdr), static_cast<void *>(dstHdr));
    return prepTo(srcHdr->pl_Count, dstHdr, recordSize);
}

WORD prf_PrepLists32(UBYTE *srcCountBE, struct PrefList *dstHdr, ULONG recordSize) {
    rt_Debug("[Scribora] %s(%p, %p)\n", __func__, static_cast<void *>(srcCountBE), static_cast<void *>(dstHdr));
    // The count is stored high byte first: 01 02 gives 258.
    UWORD count = UWORD(srcCountBE[0] << 8 | srcCountBE[1]);
    // After this the two bytes are in the machine's own order, so on a little-endian machine a
    // second call on them would read a different count.
    std::memcpy(srcCountBE, &count, 2);   // swapped in place, as its callers expect
    return prepTo(count, dstHdr, recordSize);
}

UWORD prf_CopyLists(struct PrefList *srcHdr, struct PrefList *dstHdr, ULONG recordSize) {
    rt_Debug("[Scribora] %s(%p, %p)\n", __func__, static_cast<void *>(srcHdr), static_cast<void *>(dstHdr));
    WORD r = prf_PrepLists(srcHdr, dstHdr, recordSize);
    // The negative code comes back unsigned: -4 is returned as 65532. No payload has been copied
    // by then.
    if (r != 0) return UWORD(r);
    struct Node *s = head(srcHdr), *d = head(dstHdr);
    for (; s && d; s = next(s), d = next(d)) {
        // never past either payload
        ULONG n = recordSize;
        if (payloadSize(s) < n) n = payloadSize(s);
        if (payloadSize(d) < n) n = payloadSize(d);
        CopyBytes(s->ln_Name, d->ln_Name, n);
    }
    return 0;
}

// Rebuilds the target with nodes of the source's payload sizes, unlike prf_CopyLists, which reuses
// nodes. The target is freed first, so the two must be different lists. Returns 0, or 1 with an
// empty target.
WORD prf_CopyListHdrs(const struct PrefList *src, struct PrefList *dst) {
    rt_Debug("[Scribora] %s(%p, %p)\n", __func__, static_cast<const void *>(src), static_cast<void *>(dst));
    prf_FreePrefList(dst);
    for (struct Node *s = head(src); s; s = next(s)) {
        struct Node *n = AllocNode(payloadSize(s));
        if (!n) {
            prf_FreePrefList(dst);
            return 1;
        }
        CopyBytes(s->ln_Name, n->ln_Name, payloadSize(s));
        AddTail(asList(dst), n);
    }
    // Set only once all nodes are in; until then the count is the 0 left by prf_FreePrefList.
    dst->pl_Count = src->pl_Count;
    return 0;
}

// Compares bytes, not fields, so differing leftovers behind a string's NUL make two records
// unequal.
BOOL prf_IsEqualListHdrs(const struct PrefList *a, const struct PrefList *b) {
    rt_Debug("[Scribora] %s(%p, %p)\n", __func__, static_cast<const void *>(a), static_cast<const void *>(b));
    if (a->pl_Count != b->pl_Count) return FALSE;
    struct Node *x = head(a), *y = head(b);
    for (; x && y; x = next(x), y = next(y)) {
        // over the smaller payload only: nodes made elsewhere may be a byte shorter
        ULONG n = payloadSize(x) < payloadSize(y) ? payloadSize(x) : payloadSize(y);
        if (std::memcmp(x->ln_Name, y->ln_Name, n) != 0) return FALSE;
    }
    // Equal only if both lists ran out together.
    return (x == nullptr) == (y == nullptr);
}

// Sane means equal payload sizes throughout and a count that matches the nodes; an empty list
// needs a count of 0.
BOOL prf_IsListSane(const struct PrefList *list) {
    struct Node *first = head(list);
    if (!first) return list->pl_Count == 0;
    for (struct Node *n = first; n; n = next(n))
        if (payloadSize(n) != payloadSize(first)) return FALSE;
    return nodeCount(list) == list->pl_Count;
}

BOOL prf_IsEqualLists(const struct PrefList *a, const struct PrefList *b) {
    return prf_IsListSane(a) && prf_IsListSane(b) && prf_IsEqualListHdrs(a, b);
}

// Matches the first node's payload so that an added node keeps the sizes uniform: with payloads of
// 226 and a record of 224 it returns 226.
ULONG prf_NewNodeSize(const struct PrefList *list, ULONG recordSize) {
    const struct Node *n = head(list);
    const ULONG size = n ? payloadSize(n) : 0;
    return size > recordSize ? size : recordSize;
}

void prf_defMacroPrefs(struct PrefList *list) {
    PRF_LOG_FN();
    prf_FreePrefList(list);
}

void prf_defFontPrefs(struct PrefList *list) {
    PRF_LOG_FN();
    prf_FreePrefList(list);
}

void prf_defRTFFontPrefs(struct PrefList *list) {
    PRF_LOG_FN();
    prf_FreePrefList(list);
}

void prf_defACPrefs(UWORD *flags, struct PrefList *list) {
    PRF_LOG_FN();
    // The two tables are paired by index, and the empty string in words ends the loop, so
    // additions go before it in both.
    static const char *const words[] = {"adn", "don;t", "i", "incl", "occurence", "recieve", "seperate", "teh", ""};
    static const char *const repl[] = {"and", "don't", "I", "include", "occurrence", "receive", "separate", "the", ""};
    *flags = 7;
    prf_FreePrefList(list);
    for (int i = 0; words[i][0]; i++) {
        struct Node *n = AllocNode(sizeof(struct ACEntry) + 1);
        if (!n) {
            prf_FreePrefList(list);
            return;
        }
        auto *e = reinterpret_cast<struct ACEntry *>(n->ln_Name);
        // SetText fills the field with NULs to its end, so equal words also have equal bytes when
        // lists are compared.
        prf::SetText(e->ac_Word, sizeof e->ac_Word, words[i]);
        prf::SetText(e->ac_Replacement, sizeof e->ac_Replacement, repl[i]);
        AddTail(asList(list), n);
        list->pl_Count++;
    }
}
