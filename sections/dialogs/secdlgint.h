// The section dialogs' shared pieces: the records a dialog takes copies of and puts back, the application
// defaults a nested settings dialog saved, and the settings dialog's title of each type.
#pragma once

#include "prefs/area.h"

struct ShellApp;

namespace secdlg {

// The document's (or the application's) page and section records with the generated types' options.
struct RecordSet {
    struct PgePrefs pge;
    struct SectPrefs sect;
    struct TOCPrefs toc;
    struct OutlinePrefs outline;
    struct ENOPrefs eno;
    struct BibPrefs bib;
    struct IdxPrefs idx;
    struct TOIPrefs toi;
};
const int kRecords = 8;

void TakeRecords(const struct DocPrefsArea *doc, RecordSet *out);
void PutRecords(struct DocPrefsArea *doc, const RecordSet *in);
void TakeRecords(const struct PrefArea *app, RecordSet *out);

// What a nested settings dialog saved as defaults: per record, the value before its first save in this run
// and the value it saved last.
struct AppSaves {
    RecordSet before, saved, probe;
    UBYTE touched[kRecords];
};
void BeforeNestedSave(struct ShellApp *app, AppSaves *s);
void AfterNestedSave(struct ShellApp *app, AppSaves *s);
// Puts back each record this run saved that still holds what it saved, under the application lock, and
// writes the preferences file after the lock when any was put back. TRUE when the file was written.
bool PutBackNestedSaves(struct ShellApp *app, AppSaves *s);

// The "SN" entry of a section type (Main first, then the types in order).
WORD TitleIndex(WORD type);

} // namespace secdlg

struct CTAppData;
struct EndCheckMsg;
struct Section;
struct TabPage;
struct WinContext;

namespace secdlg {

// What the settings dialog's own pages edit: the type's defaults entry of the document, its page settings,
// and, when opened from the document window, the current section's name.
struct SettingsState {
    struct CTAppData *ad;
    struct Section *section;   // the current section when opened from the document window, else NULL
    WORD type;
};

// The Layout, Page Numbers and Name pages (the page's user data is the state).
ULONG LayoutPage(struct TabPage *page);
ULONG NumbersPage(struct TabPage *page);
ULONG NamePage(struct TabPage *page);

// The highest first page number a section or the document may be given.
const WORD kMaxFirstPage = 32000;

// The easy dialogs: the height of a header or footer line in a character format (its size, 12 points
// when it has none, times 12, plus 90), and their acceptance.
LONG LineHeight(const struct TypePrefs &tp);
UWORD EasyEndCheck(struct EndCheckMsg *msg);
// The current section's master pages built anew from the header and footer definitions: TRUE when built
// (the section's header and footer heights set), FALSE when memory ran out (both masters as they were).
bool BuildMasters(struct WinContext *wc, struct CTAppData *ad, struct Section *sec, const struct HFPrefs &hf);
// Tests: the build runs out of memory after this many more paragraphs (-1 never).
void SetMasterParaFailure(LONG after);

} // namespace secdlg
