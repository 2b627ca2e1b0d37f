// The object lists' edits: each keeps the object's own note of the list it is in, and moves the place count
// the member indexes go by.
#include "objects/docobject.h"
#include "objects/memberindex.h"

namespace {

struct Node *node(struct DocObject *o) { return reinterpret_cast<struct Node *>(&o->do_Link); }
struct List *list(struct MinList *l) { return reinterpret_cast<struct List *>(l); }

// a real node of a list, neither of its sentinels
bool member(const struct MinNode *n) { return n && n->mln_Succ && n->mln_Pred; }

} // namespace

extern "C" void dob_ListAddHead(struct MinList *l, struct DocObject *o) {
    AddHead(list(l), node(o));
    o->do_List = l;
    dob_PlaceChanged();
}

extern "C" void dob_ListAddTail(struct MinList *l, struct DocObject *o) {
    AddTail(list(l), node(o));
    o->do_List = l;
    dob_PlaceChanged();
}

extern "C" void dob_ListInsert(struct MinList *l, struct DocObject *o, struct MinNode *pred) {
    // after another object the list is that object's, whatever list the caller named
    struct MinList *in = l;
    if (member(pred)) {
        if (struct MinList *its = reinterpret_cast<struct DocObject *>(pred)->do_List) in = its;
    }
    Insert(list(l), node(o), reinterpret_cast<struct Node *>(pred));
    o->do_List = in;
    dob_PlaceChanged();
}

extern "C" void dob_ListRemove(struct DocObject *o) {
    Remove(node(o));
    o->do_List = nullptr;
    dob_PlaceChanged();
}

extern "C" struct DocObject *dob_ListRemHead(struct MinList *l) {
    struct MinNode *n = l->mlh_Head;
    if (!n->mln_Succ) return nullptr;
    auto *o = reinterpret_cast<struct DocObject *>(n);
    dob_ListRemove(o);
    return o;
}

extern "C" struct DocObject *dob_ListRemTail(struct MinList *l) {
    struct MinNode *n = l->mlh_TailPred;
    if (!n->mln_Pred) return nullptr;
    auto *o = reinterpret_cast<struct DocObject *>(n);
    dob_ListRemove(o);
    return o;
}
