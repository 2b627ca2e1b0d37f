/* qvshell.library: the application shell. Records the program lays out or reads, the library base with the
 * fields filter libraries read directly, and the constants of its calls. The calls themselves are slot stubs in
 * plat/stubs/qvshell.h, generated from platform/qvshell/slots.tsv. */
#ifndef PLAT_QVSHELL_H
#define PLAT_QVSHELL_H

#include <stddef.h>
#include "plat/exec.h"
#include "plat/utility.h"
#include "plat/dos.h"

#define QVSHELL_NAME    "qvshell.library"
#define QVSHELL_VERSION 2

struct IFFHandle;
struct TextFont;
struct FontAttr;
struct IntuitionBase;

/* ---- the library base ------------------------------------------------------------------------- */

/* Character classes of qb_ClassTable (ISO-8859-1). */
#define QVCF_UPPER 0x01   /* capital letter */
#define QVCF_LOWER 0x02   /* small letter */
#define QVCF_DIGIT 0x04   /* 0-9 */
#define QVCF_SPACE 0x08   /* blank, tab, LF, VT, FF, CR */

struct QvShellBase {
    struct Library        qb_Library;
    struct DosLibrary    *qb_DOSBase;          /* the dos.library base the shell's users may call through */
    struct IntuitionBase *qb_IntuitionBase;    /* NULL while intuition cannot be opened */
    UBYTE                 qb_UpperTable[256];  /* index with (UBYTE)c */
    UBYTE                 qb_LowerTable[256];
    UBYTE                 qb_ClassTable[256];  /* QVCF_ bits */
    UBYTE                 qb_FoldTable[256];   /* case folding for comparisons (= lower case, as Stricmp) */
    APTR                  qb_Private;
};
PLAT_STATIC_ASSERT(sizeof(struct Library) == 64, "Library is 64 bytes");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_DOSBase) == 64, "qb_DOSBase at 64");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_IntuitionBase) == 72, "qb_IntuitionBase at 72");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_UpperTable) == 80, "qb_UpperTable at 80");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_LowerTable) == 336, "qb_LowerTable at 336");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_ClassTable) == 592, "qb_ClassTable at 592");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_FoldTable) == 848, "qb_FoldTable at 848");

/* ---- lists ------------------------------------------------------------------------------------ */

/* A node from AllocNode: ln_Name points at the cleared payload that follows the record. */
struct ShellNode {
    struct Node sn_Node;
    ULONG       sn_PayloadSize;
    ULONG       sn_Reserved;
};
PLAT_STATIC_ASSERT(sizeof(struct ShellNode) == 40, "ShellNode is 40 bytes");
#define SHELLNODE_PAYLOAD_SIZE(node) (((struct ShellNode *)(node))->sn_PayloadSize)

/* ---- memory pools and data streams ------------------------------------------------------------ */

/* 8 bytes: a pointer to state made on first use. All zero is an empty pool; FreeMemPool makes it zero again.
 * One process uses a pool at a time. */
struct MemPool {
    APTR mp_State;
};
PLAT_STATIC_ASSERT(sizeof(struct MemPool) == 8, "MemPool is 8 bytes");
/* Blocks of the pool not freed yet (FreeMemPool takes them all); for leak checks in tests. */
#define MEMPOOL_LIVE_BLOCKS(pool) ((pool)->mp_State ? *(const IPTR *)(pool)->mp_State : (IPTR)0)

/* A growable byte buffer. Data NULL with BufferLength 0xFFFFFFFF is a counting stream: appends only add
 * to DataLength. */
struct DataStream {
    ULONG           DataLength;
    ULONG           BufferLength;
    UBYTE          *Data;
    struct MemPool *Pool;
};
PLAT_STATIC_ASSERT(sizeof(struct DataStream) == 24, "DataStream is 24 bytes");
PLAT_STATIC_ASSERT(offsetof(struct DataStream, Data) == 8, "DataStream.Data at 8");
PLAT_STATIC_ASSERT(offsetof(struct DataStream, Pool) == 16, "DataStream.Pool at 16");
#define DATASTREAM_COUNTING 0xFFFFFFFFUL

/* ---- streams ---------------------------------------------------------------------------------- */

struct ShellStream;   /* opaque: a dos handle with its buffer */

#define STREAM_OFFSET_BEGINNING (-1)
#define STREAM_OFFSET_CURRENT     0
#define STREAM_OFFSET_END         1

/* ---- objects ---------------------------------------------------------------------------------- */

#ifndef OM_NEW
#define OM_NEW     0x101
#define OM_DISPOSE 0x102
#define OM_SET     0x103
#define OM_GET     0x104
#endif

#define SHELL_ROOTCLASS "qvrootclass"

/* A class. The dispatcher is called as h_Entry(&cl->cl_Dispatcher, object, message); for OM_NEW the object
 * argument is the class being instantiated. SHELLCLASS_FROM_HOOK gives the class back from the hook. */
struct ShellClass {
    struct Node        cl_Node;           /* ln_Name = cl_ID; on the public class list after AddShellClass */
    struct Hook        cl_Dispatcher;
    struct ShellClass *cl_Super;
    CONST_STRPTR       cl_ID;
    UWORD              cl_InstOffset;     /* where this class's instance data starts in an object */
    UWORD              cl_InstSize;
    ULONG              cl_SubclassCount;
    ULONG              cl_ObjectCount;
    IPTR               cl_UserData;
    ULONG              cl_Flags;          /* the shell's own */
};
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_Dispatcher) == 32, "cl_Dispatcher at 32");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_Super) == 72, "cl_Super at 72");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_ID) == 80, "cl_ID at 80");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_InstOffset) == 88, "cl_InstOffset at 88");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_InstSize) == 90, "cl_InstSize at 90");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_SubclassCount) == 92, "cl_SubclassCount at 92");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_ObjectCount) == 96, "cl_ObjectCount at 96");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_UserData) == 104, "cl_UserData at 104");

#define SHELLCLASS_FROM_HOOK(h) \
    ((struct ShellClass *)((UBYTE *)(h) - offsetof(struct ShellClass, cl_Dispatcher)))

/* The shell's bookkeeping sits before the object pointer, so an object starts with its own data
 * (a document object with its own MinNode). */
struct ShellObjectHeader {
    IPTR               oh_Size;           /* bytes of the block after the header */
    struct ShellClass *oh_Class;
};
PLAT_STATIC_ASSERT(sizeof(struct ShellObjectHeader) == 16, "object header is 16 bytes");
#define SHELL_OBJECT_HEADER(o) ((struct ShellObjectHeader *)(o) - 1)
#define SHELL_OBJECT_CLASS(o)  (SHELL_OBJECT_HEADER(o)->oh_Class)
#define SHELL_INST_DATA(cl, o) ((APTR)((UBYTE *)(o) + (cl)->cl_InstOffset))

/* Messages: a method id, then 8-byte words. */
struct ShellMsg {
    ULONG MethodID;
};
/* OM_NEW and OM_SET */
struct ShellOpSet {
    ULONG           MethodID;
    struct TagItem *ops_AttrList;
    APTR            ops_GInfo;
};
PLAT_STATIC_ASSERT(offsetof(struct ShellOpSet, ops_AttrList) == 8, "ops_AttrList at 8");
/* OM_GET: a tag list of {attribute, pointer to a 64-bit store} */
struct ShellOpGet {
    ULONG           MethodID;
    struct TagItem *opg_AttrList;
};

/* LockShellList keys */
#define SHELLLIST_CLASSES 1
#define SHELLLIST_APPS    2

/* ---- the application record ------------------------------------------------------------------- */

/* What SendIPCMsg takes to start a document window. */
struct ShellLaunchBlock {
    LONG sa_WindowCount;    /* document windows of the application */
    LONG lb_Reserved;
    APTR lb_Private;
};

struct ShellApp {
    ULONG                   sa_Flags;         /* bit 2: sa_Screen is the program's own */
    struct MsgPort         *sa_Port;
    struct ShellLaunchBlock sa_LaunchBlock;
    APTR                    sa_PenInfo;
    APTR                    sa_Screen;        /* struct Screen * */
    APTR                    sa_Shared;
    void                  (*sa_FreeShared)(struct ShellApp *app);
    STRPTR                 *sa_AppStrings;
    STRPTR                 *sa_AppStrings2;
    LONG                    sa_PubSigBit;
    char                    sa_ProgName[32];
    char                    sa_ProgDirPath[128];
    char                    sa_LibsPath[128];
    char                    sa_FontsPath[256];
    char                    sa_Target[128];
    /* the shell's own */
    char                    sa_Name[32];
    char                    sa_ProcessName[32];
    APTR                    sa_LaunchEntry;
    struct SignalSemaphore  sa_Lock;          /* LockShellApp: nests within one process */
    APTR                    sa_Private;
};
#define SAF_OWNSCREEN (1UL << 2)
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_Port) < offsetof(struct ShellApp, sa_LaunchBlock), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_LaunchBlock) < offsetof(struct ShellApp, sa_PenInfo), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_PenInfo) < offsetof(struct ShellApp, sa_Screen), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_Screen) < offsetof(struct ShellApp, sa_Shared), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_Shared) < offsetof(struct ShellApp, sa_FreeShared), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_FreeShared) < offsetof(struct ShellApp, sa_AppStrings), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_AppStrings) < offsetof(struct ShellApp, sa_AppStrings2), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_AppStrings2) < offsetof(struct ShellApp, sa_PubSigBit), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_PubSigBit) < offsetof(struct ShellApp, sa_ProgName), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_ProgDirPath) == offsetof(struct ShellApp, sa_ProgName) + 32, "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_LibsPath) == offsetof(struct ShellApp, sa_ProgDirPath) + 128, "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_FontsPath) == offsetof(struct ShellApp, sa_LibsPath) + 128, "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_Target) == offsetof(struct ShellApp, sa_FontsPath) + 256, "ShellApp order");

/* ---- menus ------------------------------------------------------------------------------------ */

struct Menu;
struct MenuItem;
struct NewMenu;
struct FontAttr;

/* What CreateMenuStrip answers: the intuition strip first (for SetMenuStrip), then the shell's own state. */
struct MenuHandle {
    struct Menu *mh_Strip;
    APTR         mh_Private;
};
PLAT_STATIC_ASSERT(offsetof(struct MenuHandle, mh_Strip) == 0, "the handle starts with the strip");

/* ---- IPC messages ----------------------------------------------------------------------------- */

#define IPCCMD_OPENWINDOW 2
#define IPCCMD_LAUNCH     4
#define IPCCMD_SHUTDOWN   8
#define IPCCMD_BROADCAST  16
#define IPCCMD_QUIT       512

/* A message from SendIPCMsg: named "qvIPCM"; the receiver sets im_Res1 before it replies. */
struct qvIPCM {
    struct Message im_Message;
    ULONG          im_Command;
    UQUAD          im_Arg0;
    UQUAD          im_Arg1;
    UQUAD          im_Arg2;
    UQUAD          im_Arg3;
    QUAD           im_Res1;
};
PLAT_STATIC_ASSERT(offsetof(struct qvIPCM, im_Command) == 48, "im_Command at 48");
PLAT_STATIC_ASSERT(offsetof(struct qvIPCM, im_Arg0) == 56, "im_Arg0 at 56");
PLAT_STATIC_ASSERT(offsetof(struct qvIPCM, im_Arg3) == 80, "im_Arg3 at 80");
PLAT_STATIC_ASSERT(offsetof(struct qvIPCM, im_Res1) == 88, "im_Res1 at 88");

#endif
