// Resolving platform paths onto host paths: the walk over the steps and the case-insensitive lookup
// with its per-directory cache.
#include "dos/internal.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace rt::dos {

namespace {

// Turns a platform path into a host path with its stat data. Resolve parses the path, picks one or
// more base directories and lets walk follow the steps from each; walk asks LookupName for the
// host spelling of every named step. LookupName tries the exact spelling first and falls back to a
// folded search of a cached directory listing. The cache and the volume and lock records are read
// under S().m, which is taken for short stretches and not held across a whole walk.
struct DirCache {
    struct timespec mtime {};
    std::chrono::steady_clock::time_point fetched;
    std::vector<std::pair<std::string, std::string>> names;   // folded platform name, host name (sorted by host)
};

std::map<std::string, DirCache> g_cache;   // guarded by S().m
constexpr size_t kMaxCachedDirs = 256;

bool sameTime(const struct timespec &a, const struct timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Runs with S().m held by LookupName. When the directory cannot be opened, c is left as it was and
// the caller stores nothing.
bool scanDir(const std::string &dir, DirCache &c) {
    DIR *d = opendir(dir.c_str());
    if (!d) return false;
    std::vector<std::string> hosts;
    while (struct dirent *e = readdir(d))
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) hosts.emplace_back(e->d_name);
    closedir(d);
    // Several host names can fold alike and readdir promises no order, so sorting makes the choice
    // stable: of "README" and "Readme" the former wins, as 'E' sorts before 'e'.
    std::sort(hosts.begin(), hosts.end());
    c.names.clear();
    for (auto &h : hosts) c.names.emplace_back(FoldName(HostToLatin1(h)), h);
    return true;
}

} // namespace

std::string JoinHost(const std::string &dir, const std::string &name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string ParentOfHost(const std::string &host) {
    size_t slash = host.find_last_of('/');
    // The root is its own parent, and "/a" also gives "/" where substr would give an empty string.
    if (slash == std::string::npos || slash == 0) return "/";
    return host.substr(0, slash);
}

std::string BaseOfHost(const std::string &host) {
    size_t slash = host.find_last_of('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

// Makes the path absolute and drops empty, "." and ".." parts before any link is resolved. Returns
// an empty string when the current directory cannot be read.
std::string CanonicalHost(const std::string &host) {
    std::string abs = host;
    if (abs.empty() || abs[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return {};
        abs = std::string(cwd) + "/" + abs;
    }
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < abs.size()) {
        size_t j = abs.find('/', i);
        if (j == std::string::npos) j = abs.size();
        std::string p = abs.substr(i, j - i);
        i = j + 1;
        if (p.empty() || p == ".") continue;
        if (p == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(p);
    }
    // the longest prefix that exists goes through realpath (links resolved), the rest stays as written
    for (size_t n = parts.size() + 1; n-- > 0;) {
        // n counts the leading parts in the prefix, from all of them down to none, which is "/".
        // If /tmp/x exists but /tmp/x/new does not, realpath succeeds on /tmp/x and "new" is
        // appended.
        std::string prefix = "/";
        for (size_t k = 0; k < n; ++k) prefix = JoinHost(prefix, parts[k]);
        char *real = realpath(prefix.c_str(), nullptr);
        if (!real) continue;
        std::string out = real;
        free(real);
        for (size_t k = n; k < parts.size(); ++k) out = JoinHost(out, parts[k]);
        return out;
    }
    return abs;
}

// dir must be spelled as it was given to LookupName, since the string itself is the key.
void InvalidateDir(const std::string &dir) {
    Guard g(S().m);
    g_cache.erase(dir);
}

void ClearNameCache() {
    Guard g(S().m);
    g_cache.clear();
}

bool LookupName(const std::string &dir, const std::string &latin1, std::string &hostName) {
    std::string exact = Latin1ToHost(latin1);
    struct stat st;
    // lstat lets a dangling link count as a found name, and an exact match skips both the lock and
    // the cache.
    if (lstat(JoinHost(dir, exact).c_str(), &st) == 0) {
        hostName = exact;
        return true;
    }
    // The time is read before the scan, so a change made during the scan leaves an older time in
    // the entry and the next lookup can notice it.
    if (stat(dir.c_str(), &st) != 0) return false;
    std::string want = FoldName(latin1);
    Guard g(S().m);
    auto now = std::chrono::steady_clock::now();
    auto it = g_cache.find(dir);
    // The age limit forces a new scan after a second even when the modification time looks
    // unchanged.
    if (it == g_cache.end() || !sameTime(it->second.mtime, st.st_mtim) ||
        now - it->second.fetched > std::chrono::seconds(1)) {
        // A full cache is emptied as a whole, which invalidates it; the insertion below sets it
        // again before use.
        if (g_cache.size() >= kMaxCachedDirs) g_cache.clear();
        DirCache c;
        if (!scanDir(dir, c)) return false;
        c.mtime = st.st_mtim;
        c.fetched = now;
        it = g_cache.insert_or_assign(dir, std::move(c)).first;
    }
    for (auto &[folded, host] : it->second.names)
        if (folded == want) {
            hostName = host;
            return true;
        }
    return false;
}

std::string SysRootHost() {
    Guard g(S().m);
    for (auto &v : S().volumes)
        if (v.name == "SYS") return v.root;
    return {};   // no SYS: (or not booted): names relative to nothing resolve to nothing
}

std::string CurrentDirHost() {
    struct Process *p = Me();
    BPTR cd = p ? p->pr_CurrentDir : 0;
    {
        // This scope ends before SysRootHost is called, because that function takes the same
        // mutex.
        Guard g(S().m);
        if (LockRec *l = cd ? ToLock(cd) : nullptr) return l->host;
    }
    return SysRootHost();
}

// A zero lock stands for the SYS root and succeeds even if that root is empty. An unknown lock
// fails and leaves host untouched.
bool HostOfLock(BPTR lock, std::string &host) {
    if (!lock) {
        host = SysRootHost();
        return true;
    }
    Guard g(S().m);
    LockRec *l = ToLock(lock);
    if (!l) return false;
    host = l->host;
    return true;
}

namespace {

// Returns 0 in two cases: the object was found, or only its last name is missing. In the second
// case exists is false, and parent and leaf tell a caller where it would go.
int walk(const std::string &base, const std::vector<PathStep> &steps, Resolved &out, bool noFollow) {
    std::string cur = base;
    for (size_t k = 0; k < steps.size(); ++k) {
        const PathStep &step = steps[k];
        bool last = k + 1 == steps.size();
        if (step.parent) {
            bool root;
            {
                Guard g(S().m);
                root = IsVolumeRoot(cur);
            }
            // A parent step may not climb out of a volume, so it fails at the root before
            // ParentOfHost is applied.
            if (root) return ERROR_OBJECT_NOT_FOUND;
            cur = ParentOfHost(cur);
            continue;
        }
        std::string name;
        if (!LookupName(cur, step.name, name)) {
            if (!last) return ERROR_OBJECT_NOT_FOUND;
            out.parent = cur;
            out.leaf = Latin1ToHost(step.name);
            out.host = JoinHost(cur, out.leaf);
            out.exists = false;
            return 0;
        }
        std::string next = JoinHost(cur, name);
        struct stat st;
        if (lstat(next.c_str(), &st) != 0) return ERROR_OBJECT_NOT_FOUND;
        // noFollow spares only a link in the last step; links on the way are resolved so that the
        // walk goes on from the real directory.
        if (S_ISLNK(st.st_mode) && !(last && noFollow)) {
            char *real = realpath(next.c_str(), nullptr);
            if (!real) return ERROR_OBJECT_NOT_FOUND;
            next = real;
            free(real);
        }
        if (!last && (stat(next.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) return ERROR_OBJECT_WRONG_TYPE;
        cur = next;
    }
    out.host = cur;
    int rc = noFollow ? lstat(cur.c_str(), &out.st) : stat(cur.c_str(), &out.st);
    if (rc != 0) return ERROR_OBJECT_NOT_FOUND;
    out.exists = true;
    {
        Guard g(S().m);
        out.isRoot = IsVolumeRoot(cur);
    }
    out.parent = out.isRoot ? std::string() : ParentOfHost(cur);
    out.leaf = out.isRoot ? std::string() : BaseOfHost(cur);
    return 0;
}

} // namespace

int Resolve(CONST_STRPTR path, Resolved &out, int depth, bool noFollow) {
    out = Resolved{};
    if (!path) return ERROR_REQUIRED_ARG_MISSING;
    if (!S().booted) return ERROR_DEVICE_NOT_MOUNTED;   // nothing is mounted before boot or after shutdown
    ParsedPath pp;
    if (int err = ParsePath(path, pp)) return err;
    std::vector<std::string> bases;
    switch (pp.start) {
    case ParsedPath::Relative:
        bases.push_back(CurrentDirHost());
        break;
    case ParsedPath::RootOfCurrent: {
        std::string cd = CurrentDirHost();
        // v points into shared volume data, so its root is copied while the guard is held.
        Guard g(S().m);
        const Volume *v = VolumeOf(cd);
        bases.push_back(v ? v->root : std::string());
        break;
    }
    case ParsedPath::Volume:
        if (int err = BasesOf(pp.volume, bases, depth)) return err;
        break;
    }
    // JoinHost would turn an empty base and "a" into "/a", at the top of the host tree, so one
    // empty base fails the whole call.
    for (auto &b : bases)
        if (b.empty()) return ERROR_NO_DEFAULT_DIR;
    int firstErr = ERROR_OBJECT_NOT_FOUND;
    bool haveMissing = false;
    Resolved missing;
    for (size_t i = 0; i < bases.size(); ++i) {
        Resolved r;
        int err = walk(bases[i], pp.steps, r, noFollow);
        // An existing object in a later base beats a missing one in an earlier base. With bases A
        // and B, a name found only in B gives B's path, and a name in neither gives the path in A.
        if (err == 0 && r.exists) {
            out = std::move(r);
            return 0;
        }
        if (err == 0 && !haveMissing) {
            missing = std::move(r);
            haveMissing = true;
        } else if (err && i == 0) {
            // Only the first base's error is kept, and it is reported only if no base gave a
            // usable result.
            firstErr = err;
        }
    }
    if (haveMissing) {
        out = std::move(missing);
        return 0;
    }
    return firstErr;
}

} // namespace rt::dos
