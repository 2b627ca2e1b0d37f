// Exec lists: head and tail sentinels overlap inside the List record.
#include "plat/exec.h"

#include <cstring>

extern "C" {

// Links nodes in place, without allocating or locking. The List's pointers double as two sentinel
// nodes: the one at lh_Head has a null ln_Pred, the one at lh_Tail a null ln_Succ, both being the
// shared lh_Tail field. Insertion and removal thus need no special case at the ends, but NewList
// must run before any other call.
void NewList(struct List *list) {
    list->lh_Head = reinterpret_cast<struct Node *>(&list->lh_Tail);
    list->lh_Tail = nullptr;
    list->lh_TailPred = reinterpret_cast<struct Node *>(&list->lh_Head);
}

void AddHead(struct List *list, struct Node *node) {
    node->ln_Succ = list->lh_Head;
    node->ln_Pred = reinterpret_cast<struct Node *>(&list->lh_Head);
    list->lh_Head->ln_Pred = node;
    list->lh_Head = node;
}

void AddTail(struct List *list, struct Node *node) {
    node->ln_Succ = reinterpret_cast<struct Node *>(&list->lh_Tail);
    node->ln_Pred = list->lh_TailPred;
    list->lh_TailPred->ln_Succ = node;
    list->lh_TailPred = node;
}

struct Node *RemHead(struct List *list) {
    struct Node *n = list->lh_Head;
    // In an empty list lh_Head is the tail sentinel, whose ln_Succ is null.
    if (!n->ln_Succ) return nullptr;
    Remove(n);
    return n;
}

struct Node *RemTail(struct List *list) {
    struct Node *n = list->lh_TailPred;
    if (!n->ln_Pred) return nullptr;
    Remove(n);
    return n;
}

// The node must be linked; its own pointers keep their old values.
void Remove(struct Node *node) {
    node->ln_Pred->ln_Succ = node->ln_Succ;
    node->ln_Succ->ln_Pred = node->ln_Pred;
}

void Insert(struct List *list, struct Node *node, struct Node *pred) {
    if (!pred) {
        AddHead(list, node);
        return;
    }
    if (!pred->ln_Succ) {   // the tail sentinel: add at the end
        AddTail(list, node);
        return;
    }
    node->ln_Succ = pred->ln_Succ;
    node->ln_Pred = pred;
    pred->ln_Succ->ln_Pred = node;
    pred->ln_Succ = node;
}

// Behind every node of the same or higher priority (FIFO among equals).
void Enqueue(struct List *list, struct Node *node) {
    // With priorities 5, 0, 0, a new 3 stops at the first 0 and goes behind the 5; a new 0 runs to
    // the tail sentinel and goes last.
    struct Node *n = list->lh_Head;
    while (n->ln_Succ && n->ln_Pri >= node->ln_Pri) n = n->ln_Succ;
    Insert(list, node, n->ln_Pred);
}

struct Node *FindName(struct List *list, CONST_STRPTR name) {
    if (!list || !name) return nullptr;
    // Unnamed nodes are skipped, and the first of several equal names wins.
    for (struct Node *n = list->lh_Head; n->ln_Succ; n = n->ln_Succ)
        if (n->ln_Name && std::strcmp(n->ln_Name, name) == 0) return n;
    return nullptr;
}

} // extern "C"
