// The one write path: a temporary beside the file the target stands for, written whole and closed, then put in
// its place by the dos layer's replace (after a backup copy when asked for), which keeps the old file's mode,
// owner and links. The target is never renamed away, so a failure or a crash at any step leaves it in place.
#include "fileio/safewrite.h"

#include "app/startup.h"

#include "plat/dos.h"
#include "plat/qvshell.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<ULONG> g_writers{0};

CONST_STRPTR key(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }

// ",<leaf>.<process>-<counter>" in the target's directory
bool tempName(char *out, size_t size, const char *target) {
    const char *leaf = reinterpret_cast<const char *>(FilePart(key(target)));
    const size_t dir = size_t(leaf - target);
    const ULONG seq = ++g_writers;
    const int n = std::snprintf(out, size, "%.*s,%s.%lu-%lu", int(dir), target, leaf,
                                static_cast<unsigned long>(rt_ProcessNumber()), static_cast<unsigned long>(seq));
    return n > 0 && size_t(n) < size;
}

bool backupName(char *out, size_t size, const char *target) {
    const int n = std::snprintf(out, size, "%s.bak", target);
    return n > 0 && size_t(n) < size;
}

bool closeOk(BPTR fh) { return Close(fh) != DOSFALSE; }

bool wantsBackup(const struct WinContext *wc) {
    return wc && wc->wc_App && (wc->wc_App->sa_Flags & SDF_MAKEBACKUP);
}

} // namespace

extern "C" BOOL swr_Backup(CONST_STRPTR target) {
    if (!target || !*target) return FALSE;
    char real[SWR_PATHSIZE], bak[SWR_PATHSIZE + 8];
    if (!rt_ResolveTarget(target, reinterpret_cast<STRPTR>(real), sizeof real)) return FALSE;
    if (!backupName(bak, sizeof bak, real)) return FALSE;
    return rt_BackupFile(key(real), key(bak));
}

extern "C" BOOL swr_BackupFor(struct WinContext *wc, CONST_STRPTR target) {
    return wantsBackup(wc) ? swr_Backup(target) : TRUE;
}

extern "C" LONG swr_Begin(struct SafeWrite *sw, CONST_STRPTR target, ULONG flags) {
    std::memset(sw, 0, sizeof *sw);
    if (!target || !*target) return SWR_NOTMADE;
    // a link is followed: the temporary lies beside the file it leads to, so the rename stays in one directory
    if (!rt_ResolveTarget(target, reinterpret_cast<STRPTR>(sw->sw_Target), sizeof sw->sw_Target)) {
        sw->sw_Target[0] = 0;
        return SWR_NOTMADE;
    }
    sw->sw_Flags = flags;
    return tempName(sw->sw_Temp, sizeof sw->sw_Temp, sw->sw_Target) ? SWR_OK : SWR_NOTMADE;
}

extern "C" LONG swr_BeginFor(struct WinContext *wc, struct SafeWrite *sw, CONST_STRPTR target) {
    return swr_Begin(sw, target, wantsBackup(wc) ? SWRF_BACKUP : 0);
}

extern "C" LONG swr_Commit(struct SafeWrite *sw) {
    bool ok;
    if (sw->sw_Flags & SWRF_BACKUP) {
        char bak[SWR_PATHSIZE + 8];
        ok = backupName(bak, sizeof bak, sw->sw_Target) &&
             rt_ReplaceFileBackup(key(sw->sw_Temp), key(sw->sw_Target), key(bak)) != FALSE;
    } else {
        ok = rt_ReplaceFile(key(sw->sw_Temp), key(sw->sw_Target)) != FALSE;
    }
    if (!ok) swr_Abort(sw);
    return ok ? SWR_OK : SWR_FAILED;
}

extern "C" void swr_Abort(struct SafeWrite *sw) {
    if (sw->sw_Temp[0]) DeleteFile(key(sw->sw_Temp));
}

extern "C" LONG swr_WriteBuffer(struct SafeWrite *sw, CONST_APTR data, ULONG length) {
    BPTR fh = Open(key(sw->sw_Temp), MODE_NEWFILE);
    if (!fh) return SWR_NOTMADE;
    bool ok = length == 0 || Write(fh, data, LONG(length)) == LONG(length);
    if (!closeOk(fh)) ok = false;
    if (!ok) {
        swr_Abort(sw);
        return SWR_FAILED;
    }
    return swr_Commit(sw);
}
