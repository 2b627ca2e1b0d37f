// Copies of the page, section and generated-options records, and the defaults a nested settings dialog
// saved: put back only while they still hold what this run saved, so another window's saves stay.
#include "secdlgint.h"

#include "app/shared.h"
#include "prefs/prefs.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace secdlg {

namespace {

// Each record of a set as bytes, in one order for the document, the application and the copies.
struct Slot {
    void *at;
    size_t size;
};

// Index i names the same record in both overloads and in touched[], so a record added to one list
// needs the same place in the other and a larger kRecords.
void slots(RecordSet *r, Slot out[kRecords]) {
    out[0] = {&r->pge, sizeof r->pge};
    out[1] = {&r->sect, sizeof r->sect};
    out[2] = {&r->toc, sizeof r->toc};
    out[3] = {&r->outline, sizeof r->outline};
    out[4] = {&r->eno, sizeof r->eno};
    out[5] = {&r->bib, sizeof r->bib};
    out[6] = {&r->idx, sizeof r->idx};
    out[7] = {&r->toi, sizeof r->toi};
}

void slots(struct PrefArea *a, Slot out[kRecords]) {
    out[0] = {&a->as_PgePrefs, sizeof a->as_PgePrefs};
    out[1] = {&a->as_SectPrefs, sizeof a->as_SectPrefs};
    out[2] = {&a->as_TOCPrefs, sizeof a->as_TOCPrefs};
    out[3] = {&a->as_OutlinePrefs, sizeof a->as_OutlinePrefs};
    out[4] = {&a->as_ENOPrefs, sizeof a->as_ENOPrefs};
    out[5] = {&a->as_BibPrefs, sizeof a->as_BibPrefs};
    out[6] = {&a->as_IdxPrefs, sizeof a->as_IdxPrefs};
    out[7] = {&a->as_TOIPrefs, sizeof a->as_TOIPrefs};
}

// Null when there is no application or no shared block; the callers then return before they take
// the lock.
struct PrefArea *areaOf(struct ShellApp *app) {
    return app && app->sa_Shared ? &static_cast<struct AppShared *>(app->sa_Shared)->as_Prefs : nullptr;
}

} // namespace

void TakeRecords(const struct DocPrefsArea *d, RecordSet *out) {
    out->pge = d->dp_PgePrefs;
    out->sect = d->dp_SectPrefs;
    out->toc = d->dp_TOCPrefs;
    out->outline = d->dp_OutlinePrefs;
    out->eno = d->dp_ENOPrefs;
    out->bib = d->dp_BibPrefs;
    out->idx = d->dp_IdxPrefs;
    out->toi = d->dp_TOIPrefs;
}

void PutRecords(struct DocPrefsArea *d, const RecordSet *in) {
    d->dp_PgePrefs = in->pge;
    d->dp_SectPrefs = in->sect;
    d->dp_TOCPrefs = in->toc;
    d->dp_OutlinePrefs = in->outline;
    d->dp_ENOPrefs = in->eno;
    d->dp_BibPrefs = in->bib;
    d->dp_IdxPrefs = in->idx;
    d->dp_TOIPrefs = in->toi;
}

void TakeRecords(const struct PrefArea *a, RecordSet *out) {
    out->pge = a->as_PgePrefs;
    out->sect = a->as_SectPrefs;
    out->toc = a->as_TOCPrefs;
    out->outline = a->as_OutlinePrefs;
    out->eno = a->as_ENOPrefs;
    out->bib = a->as_BibPrefs;
    out->idx = a->as_IdxPrefs;
    out->toi = a->as_TOIPrefs;
}

// Call this right before a nested settings dialog runs and AfterNestedSave right after it: the
// probe is what the later compare is made against. Nothing here clears touched[], so it must be
// zero before the first pair of calls.
void BeforeNestedSave(struct ShellApp *app, AppSaves *s) {
    struct PrefArea *a = areaOf(app);
    if (!a) return;
    LockShellApp(app);
    TakeRecords(a, &s->probe);
    UnlockShellApp(app);
}

void AfterNestedSave(struct ShellApp *app, AppSaves *s) {
    struct PrefArea *a = areaOf(app);
    if (!a) return;
    Slot now[kRecords], probe[kRecords], before[kRecords], saved[kRecords];
    LockShellApp(app);
    slots(a, now);
    slots(&s->probe, probe);
    slots(&s->before, before);
    slots(&s->saved, saved);
    for (int i = 0; i < kRecords; i++) {
        // Equal bytes mean the record did not change while the dialog ran, so saving the same
        // values again does not mark it as touched.
        if (!std::memcmp(now[i].at, probe[i].at, now[i].size)) continue;
        // Only the first change keeps the old value. If a record goes from A to B in one dialog
        // and from B to C in the next, before stays A while saved moves on to C.
        if (!s->touched[i]) std::memcpy(before[i].at, probe[i].at, now[i].size);
        std::memcpy(saved[i].at, now[i].at, now[i].size);
        s->touched[i] = 1;
    }
    UnlockShellApp(app);
}

bool PutBackNestedSaves(struct ShellApp *app, AppSaves *s) {
    struct PrefArea *a = areaOf(app);
    if (!a) return false;
    Slot now[kRecords], before[kRecords], saved[kRecords];
    bool any = false;
    LockShellApp(app);
    slots(a, now);
    slots(&s->before, before);
    slots(&s->saved, saved);
    for (int i = 0; i < kRecords; i++) {
        // With before A and saved C, A comes back only while the application still holds C; a D
        // stored since then stays.
        if (!s->touched[i] || std::memcmp(now[i].at, saved[i].at, now[i].size)) continue;
        std::memcpy(now[i].at, before[i].at, now[i].size);
        any = true;
    }
    UnlockShellApp(app);
    if (any) prf_SavePrefsToFile(static_cast<struct AppShared *>(app->sa_Shared));
    return any;
}

// Main moves to the front and the types ahead of it shift up by one. With Main at 5, its place in
// the settings dialog's type table, 0 gives 1, 4 gives 5, 5 gives 0 and 6 stays 6. A value out of
// range gives 0 as well, the same entry as Main.
WORD TitleIndex(WORD type) {
    if (type == SECT_MAIN) return 0;
    if (type >= 0 && type < SECT_MAIN) return WORD(type + 1);
    return type > SECT_MAIN && type <= SECT_INDEX ? type : 0;
}

} // namespace secdlg
