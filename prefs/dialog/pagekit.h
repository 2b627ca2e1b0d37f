// What the Preferences pages share: template entries, the item-hook frame, label lists, ghosting.
#pragma once

#include "prefs/dialog.h"

#include "app/window.h"
#include "gui/tabpages.h"

#include "plat/qvshell.h"

namespace pfk {

// A preferences list as an exec list, and the node at a row of it (null outside the list).
struct List *AsList(struct PrefList *l);
struct Node *NodeAt(struct List *list, LONG row);
inline struct Node *NodeAt(struct PrefList *l, LONG row) { return NodeAt(AsList(l), row); }

// An object hook that only keeps the change: objects without one would reach the dialog's button hook.
IPTR Quiet(struct RequesterObject *object, IPTR a, IPTR b, IPTR c);

void Placeholder(struct TemplateEntry &e);
// kind, form (W1), elements (W2), own label (string of section "T", TEL_NONE none), hook (Quiet when NULL)
void Entry(struct TemplateEntry &e, UWORD kind, UWORD form, UWORD count, WORD label, ObjectHookFunc hook = nullptr);
// The element texts: count strings of the section from first on (first > 0).
void Texts(struct TemplateEntry &e, struct LayoutSpec &spec, WORD first, WORD count);
// A frame or grid over member slots (the list ends with LS_END).
void Group(struct TemplateEntry &e, struct LayoutSpec &spec, UWORD kind, UWORD form, WORD label, const WORD *members);

struct CTAppData *DocOf(struct TabPage *page);
struct RequesterObject *Object(struct ObjectGroup *group, WORD slot);
struct RequesterObject *Object(struct RequesterObject *sibling, WORD slot);   // of the same group
void Ghost(struct RequesterObject *object, bool ghosted);
// The last of the objects is made: the page's objects all exist (the tabbed form sends no event 0).
bool AllMade(const struct ItemHookMsg *m, const struct TabPage *page);
void InstallItemHook(struct TabPage *page, HOOKFUNC hook, APTR state);

// Label lists of the section, made with com_InitPUTxtArray; false (all freed) when memory runs out.
struct LabelList {
    struct List list;
    bool made;
};
bool MakeLabels(struct LabelList &l, CONST_STRPTR const *table, WORD first, WORD count);
void FreeLabels(struct LabelList &l);
// A stored index the list offers, else its first entry.
LONG Offered(const struct LabelList &l, LONG index);

LONG Value(struct ObjectGroup *group, WORD slot, LONG fallback = 0);
bool Box(struct ObjectGroup *group, WORD slot, WORD box);   // a check box of the object is on

} // namespace pfk
