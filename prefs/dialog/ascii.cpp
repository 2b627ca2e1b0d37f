// The ASCII page: how plain text files become paragraphs and how paragraphs are written as plain text.
#include "pagekit.h"

#include "app/loctables.h"

using namespace pfk;

namespace {

// Shows four flags of the document's AsciiPrefs as two groups of two check boxes. pfd_AsciiInit
// gives the page its template, labels and callbacks. pfd_AsciiObjects supplies each group's
// starting value before the object is made, and pfd_AsciiLeave writes the boxes back. In both
// directions bit 0 stands for the new-line flag and bit 1 for the blank-line flag.
enum : WORD { S_INPUT = 1, S_OUTPUT, S_MAIN, S_COUNT };
enum : WORD { T_INPUT = 0, T_INBOXES = 1, T_OUTPUT = 3, T_OUTBOXES = 4 };

const struct TemplateEntry *asciiTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[3];
    static const WORD kMain[] = {S_INPUT, S_OUTPUT, LS_END};
    // The initialiser of a static runs once, so later calls return the entries already filled.
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_INPUT], OBJK_CHECK, 1, 2, T_INPUT);
        Texts(e[S_INPUT], specs[0], T_INBOXES, 2);
        e[S_INPUT].te_W5 = TEF_FRAMED;
        Entry(e[S_OUTPUT], OBJK_CHECK, 1, 2, T_OUTPUT);
        Texts(e[S_OUTPUT], specs[1], T_OUTBOXES, 2);
        e[S_OUTPUT].te_W5 = TEF_FRAMED;
        Group(e[S_MAIN], specs[2], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

IPTR pfd_AsciiObjects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *a = static_cast<struct AsciiPrefs *>(hook->h_Data);
    if (!a || m->ihm_Event != ITEMEV_BEFORE) return 0;
    // With both flags set the value is 3, with the blank-line flag alone 2.
    if (m->ihm_Slot == S_INPUT) m->ihm_Value = (a->ap_NewLinePara ? 1 : 0) | (a->ap_BlankLinePara ? 2 : 0);
    else if (m->ihm_Slot == S_OUTPUT) m->ihm_Value = (a->ap_NewLineOut ? 1 : 0) | (a->ap_BlankLineOut ? 2 : 0);
    return 0;
}

WORD pfd_AsciiLeave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *a = static_cast<struct AsciiPrefs *>(page->tp_HookData);
    if (!a || !g) return 0;
    const LONG in = Value(g, S_INPUT), out = Value(g, S_OUTPUT);
    a->ap_NewLinePara = WORD(in & 1);
    // A set blank-line flag is stored as 2, not 1; pfd_AsciiObjects tests for non-zero, so both
    // read back the same.
    a->ap_BlankLinePara = WORD(in & 2);
    a->ap_NewLineOut = WORD(out & 1);
    a->ap_BlankLineOut = WORD(out & 2);
    return 0;
}

void pfd_AsciiFree(struct TabPage *page) {
    // The pointer leads into the document's preferences, so it is dropped and not freed.
    page->tp_HookData = nullptr;
    page->tp_End = nullptr;
}

} // namespace

// The page's state is the document's record itself.
ULONG pfd_AsciiInit(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    if (!ad) return 0;
    page->tp_End = pfd_AsciiFree;
    page->tp_Leave = pfd_AsciiLeave;
    InstallItemHook(page, pfd_AsciiObjects, &ad->ad_Prefs.dp_AsciiPrefs);
    page->tp_Template = asciiTemplate();
    page->tp_Count = S_COUNT;
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = PrefsAsciiStrings;
    return 1;
}
