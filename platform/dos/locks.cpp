// Locks, the in-process exclusivity table, directories and the calls that change names and attributes.
#include "dos/internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rt::dos {

namespace {

// Extended attribute that holds the file comment; SetComment writes it and FillFib reads it. Linux
// lets ordinary users set attributes in the "user." namespace. Under another name, comments
// already stored would no longer be found.
constexpr const char *kCommentAttr = "user.scribora.comment";

// Copies with truncation and always terminates when there is room for at least one byte. True
// means the whole string fitted: six characters need a length of 7.
bool copyOut(const std::string &s, STRPTR buffer, LONG length) {
    if (!buffer || length <= 0) return false;
    size_t n = std::min(s.size(), size_t(length) - 1);
    memcpy(buffer, s.data(), n);
    buffer[n] = 0;
    return n == s.size();
}

// Lets a BOOL call set its error and return false in a single statement.
bool fail(LONG code) {
    SetErr(code);
    return false;
}

} // namespace

// Adjusts the stored paths of locks and open files after a rename, including those below a renamed
// directory. It iterates both sets without locking, so the caller must hold S().m.
void RenameHosts(const std::string &from, const std::string &to) {
    auto fix = [&](std::string &h) {
        // The slash in the prefix test keeps siblings apart. Renaming /v/old to /v/new turns
        // /v/old/x into /v/new/x but leaves /v/older alone.
        if (h == from) h = to;
        else if (h.rfind(from + "/", 0) == 0) h = to + h.substr(from.size());
    };
    for (LockRec *l : S().locks) fix(l->host);
    for (FileRec *f : S().files) fix(f->host);
}

// ---- the exclusivity table ----

bool Acquire(dev_t dev, ino_t ino, bool exclusive) {
    Guard g(S().m);
    // Indexing creates an entry with no holders if there is none. The key is device and inode, so
    // hard links and different spellings of a path share one entry.
    auto &u = S().users[{dev, ino}];
    // Either one exclusive holder or any number of shared ones: an exclusive holder blocks
    // everybody, and a shared one blocks only an exclusive request.
    if (u.second || (exclusive && u.first > 0)) {
        if (u.first == 0 && !u.second) S().users.erase({dev, ino});
        return false;
    }
    if (exclusive) u.second = true;
    else ++u.first;
    return true;
}

// Must be given the same exclusive flag as the matching Acquire, or the wrong half of the entry is
// changed. An entry that is not there is ignored.
void Release(dev_t dev, ino_t ino, bool exclusive) {
    Guard g(S().m);
    auto it = S().users.find({dev, ino});
    if (it == S().users.end()) return;
    if (exclusive) it->second.second = false;
    else if (it->second.first > 0) --it->second.first;
    // An entry without holders has to go, because InUse tests only whether an entry exists.
    if (it->second.first == 0 && !it->second.second) S().users.erase(it);
}

// Knows about locks and open files of this process only; other processes on the host do not appear
// in the table.
bool InUse(dev_t dev, ino_t ino) {
    Guard g(S().m);
    return S().users.count({dev, ino}) != 0;
}

// ---- lock records ----

LockRec *NewLock(const std::string &host, LONG access, LONG &err) {
    struct stat st;
    // stat follows symbolic links, so a lock on a link claims the object it leads to. DeleteFile
    // relies on this.
    if (host.empty() || stat(host.c_str(), &st) != 0) {
        err = ERROR_OBJECT_NOT_FOUND;
        return nullptr;
    }
    bool excl = access == EXCLUSIVE_LOCK;
    // The claim is taken before the record exists, so a refused lock leaves nothing to undo.
    if (!Acquire(st.st_dev, st.st_ino, excl)) {
        err = ERROR_OBJECT_IN_USE;
        return nullptr;
    }
    auto *l = new LockRec;
    l->host = host;
    // Reduced to one of two values, because FreeLock derives from it which kind of claim to
    // release.
    l->access = excl ? EXCLUSIVE_LOCK : SHARED_LOCK;
    l->dev = st.st_dev;
    l->ino = st.st_ino;
    Guard g(S().m);
    S().locks.insert(l);
    return l;
}

// Tests the address against the set before reading through it, so a freed or foreign lock gives
// nullptr.
LockRec *ToLock(BPTR b) {
    auto *l = static_cast<LockRec *>(BADDR(b));
    Guard g(S().m);
    return (l && S().locks.count(l)) ? l : nullptr;
}

// Whoever erases the record from the set also frees it; a repeated call finds nothing and returns.
// The claim is released from the stored identity, so it works even if the path has since gone.
void FreeLock(LockRec *l) {
    {
        Guard g(S().m);
        if (!S().locks.erase(l)) return;
    }
    Release(l->dev, l->ino, l->access == EXCLUSIVE_LOCK);
    delete l;
}

void ShutdownLocks() {
    std::vector<LockRec *> all;
    {
        Guard g(S().m);
        all.assign(S().locks.begin(), S().locks.end());
    }
    // Uses the copy because FreeLock changes S().locks.
    for (LockRec *l : all) FreeLock(l);
    Guard g(S().m);
    // This also drops claims of file handles that are still open. Freeing those later is harmless
    // to the table, as Release accepts a missing entry.
    S().users.clear();
    ClearNameCache();
}

// ---- dates ----

namespace {
constexpr time_t kEpoch1978 = 252460800;   // 1978-01-01 00:00 UTC in Unix seconds
}

void DateFromHost(time_t secs, long nanos, struct DateStamp &ds) {
    struct tm tm {};
    localtime_r(&secs, &tm);
    // A DateStamp counts local wall-clock time, so the zone offset is added before splitting. A
    // local value of 90061 seconds gives day 1, minute 61 and one second's worth of ticks.
    long long local = (long long)secs + tm.tm_gmtoff - kEpoch1978;
    // The stamp cannot express a time before 1978; such dates become its zero point.
    if (local < 0) local = 0, nanos = 0;
    ds.ds_Days = LONG(local / 86400);
    ds.ds_Minute = LONG(local % 86400 / 60);
    ds.ds_Tick = LONG(local % 60 * TICKS_PER_SECOND + nanos / (1000000000L / TICKS_PER_SECOND));
}

// The reverse of DateFromHost. Out-of-range fields are refused instead of being carried over into
// the next minute or day. Time finer than one tick does not survive a round trip.
bool HostFromDate(const struct DateStamp &ds, struct timespec &ts) {
    if (ds.ds_Days < 0 || ds.ds_Minute < 0 || ds.ds_Minute >= 24 * 60 || ds.ds_Tick < 0 ||
        ds.ds_Tick >= 60 * TICKS_PER_SECOND)
        return false;
    time_t local = kEpoch1978 + time_t(ds.ds_Days) * 86400 + ds.ds_Minute * 60 + ds.ds_Tick / TICKS_PER_SECOND;
    struct tm tm {};
    // gmtime_r is used only to split the wall-clock seconds into calendar fields without a zone
    // shift. mktime then reads those fields as local time and yields the UTC seconds.
    gmtime_r(&local, &tm);
    // -1 makes mktime work out whether daylight saving applies on that date; the 0 left by
    // gmtime_r would force standard time.
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    if (t == (time_t)-1) return false;
    ts.tv_sec = t;
    ts.tv_nsec = long(ds.ds_Tick % TICKS_PER_SECOND) * (1000000000L / TICKS_PER_SECOND);
    return true;
}

// Builds the information block for Examine, ExNext and ExamineFH from the path and a stat result
// supplied by the caller. Only the volume lookup and the comment need the path again.
void FillFib(const std::string &host, const struct stat &st, struct FileInfoBlock *fib) {
    memset(fib, 0, sizeof *fib);
    fib->fib_DiskKey = IPTR(st.st_ino);
    bool dir = S_ISDIR(st.st_mode);
    fib->fib_DirEntryType = fib->fib_EntryType = dir ? ST_USERDIR : ST_FILE;
    std::string name = HostToLatin1(BaseOfHost(host));
    {
        // VolumeOf returns a pointer, so the name is copied out while the mutex still protects the
        // table.
        Guard g(S().m);
        if (IsVolumeRoot(host)) {
            name = VolumeOf(host)->name;
            fib->fib_DirEntryType = fib->fib_EntryType = ST_ROOT;
        }
    }
    snprintf(fib->fib_FileName, sizeof fib->fib_FileName, "%s", name.c_str());
    LONG prot = 0;   // a set bit forbids
    if (!(st.st_mode & S_IRUSR)) prot |= FIBF_READ;
    // A missing owner write bit is shown as both write and delete forbidden. Mode 0444 therefore
    // gives WRITE, DELETE and EXECUTE set.
    if (!(st.st_mode & S_IWUSR)) prot |= FIBF_WRITE | FIBF_DELETE;
    if (!(st.st_mode & S_IXUSR)) prot |= FIBF_EXECUTE;
    fib->fib_Protection = prot;
    long long size = dir ? 0 : (long long)st.st_size;
    fib->fib_Size = LONG(std::min<long long>(size, 0x7FFFFFFF));
    // Rounds up to 512-byte blocks: 513 bytes count as 2, and an empty file as 0.
    fib->fib_NumBlocks = LONG(std::min<long long>((size + 511) / 512, 0x7FFFFFFF));
    DateFromHost(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, fib->fib_Date);
    // getxattr adds no terminator, so one byte is held back for it. A missing attribute or a
    // failure returns -1 and leaves the comment empty.
    ssize_t n = getxattr(host.c_str(), kCommentAttr, fib->fib_Comment, sizeof fib->fib_Comment - 1);
    fib->fib_Comment[n > 0 ? n : 0] = 0;
    fib->fib_OwnerUID = UWORD(st.st_uid);
    fib->fib_OwnerGID = UWORD(st.st_gid);
}

} // namespace rt::dos

using namespace rt::dos;

extern "C" {

// Any type other than EXCLUSIVE_LOCK is treated as shared. The caller owns the returned lock and
// ends it with UnLock.
BPTR Lock(CONST_STRPTR name, LONG type) {
    Resolved r;
    if (int err = Resolve(name, r)) return SetErr(err), 0;
    if (!r.exists) return SetErr(ERROR_OBJECT_NOT_FOUND), 0;
    LONG err = 0;
    LockRec *l = NewLock(r.host, type == EXCLUSIVE_LOCK ? EXCLUSIVE_LOCK : SHARED_LOCK, err);
    if (!l) SetErr(err);
    return MKBADDR(l);
}

void UnLock(BPTR lock) {
    if (!lock) return;
    if (LockRec *l = ToLock(lock)) FreeLock(l);
}

BPTR DupLock(BPTR lock) {
    // Lock 0 stands for the root of SYS: and has no record, so its duplicate is 0 again and not an
    // error.
    if (!lock) return 0;
    LockRec *l = ToLock(lock);
    if (!l) return SetErr(ERROR_INVALID_LOCK), 0;
    if (l->access == EXCLUSIVE_LOCK) return SetErr(ERROR_OBJECT_IN_USE), 0;
    LONG err = 0;
    LockRec *d = NewLock(l->host, SHARED_LOCK, err);
    if (!d) SetErr(err);
    return MKBADDR(d);
}

BPTR ParentDir(BPTR lock) {
    std::string host;
    if (!HostOfLock(lock, host)) return SetErr(ERROR_INVALID_LOCK), 0;
    bool root;
    {
        // The scope ends before SetErr, which must not run under the mutex.
        Guard g(S().m);
        root = IsVolumeRoot(host);
    }
    // A volume root has no parent. The error code 0 lets the caller tell this from a failure,
    // which also returns 0.
    if (root) return SetErr(0), 0;
    LONG err = 0;
    LockRec *p = NewLock(ParentOfHost(host), SHARED_LOCK, err);
    if (!p) SetErr(err);
    return MKBADDR(p);
}

// Swaps the process's directory lock and hands back the old one. Neither lock is checked or freed,
// so the caller remains responsible for both.
BPTR CurrentDir(BPTR lock) {
    struct Process *p = Me();
    if (!p) return 0;
    BPTR old = p->pr_CurrentDir;
    p->pr_CurrentDir = lock;
    return old;
}

// Fills the block for the object itself and, for a directory, takes the snapshot of names that
// ExNext walks. A new Examine restarts the listing.
BOOL Examine(BPTR lock, struct FileInfoBlock *fib) {
    if (!fib) return fail(ERROR_REQUIRED_ARG_MISSING);
    std::string host;
    if (!HostOfLock(lock, host)) return fail(ERROR_INVALID_LOCK);
    // Lock 0 can be examined, but it has no record to keep a snapshot in, so ExNext cannot follow.
    LockRec *l = lock ? ToLock(lock) : nullptr;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return fail(ErrFromErrno(errno));
    FillFib(host, st, fib);
    if (l) {
        l->entries.clear();
        l->next = 0;
        l->listed = false;
        if (S_ISDIR(st.st_mode)) {
            if (DIR *d = opendir(host.c_str())) {
                while (struct dirent *e = readdir(d))
                    if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) l->entries.emplace_back(e->d_name);
                closedir(d);
            }
            // readdir promises no order; sorting makes the listing repeatable.
            std::sort(l->entries.begin(), l->entries.end());
            l->listed = true;
        }
    }
    return true;
}

// Returns one snapshot entry per call. Files created since Examine do not show up. The end of the
// list and a lock that was never listed give the same ERROR_NO_MORE_ENTRIES.
BOOL ExNext(BPTR lock, struct FileInfoBlock *fib) {
    if (!fib) return fail(ERROR_REQUIRED_ARG_MISSING);
    LockRec *l = ToLock(lock);
    if (!l) return fail(ERROR_INVALID_LOCK);
    if (!l->listed) return fail(ERROR_NO_MORE_ENTRIES);
    while (l->next < l->entries.size()) {
        // The index moves on before the entry is examined, so a vanished file is skipped and not
        // tried again.
        std::string host = JoinHost(l->host, l->entries[l->next++]);
        struct stat st;
        // stat describes the target of a link. For a dangling link it fails, and lstat then keeps
        // the link itself in the listing.
        if (stat(host.c_str(), &st) != 0 && lstat(host.c_str(), &st) != 0) continue;   // gone meanwhile
        FillFib(host, st, fib);
        return true;
    }
    return fail(ERROR_NO_MORE_ENTRIES);
}

BOOL NameFromLock(BPTR lock, STRPTR buffer, LONG length) {
    std::string host, name;
    if (!HostOfLock(lock, host)) return fail(ERROR_INVALID_LOCK);
    {
        Guard g(S().m);
        name = PlatformNameOf(host);
    }
    if (!copyOut(name, buffer, length)) return fail(ERROR_LINE_TOO_LONG);
    return true;
}

LONG SameLock(BPTR lock1, BPTR lock2) {
    LockRec *a = ToLock(lock1), *b = ToLock(lock2);
    if (!a || !b) return LOCK_DIFFERENT;
    // Identity is compared by device and inode, so two paths to one object count as the same.
    if (a->dev == b->dev && a->ino == b->ino) return LOCK_SAME;
    // The volume pointers are compared under the mutex, as they refer to entries of the shared
    // table.
    Guard g(S().m);
    const Volume *va = VolumeOf(a->host), *vb = VolumeOf(b->host);
    return (va && va == vb) ? LOCK_SAME_VOLUME : LOCK_DIFFERENT;
}

BOOL rt_KeyOfLock(BPTR lock, struct FileKey *key) {
    if (!key) return fail(ERROR_REQUIRED_ARG_MISSING);
    // Cleared up front, so an invalid lock leaves a zero key and not old contents.
    key->fk_Device = 0;
    key->fk_Key = 0;
    Guard g(S().m);
    LockRec *l = ToLock(lock);
    if (!l) return fail(ERROR_INVALID_LOCK);
    key->fk_Device = UQUAD(l->dev);
    key->fk_Key = IPTR(l->ino);
    return true;
}

BOOL Info(BPTR lock, struct InfoData *id) {
    if (!id) return fail(ERROR_REQUIRED_ARG_MISSING);
    std::string host;
    if (!HostOfLock(lock, host)) return fail(ERROR_INVALID_LOCK);
    struct statvfs sv;
    if (statvfs(host.c_str(), &sv) != 0) return fail(ErrFromErrno(errno));
    // keep the block count within a LONG by taking larger blocks
    unsigned long long bsize = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
    unsigned long long blocks = sv.f_blocks, used = sv.f_blocks - sv.f_bfree;
    // Halving the count while doubling the block size keeps the product, apart from rounding.
    // 4294967296 blocks of 4096 bytes become 1073741824 blocks of 16384. The second condition
    // stops the block size itself from outgrowing a LONG.
    while (blocks > 0x7FFFFFFFULL && bsize < 0x40000000ULL) {
        blocks /= 2;
        used /= 2;
        bsize *= 2;
    }
    memset(id, 0, sizeof *id);
    id->id_DiskState = (sv.f_flag & ST_RDONLY) ? ID_WRITE_PROTECTED : ID_VALIDATED;
    id->id_NumBlocks = LONG(blocks);
    id->id_NumBlocksUsed = LONG(used);
    id->id_BytesPerBlock = LONG(bsize);
    id->id_DiskType = ID_DOS_DISK;
    id->id_InUse = 1;
    return true;
}

// Returns an exclusive lock on the new directory, which nobody else can lock until the caller
// releases it.
BPTR CreateDir(CONST_STRPTR name) {
    Resolved r;
    if (int err = Resolve(name, r)) return SetErr(err), 0;
    if (r.exists) return SetErr(ERROR_OBJECT_EXISTS), 0;
    if (mkdir(r.host.c_str(), 0777) != 0) return SetErr(ErrFromErrno(errno)), 0;
    InvalidateDir(r.parent);
    LONG err = 0;
    LockRec *l = NewLock(r.host, EXCLUSIVE_LOCK, err);
    if (!l) SetErr(err);
    return MKBADDR(l);
}

BOOL DeleteFile(CONST_STRPTR name) {
    Resolved r;
    // Links are not followed here, so deleting a link removes the link and leaves its target.
    if (int err = Resolve(name, r, 0, true)) return fail(err);
    if (!r.exists) return fail(ERROR_OBJECT_NOT_FOUND);
    if (r.isRoot) return fail(ERROR_OBJECT_WRONG_TYPE);
    // Claims are recorded for the target of a link, never for the link, so the check would say
    // nothing about the link itself.
    if (!S_ISLNK(r.st.st_mode) && InUse(r.st.st_dev, r.st.st_ino)) return fail(ERROR_OBJECT_IN_USE);
    int rc = S_ISDIR(r.st.st_mode) ? rmdir(r.host.c_str()) : unlink(r.host.c_str());
    // POSIX allows rmdir to report a non-empty directory with either of these two codes.
    if (rc != 0) return fail(errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIRECTORY_NOT_EMPTY : ErrFromErrno(errno));
    InvalidateDir(r.parent);
    return true;
}

BOOL Rename(CONST_STRPTR oldName, CONST_STRPTR newName) {
    Resolved from, to;
    if (int err = Resolve(oldName, from, 0, true)) return fail(err);
    if (!from.exists) return fail(ERROR_OBJECT_NOT_FOUND);
    if (from.isRoot) return fail(ERROR_OBJECT_WRONG_TYPE);
    if (int err = Resolve(newName, to, 0, true)) return fail(err);
    if (to.exists) {
        // only a change of case of the same object is allowed onto an existing name
        if (to.st.st_dev != from.st.st_dev || to.st.st_ino != from.st.st_ino) return fail(ERROR_OBJECT_EXISTS);
        ParsedPath pp;
        ParsePath(newName, pp);
        if (pp.steps.empty() || pp.steps.back().parent) return fail(ERROR_OBJECT_EXISTS);
        // Resolve matched the existing object, so the leaf is rebuilt from the spelling asked for.
        // Otherwise a change from "Readme" to "README" could end up comparing equal and do
        // nothing.
        to.leaf = Latin1ToHost(pp.steps.back().name);
        to.host = JoinHost(to.parent, to.leaf);
        if (to.host == from.host) return true;
    }
    if (to.leaf.empty()) return fail(ERROR_OBJECT_EXISTS);
    if (FaultHits(RT_FAULT_RENAME)) return fail(ERROR_WRITE_PROTECTED);
    // RENAME_NOREPLACE makes the host refuse an existing target in the same step as the rename. A
    // change of case passes 0, because there the target may be the very object being renamed.
    int rc = renameat2(AT_FDCWD, from.host.c_str(), AT_FDCWD, to.host.c_str(), to.exists ? 0 : RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS) && !to.exists) {
        // a file system without RENAME_NOREPLACE: check, then rename
        struct stat st;
        if (lstat(to.host.c_str(), &st) == 0) return fail(ERROR_OBJECT_EXISTS);
        rc = rename(from.host.c_str(), to.host.c_str());
    }
    if (rc != 0) {
        if (errno == EEXIST || errno == ENOTEMPTY) return fail(ERROR_OBJECT_EXISTS);
        if (errno == EXDEV) return fail(ERROR_RENAME_ACROSS_DEVICES);
        return fail(ErrFromErrno(errno));
    }
    InvalidateDir(from.parent);
    InvalidateDir(to.parent);
    Guard g(S().m);
    // Open files and locks keep working under the new path, including those inside a renamed
    // directory.
    RenameHosts(from.host, to.host);
    return true;
}

BOOL SetProtection(CONST_STRPTR name, ULONG protect) {
    Resolved r;
    if (int err = Resolve(name, r)) return fail(err);
    if (!r.exists) return fail(ERROR_OBJECT_NOT_FOUND);
    // Only the owner bits are rebuilt; group, other and special bits stay. Mode 0644 with
    // FIBF_WRITE set becomes 0044, then gains read and execute and ends as 0544.
    mode_t mode = r.st.st_mode & 07777 & ~mode_t(0700);
    if (!(protect & FIBF_READ)) mode |= S_IRUSR;
    if (!(protect & FIBF_WRITE)) mode |= S_IWUSR;
    if (!(protect & FIBF_EXECUTE) || S_ISDIR(r.st.st_mode)) mode |= S_IXUSR;   // a directory stays searchable
    if (chmod(r.host.c_str(), mode) != 0) return fail(ErrFromErrno(errno));
    return true;
}

BOOL SetFileDate(CONST_STRPTR name, const struct DateStamp *date) {
    if (!date) return fail(ERROR_REQUIRED_ARG_MISSING);
    Resolved r;
    if (int err = Resolve(name, r)) return fail(err);
    if (!r.exists) return fail(ERROR_OBJECT_NOT_FOUND);
    struct timespec ts[2];
    ts[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time unchanged and makes the kernel ignore tv_sec; only the
    // modification time in ts[1] is set.
    ts[0].tv_nsec = UTIME_OMIT;
    if (!HostFromDate(*date, ts[1])) return fail(ERROR_BAD_NUMBER);
    if (utimensat(AT_FDCWD, r.host.c_str(), ts, 0) != 0) return fail(ErrFromErrno(errno));
    return true;
}

BOOL SetComment(CONST_STRPTR name, CONST_STRPTR comment) {
    size_t len = comment ? strlen(comment) : 0;
    if (len > 79) return fail(ERROR_COMMENT_TOO_BIG);
    Resolved r;
    if (int err = Resolve(name, r)) return fail(err);
    if (!r.exists) return fail(ERROR_OBJECT_NOT_FOUND);
    // An empty or null comment removes the attribute. Otherwise it is created or replaced, stored
    // without a terminator.
    int rc = len ? setxattr(r.host.c_str(), kCommentAttr, comment, len, 0)
                 : removexattr(r.host.c_str(), kCommentAttr);
    // Removing a comment that was never set gives ENODATA, which counts as success.
    if (rc != 0 && !(len == 0 && errno == ENODATA))
        return fail(errno == ENOTSUP ? ERROR_ACTION_NOT_KNOWN : ErrFromErrno(errno));
    return true;
}

// ---- assigns ----

BOOL AssignLock(CONST_STRPTR name, BPTR lock) {
    if (!name || !*name) return fail(ERROR_REQUIRED_ARG_MISSING);
    std::string n = name;
    // The name may be given with or without its colon; one trailing colon is taken off.
    if (n.back() == ':') n.pop_back();
    // Without a lock, an empty directory list is passed on in place of a directory.
    if (!lock) return SetAssignDirs(n, {}, false) ? true : fail(ERROR_OBJECT_WRONG_TYPE);
    LockRec *l = ToLock(lock);
    if (!l) return fail(ERROR_INVALID_LOCK);
    // On failure the lock still belongs to the caller, who has to release it; only success hands
    // it over.
    if (!SetAssignDirs(n, {l->host}, false)) return fail(ERROR_OBJECT_WRONG_TYPE);
    FreeLock(l);   // the assign took the lock over
    return true;
}

BOOL AssignPath(CONST_STRPTR name, CONST_STRPTR path) {
    if (!name || !*name || !path) return fail(ERROR_REQUIRED_ARG_MISSING);
    std::string n = name;
    if (n.back() == ':') n.pop_back();
    ParsedPath pp;
    // Only the syntax is checked now. The target may be missing at this point, since the path is
    // resolved on use.
    if (int err = ParsePath(path, pp)) return fail(err);
    return SetAssignDeferred(n, path) ? true : fail(ERROR_OBJECT_WRONG_TYPE);
}

BOOL AssignAdd(CONST_STRPTR name, BPTR lock) {
    if (!name || !*name) return fail(ERROR_REQUIRED_ARG_MISSING);
    std::string n = name;
    if (n.back() == ':') n.pop_back();
    LockRec *l = ToLock(lock);
    if (!l) return fail(ERROR_INVALID_LOCK);
    // The lock passes to the assign only on success, as in AssignLock.
    if (!SetAssignDirs(n, {l->host}, true)) return fail(ERROR_OBJECT_NOT_FOUND);
    FreeLock(l);
    return true;
}

// ---- the layer's own calls (the replace is in replace.cpp) ----

BOOL rt_HostPath(CONST_STRPTR name, char *buffer, LONG length) {
    Resolved r;
    // r.exists is not tested, so a path whose last component is missing still yields the host path
    // where it would be made.
    if (int err = Resolve(name, r)) return fail(err);
    return copyOut(r.host, buffer, length) ? true : fail(ERROR_LINE_TOO_LONG);
}

BOOL rt_HostPathFromLock(BPTR lock, char *buffer, LONG length) {
    std::string host;
    if (!HostOfLock(lock, host)) return fail(ERROR_INVALID_LOCK);
    return copyOut(host, buffer, length) ? true : fail(ERROR_LINE_TOO_LONG);
}

BOOL rt_RuntimeDir(char *buffer, LONG length) {
    std::string dir;
    {
        // Copied under the mutex and used after it, because fail calls SetErr.
        Guard g(S().m);
        dir = S().runtimeDir;
    }
    if (dir.empty()) return fail(ERROR_OBJECT_NOT_FOUND);
    return copyOut(dir, buffer, length) ? true : fail(ERROR_LINE_TOO_LONG);
}

BOOL rt_PlatformPath(const char *hostPath, STRPTR buffer, LONG length) {
    if (!hostPath || !*hostPath) return fail(ERROR_REQUIRED_ARG_MISSING);
    // Volume roots and stored paths are canonical, so the given path is brought to the same form
    // before it is matched against them.
    std::string canon = CanonicalHost(hostPath);
    std::string name;
    {
        Guard g(S().m);
        name = PlatformNameOf(canon);
    }
    if (name.empty()) return fail(ERROR_OBJECT_NOT_FOUND);
    return copyOut(name, buffer, length) ? true : fail(ERROR_LINE_TOO_LONG);
}

} // extern "C"
