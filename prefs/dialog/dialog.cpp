// The Preferences dialog of each command: which pages, labels and buttons, the run and what its button does.
#include "prefs/dialog.h"

#include "app/dispatch.h"
#include "app/loctables.h"
#include "app/window.h"
#include "gui/modal.h"
#include "gui/tabblank.h"
#include "gui/tabpages.h"
#include "prefs/prefs.h"
#include "prefs/fontspage.h"
#include "prefs/rtfpage.h"
#include "prefs/buttonspage.h"
#include "prefs/startup.h"
#include "prefs/usermenupage.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// PG_NONE is zero, so the entries a Group leaves out of its pages array become PG_NONE. buildOf
// gives no function for that value, and loops over a group stop at count before reaching it.
enum PageKind : WORD {
    PG_NONE, PG_GENERAL, PG_STARTUP, PG_ASCII, PG_COLORS, PG_FONTS, PG_RTF,
    PG_RULERS, PG_BORDERS, PG_BUTTONS, PG_DISPLAY, PG_USERMENU, PG_HYPH, PG_AUTOCORRECT
};

enum LabelSet : WORD { LB_PROJECT, LB_TOOL, LB_VIEW, LB_USER };

// One fixed row describes one dialog. The same mask has to go to backup, restore, apply and free
// in a run, since each of them is told by it which preferences are concerned.
struct Group {
    PageKind pages[6];
    WORD count;
    LabelSet labels;
    // Pages follow the order of the label table: in kProject General is entry 1, Startup 2, ASCII
    // 3, Colors 4 and RTF 6. A group showing one of them alone starts at that entry, so kAscii has
    // 3 and kFontMap 6. Entry 0 is the dialog's own title.
    WORD title;        // the label entry of the first page's tab
    PrefMask mask;
    WORD buttons;
    WORD flag;         // 1: Return in the last field presses the first button
    WORD row;
};

const Group kGeneral = {{PG_GENERAL}, 1, LB_PROJECT, 1, PFM_DOC, 11, 1, 7};

// Every command that shows its own pages; the others show the General page.
const Group *groupOf(WORD command) {
    static const Group kProject = {{PG_GENERAL, PG_STARTUP, PG_ASCII, PG_COLORS, PG_FONTS, PG_RTF}, 6, LB_PROJECT, 1,
                                   0x3265, 11, 1, 7};
    static const Group kView = {{PG_RULERS, PG_BORDERS, PG_BUTTONS, PG_DISPLAY}, 4, LB_VIEW, 1, PFM_DISP | PFM_BUTTONS,
                                11, 1, 4};
    static const Group kAscii = {{PG_ASCII}, 1, LB_PROJECT, 3, PFM_ASCII, 11, 1, 7};
    static const Group kStartup = {{PG_STARTUP}, 1, LB_PROJECT, 2, PFM_START, 11, 1, 7};
    static const Group kColors = {{PG_COLORS}, 1, LB_PROJECT, 4, PFM_COLORS, 11, 1, 7};
    static const Group kUser = {{PG_USERMENU}, 1, LB_USER, 1, PFM_USERMENU, 11, 1, 3};
    static const Group kButtons = {{PG_BUTTONS}, 1, LB_VIEW, 3, PFM_BUTTONS, 11, 1, 3};
    static const Group kHyph = {{PG_HYPH}, 1, LB_TOOL, 2, PFM_HYPH, 12, 0, 2};
    static const Group kAuto = {{PG_AUTOCORRECT}, 1, LB_TOOL, 3, PFM_AUTOCORRECT, 12, 0, 2};
    static const Group kFontMap = {{PG_RTF}, 1, LB_PROJECT, 6, PFM_FONTMAP, 11, 1, 7};
    // the Tool group of the pages that exist (no Speller page)
    static const Group kTool = {{PG_HYPH, PG_AUTOCORRECT}, 2, LB_TOOL, 2, PFM_HYPH | PFM_AUTOCORRECT, 12, 0, 2};
    // Some commands share a row, such as CMD_DISPLAYPREFS and CMD_VIEWOPTIONS. The default means
    // that the result is never null, so pfd_DoPrefs can dereference it unchecked.
    switch (command) {
    case CMD_PREFERENCES: return &kProject;
    case CMD_DISPLAYPREFS: case CMD_VIEWOPTIONS: return &kView;
    case CMD_ASCIIPREFS: return &kAscii;
    case CMD_STARTUPPREFS: return &kStartup;
    case CMD_COLORPREFS: case CMD_SCREENCOLORPREFS: return &kColors;
    case CMD_USERMENUPREFS: return &kUser;
    case CMD_BUTTONSTRIPPREFS: return &kButtons;
    case CMD_HYPHENATIONPREFS: return &kHyph;
    case CMD_AUTOCORRECTPREFS: return &kAuto;
    case CMD_FONTMAPPREFS: return &kFontMap;
    case CMD_TOOLPREFS: return &kTool;
    default: return &kGeneral;   // 176, 177, 179 among them
    }
}

CONST_STRPTR const *labelTable(LabelSet set) {
    switch (set) {
    case LB_TOOL: return PrefsToolLabels;
    case LB_VIEW: return PrefsViewLabels;
    case LB_USER: return PrefsUserLabels;
    default: return PrefsProjectLabels;
    }
}

// A new PageKind needs a case here as well as a place in a Group; without the case its page gets a
// null build function.
TabBuildFunc buildOf(PageKind kind) {
    switch (kind) {
    case PG_GENERAL: return gnprf_InitPage;
    case PG_STARTUP: return stprf_InitPage;
    case PG_ASCII: return pfd_AsciiInit;
    case PG_COLORS: return clr_InitColorsPage;
    case PG_FONTS: return fntp_InitPage;
    case PG_RTF: return fmap_InitPage;
    case PG_RULERS: return pfd_RulersInit;
    case PG_BORDERS: return pfd_BordersInit;
    case PG_BUTTONS: return bsp_InitPage;
    case PG_DISPLAY: return pfd_DisplayInit;
    case PG_USERMENU: return ump_InitPage;
    case PG_HYPH: return pfd_HyphInit;
    case PG_AUTOCORRECT: return acp_InitPage;
    default: return nullptr;
    }
}

// While these are null, the pool allocator and com_DoModal are used. A function set here stays in
// force for later dialogs until it is replaced or set to null.
PfdAllocFunc g_alloc = nullptr;
PfdRunFunc g_run = nullptr;

} // namespace

void pfd_SetAllocSeam(PfdAllocFunc fn) { g_alloc = fn; }
void pfd_SetRunSeam(PfdRunFunc fn) { g_run = fn; }

// The memory is cleared here, whichever allocator gave it. Pages depend on this: the Fonts page
// never sets busy or selected at the start, and the General page may free label lists it has not
// yet made.
APTR pfd_AllocState(struct TabPage *page, IPTR size) {
    if (!page || !page->tp_Owner) return nullptr;
    APTR p = g_alloc ? g_alloc(page->tp_Owner, size) : AllocPoolArray(&page->tp_Owner->wc_GUI.gui_Pool, size, 1);
    if (p) std::memset(p, 0, size_t(size));
    return p;
}

// Blocks go back to the owner's pool even when g_alloc supplied them, so that function has to take
// them from the same pool. A null state is ignored.
void pfd_FreeState(struct TabPage *page, APTR state) {
    if (page && page->tp_Owner && state) FreePoolMem(&page->tp_Owner->wc_GUI.gui_Pool, state);
}

// Anything the state itself holds must be released before this call, as gnprf_Free does with its
// labels. Clearing tp_End keeps the page from being ended a second time by the loop in
// pfd_DoPrefs.
void pfd_EndPage(struct TabPage *page) {
    pfd_FreeState(page, page->tp_HookData);
    page->tp_HookData = nullptr;
    page->tp_End = nullptr;
}

// Returns PFD_CANCEL if the user cancels, and also if the window has no data, the pages can't be
// created or the backup fails; otherwise the number of the button pressed.
WORD pfd_DoPrefs(struct WinContext *window, WORD command, IPTR argument) {
    if (!window || !window->wc_Data) return PFD_CANCEL;
    const Group &g = *groupOf(command);
    struct PrefsBackup backup;
    // pfd_FreeBackup runs even after a failed pfd_Backup, so the fields need a known value from
    // the start.
    std::memset(&backup, 0, sizeof backup);
    struct TabbedPages *tp = tpg_Create(window, g.count);
    if (!tp) return PFD_CANCEL;
    CONST_STRPTR const *labels = labelTable(g.labels);
    tp->tpg_Current = 0;
    tp->tpg_ButtonStyle = g.buttons;
    tp->tpg_DefaultButton = g.flag;
    tp->tpg_TitleTable = labels;
    tp->tpg_TitleSection = reinterpret_cast<CONST_STRPTR>("R");
    tp->tpg_FirstTitle = g.title;
    tp->tpg_TabsPerRow = g.row;
    tp->tpg_TabRows = 1;
    tp->tpg_Desc.rd_StringTable = labels;
    tp->tpg_Desc.rd_Section = reinterpret_cast<CONST_STRPTR>("R");
    tp->tpg_Desc.rd_TitleIndex = 0;
    tpg_BlankPages(tp, g.count);
    for (WORD i = 0; i < g.count; i++) {
        struct TabPage *p = &tp->tpg_Pages[i];
        p->tp_Build = buildOf(g.pages[i]);
        // These pointers lead into backup, a local of this function, so the pages may use them
        // only until it returns. The RTF page gets the caller's argument instead.
        if (g.pages[i] == PG_COLORS) p->tp_UserData = &backup.screenEdit;
        else if (g.pages[i] == PG_DISPLAY) p->tp_UserData = &backup.placesEdit;
        else if (g.pages[i] == PG_RTF) p->tp_UserData = reinterpret_cast<APTR>(argument);
    }
    WORD result = PFD_CANCEL;
    // Pages change the live preferences while the dialog is open: the Fonts page edits the
    // document's list in place. Cancel can undo that only from a copy taken before the run.
    if (pfd_Backup(window, &backup, g.mask)) {
        const UWORD r = g_run ? g_run(window, &tp->tpg_Desc) : com_DoModal(window, &tp->tpg_Desc);
        result = r == REQ_CANCEL ? PFD_CANCEL : WORD(r);
        // pages built before one that failed were never asked to end
        for (WORD i = 0; i < g.count; i++) {
            struct TabPage *p = &tp->tpg_Pages[i];
            // Pages end before the preferences are restored or applied, because their states hold
            // pointers into them. A page that has already ended through pfd_EndPage has a null
            // tp_End and is skipped.
            if (p->tp_End) p->tp_End(p);
            p->tp_End = nullptr;
        }
        if (result == PFD_CANCEL) pfd_Restore(window, &backup, g.mask);
        else {
            pfd_Apply(window, &backup, g.mask);
            // Only the dialogs with button set 11 save or open preference files. For the Tool
            // pages, which have set 12, any result but cancel just applies the changes.
            if (g.buttons == 11) {
                if (result == PFD_SAVE) pfd_SaveDefaults(window, &backup, g.mask);
                else if (result == PFD_SAVESET) prf_SavePrefSet(window);
                else if (result == PFD_OPENSET) prf_OpenPrefSet(window);
            }
        }
        pfd_FreeBackup(window, &backup, g.mask);
    }
    tpg_Free(tp);
    return result;
}
