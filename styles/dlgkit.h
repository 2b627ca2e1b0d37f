// What the format dialogs share: their template entries and the hook of an object that only keeps its change.
#pragma once

#include "plat/qvshell.h"

namespace stydlg {

// An object hook that only keeps the change: objects without one would reach the dialog's button hook.
IPTR quiet(struct RequesterObject *object, IPTR a, IPTR b, IPTR c);
// kind, form (W1), elements (W2), own label, hook
void entry(struct TemplateEntry &e, UWORD kind, UWORD form, UWORD count, WORD label, ObjectHookFunc hook = quiet);
// The element texts: count strings of the section from first on.
void texts(struct TemplateEntry &e, struct LayoutSpec &s, WORD first, WORD count);
// A frame or grid over member slots (the list ends with LS_END).
void members(struct TemplateEntry &e, struct LayoutSpec &s, const WORD *list);

} // namespace stydlg
