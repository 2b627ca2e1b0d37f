/* exec: memory, lists, tasks and processes, signals, message ports, the exec lock (Forbid/Permit),
 * semaphores, libraries and devices, formatting, the debug output and the exit set.
 * System library calls are plain C functions without a base argument. */
#ifndef PLAT_EXEC_H
#define PLAT_EXEC_H

#include <stdarg.h>
#include "plat/types.h"

/* ---- nodes and lists -------------------------------------------------------------------------- */

struct Node {
    struct Node *ln_Succ;
    struct Node *ln_Pred;
    char        *ln_Name;
    UBYTE        ln_Type;
    BYTE         ln_Pri;
};

struct MinNode {
    struct MinNode *mln_Succ;
    struct MinNode *mln_Pred;
};

/* Head/tail sentinels overlap: lh_Head/lh_Tail form the head node, lh_Tail/lh_TailPred the tail node. */
struct List {
    struct Node *lh_Head;
    struct Node *lh_Tail;
    struct Node *lh_TailPred;
    UBYTE        lh_Type;
    UBYTE        l_pad;
};

struct MinList {
    struct MinNode *mlh_Head;
    struct MinNode *mlh_Tail;
    struct MinNode *mlh_TailPred;
};

PLAT_STATIC_ASSERT(sizeof(struct Node) == 32, "Node is 32 bytes");
PLAT_STATIC_ASSERT(sizeof(struct MinNode) == 16, "MinNode is 16 bytes");

#define IsListEmpty(l) ((l)->lh_TailPred == (struct Node *)(l))
#define IsMinListEmpty(l) ((l)->mlh_TailPred == (struct MinNode *)(l))

/* node types */
#define NT_UNKNOWN    0
#define NT_TASK       1
#define NT_INTERRUPT  2
#define NT_DEVICE     3
#define NT_MSGPORT    4
#define NT_MESSAGE    5
#define NT_FREEMSG    6
#define NT_REPLYMSG   7
#define NT_RESOURCE   8
#define NT_LIBRARY    9
#define NT_MEMORY     10
#define NT_SOFTINT    11
#define NT_FONT       12
#define NT_PROCESS    13
#define NT_SEMAPHORE  14
#define NT_SIGNALSEM  15
#define NT_BOOTNODE   16
#define NT_KICKMEM    17
#define NT_GRAPHICS   18
#define NT_DEATHMESSAGE 19
#define NT_USER       254
#define NT_EXTENDED   255

/* ---- messages and ports ----------------------------------------------------------------------- */

struct MsgPort;

struct Message {
    struct Node     mn_Node;
    struct MsgPort *mn_ReplyPort;
    UWORD           mn_Length;
};
PLAT_STATIC_ASSERT(sizeof(struct Message) == 48, "Message is 48 bytes");

struct MsgPort {
    struct Node mp_Node;
    UBYTE       mp_Flags;
    UBYTE       mp_SigBit;
    APTR        mp_SigTask;
    struct List mp_MsgList;
};

#define PF_ACTION   3
#define PA_SIGNAL   0
#define PA_SOFTINT  1
#define PA_IGNORE   2

/* ---- tasks and processes ---------------------------------------------------------------------- */

struct Task {
    struct Node tc_Node;
    UBYTE       tc_Flags;
    UBYTE       tc_State;
    BYTE        tc_IDNestCnt;
    BYTE        tc_TDNestCnt;
    ULONG       tc_SigAlloc;
    ULONG       tc_SigWait;
    ULONG       tc_SigRecvd;     /* updated atomically by the layer */
    ULONG       tc_SigExcept;
    UWORD       tc_TrapAlloc;
    UWORD       tc_TrapAble;
    APTR        tc_ExceptData;
    APTR        tc_ExceptCode;
    APTR        tc_TrapData;
    APTR        tc_TrapCode;
    APTR        tc_SPReg;
    APTR        tc_SPLower;
    APTR        tc_SPUpper;
    struct List tc_MemEntry;
    APTR        tc_UserData;
    APTR        tc_Private;      /* the layer's own thread record */
};

#define TS_INVALID  0
#define TS_ADDED    1
#define TS_RUN      2
#define TS_READY    3
#define TS_WAIT     4
#define TS_EXCEPT   5
#define TS_REMOVED  6

/* signals: bits 0-15 belong to the system */
#define SIGB_ABORTED 0
#define SIGB_CHILD   1
#define SIGB_BLIT    4
#define SIGB_SINGLE  4
#define SIGB_INTUITION 5
#define SIGB_NET     7
#define SIGB_DOS     8
#define SIGF_ABORTED (1UL << 0)
#define SIGF_CHILD   (1UL << 1)
#define SIGF_BLIT    (1UL << 4)
#define SIGF_SINGLE  (1UL << 4)
#define SIGF_INTUITION (1UL << 5)
#define SIGF_NET     (1UL << 7)
#define SIGF_DOS     (1UL << 8)

/* A command-path entry of a shell: {next, directory lock}. */
struct PathNode {
    BPTR pn_Next;   /* struct PathNode * */
    BPTR pn_Lock;
};

struct CommandLineInterface {
    LONG  cli_Result2;
    BSTR  cli_SetName;
    BPTR  cli_CommandDir;      /* struct PathNode list built from $PATH */
    LONG  cli_ReturnCode;
    BSTR  cli_CommandName;
    LONG  cli_FailLevel;
    BSTR  cli_Prompt;
    BPTR  cli_StandardInput;
    BPTR  cli_CurrentInput;
    BSTR  cli_CommandFile;
    LONG  cli_Interactive;
    LONG  cli_Background;
    BPTR  cli_CurrentOutput;
    LONG  cli_DefaultStack;
    BPTR  cli_StandardOutput;
    BPTR  cli_Module;
};

struct Process {
    struct Task    pr_Task;
    struct MsgPort pr_MsgPort;
    WORD           pr_Pad;
    BPTR           pr_SegList;
    LONG           pr_StackSize;
    APTR           pr_GlobVec;
    LONG           pr_TaskNum;
    BPTR           pr_StackBase;
    LONG           pr_Result2;      /* IoErr of the process */
    BPTR           pr_CurrentDir;
    BPTR           pr_CIS;
    BPTR           pr_COS;
    APTR           pr_ConsoleTask;
    APTR           pr_FileSystemTask;
    BPTR           pr_CLI;          /* struct CommandLineInterface * */
    APTR           pr_ReturnAddr;
    APTR           pr_PktWait;
    APTR           pr_WindowPtr;    /* -1: no volume requesters (the layer never shows any) */
    BPTR           pr_HomeDir;
    LONG           pr_Flags;
    void         (*pr_ExitCode)(void);
    IPTR           pr_ExitData;
    STRPTR         pr_Arguments;
    struct MinList pr_LocalVars;
    ULONG          pr_ShellPrivate;
    BPTR           pr_CES;
};

/* ---- libraries, devices, residents ------------------------------------------------------------ */

struct Library {
    struct Node lib_Node;
    UBYTE       lib_Flags;
    UBYTE       lib_pad;
    UWORD       lib_NegSize;
    UWORD       lib_PosSize;
    UWORD       lib_Version;
    UWORD       lib_Revision;
    APTR        lib_IdString;
    ULONG       lib_Sum;
    UWORD       lib_OpenCnt;
};

#define LIBF_SUMMING  (1 << 0)
#define LIBF_CHANGED  (1 << 1)
#define LIBF_SUMUSED  (1 << 2)
#define LIBF_DELEXP   (1 << 3)

struct Device {
    struct Library dd_Library;
};

struct Unit {
    struct MsgPort unit_MsgPort;
    UBYTE          unit_flags;
    UBYTE          unit_pad;
    UWORD          unit_OpenCnt;
};

#define RTC_MATCHWORD 0x4AFC
#define RTF_COLDSTART (1 << 0)
#define RTF_SINGLETASK (1 << 1)
#define RTF_AFTERDOS  (1 << 2)
#define RTF_AUTOINIT  (1 << 7)

struct Resident {
    UWORD            rt_MatchWord;
    struct Resident *rt_MatchTag;
    APTR             rt_EndSkip;
    UBYTE            rt_Flags;
    UBYTE            rt_Version;
    UBYTE            rt_Type;
    BYTE             rt_Pri;
    char            *rt_Name;
    char            *rt_IdString;
    APTR             rt_Init;        /* with RTF_AUTOINIT: struct InitTable * */
};

struct ExecBase;

/* Library entry points: every slot takes the library base as its last argument. */
typedef struct Library *(*LibInitFunc)(struct Library *base, BPTR segList, struct ExecBase *sysBase);
typedef struct Library *(*LibOpenFunc)(ULONG version, struct Library *base);
typedef BPTR (*LibCloseFunc)(struct Library *base);
typedef BPTR (*LibExpungeFunc)(struct Library *base);

struct InitTable {
    ULONG       it_DataSize;        /* size of the base record (positive part) */
    APTR       *it_FunctionTable;   /* slot 1, 2, 3, ... ending in (APTR)-1 */
    APTR        it_DataInit;        /* unused, NULL */
    LibInitFunc it_InitRoutine;
};

/* ---- semaphores ------------------------------------------------------------------------------- */

struct SemaphoreRequest {
    struct MinNode sr_Link;
    struct Task   *sr_Waiter;
};

struct SignalSemaphore {
    struct Node    ss_Link;
    WORD           ss_NestCount;
    struct MinList ss_WaitQueue;
    struct SemaphoreRequest ss_MultipleLink;
    struct Task   *ss_Owner;
    WORD           ss_QueueCount;
};

/* ---- I/O requests ----------------------------------------------------------------------------- */

struct IORequest {
    struct Message io_Message;
    struct Device *io_Device;
    struct Unit   *io_Unit;
    UWORD          io_Command;
    UBYTE          io_Flags;
    BYTE           io_Error;
};

struct IOStdReq {
    struct Message io_Message;
    struct Device *io_Device;
    struct Unit   *io_Unit;
    UWORD          io_Command;
    UBYTE          io_Flags;
    BYTE           io_Error;
    ULONG          io_Actual;
    ULONG          io_Length;
    APTR           io_Data;
    ULONG          io_Offset;
};
PLAT_STATIC_ASSERT(sizeof(struct IOStdReq) <= 120, "IOStdReq fits 120 bytes");

#define IOF_QUICK     (1 << 0)
#define CMD_INVALID   0
#define CMD_RESET     1
#define CMD_READ      2
#define CMD_WRITE     3
#define CMD_UPDATE    4
#define CMD_CLEAR     5
#define CMD_STOP      6
#define CMD_START     7
#define CMD_FLUSH     8
#define CMD_NONSTD    9
#define IOERR_OPENFAIL  (-1)
#define IOERR_ABORTED   (-2)
#define IOERR_NOCMD     (-3)
#define IOERR_BADLENGTH (-4)
#define IOERR_BADADDRESS (-5)
#define IOERR_UNITBUSY  (-6)
#define IOERR_SELFTEST  (-7)

/* ---- the exec base ---------------------------------------------------------------------------- */

struct ExecBase {
    struct Library LibNode;
    struct Task   *ThisTask;      /* not maintained per thread: use FindTask(NULL) */
    struct List    MemList;
    struct List    ResourceList;
    struct List    DeviceList;
    struct List    IntrList;
    struct List    LibList;
    struct List    PortList;
    struct List    TaskReady;
    struct List    TaskWait;
    struct List    SemaphoreList;
};

/* ---- memory ----------------------------------------------------------------------------------- */

#define MEMF_ANY      0UL
#define MEMF_PUBLIC   (1UL << 0)
#define MEMF_CHIP     (1UL << 1)
#define MEMF_FAST     (1UL << 2)
#define MEMF_CLEAR    (1UL << 16)
#define MEMF_LARGEST  (1UL << 17)
#define MEMF_REVERSE  (1UL << 18)
#define MEMF_TOTAL    (1UL << 19)

typedef void (*RawDoFmtPutCh)(UBYTE c, APTR data);
/* A putch of NULL writes the output into `data` as a string buffer (which must be large enough). */
#define RAWFMTFUNC_STRING ((RawDoFmtPutCh)0)

PLAT_EXTERN_C_BEGIN

extern struct ExecBase *SysBase;

APTR  AllocMem(IPTR byteSize, ULONG attributes);
void  FreeMem(APTR memoryBlock, IPTR byteSize);
APTR  AllocVec(IPTR byteSize, ULONG attributes);
void  FreeVec(APTR memoryBlock);
IPTR  AvailMem(ULONG attributes);
void  CopyMem(CONST_APTR source, APTR dest, IPTR size);
void  CopyMemQuick(CONST_APTR source, APTR dest, IPTR size);

APTR  CreatePool(ULONG requirements, IPTR puddleSize, IPTR threshSize);
void  DeletePool(APTR poolHeader);
APTR  AllocPooled(APTR poolHeader, IPTR memSize);
void  FreePooled(APTR poolHeader, APTR memory, IPTR memSize);
APTR  AllocVecPooled(APTR poolHeader, IPTR memSize);
void  FreeVecPooled(APTR poolHeader, APTR memory);

/* lists */
void  NewList(struct List *list);
void  AddHead(struct List *list, struct Node *node);
void  AddTail(struct List *list, struct Node *node);
struct Node *RemHead(struct List *list);
struct Node *RemTail(struct List *list);
void  Remove(struct Node *node);
void  Insert(struct List *list, struct Node *node, struct Node *pred);
void  Enqueue(struct List *list, struct Node *node);
struct Node *FindName(struct List *list, CONST_STRPTR name);

/* tasks, signals, the exec lock */
struct Task *FindTask(CONST_STRPTR name);
BYTE  SetTaskPri(struct Task *task, LONG priority);
void  Forbid(void);
void  Permit(void);
void  Disable(void);
void  Enable(void);
BYTE  AllocSignal(LONG signalNum);
void  FreeSignal(LONG signalNum);
void  Signal(struct Task *task, ULONG signalSet);
ULONG Wait(ULONG signalSet);
ULONG SetSignal(ULONG newSignals, ULONG signalSet);

/* message ports */
struct MsgPort *CreateMsgPort(void);
void  DeleteMsgPort(struct MsgPort *port);
void  AddPort(struct MsgPort *port);
void  RemPort(struct MsgPort *port);
struct MsgPort *FindPort(CONST_STRPTR name);
void  PutMsg(struct MsgPort *port, struct Message *message);
struct Message *GetMsg(struct MsgPort *port);
void  ReplyMsg(struct Message *message);
struct Message *WaitPort(struct MsgPort *port);

/* semaphores */
void  InitSemaphore(struct SignalSemaphore *sem);
void  ObtainSemaphore(struct SignalSemaphore *sem);
void  ObtainSemaphoreShared(struct SignalSemaphore *sem);
ULONG AttemptSemaphore(struct SignalSemaphore *sem);
ULONG AttemptSemaphoreShared(struct SignalSemaphore *sem);
void  ReleaseSemaphore(struct SignalSemaphore *sem);
void  AddSemaphore(struct SignalSemaphore *sem);
void  RemSemaphore(struct SignalSemaphore *sem);
struct SignalSemaphore *FindSemaphore(CONST_STRPTR name);

/* libraries */
struct Library *MakeLibrary(CONST_APTR funcInit, CONST_APTR structInit, LibInitFunc libInit, ULONG dataSize, BPTR segList);
void  AddLibrary(struct Library *library);
void  RemLibrary(struct Library *library);
struct Library *OpenLibrary(CONST_STRPTR libName, ULONG version);
void  CloseLibrary(struct Library *library);
struct Resident *FindResident(CONST_STRPTR name);
APTR  SetFunction(struct Library *library, LONG funcOffset, APTR newFunction);

/* devices and I/O */
BYTE  OpenDevice(CONST_STRPTR devName, IPTR unitNumber, struct IORequest *ioRequest, ULONG flags);
void  CloseDevice(struct IORequest *ioRequest);
void  AddDevice(struct Device *device);
void  RemDevice(struct Device *device);
struct IORequest *CreateIORequest(struct MsgPort *port, ULONG size);
void  DeleteIORequest(struct IORequest *ioReq);
BYTE  DoIO(struct IORequest *ioRequest);
void  SendIO(struct IORequest *ioRequest);
struct IORequest *CheckIO(struct IORequest *ioRequest);
BYTE  WaitIO(struct IORequest *ioRequest);
LONG  AbortIO(struct IORequest *ioRequest);

/* formatting in the platform's format language.
 * RawDoFmt reads an array of 64-bit slots, one per argument (%d, %ld, %c take the low 32 bits of theirs);
 * it returns the position after the last slot used. NewRawDoFmt reads a C va_list (%d reads an int). */
APTR  RawDoFmt(CONST_STRPTR formatString, APTR dataStream, RawDoFmtPutCh putChProc, APTR putChData);
APTR  NewRawDoFmt(CONST_STRPTR formatString, RawDoFmtPutCh putChProc, APTR putChData, va_list args);

/* ---- the layer's own calls -------------------------------------------------------------------- */

/* The debug output: one line per call (or per "\n"), written whole even when threads write at once.
 * The sink is off, stderr, or the file named by SCRIBORA_DEBUG; the test kit captures it.
 * rt_DebugWanted is nonzero while a line can go anywhere (a sink or a capture), and before the layer has
 * read SCRIBORA_DEBUG; the rt_Debug macro tests it first, so a line costs one load when debug output is
 * off: its arguments are not evaluated then (they must have no effects of their own). */
extern int rt_DebugWanted;
void  rt_Debug(const char *format, ...) __attribute__((format(printf, 1, 2)));
void  rt_VDebug(const char *format, va_list args);
typedef void (*rt_DebugCaptureFunc)(const char *line, void *data);
void  rt_SetDebugCapture(rt_DebugCaptureFunc func, void *data);
#define rt_DebugOn() (__atomic_load_n(&rt_DebugWanted, __ATOMIC_RELAXED) != 0)
#define rt_Debug(...) (rt_DebugOn() ? rt_Debug(__VA_ARGS__) : (void)0)

/* The exit set: run by rt_Shutdown, newest first. */
void  rt_AtExit(void (*func)(void));

/* Start a platform process on its own thread. It gets a Process record with pr_MsgPort, a copy of the
 * parent's current directory, pr_CLI of the parent and pr_WindowPtr 0. Returns once the process exists. */
struct Process *rt_CreateProcess(CONST_STRPTR name, void (*entry)(APTR arg), APTR arg, ULONG stackSize);

/* Wait with a time-out in real monotonic time (also when the clock is frozen); 0 when it ran out.
 * A signalSet of 0 simply sleeps. A watchdog (below) fires only when the wait outlasts it. */
ULONG rt_WaitTimeout(ULONG signalSet, UQUAD micros);

/* For tests: a single Wait that lasts longer than `millis` of real time calls `func` once (0 or NULL
 * turns it off). rt_DumpTasks writes every task's name, wait mask and port queue lengths to rt_Debug. */
typedef void (*rt_WatchdogFunc)(struct Task *task, ULONG mask, void *data);
void  rt_SetWaitWatchdog(ULONG millis, rt_WatchdogFunc func, void *data);
void  rt_DumpTasks(void);
/* How many times the task has gone to sleep in Wait so far (0: it never waited). Read under Forbid, while the
 * task is on the task list; the test kit's Settle tells a task at work from one blocked in a host call by it. */
ULONG rt_TaskSleeps(struct Task *task);
/* A task that blocks in a host call for outside input (a socket's poll) says so before it (TRUE) and after it
 * (FALSE): meanwhile it shows as waiting for any signal it has not had yet, and it counts as one more sleep. */
void  rt_HostWait(BOOL begin);
/* While a task sleeps in Wait, its tc_State is TS_WAIT and tc_SigWait holds the mask (read them atomically;
 * a waiting task whose tc_SigRecvd already meets tc_SigWait is about to run). */

PLAT_EXTERN_C_END

#endif
