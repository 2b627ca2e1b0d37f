// The application defaults: presetting them, copying a document's parts into them, saving them.
#include "prefs/internal.h"
#include "app/stddir.h"
#include "gui/strips.h"
#include "plat/iffparse.h"
#include "plat/stubs/qvshell.h"

// Maintains the application-wide preferences: presets them, frees their lists, overwrites chosen
// parts with a document's settings and saves them. Saving from a window has two stages: under the
// shell lock the part is copied in and temporary files are written for two standard directories,
// then the files are committed with the lock released. A PrefsSave carries the status and write
// state of both targets between the stages, so every begun save needs its end call. Some defaults
// are derived from records preset earlier, so the order of the preset calls matters.
void prf_PresetPrefs(struct AppShared *shared) {
    PRF_LOG_FN();
    PrefArea &a = shared->as_Prefs;
    prf_defStartPrefs(&a.as_StartPrefs);
    prf_defAsciiPrefs(&a.as_AsciiPrefs);
    prf_defDispPrefs(&a.as_DispPrefs);
    prf_defDocPrefs(&a.as_DocPrefs);
    prf_defParPrefs(&a.as_ParPrefs);
    prf_defPrtPrefs(&a.as_PrtPrefs, nullptr);
    // Reads pr_Feed to choose the margins, so the printer record has to be preset before it.
    prf_defPgePrefs(&a.as_PgePrefs, nullptr, &a.as_PrtPrefs);
    prf_defGarPrefs(&a.as_PicPrefs, &a.as_LinePrefs, &a.as_BoxPrefs, &a.as_OvalPrefs, &a.as_ShapePrefs);
    prf_defTypePrefs(&a.as_TypePrefs);
    prf_defColorPrefs(&a.as_ColorPrefs);
    // The list routines free what a list holds before filling it. Presetting again therefore
    // replaces the old nodes, but the first call needs a zeroed area or initialised headers.
    prf_defFontPrefs(&a.as_FontPrefs);
    prf_defRTFFontPrefs(&a.as_RTFFontPrefs);
    prf_defMacroPrefs(&a.as_MacroPrefs);
    prf_defIdxPrefs(&a.as_IdxPrefs);
    prf_defSectPrefs(&a.as_SectPrefs, nullptr, nullptr);
    prf_defSplPrefs(&a.as_SplPrefs);
    prf_defHyPrefs(&a.as_HyPrefs);
    prf_defSColPrefs(&a.as_SColPrefs);
    prf_defTBlkPrefs(&a.as_TBlkPrefs);
    prf_defDocSavePrefs(&a.as_DocSavePrefs);
    prf_defTOCPrefs(&a.as_TOCPrefs);
    prf_defOutlinePrefs(&a.as_OutlinePrefs);
    prf_defBibPrefs(&a.as_BibPrefs);
    prf_defTOIPrefs(&a.as_TOIPrefs);
    prf_defENOPrefs(&a.as_ENOPrefs);
    bst_DefaultStrips(&a.as_ButtonStrips);
    // This call and the next are handed the type record, which must already hold its defaults.
    prf_defHFPrefs(&a.as_TypePrefs, &a.as_HFPrefs);
    prf_defPNPrefs(&a.as_TypePrefs, &a.as_PNPrefs);
    prf_defGrammarPrefs(&a.as_GrammarPrefs);
    prf_defACPrefs(&a.as_ACFlags, &a.as_ACList);
    prf_defTablePrefs(&a.as_TablePrefs);
    prf_defStoryPrefs(&a.as_StoryPrefs);
    prf_defStylePrefs(&a.as_StylePrefs);
    prf_defIdxStylePrefs(&a.as_IdxStylePrefs);
    prf_defTofCStylePrefs(&a.as_TofCStylePrefs);
    prf_defOLStylePrefs(&a.as_OLStylePrefs);
    prf_defFNStylePrefs(&a.as_FNStylePrefs);
    prf_defBibStylePrefs(&a.as_BibStylePrefs);
    prf_defTofIStylePrefs(&a.as_TofIStylePrefs);
}

void prf_FreePrefs(struct AppShared *shared) {
    PrefArea &a = shared->as_Prefs;
    // A preference list added to the area also has to be entered here, or its nodes are not freed.
    struct PrefList *lists[] = {&a.as_StylePrefs, &a.as_IdxStylePrefs, &a.as_TofCStylePrefs, &a.as_OLStylePrefs,
                                &a.as_FNStylePrefs, &a.as_BibStylePrefs, &a.as_TofIStylePrefs, &a.as_MacroPrefs,
                                &a.as_FontPrefs, &a.as_RTFFontPrefs, &a.as_ACList};
    // Each header is left initialised and empty, so the lists can be preset again afterwards.
    for (auto *l : lists) prf_FreePrefList(l);
    bst_FreeStrips(&a.as_ButtonStrips);
}

// The size comes from the shared side, so the document's field of the same name must have the same
// layout. Both macros expect locals named a and d.
#define COPY(field) std::memcpy(&a.as_##field, &d.dp_##field, sizeof a.as_##field)
// Lists are copied node by node: copying the header's bytes would leave the shared list pointing
// at the document's nodes.
#define COPYLIST(field, size) prf_CopyLists(&d.dp_##field, &a.as_##field, size)

void prf_CopyPrefsToShared(struct AppShared *shared, struct DocPrefsArea *doc, WORD part) {
    rt_Debug("[Scribora] %s(part %d)\n", __func__, int(part));
    PrefArea &a = shared->as_Prefs;
    // Handled before the null test because this part needs no document.
    if (part == PP_SCREENCOLORS) {   // the screen colours in use; the document is not read
        a.as_SColPrefs = a.as_ScreenColors;
        return;
    }
    // Without a document nothing is copied, and prf_SavePrefs then saves the shared settings as
    // they stand.
    if (!doc) return;
    DocPrefsArea &d = *doc;
    switch (part) {
    case PP_START: COPY(StartPrefs); break;
    // A part can cover several records; hyphenation and document saving also have parts of their
    // own.
    case PP_DOC: COPY(DocPrefs); COPY(HyPrefs); COPY(DocSavePrefs); break;
    case PP_ASCII: COPY(AsciiPrefs); break;
    case PP_PAGE: COPY(PgePrefs); break;
    case PP_PARA: COPY(ParPrefs); break;
    case PP_DISPLAY: COPY(DispPrefs); break;
    case PP_PRINT: COPY(PrtPrefs); break;
    case PP_SPELL: COPY(SplPrefs); break;
    case PP_HYPH: COPY(HyPrefs); break;
    case PP_TYPE: COPY(TypePrefs); break;
    case PP_COLORS: COPY(ColorPrefs); break;
    case PP_PICT: COPY(PicPrefs); break;
    case PP_LINE: COPY(LinePrefs); break;
    case PP_BOX: COPY(BoxPrefs); break;
    case PP_OVAL: COPY(OvalPrefs); break;
    case PP_STYLES: COPYLIST(StylePrefs, sizeof(NewStyle)); break;
    case PP_MACROS: COPYLIST(MacroPrefs, 224); break;
    case PP_IDXSTYLES: COPYLIST(IdxStylePrefs, sizeof(NewStyle)); break;
    case PP_TOCSTYLES: COPYLIST(TofCStylePrefs, sizeof(NewStyle)); break;
    case PP_OUTLINE: COPY(OutlinePrefs); break;
    case PP_INDEX: COPY(IdxPrefs); break;
    case PP_SECTPAGE: COPY(SectPrefs); COPY(PgePrefs); break;
    case PP_TEXTBLOCK: COPY(TBlkPrefs); break;
    case PP_OLSTYLES: COPYLIST(OLStylePrefs, sizeof(NewStyle)); break;
    case PP_FNSTYLES: COPYLIST(FNStylePrefs, sizeof(NewStyle)); break;
    case PP_BIBSTYLES: COPYLIST(BibStylePrefs, sizeof(NewStyle)); break;
    case PP_TOISTYLES: COPYLIST(TofIStylePrefs, sizeof(NewStyle)); break;
    case PP_DOCSAVE: COPY(DocSavePrefs); break;
    case PP_TOC: COPY(TOCPrefs); break;
    case PP_BIB: COPY(BibPrefs); break;
    case PP_TOI: COPY(TOIPrefs); break;
    case PP_ENDNOTES: COPY(ENOPrefs); break;
    case PP_STRIPS: bst_CopyStrips(&d.dp_ButtonStrips, &a.as_ButtonStrips); break;
    case PP_HEADFOOT: COPY(HFPrefs); COPY(SectPrefs); break;
    // Page numbering also brings in the section and page records, so saving it replaces those
    // shared defaults too.
    case PP_PAGENUM: COPY(PNPrefs); COPY(SectPrefs); COPY(PgePrefs); break;
    case PP_SHAPE: COPY(ShapePrefs); break;
    case PP_GRAMMAR: COPY(GrammarPrefs); break;
    // The flags are a plain word outside the list and need their own assignment.
    case PP_AUTOCORRECT: a.as_ACFlags = d.dp_ACFlags; COPYLIST(ACList, sizeof(ACEntry)); break;
    case PP_TABLE: COPY(TablePrefs); break;
    case PP_FONTS: COPYLIST(FontPrefs, sizeof(FontName)); break;
    case PP_RTFFONTS: COPYLIST(RTFFontPrefs, sizeof(RTFFontEntry)); break;
    case PP_FRAME: COPY(StoryPrefs); break;
    default: break;   // 5, 29, 36 and numbers outside 0..45 copy nothing
    }
}

void prf_BeginPrefsSave(struct AppShared *shared, struct PrefsSave *save) {
    // The position in this table is also the index into ps_Status and ps_Write, which
    // prf_EndPrefsSave walks in the same order.
    static const WORD dirs[] = {STDDIR_ENV, STDDIR_ENVARC};
    for (int i = 0; i < 2; i++) {
        // Must hold the directory, PRF_FILENAME and the NUL, as strcat does not check the length.
        char path[160];
        m_GetStdDir(path, dirs[i]);
        std::strcat(path, PRF_FILENAME);
        // The result is stored, not acted on, so a failure for the first directory does not stop
        // the second from being tried.
        save->ps_Status[i] = prf_WritePrefsTemp(shared, path, PRF_FLAG_USER | PRF_FLAG_STYLES, &save->ps_Write[i]);
    }
}

LONG prf_EndPrefsSave(struct PrefsSave *save) {
    LONG first = 0;
    for (int i = 0; i < 2; i++) {
        LONG r = save->ps_Status[i];
        // Only a target whose temporary file was written is committed; a failed commit is reported
        // as IFFERR_WRITE.
        if (r == 0 && swr_Commit(&save->ps_Write[i]) != SWR_OK) r = IFFERR_WRITE;
        // A status of -1 means no commit, but it is neither logged nor returned as an error.
        if (r != 0 && r != -1) {
            rt_Debug("[Scribora] %s: could not save %s (%ld)\n", "prf_SavePrefsToFile", save->ps_Write[i].sw_Target,
                     long(r));
            // The first error is kept while the loop goes on: if target 0 fails and target 1
            // succeeds, the second file is still committed and the first one's error is returned.
            if (first == 0) first = r;
        }
    }
    return first;
}

// Runs both stages in a row and takes no lock itself, unlike prf_SavePrefs.
LONG prf_SavePrefsToFile(struct AppShared *shared) {
    PRF_LOG_FN();
    struct PrefsSave save;
    prf_BeginPrefsSave(shared, &save);
    return prf_EndPrefsSave(&save);
}

LONG prf_SavePrefs(struct WinContext *window, struct ShellApp *app, struct DocPrefsArea *doc, WORD part) {
    PRF_LOG_FN();
    // Returns before the pointer changes or the lock is taken, so there is nothing to undo.
    if (!app || !app->sa_Shared) return -4;
    auto *shared = static_cast<struct AppShared *>(app->sa_Shared);
    if (window) SetBusyPointer(window->wc_Window);
    // the file is written from the shared settings under the lock; the slow sync and rename come after it
    struct PrefsSave save;
    // Copying and writing share one lock, so no other holder of it can change the settings between
    // the two.
    LockShellApp(app);
    prf_CopyPrefsToShared(shared, doc, part);
    rt_Debug("[Scribora] %s()\n", "prf_SavePrefsToFile");
    prf_BeginPrefsSave(shared, &save);
    UnlockShellApp(app);
    // Works from save alone and does not touch the shared settings, which is why the lock can be
    // released before it.
    const LONG r = prf_EndPrefsSave(&save);
    // Reached after failed saves as well, so the busy pointer does not stay behind.
    if (window) ClearBusyPointer(window->wc_Window);
    return r;
}
