// dos internals shared by the dos sources.
#pragma once

#include "plat/dos.h"
#include "dos/names.h"

#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace rt::dos {

struct Volume {
    std::string name;   // "RAM Disk", without the colon
    std::string root;   // canonical host directory
};

struct Assign {
    std::string name;
    std::vector<std::string> dirs;   // canonical host directories, tried in order
    std::string deferred;            // AssignPath: a platform path resolved on every use
};

constexpr unsigned kLockMagic = 0x4C4F434B;   // "LOCK"
constexpr unsigned kFileMagic = 0x46494C45;   // "FILE"

struct LockRec {
    unsigned magic = kLockMagic;
    std::string host;       // canonical host path
    LONG access = SHARED_LOCK;
    dev_t dev = 0;
    ino_t ino = 0;
    std::vector<std::string> entries;   // ExNext snapshot (host names), taken by Examine
    size_t next = 0;
    bool listed = false;
};

enum class FileKind { Host, Nil, Console };

struct FileRec {
    unsigned magic = kFileMagic;
    FileKind kind = FileKind::Host;
    int fd = -1;            // for the console: the output fd; input from inFd
    int inFd = -1;
    std::string host;
    LONG mode = MODE_OLDFILE;
    bool exclusive = false;
    dev_t dev = 0;
    ino_t ino = 0;
    bool interactive = false;
    bool owned = true;      // Close frees it (the console streams of the main process are the layer's)
    // one buffer, either holding read-ahead (rpos..rlen) or pending output (wlen)
    std::vector<char> buf;
    size_t rpos = 0, rlen = 0, wlen = 0;
    LONG bufMode = 1;       // BUF_FULL
    int pushback = -2;      // a character given back by UnGetC beyond the buffer; -1 is a given-back EOF
    LONG last = -2;         // the last FGetC result, for UnGetC(fh, -1)
};

struct Resolved {
    std::string host;         // the object (when exists) or parent + leaf
    bool exists = false;
    struct stat st {};
    std::string parent;       // host directory holding the leaf
    std::string leaf;         // host name of the last component ("" when the path names a directory step)
    bool isRoot = false;      // the host path is a volume root
};

struct State {
    std::recursive_mutex m;
    bool booted = false;
    std::vector<Volume> volumes;
    std::vector<Assign> assigns;
    std::unordered_set<LockRec *> locks;
    std::unordered_set<FileRec *> files;
    std::map<std::pair<dev_t, ino_t>, std::pair<int, bool>> users;   // shared count, exclusive
    std::string runtimeDir;
    struct Process *mainProc = nullptr;
    BPTR mainIn = 0, mainOut = 0;
    struct CommandLineInterface *cli = nullptr;
    std::vector<char *> argvOwned;   // converted arguments, freed at shutdown
    ULONG faultNth[5] = {0, 0, 0, 0, 0};
};

State &S();
// Guards the tables only: never call exec (FindTask, SetErr) while holding it, since exec calls dos from
// its process hooks, possibly inside Forbid.
using Guard = std::lock_guard<std::recursive_mutex>;

struct Process *Me();
void SetErr(LONG code);      // IoErr of the calling process
LONG ErrFromErrno(int e);

// paths
// The object a platform path names. 0 with out.exists false when only the last component is missing
// (out.parent and out.leaf say where it would be made); otherwise an error code. With noFollow the last
// component is not resolved through a symbolic link (Delete and Rename act on the link).
int Resolve(CONST_STRPTR path, Resolved &out, int depth = 0, bool noFollow = false);
std::string PlatformNameOf(const std::string &host);   // "Vol:a/b"
int BasesOf(const std::string &name, std::vector<std::string> &bases, int depth);
bool SetAssignDirs(const std::string &name, const std::vector<std::string> &dirs, bool add);
bool SetAssignDeferred(const std::string &name, const std::string &path);
std::string JoinHost(const std::string &dir, const std::string &name);
const Volume *VolumeOf(const std::string &host);
bool IsVolumeRoot(const std::string &host);
bool LookupName(const std::string &dir, const std::string &latin1, std::string &hostName);
void InvalidateDir(const std::string &dir);
void ClearNameCache();
std::string ParentOfHost(const std::string &host);
std::string BaseOfHost(const std::string &host);
std::string CanonicalHost(const std::string &host);   // realpath, or a lexical form for what does not exist

// locks and the in-process exclusivity table
LockRec *NewLock(const std::string &host, LONG access, LONG &err);
LockRec *ToLock(BPTR b);
FileRec *ToFile(BPTR b);
void FreeLock(LockRec *l);
bool Acquire(dev_t dev, ino_t ino, bool exclusive);
void Release(dev_t dev, ino_t ino, bool exclusive);
bool InUse(dev_t dev, ino_t ino);
// Host paths of locks and files follow a rename (under S().m).
void RenameHosts(const std::string &from, const std::string &to);
std::string CurrentDirHost();   // a process without a directory is at SYS:, the boot volume
std::string SysRootHost();
bool HostOfLock(BPTR lock, std::string &host);   // lock 0 is the root of SYS:; false for an invalid lock

// files
BPTR MakeConsole(bool owned);
void FreeFileRec(FileRec *f);

// the fault hook: true when this call is the one to fail
bool FaultHits(ULONG kind);

// dates
void DateFromHost(time_t secs, long nanos, struct DateStamp &ds);
bool HostFromDate(const struct DateStamp &ds, struct timespec &ts);
void FillFib(const std::string &host, const struct stat &st, struct FileInfoBlock *fib);

// boot parts of the dos sources
bool BootVolumes(int argc, char **argv);
void ShutdownVolumes();
void ShutdownFiles();
void ShutdownLocks();

} // namespace rt::dos
