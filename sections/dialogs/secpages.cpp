// The section settings dialog's own pages: Layout (the edit area, the columns and the master pages of the
// type's defaults entry), Page Numbers (by document or by section) and Name (the current section's). Each
// page writes its values back when it is left; the dialog keeps the copies Cancel puts back.
#include "secdlgint.h"

#include "prefs/dialog/pagekit.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "gui/msgreq.h"
#include "sections/section.h"

#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <cstring>

using namespace pfk;

namespace secdlg {

namespace {

// the dialog's label strings (section "T")
enum : WORD {
    // The gaps in the numbers are the choices of the cycles, which follow their first text. T_ONE
    // with 6 choices takes 2 to 7, so T_GAP is 8; T_ARABIC with 5 takes 28 to 32, so T_SHOW is 33.
    // A new choice shifts all the numbers after it.
    T_COLUMNS = 0, T_NUMBEROF = 1, T_ONE = 2, T_GAP = 8, T_AREA = 9, T_TOP = 10, T_BOTTOM = 11, T_INSIDE = 12,
    T_OUTSIDE = 13, T_MASTER = 14, T_DISPLAY = 15, T_ALLPAGES = 16, T_MARGINS = 19, T_HEADER = 20, T_FOOTER = 21,
    T_NUMBERBY = 22, T_DOCUMENT = 23, T_FIRST = 25, T_PREFIX = 26, T_FORMAT = 27, T_ARABIC = 28, T_SHOW = 33,
    T_NOTHING = 34, T_NAME = 37
};
// Both records' prefix fields must hold one byte more than this, since leaving the page clears
// kPrefixChars + 1 bytes.
const WORD kPrefixChars = 8;
const WORD kNameChars = 31;

// The cast holds only while one of this dialog's own pages is the current one, as an options page
// is given different user data. Null when the requester has no tabbed pages.
SettingsState *stateOf(struct WinContext *req) {
    struct TabbedPages *tp = tpg_OfRequester(req);
    return tp ? static_cast<SettingsState *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData) : nullptr;
}

struct TabPage *currentPage(struct WinContext *req) {
    struct TabbedPages *tp = tpg_OfRequester(req);
    return tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
}

// A stored choice the control offers, else its first.
LONG offered(LONG value, LONG count) { return value >= 0 && value < count ? value : 0; }

void measureField(struct TemplateEntry &e, WORD label) {
    Entry(e, OBJK_FIELDS, FIELDF_TEXT, 1, label);
    e.te_W4 = 10;
    e.te_W6 = 12;
}

// The count must equal the bound passed to offered() for the same control, or a stored choice
// could be dropped or point past the texts.
void cycle(struct TemplateEntry &e, struct LayoutSpec &spec, WORD label, WORD first, WORD count, ObjectHookFunc hook) {
    Entry(e, OBJK_CYCLE, 0, 0, label, hook);
    Texts(e, spec, first, count);
}

// Shared by the three page builders. It hands the state to the item hook and sets the function
// that runs when the page is left. A result of 0 means there was no state or no document data to
// edit.
ULONG install(struct TabPage *page, HOOKFUNC hook, TabLeaveFunc leave, const struct TemplateEntry *e, WORD count,
              WORD main) {
    auto *st = static_cast<SettingsState *>(page->tp_UserData);
    if (!st || !st->ad) return 0;
    InstallItemHook(page, hook, st);
    page->tp_Leave = leave;
    page->tp_Template = e;
    page->tp_Count = count;
    // Entry 0 of each template is a placeholder, so slots count from 1 and 0 is free to mean no
    // slot.
    page->tp_First = 1;
    page->tp_Main = main;
    page->tp_Labels = SectionSettingsStrings;
    return 1;
}

// The live entry in the document, not a copy: what a page stores through it is there at once, and
// the dialog's own copy is what undoes it.
struct SectionPrefs &entryOf(SettingsState *st) { return st->ad->ad_Prefs.dp_SectPrefs.sp_Sect[st->type]; }

// ---- Layout ---------------------------------------------------------------------------------------------------

namespace layout {
// Each slot is also the index of its entry in the template, so S_COUNT must stay last to size the
// array.
enum : WORD {
    S_TOP = 1, S_BOTTOM, S_INSIDE, S_OUTSIDE, S_AREA, S_COLUMNS, S_GAP, S_COLFRAME, S_HEADER, S_FOOTER, S_MARGINS,
    S_DISPLAY, S_MASTER, S_MAIN, S_COUNT
};
// the measurement fields in the order they are read
const WORD kMeasures[7] = {S_TOP, S_BOTTOM, S_INSIDE, S_OUTSIDE, S_HEADER, S_FOOTER, S_GAP};

// The field of a measurement slot (the records are packed: their words are read and written by copy).
size_t measureAt(WORD slot) {
    switch (slot) {
    case S_TOP: return offsetof(struct SectionPrefs, se_Top);
    case S_BOTTOM: return offsetof(struct SectionPrefs, se_Bottom);
    case S_INSIDE: return offsetof(struct SectionPrefs, se_Inside);
    case S_OUTSIDE: return offsetof(struct SectionPrefs, se_Outside);
    case S_HEADER: return offsetof(struct SectionPrefs, se_Header);
    case S_FOOTER: return offsetof(struct SectionPrefs, se_Footer);
    case S_GAP: return offsetof(struct SectionPrefs, se_Gutter);
    // The same value that a first field of the record would give, which is why isMeasure names
    // S_TOP apart from the offset test.
    default: return 0;
    }
}
bool isMeasure(WORD slot) { return slot == S_TOP || measureAt(slot) != 0; }
// Pass only slots that isMeasure accepts; another slot would read the word at the start of the
// record. The same holds for setMeasure, which would overwrite it.
WORD getMeasure(const struct SectionPrefs &p, WORD slot) {
    WORD v;
    std::memcpy(&v, reinterpret_cast<const char *>(&p) + measureAt(slot), sizeof v);
    return v;
}
void setMeasure(struct SectionPrefs &p, WORD slot, WORD v) {
    std::memcpy(reinterpret_cast<char *>(&p) + measureAt(slot), &v, sizeof v);
}

// The cycle counts from 0, so 0 is one column, where a gap between columns has no meaning and its
// field is ghosted.
IPTR columnsChanged(struct RequesterObject *object, IPTR now, IPTR, IPTR) {
    Ghost(Object(object, S_GAP), now == 0);
    return 0;
}

// The arrays are static because the page keeps a pointer to the template after this returns. They
// are filled on the first call only and hold no document values, so each later dialog can use them
// again.
const struct TemplateEntry *page() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[7];
    static const WORD kArea[] = {S_TOP, S_BOTTOM, S_INSIDE, S_OUTSIDE, LS_END};
    static const WORD kColumns[] = {S_COLUMNS, S_GAP, LS_END};
    static const WORD kMargins[] = {S_HEADER, S_FOOTER, LS_END};
    static const WORD kMaster[] = {S_MARGINS, S_DISPLAY, LS_END};
    static const WORD kMain[] = {S_AREA, S_COLFRAME, S_MASTER, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        measureField(e[S_TOP], T_TOP);
        measureField(e[S_BOTTOM], T_BOTTOM);
        measureField(e[S_INSIDE], T_INSIDE);
        measureField(e[S_OUTSIDE], T_OUTSIDE);
        Group(e[S_AREA], specs[0], OBJK_FRAME, 1, T_AREA, kArea);
        cycle(e[S_COLUMNS], specs[1], T_NUMBEROF, T_ONE, 6, columnsChanged);
        measureField(e[S_GAP], T_GAP);
        Group(e[S_COLFRAME], specs[2], OBJK_FRAME, 1, T_COLUMNS, kColumns);
        measureField(e[S_HEADER], T_HEADER);
        measureField(e[S_FOOTER], T_FOOTER);
        Group(e[S_MARGINS], specs[3], OBJK_FRAME, 1, T_MARGINS, kMargins);
        cycle(e[S_DISPLAY], specs[4], T_DISPLAY, T_ALLPAGES, 3, nullptr);
        Group(e[S_MASTER], specs[5], OBJK_FRAME, 1, T_MASTER, kMaster);
        Group(e[S_MAIN], specs[6], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// The range applies to every measurement field alike: from 0, so nothing negative, up to
// AMOUNT_DEFAULT_MAX.
void limits(struct RequesterObject *, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = MU_INCH;   // the window's unit is used
    *comma = 0;
    *minimum = 0;
    *maximum = AMOUNT_DEFAULT_MAX;
}

// Called for each object of the page. The event before making sets a cycle's first choice, the
// event after making fills a measurement field, and once all objects exist the checks for typing
// are set.
IPTR objects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<SettingsState *>(hook->h_Data);
    if (!st) return 0;
    struct SectionPrefs &p = entryOf(st);
    if (m->ihm_Event == ITEMEV_BEFORE) {
        // Stored columns count from 1 and the cycle from 0: 3 columns give choice 2, while a
        // stored 0 or 9 falls back to choice 0, one column.
        if (m->ihm_Slot == S_COLUMNS) m->ihm_Value = offered(LONG(p.se_Columns) - 1, 6);
        if (m->ihm_Slot == S_DISPLAY) m->ihm_Value = offered(p.se_FirstPageMode, 3);
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE && isMeasure(m->ihm_Slot))
        com_initStrObjValue(m->ihm_Object, 0, ISV_MEASURE, ULONG(UWORD(getMeasure(p, m->ihm_Slot))));
    struct TabPage *page = currentPage(m->ihm_Requester);
    if (!page || !AllMade(m, page)) return 0;
    // These hooks belong to the requester that the pages share, so each page with amounts sets its
    // own pair when its objects are ready.
    m->ihm_Requester->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(limits);
    m->ihm_Requester->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(com_EditAmtStr);
    // columnsChanged runs only on a change, so the state the page opens with has to be set here,
    // with the same rule.
    Ghost(Object(page->tp_Group, S_GAP), offered(LONG(p.se_Columns) - 1, 6) == 0);
    return 0;
}

// A page no text can be laid out in: the field ending the sum that fills it, else 0.
WORD filledBy(const struct SectionPrefs &p, const struct PgePrefs &page, LONG columns) {
    // The sum is taken as LONG so that four large words can't overflow. Reaching the page height
    // already counts as full: 100 + 100 + 50 + 50 on a height of 300 leaves no room for text.
    if (LONG(p.se_Top) + p.se_Bottom + p.se_Header + p.se_Footer >= page.pg_Height) return S_FOOTER;
    // Gaps lie only between columns, so 3 columns count 2 of them: 50 + 50 + 2 * 20 = 140 fills a
    // width of 140. With one column the gap adds nothing and the outside margin is named instead.
    if (LONG(p.se_Inside) + p.se_Outside + (columns - 1) * LONG(p.se_Gutter) >= page.pg_Width)
        return columns > 1 ? S_GAP : S_OUTSIDE;
    return 0;
}

// Returns 1 to keep the page open and 0 to let it go. Fields are stored as they are read, so a
// refusal further down leaves the earlier ones in the entry, where the next try overwrites them.
WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<SettingsState *>(page->tp_HookData);
    if (!st || !g) return 0;
    struct SectionPrefs &p = entryOf(st);
    for (WORD slot : kMeasures) {
        struct RequesterObject *o = Object(g, slot);
        WORD v = 0;
        if (!o || !com_EditAmtStr(o, 0, &v)) return 1;
        setMeasure(p, slot, v);
    }
    // The cycle's choice counts from 0, so 1 is added to get the number of columns, the reverse of
    // what objects() does.
    const LONG columns = Value(g, S_COLUMNS) + 1;
    p.se_Columns = WORD(columns);
    p.se_FirstPageMode = WORD(Value(g, S_DISPLAY));
    // Runs after all fields are stored, since it tests them together: each amount can be in range
    // by itself while their sum fills the page.
    if (const WORD slot = filledBy(p, st->ad->ad_Prefs.dp_PgePrefs, columns)) {
        struct WinContext *req = page->tp_Requester;
        com_ShowErr(req, ERR_INVALID_AMOUNT, ERR_TOO_LARGE);
        if (struct RequesterObject *o = Object(g, slot)) com_ActivateString(req, o, 0);
        return 1;
    }
    return 0;
}
} // namespace layout

// ---- Page Numbers ---------------------------------------------------------------------------------------------

namespace numbers {
enum : WORD { S_BY = 1, S_FORMAT, S_PREFIX, S_FIRST, S_SHOW, S_MAIN, S_COUNT };

// The four values of the side chosen: the document's page settings or the type's defaults entry (packed
// records: the first number is read and written by copy).
struct Side {
    // Pointers into the live records, so storing through them changes the document. The first
    // number is a char pointer as it may lie at an address unfit for a WORD.
    char *first;
    char *prefix;
    UBYTE *format;
    UBYTE *show;
};

// Any choice but 0 means numbering by section. All four pointers come from the same record, so the
// callers need no further test of the side.
Side sideOf(SettingsState *st, LONG bySection) {
    if (bySection) {
        struct SectionPrefs &p = entryOf(st);
        return {reinterpret_cast<char *>(&p) + offsetof(struct SectionPrefs, se_FirstPage), p.se_Prefix,
                &p.se_NumberFormat, &p.se_PageText};
    }
    struct PgePrefs &p = st->ad->ad_Prefs.dp_PgePrefs;
    return {reinterpret_cast<char *>(&p) + offsetof(struct PgePrefs, pg_FirstPage), p.pg_Prefix, &p.pg_NumberFormat,
            &p.pg_PageText};
}

WORD firstOf(const Side &s) {
    WORD v;
    std::memcpy(&v, s.first, sizeof v);
    return v;
}

// The stored prefix is read for at most 8 characters and ended here, so a field filled to the brim
// without an ending zero is still shown correctly.
void showPrefix(struct RequesterObject *o, const char *prefix) {
    char text[kPrefixChars + 1];
    const size_t n = strnlen(prefix, size_t(kPrefixChars));
    std::memcpy(text, prefix, n);
    text[n] = 0;
    SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(text));
}

// The flag is 0 and not ISV_MEASURE because this is a plain count. Passing through UWORD keeps a
// negative word from being widened with its sign.
void showFirst(struct RequesterObject *o, WORD first) { com_initStrObjValue(o, 0, 0, ULONG(UWORD(first))); }

// The four controls loaded from a side.
void reload(struct ObjectGroup *g, const Side &s) {
    if (struct RequesterObject *o = Object(g, S_FORMAT)) SetObjectValue(o, offered(*s.format, 5));
    if (struct RequesterObject *o = Object(g, S_PREFIX)) showPrefix(o, s.prefix);
    if (struct RequesterObject *o = Object(g, S_FIRST)) showFirst(o, firstOf(s));
    if (struct RequesterObject *o = Object(g, S_SHOW)) SetObjectValue(o, offered(*s.show, 3));
}

// The choice itself is part of the page settings, also when numbering goes by section. It is
// stored first, then the other controls are loaded from the side now chosen.
IPTR byChanged(struct RequesterObject *object, IPTR now, IPTR, IPTR) {
    SettingsState *st = stateOf(OBJECT_REQUESTER(object));
    if (!st) return 0;
    st->ad->ad_Prefs.dp_PgePrefs.pg_Numbering = WORD(now);
    reload(object->ro_Group, sideOf(st, LONG(now)));
    return 0;
}

// Return in the prefix goes on to the first number.
IPTR prefixReturn(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (struct RequesterObject *first = Object(object, S_FIRST)) com_ActivateString(OBJECT_REQUESTER(object), first, 0);
    return 0;
}

const struct TemplateEntry *page() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[4];
    static const WORD kMain[] = {S_BY, S_FORMAT, S_PREFIX, S_FIRST, S_SHOW, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        cycle(e[S_BY], specs[0], T_NUMBERBY, T_DOCUMENT, 2, byChanged);
        cycle(e[S_FORMAT], specs[1], T_FORMAT, T_ARABIC, 5, nullptr);
        Entry(e[S_PREFIX], OBJK_FIELDS, FIELDF_TEXT, 1, T_PREFIX, prefixReturn);
        e[S_PREFIX].te_W4 = 10;
        e[S_PREFIX].te_W6 = kPrefixChars;
        Entry(e[S_FIRST], OBJK_FIELDS, FIELDF_DIGITS, 1, T_FIRST);
        e[S_FIRST].te_W4 = 10;
        // Five digits are enough for kMaxFirstPage, 32000.
        e[S_FIRST].te_W6 = 5;
        cycle(e[S_SHOW], specs[2], T_SHOW, T_NOTHING, 3, nullptr);
        Group(e[S_MAIN], specs[3], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// The first number is a plain number from 1; the prefix may be anything, also nothing.
void limits(struct RequesterObject *, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = MU_NONE;
    *comma = -1;
    *minimum = 1;
    *maximum = kMaxFirstPage;
}

// The field check on leaving a field: only the first number is an amount.
WORD check(struct RequesterObject *object, WORD field, WORD *value) {
    // The requester calls this for the prefix field too. The prefix is answered with 1, accepted,
    // because the amount check would refuse ordinary text there.
    return object->ro_Id == OBJECT_ID(S_FIRST) ? com_EditAmtStr(object, field, value) : 1;
}

IPTR objects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<SettingsState *>(hook->h_Data);
    if (!st) return 0;
    // Only 0 and 1 are choices here; any other stored value is shown and used as 0, by document.
    const LONG by = offered(st->ad->ad_Prefs.dp_PgePrefs.pg_Numbering, 2);
    const Side s = sideOf(st, by);
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_BY) m->ihm_Value = by;
        if (m->ihm_Slot == S_FORMAT) m->ihm_Value = offered(*s.format, 5);
        if (m->ihm_Slot == S_SHOW) m->ihm_Value = offered(*s.show, 3);
        return 0;
    }
    // A text field can be filled only once its object exists, so this waits for the event after
    // making, while the cycles above get their value before it.
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_PREFIX) showPrefix(m->ihm_Object, s.prefix);
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_FIRST) showFirst(m->ihm_Object, firstOf(s));
    struct TabPage *page = currentPage(m->ihm_Requester);
    if (!page || !AllMade(m, page)) return 0;
    m->ihm_Requester->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(limits);
    m->ihm_Requester->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(check);
    return 0;
}

WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<SettingsState *>(page->tp_HookData);
    if (!st || !g) return 0;
    // The side comes from the control as it stands now, so the values below go to the record the
    // user sees selected.
    const LONG by = Value(g, S_BY);
    st->ad->ad_Prefs.dp_PgePrefs.pg_Numbering = WORD(by);
    const Side s = sideOf(st, by);
    struct RequesterObject *first = Object(g, S_FIRST);
    WORD number = 0;
    // Tested before any of the side's four values is written, so a refused number leaves them all
    // unchanged and keeps the page open.
    if (!first || !com_EditAmtStr(first, 0, &number)) return 1;
    std::memcpy(s.first, &number, sizeof number);
    STRPTR typed = nullptr;
    WORD error = 0;
    struct RequesterObject *prefix = Object(g, S_PREFIX);
    // A result of 0 means the text is good and typed points to it. The third argument is 0 here,
    // where an empty prefix is allowed, and 1 on the name page, where an empty text is refused. If
    // the check fails, the old prefix stays.
    if (prefix && !com_BufferOK(prefix, 0, 0, &typed, &error)) {
        // The whole field is cleared first, so a short prefix leaves no tail of a longer one. The
        // dialog compares the records byte by byte, and such a tail would count as a change.
        std::memset(s.prefix, 0, size_t(kPrefixChars + 1));
        std::memcpy(s.prefix, typed, strnlen(reinterpret_cast<const char *>(typed), size_t(kPrefixChars)));
    }
    *s.format = UBYTE(Value(g, S_FORMAT));
    *s.show = UBYTE(Value(g, S_SHOW));
    return 0;
}
} // namespace numbers

// ---- Name -----------------------------------------------------------------------------------------------------

namespace name {
enum : WORD { S_NAME = 1, S_MAIN, S_COUNT };

const struct TemplateEntry *page() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec spec;
    static const WORD kMain[] = {S_NAME, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_NAME], OBJK_FIELDS, FIELDF_TEXT, 1, T_NAME);
        e[S_NAME].te_W4 = 24;
        e[S_NAME].te_W6 = kNameChars;
        Group(e[S_MAIN], spec, OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

IPTR objects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<SettingsState *>(hook->h_Data);
    // Without a section there is no name to show, and leave() lets the page go on the same
    // condition.
    if (!st || !st->section) return 0;
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_NAME) {
        char text[kNameChars + 1];
        // Reads at most 31 characters, so the local buffer always has room for the ending zero.
        const size_t n = strnlen(st->section->sec_Name, size_t(kNameChars));
        std::memcpy(text, st->section->sec_Name, n);
        text[n] = 0;
        SetObjectText(m->ihm_Object, 0, reinterpret_cast<CONST_STRPTR>(text));
    }
    return 0;
}

// An empty name keeps the page open without a word.
WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<SettingsState *>(page->tp_HookData);
    if (!st || !st->section || !g) return 0;
    struct RequesterObject *o = Object(g, S_NAME);
    STRPTR typed = nullptr;
    WORD error = 0;
    // A missing field object keeps the page open as well; the cursor goes back to the field only
    // when there is one.
    if (!o || com_BufferOK(o, 0, 1, &typed, &error)) {
        if (o) com_ActivateString(page->tp_Requester, o, 0);
        return 1;
    }
    char *to = st->section->sec_Name;
    // Clearing the full length matters because the dialog compares all of the name's bytes with
    // its copy to tell whether the name changed.
    std::memset(to, 0, sizeof st->section->sec_Name);
    std::memcpy(to, typed, strnlen(reinterpret_cast<const char *>(typed), size_t(kNameChars)));
    return 0;
}
} // namespace name

} // namespace

// The template is built on the first call and merely passed on later; the values come from the
// state when the objects are made.
ULONG LayoutPage(struct TabPage *page) {
    return install(page, layout::objects, layout::leave, layout::page(), layout::S_COUNT, layout::S_MAIN);
}

ULONG NumbersPage(struct TabPage *page) {
    return install(page, numbers::objects, numbers::leave, numbers::page(), numbers::S_COUNT, numbers::S_MAIN);
}

// The dialog adds this page only when it has a section, and the page's hooks do nothing without
// one.
ULONG NamePage(struct TabPage *page) {
    return install(page, name::objects, name::leave, name::page(), name::S_COUNT, name::S_MAIN);
}

} // namespace secdlg
