// Volumes and assigns, the per-user runtime directory, the main process's directory, command path and
// console streams, and the conversion of host paths on the command line.
#include "dos/internal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <limits.h>
#include <pwd.h>
#include <unistd.h>

namespace rt::dos {

namespace {

// A variable that is set but empty counts as unset, so XDG_CONFIG_HOME="" still gives the
// fallback.
std::string envOr(const char *name, const std::string &fallback) {
    const char *v = getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

// stat follows links, so a link to a directory counts as one here, unlike in checkPrivateDir.
bool isDir(const std::string &p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p inside a directory the runtime may write to
bool makeDirs(const std::string &path, mode_t mode) {
    if (path.empty()) return false;
    if (isDir(path)) return true;
    // Parents are made first: for "/a/b/c" the calls go down to the deepest directory that exists
    // and create the rest on the way back.
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeDirs(path.substr(0, slash), mode)) return false;
    // EEXIST counts as success because another process may create the directory between the check
    // above and this call.
    return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

// The per-user directory must be ours alone: a real directory, owned by us, mode 0700.
bool checkPrivateDir(const std::string &dir) {
    struct stat st;
    // lstat looks at the entry itself, so a link is refused even when its target would pass every
    // check.
    if (lstat(dir.c_str(), &st) != 0) return false;
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid != geteuid()) return false;
    return (st.st_mode & 0777) == 0700;
}

// An empty result means there is no usable directory; BootVolumes then leaves out RAM Disk:, ENV:,
// T: and CLIPS: and boots without them.
std::string findRuntimeDir() {
    const char *xdg = getenv("XDG_RUNTIME_DIR");
    std::string dir;
    if (xdg && *xdg && isDir(xdg)) {
        dir = std::string(xdg) + "/scribora";
    } else {
        std::string tmp = envOr("TMPDIR", "/tmp");
        dir = tmp + "/scribora-" + std::to_string(geteuid());
    }
    // An existing entry is no error at this point. Its kind, owner and mode are checked further
    // down.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        rt_Debug("dos: cannot create the runtime directory %s\n", dir.c_str());
        return {};
    }
    // inside XDG_RUNTIME_DIR (private to the user already) a loose mode of our own directory is mended;
    // in a shared temporary directory it is refused below
    struct stat st;
    if (xdg && *xdg && lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 0777) != 0700)
        chmod(dir.c_str(), 0700);
    if (!checkPrivateDir(dir)) {
        rt_Debug("dos: the runtime directory %s is not private to this user; not used\n", dir.c_str());
        return {};
    }
    return CanonicalHost(dir);
}

// HOME comes first, then the entry in the user database, and "/" when neither gives a directory.
std::string homeDir() {
    const char *h = getenv("HOME");
    if (h && *h) return h;
    struct passwd *pw = getpwuid(geteuid());
    return pw && pw->pw_dir ? pw->pw_dir : "/";
}

// Tests, fuzz targets and benchmarks of the build tree run with the build's PROGDIR.
bool isTestExecutable(const std::string &exe) {
    std::string base = BaseOfHost(exe);
    return base.rfind("test_", 0) == 0 || base.rfind("fuzz_", 0) == 0 || base.rfind("bench_", 0) == 0;
}

std::string executableDir() {
    char buf[PATH_MAX];
    // readlink writes no terminator, so one byte is kept back for the zero stored at buf[n].
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = 0;
    std::string exe(buf);
    if (isTestExecutable(exe)) return SB_DEFAULT_PROGDIR;
    return ParentOfHost(exe);
}

void addVolume(const std::string &name, const std::string &dir) {
    // A missing directory means the volume does not exist; the caller is not told. The root is
    // stored in canonical form because VolumeOf compares it as a plain string prefix.
    if (!isDir(dir)) return;
    S().volumes.push_back({name, CanonicalHost(dir)});
}

// Takes no guard itself; BasesOf, SetAssignDirs and SetAssignDeferred hold it around the call. The
// pointer leads into the vector and is good only until an assign is added or removed.
Assign *findAssign(const std::string &name) {
    for (auto &a : S().assigns)
        if (SameNameNoCase(a.name, name)) return &a;
    return nullptr;
}

void setAssign(const std::string &name, const std::vector<std::string> &dirs) {
    std::vector<std::string> canon;
    for (auto &d : dirs)
        if (isDir(d)) canon.push_back(CanonicalHost(d));
    // Directories that do not exist are dropped one by one. If none is left, an assign that
    // already has this name keeps its old directories.
    if (canon.empty()) return;
    if (Assign *a = findAssign(name)) {
        a->dirs = canon;
        // BasesOf looks at the deferred path before the directories, so an old one has to go or
        // the new list would not be used.
        a->deferred.clear();
    } else {
        S().assigns.push_back({name, canon, {}});
    }
}

// Copies what ENVARC: holds and ENV: lacks (an instance already running keeps its own values).
void seedEnv(const std::string &from, const std::string &to, int depth) {
    // Counting starts at 0, so the top directory and eight levels below it are copied.
    if (depth > 8) return;
    DIR *d = opendir(from.c_str());
    if (!d) return;
    while (struct dirent *e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        std::string src = from + "/" + e->d_name, dst = to + "/" + e->d_name;
        struct stat st;
        // With lstat a link is neither a directory nor a regular file here, so links are not
        // followed and not copied.
        if (lstat(src.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // A directory that exists already is still entered, to add the files it lacks.
            if (mkdir(dst.c_str(), 0700) == 0 || errno == EEXIST) seedEnv(src, dst, depth + 1);
        } else if (S_ISREG(st.st_mode) && access(dst.c_str(), F_OK) != 0) {
            std::ifstream in(src, std::ios::binary);
            std::ofstream out(dst, std::ios::binary);
            out << in.rdbuf();
        }
    }
    closedir(d);
}

// Only the user's own home is expanded: "~/docs" keeps its slash and becomes home + "/docs", while
// "~name" stays as it is.
std::string expandTilde(const std::string &s) {
    if (s == "~") return homeDir();
    if (s.rfind("~/", 0) == 0) return homeDir() + s.substr(1);
    return s;
}

// "Name=hostdir" pairs (user assigns); relative host directories are ignored
void addUserAssigns(const std::string &text, char separator) {
    size_t i = 0;
    // The bound includes the end of the text, so a last item without a separator is read too.
    // After it, i is one past the size and the loop ends; an empty item has no "=" and is skipped.
    while (i <= text.size()) {
        size_t j = text.find(separator, i);
        if (j == std::string::npos) j = text.size();
        std::string item = text.substr(i, j - i);
        i = j + 1;
        while (!item.empty() && (item.back() == '\r' || item.back() == ' ' || item.back() == '\t')) item.pop_back();
        size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        std::string name = item.substr(0, eq);
        // "Work:=/data" is taken like "Work=/data". A colon or slash elsewhere in the name is
        // refused below, since such a name could not stand before the colon of a path.
        if (!name.empty() && name.back() == ':') name.pop_back();
        std::string dir = expandTilde(item.substr(eq + 1));
        if (name.empty() || name.find_first_of(":/") != std::string::npos || dir.empty() || dir[0] != '/') continue;
        bool isVolume = false;
        // The volumes must be set up before this runs, as a pair with a volume's name is dropped.
        for (auto &v : S().volumes) isVolume |= SameNameNoCase(v.name, name);
        if (!isVolume) setAssign(name, {dir});
    }
}

bool hostPathPrefix(const std::string &s) {
    return s[0] == '/' || s.rfind("./", 0) == 0 || s.rfind("../", 0) == 0 || s == "~" || s.rfind("~/", 0) == 0;
}

std::string toPlatform(const std::string &hostPath) {
    // The tilde is expanded first because it means nothing to the host's file calls.
    std::string h = expandTilde(hostPath);
    return PlatformNameOf(CanonicalHost(h));
}

// The argument as the program should see it; empty when it stays as it is.
std::string convertArg(const std::string &s) {
    // An argument with a colon is taken as a platform path and left alone, which also covers host
    // paths such as "/tmp/a:b".
    if (s.empty() || s.find(':') != std::string::npos) return {};
    if (hostPathPrefix(s)) return toPlatform(s);
    if (s[0] == '-') {
        // A long option is split behind its "=": "--dir=/x" keeps "--dir=" and converts "/x".
        // Nothing is converted when no value follows or the value has no host prefix.
        if (s.size() > 2 && s[1] == '-') {
            size_t eq = s.find('=');
            if (eq != std::string::npos && eq + 1 < s.size() && hostPathPrefix(s.substr(eq + 1)))
                return s.substr(0, eq + 1) + toPlatform(s.substr(eq + 1));
            return {};
        }
        // A short option is split after two characters, so "-d/x" keeps "-d" and converts "/x".
        if (s.size() > 2 && hostPathPrefix(s.substr(2))) return s.substr(0, 2) + toPlatform(s.substr(2));
        return {};
    }
    struct stat st;
    // A bare word could be a file or any other argument. It counts as a file only if it exists,
    // seen from the host's working directory.
    if (stat(s.c_str(), &st) == 0) return toPlatform(s);
    return {};
}

void convertArgv(int argc, char **argv) {
    if (!argv) return;
    for (int i = 0; i < argc && argv[i]; ++i) {
        std::string conv = convertArg(argv[i]);
        if (conv.empty()) continue;
        // argv gets a copy from malloc that argvOwned keeps for ShutdownVolumes to free, so
        // converted arguments must not be used after shutdown. If malloc fails, the argument stays
        // as it was.
        char *copy = static_cast<char *>(malloc(conv.size() + 1));
        if (!copy) continue;
        memcpy(copy, conv.c_str(), conv.size() + 1);
        S().argvOwned.push_back(copy);
        argv[i] = copy;
    }
}

BPTR hostLock(const std::string &dir) {
    LONG err = 0;
    LockRec *l = NewLock(CanonicalHost(dir), SHARED_LOCK, err);
    return MKBADDR(l);
}

struct CommandLineInterface *buildCli() {
    // calloc leaves the links zero, which ends the list of command directories, also when PATH
    // gives none.
    auto *cli = static_cast<struct CommandLineInterface *>(calloc(1, sizeof(struct CommandLineInterface)));
    if (!cli) return nullptr;
    // The field counts longwords, so two megabytes become 524288.
    cli->cli_DefaultStack = 2 * 1024 * 1024 / 4;
    std::string path = envOr("PATH", "");
    struct PathNode *last = nullptr;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find(':', i);
        if (j == std::string::npos) j = path.size();
        std::string dir = path.substr(i, j - i);
        i = j + 1;
        // Empty, relative and missing entries are left out: "/bin::x" gives one node, for "/bin".
        if (dir.empty() || dir[0] != '/' || !isDir(dir)) continue;
        BPTR l = hostLock(dir);
        if (!l) continue;
        auto *pn = static_cast<struct PathNode *>(calloc(1, sizeof(struct PathNode)));
        if (!pn) {
            // This lock is in no node yet, so freeCli would not find it. The nodes built so far
            // are kept.
            UnLock(l);
            break;
        }
        pn->pn_Lock = l;
        // Appending at the end keeps the search order of PATH.
        if (last) last->pn_Next = MKBADDR(pn);
        else cli->cli_CommandDir = MKBADDR(pn);
        last = pn;
    }
    return cli;
}

void freeCli(struct CommandLineInterface *cli) {
    if (!cli) return;
    for (auto *pn = static_cast<struct PathNode *>(BADDR(cli->cli_CommandDir)); pn;) {
        // The link is read before the node that holds it is freed.
        auto *next = static_cast<struct PathNode *>(BADDR(pn->pn_Next));
        UnLock(pn->pn_Lock);
        free(pn);
        pn = next;
    }
    free(cli);
}

// F_GETFL fails on a descriptor that is not open. A process started with its input or output
// closed gets no console stream for it.
bool fdUsable(int fd) { return fcntl(fd, F_GETFL) != -1; }

} // namespace

// The order matters: volumes come first because user assigns are checked against them, built-in
// assigns come before the user's so that the user's replace them, and argv is converted last
// because it needs the volume names. A missing directory only leaves its name out; the boot itself
// does not fail.
bool BootVolumes(int argc, char **argv) {
    State &s = S();
    s.runtimeDir = findRuntimeDir();

    // Host: covers every absolute path, so any canonical host path has a platform name. VolumeOf
    // prefers a deeper root where there is one.
    addVolume("Host", "/");
    addVolume("Home", homeDir());
    if (!s.runtimeDir.empty()) {
        std::string ram = s.runtimeDir + "/ram";
        if (makeDirs(ram, 0700)) addVolume("RAM Disk", ram);
    }
    std::string sys = envOr("SCRIBORA_SYS", SB_DEFAULT_SYSROOT);
    addVolume("SYS", sys);
    if (!isDir(sys)) rt_Debug("dos: SYS: %s does not exist\n", sys.c_str());
    sys = isDir(sys) ? CanonicalHost(sys) : sys;

    std::string progdir = envOr("SCRIBORA_PROGDIR", executableDir());
    setAssign("PROGDIR", {progdir});
    // Directories are searched in this order, so a library next to the program comes before one in
    // SYS:.
    setAssign("LIBS", {progdir + "/Libs", sys + "/Libs"});
    setAssign("FONTS", {sys + "/Fonts"});
    setAssign("LOCALE", {sys + "/Locale"});

    std::string config = envOr("XDG_CONFIG_HOME", homeDir() + "/.config");
    std::string envarc = config + "/scribora/envarc";
    if (makeDirs(envarc, 0700)) setAssign("ENVARC", {envarc});
    if (!s.runtimeDir.empty()) {
        std::string env = s.runtimeDir + "/env", t = s.runtimeDir + "/t", clips = s.runtimeDir + "/ram/Clipboards";
        if (makeDirs(env, 0700)) {
            // ENV: is filled before its name is set up, from the envarc directory on the host.
            seedEnv(envarc, env, 0);
            setAssign("ENV", {env});
        }
        if (makeDirs(t, 0700)) setAssign("T", {t});
        if (makeDirs(clips, 0700)) setAssign("CLIPS", {clips});
    }
    std::string path = envOr("PATH", "");
    // C: stands for the first entry only: "/usr/bin:/bin" gives "/usr/bin". The whole list goes
    // into the command path that buildCli makes.
    std::string first = path.substr(0, path.find(':'));
    if (!first.empty() && first[0] == '/') setAssign("C", {first});

    // The file is read before the variable, so SCRIBORA_ASSIGN wins when both set the same name.
    std::ifstream in(envarc + "/Sys/assigns");
    if (in) {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        addUserAssigns(text, '\n');
    }
    addUserAssigns(envOr("SCRIBORA_ASSIGN", ""), ';');

    // the main process: the host's working directory, the command path, the console streams
    s.mainProc = Me();
    if (s.mainProc) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) s.mainProc->pr_CurrentDir = hostLock(cwd);
        s.cli = buildCli();
        s.mainProc->pr_CLI = MKBADDR(s.cli);
        if (fdUsable(0)) s.mainIn = MakeConsole(false);
        if (fdUsable(1)) s.mainOut = MakeConsole(false);
        s.mainProc->pr_CIS = s.mainIn;
        s.mainProc->pr_COS = s.mainOut;
    }
    convertArgv(argc, argv);
    return true;
}

void ShutdownVolumes() {
    State &s = S();
    // argv itself is not touched again: its array may be gone by now (a test's), only our strings are freed
    for (char *p : s.argvOwned) free(p);
    s.argvOwned.clear();
    if (s.mainProc) {
        UnLock(s.mainProc->pr_CurrentDir);
        s.mainProc->pr_CurrentDir = 0;
        // The fields are cleared only while they hold what boot put there; a value the program has
        // set since is left alone.
        if (s.mainProc->pr_CLI == MKBADDR(s.cli)) s.mainProc->pr_CLI = 0;
        if (s.mainProc->pr_CIS == s.mainIn) s.mainProc->pr_CIS = 0;
        if (s.mainProc->pr_COS == s.mainOut) s.mainProc->pr_COS = 0;
    }
    // The process no longer points to the structure at this point, so it can be freed.
    freeCli(s.cli);
    s.cli = nullptr;
    s.mainProc = nullptr;
    // Emptied because BootVolumes appends to the lists; a second boot would otherwise keep the old
    // roots and names.
    s.volumes.clear();
    s.assigns.clear();
    s.runtimeDir.clear();
}

const Volume *VolumeOf(const std::string &host) {
    const Volume *best = nullptr;
    for (auto &v : S().volumes) {
        // The slash added to the root keeps "/home/ab" out of a volume at "/home/a". The longest
        // root wins, so a file below home is named through Home: although Host: contains it too.
        bool inside = v.root == "/" ? (!host.empty() && host[0] == '/')
                                    : (host == v.root || host.rfind(v.root + "/", 0) == 0);
        if (inside && (!best || v.root.size() > best->root.size())) best = &v;
    }
    return best;
}

bool IsVolumeRoot(const std::string &host) {
    for (auto &v : S().volumes)
        if (v.root == host) return true;
    return false;
}

std::string PlatformNameOf(const std::string &host) {
    const Volume *v = VolumeOf(host);
    if (!v) return {};
    std::string out = v->name + ":";
    // For root "/h" and host "/h/docs/a" the rest is "/docs/a", and losing its slash gives
    // "Home:docs/a". The root itself leaves nothing, and the name ends at the colon.
    std::string rel = host.substr(v->root == "/" ? 1 : v->root.size());
    if (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
    size_t i = 0;
    bool first = true;
    while (i < rel.size()) {
        size_t j = rel.find('/', i);
        if (j == std::string::npos) j = rel.size();
        if (!first) out += '/';
        // Each component is converted by itself, so the slashes between them are never part of a
        // conversion.
        out += HostToLatin1(rel.substr(i, j - i));
        first = false;
        i = j + 1;
    }
    return out;
}

// Where a volume or assign name leads; 0 or an error code.
int BasesOf(const std::string &name, std::vector<std::string> &bases, int depth) {
    {
        Guard g(S().m);
        for (auto &v : S().volumes)
            if (SameNameNoCase(v.name, name) || (v.name == "RAM Disk" && SameNameNoCase(name, "RAM"))) {
                // A volume has one root and is looked up before the assigns, so it wins over an
                // assign of the same name. "RAM" is accepted as a short form of "RAM Disk".
                bases.push_back(v.root);
                return 0;
            }
        Assign *a = findAssign(name);
        if (a && a->deferred.empty()) {
            bases = a->dirs;
            return 0;
        }
        if (!a) return ERROR_OBJECT_NOT_FOUND;
    }
    // The depth grows with each deferred path that is resolved, so assigns that lead to each other
    // end in an error instead of endless recursion.
    if (depth > 8) return ERROR_TOO_MANY_LEVELS;
    std::string deferred;
    {
        Guard g(S().m);
        deferred = findAssign(name)->deferred;
    }
    Resolved r;
    // The path is looked up anew at each use, after the guard has been given up, and follows
    // changes made since the assign was set.
    int err = Resolve(deferred.c_str(), r, depth + 1);
    if (err) return err;
    if (!r.exists || !S_ISDIR(r.st.st_mode)) return ERROR_OBJECT_NOT_FOUND;
    bases.push_back(r.host);
    return 0;
}

bool SetAssignDirs(const std::string &name, const std::vector<std::string> &dirs, bool add) {
    Guard g(S().m);
    for (auto &v : S().volumes)
        if (SameNameNoCase(v.name, name)) return false;
    Assign *a = findAssign(name);
    if (add) {
        // Only an assign with fixed directories can be extended; an unknown name or a deferred
        // path is refused.
        if (!a || !a->deferred.empty()) return false;
        a->dirs.insert(a->dirs.end(), dirs.begin(), dirs.end());
        return true;
    }
    if (dirs.empty()) {
        // The pointer is turned back into an index for erase. An empty list for an unknown name
        // also counts as success.
        if (a) S().assigns.erase(S().assigns.begin() + (a - S().assigns.data()));
        return true;
    }
    if (a) {
        a->dirs = dirs;
        a->deferred.clear();
    } else {
        S().assigns.push_back({name, dirs, {}});
    }
    return true;
}

bool SetAssignDeferred(const std::string &name, const std::string &path) {
    Guard g(S().m);
    for (auto &v : S().volumes)
        if (SameNameNoCase(v.name, name)) return false;
    Assign *a = findAssign(name);
    if (a) {
        // An assign holds either directories or a deferred path, so setting one clears the other.
        // The path is not checked here; a bad one shows up when BasesOf resolves it.
        a->dirs.clear();
        a->deferred = path;
    } else {
        S().assigns.push_back({name, {}, path});
    }
    return true;
}

} // namespace rt::dos
