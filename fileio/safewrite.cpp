// The one write path: a temporary beside the target, written whole and closed, then renamed over the target
// (after a backup copy when asked for). The target is never renamed away, so a failure or a crash at any step
// leaves it in place.
#include "fileio/safewrite.h"

#include "plat/dos.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<ULONG> g_writers{0};

// ",<leaf>.<process>-<counter>" in the target's directory
bool tempName(char *out, size_t size, const char *target) {
    const char *leaf = reinterpret_cast<const char *>(FilePart(reinterpret_cast<CONST_STRPTR>(target)));
    const size_t dir = size_t(leaf - target);
    const ULONG seq = ++g_writers;
    const int n = std::snprintf(out, size, "%.*s,%s.%lu-%lu", int(dir), target, leaf,
                                static_cast<unsigned long>(rt_ProcessNumber()), static_cast<unsigned long>(seq));
    return n > 0 && size_t(n) < size;
}

bool closeOk(BPTR fh) { return Close(fh) != DOSFALSE; }

// The target's bytes copied to "<target>.bak" through a temporary of its own. True when there was no target.
bool backup(const char *target) {
    BPTR in = Open(reinterpret_cast<CONST_STRPTR>(target), MODE_OLDFILE);
    if (!in) return IoErr() == ERROR_OBJECT_NOT_FOUND;
    char bak[SWR_PATHSIZE + 8];
    char temp[SWR_PATHSIZE + 8];
    const int n = std::snprintf(bak, sizeof bak, "%s.bak", target);
    if (n <= 0 || size_t(n) >= sizeof bak || !tempName(temp, sizeof temp, bak)) {
        Close(in);
        return false;
    }
    BPTR out = Open(reinterpret_cast<CONST_STRPTR>(temp), MODE_NEWFILE);
    if (!out) {
        Close(in);
        return false;
    }
    bool ok = true;
    UBYTE buffer[4096];
    for (;;) {
        const LONG got = Read(in, buffer, sizeof buffer);
        if (got < 0) ok = false;
        if (got <= 0) break;
        if (Write(out, buffer, got) != got) {
            ok = false;
            break;
        }
    }
    Close(in);
    if (!closeOk(out)) ok = false;
    if (ok) ok = rt_ReplaceFile(reinterpret_cast<CONST_STRPTR>(temp), reinterpret_cast<CONST_STRPTR>(bak)) != FALSE;
    if (!ok) DeleteFile(reinterpret_cast<CONST_STRPTR>(temp));
    return ok;
}

} // namespace

extern "C" BOOL swr_Backup(CONST_STRPTR target) {
    return target && *target && backup(reinterpret_cast<const char *>(target)) ? TRUE : FALSE;
}

extern "C" LONG swr_Begin(struct SafeWrite *sw, CONST_STRPTR target, ULONG flags) {
    std::memset(sw, 0, sizeof *sw);
    if (!target || !*target) return SWR_NOTMADE;
    const size_t len = std::strlen(reinterpret_cast<const char *>(target));
    if (len >= sizeof sw->sw_Target) return SWR_NOTMADE;
    std::memcpy(sw->sw_Target, target, len + 1);
    sw->sw_Flags = flags;
    return tempName(sw->sw_Temp, sizeof sw->sw_Temp, sw->sw_Target) ? SWR_OK : SWR_NOTMADE;
}

extern "C" LONG swr_Commit(struct SafeWrite *sw) {
    bool ok = !(sw->sw_Flags & SWRF_BACKUP) || backup(sw->sw_Target);
    if (ok)
        ok = rt_ReplaceFile(reinterpret_cast<CONST_STRPTR>(sw->sw_Temp), reinterpret_cast<CONST_STRPTR>(sw->sw_Target)) !=
             FALSE;
    if (!ok) swr_Abort(sw);
    return ok ? SWR_OK : SWR_FAILED;
}

extern "C" void swr_Abort(struct SafeWrite *sw) {
    if (sw->sw_Temp[0]) DeleteFile(reinterpret_cast<CONST_STRPTR>(sw->sw_Temp));
}

extern "C" LONG swr_WriteBuffer(struct SafeWrite *sw, CONST_APTR data, ULONG length) {
    BPTR fh = Open(reinterpret_cast<CONST_STRPTR>(sw->sw_Temp), MODE_NEWFILE);
    if (!fh) return SWR_NOTMADE;
    bool ok = length == 0 || Write(fh, data, LONG(length)) == LONG(length);
    if (!closeOk(fh)) ok = false;
    if (!ok) {
        swr_Abort(sw);
        return SWR_FAILED;
    }
    return swr_Commit(sw);
}
