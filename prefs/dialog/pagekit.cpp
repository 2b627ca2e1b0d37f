// What the Preferences pages share.
#include "pagekit.h"

#include "gui/modal.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace pfk {

IPTR Quiet(struct RequesterObject *, IPTR, IPTR, IPTR) { return 0; }

// Fills slot 0, which lets the real slots count from 1, as the pages' tp_First says.
void Placeholder(struct TemplateEntry &e) {
    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_PLACEHOLDER;
}

// Clears the whole entry first, so callers set special fields, specs included, after this call.
// The fields set to -1 here are those for which 0 would not mean "not given".
void Entry(struct TemplateEntry &e, UWORD kind, UWORD form, UWORD count, WORD label, ObjectHookFunc hook) {
    std::memset(&e, 0, sizeof e);
    e.te_Kind = kind;
    e.te_W1 = form;
    e.te_W2 = count;
    e.te_W3 = label;
    e.te_W4 = -1;
    e.te_W6 = -1;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
    e.te_Hook = hook ? hook : Quiet;
}

void Texts(struct TemplateEntry &e, struct LayoutSpec &spec, WORD first, WORD count) {
    std::memset(&spec, 0, sizeof spec);
    spec.ls_A = count;
    spec.ls_B = first;
    spec.ls_Flags = LSF_TEXTS;   // the texts are these, also when the first is string 0
    e.te_Spec = &spec;
}

// The member array is kept by pointer, not copied, so it must outlive the template; callers use
// static arrays. It must end with LS_END, which is not counted: {1, 2, 3, LS_END} gives 3.
void Group(struct TemplateEntry &e, struct LayoutSpec &spec, UWORD kind, UWORD form, WORD label, const WORD *members) {
    Entry(e, kind, form, 1, label);
    std::memset(&spec, 0, sizeof spec);
    spec.ls_Flags = LSF_MEMBERS;
    WORD n = 0;
    while (members[n] != LS_END) n++;
    spec.ls_MemberCount = UWORD(n);
    spec.ls_Members = members;
    e.te_Spec = &spec;
}

struct CTAppData *DocOf(struct TabPage *page) {
    return page && page->tp_Owner ? static_cast<struct CTAppData *>(page->tp_Owner->wc_Data) : nullptr;
}

// Null for a missing group or a slot outside it, so callers test the result instead of the range.
struct RequesterObject *Object(struct ObjectGroup *group, WORD slot) {
    if (!group || slot < 0 || slot >= group->og_Count) return nullptr;
    return group->og_Objects[slot];
}

struct RequesterObject *Object(struct RequesterObject *sibling, WORD slot) {
    return sibling ? Object(sibling->ro_Group, slot) : nullptr;
}

void Ghost(struct RequesterObject *object, bool ghosted) {
    if (!object) return;
    if (ghosted) DisableObject(object);
    else EnableObject(object);
}

bool AllMade(const struct ItemHookMsg *m, const struct TabPage *page) {
    if (m->ihm_Event == ITEMEV_ALLMADE) return true;
    return m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == page->tp_Main;
}

void InstallItemHook(struct TabPage *page, HOOKFUNC hook, APTR state) {
    page->tp_HookEntry = hook;
    page->tp_HookData = state;
}

bool MakeLabels(struct LabelList &l, CONST_STRPTR const *table, WORD first, WORD count) {
    l.made = com_InitPUTxtArray(&l.list, count, table, reinterpret_cast<CONST_STRPTR>("T"), first) != 0;
    return l.made;
}

// Clearing the flag makes a second call do nothing.
void FreeLabels(struct LabelList &l) {
    if (l.made) FreeNodeList(&l.list);
    l.made = false;
}

// Counts the real nodes, stopping at the list's end marker, whose ln_Succ is null. With two
// entries, 0 and 1 pass, while -1 and 2 give 0. A list that was not made also gives 0.
LONG Offered(const struct LabelList &l, LONG index) {
    LONG n = 0;
    if (l.made)
        for (struct Node *node = l.list.lh_Head; node && node->ln_Succ; node = node->ln_Succ) n++;
    return index >= 0 && index < n ? index : 0;
}

LONG Value(struct ObjectGroup *group, WORD slot, LONG fallback) {
    struct RequesterObject *o = Object(group, slot);
    return o ? o->ro_Value : fallback;
}

// Each box is one bit of the object's value: with value 5, boxes 0 and 2 are on and box 1 is off.
bool Box(struct ObjectGroup *group, WORD slot, WORD box) { return (Value(group, slot) >> box) & 1; }

struct List *AsList(struct PrefList *l) { return reinterpret_cast<struct List *>(&l->pl_List); }

// Counts row down while walking, so a row past the last node ends in null just as a negative one
// does.
struct Node *NodeAt(struct List *list, LONG row) {
    if (row < 0) return nullptr;
    for (struct Node *n = list->lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        if (row-- == 0) return n;
    return nullptr;
}

} // namespace pfk
