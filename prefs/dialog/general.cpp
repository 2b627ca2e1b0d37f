// The General page: the document's number, date and time formats, the tab interval, the options and
// Auto-Save.
#include "pagekit.h"

#include "app/loctables.h"
#include "gui/measure.h"
#include "gui/modal.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <initializer_list>

using namespace pfk;

namespace {

// slots
enum : WORD {
    S_DECIMAL = 1, S_DATEFORMAT, S_DATEORDER, S_TIMEFORMAT, S_TABS, S_FORMATTING, S_OPTIONS, S_EVERY, S_WARN,
    S_AUTOSAVE, S_MAIN, S_COUNT
};
// strings of the section
enum : WORD {
    T_DECIMAL = 0, T_DATEFORMAT = 1, T_DATEORDER = 4, T_TIMEFORMAT = 10, T_TABS = 14, T_FORMATTING = 17,
    T_OPTIONS = 18, T_EVERY = 19, T_WARN = 20, T_AUTOSAVE = 21, T_BOXES = 24
};
// the six label lists: first string and count
const WORD kLists[6][2] = {{2, 2}, {5, 5}, {11, 3}, {15, 2}, {22, 2}, {31, 6}};
// The preferences store the interval itself, while the cycle works with its place here: 300 is
// entry 2. The order must match the six label strings that start at 31.
const WORD kIntervals[6] = {60, 180, 300, 600, 1500, 1800};

// doc points at the document's live preferences, which the page writes only when it is left. The
// label lists own memory of their own and have to be freed before the state.
struct GeneralPageState {
    LabelList lists[6];
    struct DocPrefs *doc;
    struct CTAppData *ad;
};

// Declared ahead because the template refers to it.
IPTR gnprf_DoOptions(struct RequesterObject *object, IPTR a, IPTR b, IPTR c);

// Built once and shared by all General pages. The cycles have no labels here; gnprf_InitHook
// supplies them from the page's own state.
const struct TemplateEntry *generalTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[3];
    static const WORD kFrame[] = {S_EVERY, S_WARN, LS_END};
    static const WORD kMain[] = {S_DECIMAL, S_DATEFORMAT, S_DATEORDER, S_TIMEFORMAT, S_TABS, S_FORMATTING, S_OPTIONS,
                                 S_AUTOSAVE, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_DECIMAL], OBJK_CYCLE, 0, 0, T_DECIMAL);
        Entry(e[S_DATEFORMAT], OBJK_CYCLE, 0, 0, T_DATEFORMAT);
        Entry(e[S_DATEORDER], OBJK_CYCLE, 0, 0, T_DATEORDER);
        Entry(e[S_TIMEFORMAT], OBJK_CYCLE, 0, 0, T_TIMEFORMAT);
        Entry(e[S_TABS], OBJK_FIELDS, 5, 1, T_TABS);
        e[S_TABS].te_W4 = 10;
        e[S_TABS].te_W6 = 12;
        Entry(e[S_FORMATTING], OBJK_CYCLE, 0, 0, T_FORMATTING, gnprf_DoOptions);
        Entry(e[S_OPTIONS], OBJK_CHECK, 1, 4, T_OPTIONS, gnprf_DoOptions);
        Texts(e[S_OPTIONS], specs[0], T_BOXES, 4);
        Entry(e[S_EVERY], OBJK_CYCLE, 0, 0, T_EVERY);
        Entry(e[S_WARN], OBJK_CHECK, 1, 1, TEL_NONE);
        Texts(e[S_WARN], specs[1], T_WARN, 1);
        Group(e[S_AUTOSAVE], specs[2], OBJK_FRAME, 1, T_AUTOSAVE, kFrame);
        static struct LayoutSpec mainSpec;
        Group(e[S_MAIN], mainSpec, OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

void ghostDateTime(struct ObjectGroup *g, bool ghosted) {
    for (WORD s : {S_DATEFORMAT, S_DATEORDER, S_TIMEFORMAT}) Ghost(Object(g, s), ghosted);
}

void ghostAutoSave(struct ObjectGroup *g, bool ghosted) {
    for (WORD s : {S_AUTOSAVE, S_EVERY, S_WARN}) Ghost(Object(g, s), ghosted);
}

// Every's entry for an interval (an interval not offered shows the first)
LONG intervalIndex(WORD seconds) {
    for (LONG i = 0; i < 6; i++)
        if (kIntervals[i] == seconds) return i;
    return 0;
}

// Reached through gui_LimitsHook, which gnprf_InitHook sets on the requester. It ignores which
// field is asking, as the page has just one amount field, and fills all four results.
void gnprf_TabLimits(struct RequesterObject *, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = MU_INCH;   // any unit: the window's is used
    *comma = 0;        // the window's decimal mark
    *minimum = 90;
    *maximum = 0;
}

// Called before and after each object is made. The first call supplies labels and starting values
// from the preferences; the later ones set what needs a finished object, and the last does the
// work that needs the whole page.
IPTR gnprf_InitHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<GeneralPageState *>(hook->h_Data);
    if (!st) return 0;
    const struct DocPrefs &d = *st->doc;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        switch (m->ihm_Slot) {
        case S_DECIMAL: m->ihm_Labels = &st->lists[0].list; m->ihm_Value = Offered(st->lists[0], d.dp_Decimal); break;
        case S_DATEFORMAT: m->ihm_Labels = &st->lists[1].list; m->ihm_Value = Offered(st->lists[1], d.dp_DateFormat); break;
        case S_DATEORDER: m->ihm_Labels = &st->lists[2].list; m->ihm_Value = Offered(st->lists[2], d.dp_DateOrder); break;
        case S_TIMEFORMAT: m->ihm_Labels = &st->lists[3].list; m->ihm_Value = Offered(st->lists[3], d.dp_TimeFormat); break;
        // A stored 2 is entry 0 and anything else entry 1. gnprf_LeavePage turns this round, so a
        // value other than 2 comes back as 0.
        case S_FORMATTING: m->ihm_Labels = &st->lists[4].list; m->ihm_Value = Offered(st->lists[4], d.dp_Formatting == 2 ? 0 : 1); break;
        case S_OPTIONS: {
            // Packs the options in the order of the boxes, one bit each: drag and drop with
            // Auto-Save gives 1 + 8 = 9. gnprf_LeavePage reads the boxes by the same numbers, so
            // both must change together.
            const UWORD o = d.dp_Options;
            m->ihm_Value = ((o & DOCOPT_DRAGDROP) ? 1 : 0) | ((o & DOCOPT_SPELLTYPE) ? 2 : 0) |
                           ((o & DOCOPT_ANTIALIAS) ? 4 : 0) | ((o & DOCOPT_AUTOSAVE) ? 8 : 0);
            break;
        }
        case S_EVERY: m->ihm_Labels = &st->lists[5].list; m->ihm_Value = Offered(st->lists[5], intervalIndex(d.dp_AutoSave)); break;
        // The box has the opposite sense of the field: ticked means dp_NoWarn is 0.
        case S_WARN: m->ihm_Value = d.dp_NoWarn == 0 ? 1 : 0; break;
        default: break;
        }
        return 0;
    }
    // a cycle given its labels after it was made starts at its first entry
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Labels) SetObjectValue(m->ihm_Object, m->ihm_Value);
    // The cast to UWORD comes first so that the 16-bit interval is widened with zeros and not with
    // its sign.
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_TABS)
        com_initStrObjValue(m->ihm_Object, 0, ISV_MEASURE, ULONG(UWORD(d.dp_TabInterval)));
    struct TabbedPages *tp = tpg_OfRequester(m->ihm_Requester);
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    // Ghosting reaches objects in several slots, so it must wait until the last one is made.
    if (!page || !AllMade(m, page)) return 0;
    struct WinContext *req = m->ihm_Requester;
    req->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(gnprf_TabLimits);
    // The same function checks the field here and reads it in gnprf_ReadTabs, so both apply one
    // rule for a valid amount.
    req->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(com_EditAmtStr);
    ghostDateTime(page->tp_Group, d.dp_Formatting == 2);
    ghostAutoSave(page->tp_Group, !(d.dp_Options & DOCOPT_AUTOSAVE));
    return 0;
}

// For the option boxes a is the box and b its new state; for the formatting cycle a is the chosen
// entry. Only the ghosting changes here, and the preferences stay as they are until the page is
// left.
IPTR gnprf_DoOptions(struct RequesterObject *object, IPTR a, IPTR b, IPTR) {
    if (!object) return IPTR(-2);
    if (object->ro_Id == OBJECT_ID(S_OPTIONS)) {
        // Box 3 is Auto-Save; the other three boxes have no controls that depend on them.
        if (a == 3) ghostAutoSave(object->ro_Group, b == 0);
    } else if (object->ro_Id == OBJECT_ID(S_FORMATTING)) {
        // Entry 0 is the stored value 2, the same case that gnprf_InitHook ghosts when the page
        // opens.
        ghostDateTime(object->ro_Group, a == 0);
    }
    return IPTR(-2);
}

// 1 and the tab interval when the field holds a valid amount; else the field's error was shown.
bool gnprf_ReadTabs(struct ObjectGroup *g, WORD *value) {
    // A missing field counts as invalid too, and value is then left alone.
    struct RequesterObject *o = Object(g, S_TABS);
    return o && com_EditAmtStr(o, 0, value) != 0;
}

// Copies the controls into the document's preferences and returns 0. It returns 1 when the tab
// interval is not valid, and 0 without storing anything when there is no state or group.
WORD gnprf_LeavePage(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<GeneralPageState *>(page->tp_HookData);
    if (!st || !g) return 0;
    WORD tabs = 0;
    // The one step that can fail comes first, so a bad amount leaves all the preferences unchanged
    // instead of half written.
    if (!gnprf_ReadTabs(g, &tabs)) return 1;
    struct DocPrefs &d = *st->doc;
    d.dp_TabInterval = tabs;
    d.dp_Formatting = Value(g, S_FORMATTING) == 1 ? 0 : 2;
    d.dp_Decimal = WORD(Value(g, S_DECIMAL));
    d.dp_DateFormat = WORD(Value(g, S_DATEFORMAT));
    d.dp_DateOrder = WORD(Value(g, S_DATEORDER));
    d.dp_TimeFormat = WORD(Value(g, S_TIMEFORMAT));
    // rebuilt from nothing; the standard file requester is always used
    UWORD o = DOCOPT_SYSFREQ;
    if (Box(g, S_OPTIONS, 0)) o |= DOCOPT_DRAGDROP;
    if (Box(g, S_OPTIONS, 1)) o |= DOCOPT_SPELLTYPE;
    if (Box(g, S_OPTIONS, 2)) o |= DOCOPT_ANTIALIAS;
    // With Auto-Save off, the stored interval and warning choice are kept, so they are there again
    // when it is switched back on.
    if (Box(g, S_OPTIONS, 3)) {
        o |= DOCOPT_AUTOSAVE;
        const LONG every = Value(g, S_EVERY);
        // A value outside the six entries falls back to the first, 60, and never indexes past the
        // table.
        d.dp_AutoSave = kIntervals[every >= 0 && every < 6 ? every : 0];
        ULONG secs = 0, micros = 0;
        CurrentTime(&secs, &micros);
        // Set each time the page is left with Auto-Save ticked, even if it was on before.
        if (st->ad) st->ad->ad_FirstChangeTime = secs;
        d.dp_NoWarn = Box(g, S_WARN, 0) ? 0 : 1;
    }
    d.dp_Options = o;
    return 0;
}

// The lists lie inside the state, so their labels must go before pfd_EndPage frees it.
void gnprf_Free(struct TabPage *page) {
    rt_Debug("[REQ] %s\n", "gnprf_Free");
    auto *st = static_cast<GeneralPageState *>(page->tp_HookData);
    if (st) {
        for (LabelList &l : st->lists) FreeLabels(l);
    }
    pfd_EndPage(page);
}

} // namespace

// Returns 0 on failure with nothing left allocated. tp_End is set only after all the lists are
// made, so gnprf_Free never runs for a page that failed here.
ULONG gnprf_InitPage(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    if (!ad) return 0;
    auto *st = static_cast<GeneralPageState *>(pfd_AllocState(page, sizeof(GeneralPageState)));
    if (!st) return 0;
    st->doc = &ad->ad_Prefs.dp_DocPrefs;
    st->ad = ad;
    for (int i = 0; i < 6; i++)
        if (!MakeLabels(st->lists[i], PrefsGeneralStrings, kLists[i][0], kLists[i][1])) {
            // If the third list fails, the first two hold labels and the last three are still zero
            // from pfd_AllocState. Freeing all six therefore covers a failure at any point.
            for (LabelList &l : st->lists) FreeLabels(l);
            pfd_FreeState(page, st);
            return 0;
        }
    page->tp_End = gnprf_Free;
    page->tp_Leave = gnprf_LeavePage;
    InstallItemHook(page, gnprf_InitHook, st);
    page->tp_Template = generalTemplate();
    page->tp_Count = S_COUNT;
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = PrefsGeneralStrings;
    return 1;
}
