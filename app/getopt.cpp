// The command line of a shell start (the options in the manner of getopt, the help) and the tool types of the
// program's icon.
#include "app/startup.h"
#include "app/bases.h"
#include "app/cmd.h"
#include "app/dispatch.h"

#include "plat/icon.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

LONG m_OptInd = 1;
LONG m_OptPos = 1;
LONG m_OptErr = 1;
LONG m_OptOpt = 0;
char *m_OptArg = nullptr;

namespace {

const char kOptions[] = "HhBbIiWwOoC:c:D:d:F:f:G:g:M:m:T:t:P:p:N:n:A:a:";

const char kBanner[] =
    "\x1b[32mScribora 7.0\x1b[39m\n"
    "Copyright (C) the Scribora developers.\n"
    "All rights reserved.\n"
    "Build " __DATE__ "\n"
    "\n";

const char kUsage[] = "USAGE: %s [-BIWOH] [-C mode] [-D dir] [-F dir] [-G dir] [-M dir] [-T dir] [-P dir] "
                      "[-N colors] [-A target] <document>\n";

const char kHelp[] =
    "Options:\n\t -H  Show this help\n\t -B  Save backup files\n\t -I  Do NOT save icons\n\t -W  Use Workbench "
    "Screen\n\t -O  Turn custom screen border OFF\n\t -C  Use Custom Screen\n\t    C = Clone Workbench screen\n\t"
    "    L = Interlace screen\n\t    N = Non-Interlace screen\n\t -D  Document directory\n\t -F  Font "
    "directory\n\t -G  Graphics directory\n\t -M  ARexx macro directory\n\t -T  Text clip directory\n\t -P  "
    "Template directory\n\t -N  number of colors (2,4,8,etc.)\n\t -A  Automatic (non-interactive) conversion to "
    "target file,\n\t     suffix defines target format (valid suffix required)\nAll options are "
    "case-insensitive.\n";

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The parser's messages name the program as the user typed the command: the file part of argv[0].
void report(CONST_STRPTR format, char *const *argv, LONG c) {
    IPTR args[2] = {IPTR(FilePart(argv[0])), IPTR(c)};
    VPrintf(format, args);
    if (BPTR out = Output()) Flush(out);
}

void printf1(BPTR console, CONST_STRPTR format, IPTR value) {
    if (!console) return;
    IPTR args[1] = {value};
    VFPrintf(console, format, args);
    Flush(console);
}

BPTR lockDrawer(CONST_STRPTR name) { return name ? Lock(name, SHARED_LOCK) : 0; }

// Depth d >= 1 with 2^d >= n, for 1 <= n <= 256; 0 when the text is not such a number.
UWORD depthFor(CONST_STRPTR text) {
    if (!text || *text < '0' || *text > '9') return 0;
    long n = 0;
    for (; *text >= '0' && *text <= '9' && n <= 256; ++text) n = n * 10 + (*text - '0');
    if (n < 1 || n > 256) return 0;
    UWORD d = 1;
    while ((1L << d) < n) ++d;
    return d;
}

// A target relative to the start's current directory is made absolute: windows work in the program
// directory. FALSE when it does not fit.
bool absoluteTarget(struct StartupData *sd, CONST_STRPTR target) {
    char path[512];
    if (std::strchr(target, ':')) {
        if (std::strlen(target) >= sizeof path) return false;
        std::strcpy(path, target);
    } else {
        auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
        if (!NameFromLock(me->pr_CurrentDir, path, sizeof path) || !AddPart(path, target, sizeof path))
            return false;
    }
    if (std::strlen(path) > SD_NAMELEN - 1) return false;
    std::strcpy(sd->sd_Target, path);
    return true;
}

} // namespace

void m_ResetOpt(void) {
    m_OptInd = 1;
    m_OptPos = 1;
    m_OptErr = 1;
    m_OptOpt = 0;
    m_OptArg = nullptr;
}

LONG m_GetOpt(LONG argc, char *const *argv, CONST_STRPTR optstring) {
    if (m_OptInd == 0) m_OptInd = m_OptPos = 1;
    const char *arg = m_OptInd < argc ? argv[m_OptInd] : nullptr;
    if (arg && std::strcmp(arg, "--") == 0) {
        ++m_OptInd;
        return -1;
    }
    if (!arg || arg[0] != '-' || !isAlnum(arg[1])) return -1;
    const char c = arg[m_OptPos];
    m_OptOpt = (UBYTE)c;
    const char *found = c != ':' ? std::strchr(optstring, c) : nullptr;
    const bool quiet = optstring[0] == ':';
    auto nextChar = [&] {
        if (arg[++m_OptPos] == 0) {
            ++m_OptInd;
            m_OptPos = 1;
        }
    };
    if (!found) {
        if (m_OptErr && !quiet) report("%s: illegal option: %c\n", argv, (UBYTE)c);
        nextChar();
        return '?';
    }
    if (found[1] == ':') {
        if (arg[m_OptPos + 1]) {
            m_OptArg = const_cast<char *>(arg + m_OptPos + 1);
            ++m_OptInd;
        } else if (m_OptInd + 1 < argc) {
            m_OptArg = argv[m_OptInd + 1];
            m_OptInd += 2;
        } else {
            if (m_OptErr && !quiet) report("%s: option requires an argument: %c\n", argv, (UBYTE)c);
            ++m_OptInd;
            m_OptPos = 1;
            m_OptArg = nullptr;
            return quiet ? ':' : '?';
        }
        m_OptPos = 1;
        return (UBYTE)c;
    }
    nextChar();
    return (UBYTE)c;
}

void m_PrintHelp(BPTR console, CONST_STRPTR progName) {
    if (!console) return;
    m_ConsoleWrite(console, kBanner);
    char usage[sizeof kUsage + SD_NAMELEN];
    FormatText(usage, kUsage, progName);
    m_ConsoleWrite(console, usage);
    m_ConsoleWrite(console, kHelp);
}

BOOL m_ParseArgs(struct StartupData *sd, LONG argc, char **argv, BPTR console) {
    m_ResetOpt();
    bool targetTooLong = false;
    for (LONG c; (c = m_GetOpt(argc, argv, kOptions)) != -1;) {
        switch (QvShellBase->qb_UpperTable[(UBYTE)c]) {
        case 'A':
            sd->sd_Flags |= SDF_AUTOCONVERT;
            targetTooLong = !absoluteTarget(sd, m_OptArg);
            break;
        case 'B': sd->sd_Flags |= SDF_MAKEBACKUP; break;
        case 'C':
            switch (QvShellBase->qb_UpperTable[(UBYTE)m_OptArg[0]]) {
            case 'C': sd->sd_ScreenFlags |= SSF_CLONEWB; break;
            case 'L': sd->sd_ScreenFlags |= SSF_INTERLACE; break;
            case 'N': break;
            default:
                if (console) m_ConsoleWrite(console, "Error: Illegal parameter for option -C -- ignored\n");
            }
            break;
        case 'D': sd->sd_DocDrawer = lockDrawer(m_OptArg); break;
        case 'F': sd->sd_FontDrawer = lockDrawer(m_OptArg); break;
        case 'G': sd->sd_GfxDrawer = lockDrawer(m_OptArg); break;
        case 'H':
            m_PrintHelp(console, sd->sd_ProgName);
            m_StartStatus = M_EXIT_OK;
            return FALSE;
        case 'I': sd->sd_Flags &= ~SDF_SAVEICONS; break;
        case 'M': sd->sd_MacroDrawer = lockDrawer(m_OptArg); break;
        case 'N':
            if (UWORD d = depthFor(m_OptArg)) sd->sd_ScreenDepth = d;
            break;
        case 'O': sd->sd_Flags |= SDF_BORDEROFF; break;
        case 'P': sd->sd_TemplateDrawer = lockDrawer(m_OptArg); break;
        case 'T': sd->sd_TextClipDrawer = lockDrawer(m_OptArg); break;
        case 'W': sd->sd_ScreenKind = SCREENKIND_WORKBENCH; break;
        default: printf1(console, "Invalid Option '%lc' -- ignored!\n", IPTR(c));
        }
    }
    if (targetTooLong) {
        if (console) m_ConsoleWrite(console, "Scribora: Target file name too long\n");
        m_StartStatus = M_EXIT_CONVERT;
        return FALSE;
    }
    if (m_OptInd < argc) {
        BPTR doc = Lock(argv[m_OptInd], SHARED_LOCK);
        if (doc && Examine(doc, &sd->sd_Fib)) {
            sd->sd_DocDir = ParentDir(doc);
            std::strncpy(sd->sd_DocName, sd->sd_Fib.fib_FileName, SD_NAMELEN - 1);
        }
        if (doc) UnLock(doc);
        if (!sd->sd_DocName[0] && (sd->sd_Flags & SDF_AUTOCONVERT)) {
            if (console) m_ConsoleWrite(console, "Scribora: Could not open the document to convert\n");
            m_StartStatus = M_EXIT_CONVERT;
            return FALSE;
        }
    } else if ((sd->sd_Flags & SDF_AUTOCONVERT) && m_TargetCommand(sd->sd_Target)) {
        // converted, an empty document would be written over the target (an unknown suffix is said later)
        if (console) m_ConsoleWrite(console, "Scribora: No document to convert\n");
        m_StartStatus = M_EXIT_CONVERT;
        return FALSE;
    }
    return TRUE;
}

ULONG m_TargetCommand(CONST_STRPTR target) {
    const char *dot = target ? std::strrchr(target, '.') : nullptr;
    if (!dot || !dot[1]) return 0;
    if (Stricmp(dot + 1, "pdf") == 0) return CMD_EXPORTPDF;
    if (Stricmp(dot + 1, "sb") == 0) return CMD_SAVETARGET;
    if (Stricmp(dot + 1, "txt") == 0) return CMD_SAVENAMED;   // plain text
    return 0;
}

void m_ReadToolTypes(struct StartupData *sd) {
    struct DiskObject *icon = GetDiskObject(sd->sd_ProgName);
    if (!icon) return;
    CONST_STRPTR const *tt = const_cast<CONST_STRPTR const *>(icon->do_ToolTypes);
    if (tt) {
        auto has = [&](CONST_STRPTR key) { return FindToolType(tt, key) != nullptr; };
        if (has("NOICON")) sd->sd_Flags &= ~SDF_SAVEICONS;
        if (has("MAKEBACKUP")) sd->sd_Flags |= SDF_MAKEBACKUP;
        if (has("BORDEROFF")) sd->sd_Flags |= SDF_BORDEROFF;
        if (has("OLDPAGEEJECT")) sd->sd_Flags |= SDF_OLDPAGEEJECT;
        const struct {
            CONST_STRPTR key;
            BPTR *lock;
        } drawers[] = {{"DOCDRAWER", &sd->sd_DocDrawer},           {"FONTDRAWER", &sd->sd_FontDrawer},
                       {"GFXDRAWER", &sd->sd_GfxDrawer},           {"MACRODRAWER", &sd->sd_MacroDrawer},
                       {"TEXTCLIPDRAWER", &sd->sd_TextClipDrawer}, {"TEMPLATEDRAWER", &sd->sd_TemplateDrawer}};
        for (const auto &d : drawers)
            if (!*d.lock)
                if (CONST_STRPTR value = FindToolType(tt, d.key)) *d.lock = Lock(value, SHARED_LOCK);
    }
    FreeDiskObject(icon);
}
