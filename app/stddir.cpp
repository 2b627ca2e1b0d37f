// Standard directories. Relative names are taken in the program's directory (PROGDIR:), whatever the
// current directory is; the first three are looked for in RAM: and RAD: first.
#include "app/stddir.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

struct StdDir {
    const char *name;
    bool searchRam;   // RAM:, RAD:, then the program's directory
    bool relative;    // in the program's directory
};

const StdDir kDirs[14] = {
    {"SBThes/", true, true},    {"SBSpell/", true, true},  {"SBFiles/", true, true},
    {"Libs/", false, true},     {"Fonts/", false, true},   {"Fonts/", false, true},
    {"SBDocs/", false, true},   {"SBTextClips/", false, true}, {"SBClipArt/", false, true},
    {"SBMacros/", false, true}, {"SBTemplates/", false, true}, {"FONTS:", false, false},
    {"ENV:", false, false},     {"ENVARC:", false, false},
};

bool lockable(const char *path) {
    // no requester for a missing volume while probing
    struct Process *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    APTR saved = nullptr;
    if (me && me->pr_Task.tc_Node.ln_Type == NT_PROCESS) {
        saved = me->pr_WindowPtr;
        me->pr_WindowPtr = reinterpret_cast<APTR>(-1);
    }
    BPTR l = Lock(path, SHARED_LOCK);
    if (me && me->pr_Task.tc_Node.ln_Type == NT_PROCESS) me->pr_WindowPtr = saved;
    if (!l) return false;
    UnLock(l);
    return true;
}

} // namespace

STRPTR m_GetStdDir(STRPTR buffer, WORD index) {
    buffer[0] = 0;
    if (index < 0 || index > 13) return buffer;
    const StdDir &d = kDirs[index];
    static const char *const ramPrefixes[] = {"RAM:", "RAD:", "PROGDIR:"};
    static const char *const progPrefix[] = {"PROGDIR:"};
    static const char *const none[] = {""};
    const char *const *prefixes = d.searchRam ? ramPrefixes : d.relative ? progPrefix : none;
    int n = d.searchRam ? 3 : 1;
    for (int i = 0; i < n; i++) {
        std::strcpy(buffer, prefixes[i]);
        std::strcat(buffer, d.name);
        if (lockable(buffer)) break;   // else the last candidate stays
    }
    return buffer;
}

BPTR m_LockStdDir(WORD index) {
    char name[STDDIR_MAXLEN];
    m_GetStdDir(name, index);
    return name[0] ? Lock(name, SHARED_LOCK) : 0;
}

LONG m_GetStdDirPath(WORD index, STRPTR buffer, LONG size) {
    if (!buffer || size < 2) return 0;   // the index is checked by m_GetStdDir (0..13)
    BPTR l = m_LockStdDir(index);
    if (!l) return 0;
    char tmp[512];
    BOOL ok = GetLockName(l, tmp, sizeof tmp);   // whole, then measured against the caller's buffer
    UnLock(l);
    if (!ok) return 0;
    size_t len = std::strlen(tmp);
    // a volume name ("RAM:") takes no '/'; it would name the parent
    bool sep = len && tmp[len - 1] != '/' && tmp[len - 1] != ':';
    if (LONG(len + (sep ? 2 : 1)) > size) return 0;
    std::memcpy(buffer, tmp, len);
    if (sep) buffer[len++] = '/';
    buffer[len] = 0;
    return 1;
}
