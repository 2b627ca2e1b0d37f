// The window's file commands: a new window (empty, asked for or from a lock), opening a document into this
// window, deleting a file and its icon.
#include "app/wincmds.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/msgreq.h"
#include "app/doclife.h"
#include "fileio/docopen.h"
#include "fileio/filereq.h"
#include "plat/calllog.h"
#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"
#include "text/teda.h"

#include <cstdio>
#include <cstring>

namespace {

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }
CONST_STRPTR key(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }
CONST_STRPTR fileText(const char *section, LONG index) { return GetTableString(FileReqStrings, key(section), index); }

void beep(struct WinContext *wc) { DisplayBeep(wc->wc_Window ? wc->wc_Window->WScreen : nullptr); }

// The file requester in the remembered directory of the kind: a shared lock on the chosen file, 0 when
// nothing usable was chosen; *cancelled when the user cancelled.
BPTR askForDocument(struct WinContext *wc, LONG templ, bool *cancelled) {
    const WORD kind = templ ? 6 : 0;
    BPTR dir = 0;
    STRPTR name = nullptr;
    APTR request = nullptr;
    const BPTR start = ctf_GetLastDirLock(wc, kind);   // still ours after the run
    *cancelled = !freq_LoadRequest(wc, start, nullptr, fileText("T", templ ? 15 : 0), fileText("B", 3), &dir, &name,
                                   &request);
    BPTR lock = 0;
    if (!*cancelled && dir && name && name[0]) {
        const BPTR old = CurrentDir(dir);
        lock = Lock(name, SHARED_LOCK);
        CurrentDir(old);
        char path[256];
        if (!lock && GetLockName(dir, reinterpret_cast<STRPTR>(path), sizeof path) &&
            AddPart(reinterpret_cast<STRPTR>(path), name, sizeof path)) {
            freq_TellNotOpened(wc, reinterpret_cast<CONST_STRPTR>(path));
            *cancelled = true;   // told: no beep after it
        }
    }
    if (request) DisposeGuiObject(request);
    if (dir) UnLock(dir);
    if (start) UnLock(start);
    return lock;
}

// b appended to a within size bytes, terminated; false (a untouched) when it does not fit.
bool join(char *out, size_t size, const char *a, const char *b) {
    const size_t la = std::strlen(a), lb = std::strlen(b);
    if (la + lb + 1 > size) return false;
    std::memmove(out, a, la);
    std::memcpy(out + la, b, lb + 1);
    return true;
}

// From a lock's full path: the name into DocName, the directory remembered and into DocDir, DocPath built.
bool nameFromLock(struct WinContext *wc, struct CTAppData *ad, BPTR lock) {
    char path[256];
    if (!GetLockName(lock, reinterpret_cast<STRPTR>(path), sizeof path)) return false;
    char *cut = std::strrchr(path, '/');
    char *colon = std::strrchr(path, ':');
    if (!cut || (colon && colon > cut)) cut = colon;
    const char *name = cut ? cut + 1 : path;
    const size_t n = std::strlen(name);
    if (n == 0 || n > DOCNAME_MAX) return false;
    char dirPath[256];
    if (cut) {
        // keep a volume's colon; drop the slash before the name
        const size_t keep = size_t(cut - path) + (*cut == ':' ? 1 : 0);
        std::memcpy(dirPath, path, keep);
        dirPath[keep] = 0;
    } else {
        dirPath[0] = 0;
    }
    const BPTR dir = Lock(reinterpret_cast<CONST_STRPTR>(dirPath), SHARED_LOCK);
    if (!dir) return false;
    std::memcpy(ad->DocName, name, n + 1);
    ctf_SaveLastDirLock(wc, dir, 0);
    const bool named = GetLockName(dir, reinterpret_cast<STRPTR>(ad->DocDir), sizeof ad->DocDir);
    UnLock(dir);
    if (!named) return false;
    std::memcpy(ad->DocPath, ad->DocDir, sizeof ad->DocPath);
    ad->DocPath[sizeof ad->DocPath - 1] = 0;
    return AddPart(reinterpret_cast<STRPTR>(ad->DocPath), reinterpret_cast<CONST_STRPTR>(ad->DocName), 255);
}

bool isDirectory(CONST_STRPTR path) {
    const BPTR lock = Lock(path, SHARED_LOCK);
    if (!lock) return false;
    struct FileInfoBlock fib;
    std::memset(&fib, 0, sizeof fib);
    const bool dir = Examine(lock, &fib) && fib.fib_DirEntryType > 0;
    UnLock(lock);
    return dir;
}

} // namespace

extern "C" LONG cmd_NewWindow(struct WinContext *wc, BPTR doc, LONG templ) {
    if (AvailMem(MEMF_ANY) < NEWWIN_MINFREE || AvailMem(MEMF_CHIP) < NEWWIN_MINFREECHIP) {
        beep(wc);
        return 0;
    }
    bool cancelled = false;
    BPTR lock = 0;
    if (doc == BPTR(-1)) {
        lock = askForDocument(wc, templ, &cancelled);
        if (cancelled) return 0;
        if (!lock) {
            beep(wc);   // chosen but not lockable
            return 0;
        }
    } else if (doc) {
        lock = DupLock(doc);   // the caller's lock stays its own
        if (!lock) {
            beep(wc);
            return 0;
        }
    }
    LONG result = 0;
    struct ShellApp *app = wc->wc_App;
    struct MsgPort *port = app ? CreateIPCPort(nullptr, 0, 0) : nullptr;
    if (port) {
        LockShellApp(app);
        struct qvIPCM *m = SendIPCMsg(&app->sa_LaunchBlock, port, app->sa_Port, IPCCMD_LAUNCH,
                                      UQUAD(IPTR(app->sa_LaunchEntry)), UQUAD(lock), UQUAD(templ), 0);
        UnlockShellApp(app);   // the new window's set-up takes the application lock before the reply
        if (m) {
            WaitPort(port);
            GetMsg(port);
            if (m->im_Res1 == 0) result = 1;   // the new process took the lock
            FreeIPCMsg(m);
        }
        DeleteIPCPort(port);
    }
    if (!result) {
        if (lock) UnLock(lock);
        beep(wc);
    }
    return result;
}

extern "C" LONG cmd_OpenByName(struct WinContext *wc, BPTR lock, LONG templ) {
    rt_ReportCall("cmd_OpenByName", 0, IPTR(wc), IPTR(lock), IPTR(templ));
    struct CTAppData *ad = dataOf(wc);
    if (templ) ad->ad_WinState |= WINSTATE_TEMPLATE;
    LONG result = 0;
    if (lock) {
        if (nameFromLock(wc, ad, lock)) result = ctf_OpenDocPath(wc);
    } else {
        if (!ctf_FileReq(wc, reinterpret_cast<STRPTR>(ad->DocDir), 1, reinterpret_cast<STRPTR>(ad->DocName),
                         templ ? 15 : 0, 3, 0, templ ? 6 : 0)) {
            ad->ad_WinState &= ~ULONG(WINSTATE_TEMPLATE);
            return 0;
        }
        // the directory ends in its separator
        if (join(ad->DocPath, sizeof ad->DocPath, ad->DocDir, ad->DocName)) result = ctf_OpenDocPath(wc);
    }
    ad->ad_WinState &= ~ULONG(WINSTATE_TEMPLATE);
    if (!result) {
        dw_NewDocument(wc, ad, 2);
    } else if (templ) {
        ad->DocDir[0] = ad->DocPath[0] = ad->DocName[0] = 0;
        teda_SetWinTitle(wc);
    }
    return result;
}

extern "C" LONG cmd_DeleteFile(struct WinContext *wc, CONST_STRPTR path, WORD report) {
    char chosen[256];
    if (!path) {
        char dir[FREQ_PATH_SIZE] = {0}, name[FREQ_NAME_SIZE] = {0};
        if (!ctf_FileReq(wc, reinterpret_cast<STRPTR>(dir), 1, reinterpret_cast<STRPTR>(name), 10, 2, 0, 0)) return 0;
        char question[176];
        std::snprintf(question, sizeof question, "'%.128s%.32s'?", dir, name);   // shortened for the display only
        CONST_STRPTR table[] = {key("B"), fileText("B", 4), fileText("B", 5), key("M"), fileText("M", 1),
                                key(question), nullptr};
        if (rq_EasyRequest(wc, 2, 0, 0, 2, table, key("B"), key("M"), 0, 0) != 0) return 0;
        if (!join(chosen, sizeof chosen, dir, name)) chosen[0] = 0;   // never a shortened name
        path = key(chosen);
    }
    struct Window *w = wc->wc_Window;
    if (w) SetBusyPointer(w);
    LONG result = 0;
    // the layer's DeleteFile also removes an empty directory: only files are deleted here
    if (path[0] && !isDirectory(path) && DeleteFile(path)) {
        result = 1;
        char icon[256];
        if (join(icon, sizeof icon, reinterpret_cast<const char *>(path), ".info")) DeleteFile(key(icon));
    }
    if (!result && report) rq_EasyRequest(wc, 1, 1, 0, 1, FileReqStrings, key("B"), key("M"), 3, 0);
    if (w) ClearBusyPointer(w);
    return result;
}
