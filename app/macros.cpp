// User macros: scripts, typed ARexx lines, text clips and the user menu's entries (also reached by function
// keys, strip buttons and palette clicks), the ARexx error report and the not-enough-memory message.
#include "app/macros.h"

#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/shared.h"
#include "app/window.h"
#include "app/loctables.h"
#include "gui/msgreq.h"
#include "gui/strips.h"
#include "gui/valuereq.h"
#include "fileio/ftxtread.h"
#include "fileio/filereq.h"
#include "plat/calllog.h"
#include "plat/dos.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

CONST_STRPTR key(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }

const struct UserMenuEntry *payload(struct MinNode *n) {
    return reinterpret_cast<const struct UserMenuEntry *>(reinterpret_cast<struct Node *>(n)->ln_Name);
}

bool listEmpty(const struct MinList *l) { return !l->mlh_Head || !l->mlh_Head->mln_Succ; }

// selector 0: the entry at position index - 2; 1: the entry of key slot index - 1 (0..79)
struct Node *findEntry(struct CTAppData *ad, LONG selector, LONG index) {
    struct MinList *list = &ad->ad_Prefs.dp_MacroPrefs.pl_List;
    if (listEmpty(list)) return nullptr;
    const LONG want = selector == 0 ? index - 2 : index - 1;
    if (want < 0 || (selector == 1 && want > 79) || selector < 0 || selector > 1) return nullptr;
    LONG pos = 0;
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ, ++pos) {
        const struct UserMenuEntry *e = payload(n);
        if (!e) continue;
        if (selector == 0 ? pos == want : e->ume_KeySlot == want) return reinterpret_cast<struct Node *>(n);
    }
    return nullptr;
}

// The node of the window's user menu or strips whose payload the entry is (a given entry, mode 4).
struct Node *ownerNode(struct CTAppData *ad, const void *entry) {
    struct MinList *menu = &ad->ad_Prefs.dp_MacroPrefs.pl_List;
    if (!listEmpty(menu))
        for (struct MinNode *n = menu->mlh_Head; n->mln_Succ; n = n->mln_Succ)
            if (payload(n) == entry) return reinterpret_cast<struct Node *>(n);
    struct MinList *strips = &ad->ad_Prefs.dp_ButtonStrips.pl_List;
    if (listEmpty(strips)) return nullptr;
    for (struct MinNode *s = strips->mlh_Head; s->mln_Succ; s = s->mln_Succ) {
        auto *strip = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(s)->ln_Name);
        if (!strip || listEmpty(&strip->bs_Buttons.pl_List)) continue;
        for (struct MinNode *b = strip->bs_Buttons.pl_List.mlh_Head; b->mln_Succ; b = b->mln_Succ) {
            auto *button = reinterpret_cast<struct StripButton *>(reinterpret_cast<struct Node *>(b)->ln_Name);
            if (button && static_cast<const void *>(&button->sb_Action) == entry) return reinterpret_cast<struct Node *>(b);
        }
    }
    return nullptr;
}

// The entry's text (a path or a command line), at most to the end of its field, terminated.
void copyText(const struct UserMenuEntry *e, char *buffer) {
    size_t n = 0;
    while (n < UME_DATA_SIZE && n < MACRO_PATH_SIZE - 1 && e->ume_Data[n]) ++n;
    std::memcpy(buffer, e->ume_Data, n);
    buffer[n] = 0;
}

bool sameText(const UBYTE *data, const char *text) {
    return std::strncmp(reinterpret_cast<const char *>(data), text, UME_DATA_SIZE) == 0;
}

// One of the user's own: an entry of the application's user menu or a button of its strips, same kind and text.
bool usersOwn(struct WinContext *wc, UBYTE kind, const char *text) {
    struct ShellApp *app = wc->wc_App;
    auto *shared = app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
    if (!shared) return false;
    bool found = false;
    LockShellApp(app);
    struct MinList *menu = &shared->as_Prefs.as_MacroPrefs.pl_List;
    if (!listEmpty(menu))
        for (struct MinNode *n = menu->mlh_Head; n->mln_Succ && !found; n = n->mln_Succ) {
            const struct UserMenuEntry *e = payload(n);
            found = e && e->ume_Kind == kind && sameText(e->ume_Data, text);
        }
    struct MinList *strips = &shared->as_Prefs.as_ButtonStrips.pl_List;
    if (!listEmpty(strips))
        for (struct MinNode *s = strips->mlh_Head; s->mln_Succ && !found; s = s->mln_Succ) {
            auto *strip = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(s)->ln_Name);
            if (!strip || listEmpty(&strip->bs_Buttons.pl_List)) continue;
            for (struct MinNode *b = strip->bs_Buttons.pl_List.mlh_Head; b->mln_Succ && !found; b = b->mln_Succ) {
                auto *button = reinterpret_cast<struct StripButton *>(reinterpret_cast<struct Node *>(b)->ln_Name);
                // a menu-command button carries only the action's first eight bytes: it has no text
                found = button && button->sb_Action.ua_Kind == kind && kind != UA_MENU &&
                        sameText(button->sb_Action.ua_Data, text);
            }
        }
    UnlockShellApp(app);
    return found;
}

// The full name of a lock ("" when it has none).
bool lockName(BPTR lock, char *buffer, LONG size) {
    buffer[0] = 0;
    return lock && GetLockName(lock, reinterpret_cast<STRPTR>(buffer), size) && buffer[0];
}

// The file lies inside the drawer (the application's lock of it), by the full names of both.
bool insideDrawer(struct WinContext *wc, BPTR AppShared::*drawer, const char *path) {
    struct ShellApp *app = wc->wc_App;
    auto *shared = app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
    if (!shared) return false;
    char dir[MACRO_PATH_SIZE], file[MACRO_PATH_SIZE];
    LockShellApp(app);
    const bool haveDir = lockName(shared->*drawer, dir, sizeof dir);
    UnlockShellApp(app);
    if (!haveDir) return false;
    const BPTR lock = Lock(reinterpret_cast<CONST_STRPTR>(path), SHARED_LOCK);
    const bool haveFile = lockName(lock, file, sizeof file);
    if (lock) UnLock(lock);
    if (!haveFile) return false;
    const size_t n = std::strlen(dir);
    if (std::strncmp(file, dir, n) != 0 || !file[n]) return false;
    return dir[n - 1] == '/' || dir[n - 1] == ':' || file[n] == '/';
}

bool exists(const char *path) {
    const BPTR lock = Lock(reinterpret_cast<CONST_STRPTR>(path), SHARED_LOCK);
    if (!lock) return false;
    UnLock(lock);
    return true;
}

// Mode 2: the line requester preset with the last line; a typed line becomes the next preset.
void askLine(struct WinContext *wc, char *buffer) {
    struct CTAppData *ad = dataOf(wc);
    std::strncpy(buffer, reinterpret_cast<const char *>(ctm_LastRexxLine(wc)), MACRO_PATH_SIZE - 1);
    buffer[MACRO_PATH_SIZE - 1] = 0;
    if (vr_ValueRequest(wc, VR_STRINGCMD, reinterpret_cast<STRPTR>(buffer)) == REQ_CANCEL) {
        buffer[0] = 0;
        return;
    }
    const size_t n = std::strlen(buffer);
    auto *copy = static_cast<char *>(AllocPoolMem(&wc->wc_GUI.gui_Pool, n + 1));
    if (!copy) return;   // the line still runs; the old preset stays
    std::memcpy(copy, buffer, n + 1);
    ctm_FreeRexxLine(wc);
    ad->ad_RexxLine = copy;
}

void macroError(struct WinContext *wc, WORD line) {
    rq_EasyRequest(wc, 1, 1, 1, 1, AppStrings, key("INVMACRO"), key("INVMACRO"), 0, line);
}

} // namespace

extern "C" CONST_STRPTR ctm_LastRexxLine(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    return reinterpret_cast<CONST_STRPTR>(ad->ad_RexxLine ? ad->ad_RexxLine : "");
}

extern "C" void ctm_FreeRexxLine(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    if (ad->ad_RexxLine) FreePoolMem(&wc->wc_GUI.gui_Pool, ad->ad_RexxLine);
    ad->ad_RexxLine = nullptr;
}

extern "C" void ctm_doMacro(struct WinContext *wc, APTR entry, LONG mode, LONG selector, LONG index) {
    rt_ReportCall("ctm_doMacro", 0, IPTR(wc), IPTR(entry), IPTR(mode));
    struct CTAppData *ad = dataOf(wc);
    char buffer[MACRO_PATH_SIZE] = {0};
    UBYTE kind = UME_SCRIPT;
    const struct UserMenuEntry *e = nullptr;
    struct Node *node = nullptr;
    switch (mode) {
    case MACRO_ASKSCRIPT:
        if (!ctf_SelectMacro(wc, reinterpret_cast<STRPTR>(buffer))) buffer[0] = 0;
        break;
    case MACRO_ASKCLIP:
        if (!ctf_SelectClip(wc, reinterpret_cast<STRPTR>(buffer))) buffer[0] = 0;
        kind = UME_TEXTCLIP;
        break;
    case MACRO_ASKLINE:
        askLine(wc, buffer);
        kind = UME_REXXLINE;
        break;
    case MACRO_USERMENU:
        node = findEntry(ad, selector, index);
        if (node) e = reinterpret_cast<const struct UserMenuEntry *>(node->ln_Name);
        break;
    case MACRO_ENTRY:
        e = static_cast<const struct UserMenuEntry *>(entry);
        if (e) node = ownerNode(ad, e);
        break;
    default: break;
    }
    bool fromDocument = false;
    if (mode == MACRO_USERMENU || mode == MACRO_ENTRY) {
        if (!e) return;
        kind = e->ume_Kind;
        switch (kind) {
        case UME_STYLE:
            // a plain word into the node: the queue drains before anything can free the node
            cmd_Defer(wc, CMD_APPLYSTYLERECORD, IPTR(e->ume_Data), 0, 0);
            return;
        case UME_COMMAND:
            // argument 1 is 0: 166 then finds no entry at position -2, so an entry never queues itself again
            if (e->ume_Command >= 0 && e->ume_Command < CMD_COUNT) cmd_Defer(wc, ULONG(e->ume_Command), 0, 0, 0);
            return;
        case UME_SCRIPT: case UME_TEXTCLIP: case UME_REXXLINE: copyText(e, buffer); break;
        default: return;
        }
        fromDocument = node && (node->ln_Type & UME_FROMDOCUMENT) && !usersOwn(wc, kind, buffer);
    }
    if (!buffer[0]) return;
    auto *host = static_cast<struct ARexxHost *>(wc->wc_RexxHost);
    switch (kind) {
    case UME_SCRIPT: {
        if (!exists(buffer)) return macroError(wc, 1);
        const bool restricted = fromDocument && !insideDrawer(wc, &AppShared::as_MacroDrawer, buffer);
        if (!SendARexxCommand(host, reinterpret_cast<CONST_STRPTR>(buffer), restricted ? REXXF_RESTRICTED : 0))
            macroError(wc, 3);
        return;
    }
    case UME_TEXTCLIP:
        // a document's clip is read only from the text-clip drawer
        if (!exists(buffer) || (fromDocument && !insideDrawer(wc, &AppShared::as_TextClipDrawer, buffer)))
            return macroError(wc, 2);
        ftxt_InsertFile(wc, reinterpret_cast<CONST_STRPTR>(buffer));
        return;
    case UME_REXXLINE:
        if (!SendARexxCommand(host, reinterpret_cast<CONST_STRPTR>(buffer),
                              REXXF_COMMANDLINE | (fromDocument ? REXXF_RESTRICTED : 0)))
            macroError(wc, 3);
        return;
    default: return;
    }
}

extern "C" void ctm_ReportArexxError(struct WinContext *wc, LONG error, LONG severity) {
    CONST_STRPTR ok = GetTableString(RexxErrorStrings, key("T"), 0);
    CONST_STRPTR first = GetTableString(RexxErrorStrings, key("T"), 1);
    CONST_STRPTR number = GetTableString(RexxErrorStrings, key("T"), 2);
    CONST_STRPTR sev = GetTableString(RexxErrorStrings, key("T"), 3);
    if (!ok || !first || !number || !sev) return;
    // two labels and two numbers of at most 11 characters each
    const IPTR size = std::strlen(reinterpret_cast<const char *>(number)) +
                      std::strlen(reinterpret_cast<const char *>(sev)) + 2 * 12 + 1;
    auto *line = static_cast<STRPTR>(AllocPoolMem(&wc->wc_GUI.gui_Pool, size));
    if (!line) return;
    FormatText(line, key("%s%ld%s%ld"), number, error, sev, severity);
    CONST_STRPTR table[] = {key("T"), ok, first, line, nullptr};
    rq_EasyRequest(wc, 1, 1, 0, 2, table, key("T"), key("T"), 0, 1);
    FreePoolMem(&wc->wc_GUI.gui_Pool, line);
}

extern "C" void ctm_NotEnufMemMsg(struct WinContext *wc) {
    rt_ReportCall("ctm_NotEnufMemMsg", 0, IPTR(wc), 0, 0);
    rq_EasyRequest(wc, 1, 1, 1, 1, AppStrings, key("BUTTONTEXT"), key("APPINITERR"), 0, 1);
}
