/* The program's entry and exit: the start-up record, the option parser, the start-up messages, the full path of
 * a lock and the time stamp of the debug lines. */
#ifndef SB_APP_STARTUP_H
#define SB_APP_STARTUP_H

#include "plat/dos.h"

/* sd_Flags */
#define SDF_BORDEROFF    (1UL << 16)
#define SDF_OLDPAGEEJECT (1UL << 17)
#define SDF_AUTOCONVERT  (1UL << 18)
#define SDF_SAVEICONS    (1UL << 24)
#define SDF_MAKEBACKUP   (1UL << 25)

/* sd_ScreenFlags (the layout of StartPrefs' flags) */
#define SSF_INTERLACE (1UL << 0)
#define SSF_CLONEWB   (1UL << 1)
#define SSF_MODEID    (1UL << 3)

/* sd_ScreenKind */
#define SCREENKIND_WORKBENCH 0
#define SCREENKIND_OWN       1
#define SCREENKIND_ASK       3

#define SD_NAMELEN 128

struct StartupData {
    ULONG sd_Flags;
    BPTR  sd_ProgDir;
    char  sd_ProgName[SD_NAMELEN];
    BPTR  sd_DocDir;
    char  sd_DocName[SD_NAMELEN];
    BPTR  sd_DocDrawer;
    BPTR  sd_FontDrawer;
    BPTR  sd_GfxDrawer;
    BPTR  sd_MacroDrawer;
    BPTR  sd_TextClipDrawer;
    BPTR  sd_TemplateDrawer;
    char  sd_Target[SD_NAMELEN];
    /* laid out like StartPrefs, exchanged with it whole */
    UWORD sd_ScreenKind;
    UWORD sd_ScreenDepth;
    ULONG sd_ScreenFlags;
    ULONG sd_ScreenModeID;
    struct FileInfoBlock sd_Fib;
};

/* Exit statuses of a start (main's result). */
#define M_EXIT_OK      0
#define M_EXIT_CONVERT 10   /* a conversion that did not answer 1, or was refused */
#define M_EXIT_FAIL    20   /* start-up ended before an instance existed */

/* The option parser's state, in the manner of getopt. */
extern LONG  m_OptInd;     /* next argument, 1 at first */
extern LONG  m_OptPos;     /* position inside the current cluster */
extern LONG  m_OptErr;     /* reports on */
extern LONG  m_OptOpt;     /* the last option character */
extern char *m_OptArg;     /* the argument of the last option */

PLAT_EXTERN_C_BEGIN

/* The program: argc 0 is a Workbench start (argv is then the WBStartup message). Answers the exit status. */
LONG m_Main(LONG argc, char **argv);

/* Libraries, program directory, options and tool types; NULL ends the start (m_StartStatus says how). */
struct StartupData *m_DoStartupStuff(LONG argc, char **argv);
/* The exit status of a start that m_DoStartupStuff ended: M_EXIT_OK (help), M_EXIT_FAIL, M_EXIT_CONVERT. */
extern LONG m_StartStatus;

/* Puts the parser back to its first state (every start does). */
void m_ResetOpt(void);
LONG m_GetOpt(LONG argc, char *const *argv, CONST_STRPTR optstring);
/* The options of a shell start and the tool types of the program's icon into the record; FALSE ends the
 * start (help, or a refused conversion). */
BOOL m_ParseArgs(struct StartupData *sd, LONG argc, char **argv, BPTR console);
/* The conversion a target name's suffix asks for (case ignored): CMD_EXPORTPDF for "pdf", CMD_SAVETARGET for
 * "sb"; 0 for another suffix or none. */
ULONG m_TargetCommand(CONST_STRPTR target);
void m_ReadToolTypes(struct StartupData *sd);
void m_PrintHelp(BPTR console, CONST_STRPTR progName);

LONG m_ConsoleWrite(BPTR file, CONST_STRPTR text);   /* 1 when all of it was written */
void m_StartupMessage(CONST_STRPTR text);
/* The full path of a lock ("Work:Tools/Libs"); an empty buffer when it does not fit. */
void m_ExpandPath(BPTR lock, struct FileInfoBlock *fib, STRPTR buffer, LONG size);
void m_FlushLibrary(CONST_STRPTR name);
void m_FreeStartupData(struct StartupData *sd);
void m_CloseLibraries(void);

/* "%s:%03u" of the system time: the last three digits of the seconds and the milliseconds ("" without a
 * timer); at most size - 4 characters, always terminated. */
STRPTR log_TimeStamp(STRPTR buffer, LONG size);
UWORD  log_OpenTimer(void);
void   log_CloseTimer(void);

PLAT_EXTERN_C_END

#endif
