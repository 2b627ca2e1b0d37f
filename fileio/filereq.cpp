// File requesters: one call over the ASL requester (or the shell's requester object), and the directory last
// used for each kind of file, shared by every window under the application lock.
#include "fileio/filereq.h"

#include "app/loc.h"
#include "app/loctables.h"
#include "app/shared.h"
#include "app/window.h"
#include "app/winproc.h"
#include "gui/msgreq.h"
#include "plat/asl.h"
#include "plat/dos.h"
#include "plat/intuition.h"
#include "prefs/records.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Null when the window is null or has no application. A non-null result therefore also proves that
// window->wc_App can be handed to LockShellApp, which the callers below rely on.
struct AppShared *sharedOf(struct WinContext *wc) {
    struct ShellApp *app = wc ? wc->wc_App : nullptr;
    return app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
}

// The remembered lock of a kind; kind 4 is readable, never written here.
BPTR *kindSlot(struct AppShared *shared, WORD kind) {
    switch (kind) {
    case FREQ_KIND_DOCUMENTS: return &shared->as_DocDrawer;
    case FREQ_KIND_FONTS: return &shared->as_FontDrawer;
    case FREQ_KIND_GRAPHICS: return &shared->as_GfxDrawer;
    case FREQ_KIND_MACROS: return &shared->as_MacroDrawer;
    case FREQ_KIND_MACROS2: return &shared->as_MacroDrawer2;
    case FREQ_KIND_TEXTCLIPS: return &shared->as_TextClipDrawer;
    case FREQ_KIND_TEMPLATES: return &shared->as_TemplateDrawer;
    default: return nullptr;
    }
}

// Climbs from a requester to the window that opened it, through as many levels as there are. It
// stops at the first window that is no requester, or at a requester without a parent, so the
// result can still be a requester. wc must not be null.
struct WinContext *documentWindow(struct WinContext *wc) {
    while (wc->wc_GUI.gui_IsRequester && wc->wc_GUI.gui_Parent) wc = wc->wc_GUI.gui_Parent;
    return wc;
}

// The window data of the document window under wc; none for a requester without one (its data is its own).
struct CTAppData *documentData(struct WinContext *doc) {
    return doc->wc_GUI.gui_IsRequester ? nullptr : static_cast<struct CTAppData *>(doc->wc_Data);
}

// Replaces a missing table entry by an empty string, so the requester tags for title and button
// carry a pointer that is never null.
CONST_STRPTR tableText(CONST_STRPTR section, WORD index) {
    STRPTR s = GetTableString(const_cast<CONST_STRPTR const *>(FileReqStrings), section, index);
    return s ? s : reinterpret_cast<CONST_STRPTR>("");
}

// The document window's messages while a person answers the ASL requester: keep it sized and drawn.
IPTR refreshHook(struct Hook *hook, APTR object, APTR) {
    auto *wc = static_cast<struct WinContext *>(hook->h_Data);
    auto *im = static_cast<struct IntuiMessage *>(object);
    // Messages for other windows are left alone, and so is a requester's window: its layout and
    // drawing are not driven from here.
    if (!wc || !im || im->IDCMPWindow != wc->wc_Window || wc->wc_GUI.gui_IsRequester) return 0;
    switch (im->Class) {
    case IDCMP_NEWSIZE:
    case IDCMP_CHANGEWINDOW:
        if (wc->wc_SizeFn) wc->wc_SizeFn(wc);
        break;
    case IDCMP_REFRESHWINDOW:
        // Drawing has to stay between BeginRefresh and EndRefresh: it is clipped to the damaged
        // parts, and the TRUE tells Intuition that the damage is repaired. Without the pair the
        // window would stay marked as needing a refresh.
        BeginRefresh(wc->wc_Window);
        if (wc->wc_DrawFn) wc->wc_DrawFn(wc);
        EndRefresh(wc->wc_Window, TRUE);
        return TRUE;
    case IDCMP_SIZEVERIFY:
        // the window's own handling gets the gadgets out of the way before the size changes
        ctm_DoEvent(wc, im);
        break;
    default: break;
    }
    return 0;
}

// The line of "FOPENERR" for a path that could not be opened, and what the message names.
constexpr WORD kLineCannotOpen = 1;
constexpr WORD kLineNoFile = 5;
constexpr WORD kLineNoDrawer = 6;
constexpr WORD kLineIsDrawer = 7;

// Copies path to shown, then may shorten it to the drawer that is missing, and returns the
// matching line of "FOPENERR". For "Work:Texts/New/a.txt" without a drawer New, the first Lock
// fails, the cut leaves "Work:Texts/New", that Lock fails too, and shown becomes "Work:Texts/New"
// with kLineNoDrawer. If New exists, shown keeps the whole path and the answer is kLineNoFile.
// size must be at least 1.
WORD whatIsMissing(CONST_STRPTR path, char *shown, size_t size) {
    std::strncpy(shown, reinterpret_cast<const char *>(path), size - 1);
    shown[size - 1] = 0;
    if (const BPTR lock = Lock(path, SHARED_LOCK)) {
        struct FileInfoBlock fib;
        std::memset(&fib, 0, sizeof fib);
        // A positive fib_DirEntryType is a directory, a negative one a file. If Examine fails, the
        // object counts as one that is there but cannot be opened.
        const bool drawer = Examine(lock, &fib) && fib.fib_DirEntryType > 0;
        UnLock(lock);
        return drawer ? kLineIsDrawer : kLineCannotOpen;
    }
    // the nearest part of the path that is missing: its drawer, else the file
    char drawer[FREQ_PATH_SIZE];
    std::strncpy(drawer, shown, sizeof drawer - 1);
    drawer[sizeof drawer - 1] = 0;
    *PathPart(reinterpret_cast<STRPTR>(drawer)) = 0;
    // Nothing before the file name: there is no drawer to blame, so the file itself is reported.
    if (!drawer[0]) return kLineNoFile;
    if (const BPTR lock = Lock(reinterpret_cast<CONST_STRPTR>(drawer), SHARED_LOCK)) {
        UnLock(lock);
        return kLineNoFile;
    }
    std::strncpy(shown, drawer, size - 1);
    return kLineNoDrawer;
}

// The nearest drawer of path or above it that is there; 0 when none is.
BPTR nearestDrawer(char *path) {
    for (;;) {
        if (const BPTR lock = Lock(reinterpret_cast<CONST_STRPTR>(path), SHARED_LOCK)) return lock;
        STRPTR cut = PathPart(reinterpret_cast<STRPTR>(path));
        // PathPart points at the end of the string once only a volume name is left. Cutting there
        // would change nothing and the loop would never end.
        if (!*cut) return 0;
        *cut = 0;
    }
}

// Runs the requester kept in ad->ad_AslRequest, which must exist. On TRUE the caller owns *lock,
// while *name points into the requester itself: it must be copied before that requester is used
// again or freed. start stays the caller's to release.
BOOL runAsl(struct WinContext *doc, struct CTAppData *ad, BPTR start, CONST_STRPTR title, CONST_STRPTR button,
            BPTR *lock, STRPTR *name) {
    auto *fr = static_cast<struct FileRequester *>(ad->ad_AslRequest);
    char drawer[FREQ_DIR_MAX + 1] = "";
    if (start && !GetLockName(start, reinterpret_cast<STRPTR>(drawer), sizeof drawer)) drawer[0] = 0;
    WORD box[4];
    freq_GetBox(doc, box);
    // The hook and the drawer text can live on the stack because AslRequest returns only after the
    // person has answered.
    struct Hook hook;
    freq_InitRefreshHook(&hook, doc);
    // A left edge of -1 means that no position is remembered. The four box tags then become
    // TAG_IGNORE, and the requester chooses its own place and size.
    const bool hasBox = box[0] != -1;
    struct TagItem tags[] = {
        {ASLFR_Window, IPTR(doc->wc_Window)},
        {ASLFR_SleepWindow, TRUE},
        {ASLFR_DoSaveMode, IPTR((ad->ad_WinState & WINSTATE_SAVEMODE) != 0)},
        {ASLFR_TitleText, IPTR(title)},
        {ASLFR_PositiveText, IPTR(button)},
        {Tag(hasBox ? ASLFR_InitialLeftEdge : TAG_IGNORE), IPTR(LONG(box[0]))},
        {Tag(hasBox ? ASLFR_InitialTopEdge : TAG_IGNORE), IPTR(LONG(box[1]))},
        {Tag(hasBox ? ASLFR_InitialWidth : TAG_IGNORE), IPTR(LONG(box[2]))},
        {Tag(hasBox ? ASLFR_InitialHeight : TAG_IGNORE), IPTR(LONG(box[3]))},
        {ASLFR_InitialDrawer, IPTR(drawer)},
        {ASLFR_IntuiMsgFunc, IPTR(&hook)},
        {TAG_DONE, 0}};
    BOOL chosen = AslRequest(fr, tags);
    if (chosen) {
        *lock = Lock(fr->fr_Drawer, SHARED_LOCK);
        *name = fr->fr_File;
        // The person can type a drawer that does not exist, so a confirmed requester may still
        // give no lock. The drawer and file are then joined for the message and the choice is
        // turned into a refusal.
        char missing[FREQ_PATH_SIZE];
        std::strncpy(missing, reinterpret_cast<const char *>(fr->fr_Drawer), sizeof missing - 1);
        missing[sizeof missing - 1] = 0;
        if (!*lock) {
            // the drawer is what is missing: named as the nearest part of the path that is not there
            AddPart(reinterpret_cast<STRPTR>(missing), fr->fr_File, sizeof missing);
            freq_TellNotOpened(doc, reinterpret_cast<CONST_STRPTR>(missing));
            chosen = FALSE;
        }
    }
    // Reached after a cancel and after a missing drawer as well, so the box is stored whatever the
    // answer was.
    freq_PutBox(doc, fr);
    return chosen;
}

// Same results as runAsl, but from an object made for this one call. The object is handed out
// through object, and the caller disposes of it after copying the name. If it cannot be created,
// the answer is FALSE and *object is null.
BOOL runShellRequester(struct WinContext *doc, BPTR start, CONST_STRPTR title, CONST_STRPTR button, BPTR *lock,
                       STRPTR *name, APTR *object) {
    struct TagItem tags[] = {{FRQA_StartLock, IPTR(start)},
                             {FRQA_Title, IPTR(title)},
                             {FRQA_PositiveText, IPTR(button)},
                             {FRQA_Window, IPTR(doc->wc_Window)},
                             {TAG_DONE, 0}};
    APTR o = NewGuiObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(FILEREQ_CLASS), tags);
    if (object) *object = o;
    if (!o) return FALSE;
    const IPTR msg[4] = {FRQM_REQUEST, 0, IPTR(lock), IPTR(name)};
    const BOOL chosen = DoShellMethodA(o, const_cast<IPTR *>(msg)) != 0;
    // A caller that gives no place for the object could not dispose of it later. The choice is
    // therefore given up: the lock is released, the object disposed of, both results cleared and
    // FALSE returned.
    if (!object) {
        if (chosen && *lock) UnLock(*lock);
        DisposeGuiObject(o);
        *lock = 0;
        *name = nullptr;
        return FALSE;
    }
    return chosen;
}

} // namespace

// Shows one message with a button and two lines: the reason found by whatIsMissing, and under it
// the quoted name. A null path shows nothing.
void freq_TellNotOpened(struct WinContext *window, CONST_STRPTR path) {
    if (!path) return;
    // Room for the two quotes: one before the text, at most FREQ_PATH_SIZE - 1 characters from
    // whatIsMissing, one after it, and the final zero make exactly FREQ_PATH_SIZE + 2.
    char shown[FREQ_PATH_SIZE + 2];
    const WORD line = whatIsMissing(path, shown + 1, FREQ_PATH_SIZE);
    // the name in quotes on a line of its own, shortened for the display only
    shown[0] = '\'';
    std::strcat(shown, "'");
    // A string table built for this call: section "T" holds the title, "B" the button and "M" the
    // two lines. The order matters, because the section pointers below are taken by position from
    // elements 0, 2 and 4.
    CONST_STRPTR table[] = {reinterpret_cast<CONST_STRPTR>("T"),
                            GetTableString(const_cast<CONST_STRPTR const *>(AppStrings),
                                           reinterpret_cast<CONST_STRPTR>("FOPENERR"), 0),
                            reinterpret_cast<CONST_STRPTR>("B"),
                            GetTableString(const_cast<CONST_STRPTR const *>(AppStrings),
                                           reinterpret_cast<CONST_STRPTR>("BUTTONTEXT"), 0),
                            reinterpret_cast<CONST_STRPTR>("M"),
                            GetTableString(const_cast<CONST_STRPTR const *>(AppStrings),
                                           reinterpret_cast<CONST_STRPTR>("FOPENERR"), line),
                            reinterpret_cast<CONST_STRPTR>(shown),
                            nullptr};
    struct MessageDesc d;
    std::memset(&d, 0, sizeof d);
    d.md_Buttons = 1;
    d.md_Lines = 2;
    d.md_Table = table;
    d.md_TitleSection = table[0];
    d.md_ButtonSection = table[2];
    d.md_LineSection = table[4];
    // The second line is entry 1 of "M", the quoted name. The first line keeps index 0 from the
    // memset, which is the reason text.
    d.md_LineIndex[1] = 1;
    DoMessageRequester(window, &d);
}

// refreshHook takes the window back out of h_Data, so doc has to stay open as long as the hook is
// in use.
void freq_InitRefreshHook(struct Hook *hook, struct WinContext *doc) {
    std::memset(hook, 0, sizeof *hook);
    hook->h_Entry = rt_HookEntry;
    hook->h_SubEntry = refreshHook;
    hook->h_Data = doc;
}

// The -1 values go in first, so a window without shared data reads as having no remembered box.
// The copy is made under the lock, which keeps the four values from being a mix of two freq_PutBox
// calls.
void freq_GetBox(struct WinContext *window, WORD box[4]) {
    box[0] = box[1] = box[2] = box[3] = -1;
    struct AppShared *shared = sharedOf(window);
    if (!shared) return;
    LockShellApp(window->wc_App);
    std::memcpy(box, shared->as_FileReqBox, 4 * sizeof box[0]);
    UnlockShellApp(window->wc_App);
}

void freq_PutBox(struct WinContext *window, const struct FileRequester *fr) {
    struct AppShared *shared = sharedOf(window);
    if (!shared || !fr) return;
    LockShellApp(window->wc_App);
    shared->as_FileReqBox[0] = fr->fr_LeftEdge;
    shared->as_FileReqBox[1] = fr->fr_TopEdge;
    shared->as_FileReqBox[2] = fr->fr_Width;
    shared->as_FileReqBox[3] = fr->fr_Height;
    UnlockShellApp(window->wc_App);
}

void freq_ShowAslError(struct WinContext *window, WORD error) {
    rq_EasyRequest(window, 1, 0, 1, 1, const_cast<CONST_STRPTR const *>(ErrorStrings),
                   reinterpret_cast<CONST_STRPTR>("BUTTONTEXT"), reinterpret_cast<CONST_STRPTR>("STRERRS"), 0, error);
}

// *error is written only on failure, so the caller sets it to 0 beforehand, as freq_LoadRequest
// does. error may be null.
APTR freq_AllocAslRequest(WORD *error) {
    struct Library *asl = OpenLibrary(reinterpret_cast<CONST_STRPTR>(ASLNAME), 36);
    if (!asl) {
        if (error) *error = FREQ_ERR_NOASL;
        return nullptr;
    }
    struct TagItem tags[] = {{ASLFR_RejectIcons, TRUE}, {ASLFR_DoPatterns, TRUE}, {TAG_DONE, 0}};
    APTR r = AllocAslRequest(ASL_FileRequest, tags);
    CloseLibrary(asl);   // the requests are plain calls: the base is only the test that the library is there
    if (!r && error) *error = FREQ_ERR_NOASLREQ;
    return r;
}

void freq_FreeAslRequest(struct WinContext *window) {
    auto *ad = window ? static_cast<struct CTAppData *>(window->wc_Data) : nullptr;
    if (!ad || !ad->ad_AslRequest) return;
    FreeAslRequest(ad->ad_AslRequest);
    // Clearing the pointer makes a second call do nothing, and lets freq_LoadRequest allocate a
    // new requester if one is wanted again.
    ad->ad_AslRequest = nullptr;
}

// Chooses the requester and clears the results before anything can fail. The ASL requester is
// allocated on first use and then kept with the document window's data. The shell's object is the
// fallback, used when there is no such data or when the allocation failed. The caller releases
// *lock and *object; *object stays null on the ASL path. lock and name must not be null, object
// may be.
BOOL freq_LoadRequest(struct WinContext *window, BPTR start, APTR, CONST_STRPTR title, CONST_STRPTR button,
                      BPTR *lock, STRPTR *name, APTR *object) {
    if (object) *object = nullptr;
    *lock = 0;
    *name = nullptr;
    if (!window) return FALSE;
    struct WinContext *doc = documentWindow(window);
    struct CTAppData *ad = documentData(doc);
    WORD error = 0;
    if (ad) {
        ad->ad_Prefs.dp_DocPrefs.dp_Options = UWORD(ad->ad_Prefs.dp_DocPrefs.dp_Options | DOCOPT_SYSFREQ);
        if (!ad->ad_AslRequest) ad->ad_AslRequest = freq_AllocAslRequest(&error);
        if (ad->ad_AslRequest) return runAsl(doc, ad, start, title, button, lock, name);
    }
    // error is set only by a failed allocation. The person is told why, and then still gets the
    // shell requester.
    if (error) freq_ShowAslError(window, error);
    return runShellRequester(doc, start, title, button, lock, name, object);
}

// Takes over start and releases it on each way out, including one fetched here from the remembered
// directories. With name, path receives the directory and name the file; without it, path receives
// both joined. path and name are written only when the result is TRUE.
BOOL ctf_FileReq(struct WinContext *window, STRPTR path, WORD slash, STRPTR name, WORD title, WORD button, BPTR start,
                 WORD kind) {
    if (!start && kind != FREQ_KIND_NONE) start = ctf_GetLastDirLock(window, kind);
    BPTR dir = 0;
    STRPTR chosen = nullptr;
    APTR object = nullptr;
    BOOL result = FALSE;
    if (freq_LoadRequest(window, start, nullptr, tableText(reinterpret_cast<CONST_STRPTR>("T"), title),
                         tableText(reinterpret_cast<CONST_STRPTR>("B"), button), &dir, &chosen, &object) &&
        chosen && chosen[0] && dir) {
        // the whole directory and name or nothing: a cut one names another file
        char full[FREQ_PATH_SIZE + 1];
        const size_t nameLen = std::strlen(reinterpret_cast<const char *>(chosen));
        if (GetLockName(dir, reinterpret_cast<STRPTR>(full), sizeof full)) {
            size_t len = std::strlen(full);
            // A joined path needs a separator whatever slash says; slash counts only when the
            // directory is returned alone. A directory ending in ':' or '/' gets none, so "Work:"
            // and "a.txt" give "Work:a.txt".
            const bool sep = slash || !name;
            const bool ends = len > 0 && (full[len - 1] == '/' || full[len - 1] == ':');
            const size_t dirLen = len + (sep && !ends ? 1 : 0);
            // Checked before a byte is written to the caller. For "Work:Texts" and "a.txt", len is
            // 10, dirLen 11 with the separator, and 11 + 5 = 16 has to be below FREQ_PATH_SIZE,
            // which leaves room for the final zero.
            const bool fits = len <= FREQ_DIR_MAX && (name ? nameLen < FREQ_NAME_SIZE : dirLen + nameLen < FREQ_PATH_SIZE);
            if (fits) {
                if (sep && !ends) full[len++] = '/';
                full[len] = 0;
                std::memcpy(path, full, len + 1);
                if (name) std::memcpy(name, chosen, nameLen + 1);
                else std::memcpy(path + len, chosen, nameLen + 1);
                if (kind != FREQ_KIND_NONE) ctf_SaveLastDirLock(window, dir, kind);
                result = TRUE;
            } else {
                rt_Debug("[Scribora] %s(): the chosen path is too long\n", __func__);
            }
        }
    }
    if (dir) UnLock(dir);
    // Disposed of only now, since chosen may come from this object and was still being copied
    // above.
    if (object) DisposeGuiObject(object);
    if (start) UnLock(start);
    return result;
}

// Repeats the requester until a name is settled: 1 means save there, 0 means the person gave up or
// the name did not fit. path is left as it was until the result is 1.
UWORD ctf_SaveFileReq(struct WinContext *window, STRPTR path, WORD slash, STRPTR name, WORD title, WORD button,
                      BPTR start, WORD kind) {
    if (start) UnLock(start);   // the requester starts at the path
    if (!window) return 0;
    struct CTAppData *ad = documentData(documentWindow(window));
    if (ad) ad->ad_WinState |= WINSTATE_SAVEMODE;
    char work[FREQ_PATH_SIZE];
    UWORD result = 0;
    for (;;) {
        BPTR at = Lock(path, SHARED_LOCK);
        struct FileInfoBlock fib;
        // A negative type is a file: the requester needs a drawer to start in, so the lock is
        // exchanged for its parent's. If path cannot be locked, at is 0 and ctf_FileReq falls back
        // to the remembered directory of kind.
        if (at && Examine(at, &fib) && fib.fib_DirEntryType < 0) {
            BPTR parent = ParentDir(at);
            UnLock(at);
            at = parent;
        }
        std::strncpy(work, reinterpret_cast<const char *>(path), sizeof work - 1);
        work[sizeof work - 1] = 0;
        // ctf_FileReq releases at, which is why each round locks path afresh and nothing is
        // unlocked after this call.
        if (!ctf_FileReq(window, reinterpret_cast<STRPTR>(work), slash, name, title, button, at, kind)) break;
        char full[FREQ_PATH_SIZE];
        if (!name) std::strcpy(full, work);
        else if (!AddPart(reinterpret_cast<STRPTR>(std::strcpy(full, work)), name, sizeof full)) break;
        BPTR existing = Lock(reinterpret_cast<CONST_STRPTR>(full), SHARED_LOCK);
        if (!existing) {
            result = 1;
            break;
        }
        UnLock(existing);
        // the old file stays until the caller's save replaces it: a failed save must not have lost it
        const WORD answer = rq_EasyRequest(window, 3, 1, 1, 2, const_cast<CONST_STRPTR const *>(OverwriteStrings),
                                           reinterpret_cast<CONST_STRPTR>("BT"), reinterpret_cast<CONST_STRPTR>("T"), 0, 0);
        // Answer 0 accepts the existing file, 1 goes round again for another name, and anything
        // else ends the loop with result 0.
        if (answer == 0) {
            result = 1;
            break;
        }
        if (answer != 1) break;
    }
    if (result) std::strcpy(reinterpret_cast<char *>(path), work);
    // The loop is left only by break, so this line always runs. A return inside the loop would
    // leave the save flag set, and the window's next load requester would open in save mode.
    if (ad) ad->ad_WinState &= ~ULONG(WINSTATE_SAVEMODE);
    return result;
}

// The numbers are entries of sections "T" and "B" in FileReqStrings. Unlike ctf_FileReq, a cancel
// empties path. The buffer must hold FREQ_PATH_SIZE bytes, the longest result that function
// allows.
BOOL ctf_SelectMacro(struct WinContext *window, STRPTR path) {
    if (ctf_FileReq(window, path, 0, nullptr, 4, 3, 0, FREQ_KIND_MACROS)) return TRUE;
    path[0] = 0;
    return FALSE;
}

BOOL ctf_SelectClip(struct WinContext *window, STRPTR path) {
    if (ctf_FileReq(window, path, 0, nullptr, 8, 3, 0, FREQ_KIND_TEXTCLIPS)) return TRUE;
    path[0] = 0;
    return FALSE;
}

BOOL ctf_GetMailMergeFile(struct WinContext *window, STRPTR path) {
    if (ctf_FileReq(window, path, 0, nullptr, 5, 3, 0, FREQ_KIND_DOCUMENTS)) return TRUE;
    path[0] = 0;
    return FALSE;
}

// On a cancel or a refused path the old name stays in path, where the macro, clip and mail merge
// calls empty it.
BOOL ctf_PSFileName(struct WinContext *window, STRPTR path) {
    // start in the drawer of the output file named now; no remembered directory
    BPTR start = path[0] ? Lock(path, SHARED_LOCK) : 0;
    struct FileInfoBlock fib;
    if (start && Examine(start, &fib) && fib.fib_DirEntryType < 0) {
        const BPTR parent = ParentDir(start);
        UnLock(start);
        start = parent;
    }
    char chosen[FREQ_PATH_SIZE];
    if (!ctf_FileReq(window, reinterpret_cast<STRPTR>(chosen), 0, nullptr, 6, 3, start, FREQ_KIND_NONE)) return FALSE;
    // the caller's buffer holds FREQ_PS_SIZE bytes: a longer path is refused, never cut
    if (std::strlen(chosen) >= FREQ_PS_SIZE) return FALSE;
    std::strcpy(reinterpret_cast<char *>(path), chosen);
    return TRUE;
}

// Stores a copy, so the caller still owns lock and must release it. If the copy cannot be made,
// the previous directory stays remembered.
void ctf_SaveLastDirLock(struct WinContext *window, BPTR lock, WORD kind) {
    struct AppShared *shared = sharedOf(window);
    if (!shared || kind == FREQ_KIND_MACROS2 || !kindSlot(shared, kind)) return;
    BPTR copy = DupLock(lock);
    if (!copy) return;
    LockShellApp(window->wc_App);
    BPTR *slot = kindSlot(shared, kind);
    BPTR old = *slot;
    *slot = copy;
    // Only the exchange of pointers happens under the application lock. The old directory is
    // released afterwards, when no other window can reach it through the slot any more.
    UnlockShellApp(window->wc_App);
    if (old) UnLock(old);
}

// Returns a lock of the caller's own, never the stored one, so it can be released freely.
BPTR ctf_GetLastDirLock(struct WinContext *window, WORD kind) {
    struct AppShared *shared = sharedOf(window);
    BPTR lock = 0;
    char path[FREQ_PATH_SIZE] = "";
    if (shared && kindSlot(shared, kind)) {
        LockShellApp(window->wc_App);
        BPTR stored = *kindSlot(shared, kind);
        if (stored) {
            lock = DupLock(stored);
            // The name has to be read while the application lock is held: once it is given up,
            // another window may replace the stored lock and release it. The slower search through
            // the drawers above waits until after the unlock.
            if (!lock && !GetLockName(stored, reinterpret_cast<STRPTR>(path), sizeof path)) path[0] = 0;
        }
        UnlockShellApp(window->wc_App);
    }
    // a drawer removed since it was remembered: the nearest one above it
    if (!lock && path[0]) lock = nearestDrawer(path);
    if (!lock) lock = Lock(reinterpret_cast<CONST_STRPTR>(""), SHARED_LOCK);
    return lock;
}
