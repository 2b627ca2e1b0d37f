// The dialog's backup: taken before the pages run, then compared and announced (confirm), put back (cancel)
// or made the defaults (Save).
#include "gui/msgreq.h"
#include "prefs/dialog.h"

#include "app/docstatus.h"
#include "app/shared.h"
#include "app/update.h"
#include "app/window.h"
#include "gui/strips.h"
#include "gui/toolwin.h"
#include "prefs/prefs.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }
struct AppShared *sharedOf(struct WinContext *wc) {
    // Null when the window has no app. The callers then skip the app-wide settings, and
    // pfd_SaveDefaults does nothing.
    return wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
}

// Compares raw bytes, padding included, so it suits only flat structs that were filled with
// CopyBytes or assigned whole. The settings held as lists have their own compare calls.
template <typename T> bool differs(const T &a, const T &b) { return std::memcmp(&a, &b, sizeof(T)) != 0; }

// Old and new settings travel as pointers in slots 2 and 3 of the message, w4 and w5 in slots 4
// and 5. The message lives on this stack frame, so it ends with the call.
void dispatch(struct WinContext *wc, WORD part, const void *old, const void *now, IPTR w4 = 0, IPTR w5 = 0) {
    UpdateMsg m = {{0, 0, IPTR(old), IPTR(now), w4, w5}};
    upd_Dispatch(wc, part, 0, &m);
}

// The nodes of src become dst's (dst freed first); src is left empty.
void moveList(struct PrefList *dst, struct PrefList *src) {
    prf_FreePrefList(dst);
    // A null list head marks a list that was never initialised, which cannot be walked. It counts
    // as empty, so dst ends up with no nodes.
    if (!src->pl_List.mlh_Head) {
        prf_InitPrefList(src);
        return;
    }
    bst_MoveList(&dst->pl_List, &src->pl_List);
    dst->pl_Count = src->pl_Count;
    // The count has to be read before this resets it. With src empty, a later pfd_FreeBackup
    // cannot free nodes that now belong to dst.
    prf_InitPrefList(src);
}

// Works on a list that is still all zero as well as on a filled one, and leaves it empty, so a
// second call finds nothing to free.
void freeList(struct PrefList *l) {
    if (l->pl_List.mlh_Head) prf_FreePrefList(l);
    else prf_InitPrefList(l);
}

} // namespace

// Flat settings are copied as bytes and cannot fail; the lists are duplicated and can. On FALSE
// the lists copied so far have been freed again, so the caller has nothing to clean up. Later
// calls should get the same mask, because parts outside it were never filled in.
BOOL pfd_Backup(struct WinContext *wc, struct PrefsBackup *b, PrefMask mask) {
    struct CTAppData *ad = dataOf(wc);
    struct DocPrefsArea &d = ad->ad_Prefs;
    struct AppShared *shared = sharedOf(wc);
    if (mask & PFM_DOC) CopyBytes(&d.dp_DocPrefs, &b->doc, sizeof b->doc);
    if (mask & PFM_DISP) {
        CopyBytes(&d.dp_DispPrefs, &b->disp, sizeof b->disp);
        if (shared) {
            LockShellApp(wc->wc_App);
            // The palette settings belong to the whole app, so they are read under the lock, and
            // twice: placesBackup keeps the old state for a restore, while placesEdit is the copy
            // that pfd_Apply compares with it and publishes.
            b->placesBackup = shared->as_Prefs.as_PalettePrefs;
            b->placesEdit = shared->as_Prefs.as_PalettePrefs;
            UnlockShellApp(wc->wc_App);
        }
    }
    if (mask & PFM_ASCII) CopyBytes(&d.dp_AsciiPrefs, &b->ascii, sizeof b->ascii);
    if (mask & PFM_SPELL) CopyBytes(&d.dp_SplPrefs, &b->spell, sizeof b->spell);
    if (mask & PFM_HYPH) CopyBytes(&d.dp_HyPrefs, &b->hyph, sizeof b->hyph);
    if (mask & PFM_DOCSAVE) CopyBytes(&d.dp_DocSavePrefs, &b->docSave, sizeof b->docSave);
    if (mask & PFM_START) CopyBytes(&d.dp_StartPrefs, &b->start, sizeof b->start);
    if (mask & PFM_COLORS) {
        CopyBytes(&d.dp_ColorPrefs, &b->colors, sizeof b->colors);
        if (shared) {
            LockShellApp(wc->wc_App);
            b->screenBackup = shared->as_Prefs.as_ScreenColors;
            b->screenEdit = shared->as_Prefs.as_ScreenColors;
            UnlockShellApp(wc->wc_App);
        }
    }
    // The five lists are initialised whatever the mask says and before the first copy. If, say,
    // the strips fail to copy, pfd_FreeBackup also visits macros and fonts, and must find empty
    // lists there.
    prf_InitPrefList(&b->acWords);
    prf_InitPrefList(&b->strips);
    prf_InitPrefList(&b->macros);
    prf_InitPrefList(&b->fonts);
    prf_InitPrefList(&b->fontMap);
    bool ok = true;
    if (mask & PFM_AUTOCORRECT) {
        b->acFlags = d.dp_ACFlags;
        ok = prf_CopyListHdrs(&d.dp_ACList, &b->acWords) == 0;
    }
    // The copy calls return 0 for success. Once one has failed, ok stays false and the remaining
    // copies are skipped.
    if (ok && (mask & PFM_BUTTONS)) ok = bst_CopyStrips(&d.dp_ButtonStrips, &b->strips) == 0;
    if (ok && (mask & PFM_USERMENU)) {
        CopyBytes(ad->ad_FKeyTable, b->fkeys, PFD_FKEYS_SIZE);
        ok = prf_CopyListHdrs(&d.dp_MacroPrefs, &b->macros) == 0;
    }
    if (ok && (mask & PFM_FONTS)) ok = prf_CopyListHdrs(&d.dp_FontPrefs, &b->fonts) == 0;
    if (ok && (mask & PFM_FONTMAP)) ok = prf_CopyListHdrs(&d.dp_RTFFontPrefs, &b->fontMap) == 0;
    if (!ok) pfd_FreeBackup(wc, b, mask);
    return ok ? TRUE : FALSE;
}

// The document's settings already hold the edits when this runs, so the backup is the old side of
// each comparison and the live area the new one. A part that did not change sends no message, and
// the document is marked as modified only if one of its own settings differs.
void pfd_Apply(struct WinContext *wc, struct PrefsBackup *b, PrefMask mask) {
    struct CTAppData *ad = dataOf(wc);
    struct DocPrefsArea &d = ad->ad_Prefs;
    struct AppShared *shared = sharedOf(wc);
    if (wc->wc_Window) SetBusyPointer(wc->wc_Window);
    bool changed = false;
    // Start, ASCII and save settings are not announced to anyone; a difference only marks the
    // document as modified.
    if ((mask & PFM_START) && differs(d.dp_StartPrefs, b->start)) changed = true;
    if ((mask & PFM_ASCII) && differs(d.dp_AsciiPrefs, b->ascii)) changed = true;
    if ((mask & PFM_DOCSAVE) && differs(d.dp_DocSavePrefs, b->docSave)) changed = true;
    if ((mask & PFM_DOC) && differs(d.dp_DocPrefs, b->doc)) {
        // w5 points at the live hyphenation settings, so whoever handles this message already sees
        // their edited values, before PP_HYPH is sent further down.
        dispatch(wc, PP_DOC, &b->doc, &d.dp_DocPrefs, 1, IPTR(&d.dp_HyPrefs));
        changed = true;
    }
    if (mask & PFM_DISP) {
        if (differs(d.dp_DispPrefs, b->disp)) {
            dispatch(wc, PP_DISPLAY, &b->disp, &d.dp_DispPrefs);
            changed = true;
        }
        // These edits sit in the backup, not in the document, so they must be written to the
        // shared settings before the message goes out. The lock is released first, so the handlers
        // do not run under it. The changed flag stays as it is, since no document setting was
        // touched.
        if (differs(b->placesEdit, b->placesBackup) && shared) {
            LockShellApp(wc->wc_App);
            shared->as_Prefs.as_PalettePrefs = b->placesEdit;
            UnlockShellApp(wc->wc_App);
            dispatch(wc, PP_TOOLWINDOWS, &b->placesBackup, &b->placesEdit);
        }
    }
    if ((mask & PFM_SPELL) && differs(d.dp_SplPrefs, b->spell)) {
        dispatch(wc, PP_SPELL, &b->spell, &d.dp_SplPrefs);
        changed = true;
    }
    if ((mask & PFM_HYPH) && differs(d.dp_HyPrefs, b->hyph)) {
        dispatch(wc, PP_HYPH, &b->hyph, &d.dp_HyPrefs);
        changed = true;
    }
    if ((mask & PFM_BUTTONS) && !bst_StripsEqual(&d.dp_ButtonStrips, &b->strips)) {
        dispatch(wc, PP_STRIPS, &b->strips, &d.dp_ButtonStrips);
        changed = true;
    }
    // the key table follows the items: every key change also changes a macro
    if ((mask & PFM_USERMENU) && !prf_IsEqualListHdrs(&d.dp_MacroPrefs, &b->macros)) {
        dispatch(wc, PP_MACROS, &b->macros, &d.dp_MacroPrefs);
        changed = true;
    }
    if ((mask & PFM_FONTS) && !prf_IsEqualListHdrs(&d.dp_FontPrefs, &b->fonts)) {
        dispatch(wc, PP_FONTS, &b->fonts, &d.dp_FontPrefs);
        changed = true;
    }
    if ((mask & PFM_FONTMAP) && !prf_IsEqualListHdrs(&d.dp_RTFFontPrefs, &b->fontMap)) {
        dispatch(wc, PP_RTFFONTS, &b->fontMap, &d.dp_RTFFontPrefs);
        changed = true;
    }
    if (mask & PFM_COLORS) {
        if (differs(b->screenEdit, b->screenBackup) && shared) {
            LockShellApp(wc->wc_App);
            shared->as_Prefs.as_ScreenColors = b->screenEdit;
            UnlockShellApp(wc->wc_App);
            dispatch(wc, PP_SCREENCOLORS, &b->screenBackup, &b->screenEdit);
        }
        if (differs(d.dp_ColorPrefs, b->colors)) {
            dispatch(wc, PP_COLORS, &b->colors, &d.dp_ColorPrefs);
            changed = true;
        }
    }
    // Autocorrect sends no message either. The flags are compared first, which spares the walk
    // through the word list when they already differ.
    if ((mask & PFM_AUTOCORRECT) &&
        (d.dp_ACFlags != b->acFlags || !prf_IsEqualListHdrs(&d.dp_ACList, &b->acWords)))
        changed = true;
    // Reported once, after the last message, however many parts have changed.
    if (changed) ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
    if (wc->wc_Window) ClearBusyPointer(wc->wc_Window);
}

// The lists are moved back, not copied, so this needs no memory for them, but it empties the
// backup: it can restore its lists once. The edited nodes are freed on the way by moveList.
void pfd_Restore(struct WinContext *wc, struct PrefsBackup *b, PrefMask mask) {
    struct CTAppData *ad = dataOf(wc);
    struct DocPrefsArea &d = ad->ad_Prefs;
    struct AppShared *shared = sharedOf(wc);
    if (mask & PFM_DOC) CopyBytes(&b->doc, &d.dp_DocPrefs, sizeof b->doc);
    if (mask & PFM_DISP) {
        CopyBytes(&b->disp, &d.dp_DispPrefs, sizeof b->disp);
        if (shared) {
            LockShellApp(wc->wc_App);
            shared->as_Prefs.as_PalettePrefs = b->placesBackup;
            UnlockShellApp(wc->wc_App);
        }
    }
    if (mask & PFM_ASCII) CopyBytes(&b->ascii, &d.dp_AsciiPrefs, sizeof b->ascii);
    if (mask & PFM_SPELL) CopyBytes(&b->spell, &d.dp_SplPrefs, sizeof b->spell);
    if (mask & PFM_HYPH) CopyBytes(&b->hyph, &d.dp_HyPrefs, sizeof b->hyph);
    if (mask & PFM_DOCSAVE) CopyBytes(&b->docSave, &d.dp_DocSavePrefs, sizeof b->docSave);
    if (mask & PFM_START) CopyBytes(&b->start, &d.dp_StartPrefs, sizeof b->start);
    if (mask & PFM_COLORS) {
        CopyBytes(&b->colors, &d.dp_ColorPrefs, sizeof b->colors);
        if (shared) {
            LockShellApp(wc->wc_App);
            // The screen's pens are touched only if the dialog's copy was edited. Here the four
            // colours are loaded straight into the window's screen, with no PP_SCREENCOLORS
            // message.
            if (differs(b->screenEdit, b->screenBackup)) {
                shared->as_Prefs.as_ScreenColors = b->screenBackup;
                struct Screen *screen = wc->wc_Window ? wc->wc_Window->WScreen : nullptr;
                if (screen)
                    for (LONG i = 0; i < 4; i++) SetPaletteColor(&screen->ViewPort, i, b->screenBackup.sc_Pen[i]);
            }
            UnlockShellApp(wc->wc_App);
        }
    }
    if (mask & PFM_BUTTONS) {
        // the strip and the button palette show the edited buttons until the backup is in their place
        struct PrefList fresh;
        // moveList frees its destination first, so this local list must be a valid empty one
        // before the call.
        prf_InitPrefList(&fresh);
        moveList(&fresh, &b->strips);
        tw_ReplaceStrips(wc, &fresh);
        dispatch(wc, PP_STRIPS, &b->strips, &d.dp_ButtonStrips);
    }
    if (mask & PFM_USERMENU) {
        CopyBytes(b->fkeys, ad->ad_FKeyTable, PFD_FKEYS_SIZE);
        moveList(&d.dp_MacroPrefs, &b->macros);
    }
    if (mask & PFM_FONTS) moveList(&d.dp_FontPrefs, &b->fonts);
    if (mask & PFM_FONTMAP) moveList(&d.dp_RTFFontPrefs, &b->fontMap);
    if (mask & PFM_AUTOCORRECT) {
        moveList(&d.dp_ACList, &b->acWords);
        d.dp_ACFlags = b->acFlags;
    }
}

// Copies the document's masked parts into the shared settings and then writes these to disk.
// Without shared settings there is nothing to fill, and no file is written.
void pfd_SaveDefaults(struct WinContext *wc, struct PrefsBackup *b, PrefMask mask) {
    struct CTAppData *ad = dataOf(wc);
    struct AppShared *shared = sharedOf(wc);
    if (!shared) return;
    struct Parts {
        PrefMask bit;
        WORD part;
    };
    // Pairs each mask bit with the part number that prf_CopyPrefsToShared expects. A new kind of
    // setting needs a row here, or Save will pass over it.
    static const Parts kOrder[] = {
        {PFM_DOC, PP_DOC}, {PFM_DISP, PP_DISPLAY}, {PFM_ASCII, PP_ASCII}, {PFM_SPELL, PP_SPELL},
        {PFM_HYPH, PP_HYPH}, {PFM_DOCSAVE, PP_DOCSAVE}, {PFM_START, PP_START}, {PFM_COLORS, PP_COLORS},
        {PFM_BUTTONS, PP_STRIPS}, {PFM_USERMENU, PP_MACROS}, {PFM_FONTS, PP_FONTS}, {PFM_FONTMAP, PP_RTFFONTS},
        {PFM_AUTOCORRECT, PP_AUTOCORRECT},
    };
    if (wc->wc_Window) SetBusyPointer(wc->wc_Window);
    struct PrefsSave save;
    LockShellApp(wc->wc_App);
    for (const Parts &p : kOrder) {
        if (!(mask & p.bit)) continue;
        prf_CopyPrefsToShared(shared, &ad->ad_Prefs, p.part);
        // Screen colours have no mask bit of their own and go along with the document colours.
        // Their edited values come from the backup, which must therefore still exist at this
        // point.
        if (p.part == PP_COLORS) {
            shared->as_Prefs.as_ScreenColors = b->screenEdit;
            prf_CopyPrefsToShared(shared, &ad->ad_Prefs, PP_SCREENCOLORS);
        }
    }
    // the file is written from the shared settings under the lock; the slow sync and rename come after it
    rt_Debug("[Scribora] %s()\n", "prf_SavePrefsToFile");
    // save carries the state from the locked half of the job to the unlocked one, so both calls
    // must get the same object, in this order.
    prf_BeginPrefsSave(shared, &save);
    UnlockShellApp(wc->wc_App);
    const LONG saved = prf_EndPrefsSave(&save);
    if (wc->wc_Window) ClearBusyPointer(wc->wc_Window);
    // the settings are in use either way; the user is told that they did not reach the disk
    if (saved != 0) com_ShowErr(wc, ERR_CANT_SAVE_PREFS, ERR_DISK_PROTECTED);
}

// Each list is left empty, so calling this after pfd_Restore, or twice, frees nothing a second
// time. The flat parts own no memory and need no work.
void pfd_FreeBackup(struct WinContext *, struct PrefsBackup *b, PrefMask mask) {
    if (mask & PFM_BUTTONS) {
        // Strips are released by the counterpart of bst_CopyStrips, not by the plain list call
        // that freeList uses.
        if (b->strips.pl_List.mlh_Head) bst_FreeStrips(&b->strips);
        prf_InitPrefList(&b->strips);
    }
    if (mask & PFM_USERMENU) freeList(&b->macros);
    if (mask & PFM_FONTS) freeList(&b->fonts);
    if (mask & PFM_FONTMAP) freeList(&b->fontMap);
    if (mask & PFM_AUTOCORRECT) freeList(&b->acWords);
}
