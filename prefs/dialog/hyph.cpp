// The Hyphenation page: on or off, the memory it may use, and the method (only the algorithm is offered).
#include "pagekit.h"

#include "app/loctables.h"

#include "plat/stubs/qvshell.h"

using namespace pfk;

namespace {

// Slot 0 is a placeholder, so S_COUNT is 5 for four real objects. The numbers index both the
// template and the group's objects, so a new slot has to go before S_COUNT.
enum : WORD { S_HYPH = 1, S_MEMORY, S_METHOD, S_MAIN, S_COUNT };
// String numbers of the three labels. Each label stands just before its choices in the table: 0
// before 1 and 2, 3 before 4 and 5, 6 before 7.
enum : WORD { T_HYPH = 0, T_MEMORY = 3, T_METHOD = 6 };

struct HyphPageState {
    // Points into the document's preferences and is not owned by the page; pfd_HyphLeave is what
    // writes through it.
    struct HyPrefs *hyph;
    LabelList lists[3];
};

const struct TemplateEntry *hyphTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec spec;
    static const WORD kMain[] = {S_HYPH, S_MEMORY, S_METHOD, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_HYPH], OBJK_CYCLE, 0, 0, T_HYPH);
        Entry(e[S_MEMORY], OBJK_CYCLE, 0, 0, T_MEMORY);
        Entry(e[S_METHOD], OBJK_CYCLE, 0, 0, T_METHOD);
        Group(e[S_MAIN], spec, OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// Before a cycle is made, this supplies its labels and start value. The value goes through
// Offered, so a stored method of 1 becomes 0 because that list has one entry.
IPTR pfd_HyphObjects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<HyphPageState *>(hook->h_Data);
    if (!st) return 0;
    // a cycle given its labels after it was made starts at its first entry
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Labels) SetObjectValue(m->ihm_Object, m->ihm_Value);
    if (m->ihm_Event != ITEMEV_BEFORE) return 0;
    const struct HyPrefs &h = *st->hyph;
    switch (m->ihm_Slot) {
    case S_HYPH: m->ihm_Labels = &st->lists[0].list; m->ihm_Value = Offered(st->lists[0], h.hy_On); break;
    case S_MEMORY: m->ihm_Labels = &st->lists[1].list; m->ihm_Value = Offered(st->lists[1], h.hy_Memory); break;
    case S_METHOD: m->ihm_Labels = &st->lists[2].list; m->ihm_Value = Offered(st->lists[2], h.hy_Method); break;
    default: break;
    }
    return 0;
}

// The page's edits reach the preferences here, not while a cycle is turned. A missing object reads
// as 0, Value's fallback.
WORD pfd_HyphLeave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<HyphPageState *>(page->tp_HookData);
    if (!st || !g) return 0;
    st->hyph->hy_On = WORD(Value(g, S_HYPH));
    st->hyph->hy_Memory = WORD(Value(g, S_MEMORY));
    st->hyph->hy_Method = UBYTE(Value(g, S_METHOD));
    return 0;
}

// The label lists are released before the page is ended, because their headers lie inside the
// page's state.
void pfd_HyphFree(struct TabPage *page) {
    auto *st = static_cast<HyphPageState *>(page->tp_HookData);
    if (st) {
        for (LabelList &l : st->lists) FreeLabels(l);
    }
    pfd_EndPage(page);
}

} // namespace

ULONG pfd_HyphInit(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    if (!ad) return 0;
    auto *st = static_cast<HyphPageState *>(pfd_AllocState(page, sizeof(HyphPageState)));
    if (!st) return 0;
    st->hyph = &ad->ad_Prefs.dp_HyPrefs;
    // First string and count for each list, in the order of the cases in pfd_HyphObjects. They
    // must follow the T_ numbers: {4, 2} means strings 4 and 5, behind label 3.
    static const WORD kLists[3][2] = {{1, 2}, {4, 2}, {7, 1}};
    for (int i = 0; i < 3; i++)
        if (!MakeLabels(st->lists[i], PrefsHyphStrings, kLists[i][0], kLists[i][1])) {
            // Lists made before the failing one are released here; FreeLabels passes over a list
            // whose made flag is false.
            for (LabelList &l : st->lists) FreeLabels(l);
            pfd_FreeState(page, st);
            return 0;
        }
    page->tp_End = pfd_HyphFree;
    page->tp_Leave = pfd_HyphLeave;
    InstallItemHook(page, pfd_HyphObjects, st);
    page->tp_Template = hyphTemplate();
    page->tp_Count = S_COUNT;
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = PrefsHyphStrings;
    return 1;
}
