// The id table: chained buckets whose nodes lie inside the records they index. Every chain ends at the head,
// whose first field is NULL, so a node's walk forward ends at its table.
#include "objects/holder.h"

namespace {

// The table can stand in for a node because it_Sentinel lies where a node keeps in_Next; it must
// remain the first field and stay NULL.
struct IdNode *headNode(struct IdTable *head) { return reinterpret_cast<struct IdNode *>(head); }
bool isHead(const struct IdNode *n) { return n->in_Next == nullptr; }

} // namespace

// The count must be a power of two, as 8 gives the mask 7 that selects buckets. Empty buckets
// point to the head and not to NULL, so walks need no special case.
void idh_Init(struct IdTable *head, struct IdNode **buckets, ULONG count) {
    head->it_Sentinel = nullptr;
    head->it_Mask = count - 1;
    head->it_Count = 0;
    head->it_Buckets = buckets;
    for (ULONG i = 0; i < count; ++i) buckets[i] = headNode(head);
}

// Equal keys are accepted, the newest first. A node's key must not change while it is in the
// table, because removal and stepping work out its bucket from it.
void idh_Insert(struct IdTable *head, struct IdNode *node) {
    struct IdNode **slot = &head->it_Buckets[node->in_Key & head->it_Mask];
    node->in_Next = *slot;
    *slot = node;
    head->it_Count++;
}

void idh_Remove(struct IdTable *head, struct IdNode *node) {
    // Walking the links and not the nodes lets the first node of a bucket be removed like any
    // other. A node that is not in the chain changes nothing.
    for (struct IdNode **link = &head->it_Buckets[node->in_Key & head->it_Mask]; !isHead(*link);
         link = &(*link)->in_Next) {
        if (*link == node) {
            *link = node->in_Next;
            // NULL marks the node as being in no table, which idh_Unlink tests, so a second unlink
            // does nothing.
            node->in_Next = nullptr;
            head->it_Count--;
            return;
        }
    }
}

// The table need not be known: following the chain to its end finds it. A node that was never
// inserted must have in_Next set to NULL.
void idh_Unlink(struct IdNode *node) {
    if (!node || !node->in_Next) return;   // in no table
    struct IdNode *n = node;
    while (!isHead(n)) n = n->in_Next;
    idh_Remove(reinterpret_cast<struct IdTable *>(n), node);
}

namespace {

struct IdNode *firstFrom(struct IdTable *head, ULONG bucket) {
    for (ULONG b = bucket; b <= head->it_Mask; ++b)
        if (!isHead(head->it_Buckets[b])) return head->it_Buckets[b];
    return nullptr;
}

} // namespace

struct IdNode *idh_First(struct IdTable *head) { return firstFrom(head, 0); }

// The node must still be in the table, so fetch the next one before removing it. At the end of a
// chain the search resumes one bucket on: key 13 with mask 7 is in bucket 5, so it goes on at 6.
struct IdNode *idh_Next(struct IdNode *node) {
    struct IdNode *next = node->in_Next;
    if (!isHead(next)) return next;
    auto *head = reinterpret_cast<struct IdTable *>(next);
    const ULONG bucket = node->in_Key & head->it_Mask;
    return bucket == head->it_Mask ? nullptr : firstFrom(head, bucket + 1);
}

// Nodes are relinked, not copied, so pointers to them stay valid: key 13 moves from bucket 5 of 8
// to bucket 13 of 16. The new array must not be the old one, as it is filled before the old chains
// are read. The old array is returned for the caller to release.
struct IdNode **idh_Rehash(struct IdTable *head, struct IdNode **buckets, ULONG count) {
    struct IdNode **old = head->it_Buckets;
    const ULONG oldCount = head->it_Mask + 1;
    for (ULONG i = 0; i < count; ++i) buckets[i] = headNode(head);
    for (ULONG b = 0; b < oldCount; ++b) {
        struct IdNode *n = old[b];
        while (!isHead(n)) {
            // The next pointer is read first because relinking the node overwrites it.
            struct IdNode *next = n->in_Next;
            struct IdNode **slot = &buckets[n->in_Key & (count - 1)];
            n->in_Next = *slot;
            *slot = n;
            n = next;
        }
    }
    head->it_Buckets = buckets;
    head->it_Mask = count - 1;
    return old;
}
