/* dos: volumes and assigns, the platform's path grammar, locks, directories, files with buffered I/O,
 * error texts, argument parsing (ReadArgs), dates, and the layer's safe replace for saves. */
#ifndef PLAT_DOS_H
#define PLAT_DOS_H

#include "plat/exec.h"
#include "plat/utility.h"

/* ---- records ---------------------------------------------------------------------------------- */

struct DateStamp {
    LONG ds_Days;      /* days since 1 January 1978 */
    LONG ds_Minute;    /* minutes past midnight */
    LONG ds_Tick;      /* ticks past the minute, TICKS_PER_SECOND a second */
};
#define TICKS_PER_SECOND 50

struct FileInfoBlock {
    IPTR  fib_DiskKey;
    LONG  fib_DirEntryType;   /* > 0 directory, < 0 file */
    char  fib_FileName[108];  /* the component, or the volume name at a root */
    LONG  fib_Protection;
    LONG  fib_EntryType;
    LONG  fib_Size;
    LONG  fib_NumBlocks;
    struct DateStamp fib_Date;
    char  fib_Comment[80];
    UWORD fib_OwnerUID;
    UWORD fib_OwnerGID;
    char  fib_Reserved[32];
};
PLAT_STATIC_ASSERT(sizeof(struct FileInfoBlock) == 264, "FileInfoBlock is 264 bytes");

#define ST_ROOT       1
#define ST_USERDIR    2
#define ST_SOFTLINK   3
#define ST_LINKDIR    4
#define ST_FILE      (-3)
#define ST_LINKFILE  (-4)
#define ST_PIPEFILE  (-5)

/* protection bits (set = forbidden for RWED) */
#define FIBF_DELETE  (1 << 0)
#define FIBF_EXECUTE (1 << 1)
#define FIBF_WRITE   (1 << 2)
#define FIBF_READ    (1 << 3)
#define FIBF_ARCHIVE (1 << 4)
#define FIBF_PURE    (1 << 5)
#define FIBF_SCRIPT  (1 << 6)

struct InfoData {
    LONG id_NumSoftErrors;
    LONG id_UnitNumber;
    LONG id_DiskState;
    LONG id_NumBlocks;
    LONG id_NumBlocksUsed;
    LONG id_BytesPerBlock;
    LONG id_DiskType;
    BPTR id_VolumeNode;
    LONG id_InUse;
};
#define ID_WRITE_PROTECTED 80
#define ID_VALIDATING      81
#define ID_VALIDATED       82
#define ID_DOS_DISK        0x444F5300

struct CSource {
    STRPTR CS_Buffer;
    LONG   CS_Length;
    LONG   CS_CurChr;
};

struct RDArgs {
    struct CSource RDA_Source;   /* input instead of the console when CS_Buffer is set */
    IPTR   RDA_DAList;           /* the layer's own bookkeeping */
    STRPTR RDA_Buffer;
    LONG   RDA_BufSiz;
    STRPTR RDA_ExtHelp;
    LONG   RDA_Flags;
};
#define RDAF_STDIN    (1 << 0)
#define RDAF_NOALLOC  (1 << 1)
#define RDAF_NOPROMPT (1 << 2)

/* AllocDosObject types */
#define DOS_FILEHANDLE   0
#define DOS_EXALLCONTROL 1
#define DOS_FIB          2
#define DOS_STDPKT       3
#define DOS_CLI          4
#define DOS_RDARGS       5

/* Open modes, lock modes, seek modes */
#define MODE_OLDFILE    1005
#define MODE_NEWFILE    1006
#define MODE_READWRITE  1004
#define SHARED_LOCK     (-2)
#define ACCESS_READ     SHARED_LOCK
#define EXCLUSIVE_LOCK  (-1)
#define ACCESS_WRITE    EXCLUSIVE_LOCK
#define OFFSET_BEGINNING (-1)
#define OFFSET_CURRENT    0
#define OFFSET_END        1
#define LOCK_DIFFERENT   (-1)
#define LOCK_SAME         0
#define LOCK_SAME_VOLUME  1

/* SetVBuf types */
#define BUF_LINE 0
#define BUF_FULL 1
#define BUF_NONE 2

#define DOSTRUE  (-1L)
#define DOSFALSE  0L
#define ENDSTREAMCH (-1)

#define SIGBREAKB_CTRL_C 12
#define SIGBREAKB_CTRL_D 13
#define SIGBREAKB_CTRL_E 14
#define SIGBREAKB_CTRL_F 15
#define SIGBREAKF_CTRL_C (1UL << 12)
#define SIGBREAKF_CTRL_D (1UL << 13)
#define SIGBREAKF_CTRL_E (1UL << 14)
#define SIGBREAKF_CTRL_F (1UL << 15)

/* error codes (IoErr) */
#define ERROR_NO_FREE_STORE          103
#define ERROR_TASK_TABLE_FULL        105
#define ERROR_BAD_TEMPLATE           114
#define ERROR_BAD_NUMBER             115
#define ERROR_REQUIRED_ARG_MISSING   116
#define ERROR_KEY_NEEDS_ARG          117
#define ERROR_TOO_MANY_ARGS          118
#define ERROR_UNMATCHED_QUOTES       119
#define ERROR_LINE_TOO_LONG          120
#define ERROR_FILE_NOT_OBJECT        121
#define ERROR_INVALID_RESIDENT_LIBRARY 122
#define ERROR_NO_DEFAULT_DIR         201
#define ERROR_OBJECT_IN_USE          202
#define ERROR_OBJECT_EXISTS          203
#define ERROR_DIR_NOT_FOUND          204
#define ERROR_OBJECT_NOT_FOUND       205
#define ERROR_BAD_STREAM_NAME        206
#define ERROR_OBJECT_TOO_LARGE       207
#define ERROR_ACTION_NOT_KNOWN       209
#define ERROR_INVALID_COMPONENT_NAME 210
#define ERROR_INVALID_LOCK           211
#define ERROR_OBJECT_WRONG_TYPE      212
#define ERROR_DISK_NOT_VALIDATED     213
#define ERROR_DISK_WRITE_PROTECTED   214
#define ERROR_RENAME_ACROSS_DEVICES  215
#define ERROR_DIRECTORY_NOT_EMPTY    216
#define ERROR_TOO_MANY_LEVELS        217
#define ERROR_DEVICE_NOT_MOUNTED     218
#define ERROR_SEEK_ERROR             219
#define ERROR_COMMENT_TOO_BIG        220
#define ERROR_DISK_FULL              221
#define ERROR_DELETE_PROTECTED       222
#define ERROR_WRITE_PROTECTED        223
#define ERROR_READ_PROTECTED         224
#define ERROR_NOT_A_DOS_DISK         225
#define ERROR_NO_DISK                226
#define ERROR_NO_MORE_ENTRIES        232
#define ERROR_IS_SOFT_LINK           233
#define ERROR_OBJECT_LINKED          234
#define ERROR_BAD_HUNK               235
#define ERROR_NOT_IMPLEMENTED        236
#define ERROR_RECORD_NOT_LOCKED      240
#define ERROR_LOCK_COLLISION         241
#define ERROR_LOCK_TIMEOUT           242
#define ERROR_UNLOCK_ERROR           243
#define ERROR_BREAK                  304

/* CreateNewProc tags */
#define NP_Dummy      (TAG_USER + 1000)
#define NP_Seglist    (NP_Dummy + 1)
#define NP_FreeSeglist (NP_Dummy + 2)
#define NP_Entry      (NP_Dummy + 3)
#define NP_Input      (NP_Dummy + 4)
#define NP_Output     (NP_Dummy + 5)
#define NP_CloseInput (NP_Dummy + 6)
#define NP_CloseOutput (NP_Dummy + 7)
#define NP_Error      (NP_Dummy + 8)
#define NP_CloseError (NP_Dummy + 9)
#define NP_CurrentDir (NP_Dummy + 10)
#define NP_StackSize  (NP_Dummy + 11)
#define NP_Name       (NP_Dummy + 12)
#define NP_Priority   (NP_Dummy + 13)
#define NP_ConsoleTask (NP_Dummy + 14)
#define NP_WindowPtr  (NP_Dummy + 15)
#define NP_HomeDir    (NP_Dummy + 16)
#define NP_CopyVars   (NP_Dummy + 17)
#define NP_Cli        (NP_Dummy + 18)
#define NP_Path       (NP_Dummy + 19)
#define NP_CommandName (NP_Dummy + 20)
#define NP_Arguments  (NP_Dummy + 21)
#define NP_UserData   (NP_Dummy + 26)

struct DosLibrary {
    struct Library dl_lib;
    APTR           dl_Root;
};

PLAT_EXTERN_C_BEGIN

extern struct DosLibrary *DOSBase;

/* files */
BPTR  Open(CONST_STRPTR name, LONG accessMode);
LONG  Close(BPTR file);
LONG  Read(BPTR file, APTR buffer, LONG length);
LONG  Write(BPTR file, CONST_APTR buffer, LONG length);
LONG  Seek(BPTR file, LONG position, LONG mode);
LONG  Flush(BPTR file);
LONG  FGetC(BPTR file);
LONG  UnGetC(BPTR file, LONG character);
LONG  FPutC(BPTR file, LONG character);
STRPTR FGets(BPTR file, STRPTR buffer, ULONG length);
LONG  FPuts(BPTR file, CONST_STRPTR string);
LONG  FRead(BPTR file, APTR block, ULONG blocklen, ULONG number);
LONG  FWrite(BPTR file, CONST_APTR block, ULONG blocklen, ULONG number);
LONG  SetVBuf(BPTR file, STRPTR buff, LONG type, LONG size);
/* VFPrintf/VPrintf read an array of 64-bit argument slots, as RawDoFmt does. */
LONG  VFPrintf(BPTR file, CONST_STRPTR format, const IPTR *argarray);
LONG  VPrintf(CONST_STRPTR format, const IPTR *argarray);
LONG  PutStr(CONST_STRPTR string);
BPTR  Input(void);                 /* 0 when there is no usable console */
BPTR  Output(void);
BPTR  SelectInput(BPTR fh);
BPTR  SelectOutput(BPTR fh);
BOOL  IsInteractive(BPTR file);

/* locks and directories */
BPTR  Lock(CONST_STRPTR name, LONG type);
void  UnLock(BPTR lock);
BPTR  DupLock(BPTR lock);
BPTR  DupLockFromFH(BPTR fh);
BPTR  ParentDir(BPTR lock);        /* 0 at a volume root */
BPTR  ParentOfFH(BPTR fh);
BPTR  CurrentDir(BPTR lock);       /* per process; returns the previous one */
BOOL  Examine(BPTR lock, struct FileInfoBlock *fib);
BOOL  ExNext(BPTR lock, struct FileInfoBlock *fib);
BOOL  ExamineFH(BPTR fh, struct FileInfoBlock *fib);
BOOL  NameFromLock(BPTR lock, STRPTR buffer, LONG length);
BOOL  NameFromFH(BPTR fh, STRPTR buffer, LONG length);
LONG  SameLock(BPTR lock1, BPTR lock2);
BOOL  Info(BPTR lock, struct InfoData *parameterBlock);
BPTR  CreateDir(CONST_STRPTR name);
BOOL  DeleteFile(CONST_STRPTR name);
BOOL  Rename(CONST_STRPTR oldName, CONST_STRPTR newName);   /* fails when the target exists */
BOOL  SetProtection(CONST_STRPTR name, ULONG protect);
BOOL  SetFileDate(CONST_STRPTR name, const struct DateStamp *date);
BOOL  SetComment(CONST_STRPTR name, CONST_STRPTR comment);

/* assigns (the layer keeps them in memory; user assigns come from ENVARC:Sys/assigns and SCRIBORA_ASSIGN) */
BOOL  AssignLock(CONST_STRPTR name, BPTR lock);
BOOL  AssignPath(CONST_STRPTR name, CONST_STRPTR path);
BOOL  AssignAdd(CONST_STRPTR name, BPTR lock);

/* errors */
LONG  IoErr(void);
LONG  SetIoErr(LONG result);
BOOL  Fault(LONG code, CONST_STRPTR header, STRPTR buffer, LONG len);
BOOL  PrintFault(LONG code, CONST_STRPTR header);

/* path names */
BOOL  AddPart(STRPTR dirname, CONST_STRPTR filename, ULONG size);
STRPTR FilePart(CONST_STRPTR path);
STRPTR PathPart(CONST_STRPTR path);

/* time */
struct DateStamp *DateStamp(struct DateStamp *date);
void  Delay(LONG ticks);

/* arguments */
struct RDArgs *ReadArgs(CONST_STRPTR arg_template, IPTR *array, struct RDArgs *args);
void  FreeArgs(struct RDArgs *args);
LONG  FindArg(CONST_STRPTR arg_template, CONST_STRPTR keyword);
LONG  StrToLong(CONST_STRPTR string, LONG *value);
APTR  AllocDosObject(ULONG type, const struct TagItem *tags);
void  FreeDosObject(ULONG type, APTR ptr);

/* processes */
struct Process *CreateNewProc(const struct TagItem *tags);

/* ---- the layer's own calls -------------------------------------------------------------------- */

/* A save's last step, the one way a new file takes an old one's place. The target is followed through its
 * symbolic links (a dangling link: the file it names is made), so the links stay and the file they lead to
 * gets the new bytes; a link planted by another in a shared sticky drawer is refused (ERROR_IS_SOFT_LINK). An existing file's mode, and its owner where the host allows it, pass to the new one.
 * A file of one name: fsync the temporary, rename it over the file, fsync the directory. A file of several
 * hard links is written in place, so every name sees the new bytes: its old bytes are copied beside it
 * first and written back on any failure, the copy removed after. The temporary lies in the directory of the
 * file the target stands for (rt_ResolveTarget). On failure the file is as it was and the temporary stays
 * for the caller to remove; on success the temporary is gone. */
BOOL  rt_ReplaceFile(CONST_STRPTR temporary, CONST_STRPTR target);
/* The same replace without the fsyncs, for files on a RAM volume (clipboard units): a reader still sees
 * the old file or the new one whole, but neither need survive a crash. */
BOOL  rt_ReplaceFileUnsynced(CONST_STRPTR temporary, CONST_STRPTR target);
/* rt_ReplaceFile with the old file's bytes kept as backup first (an older backup replaced, the old file's
 * mode and owner given to it); for a file of several links that copy is the one written back on failure.
 * A backup that cannot be made fails the replace before anything else. No old file: no backup. */
BOOL  rt_ReplaceFileBackup(CONST_STRPTR temporary, CONST_STRPTR target, CONST_STRPTR backup);
/* rt_ReplaceFile for the layer's writers that speak host paths (screenshots). */
BOOL  rt_ReplaceHostFile(const char *temporary, const char *target);
/* The bytes of name (through its links) copied to backup with name's mode and owner, an older backup
 * replaced, for writers that write a file themselves. TRUE when copied or there is no such file. */
BOOL  rt_BackupFile(CONST_STRPTR name, CONST_STRPTR backup);
/* Where a write to name lands: name itself, or when its last component is a symbolic link, the platform
 * path of the file the links lead to (which a dangling link names without its existing). A writer makes
 * its temporary beside that. FALSE only when it does not fit. */
BOOL  rt_ResolveTarget(CONST_STRPTR name, STRPTR buffer, LONG length);

/* A file's identity, what SameLock compares: the host device and the key (fib_DiskKey). Kept, it holds
 * nothing open (a held lock would mark the file in use), so the file may be replaced or deleted meanwhile;
 * a replace by rename gives the file a new key. fk_Key 0: no file. */
struct FileKey {
    UQUAD fk_Device;
    IPTR  fk_Key;
};
/* The identity of the object a lock is on; FALSE for an invalid lock (the key cleared). */
BOOL  rt_KeyOfLock(BPTR lock, struct FileKey *key);

/* The host path behind a platform path or a lock (UTF-8), into buffer; FALSE if it does not fit or
 * cannot be resolved. Only the layer and its tools speak host paths. */
BOOL  rt_HostPath(CONST_STRPTR name, char *buffer, LONG length);
BOOL  rt_HostPathFromLock(BPTR lock, char *buffer, LONG length);
/* A host path as a platform path ("/home/u/d.sb" -> "Home:d.sb"). */
BOOL  rt_PlatformPath(const char *hostPath, STRPTR buffer, LONG length);

/* The host process's number: with a counter of its own it names a writer's temporary files so that no two
 * writers, in one program or two, share one. */
ULONG rt_ProcessNumber(void);

/* The per-user runtime directory (host path) that RAM:, T: and ENV: live in, checked private at boot
 * ($XDG_RUNTIME_DIR/scribora or $TMPDIR/scribora-$UID); FALSE when there is none or it does not fit. */
BOOL  rt_RuntimeDir(char *buffer, LONG length);

/* For the save-failure tests: the nth call of a kind from now fails (1 = the next one), once.
 * RT_FAULT_WRITE counts Write and FWrite on files (they write nothing and answer -1 / 0, ERROR_DISK_FULL);
 * RT_FAULT_CLOSE counts Close of files (the handle is freed, the answer is DOSFALSE, ERROR_DISK_FULL);
 * RT_FAULT_RENAME counts Rename and each rename of the replace calls (nothing is renamed,
 *   ERROR_WRITE_PROTECTED); the in-place write of a file of several links fails after its bytes are written,
 *   and the old ones are written back;
 * RT_FAULT_OPEN counts Open of files with MODE_NEWFILE and the copies the replace calls make (nothing is
 *   made, ERROR_DISK_WRITE_PROTECTED); such a copy also counts as one write and one close.
 * nth 0 clears one kind; kind 0 clears all. rt_Shutdown clears them too. */
#define RT_FAULT_WRITE  1
#define RT_FAULT_CLOSE  2
#define RT_FAULT_RENAME 3
#define RT_FAULT_OPEN   4
void  rt_SetFileFault(ULONG kind, ULONG nth);

PLAT_EXTERN_C_END

#endif
