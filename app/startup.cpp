// The first half of a start: the libraries, the start-up record, the program directory and qvshell; then the
// options (getopt.cpp) and the icon's tool types.
#include "app/startup.h"
#include "app/bases.h"
#include "app/stddir.h"

#include "plat/exec.h"
#include "plat/workbench.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <initializer_list>

// Carries a start from bare arguments to a filled start-up record. m_DoStartupStuff opens the
// libraries, allocates the record, finds the program's directory and opens qvshell from there,
// then reads options and tool types. It returns the record, which the caller frees with
// m_FreeStartupData, or null with the reason in m_StartStatus. Libraries stay open on failure too,
// until m_CloseLibraries runs.
LONG m_StartStatus = M_EXIT_OK;

namespace {

struct Library *open(CONST_STRPTR name, ULONG version) { return OpenLibrary(name, version); }

void copyName(char *dst, CONST_STRPTR src) {
    std::strncpy(dst, src ? src : "", SD_NAMELEN - 1);
    // strncpy writes no terminator when the name fills the space, so it is set here.
    dst[SD_NAMELEN - 1] = 0;
}

// The program file as started from a shell: the name itself, else along the shell's command path, else in C:.
BPTR lockProgramFile(struct StartupData *sd, CONST_STRPTR name) {
    BPTR file = Lock(name, SHARED_LOCK);
    if (file) return file;
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    auto *cli = reinterpret_cast<struct CommandLineInterface *>(me->pr_CLI);
    for (auto *pn = cli ? reinterpret_cast<struct PathNode *>(cli->cli_CommandDir) : nullptr; pn;
         pn = reinterpret_cast<struct PathNode *>(pn->pn_Next)) {
        // The name is resolved relative to each path entry by making that the current directory.
        // The old one is put back at once, before the result is looked at.
        BPTR old = CurrentDir(pn->pn_Lock);
        file = Lock(name, SHARED_LOCK);
        CurrentDir(old);
        if (file) {
            // A negative entry type is a file. A directory that happens to have the program's name
            // is unlocked and the search goes on.
            if (Examine(file, &sd->sd_Fib) && sd->sd_Fib.fib_DirEntryType < 0) return file;
            UnLock(file);
            file = 0;
        }
    }
    if (BPTR c = Lock("C:", SHARED_LOCK)) {
        BPTR old = CurrentDir(c);
        file = Lock(name, SHARED_LOCK);
        CurrentDir(old);
        UnLock(c);
    }
    return file;
}

// With argc at least 1 this is a shell start; otherwise argv is really the Workbench start-up
// message. In the shell case success depends on Examine, which also supplies the name as stored on
// disk.
bool findProgramDir(struct StartupData *sd, LONG argc, char **argv, BPTR *console) {
    bool found = false;
    if (argc >= 1) {
        if (BPTR file = lockProgramFile(sd, argv[0])) {
            if (Examine(file, &sd->sd_Fib)) {
                copyName(sd->sd_ProgName, sd->sd_Fib.fib_FileName);
                found = true;
            }
            sd->sd_ProgDir = ParentDir(file);
            UnLock(file);
        }
    } else {
        auto *wb = reinterpret_cast<struct WBStartup *>(argv);
        if (wb && wb->sm_NumArgs >= 1 && wb->sm_ArgList) {
            struct WBArg *arg = &wb->sm_ArgList[0];
            // The name from the message is only a first value, replaced by the one on disk if the
            // file can be examined. If it cannot be locked, the directory given in the message is
            // used.
            copyName(sd->sd_ProgName, arg->wa_Name);
            BPTR old = CurrentDir(arg->wa_Lock);
            if (BPTR file = Lock(arg->wa_Name, SHARED_LOCK)) {
                sd->sd_ProgDir = ParentDir(file);
                if (Examine(file, &sd->sd_Fib)) copyName(sd->sd_ProgName, sd->sd_Fib.fib_FileName);
                UnLock(file);
            } else {
                sd->sd_ProgDir = DupLock(arg->wa_Lock);
            }
            CurrentDir(old);
            if (wb->sm_NumArgs >= 2 && wb->sm_ArgList[1].wa_Lock) {
                // Locks in the message belong to Workbench, so the record keeps a duplicate that
                // it may unlock itself.
                sd->sd_DocDir = DupLock(wb->sm_ArgList[1].wa_Lock);
                copyName(sd->sd_DocName, wb->sm_ArgList[1].wa_Name);
            }
            found = true;
        }
        *console = 0;   // a Workbench start has no console
    }
    return found;
}

bool openShell(struct StartupData *sd) {
    // OpenLibrary also looks in the current directory, so a copy beside the program is found.
    // After that the Libs directory is tried with a full path.
    BPTR old = CurrentDir(sd->sd_ProgDir);
    QvShellBase = reinterpret_cast<struct QvShellBase *>(open(QVSHELL_NAME, QVSHELL_VERSION));
    if (!QvShellBase) {
        if (BPTR libs = m_LockStdDir(STDDIR_LIBS)) {
            char path[240];
            // Holds back 20 bytes for the slash, the library's name and the terminator added
            // below.
            m_ExpandPath(libs, &sd->sd_Fib, path, sizeof path - 20);
            UnLock(libs);
            if (path[0]) {
                std::strcat(path, "/");
                std::strcat(path, QVSHELL_NAME);
                QvShellBase = reinterpret_cast<struct QvShellBase *>(open(path, QVSHELL_VERSION));
            }
        }
    }
    CurrentDir(old);
    return QvShellBase != nullptr;
}

// Common exit for failures: sets the status and frees the record, if there is one yet. It returns
// null so that callers can return its result directly.
struct StartupData *fail(struct StartupData *sd) {
    m_StartStatus = M_EXIT_FAIL;
    if (sd) m_FreeStartupData(sd);
    return nullptr;
}

} // namespace

struct StartupData *m_DoStartupStuff(LONG argc, char **argv) {
    m_StartStatus = M_EXIT_OK;
    BPTR console = Output();

    GfxBase = open("graphics.library", 36);
    // Each library is tried only if the one before it opened, so the single test of IconBase
    // covers all five.
    LayersBase = GfxBase ? open("layers.library", 36) : nullptr;
    IntuitionBase = LayersBase ? open("intuition.library", 36) : nullptr;
    DiskfontBase = IntuitionBase ? open("diskfont.library", 33) : nullptr;
    IconBase = DiskfontBase ? open("icon.library", 36) : nullptr;
    if (!IconBase) {
        rt_Debug("[Scribora] %s: Unable to open essential libraries!\n", "m_DoStartupStuff");
        if (console) m_ConsoleWrite(console, "Scribora: Unable to open essential libraries\n");
        return fail(nullptr);
    }

    // Cleared memory matters: m_FreeStartupData takes any non-zero lock field as a lock to
    // release.
    auto *sd = static_cast<struct StartupData *>(AllocVec(sizeof(struct StartupData), MEMF_PUBLIC | MEMF_CLEAR));
    if (!sd) {
        if (console) m_ConsoleWrite(console, "Scribora: Unable to alloc any memory!?\n");
        return fail(nullptr);
    }

    CyberGfxBase = open("cybergraphics.library", 0);
    if (!CyberGfxBase)
        rt_Debug("[Scribora] %s(): could not open cybergraphics.library, so no true color support\n",
                 "m_DoStartupStuff");

    // Each entry is in fact required: one that does not open ends the start. Only
    // cybergraphics.library above may be missing.
    static const struct {
        struct Library **base;
        CONST_STRPTR name;
        ULONG version;
        CONST_STRPTR message;
    } optional[] = {
        {&IFFParseBase, "iffparse.library", 36, "Unable to open iffparse.library!\n"},
        {&PopupMenuBase, "popupmenu.library", 9, "Unable to open popupmenu.library!\n"},
        {&PixStoreBase, "pixstore.library", 0, "Unable to open pixstore.library!\n"},
        {&GlyphForgeBase, "glyphforge.library", 39, "Unable to open glyphforge.library!\n"},
        {&SbSpellBase, "sbspell.library", 0, "Unable to open sbspell.library!\n"},
        {&SbPdfBase, "sbpdf.library", 0, "Unable to open sbpdf.library!\n"},
    };
    for (const auto &lib : optional) {
        // Dropping an unused copy from memory first makes the open below load the library afresh
        // from disk.
        if (lib.base == &GlyphForgeBase) m_FlushLibrary(lib.name);
        *lib.base = open(lib.name, lib.version);
        if (!*lib.base) {
            m_StartupMessage(lib.message);
            return fail(sd);
        }
    }

    // Defaults, set before the arguments and tool types are read.
    sd->sd_ScreenKind = SCREENKIND_ASK;
    sd->sd_ScreenDepth = 3;
    sd->sd_ScreenFlags = SSF_INTERLACE;
    sd->sd_Flags = SDF_SAVEICONS;

    if (!findProgramDir(sd, argc, argv, &console)) {
        if (console) m_ConsoleWrite(console, "Can't find program directory!\n");
        return fail(sd);
    }
    if (!openShell(sd)) {
        if (console) m_ConsoleWrite(console, "Can't find \"qvshell.library\"!\n");
        return fail(sd);
    }
    if (argc >= 1 && !m_ParseArgs(sd, argc, argv, console)) {
        // Not through fail(), which would overwrite the status that m_ParseArgs has left.
        m_FreeStartupData(sd);
        return nullptr;   // help, or a conversion refused (m_StartStatus says which)
    }
    m_ReadToolTypes(sd);
    return sd;
}

void m_FlushLibrary(CONST_STRPTR name) {
    // Keeps the library list from changing between finding the node and removing it. RemLibrary
    // only asks for removal; a library still in use stays.
    Forbid();
    if (struct Node *lib = FindName(&SysBase->LibList, name)) RemLibrary(reinterpret_cast<struct Library *>(lib));
    Permit();
}

void m_FreeStartupData(struct StartupData *sd) {
    if (!sd) return;
    // Drawer locks that m_AppSetup has taken over are 0 by now and are skipped.
    for (BPTR lock : {sd->sd_ProgDir, sd->sd_DocDir, sd->sd_DocDrawer, sd->sd_FontDrawer, sd->sd_GfxDrawer,
                      sd->sd_MacroDrawer, sd->sd_TextClipDrawer, sd->sd_TemplateDrawer})
        if (lock) UnLock(lock);
    FreeVec(sd);
}

void m_CloseLibraries(void) {
    struct Library **bases[] = {&SbPdfBase, &SbSpellBase, &GlyphForgeBase, &PixStoreBase,
                                reinterpret_cast<struct Library **>(&QvShellBase), &AslBase, &PopupMenuBase,
                                &IFFParseBase, &CyberGfxBase, &IconBase, &DiskfontBase, &IntuitionBase,
                                &LayersBase, &GfxBase};
    // Graphics.library, opened first, is closed last. Clearing each base makes a second call do
    // nothing.
    for (struct Library **b : bases)
        if (*b) {
            CloseLibrary(*b);
            *b = nullptr;
        }
}
