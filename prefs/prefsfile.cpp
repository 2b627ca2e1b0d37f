// The preferences file and preference sets.
#include "prefs/internal.h"
#include "app/stddir.h"
#include "app/window.h"
#include "app/docstatus.h"
#include "fileio/prefsfile.h"
#include "fileio/safewrite.h"
#include "app/doclife.h"
#include "fileio/filereq.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"
#include "gui/msgreq.h"
#include "plat/stubs/qvshell.h"

// Loads and saves preferences as an IFF FORM of type QVPF, and backs the commands that open or
// save a whole preference set. Reading goes through prf_OpenPrefsFile, which fills the shared
// application preferences from one file; prf_InitPrefs tries it on several directories in turn.
// Writing goes through prf_WritePrefsTemp into a temporary file, which prf_SavePrefsFile commits
// once it is complete. The two commands hold the application lock while they change the shared
// preferences, and opening a set also replaces the window's document.
BOOL prf_IsPrefsFile(CONST_STRPTR path) {
    UBYTE head[32] = {0};
    BPTR fh = Open(path, MODE_OLDFILE);
    if (!fh) return FALSE;
    LONG n = Read(fh, head, sizeof head);
    Close(fh);
    return n > 0 && std::memcmp(head, "FORM", 4) == 0 && std::memcmp(head + 8, "QVPF", 4) == 0;
}

LONG prf_OpenPrefsFile(struct AppShared *shared, struct WinContext *window, CONST_STRPTR path, UWORD flags) {
    rt_Debug("[Scribora] %s(): prefsFile %s\n", __func__, path);
    // The preset comes before the file is even opened, so a missing or unreadable file still costs
    // the caller its previous settings and starts from the built-in ones.
    prf_PresetPrefs(shared);
    if (flags & PRF_FLAG_USER) rt_Debug("[Scribora] %s: setting user prefs\n", __func__);
    if (flags & PRF_FLAG_STYLES) rt_Debug("[Scribora] %s: setting user style prefs\n", __func__);
    LONG r;
    struct IFFHandle *iff = AllocIFF();
    if (!iff) {
        r = IFFERR_NOMEM;
    } else {
        struct ShellStream *s = OpenStream(path, MODE_OLDFILE);
        if (!s) {
            rt_Debug("[Scribora] %s: could not open %s\n", __func__, path);
            r = -5;
        } else {
            iff->iff_Stream = reinterpret_cast<IPTR>(s);
            // The stream must already be in iff_Stream, since OpenIFF works on it. Cleanup runs in
            // reverse order: CloseIFF only after a successful OpenIFF, then the stream, then the
            // handle.
            InitIFFasStream(iff);
            r = OpenIFF(iff, IFFF_READ);
            if (r == 0) {
                struct PrefSlotTable slots;
                vlio_PrefsSlots(&slots, &shared->as_Prefs, flags);
                r = vlio_ReadPrefsFile(iff, &slots, window, shared);
                CloseIFF(iff);
            }
            CloseStream(s);
        }
        FreeIFF(iff);
    }
    // Reading an IFF file to its end normally gives IFFERR_EOF, so that counts as loaded just like
    // 0. Callers must test for both values, as prf_InitPrefs does.
    shared->as_Prefs.as_Loaded = (r == 0 || r == IFFERR_EOF) ? 1 : 0;
    return r;
}

// Saved settings live in ENV: (ENVARC: across restarts); the program's own directory holds the shipped ones.
LONG prf_InitPrefs(struct AppShared *shared) {
    PRF_LOG_FN();
    static const WORD dirs[] = {STDDIR_ENV, STDDIR_ENVARC, STDDIR_FILES};
    LONG r = -5;
    for (WORD d : dirs) {
        // The 16 extra bytes leave room for the file name and its terminating zero behind the
        // longest directory.
        char path[STDDIR_MAXLEN + 16];
        m_GetStdDir(path, d);
        std::strcat(path, PRF_FILENAME);
        r = prf_OpenPrefsFile(shared, nullptr, path, PRF_FLAG_USER | PRF_FLAG_STYLES);
        // The first directory whose file loads wins. After a failure the next attempt presets
        // everything again, so nothing half read from one file mixes with the next. If all three
        // fail, the last error is returned.
        if (r == 0 || r == IFFERR_EOF) break;
    }
    return r;
}

// Written through the one write path: a failed save leaves the old file as it was.
LONG prf_WritePrefsTemp(struct AppShared *shared, CONST_STRPTR path, UWORD flags, struct SafeWrite *sw) {
    rt_Debug("[Scribora] %s(): %s\n", "prf_SavePrefsFile", path);
    if (!path || swr_Begin(sw, path, 0) != SWR_OK) return -5;

    struct IFFHandle *iff = AllocIFF();
    if (!iff) return IFFERR_NOMEM;
    // The IFF data goes to the temporary name in sw, never to path itself. A result of 0 leaves
    // that file finished but not yet in place, and the caller has to commit it.
    struct ShellStream *s = OpenStream(reinterpret_cast<CONST_STRPTR>(sw->sw_Temp), MODE_NEWFILE);
    if (!s) {
        rt_Debug("[Scribora] %s: could not open %s\n", "prf_SavePrefsFile", sw->sw_Temp);
        FreeIFF(iff);
        return -5;
    }
    iff->iff_Stream = reinterpret_cast<IPTR>(s);
    InitIFFasStream(iff);
    LONG r = OpenIFF(iff, IFFF_WRITE);
    if (r == 0) {
        r = PushChunk(iff, ID_QVPF, ID_FORM, IFFSIZE_UNKNOWN);
        if (r == 0) {
            struct PrefSlotTable slots;
            vlio_PrefsSlots(&slots, &shared->as_Prefs, flags);
            r = vlio_WritePrefsRows(iff, &slots);
        }
        // The FORM was pushed with an unknown size, and PopChunk is what writes the real length
        // into its header. It is skipped after a failed row because the file is thrown away then.
        if (r == 0) r = PopChunk(iff);
        CloseIFF(iff);
    }
    // Buffered data may reach the disk only on closing, so a failed close counts as a write error.
    // An earlier error is kept, as it tells more about the cause.
    if (!CloseStream(s) && r == 0) r = IFFERR_WRITE;
    FreeIFF(iff);
    if (r != 0) {
        swr_Abort(sw);
        rt_Debug("[Scribora] %s: writing %s failed (%ld)\n", "prf_SavePrefsFile", path, long(r));
    }
    return r;
}

LONG prf_SavePrefsFile(struct AppShared *shared, CONST_STRPTR path, UWORD flags) {
    struct SafeWrite sw;
    LONG r = prf_WritePrefsTemp(shared, path, flags, &sw);
    // The commit runs only when r is 0. After a write error the helper has already aborted sw, and
    // it must not be committed.
    if (r == 0 && swr_Commit(&sw) != SWR_OK) {
        r = IFFERR_WRITE;
        rt_Debug("[Scribora] %s: writing %s failed (%ld)\n", __func__, path, long(r));
    }
    return r;
}

void prf_OpenPrefSet(struct WinContext *window) {
    PRF_LOG_FN();
    char path[FREQ_PATH_SIZE];
    char name[FREQ_NAME_SIZE] = {0};
    // where Save As starts too (the shipped sets lie there): a set saved is found again
    m_GetStdDir(path, STDDIR_FILES);
    // the requester takes the start lock over; the file is the one chosen, in the directory chosen
    BPTR dir = Lock(path, SHARED_LOCK);
    if (!ctf_FileReq(window, path, 1, name, 11, 3, dir, FREQ_KIND_NONE)) return;
    // AddPart fails when directory and name together don't fit the buffer, and the command then
    // ends before anything has changed.
    if (!AddPart(path, name, sizeof path)) return;
    if (!prf_IsPrefsFile(path)) {
        com_ShowErr(window, ERR_CANT_OPEN_PREFS, ERR_INVALID_PREFS);
        return;
    }
    // the document is replaced: a modified one is offered for saving first, and cancel stops here
    if (!ctm_SaveChanges(window)) return;
    struct ShellApp *app = window->wc_App;
    // This check stands before the busy pointer and the lock, so leaving here has neither of them
    // to undo.
    if (!app || !app->sa_Shared) return;
    SetBusyPointer(window->wc_Window);
    LockShellApp(app);
    prf_OpenPrefsFile(static_cast<struct AppShared *>(app->sa_Shared), window, path, PRF_FLAG_USER | PRF_FLAG_STYLES);
    // The document is closed only after the new set has been read, so dw_NewDocument runs with the
    // new defaults in place. The lock covers both steps.
    dw_CloseDocument(window);
    dw_NewDocument(window, static_cast<struct CTAppData *>(window->wc_Data), 2);
    UnlockShellApp(app);
    ClearBusyPointer(window->wc_Window);
}

void prf_SavePrefSet(struct WinContext *window) {
    PRF_LOG_FN();
    char path[256];
    m_GetStdDir(path, STDDIR_FILES);
    if (!ctf_SaveFileReq(window, path, 0, nullptr, 12, 3, 0, FREQ_KIND_NONE)) return;
    struct ShellApp *app = window->wc_App;
    auto *ad = static_cast<struct CTAppData *>(window->wc_Data);
    struct DocPrefsArea *doc = ad ? &ad->ad_Prefs : nullptr;
    if (!app || !app->sa_Shared || !doc) return;
    auto *shared = static_cast<struct AppShared *>(app->sa_Shared);
    SetBusyPointer(window->wc_Window);
    LockShellApp(app);
    // The file is written from the shared preferences, so the document's parts are copied there
    // first. Saving a set therefore also makes the document's settings the application's defaults,
    // whatever the save returns.
    for (WORD part = 0; part < PP_COUNT; part++) prf_CopyPrefsToShared(shared, doc, part);
    prf_SavePrefsFile(shared, path, PRF_FLAG_USER | PRF_FLAG_STYLES);
    UnlockShellApp(app);
    ClearBusyPointer(window->wc_Window);
}
