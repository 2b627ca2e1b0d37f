// The About box: a tabbed dialog of six text pages, their tables built once per run from the built-in texts.
#include "app/about.h"
#include "app/loc.h"
#include "gui/modal.h"
#include "gui/tabpages.h"

#include "plat/exec.h"
#include "plat/locale.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Indices of AboutSources' section "T".
enum {
    // The values are positions in the text table, so their order must follow it. fillAbout also
    // walks from SRC_ACK1 to SRC_ACK5, which needs those five to stay consecutive.
    SRC_TITLEFORMAT, SRC_PROGRAM, SRC_CREATED, SRC_BUILD, SRC_ACK1, SRC_ACK2, SRC_ACK3, SRC_ACK4, SRC_ACK5,
    SRC_BLANK, SRC_DOCLANG, SRC_GUILANG, SRC_LABELFORMAT,
};

constexpr size_t kWork = 72;   // the work buffer a line is built in (never overflowed: lines are cut)
constexpr int kMaxLines = 10;

// {"T", lines..., NULL} per page; a page's table is filled once and kept for the run.
struct PageTable {
    // Slot 0 stays null until setUpPage has finished the page, so it also tells whether the table
    // is made. The two extra slots hold it and the null after a full ten lines.
    CONST_STRPTR entries[kMaxLines + 2];
    bool owned[kMaxLines];   // a copy of its own (a formatted line)
    WORD lines;
};
PageTable g_pages[AB_PAGES];

// The page templates: slot 1 the text page, slot 2 the frame holding it.
const WORD kMembers[] = {1, LS_END};
struct LayoutSpec g_frameSpec;
struct TemplateEntry g_templates[AB_PAGES][3];

// A missing text comes back as an empty one, so the callers can pass the result to format or
// setLine without a test.
CONST_STRPTR source(WORD index) {
    CONST_STRPTR s = GetTableString(AboutSources, "T", index);
    return s ? s : reinterpret_cast<CONST_STRPTR>("");
}

// Climbs from the window through its parents to the first one that has an application. The limit
// of 16 steps ends the walk on a chain that loops; a null answer is accepted by fillAbout.
struct AppShared *sharedOf(struct WinContext *wc) {
    for (int depth = 0; wc && depth < 16; depth++) {
        if (wc->wc_App) return static_cast<struct AppShared *>(wc->wc_App->sa_Shared);
        wc = wc->wc_GUI.gui_Parent;
    }
    return nullptr;
}

// A copy of the text of its own, cut to the work buffer's size.
CONST_STRPTR keep(const char *text) {
    // At most 71 characters are taken, so a text of 100 becomes 71 and a terminator, 72 bytes in
    // all. The copy belongs to the caller; in a page table the owned flag hands it to
    // ab_ForgetTables to free.
    const size_t n = strnlen(text, kWork - 1);
    auto *copy = static_cast<char *>(AllocVec(ULONG(n + 1), MEMF_ANY));
    if (!copy) return nullptr;
    std::memcpy(copy, text, n);
    copy[n] = 0;
    return reinterpret_cast<CONST_STRPTR>(copy);
}

// The size is that of the whole buffer, not the room left, and the buffer must already hold a
// terminated text. With size 72 and 70 characters present, a text of five is cut to one and the
// terminator lands in the last byte.
void append(char *buffer, size_t size, const char *text) {
    const size_t have = strnlen(buffer, size);
    // Covers a full buffer and one without a terminator within size; past this test the
    // subtraction below cannot wrap.
    if (have + 1 >= size) return;
    size_t n = std::strlen(text);
    if (n > size - 1 - have) n = size - 1 - have;
    std::memcpy(buffer + have, text, n);
    buffer[have + n] = 0;
}

// "%s" formats replaced by the given texts, bounded by the buffer (texts are never read as formats).
void format(char *buffer, size_t size, const char *fmt, const char *a, const char *b = "") {
    buffer[0] = 0;
    const char *args[2] = {a, b};
    int next = 0;
    // "%s (%s)" with "A" and "B" gives "A (B)". A percent sign before any other character, or at
    // the end of the format, is copied as it stands.
    for (const char *p = fmt; *p; p++) {
        char one[2] = {*p, 0};
        if (p[0] == '%' && p[1] == 's') {
            append(buffer, size, next < 2 ? args[next++] : "");
            p++;
        } else if (p[0] == '%' && p[1] == '%') {
            append(buffer, size, "%");
            p++;
        } else append(buffer, size, one);
    }
}

// The same locale can be opened twice as two structures, so different pointers are still compared
// by locale name and language name. Two missing names count as equal, one missing name does not.
bool sameLocale(const struct Locale *a, const struct Locale *b) {
    if (a == b) return true;
    if (!a || !b) return false;
    auto eq = [](CONST_STRPTR x, CONST_STRPTR y) {
        return (!x && !y) || (x && y && std::strcmp(reinterpret_cast<const char *>(x), reinterpret_cast<const char *>(y)) == 0);
    };
    return eq(a->loc_LocaleName, b->loc_LocaleName) && eq(a->loc_LanguageName, b->loc_LanguageName);
}

void setLine(PageTable &t, CONST_STRPTR text, bool owned = false) {
    if (t.lines >= kMaxLines) return;
    // The flag is cleared together with the text, since ab_ForgetTables would otherwise pass this
    // literal to FreeVec.
    if (!text) text = reinterpret_cast<CONST_STRPTR>(""), owned = false;   // out of memory: an empty line
    t.owned[t.lines] = owned;
    t.entries[1 + t.lines++] = text;
}

// The lines are borrowed from the table, not copied, so they stay unowned. Filling ends at the
// first missing index or after kMaxLines.
void fillFromTable(PageTable &t, CONST_STRPTR const *table) {
    for (WORD i = 0; i < kMaxLines; i++) {
        CONST_STRPTR s = GetTableString(table, "T", i);
        if (!s) break;
        setLine(t, s);
    }
}

// Makes at most 1 title, 1 build line, 5 acknowledgements, 1 blank and 2 language lines: 10, just
// what kMaxLines holds. Another line needs a larger limit, as setLine drops the excess.
void fillAbout(PageTable &t, struct AppShared *shared) {
    char line[kWork];
    format(line, sizeof line, reinterpret_cast<const char *>(source(SRC_TITLEFORMAT)),
           reinterpret_cast<const char *>(source(SRC_PROGRAM)), reinterpret_cast<const char *>(source(SRC_CREATED)));
    setLine(t, keep(line), true);
    setLine(t, source(SRC_BUILD));
    for (WORD i = SRC_ACK1; i <= SRC_ACK5; i++) setLine(t, source(i));
    setLine(t, source(SRC_BLANK));
    const struct Locale *gui = shared ? shared->as_Locale : nullptr;
    const struct Locale *date = shared ? shared->as_DateLocale : nullptr;
    const char *labelFormat = reinterpret_cast<const char *>(source(SRC_LABELFORMAT));
    // The document language gets a line only when it differs from that of the interface; with no
    // interface locale it is the only language line.
    if (date && !sameLocale(date, gui)) {
        format(line, sizeof line, labelFormat, reinterpret_cast<const char *>(source(SRC_DOCLANG)));
        ab_AppendBaseName(reinterpret_cast<STRPTR>(line), sizeof line, date);
        setLine(t, keep(line), true);
    }
    if (gui) {
        format(line, sizeof line, labelFormat, reinterpret_cast<const char *>(source(SRC_GUILANG)));
        ab_AppendBaseName(reinterpret_cast<STRPTR>(line), sizeof line, gui);
        setLine(t, keep(line), true);
    }
}

IPTR linesHook(struct Hook *hook, APTR, APTR message);

// The tables and templates are shared by every window's About box: made under one lock the first time a page
// is shown after start (or after ab_ForgetTables), and only read after that.
struct SignalSemaphore *tablesLock() {
    static struct SignalSemaphore lock;
    // The initialiser of a local static runs once, so the semaphore is set up on the first call
    // and not reset later while somebody holds it.
    static const bool made = [] {
        InitSemaphore(&lock);
        return true;
    }();
    (void)made;
    return &lock;
}

// Expects a row of three entries and a table already filled, because the line count is copied into
// the text entry here.
void makeTemplate(struct TemplateEntry *e, const PageTable &t) {
    std::memset(e, 0, 3 * sizeof *e);
    e[0].te_Kind = OBJK_PLACEHOLDER;
    e[1].te_Kind = OBJK_DISPLAY;
    e[1].te_W1 = 2;   // a read-only text page of the page's lines
    e[1].te_W2 = UWORD(t.lines);
    e[1].te_W3 = TEL_NONE;
    e[1].te_W4 = 60;
    e[1].te_W6 = -1;
    e[1].te_Value = -1;
    e[1].te_Aux1 = e[1].te_Aux2 = -1;
    e[2].te_Kind = OBJK_FRAME;
    e[2].te_W1 = 1;
    e[2].te_W2 = 1;
    e[2].te_W3 = TEL_NONE;
    e[2].te_W4 = e[2].te_W6 = -1;
    e[2].te_Value = -1;
    e[2].te_Aux1 = e[2].te_Aux2 = -1;
    e[2].te_Spec = &g_frameSpec;
}

// Fills the page's table and template on first use, then points the page at them. The page gets
// pointers into static storage, not copies, so its contents must stay unchanged while it is in
// use.
ULONG setUpPage(struct TabPage *page, int which) {
    PageTable &t = g_pages[which];
    struct TemplateEntry *e = g_templates[which];
    ObtainSemaphore(tablesLock());
    if (!t.entries[0]) {
        switch (which) {
        // The one page that depends on the window: the locales found by the first window to show
        // it stay in the text until ab_ForgetTables.
        case AB_PAGE_ABOUT: fillAbout(t, sharedOf(page->tp_Owner)); break;
        case AB_PAGE_SUPPORT: fillFromTable(t, AboutSupportStrings); break;
        case AB_PAGE_SPELLER: case AB_PAGE_HYPHENATION: fillFromTable(t, AboutSpellerStrings); break;
        case AB_PAGE_PROGRAMMERS: fillFromTable(t, AboutProgrammerStrings); break;
        default: fillFromTable(t, AboutLicenceStrings); break;
        }
        // One frame description serves all the pages, so whichever page is made first sets it,
        // still under the lock.
        if (!g_frameSpec.ls_Members) {
            g_frameSpec.ls_Flags = LSF_MEMBERS;
            g_frameSpec.ls_MemberCount = 1;
            g_frameSpec.ls_Members = kMembers;
        }
        makeTemplate(e, t);
        t.entries[0] = reinterpret_cast<CONST_STRPTR>("T");   // last: the mark that the page is made
    }
    ReleaseSemaphore(tablesLock());
    page->tp_Template = e;
    page->tp_Labels = t.entries;
    // Three template entries, of which the placeholder at 0 is passed over: the first used is 1,
    // the text, and the main one is 2, the frame.
    page->tp_Count = 3;
    page->tp_First = 1;
    page->tp_Main = 2;
    page->tp_UserData = &t;
    page->tp_HookEntry = linesHook;
    page->tp_HookData = &t;
    return 1;
}

// The text page shows the page's lines once it is made.
IPTR linesHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    const auto *t = static_cast<const PageTable *>(hook->h_Data);
    if (m->ihm_Event != ITEMEV_MADE || m->ihm_Slot != 1 || !m->ihm_Object || !t) return 0;
    // Ten lines of 71 characters, nine line breaks and the terminator make 710 + 9 + 1 = 720
    // bytes, the size of this buffer. Longer lines from the built-in tables are cut by append.
    char text[kMaxLines * kWork];
    text[0] = 0;
    for (WORD i = 0; i < t->lines; i++) {
        if (i) append(text, sizeof text, "\n");
        append(text, sizeof text, reinterpret_cast<const char *>(t->entries[1 + i]));
    }
    SetDisplayText(m->ihm_Object, reinterpret_cast<CONST_STRPTR>(text), -1);
    return 0;
}

} // namespace

// Appends the language name up to its first dot, with a capital: "deutsch.language" adds
// "Deutsch". The size is that of the whole buffer, which must hold a terminated text already, such
// as the label from format.
void ab_AppendBaseName(STRPTR text, ULONG size, const struct Locale *locale) {
    if (!text || size == 0 || !locale || !locale->loc_LanguageName) return;
    char name[kWork];
    const char *lang = reinterpret_cast<const char *>(locale->loc_LanguageName);
    size_t n = 0;
    while (lang[n] && lang[n] != '.' && n < sizeof name - 1) {
        name[n] = lang[n];
        n++;
    }
    name[n] = 0;
    // ConvToUpper needs the locale library open; without it only the letters a to z are raised.
    if (n && LocaleBase) name[0] = char(ConvToUpper(locale, UBYTE(name[0])));
    else if (n && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
    append(reinterpret_cast<char *>(text), size, name);
}

ULONG ab_PageAbout(struct TabPage *page) { return setUpPage(page, AB_PAGE_ABOUT); }
ULONG ab_PageSupport(struct TabPage *page) { return setUpPage(page, AB_PAGE_SUPPORT); }
ULONG ab_PageSpeller(struct TabPage *page) { return setUpPage(page, AB_PAGE_SPELLER); }
ULONG ab_PageHyphenation(struct TabPage *page) { return setUpPage(page, AB_PAGE_HYPHENATION); }
ULONG ab_PageProgrammers(struct TabPage *page) { return setUpPage(page, AB_PAGE_PROGRAMMERS); }
ULONG ab_PageOpenSource(struct TabPage *page) { return setUpPage(page, AB_PAGE_LICENSING); }

// Frees the formatted lines and empties the tables, so the next page shown is filled afresh. Shown
// pages point into these tables, so no About box may be open during the call.
void ab_ForgetTables(void) {
    ObtainSemaphore(tablesLock());
    for (PageTable &t : g_pages) {
        for (WORD i = 0; i < t.lines; i++)
            if (t.owned[i]) FreeVec(const_cast<STRPTR>(t.entries[1 + i]));
        t = PageTable {};
    }
    ReleaseSemaphore(tablesLock());
}

// Answers null for a page that has not been shown yet; it does not make one. The line count leaves
// out the "T" entry and is written only on success.
CONST_STRPTR const *ab_PageTable(WORD page, WORD *lines) {
    if (page < 0 || page >= AB_PAGES || !g_pages[page].entries[0]) return nullptr;
    if (lines) *lines = g_pages[page].lines;
    return g_pages[page].entries;
}

UWORD ab_ShowAbout(struct WinContext *wc) {
    struct TabbedPages *tp = tpg_Create(wc, AB_PAGES);
    if (!tp) return 0xFFFF;
    // The order here decides which page each tab shows, and must match the titles, which follow
    // the box's own title at index 0 of section "R".
    static const TabBuildFunc builds[AB_PAGES] = {ab_PageAbout, ab_PageSupport, ab_PageSpeller,
                                                 ab_PageHyphenation, ab_PageProgrammers, ab_PageOpenSource};
    for (int i = 0; i < AB_PAGES; i++) tp->tpg_Pages[i].tp_Build = builds[i];
    tp->tpg_TitleTable = AboutStrings;
    tp->tpg_TitleSection = reinterpret_cast<CONST_STRPTR>("R");
    tp->tpg_FirstTitle = 1;
    tp->tpg_Current = 0;
    tp->tpg_TabRows = 3;
    tp->tpg_TabsPerRow = 3;
    tp->tpg_ButtonStyle = 6;     // OK only
    tp->tpg_DefaultButton = 0;
    tp->tpg_Desc.rd_StringTable = AboutStrings;
    tp->tpg_Desc.rd_Section = reinterpret_cast<CONST_STRPTR>("R");
    tp->tpg_Desc.rd_TitleIndex = 0;
    const UWORD result = com_DoModal(wc, &tp->tpg_Desc);
    // The pages belong to tp, so it is freed only after the modal call has returned.
    tpg_Free(tp);
    return result;
}
