// dos's boot part, per-process error codes, error texts, path-name helpers, dates and Delay,
// CreateNewProc and the fault hook.
#include "dos/internal.h"

#include "boot/bootparts.h"
#include "exec/process_hooks.h"
#include "libraries/builtin.h"
#include "plat/timer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace rt::dos {

namespace {

State *g_state = new State;   // never destroyed: threads may still ask for IoErr during exit
thread_local LONG t_ioErr = 0; // for calls before boot

struct DosLibrary g_dosBase;

} // namespace

State &S() { return *g_state; }

// Null before boot and after shutdown, which sends the error code to the thread's own variable
// instead. The cast works because a Process begins with its Task.
struct Process *Me() {
    if (!S().booted) return nullptr;
    return reinterpret_cast<struct Process *>(FindTask(nullptr));
}

void SetErr(LONG code) {
    if (struct Process *p = Me()) p->pr_Result2 = code;
    else t_ioErr = code;
}

// Several errno values share one dos code, so the mapping cannot be reversed. Anything without a
// case, including 0, becomes ERROR_NOT_IMPLEMENTED, so call it only after a real failure.
LONG ErrFromErrno(int e) {
    switch (e) {
    case ENOENT: return ERROR_OBJECT_NOT_FOUND;
    case ENOTDIR: return ERROR_OBJECT_WRONG_TYPE;
    case EISDIR: return ERROR_OBJECT_WRONG_TYPE;
    case EEXIST: return ERROR_OBJECT_EXISTS;
    case ENOTEMPTY: return ERROR_DIRECTORY_NOT_EMPTY;
    case EACCES:
    case EPERM: return ERROR_WRITE_PROTECTED;
    case EROFS: return ERROR_DISK_WRITE_PROTECTED;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EXDEV: return ERROR_RENAME_ACROSS_DEVICES;
    case ENAMETOOLONG: return ERROR_INVALID_COMPONENT_NAME;
    case ELOOP: return ERROR_TOO_MANY_LEVELS;
    case ENOMEM: return ERROR_NO_FREE_STORE;
    case EBUSY: return ERROR_OBJECT_IN_USE;
    case ESPIPE: return ERROR_SEEK_ERROR;
    case EFBIG: return ERROR_OBJECT_TOO_LARGE;
    default: return ERROR_NOT_IMPLEMENTED;
    }
}

// Counts down the fault armed by rt_SetFileFault. Armed with 3, the first two calls take the
// counter to 2 and 1 and answer false; the third reaches 0 and answers true. After that the
// counter rests at 0, so the fault fires once until armed again.
bool FaultHits(ULONG kind) {
    if (kind < 1 || kind > 4) return false;
    Guard g(S().m);
    ULONG &n = S().faultNth[kind];
    if (n == 0) return false;
    return --n == 0;
}

namespace {

// Each process gets its own duplicate of its parent's directory, given back when it ends.
void childCreated(struct Process *parent, struct Process *child) {
    if (!child) return;
    // A child without a parent starts with lock 0.
    child->pr_CurrentDir = parent ? DupLock(parent->pr_CurrentDir) : 0;
    if (parent) {
        // The streams are shared with the parent, not duplicated, which is why processEnding gives
        // back only the directory and leaves them alone.
        child->pr_CIS = parent->pr_CIS;
        child->pr_COS = parent->pr_COS;
    }
}

void processEnding(struct Process *p) {
    if (!p) return;
    UnLock(p->pr_CurrentDir);
    // Cleared so that the released lock cannot be used or unlocked a second time through this
    // field.
    p->pr_CurrentDir = 0;
}

const ProcessHooks g_hooks = {childCreated, processEnding};

bool init(int argc, char **argv) {
    State &s = S();
    // Set before the volumes come up, so that error codes from here on land in the calling
    // process, where IoErr looks for them.
    s.booted = true;
    AddProcessHooks(&g_hooks);
    if (!BootVolumes(argc, argv)) return false;
    memset(&g_dosBase, 0, sizeof g_dosBase);
    g_dosBase.dl_lib.lib_Node.ln_Name = const_cast<char *>("dos.library");
    g_dosBase.dl_lib.lib_Node.ln_Type = NT_LIBRARY;
    g_dosBase.dl_lib.lib_Version = 45;
    g_dosBase.dl_lib.lib_IdString = const_cast<char *>("dos.library 45.0\r\n");
    DOSBase = &g_dosBase;
    // Registered last, once name, type and version are filled in, so nobody can open a half-built
    // base.
    rt_RegisterBuiltinLibrary(&g_dosBase.dl_lib);   // OpenLibrary("dos.library") answers this base
    return true;
}

void shutdown() {
    State &s = S();
    DOSBase = nullptr;
    ShutdownVolumes();
    ShutdownFiles();
    ShutdownLocks();
    // Taken only after the three shutdown calls have returned, so they do not run with this mutex
    // held by us. Pending faults are dropped here so that a later boot does not inherit them, and
    // clearing booted sends IoErr back to the per-thread variable.
    Guard g(s.m);
    for (auto &n : s.faultNth) n = 0;
    s.booted = false;
}

} // namespace

RT_BOOT_PART(dos, rt::BOOT_DOS, init, shutdown);

} // namespace rt::dos

using namespace rt::dos;

extern "C" {

struct DosLibrary *DOSBase = nullptr;

LONG IoErr(void) {
    if (struct Process *p = Me()) return p->pr_Result2;
    return t_ioErr;
}

// Answers the previous code, so a caller can set one temporarily and put the old one back.
LONG SetIoErr(LONG result) {
    LONG old = IoErr();
    SetErr(result);
    return old;
}

} // extern "C"

namespace {

// Looked up by a linear search in faultText, so the order is free, but each code should appear
// once: the search does not stop at a match and the last one would win.
const struct {
    LONG code;
    const char *text;
} kFaults[] = {
    {ERROR_NO_FREE_STORE, "not enough memory available"},
    {ERROR_TASK_TABLE_FULL, "process table full"},
    {ERROR_BAD_TEMPLATE, "bad template"},
    {ERROR_BAD_NUMBER, "bad number"},
    {ERROR_REQUIRED_ARG_MISSING, "required argument missing"},
    {ERROR_KEY_NEEDS_ARG, "value after keyword missing"},
    {ERROR_TOO_MANY_ARGS, "wrong number of arguments"},
    {ERROR_UNMATCHED_QUOTES, "unmatched quotes"},
    {ERROR_LINE_TOO_LONG, "argument line invalid or too long"},
    {ERROR_FILE_NOT_OBJECT, "file is not executable"},
    {ERROR_INVALID_RESIDENT_LIBRARY, "invalid resident library"},
    {ERROR_NO_DEFAULT_DIR, "no default directory"},
    {ERROR_OBJECT_IN_USE, "object in use"},
    {ERROR_OBJECT_EXISTS, "object already exists"},
    {ERROR_DIR_NOT_FOUND, "directory not found"},
    {ERROR_OBJECT_NOT_FOUND, "object not found"},
    {ERROR_BAD_STREAM_NAME, "invalid window description"},
    {ERROR_OBJECT_TOO_LARGE, "object too large"},
    {ERROR_ACTION_NOT_KNOWN, "action not known"},
    {ERROR_INVALID_COMPONENT_NAME, "invalid object name"},
    {ERROR_INVALID_LOCK, "invalid object lock"},
    {ERROR_OBJECT_WRONG_TYPE, "object is not of required type"},
    {ERROR_DISK_NOT_VALIDATED, "disk not validated"},
    {ERROR_DISK_WRITE_PROTECTED, "disk is write-protected"},
    {ERROR_RENAME_ACROSS_DEVICES, "rename across devices attempted"},
    {ERROR_DIRECTORY_NOT_EMPTY, "directory not empty"},
    {ERROR_TOO_MANY_LEVELS, "too many levels"},
    {ERROR_DEVICE_NOT_MOUNTED, "device or volume is not mounted"},
    {ERROR_SEEK_ERROR, "seek error"},
    {ERROR_COMMENT_TOO_BIG, "comment is too long"},
    {ERROR_DISK_FULL, "disk is full"},
    {ERROR_DELETE_PROTECTED, "object is protected from deletion"},
    {ERROR_WRITE_PROTECTED, "file is write protected"},
    {ERROR_READ_PROTECTED, "file is read protected"},
    {ERROR_NOT_A_DOS_DISK, "not a valid disk"},
    {ERROR_NO_DISK, "no disk in drive"},
    {ERROR_NO_MORE_ENTRIES, "no more entries in directory"},
    {ERROR_IS_SOFT_LINK, "object is a soft link"},
    {ERROR_OBJECT_LINKED, "object is linked"},
    {ERROR_BAD_HUNK, "bad loadfile hunk"},
    {ERROR_NOT_IMPLEMENTED, "function not implemented"},
    {ERROR_RECORD_NOT_LOCKED, "record not locked"},
    {ERROR_LOCK_COLLISION, "lock collision"},
    {ERROR_LOCK_TIMEOUT, "lock timeout"},
    {ERROR_UNLOCK_ERROR, "unlock error"},
    {ERROR_BREAK, "***Break"},
};

std::string faultText(LONG code, CONST_STRPTR header) {
    std::string text;
    for (auto &f : kFaults)
        if (f.code == code) text = f.text;
    // A code missing from the table still gives a usable text: 999 with the header "Copy" becomes
    // "Copy: error 999".
    if (text.empty()) text = "error " + std::to_string(code);
    return header && *header ? std::string(header) + ": " + text : text;
}

} // namespace

extern "C" {

// Leaves a terminated string in every case where the buffer is usable, an empty one for code 0.
// Long texts are cut to fit: with len 8, "disk is full" becomes "disk is" and the call still
// answers TRUE.
BOOL Fault(LONG code, CONST_STRPTR header, STRPTR buffer, LONG len) {
    if (!buffer || len <= 0) return FALSE;
    buffer[0] = 0;
    if (code == 0) return FALSE;
    std::string s = faultText(code, header);
    size_t n = std::min(s.size(), size_t(len) - 1);
    memcpy(buffer, s.data(), n);
    buffer[n] = 0;
    return TRUE;
}

BOOL PrintFault(LONG code, CONST_STRPTR header) {
    // Writing the message can itself change the error code, so the caller's is saved here and
    // restored at the end. Without this, reporting an error could lose it.
    LONG saved = IoErr();
    BPTR out = Output();
    if (out && code != 0) {
        std::string s = faultText(code, header) + "\n";
        FPuts(out, s.c_str());
        Flush(out);
    }
    SetErr(saved);
    return TRUE;
}

// Joins in place; size is the whole buffer at dirname, terminator included. The length is checked
// before anything is written, so dirname is unchanged when the answer is FALSE.
BOOL AddPart(STRPTR dirname, CONST_STRPTR filename, ULONG size) {
    if (!dirname || !filename) return FALSE;
    size_t dlen = strlen(dirname), flen = strlen(filename);
    if (strchr(filename, ':')) {   // a name with a volume replaces the directory
        if (flen + 1 > size) return FALSE;
        // memmove, because filename may point into the dirname buffer itself.
        memmove(dirname, filename, flen + 1);
        return TRUE;
    }
    // No slash is added after a volume's colon, after an existing slash, to an empty directory or
    // for an empty name. "Work:dir" and "file" need 8 + 1 + 4 + 1 = 14 bytes, while "Work:" and
    // "file" need 10.
    bool sep = dlen > 0 && dirname[dlen - 1] != ':' && dirname[dlen - 1] != '/' && flen > 0;
    if (dlen + (sep ? 1 : 0) + flen + 1 > size) return FALSE;
    if (sep) dirname[dlen++] = '/';
    memcpy(dirname + dlen, filename, flen + 1);
    return TRUE;
}

// Answers a pointer into path, not a copy: "Work:dir/file" gives "file", "dir/" gives the empty
// string at its end, and a path without separators gives its own start.
STRPTR FilePart(CONST_STRPTR path) {
    if (!path) return nullptr;
    const char *p = path;
    for (const char *q = path; *q; ++q)
        if (*q == '/' || *q == ':') p = q + 1;
    return const_cast<STRPTR>(p);
}

// Answers where the directory part ends, so writing a 0 there cuts the file name off. For "a/b"
// that is the slash, leaving "a". For "a//b" it is the "b", leaving "a//", since the second slash
// means a step to the parent. "Work:b" keeps its colon.
STRPTR PathPart(CONST_STRPTR path) {
    if (!path) return nullptr;
    STRPTR p = FilePart(path);
    // the separator before the file part goes with it, unless it is a parent step of its own
    if (p > path && p[-1] == '/' && p - 1 > path && p[-2] != '/' && p[-2] != ':') --p;
    return p;
}

struct DateStamp *DateStamp(struct DateStamp *date) {
    if (!date) return nullptr;
    struct TimeVal tv;
    rt_ClockNow(&tv);
    // The three fields split one time: 90061 seconds is day 1, minute 61 and 1 second, which at 50
    // ticks a second is tick 50 plus one for each full 20000 microseconds.
    date->ds_Days = LONG(tv.tv_secs / 86400);
    date->ds_Minute = LONG(tv.tv_secs % 86400 / 60);
    date->ds_Tick = LONG(tv.tv_secs % 60 * TICKS_PER_SECOND + tv.tv_micro / (1000000 / TICKS_PER_SECOND));
    return date;
}

void Delay(LONG ticks) {
    if (ticks <= 0) return;
    // With a frozen clock nobody would move time forward during a real wait, so the delay moves
    // the clock itself and returns at once: 75 ticks advance it by 1 second and 500000
    // microseconds.
    if (rt_ClockIsFrozen()) {
        rt_ClockAdvance(ULONG(ticks / TICKS_PER_SECOND), ULONG(ticks % TICKS_PER_SECOND) * (1000000 / TICKS_PER_SECOND));
        return;
    }
    // Widened before the multiplication: at 20000 microseconds a tick, 32 bits would overflow
    // after about 71 minutes.
    rt_WaitTimeout(0, UQUAD(ticks) * (1000000 / TICKS_PER_SECOND));
}

ULONG rt_ProcessNumber(void) { return ULONG(getpid()); }

// Arms FaultHits to fire on the nth check of one kind, counted from now. Kind 0 disarms all kinds,
// nth 0 disarms just the one, and a kind above 4 is ignored.
void rt_SetFileFault(ULONG kind, ULONG nth) {
    Guard g(S().m);
    if (kind == 0) {
        for (auto &n : S().faultNth) n = 0;
        return;
    }
    if (kind <= 4) S().faultNth[kind] = nth;
}

} // extern "C"

// ---- CreateNewProc ----

namespace {

// Carries the tags from the creator to the new process. The have flags tell a tag given as 0 from
// one not given, so NP_Input of 0 really clears the stream. The argument string is a copy, so the
// caller's may go away once CreateNewProc returns.
struct StartRec {
    void (*entry)(void);
    BPTR currentDir;
    bool haveDir;
    APTR windowPtr;
    bool haveWindow;
    BPTR in, out;
    bool haveIn, haveOut;
    std::string args;
    bool haveArgs;
    APTR userData;
    bool haveUserData;
};

// First code of the new process, run on its own task. It applies the tags before the entry is
// called, so the entry sees them from its first line, and it frees the record once the entry
// returns.
void startTrampoline(APTR arg) {
    auto *s = static_cast<StartRec *>(arg);
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    if (me) {
        if (s->haveDir) {
            // The directory already in place is given back before it is replaced. The lock from
            // NP_CurrentDir now belongs to the process, and processEnding unlocks it.
            UnLock(me->pr_CurrentDir);
            me->pr_CurrentDir = s->currentDir;
        }
        if (s->haveWindow) me->pr_WindowPtr = s->windowPtr;
        if (s->haveIn) me->pr_CIS = s->in;
        if (s->haveOut) me->pr_COS = s->out;
        if (s->haveArgs) me->pr_Arguments = s->args.data();
        if (s->haveUserData) me->pr_Task.tc_UserData = s->userData;
    }
    if (s->entry) s->entry();
    // pr_Arguments points into the record, so it is cleared before the record is deleted.
    if (me && s->haveArgs) me->pr_Arguments = nullptr;
    delete s;
}

} // namespace

// On success the start record belongs to the new process. On failure it is deleted here, the error
// code is set and the answer is null.
extern "C" struct Process *CreateNewProc(const struct TagItem *tags) {
    auto *s = new StartRec{};
    CONST_STRPTR name = "New Process";
    ULONG stack = 0;
    LONG pri = 0;
    bool havePri = false;
    // the tag walk by hand: utility may not be up when a process is made from a boot part
    for (const struct TagItem *t = tags; t;) {
        // Cases that move t themselves use continue; those that break reach the ++t below.
        switch (t->ti_Tag) {
        case TAG_DONE: t = nullptr; continue;
        case TAG_IGNORE: break;
        // A null continuation ends the list, since the loop stops on a null t.
        case TAG_MORE: t = reinterpret_cast<const struct TagItem *>(t->ti_Data); continue;
        // Steps over this tag and the next ti_Data ones: a value of 2 moves on by 3.
        case TAG_SKIP: t += 1 + t->ti_Data; continue;
        case NP_Entry: s->entry = reinterpret_cast<void (*)(void)>(t->ti_Data); break;
        case NP_Name: if (t->ti_Data) name = reinterpret_cast<CONST_STRPTR>(t->ti_Data); break;
        case NP_StackSize: stack = ULONG(t->ti_Data); break;
        case NP_Priority: pri = LONG(t->ti_Data); havePri = true; break;
        case NP_CurrentDir: s->currentDir = BPTR(t->ti_Data); s->haveDir = true; break;
        case NP_WindowPtr: s->windowPtr = reinterpret_cast<APTR>(t->ti_Data); s->haveWindow = true; break;
        case NP_Input: s->in = BPTR(t->ti_Data); s->haveIn = true; break;
        case NP_Output: s->out = BPTR(t->ti_Data); s->haveOut = true; break;
        case NP_Arguments:
            // Null arguments count as not given, as building a std::string from a null pointer is
            // undefined.
            if (t->ti_Data) {
                s->args = reinterpret_cast<CONST_STRPTR>(t->ti_Data);
                s->haveArgs = true;
            }
            break;
        case NP_UserData: s->userData = reinterpret_cast<APTR>(t->ti_Data); s->haveUserData = true; break;
        default: break;
        }
        ++t;
    }
    if (!s->entry) {
        delete s;
        SetErr(ERROR_REQUIRED_ARG_MISSING);
        return nullptr;
    }
    // Once this succeeds, s must not be touched here: the new process may already have run to its
    // end and deleted it.
    struct Process *p = rt_CreateProcess(name, startTrampoline, s, stack);
    if (!p) {
        delete s;   // NP_CurrentDir stays the caller's
        SetErr(ERROR_NO_FREE_STORE);
        return nullptr;
    }
    // Applied after creation, so the process may briefly run at its initial priority. The flag
    // lets an explicit 0 be set too.
    if (havePri) SetTaskPri(&p->pr_Task, pri);
    return p;
}
