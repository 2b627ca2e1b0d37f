// The hash table: an id table whose nodes {next, key, value} and buckets come from one puddle pool, so
// deleting the table frees every node at once.
#include "objects/holder.h"

#include "plat/stubs/qvshell.h"

namespace {

constexpr IPTR kPuddleSize = 768, kThreshold = 24;

// Without a hash function the key is used as it is, and its low bits then choose the bucket.
ULONG hashed(const struct HashTable *t, ULONG key) { return t->ht_Hash ? t->ht_Hash(key) : key; }

// The id table picks buckets with a mask, so the count must be a power of two. A request for 12
// gives 8, and 0 gives 1.
ULONG powerOfTwoBelow(ULONG n) {
    if (n == 0) return 1;
    while (n & (n - 1)) n &= n - 1;   // the lowest set bit goes until one is left
    return n;
}

// The key must already be hashed, and ht_Compare gets it in that form. With no compare function
// the first node with an equal key wins.
struct HashNode *find(struct HashTable *t, ULONG key) {
    for (struct IdNode *n = idh_Lookup(&t->ht_Table, key); n; n = n->in_Next) {
        if (!n->in_Next) break;   // the head
        if (n->in_Key != key) continue;
        // The cast relies on the id node being the first field of HashNode.
        auto *hn = reinterpret_cast<struct HashNode *>(n);
        if (!t->ht_Compare || t->ht_Compare(key, hn->hn_Value) == 0) return hn;
    }
    return nullptr;
}

} // namespace

// The table itself comes from AllocMem and the rest from its pool, so each failure below undoes
// the earlier steps in reverse order.
struct HashTable *ht_Create(ULONG buckets, HashFunc hash, HashCompare compare) {
    const ULONG count = powerOfTwoBelow(buckets);
    auto *t = static_cast<struct HashTable *>(AllocMem(sizeof(struct HashTable), MEMF_CLEAR));
    if (!t) return nullptr;
    if (!(t->ht_Pool = CreatePuddlePool(0, kPuddleSize, kThreshold))) {
        FreeMem(t, sizeof(struct HashTable));
        return nullptr;
    }
    auto **array = static_cast<struct IdNode **>(AllocPuddle(t->ht_Pool, count * sizeof(struct IdNode *)));
    if (!array) {
        DeletePuddlePool(t->ht_Pool);
        FreeMem(t, sizeof(struct HashTable));
        return nullptr;
    }
    idh_Init(&t->ht_Table, array, count);
    t->ht_Hash = hash;
    t->ht_Compare = compare;
    return t;
}

// Duplicates are not looked for. A new node goes to the front of its chain and hides an older
// match until it is removed. NULL means no memory, unless the value given was itself NULL.
APTR ht_Insert(struct HashTable *t, ULONG key, APTR value) {
    auto *n = static_cast<struct HashNode *>(AllocPuddle(t->ht_Pool, sizeof(struct HashNode)));
    if (!n) return nullptr;
    n->hn_Node.in_Key = hashed(t, key);
    n->hn_Value = value;
    idh_Insert(&t->ht_Table, &n->hn_Node);
    return value;
}

// A stored NULL value cannot be told from a missing key.
APTR ht_Lookup(struct HashTable *t, ULONG key) {
    struct HashNode *n = find(t, hashed(t, key));
    return n ? n->hn_Value : nullptr;
}

void ht_Remove(struct HashTable *t, ULONG key) {
    struct HashNode *n = find(t, hashed(t, key));
    if (!n) return;
    // The node has to leave its chain before its memory goes back to the pool, since unlinking
    // reads its key and next pointer.
    idh_Remove(&t->ht_Table, &n->hn_Node);
    FreePuddle(t->ht_Pool, n, sizeof(struct HashNode));
}

void ht_Delete(struct HashTable *t) {
    if (!t) return;
    // The mask plus one is the bucket count, which gives the same size as was allocated. The
    // stored values are not freed and remain the caller's concern.
    FreePuddle(t->ht_Pool, t->ht_Table.it_Buckets, (t->ht_Table.it_Mask + 1) * sizeof(struct IdNode *));
    DeletePuddlePool(t->ht_Pool);
    FreeMem(t, sizeof(struct HashTable));
}
