/* The one way the program writes a file: into a temporary beside the file the target stands for (through its
 * symbolic links: ",<name>.<writer>"), whole, then put in place with rt_ReplaceFile, which keeps the old
 * file's mode, owner and links; an existing file first copied to "<name>.bak" when a backup is asked for
 * (with the file's mode). A failure at any step removes the temporaries and leaves the file as it was. */
#ifndef SB_FILEIO_SAFEWRITE_H
#define SB_FILEIO_SAFEWRITE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

#define SWR_PATHSIZE 300

/* swr_ flags */
#define SWRF_BACKUP 0x1   /* keep the old target as <name>.bak */

struct WinContext;

struct SafeWrite {
    char  sw_Target[SWR_PATHSIZE];   /* the file written: the target, or the file its links lead to */
    char  sw_Temp[SWR_PATHSIZE];   /* where the writer writes: opened by the writer (MODE_NEWFILE) */
    ULONG sw_Flags;
};

/* save statuses the write path answers */
#define SWR_OK       0
#define SWR_FAILED   1   /* a write, a close, the backup or the replace failed */
#define SWR_NOTMADE  4   /* the temporary could not be made */

/* Names the temporary for the target: SWR_OK, or SWR_NOTMADE when the names do not fit. */
LONG swr_Begin(struct SafeWrite *sw, CONST_STRPTR target, ULONG flags);
/* swr_Begin for a window's file: the backup when the program was started with -B (MAKEBACKUP). Every writer
 * with a window begins here. */
LONG swr_BeginFor(struct WinContext *wc, struct SafeWrite *sw, CONST_STRPTR target);
/* The writer wrote and closed the temporary: the backup (when asked for and the target exists) and the
 * replace. SWR_OK, else SWR_FAILED with the temporaries removed and the target as it was. */
LONG swr_Commit(struct SafeWrite *sw);
/* The writer failed: the temporary is removed. */
void swr_Abort(struct SafeWrite *sw);
/* For writers that write the target themselves (the filter libraries): an existing target copied to
 * "<name>.bak" first. TRUE when copied or there was no target. */
BOOL swr_Backup(CONST_STRPTR target);
/* swr_Backup when the window's program was started with -B; TRUE without it. */
BOOL swr_BackupFor(struct WinContext *wc, CONST_STRPTR target);
/* For writers of one buffer: opens the temporary, writes the bytes, closes and commits; on any failure the
 * temporary goes. SWR_OK, SWR_NOTMADE (the temporary could not be opened) or SWR_FAILED. */
LONG swr_WriteBuffer(struct SafeWrite *sw, CONST_APTR data, ULONG length);

PLAT_EXTERN_C_END

#endif
