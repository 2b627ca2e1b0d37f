// exec's library calls: MakeLibrary, AddLibrary, OpenLibrary by name or path, CloseLibrary, RemLibrary,
// FindResident, SetFunction; the built-in residents; the standard slots of plat/library.h.
//
// The library list is SysBase->LibList under the exec lock. dlopen and dlclose never run under it: OpenLibrary
// drops the lock (also the caller's Forbid, as loading always broke Forbid) while it loads, and segment
// lists handed back by expunges are closed once the caller holds no Forbid any more.
#include "boot/bootparts.h"
#include "exec/internal.h"
#include "libraries/builtin.h"

#include "plat/dos.h"
#include "plat/library.h"
#include "plat/stubs/lvo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>

namespace rt {
namespace {

constexpr size_t kMaxSlots = 4096;   // a function table without its end marker stops here

#ifdef SB_SANITIZER_BUILD
constexpr int kDlopenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;   // keeps LSan stacks readable
#else
constexpr int kDlopenFlags = RTLD_NOW | RTLD_LOCAL;
#endif

struct Builtin {
    struct Library *base;
    struct Resident resident;   // what FindResident answers for it
};

// Guards the tables; taken briefly (also inside the exec lock), never while calling out.
std::mutex g_mutex;
std::vector<std::unique_ptr<Builtin>> g_builtins;
std::unordered_map<struct Library *, BPTR> g_segLists;         // bases made by MakeLibrary
std::unordered_map<void *, struct Resident *> g_loadedFiles;   // dlopen handle -> its resident
std::vector<void *> g_pendingClose;                            // handles to dlclose outside the lock

bool isBuiltin(struct Library *lib) {
    std::lock_guard<std::mutex> g(g_mutex);
    for (const auto &b : g_builtins)
        if (b->base == lib) return true;
    return false;
}

struct Library *findBuiltin(const char *name) {
    std::lock_guard<std::mutex> g(g_mutex);
    for (const auto &b : g_builtins)
        if (b->base->lib_Node.ln_Name && std::strcmp(b->base->lib_Node.ln_Name, name) == 0) return b->base;
    return nullptr;
}

// A base with open, close and expunge vectors; one without (a static base someone added) is only counted.
bool framed(struct Library *lib) {
    if (lib->lib_NegSize < RT_LIB_SLOT_EXPUNGE * sizeof(APTR)) return false;
    auto **v = reinterpret_cast<APTR *>(lib);
    return v[-RT_LIB_SLOT_OPEN] && v[-RT_LIB_SLOT_CLOSE] && v[-RT_LIB_SLOT_EXPUNGE];
}

// Under the exec lock.
bool inLibList(struct Library *lib) {
    if (!SysBase || !lib) return false;
    for (struct Node *n = SysBase->LibList.lh_Head; n->ln_Succ; n = n->ln_Succ)
        if (n == &lib->lib_Node) return true;
    return false;
}

bool endsWith(const std::string &s, const char *tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A name as given, then with ".library" appended.
std::vector<std::string> nameForms(const std::string &name) {
    std::vector<std::string> forms {name};
    if (!endsWith(name, ".library")) forms.push_back(name + ".library");
    return forms;
}

const char *filePart(const char *name) {
    const char *p = name;
    for (const char *c = name; *c; ++c)
        if (*c == '/' || *c == ':') p = c + 1;
    return p;
}

// A reference to a loaded file that is not needed (a second load of a loaded library): dlclosed by
// flushPendingCloses. The library itself stays.
void releaseHandle(void *handle) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_pendingClose.push_back(handle);
}

// A segment list handed back by an expunge: the library is gone; its file is closed by flushPendingCloses.
void scheduleClose(BPTR segList) {
    if (!segList) return;
    std::lock_guard<std::mutex> g(g_mutex);
    void *h = reinterpret_cast<void *>(segList);
    g_loadedFiles.erase(h);
    for (auto it = g_segLists.begin(); it != g_segLists.end();)
        it = it->second == segList ? g_segLists.erase(it) : std::next(it);
    g_pendingClose.push_back(h);
}

void flushPendingCloses() {
    if (ExecLockDepth() != 0) return;
    std::vector<void *> handles;
    {
        std::lock_guard<std::mutex> g(g_mutex);
        handles.swap(g_pendingClose);
    }
    for (void *h : handles) dlclose(h);
}

// Checks what a library file exports; the reason for a refusal goes to the debug output.
struct Resident *checkResident(void *handle, const char *host) {
    auto *res = static_cast<struct Resident *>(dlsym(handle, "rt_Resident"));
    const char *why = nullptr;
    auto *it = res ? static_cast<struct InitTable *>(res->rt_Init) : nullptr;
    if (!res)
        why = "exports no rt_Resident";
    else if (res->rt_MatchWord != RTC_MATCHWORD || res->rt_MatchTag != res)
        why = "has no valid resident (match word)";
    else if (res->rt_Type != NT_LIBRARY || !(res->rt_Flags & RTF_AUTOINIT) || !it || !res->rt_Name)
        why = "is not an auto-init library";
    else if (it->it_DataSize < sizeof(struct Library) || it->it_DataSize > 0xFFF0 || !it->it_FunctionTable)
        why = "has a bad init table";
    else {
        size_t n = 0;
        while (n < kMaxSlots && it->it_FunctionTable[n] != RT_LIB_TABLE_END) ++n;
        if (n == kMaxSlots || n < 3 || !it->it_FunctionTable[0] || !it->it_FunctionTable[1] ||
            !it->it_FunctionTable[2])
            why = "has a bad function table";
    }
    if (why) {
        rt_Debug("OpenLibrary: %s %s\n", host, why);
        return nullptr;
    }
    return res;
}

// Tries platform paths in order; the first that is a loadable library wins. Outside the exec lock.
bool loadFirst(const std::vector<std::string> &candidates, void **handle, struct Resident **resident) {
    char host[4096];
    for (const std::string &c : candidates) {
        if (!rt_HostPath(c.c_str(), host, sizeof host)) continue;
        struct stat st {};
        if (::stat(host, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::string path = std::strchr(host, '/') ? std::string(host) : "./" + std::string(host);   // never a search
        void *h = dlopen(path.c_str(), kDlopenFlags);
        if (!h) {
            const char *err = dlerror();
            rt_Debug("OpenLibrary: cannot load %s: %s\n", path.c_str(), err ? err : "?");
            continue;
        }
        if (struct Resident *res = checkResident(h, path.c_str())) {
            ExitHandlerAfterLoad();
            *handle = h;
            *resident = res;
            return true;
        }
        dlclose(h);
    }
    return false;
}

// The search of a name: a name with a volume or a path part is that file; a plain name is looked for in
// LIBS: (PROGDIR:Libs, then SYS:Libs), the current directory and PROGDIR:. Each place: as given, then
// with ".library".
std::vector<std::string> searchPaths(const char *name) {
    std::vector<std::string> dirs;
    if (std::strchr(name, ':') || std::strchr(name, '/'))
        dirs = {""};
    else
        dirs = {"PROGDIR:Libs/", "SYS:Libs/", "", "PROGDIR:"};
    std::vector<std::string> out;
    for (const std::string &d : dirs)
        for (const std::string &f : nameForms(name)) out.push_back(d + f);
    return out;
}

// Under the exec lock: the base of a loaded resident, init run; NULL if the init refused.
struct Library *makeFromResident(struct Resident *res, void *handle) {
    auto *it = static_cast<struct InitTable *>(res->rt_Init);
    struct Library *base = MakeLibrary(it->it_FunctionTable, nullptr, nullptr, it->it_DataSize,
                                       reinterpret_cast<BPTR>(handle));
    if (!base) return nullptr;
    base->lib_Node.ln_Name = res->rt_Name;
    base->lib_Node.ln_Type = NT_LIBRARY;
    base->lib_Node.ln_Pri = res->rt_Pri;
    base->lib_Version = res->rt_Version;
    base->lib_IdString = res->rt_IdString;
    base->lib_Flags = LIBF_SUMUSED | LIBF_CHANGED;
    if (!it->it_InitRoutine) return base;
    struct Library *lib = it->it_InitRoutine(base, reinterpret_cast<BPTR>(handle), SysBase);
    if (!lib) {
        rt_Debug("OpenLibrary: the init of %s failed\n", res->rt_Name);
        rt_FreeLibraryBase(base);
    }
    return lib;
}

// Under the exec lock: slot 1 and the version check.
struct Library *openLocked(struct Library *lib, ULONG version, bool checkVersion) {
    if (isBuiltin(lib) || !framed(lib)) {
        if (checkVersion && lib->lib_Version < version) return nullptr;
        ++lib->lib_OpenCnt;
        return lib;
    }
    struct Library *r = LVO<LibOpenFunc>(lib, RT_LIB_SLOT_OPEN)(version, lib);
    if (!r) return nullptr;
    if (checkVersion && r->lib_Version < version) {
        scheduleClose(LVO<LibCloseFunc>(r, RT_LIB_SLOT_CLOSE)(r));
        return nullptr;
    }
    return r;
}

// A library by name in the list, or a built-in one; under the exec lock.
struct Library *findOpenable(const char *name) {
    for (const std::string &f : nameForms(filePart(name)))
        if (auto *n = FindName(&SysBase->LibList, f.c_str())) return reinterpret_cast<struct Library *>(n);
    if (std::strchr(name, ':') || std::strchr(name, '/')) return nullptr;
    for (const std::string &f : nameForms(name))
        if (struct Library *b = findBuiltin(f.c_str())) return b;
    return nullptr;
}

// A freshly loaded file: made, initialised and added unless a library of its name came first.
struct Library *installAndOpen(void *handle, struct Resident *res, ULONG version, bool checkVersion) {
    struct Library *result = nullptr;
    {
        ExecGuard g;
        auto *lib = reinterpret_cast<struct Library *>(FindName(&SysBase->LibList, res->rt_Name));
        if (lib) {
            releaseHandle(handle);   // loaded meanwhile (or under another name)
        } else if ((lib = makeFromResident(res, handle))) {
            // An init that loaded another library broke the lock: someone may have added this one meanwhile.
            if (auto *first = reinterpret_cast<struct Library *>(FindName(&SysBase->LibList, res->rt_Name))) {
                if (LVO<LibExpungeFunc>(lib, RT_LIB_SLOT_EXPUNGE)(lib)) releaseHandle(handle);
                lib = first;
            } else {
                {
                    std::lock_guard<std::mutex> lk(g_mutex);
                    g_loadedFiles[handle] = res;
                }
                AddLibrary(lib);
            }
        } else {
            releaseHandle(handle);
        }
        if (lib) result = openLocked(lib, version, checkVersion);
    }
    flushPendingCloses();
    return result;
}

struct Library *openByPaths(const std::vector<std::string> &paths, ULONG version, bool checkVersion) {
    void *handle = nullptr;
    struct Resident *res = nullptr;
    int depth = DropExecLock();   // the caller's Forbid, if any
    bool loaded = loadFirst(paths, &handle, &res);
    RetakeExecLock(depth);
    return loaded ? installAndOpen(handle, res, version, checkVersion) : nullptr;
}

bool librariesInit(int, char **) {
    if (SysBase) rt_RegisterBuiltinLibrary(&SysBase->LibNode);
    return true;
}

// Whatever is still loaded goes: a library still open is expunged regardless of its count. The newest goes
// first, so a library that opened others in its init closes them before their own turn comes.
void librariesShutdown() {
    if (SysBase) {
        ExecGuard g;
        while (!IsListEmpty(&SysBase->LibList)) {
            auto *lib = reinterpret_cast<struct Library *>(SysBase->LibList.lh_TailPred);
            if (lib->lib_OpenCnt)
                rt_Debug("libraries: %s still open (%u) at shutdown\n",
                         lib->lib_Node.ln_Name ? lib->lib_Node.ln_Name : "?", lib->lib_OpenCnt);
            lib->lib_OpenCnt = 0;
            lib->lib_Flags &= ~LIBF_DELEXP;
            if (framed(lib)) scheduleClose(LVO<LibExpungeFunc>(lib, RT_LIB_SLOT_EXPUNGE)(lib));
            if (inLibList(lib)) Remove(&lib->lib_Node);   // it refused to go; forget it
        }
    }
    flushPendingCloses();
    std::lock_guard<std::mutex> g(g_mutex);
    for (void *h : g_pendingClose) dlclose(h);   // only if shutdown ran inside Forbid
    g_pendingClose.clear();
    g_builtins.clear();
    g_segLists.clear();
    g_loadedFiles.clear();
}

} // namespace
} // namespace rt

RT_BOOT_PART(libraries, rt::BOOT_LIBRARIES, rt::librariesInit, rt::librariesShutdown);

using namespace rt;

extern "C" {

void rt_RegisterBuiltinLibrary(struct Library *base) {
    if (!base || !base->lib_Node.ln_Name) return;
    auto b = std::make_unique<Builtin>();
    b->base = base;
    struct Resident &r = b->resident;
    r.rt_MatchWord = RTC_MATCHWORD;
    r.rt_MatchTag = &r;
    r.rt_EndSkip = &r + 1;
    r.rt_Flags = RTF_AUTOINIT | RTF_COLDSTART;
    r.rt_Version = static_cast<UBYTE>(base->lib_Version);
    r.rt_Type = NT_LIBRARY;
    r.rt_Name = base->lib_Node.ln_Name;
    r.rt_IdString = static_cast<char *>(base->lib_IdString);
    std::lock_guard<std::mutex> g(g_mutex);
    for (auto &old : g_builtins)
        if (std::strcmp(old->base->lib_Node.ln_Name, base->lib_Node.ln_Name) == 0) {
            old = std::move(b);
            return;
        }
    g_builtins.push_back(std::move(b));
}

struct Library *MakeLibrary(CONST_APTR funcInit, CONST_APTR structInit, LibInitFunc libInit, ULONG dataSize,
                            BPTR segList) {
    auto *funcs = static_cast<APTR const *>(funcInit);
    size_t slots = 0;
    if (funcs) {
        while (slots < kMaxSlots && funcs[slots] != RT_LIB_TABLE_END) ++slots;
        if (slots == kMaxSlots) {
            rt_Debug("MakeLibrary: function table without end\n");
            return nullptr;
        }
    }
    if (structInit) rt_Debug("MakeLibrary: data tables are not supported; ignored\n");
    const IPTR negSize = (slots * sizeof(APTR) + 15) & ~IPTR(15);   // keeps the base 16-byte aligned
    const IPTR posSize = std::max<IPTR>(dataSize, sizeof(struct Library));
    if (negSize > 0xFFF0 || posSize > 0xFFF0) {
        rt_Debug("MakeLibrary: too large (%lu slots, %lu bytes)\n", static_cast<unsigned long>(slots),
                 static_cast<unsigned long>(posSize));
        return nullptr;
    }
    auto *mem = static_cast<char *>(AllocMem(negSize + posSize, MEMF_PUBLIC | MEMF_CLEAR));
    if (!mem) return nullptr;
    auto *base = reinterpret_cast<struct Library *>(mem + negSize);
    auto **vectors = reinterpret_cast<APTR *>(base);
    for (size_t i = 0; i < slots; ++i) vectors[-static_cast<ptrdiff_t>(i + 1)] = funcs[i];
    base->lib_NegSize = static_cast<UWORD>(negSize);
    base->lib_PosSize = static_cast<UWORD>(posSize);
    base->lib_Node.ln_Type = NT_LIBRARY;
    {
        std::lock_guard<std::mutex> g(g_mutex);
        g_segLists[base] = segList;
    }
    if (!libInit) return base;
    struct Library *lib = libInit(base, segList, SysBase);
    if (!lib) rt_FreeLibraryBase(base);
    return lib;
}

void AddLibrary(struct Library *library) {
    if (!library || !SysBase) return;
    ExecGuard g;
    if (inLibList(library)) return;
    library->lib_Node.ln_Type = NT_LIBRARY;
    library->lib_Flags |= LIBF_CHANGED;
    Enqueue(&SysBase->LibList, &library->lib_Node);
}

void RemLibrary(struct Library *library) {
    if (!library || !SysBase) return;
    {
        ExecGuard g;
        if (!inLibList(library) || !framed(library)) return;   // built-in, static, or gone already
        scheduleClose(LVO<LibExpungeFunc>(library, RT_LIB_SLOT_EXPUNGE)(library));
    }
    flushPendingCloses();
}

struct Library *OpenLibrary(CONST_STRPTR libName, ULONG version) {
    if (!libName || !*libName || !SysBase) return nullptr;
    flushPendingCloses();
    bool known = false;
    struct Library *result = nullptr;
    {
        ExecGuard g;
        if (struct Library *lib = findOpenable(libName)) {
            known = true;
            result = openLocked(lib, version, true);
        }
    }
    flushPendingCloses();
    return known ? result : openByPaths(searchPaths(libName), version, true);
}

struct Library *rt_OpenLibraryFile(CONST_STRPTR path) {
    if (!path || !*path || !SysBase) return nullptr;
    flushPendingCloses();
    return openByPaths(nameForms(path), 0, false);
}

void CloseLibrary(struct Library *library) {
    if (!library || !SysBase) return;
    {
        ExecGuard g;
        const bool listed = inLibList(library);
        if (isBuiltin(library) || (listed && !framed(library))) {
            if (library->lib_OpenCnt) --library->lib_OpenCnt;
            return;
        }
        if (!listed) {
            rt_Debug("CloseLibrary: %p is no open library\n", static_cast<void *>(library));
            return;
        }
        scheduleClose(LVO<LibCloseFunc>(library, RT_LIB_SLOT_CLOSE)(library));
    }
    flushPendingCloses();
}

struct Resident *FindResident(CONST_STRPTR name) {
    if (!name) return nullptr;
    std::lock_guard<std::mutex> g(g_mutex);
    for (const auto &[h, res] : g_loadedFiles)
        if (std::strcmp(res->rt_Name, name) == 0) return res;
    for (const auto &b : g_builtins)
        if (std::strcmp(b->resident.rt_Name, name) == 0) return &b->resident;
    return nullptr;
}

APTR SetFunction(struct Library *library, LONG funcOffset, APTR newFunction) {
    if (!library || !SysBase) return nullptr;
    ExecGuard g;
    const LONG step = static_cast<LONG>(sizeof(APTR));
    if (!inLibList(library) || funcOffset >= 0 || funcOffset % step != 0 || -funcOffset > library->lib_NegSize) {
        rt_Debug("SetFunction: no slot at offset %ld\n", static_cast<long>(funcOffset));
        return nullptr;
    }
    auto **slot = reinterpret_cast<APTR *>(reinterpret_cast<char *>(library) + funcOffset);
    APTR old = *slot;
    *slot = newFunction;
    library->lib_Flags |= LIBF_CHANGED;
    return old;
}

// ---- the standard slots ---------------------------------------------------------------------------------

struct Library *rt_LibOpen(ULONG, struct Library *base) {
    ++base->lib_OpenCnt;
    base->lib_Flags &= ~LIBF_DELEXP;
    return base;
}

BPTR rt_LibClose(struct Library *base) {
    if (base->lib_OpenCnt) --base->lib_OpenCnt;
    if (base->lib_OpenCnt == 0 && (base->lib_Flags & LIBF_DELEXP))
        return LVO<LibExpungeFunc>(base, RT_LIB_SLOT_EXPUNGE)(base);
    return 0;
}

BPTR rt_LibExpunge(struct Library *base) {
    if (base->lib_OpenCnt) {
        base->lib_Flags |= LIBF_DELEXP;
        return 0;
    }
    BPTR segList = rt_LibSegList(base);
    {
        ExecGuard g;
        if (inLibList(base)) Remove(&base->lib_Node);
    }
    rt_FreeLibraryBase(base);
    return segList;
}

IPTR rt_LibReserved(struct Library *) { return 0; }

BPTR rt_LibSegList(struct Library *base) {
    std::lock_guard<std::mutex> g(g_mutex);
    auto it = g_segLists.find(base);
    return it == g_segLists.end() ? 0 : it->second;
}

void rt_FreeLibraryBase(struct Library *base) {
    if (!base) return;
    {
        std::lock_guard<std::mutex> g(g_mutex);
        g_segLists.erase(base);
    }
    FreeMem(reinterpret_cast<char *>(base) - base->lib_NegSize, IPTR(base->lib_NegSize) + base->lib_PosSize);
}

} // extern "C"
