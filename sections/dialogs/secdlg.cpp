// The section settings dialog: for one section type its defaults entry (margins, columns, master pages,
// page numbers), the document's page numbering, a generated type's options and, opened from the document
// window, the current section's name. Save keeps the values as the application's defaults as well.
#include "sections/secdlg.h"

#include "secdlgint.h"

#include "app/docstatus.h"
#include "app/loctables.h"
#include "app/shared.h"
#include "app/update.h"
#include "app/window.h"
#include "gui/modal.h"
#include "gui/tabblank.h"
#include "gui/tabpages.h"
#include "sections/endnotes.h"
#include "sections/index.h"
#include "prefs/prefs.h"
#include "sections/generate.h"
#include "sections/section.h"

#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

using secdlg::SettingsState;

// The bits choose which options records are copied, put back and saved. Main, title and preface
// have a bit but no options record, so their masks copy nothing.
enum : UWORD {
    M_MAIN = 0x1, M_OUTLINE = 0x2, M_TITLE = 0x4, M_PREFACE = 0x8, M_TOC = 0x10, M_TOI = 0x20, M_ENDNOTE = 0x40,
    M_BIB = 0x80, M_INDEX = 0x100, M_ALL = 0xFFFF
};
enum : WORD { R_LAYOUT = 0, R_NUMBERS = 1, R_OPTIONS = 2, R_NAME = 3 };

// Per type (the section types in order): the options records it owns, its pages without the name page, and
// the builder of its options page.
struct TypeRow {
    UWORD mask;
    WORD pages;
    TabBuildFunc options;
};
// Indexed by the section type, so the rows must keep the order of the types. The page count is 3
// exactly where a builder is given, because the dialog adds its third page by testing the builder.
// The last row's mask takes in all six options records.
const TypeRow kTypes[9] = {
    {M_OUTLINE, 3, outl_OptionsPage}, {M_TITLE, 2, nullptr},           {M_PREFACE, 2, nullptr},
    {M_TOC, 3, toc_OptionsPage},      {M_TOI, 3, toi_OptionsPage},     {M_MAIN, 2, nullptr},
    {M_ENDNOTE, 3, en_OptionsPage},   {M_BIB, 3, bib_OptionsPage},     {M_ALL, 3, idx_OptionsPage},
};

// The values as the dialog opened: what changed is told by them, and Cancel puts them back.
struct SecDlgData {
    struct SectionPrefs prefs;
    struct PgePrefs page;
    struct TOCPrefs toc;
    struct OutlinePrefs outline;
    struct ENOPrefs endnotes;
    struct BibPrefs bibliography;
    struct IdxPrefs index;
    struct TOIPrefs pictures;
    // As long as the name page's 31 characters and their ending zero; the name is copied and
    // compared over all 32 bytes.
    char name[32];
    WORD type;
};

void takeOptions(const struct DocPrefsArea &d, UWORD mask, SecDlgData &w) {
    if (mask & M_TOC) w.toc = d.dp_TOCPrefs;
    if (mask & M_OUTLINE) w.outline = d.dp_OutlinePrefs;
    if (mask & M_ENDNOTE) w.endnotes = d.dp_ENOPrefs;
    if (mask & M_BIB) w.bibliography = d.dp_BibPrefs;
    if (mask & M_INDEX) w.index = d.dp_IdxPrefs;
    if (mask & M_TOI) w.pictures = d.dp_TOIPrefs;
}

// Must get the mask that takeOptions got: records outside it are still zero in the copy and would
// wipe the document's options.
void putOptions(struct DocPrefsArea &d, UWORD mask, const SecDlgData &w) {
    if (mask & M_TOC) d.dp_TOCPrefs = w.toc;
    if (mask & M_OUTLINE) d.dp_OutlinePrefs = w.outline;
    if (mask & M_ENDNOTE) d.dp_ENOPrefs = w.endnotes;
    if (mask & M_BIB) d.dp_BibPrefs = w.bibliography;
    if (mask & M_INDEX) d.dp_IdxPrefs = w.index;
    if (mask & M_TOI) d.dp_TOIPrefs = w.pictures;
}

// The type's defaults, the page settings and the options records of the mask as the application's; the
// preferences file is written once the application is let go.
void saveDefaults(struct WinContext *docWin, struct CTAppData *ad, WORD type, UWORD mask) {
    struct ShellApp *app = docWin->wc_App;
    if (!app || !app->sa_Shared) return;
    auto *shared = static_cast<struct AppShared *>(app->sa_Shared);
    struct DocPrefsArea *d = &ad->ad_Prefs;
    struct PrefsSave save;
    LockShellApp(app);
    // Only this type's entry is copied, so the defaults of the other section types stay as they
    // are. The page settings below go over as a whole part.
    shared->as_Prefs.as_SectPrefs.sp_Sect[type] = d->dp_SectPrefs.sp_Sect[type];
    prf_CopyPrefsToShared(shared, d, PP_PAGE);
    const struct {
        UWORD bit;
        WORD part;
    } parts[] = {{M_OUTLINE, PP_OUTLINE}, {M_TOC, PP_TOC}, {M_TOI, PP_TOI}, {M_ENDNOTE, PP_ENDNOTES},
                 {M_BIB, PP_BIB}, {M_INDEX, PP_INDEX}};
    for (const auto &p : parts)
        if (mask & p.bit) prf_CopyPrefsToShared(shared, d, p.part);
    // The save is begun under the lock because it reads the shared block; the ending call needs
    // only the local save record, so the lock is not held for it.
    prf_BeginPrefsSave(shared, &save);
    UnlockShellApp(app);
    prf_EndPrefsSave(&save);
}

// Never null, since a null in the title table would end it before the later titles.
CONST_STRPTR text(WORD index) {
    CONST_STRPTR s = GetTableString(SectionSettingsStrings, reinterpret_cast<CONST_STRPTR>("R"), index);
    return s ? s : reinterpret_cast<CONST_STRPTR>("");
}

} // namespace

// Returns -1 on bad arguments, when the pages can't be created and on Cancel, so a caller can't
// tell these apart. Otherwise the result is the button's number, 0 for Save.
extern "C" LONG secdlg_SectionDialog(struct WinContext *window, struct CTAppData *ad, WORD type, CONST_STRPTR title) {
    struct WinContext *docWin = com_DocWindow(window);
    if (!window || !docWin || !ad || type < 0 || type > SECT_INDEX) return -1;
    const bool fromDoc = window == docWin;
    // Opened from another dialog, or with no current section, the dialog runs without a name page
    // and edits only the document's records.
    struct Section *section = fromDoc ? ad->ad_CurSection : nullptr;
    const TypeRow &row = kTypes[type];
    const WORD pages = WORD(row.pages + (section ? 1 : 0));
    struct TabbedPages *tp = tpg_Create(window, pages);
    if (!tp) return -1;

    SettingsState state;
    state.ad = ad;
    state.section = section;
    state.type = type;
    // A reference into the document's own records: the pages write through it while the dialog is
    // open.
    struct SectionPrefs &entry = ad->ad_Prefs.dp_SectPrefs.sp_Sect[type];
    // Must come before the copy into w.prefs, so that changes are measured against the section's
    // own values and not the type's former defaults.
    if (section) entry = section->sec_Prefs;
    SecDlgData w;
    std::memset(&w, 0, sizeof w);
    w.prefs = entry;
    w.page = ad->ad_Prefs.dp_PgePrefs;
    takeOptions(ad->ad_Prefs, row.mask, w);
    if (section) std::memcpy(w.name, section->sec_Name, sizeof w.name);
    w.type = type;

    // the tab titles of the pages shown, and the title given, as a table of this run
    CONST_STRPTR titles[8];
    WORD n = 0;
    titles[n++] = reinterpret_cast<CONST_STRPTR>("\x7FR");
    titles[n++] = text(R_LAYOUT);
    titles[n++] = text(R_NUMBERS);
    // The conditions and order here must match those that fill tpg_Pages below, or a tab would
    // carry another page's title.
    if (row.options) titles[n++] = text(R_OPTIONS);
    if (section) titles[n++] = text(R_NAME);
    titles[n++] = reinterpret_cast<CONST_STRPTR>("\x7FT");
    titles[n++] = title ? title : reinterpret_cast<CONST_STRPTR>("");
    // With options and name both shown, the entries above fill 0 to 6 and this null takes the
    // eighth and last place.
    titles[n] = nullptr;

    tp->tpg_Current = 0;
    tp->tpg_ButtonStyle = ROWSTYLE_SAVE_USE_CANCEL;
    tp->tpg_DefaultButton = 0;
    tp->tpg_TitleTable = titles;
    tp->tpg_TitleSection = titles[0];
    tp->tpg_FirstTitle = 0;
    tp->tpg_TabsPerRow = pages;
    tp->tpg_TabRows = 1;
    tp->tpg_Desc.rd_StringTable = titles;
    tp->tpg_Desc.rd_Section = reinterpret_cast<CONST_STRPTR>("\x7FT");
    tp->tpg_Desc.rd_TitleIndex = 0;
    tpg_BlankPages(tp, pages);
    WORD p = 0;
    tp->tpg_Pages[p].tp_Build = secdlg::LayoutPage;
    tp->tpg_Pages[p++].tp_UserData = &state;
    tp->tpg_Pages[p].tp_Build = secdlg::NumbersPage;
    tp->tpg_Pages[p++].tp_UserData = &state;
    // An options builder gets the application data itself as user data, not the SettingsState that
    // the dialog's own pages expect.
    if (row.options) {
        tp->tpg_Pages[p].tp_Build = row.options;
        tp->tpg_Pages[p++].tp_UserData = ad;
    }
    if (section) {
        tp->tpg_Pages[p].tp_Build = secdlg::NamePage;
        tp->tpg_Pages[p++].tp_UserData = &state;
    }

    // state, titles and w live on this stack frame, which works because the call returns only when
    // the dialog is over.
    const UWORD r = com_DoModal(window, &tp->tpg_Desc);
    tpg_Free(tp);
    // Pages left earlier have already written to the document, so Cancel has to restore each
    // record and not just drop the input.
    if (r == REQ_CANCEL) {
        entry = w.prefs;
        if (section) std::memcpy(section->sec_Name, w.name, sizeof w.name);
        ad->ad_Prefs.dp_PgePrefs = w.page;
        putOptions(ad->ad_Prefs, row.mask, w);
        return -1;
    }
    // Save stores the defaults even when nothing was edited, as this runs before the test for
    // changes.
    if (r == 0) saveDefaults(docWin, ad, type, row.mask);

    if (docWin->wc_Window) SetBusyPointer(docWin->wc_Window);
    const bool updateSection =
        std::memcmp(&entry, &w.prefs, sizeof w.prefs) || (section && std::memcmp(section->sec_Name, w.name, sizeof w.name));
    const bool changed = updateSection || std::memcmp(&ad->ad_Prefs.dp_PgePrefs, &w.page, sizeof w.page);
    // Only a dialog with a section copies the entry into it and sends the update; without one, a
    // change just marks the document as modified.
    if (changed && section) {
        if (updateSection) section->sec_Prefs = entry;
        struct UpdRecord u = {};
        u.ur_Words[0] = PP_PAGE;
        upd_Dispatch(docWin, PP_PAGE, 1, &u);
    }
    if (changed) ctm_DocStatus(docWin, DOCSTATUS_MODIFIED);
    if (docWin->wc_Window) ClearBusyPointer(docWin->wc_Window);
    return LONG(r);
}
