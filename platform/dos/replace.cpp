// The layer's one replace: how a save puts its new file where the old one was, keeping what made the old one
// the user's (its mode, its owner where the host allows, the links that lead to it), and the resolver that tells
// a writer where that file really lies so its temporary can be made beside it.
#include "dos/internal.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rt::dos {

namespace {

std::atomic<unsigned> g_copies{0};

bool fail(LONG code) {
    SetErr(code);
    return false;
}

bool copyOut(const std::string &s, STRPTR buffer, LONG length) {
    if (!buffer || length <= 0 || s.size() >= size_t(length)) return false;
    memcpy(buffer, s.c_str(), s.size() + 1);
    return true;
}

// A link the host itself would not follow for us: one in a sticky directory anyone may write to (a shared
// temporary drawer), owned neither by us nor by the directory's owner, may lead a save into someone else's file.
bool untrusted(const std::string &link, const struct stat &st) {
    struct stat dir;
    if (stat(ParentOfHost(link).c_str(), &dir) != 0) return true;
    return (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) && st.st_uid != geteuid() && st.st_uid != dir.st_uid;
}

// The file a write to `host` lands in: `host` itself, or through every symbolic link its last component is (a
// link's relative text counts from the link's directory). A dangling link names a file that does not exist yet.
// 0, ERROR_TOO_MANY_LEVELS when the links loop, ERROR_IS_SOFT_LINK for a link not to be followed.
LONG followLinks(const std::string &host, std::string &out) {
    std::string p = host;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = hops ? CanonicalHost(p) : p;
            return 0;
        }
        if (untrusted(p, st)) return ERROR_IS_SOFT_LINK;
        char text[PATH_MAX];
        const ssize_t n = readlink(p.c_str(), text, sizeof text);
        if (n <= 0 || size_t(n) >= sizeof text) return ERROR_TOO_MANY_LEVELS;
        const std::string to(text, size_t(n));
        p = to[0] == '/' ? to : JoinHost(ParentOfHost(p), to);
    }
    return ERROR_TOO_MANY_LEVELS;
}

bool writeAll(int fd, const char *data, size_t size) {
    while (size) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Everything from `in` (from its start) over `out` (from its start), which ends where the bytes do. The
// fault hook's rename count fails it after the bytes are written and before the end is set, as a disk that
// fills up half way would.
bool copyOver(int in, int out, bool faultable) {
    if (lseek(in, 0, SEEK_SET) != 0 || lseek(out, 0, SEEK_SET) != 0) return false;
    char buffer[65536];
    off_t total = 0;
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!writeAll(out, buffer, size_t(n))) return false;
        total += n;
    }
    if (faultable && FaultHits(RT_FAULT_RENAME)) {
        errno = EROFS;
        return false;
    }
    return ftruncate(out, total) == 0;
}

// The new file's owner and mode from the old file's: the owner where the host lets it be given (else the group
// alone), then the mode; the set-id bits only with the owner kept.
bool keepOwnerAndMode(int fd, const struct stat &old) {
    struct stat now;
    if (fstat(fd, &now) != 0) return false;
    bool owner = now.st_uid == old.st_uid;
    if (!owner || now.st_gid != old.st_gid) {
        if (fchown(fd, old.st_uid, old.st_gid) == 0) owner = true;
        else if (fchown(fd, uid_t(-1), old.st_gid) != 0) {
            // neither: the file stays ours, with the mode below
        }
    }
    mode_t mode = old.st_mode & 07777;
    if (!owner) mode &= ~mode_t(S_ISUID | S_ISGID);
    return fchmod(fd, mode) == 0;
}

// A copy of the regular file `src` (as `st` describes it) in the directory of `near`, named ",<leaf of near>.
// <process>-r<counter>", with src's owner and mode. The fault hook counts it as the new file it is, its bytes
// as one write and its end as one close.
bool copyBeside(const std::string &src, const struct stat &st, const std::string &near, bool durable,
                std::string &made, LONG &err) {
    made = JoinHost(ParentOfHost(near), "," + BaseOfHost(near) + "." + std::to_string(rt_ProcessNumber()) + "-r" +
                                            std::to_string(++g_copies));
    if (FaultHits(RT_FAULT_OPEN)) {
        err = ERROR_DISK_WRITE_PROTECTED;
        return false;
    }
    const int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        err = ErrFromErrno(errno);
        return false;
    }
    const int out = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        err = ErrFromErrno(errno);
        close(in);
        return false;
    }
    bool ok = !FaultHits(RT_FAULT_WRITE);
    if (!ok) err = ERROR_DISK_FULL;
    if (ok && !(copyOver(in, out, false) && keepOwnerAndMode(out, st) && (!durable || fsync(out) == 0))) {
        ok = false;
        err = ErrFromErrno(errno);
    }
    close(in);
    if (ok && FaultHits(RT_FAULT_CLOSE)) {
        ok = false;
        err = ERROR_DISK_FULL;
    }
    if (close(out) != 0 && ok) {
        ok = false;
        err = ErrFromErrno(errno);
    }
    if (!ok) unlink(made.c_str());
    InvalidateDir(ParentOfHost(made));
    return ok;
}

void syncDir(const std::string &dir) {
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}

// `from` renamed over `to` (the fault hook's rename count first), the caches and the names of open locks and
// files following.
bool renameOver(const std::string &from, const std::string &to, bool durable, LONG &err) {
    if (FaultHits(RT_FAULT_RENAME)) {
        err = ERROR_WRITE_PROTECTED;
        return false;
    }
    if (rename(from.c_str(), to.c_str()) != 0) {
        err = errno == EXDEV ? ERROR_RENAME_ACROSS_DEVICES : ErrFromErrno(errno);
        return false;
    }
    InvalidateDir(ParentOfHost(from));
    InvalidateDir(ParentOfHost(to));
    if (durable) syncDir(ParentOfHost(to));
    Guard g(S().m);
    RenameHosts(from, to);
    return true;
}

// The old file `real` (a regular file, `st`) kept as `backup` (through its links): a copy beside it, renamed
// over an older one.
bool keepBackup(const std::string &real, const struct stat &st, const std::string &backup, bool durable,
                std::string &bakReal, LONG &err) {
    if ((err = followLinks(backup, bakReal)) != 0) return false;
    struct stat bst;
    if (lstat(bakReal.c_str(), &bst) == 0 && S_ISDIR(bst.st_mode)) {
        err = ERROR_OBJECT_WRONG_TYPE;
        return false;
    }
    std::string copy;
    if (!copyBeside(real, st, bakReal, durable, copy, err)) return false;
    if (renameOver(copy, bakReal, durable, err)) return true;
    unlink(copy.c_str());
    return false;
}

// A file of several hard links is written where it is, so every name keeps seeing it: its old bytes are in
// `keep` first; any failure writes them back (`lost`: they could not be, and `keep` is the only copy left).
bool writeInPlace(const std::string &temp, const std::string &real, const struct stat &st, const std::string &keep,
                  bool durable, LONG &err, bool &lost) {
    if (!Acquire(st.st_dev, st.st_ino, true)) {
        err = ERROR_OBJECT_IN_USE;
        return false;
    }
    const int in = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : open(real.c_str(), O_WRONLY | O_CLOEXEC);
    bool ok = out >= 0 && copyOver(in, out, true) && (!durable || fsync(out) == 0);
    if (!ok) err = errno == EROFS ? ERROR_WRITE_PROTECTED : ErrFromErrno(errno);
    if (!ok && out >= 0) {
        const int old = open(keep.c_str(), O_RDONLY | O_CLOEXEC);
        const bool back = old >= 0 && copyOver(old, out, false) && (!durable || fsync(out) == 0);
        if (old >= 0) close(old);
        lost = !back;
        if (lost) rt_Debug("dos: %s could not be written back; its old bytes are in %s\n", real.c_str(), keep.c_str());
    }
    if (in >= 0) close(in);
    if (out >= 0 && close(out) != 0 && ok) {
        ok = false;
        err = ErrFromErrno(errno);
    }
    Release(st.st_dev, st.st_ino, true);
    return ok;
}

bool replaceHost(const std::string &temp, const std::string &target, const std::string *backup, bool durable) {
    struct stat ts;
    if (lstat(temp.c_str(), &ts) != 0 || !S_ISREG(ts.st_mode)) return fail(ERROR_OBJECT_NOT_FOUND);
    std::string real;
    if (LONG err = followLinks(target, real)) return fail(err);
    struct stat st;
    const bool exists = lstat(real.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return fail(ERROR_OBJECT_WRONG_TYPE);
    const bool regular = exists && S_ISREG(st.st_mode);
    LONG err = 0;
    std::string bak;
    if (backup && regular && !keepBackup(real, st, *backup, durable, bak, err)) return fail(err);

    if (regular && st.st_nlink > 1) {
        std::string keep = bak;
        if (keep.empty() && !copyBeside(real, st, real, durable, keep, err)) return fail(err);
        bool lost = false;
        const bool ok = writeInPlace(temp, real, st, keep, durable, err, lost);
        if (bak.empty() && !lost) unlink(keep.c_str());
        if (ok) unlink(temp.c_str());
        InvalidateDir(ParentOfHost(temp));
        InvalidateDir(ParentOfHost(keep));
        return ok ? true : fail(err);
    }

    const int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(ErrFromErrno(errno));
    bool ok = (!regular || keepOwnerAndMode(fd, st)) && (!durable || fsync(fd) == 0);
    if (!ok) err = ErrFromErrno(errno);
    close(fd);
    if (ok) ok = renameOver(temp, real, durable, err);
    return ok ? true : fail(err);
}

bool hostOf(CONST_STRPTR name, std::string &host) {
    Resolved r;
    if (int err = Resolve(name, r, 0, true)) return fail(err);
    host = r.host;
    return true;
}

BOOL replaceNamed(CONST_STRPTR temporary, CONST_STRPTR target, CONST_STRPTR backup, bool durable) {
    std::string tmp, dst, bak;
    if (!hostOf(temporary, tmp) || !hostOf(target, dst) || (backup && !hostOf(backup, bak))) return false;
    return replaceHost(tmp, dst, backup ? &bak : nullptr, durable);
}

} // namespace

} // namespace rt::dos

using namespace rt::dos;

extern "C" {

BOOL rt_ReplaceFile(CONST_STRPTR temporary, CONST_STRPTR target) {
    return replaceNamed(temporary, target, nullptr, true);
}

BOOL rt_ReplaceFileUnsynced(CONST_STRPTR temporary, CONST_STRPTR target) {
    return replaceNamed(temporary, target, nullptr, false);
}

BOOL rt_ReplaceFileBackup(CONST_STRPTR temporary, CONST_STRPTR target, CONST_STRPTR backup) {
    if (!backup) return fail(ERROR_REQUIRED_ARG_MISSING);
    return replaceNamed(temporary, target, backup, true);
}

BOOL rt_ReplaceHostFile(const char *temporary, const char *target) {
    if (!temporary || !target || !*temporary || !*target) return fail(ERROR_REQUIRED_ARG_MISSING);
    return replaceHost(temporary, target, nullptr, true);
}

BOOL rt_BackupFile(CONST_STRPTR name, CONST_STRPTR backup) {
    std::string host, bak, real, bakReal;
    if (!hostOf(name, host) || !hostOf(backup, bak)) return false;
    if (LONG err = followLinks(host, real)) return fail(err);
    struct stat st;
    if (lstat(real.c_str(), &st) != 0) return errno == ENOENT ? true : fail(ErrFromErrno(errno));   // nothing to keep
    if (!S_ISREG(st.st_mode)) return fail(ERROR_OBJECT_WRONG_TYPE);
    LONG err = 0;
    return keepBackup(real, st, bak, true, bakReal, err) ? true : fail(err);
}

BOOL rt_ResolveTarget(CONST_STRPTR name, STRPTR buffer, LONG length) {
    if (!name) return fail(ERROR_REQUIRED_ARG_MISSING);
    std::string out = name;
    Resolved r;
    std::string real;
    if (Resolve(name, r, 0, true) == 0 && r.exists && S_ISLNK(r.st.st_mode) && followLinks(r.host, real) == 0) {
        Guard g(S().m);
        std::string platform = PlatformNameOf(real);
        if (!platform.empty()) out = platform;
    }
    return copyOut(out, buffer, length) ? true : fail(ERROR_LINE_TOO_LONG);
}

} // extern "C"
