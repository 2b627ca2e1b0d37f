// The options pages of the generated sections that the section settings dialog hosts: each shows the
// document's options record of its type and writes it back when the page is left. The dialog keeps the
// snapshot that Cancel puts back, so a page keeps no copy of its own.
#include "sections/generate.h"
#include "sections/endnotes.h"
#include "sections/index.h"
#include "sections/sections.h"

#include "prefs/dialog/pagekit.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/modal.h"
#include "gui/measure.h"

#include "plat/stubs/qvshell.h"

using namespace pfk;

namespace {

// The document set on the page itself comes first; only without one is it looked up through the
// page.
struct CTAppData *docOf(struct TabPage *page) {
    return page->tp_UserData ? static_cast<struct CTAppData *>(page->tp_UserData) : DocOf(page);
}

// Null when the requester has no tabbed pages.
struct TabPage *currentPage(struct WinContext *req) {
    struct TabbedPages *tp = tpg_OfRequester(req);
    return tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
}

// With the hook data gone, leaving() gives null and a later leave writes nothing.
void endPage(struct TabPage *page) {
    page->tp_HookData = nullptr;
    page->tp_End = nullptr;
}

// Measurements in the window's unit, 0 to the largest amount.
void measureLimits(struct RequesterObject *, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = MU_INCH;   // the window's unit is used
    *comma = 0;
    *minimum = 0;
    *maximum = 0;
}

// The page's measurement field: shown when made, checked on leaving and on field exit.
void showMeasure(const struct ItemHookMsg *m, WORD slot, UWORD value) {
    // The value can be put in only once the field exists, hence on the made event and for this
    // slot alone.
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == slot)
        com_initStrObjValue(m->ihm_Object, 0, ISV_MEASURE, ULONG(value));
    struct TabPage *page = currentPage(m->ihm_Requester);
    // The two hooks below belong to the whole requester, not to a page, so they are set only when
    // the objects of the page now shown are all there.
    if (!page || !AllMade(m, page)) return;
    m->ihm_Requester->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(measureLimits);
    m->ihm_Requester->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(com_EditAmtStr);
}

// False when the field is missing or its text is refused; `value` is to be used only on true.
bool readMeasure(struct ObjectGroup *g, WORD slot, WORD *value) {
    struct RequesterObject *o = Object(g, slot);
    return o && com_EditAmtStr(o, 0, value) != 0;
}

// A framed row of check boxes or radio buttons, its element texts the `count` strings from `first` on.
void choices(struct TemplateEntry &e, struct LayoutSpec &spec, UWORD kind, WORD count, WORD label, WORD first) {
    // The texts are taken in sequence: three buttons from string 4 on get strings 4, 5 and 6, so a
    // group's strings have to stand together in the table.
    Entry(e, kind, 1, count, label);
    Texts(e, spec, first, count);
    e.te_W5 = TEF_FRAMED;
}

// The indentation's measurement field.
void indentField(struct TemplateEntry &e, WORD label) {
    Entry(e, OBJK_FIELDS, 5, 1, label);
    e.te_W4 = 10;
    e.te_W6 = 12;
}

// The document whose options a page being left writes back, null when there is nothing to write.
struct CTAppData *leaving(struct TabPage *page, struct ObjectGroup *g) {
    return g ? static_cast<struct CTAppData *>(page->tp_HookData) : nullptr;
}

// Sets up a page for the dialog: its hooks, its template and its label table. `e` has to outlive
// the page, which keeps the pointer. Returns 0 and sets nothing when there is no document.
ULONG install(struct TabPage *page, HOOKFUNC hook, TabLeaveFunc leave, const struct TemplateEntry *e, WORD count,
              WORD main, CONST_STRPTR const *labels) {
    struct CTAppData *ad = docOf(page);
    if (!ad) return 0;
    page->tp_End = endPage;
    page->tp_Leave = leave;
    // The document goes in as the hook's data: the objects functions read it from there, and
    // leaving() gets it from the page.
    InstallItemHook(page, hook, ad);
    page->tp_Template = e;
    page->tp_Count = count;
    // Slot 0 of each template is a placeholder, so the real entries start at 1, while the count
    // includes slot 0.
    page->tp_First = 1;
    page->tp_Main = main;
    page->tp_Labels = labels;
    return 1;
}

// ---- table of contents ----------------------------------------------------------------------------------------

namespace toc {
// The S_ numbers are at once the places in the template and the slots the hook is called with;
// S_COUNT sizes the array.
enum : WORD { S_CREATE = 1, S_BEGIN, S_MAIN, S_COUNT };
// The T_ numbers are places in the string table that toc_OptionsPage hands over, so they have to
// follow that table's order.
enum : WORD { T_CREATE = 0, T_BOXES = 1, T_BEGIN = 3, T_LEVELS = 4 };

// The template is static and filled by the first call only; later calls return the same array.
// Each framed row and the grid need a LayoutSpec of their own.
const struct TemplateEntry *page() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[3];
    static const WORD kMain[] = {S_CREATE, S_BEGIN, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        choices(e[S_CREATE], specs[0], OBJK_CHECK, 2, T_CREATE, T_BOXES);
        choices(e[S_BEGIN], specs[1], OBJK_RADIO, 3, T_BEGIN, T_LEVELS);
        Group(e[S_MAIN], specs[2], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// Gives each object its starting value from the document's record just before the object is made;
// other events are ignored.
IPTR objects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *ad = static_cast<struct CTAppData *>(hook->h_Data);
    if (!ad || m->ihm_Event != ITEMEV_BEFORE) return 0;
    const struct TOCPrefs &p = ad->ad_Prefs.dp_TOCPrefs;
    // "Include Section Prefix" is not kept: the numbers carry the prefix whenever the section has one
    if (m->ihm_Slot == S_CREATE) m->ihm_Value = (p.tc_Flags & TOCF_TITLE) ? 1 : 0;
    if (m->ihm_Slot == S_BEGIN) {
        // The stored level becomes a button number from 0: GEN_TOC_LEVEL1 + 1 selects button 1. A
        // value outside the three selects the last.
        const LONG choice = LONG(p.tc_PageNumFrom) - GEN_TOC_LEVEL1;
        m->ihm_Value = choice >= 0 && choice <= 2 ? choice : 2;
    }
    return 0;
}

// Writes the page back and returns 0, so this page can always be left.
WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    struct CTAppData *ad = leaving(page, g);
    if (!ad) return 0;
    struct TOCPrefs &p = ad->ad_Prefs.dp_TOCPrefs;
    // The flags are replaced as a whole: without the title the word becomes 1, not 0.
    p.tc_Flags = Box(g, S_CREATE, 0) ? TOCF_TITLE : 1;
    // The reverse of the step in objects: button 1 is stored as GEN_TOC_LEVEL1 + 1.
    p.tc_PageNumFrom = UBYTE(GEN_TOC_LEVEL1 + Value(g, S_BEGIN));
    return 0;
}
} // namespace toc

// ---- table of illustrations -----------------------------------------------------------------------------------

namespace toi {
// Slots of this page's template; the grid comes after the row it holds.
enum : WORD { S_CREATE = 1, S_MAIN, S_COUNT };
enum : WORD { T_CREATE = 0, T_BOXES = 1 };

// Built once like the table of contents page, with one row of three check boxes in the grid.
const struct TemplateEntry *page() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[2];
    static const WORD kMain[] = {S_CREATE, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        choices(e[S_CREATE], specs[0], OBJK_CHECK, 3, T_CREATE, T_BOXES);
        Group(e[S_MAIN], specs[1], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

IPTR objects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *ad = static_cast<struct CTAppData *>(hook->h_Data);
    if (!ad || m->ihm_Event != ITEMEV_BEFORE || m->ihm_Slot != S_CREATE) return 0;
    const ULONG f = ad->ad_Prefs.dp_TOIPrefs.ti_Flags;
    // A row of check boxes takes one bit for each box, box 0 the lowest: title and names without
    // separate give 1 + 4 = 5.
    m->ihm_Value = ((f & TOIF_TITLE) ? 1 : 0) | ((f & TOIF_SEPARATE) ? 2 : 0) | ((f & TOIF_NAMES) ? 4 : 0);
    return 0;
}

WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    struct CTAppData *ad = leaving(page, g);
    if (!ad) return 0;
    // The reverse of objects, box by box. The old flags are not kept, and a cleared title box
    // leaves 1 in its place.
    ad->ad_Prefs.dp_TOIPrefs.ti_Flags = (Box(g, S_CREATE, 0) ? TOIF_TITLE : 1) | (Box(g, S_CREATE, 1) ? TOIF_SEPARATE : 0) |
                                        (Box(g, S_CREATE, 2) ? TOIF_NAMES : 0);
    return 0;
}
} // namespace toi

// ---- outline --------------------------------------------------------------------------------------------------

namespace outline {
// S_INDENT has no LayoutSpec of its own, which is why page() has three for four entries.
enum : WORD { S_CREATE = 1, S_FORMAT, S_INDENT, S_MAIN, S_COUNT };
// Places in OutlineOptionStrings; the two format texts are 3 and 4, so the indent's label follows
// at 5.
enum : WORD { T_CREATE = 0, T_TITLE = 1, T_FORMAT = 2, T_FORMATS = 3, T_INDENT = 5 };

const struct TemplateEntry *page() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[3];
    static const WORD kMain[] = {S_CREATE, S_FORMAT, S_INDENT, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        choices(e[S_CREATE], specs[0], OBJK_CHECK, 1, T_CREATE, T_TITLE);
        choices(e[S_FORMAT], specs[1], OBJK_RADIO, 2, T_FORMAT, T_FORMATS);
        indentField(e[S_INDENT], T_INDENT);
        Group(e[S_MAIN], specs[2], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// Works in two stages: check box and radio values are given before the object is made, while the
// measurement is left to showMeasure on the other events.
IPTR objects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *ad = static_cast<struct CTAppData *>(hook->h_Data);
    if (!ad) return 0;
    const struct OutlinePrefs &p = ad->ad_Prefs.dp_OutlinePrefs;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_CREATE) m->ihm_Value = (p.ol_Flags & OLF_TITLE) ? 1 : 0;
        // Button 0 is Roman first; a record without that flag shows button 1.
        if (m->ihm_Slot == S_FORMAT) m->ihm_Value = (p.ol_Flags & OLF_ROMANFIRST) ? 0 : 1;
        return 0;
    }
    showMeasure(m, S_INDENT, UWORD(p.ol_Indent));
    return 0;
}

// An invalid indent keeps the page (its error was shown).
WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    struct CTAppData *ad = leaving(page, g);
    if (!ad) return 0;
    WORD indent = 0;
    // The indent is read before anything is stored, so a refused value returns 1 with the record
    // untouched.
    if (!readMeasure(g, S_INDENT, &indent)) return 1;
    struct OutlinePrefs &p = ad->ad_Prefs.dp_OutlinePrefs;
    p.ol_Indent = indent;
    // The flags are made anew, with exactly one of the two format flags set.
    p.ol_Flags = WORD((Box(g, S_CREATE, 0) ? OLF_TITLE : 0) | (Value(g, S_FORMAT) == 0 ? OLF_ROMANFIRST : OLF_LETTERFIRST));
    return 0;
}
} // namespace outline

// ---- bibliography ---------------------------------------------------------------------------------------------

namespace bib {
enum : WORD { S_CREATE = 1, S_INDENT, S_MAIN, S_COUNT };
enum : WORD { T_CREATE = 0, T_TITLE = 1, T_INDENT = 2 };

// One check box and the indent field under a grid, built on the first call.
const struct TemplateEntry *page() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[2];
    static const WORD kMain[] = {S_CREATE, S_INDENT, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        choices(e[S_CREATE], specs[0], OBJK_CHECK, 1, T_CREATE, T_TITLE);
        indentField(e[S_INDENT], T_INDENT);
        Group(e[S_MAIN], specs[1], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// The title box gets its value before it is made; the indent follows through showMeasure once the
// field is there.
IPTR objects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *ad = static_cast<struct CTAppData *>(hook->h_Data);
    if (!ad) return 0;
    const struct BibPrefs &p = ad->ad_Prefs.dp_BibPrefs;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_CREATE) m->ihm_Value = (p.bb_Flags & BIBF_TITLE) ? 1 : 0;
        return 0;
    }
    showMeasure(m, S_INDENT, UWORD(p.bb_Indent));
    return 0;
}

WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    struct CTAppData *ad = leaving(page, g);
    if (!ad) return 0;
    WORD indent = 0;
    // As on the outline page, a refused indent returns 1 before either field of the record
    // changes.
    if (!readMeasure(g, S_INDENT, &indent)) return 1;
    struct BibPrefs &p = ad->ad_Prefs.dp_BibPrefs;
    p.bb_Indent = indent;
    // The title is the only flag kept; clearing the box stores 0.
    p.bb_Flags = Box(g, S_CREATE, 0) ? BIBF_TITLE : 0;
    return 0;
}
} // namespace bib

// ---- index ----------------------------------------------------------------------------------------------------

namespace index {
enum : WORD { S_CREATE = 1, S_MAIN, S_COUNT };
enum : WORD { T_CREATE = 0, T_BOXES = 1 };

// One row of two check boxes, title first and letter headers second; leave() reads them by the
// same numbers.
const struct TemplateEntry *page() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[2];
    static const WORD kMain[] = {S_CREATE, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        choices(e[S_CREATE], specs[0], OBJK_CHECK, 2, T_CREATE, T_BOXES);
        Group(e[S_MAIN], specs[1], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

IPTR objects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *ad = static_cast<struct CTAppData *>(hook->h_Data);
    if (!ad || m->ihm_Event != ITEMEV_BEFORE || m->ihm_Slot != S_CREATE) return 0;
    // The flags go to the row as they are, without being moved to other bits. This needs
    // IDXF_TITLE to be the bit of box 0 and IDXF_LETTERS that of box 1, in step with leave().
    m->ihm_Value = LONG(ad->ad_Prefs.dp_IdxPrefs.ix_Flags & (IDXF_TITLE | IDXF_LETTERS));
    return 0;
}

// only the low three bits are the page's
WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    struct CTAppData *ad = leaving(page, g);
    if (!ad) return 0;
    // A reference to the document's own flags: the assignment below changes the record at once.
    ULONG &flags = ad->ad_Prefs.dp_IdxPrefs.ix_Flags;
    // The page's bits are cleared first and then set from the boxes, so unticking a box takes its
    // flag away while the bits outside the mask stay.
    flags = (flags & ~ULONG(IDXF_PAGEBITS)) | (Box(g, S_CREATE, 0) ? IDXF_TITLE : 0) | (Box(g, S_CREATE, 1) ? IDXF_LETTERS : 0);
    return 0;
}
} // namespace index

// ---- endnotes -------------------------------------------------------------------------------------------------

namespace endnotes {
// The slots in the order of the grid; the hook and leave() use the same numbers.
enum : WORD { S_CREATE = 1, S_FORMAT, S_INDENT, S_MARKER, S_MAIN, S_COUNT };
// after the requesters' strings in the endnote table
enum : WORD { T_CREATE = 7, T_BOXES = 8, T_FORMAT = 10, T_FORMATS = 11, T_INDENT = 14, T_MARKER = 15, T_MARKERS = 16 };
// Indexed by the format button: 0 flush, 1 hanging, 2 indented. The test in objects() has to keep
// to the same order.
constexpr ULONG kFormats[3] = {ENF_FLUSH, ENF_HANG, ENF_INDENTED};

// Built once as on the other pages. The three rows and the grid use the four LayoutSpecs; the
// indent field needs none.
const struct TemplateEntry *page() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[4];
    static const WORD kMain[] = {S_CREATE, S_FORMAT, S_INDENT, S_MARKER, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        choices(e[S_CREATE], specs[0], OBJK_CHECK, 2, T_CREATE, T_BOXES);
        choices(e[S_FORMAT], specs[1], OBJK_RADIO, 3, T_FORMAT, T_FORMATS);
        indentField(e[S_INDENT], T_INDENT);
        choices(e[S_MARKER], specs[2], OBJK_RADIO, 2, T_MARKER, T_MARKERS);
        Group(e[S_MAIN], specs[3], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// The text style of the Endnotes section brings its own paragraph settings: format and indent are its.
bool styled(struct CTAppData *ad) {
    // Having no style under that number counts as not styled, and the format and indent stay open
    // to the user.
    const struct NewStyle *text = sect_StyleByNumber(&ad->ad_Prefs.dp_FNStylePrefs, GEN_EN_TEXT);
    return text && (text->ns_Parts & STYLEPART_PARA);
}

// Gives the rows their values before they are made, then ghosts format and indent where the style
// decides, and fills the indent field.
IPTR objects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *ad = static_cast<struct CTAppData *>(hook->h_Data);
    if (!ad) return 0;
    const struct ENOPrefs &p = ad->ad_Prefs.dp_ENOPrefs;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_CREATE) m->ihm_Value = ((p.en_Flags & ENF_TITLE) ? 1 : 0) | ((p.en_Flags & ENF_NAMES) ? 2 : 0);
        // Indented is tested first and wins if flush is set too; with neither flag the button is
        // 1, hanging.
        if (m->ihm_Slot == S_FORMAT) m->ihm_Value = (p.en_Flags & ENF_INDENTED) ? 2 : (p.en_Flags & ENF_FLUSH) ? 0 : 1;
        if (m->ihm_Slot == S_MARKER) m->ihm_Value = (p.en_Flags & ENF_NORMAL) ? 1 : 0;
        return 0;
    }
    // Ghosting needs the object itself, so it waits for the made event. It only bars input:
    // leave() reads both objects all the same.
    if (m->ihm_Event == ITEMEV_MADE && (m->ihm_Slot == S_FORMAT || m->ihm_Slot == S_INDENT) && styled(ad))
        Ghost(m->ihm_Object, true);
    showMeasure(m, S_INDENT, UWORD(LONG(p.en_Indent)));
    return 0;
}

// The flags are written anew (the blank after each section name is not kept); an invalid indent keeps the page.
WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    struct CTAppData *ad = leaving(page, g);
    if (!ad) return 0;
    WORD indent = 0;
    // Nothing has been stored yet, so a refused indent leaves the whole record as it was.
    if (!readMeasure(g, S_INDENT, &indent)) return 1;
    struct ENOPrefs &p = ad->ad_Prefs.dp_ENOPrefs;
    const LONG format = Value(g, S_FORMAT, 1);
    p.en_Indent = ULONG(LONG(indent));
    // Exactly one format flag and one marker flag are set. Title ticked, names clear, format
    // button 0 and marker button 1 give ENF_TITLE, ENF_FLUSH and ENF_NORMAL; a format outside 0 to
    // 2 is stored as hanging.
    p.en_Flags = (Box(g, S_CREATE, 0) ? ENF_TITLE : 0) | (Box(g, S_CREATE, 1) ? ENF_NAMES : 0) |
                 kFormats[format >= 0 && format <= 2 ? format : 1] | (Value(g, S_MARKER) == 1 ? ENF_NORMAL : ENF_SUPER);
    return 0;
}
} // namespace endnotes

} // namespace

// The functions from here on only join a page's own parts with its string table. Hook, leave
// function, template and table have to be of the same page, since slots and text numbers mean
// something only within it.
extern "C" ULONG toc_OptionsPage(struct TabPage *page) {
    return install(page, toc::objects, toc::leave, toc::page(), toc::S_COUNT, toc::S_MAIN, TocOptionStrings);
}

extern "C" ULONG toi_OptionsPage(struct TabPage *page) {
    return install(page, toi::objects, toi::leave, toi::page(), toi::S_COUNT, toi::S_MAIN, ToiOptionStrings);
}

extern "C" ULONG outl_OptionsPage(struct TabPage *page) {
    return install(page, outline::objects, outline::leave, outline::page(), outline::S_COUNT, outline::S_MAIN,
                   OutlineOptionStrings);
}

extern "C" ULONG bib_OptionsPage(struct TabPage *page) {
    return install(page, bib::objects, bib::leave, bib::page(), bib::S_COUNT, bib::S_MAIN, BibOptionStrings);
}

extern "C" ULONG idx_OptionsPage(struct TabPage *page) {
    return install(page, index::objects, index::leave, index::page(), index::S_COUNT, index::S_MAIN, IndexOptionStrings);
}

// The string table is the one the endnote requesters use as well, which is why this page's text
// numbers start at 7 and not at 0.
extern "C" ULONG en_OptionsPage(struct TabPage *page) {
    return install(page, endnotes::objects, endnotes::leave, endnotes::page(), endnotes::S_COUNT, endnotes::S_MAIN,
                   EndnoteStrings);
}
