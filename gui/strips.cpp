// Strip sets: the default set, freeing, comparing, copying and handing over the node list.
#include "gui/strips.h"
#include "prefs/prefs.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

struct Entry {
    UWORD command;   // 0: a spacing mark after the button before it
    LONG icon;
};
// makeStrip skips a mark before it reads the icon, so -1 is just a filler. Marks add no button:
// kStrip1 has 25 entries, four of them marks, and yields 21 buttons.
constexpr Entry kSpace = {0, -1};

const Entry kStrip1[] = {{1, 0},    {2, 1},     {3, 2},     {9, 3},     {11, 24},   kSpace,
                         {15, 4},   {16, 5},    {17, 6},    {18, 7},    kSpace,     {217, 8},
                         {218, 9},  {219, 10},  {220, 11},  kSpace,     {23, 109},  {22, 110},
                         {39, 111}, kSpace,     {31, 15},   {33, 97},   {232, 105}, {235, 103},
                         {222, 32}};
const Entry kStrip2[] = {{1, 51}, {2, 52}, {3, 56}, {9, 53}, {15, 61}, {16, 40}, {17, 59}, {18, 42}, {12, 54}};

struct Row {
    const Entry *entries;
    size_t count;
};
const Row kDefaults[BST_MAXSTRIPS] = {{kStrip1, sizeof kStrip1 / sizeof *kStrip1},
                                      {kStrip2, sizeof kStrip2 / sizeof *kStrip2}};

struct List *asList(struct MinList *l) { return reinterpret_cast<struct List *>(l); }

// An initialised empty list has its head pointing at the list's own tail field, which reads as a
// node with a null ln_Succ. That end marker must not be taken for a strip, so it gives null, as
// does a null head.
struct Node *first(const struct MinList *l) {
    auto *n = reinterpret_cast<struct Node *>(l->mlh_Head);
    return n && n->ln_Succ ? n : nullptr;
}
struct Node *next(struct Node *n) { return n->ln_Succ && n->ln_Succ->ln_Succ ? n->ln_Succ : nullptr; }

struct ButtonStrip *strip(struct Node *n) { return reinterpret_cast<struct ButtonStrip *>(n->ln_Name); }

// The buttons of one strip node, then the node.
void freeStrip(struct Node *n) {
    struct ButtonStrip *s = strip(n);
    FreeNodeList(asList(&s->bs_Buttons.pl_List));
    s->bs_Buttons.pl_Count = 0;
    FreeNode(n);
}

// A strip node with the row's buttons, or NULL (nothing left allocated) when memory runs out.
struct Node *makeStrip(const Row &row, ULONG id) {
    struct Node *n = AllocNode(sizeof(struct ButtonStrip));
    if (!n) return nullptr;
    struct ButtonStrip *s = strip(n);
    // The button list must be a valid empty list before the first button is allocated, since
    // freeStrip walks it when that allocation fails.
    prf_InitPrefList(&s->bs_Buttons);
    struct StripButton *last = nullptr;
    for (size_t i = 0; i < row.count; i++) {
        const Entry &e = row.entries[i];
        if (e.command == 0) {
            // In kStrip1 the mark after {11, 24} sets the flag on the button for command 11. A
            // mark with no button before it is dropped.
            if (last) last->sb_Flags |= SBF_SPACEAFTER;
            continue;
        }
        struct Node *b = AllocNode(SB_MENUBUTTONSIZE);
        if (!b) {
            freeStrip(n);
            return nullptr;
        }
        last = reinterpret_cast<struct StripButton *>(b->ln_Name);
        last->sb_Icon = e.icon;
        last->sb_Flags = 0;
        last->sb_Action.ua_Kind = UA_MENU;
        last->sb_Action.ua_Command = e.command;
        AddTail(asList(&s->bs_Buttons.pl_List), b);
        s->bs_Buttons.pl_Count++;
    }
    s->bs_Reserved = 0;
    s->bs_Id = id;
    std::snprintf(s->bs_Name, sizeof s->bs_Name, "Button Strip %lu", static_cast<unsigned long>(id));
    return n;
}

} // namespace

// It is all or nothing: if one strip can't be built, those already added are freed and the set is
// left empty. Nothing is returned, so pl_Count tells the caller which it was.
void bst_DefaultStrips(ButtonStripSet *set) {
    bst_FreeStrips(set);   // a set read before is replaced, not leaked
    for (ULONG j = 1; j <= BST_MAXSTRIPS; j++) {
        struct Node *n = makeStrip(kDefaults[j - 1], j);
        if (!n) {
            bst_FreeStrips(set);
            return;
        }
        AddTail(asList(&set->pl_List), n);
        set->pl_Count++;
    }
}

void bst_FreeStrips(ButtonStripSet *set) {
    if (set->pl_List.mlh_Head) {   // a cleared set was never initialised and holds nothing
        for (struct Node *n = first(&set->pl_List); n;) {
            struct Node *following = next(n);
            freeStrip(n);
            n = following;
        }
    }
    prf_InitPrefList(set);
}

// Order counts, and strips are matched on their button lists alone, so a different bs_Id or
// bs_Name doesn't make two sets unequal.
UWORD bst_StripsEqual(const ButtonStripSet *a, const ButtonStripSet *b) {
    if (a->pl_Count != b->pl_Count) return 0;
    struct Node *x = a->pl_List.mlh_Head ? first(&a->pl_List) : nullptr;
    struct Node *y = b->pl_List.mlh_Head ? first(&b->pl_List) : nullptr;
    for (; x && y; x = next(x), y = next(y))
        if (!prf_IsEqualListHdrs(&strip(x)->bs_Buttons, &strip(y)->bs_Buttons)) return 0;
    return x == nullptr && y == nullptr ? 1 : 0;
}

// src and dst must be different sets, as dst is emptied before src is read. The result is 0 on
// success, else the code from prf_CopyListHdrs.
UWORD bst_CopyStrips(const ButtonStripSet *src, ButtonStripSet *dst) {
    bst_FreeStrips(dst);
    if (WORD r = prf_CopyListHdrs(src, dst)) return UWORD(r);
    // the copied payloads still point at the source's buttons
    for (struct Node *d = first(&dst->pl_List); d; d = next(d)) prf_InitPrefList(&strip(d)->bs_Buttons);
    struct Node *s = src->pl_List.mlh_Head ? first(&src->pl_List) : nullptr;
    for (struct Node *d = first(&dst->pl_List); s && d; s = next(s), d = next(d)) {
        if (WORD r = prf_CopyListHdrs(&strip(s)->bs_Buttons, &strip(d)->bs_Buttons)) {
            // Each copied strip was given an empty button list before this loop, so freeing after
            // a failure halfway frees just the buttons copied into dst and leaves the source's
            // alone.
            bst_FreeStrips(dst);
            return UWORD(r);
        }
    }
    return 0;
}

void bst_MoveList(struct MinList *dst, struct MinList *src) {
    dst->mlh_Head = reinterpret_cast<struct MinNode *>(&dst->mlh_Tail);
    dst->mlh_Tail = nullptr;
    dst->mlh_TailPred = reinterpret_cast<struct MinNode *>(&dst->mlh_Head);
    if (!src->mlh_Head || !src->mlh_Head->mln_Succ) return;
    dst->mlh_Head = src->mlh_Head;
    dst->mlh_TailPred = src->mlh_TailPred;
    // The end nodes still point into src's header, so both are relinked to dst. src itself is not
    // reset, so the nodes must be reached through dst from here on.
    dst->mlh_Head->mln_Pred = reinterpret_cast<struct MinNode *>(&dst->mlh_Head);
    dst->mlh_TailPred->mln_Succ = reinterpret_cast<struct MinNode *>(&dst->mlh_Tail);
}
