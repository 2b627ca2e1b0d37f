/*
 * Fills the template entries from which the format dialogs add their objects: entry runs first
 * because it clears the whole record, then texts or members points it at a LayoutSpec the caller
 * owns.
 */
#include "dlgkit.h"

#include <cstring>

namespace stydlg {

IPTR quiet(struct RequesterObject *, IPTR, IPTR, IPTR) { return 0; }

void entry(struct TemplateEntry &e, UWORD kind, UWORD form, UWORD count, WORD label, ObjectHookFunc hook) {
    std::memset(&e, 0, sizeof e);
    e.te_Kind = kind;
    e.te_W1 = form;
    e.te_W2 = count;
    e.te_W3 = label;
    e.te_W4 = -1;
    e.te_W6 = -1;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
    e.te_Hook = hook;
}

void texts(struct TemplateEntry &e, struct LayoutSpec &s, WORD first, WORD count) {
    std::memset(&s, 0, sizeof s);
    s.ls_A = count;
    s.ls_B = first;
    s.ls_Flags = LSF_TEXTS;
    e.te_Spec = &s;
}

// The spec stores the list's address, not a copy; without LS_END the count runs past the array.
void members(struct TemplateEntry &e, struct LayoutSpec &s, const WORD *list) {
    std::memset(&s, 0, sizeof s);
    s.ls_Flags = LSF_MEMBERS;
    WORD n = 0;
    while (list[n] != LS_END) n++;
    s.ls_MemberCount = UWORD(n);
    s.ls_Members = list;
    e.te_Spec = &s;
}

} // namespace stydlg
