/* iffparse: reading and writing IFF files (FORM, LIST, CAT, PROP) over dos handles, custom stream hooks
 * and the clipboard. System library calls are plain C functions without a base argument.
 *
 * Stream hooks: InitIFF(iff, flags, hook) installs a hook that is called as
 *     hook->h_Entry(hook, iff, struct IFFStreamCmd *cmd)
 * with sc_Command one of IFFSCC_INIT (OpenIFF), IFFSCC_CLEANUP (CloseIFF), IFFSCC_READ (read exactly
 * sc_NBytes into sc_Buf), IFFSCC_WRITE (write exactly sc_NBytes from sc_Buf) and IFFSCC_SEEK (move by
 * sc_NBytes, a signed offset from the current position). The hook answers 0 on success and non-zero on
 * failure; a short read or write is a failure. flags tell what the stream can do: IFFF_FSEEK (forward
 * seeks, used to skip chunks) and IFFF_RSEEK (seeks both ways, used to patch unknown sizes on writing).
 * Without IFFF_RSEEK a chunk of unknown size is kept in memory until it is popped. */
#ifndef PLAT_IFFPARSE_H
#define PLAT_IFFPARSE_H

#include "plat/exec.h"
#include "plat/utility.h"
#include "plat/clipboard.h"

struct IFFHandle {
    IPTR  iff_Stream;    /* set by the caller: a dos file handle, clipboard handle or the hook's own */
    ULONG iff_Flags;     /* IFFF_READ/IFFF_WRITE and the seek flags */
    LONG  iff_Depth;     /* number of open chunks */
};

/* iff_Flags */
#define IFFF_READ     0
#define IFFF_WRITE    1
#define IFFF_RWBITS   (IFFF_READ | IFFF_WRITE)
#define IFFF_FSEEK    (1 << 1)
#define IFFF_RSEEK    (1 << 2)
#define IFFF_RESERVED 0xFFFF0000UL

struct IFFStreamCmd {
    LONG sc_Command;
    APTR sc_Buf;
    LONG sc_NBytes;
};

/* stream commands */
#define IFFSCC_INIT    0
#define IFFSCC_CLEANUP 1
#define IFFSCC_READ    2
#define IFFSCC_WRITE   3
#define IFFSCC_SEEK    4

/* One open chunk. cn_Type is the form type of a FORM/LIST/CAT/PROP, and for a data chunk the type of the
 * group it stands in. For a group chunk cn_Size counts the four type bytes, as the file does. */
struct ContextNode {
    LONG cn_ID;
    LONG cn_Type;
    LONG cn_Size;
    LONG cn_Scan;    /* bytes read or written so far */
};

struct StoredProperty {
    LONG sp_Size;
    APTR sp_Data;
};

/* Items of a collection chunk, the most recently read first; ci_Next continues into the items collected in
 * enclosing scopes. */
struct CollectionItem {
    struct CollectionItem *ci_Next;
    LONG                   ci_Size;
    APTR                   ci_Data;
};

/* ParseIFF control */
#define IFFPARSE_SCAN    0
#define IFFPARSE_STEP    1
#define IFFPARSE_RAWSTEP 2

/* where EntryHandler/ExitHandler store their handler */
#define IFFSLI_ROOT 1   /* the default context: every chunk of the file */
#define IFFSLI_TOP  2   /* the current chunk */
#define IFFSLI_PROP 3   /* the nearest enclosing FORM or LIST */

/* Handlers are called as hook->h_Entry(hook, object, LONG *command) with *command IFFCMD_ENTRY or
 * IFFCMD_EXIT. 0 goes on parsing, IFFERR_RETURN2CLIENT makes ParseIFF answer 0, any other value is
 * answered by ParseIFF as the error. */
#define IFFCMD_ENTRY 5
#define IFFCMD_EXIT  6

/* error codes */
#define IFFERR_EOF           (-1)
#define IFFERR_EOC           (-2)
#define IFFERR_NOSCOPE       (-3)
#define IFFERR_NOMEM         (-4)
#define IFFERR_READ          (-5)
#define IFFERR_WRITE         (-6)
#define IFFERR_SEEK          (-7)
#define IFFERR_MANGLED       (-8)
#define IFFERR_SYNTAX        (-9)
#define IFFERR_NOTIFF        (-10)
#define IFFERR_NOHOOK        (-11)
#define IFFERR_RETURN2CLIENT (-12)

#define IFFSIZE_UNKNOWN (-1)

#define MAKE_ID(a, b, c, d) \
    ((LONG)(((ULONG)(UBYTE)(a) << 24) | ((ULONG)(UBYTE)(b) << 16) | ((ULONG)(UBYTE)(c) << 8) | (ULONG)(UBYTE)(d)))

#define ID_FORM MAKE_ID('F', 'O', 'R', 'M')
#define ID_LIST MAKE_ID('L', 'I', 'S', 'T')
#define ID_CAT  MAKE_ID('C', 'A', 'T', ' ')
#define ID_PROP MAKE_ID('P', 'R', 'O', 'P')
#define ID_NULL MAKE_ID(' ', ' ', ' ', ' ')

PLAT_EXTERN_C_BEGIN

struct IFFHandle *AllocIFF(void);
void  FreeIFF(struct IFFHandle *iff);
/* rwMode IFFF_READ or IFFF_WRITE; 0 on success, IFFERR_NOHOOK without a stream. */
LONG  OpenIFF(struct IFFHandle *iff, LONG rwMode);
/* Ends reading or writing; chunks still open on writing are dropped, not completed. */
void  CloseIFF(struct IFFHandle *iff);

void  InitIFF(struct IFFHandle *iff, LONG flags, struct Hook *streamHook);
/* iff_Stream is a dos file handle (plat/dos.h Read/Write/Seek). */
void  InitIFFasDOS(struct IFFHandle *iff);
/* iff_Stream is a clipboard handle from OpenClipboard. Writing makes the unit's new clip at CloseIFF, and
 * only when the outermost chunk was completed (a write that failed halfway leaves the old clip); reading
 * reads the clip that was the unit's at OpenIFF, whole, whatever is written meanwhile. */
void  InitIFFasClip(struct IFFHandle *iff);

/* The clipboard under iffparse: an opened clipboard.device request (the rest is iffparse's). */
struct ClipboardHandle {
    struct IOClipReq cbh_Req;
};
/* unit 0-255; NULL when the device cannot be opened. */
struct ClipboardHandle *OpenClipboard(LONG unitNumber);
void  CloseClipboard(struct ClipboardHandle *clipHandle);

/* 0 when stopped (a stop chunk, a handler's IFFERR_RETURN2CLIENT, or each entry in STEP/RAWSTEP);
 * IFFERR_EOC at the end of a chunk in STEP/RAWSTEP or from StopOnExit; IFFERR_EOF after the file's
 * chunk; other codes on errors (they stay: later calls answer the same code). */
LONG  ParseIFF(struct IFFHandle *iff, LONG control);

/* Never past the end of the current chunk: bytes (or records) transferred, or an error code. */
LONG  ReadChunkBytes(struct IFFHandle *iff, APTR buf, LONG numBytes);
LONG  ReadChunkRecords(struct IFFHandle *iff, APTR buf, LONG bytesPerRecord, LONG numRecords);
LONG  WriteChunkBytes(struct IFFHandle *iff, CONST_APTR buf, LONG numBytes);
LONG  WriteChunkRecords(struct IFFHandle *iff, CONST_APTR buf, LONG bytesPerRecord, LONG numRecords);

/* size is the chunk's size field (for FORM/LIST/CAT/PROP it counts the type) or IFFSIZE_UNKNOWN; type is
 * ignored for data chunks (they take the type of their group). */
LONG  PushChunk(struct IFFHandle *iff, LONG type, LONG id, LONG size);
/* Writes the pad byte after an odd chunk and fills in an unknown size. */
LONG  PopChunk(struct IFFHandle *iff);

LONG  EntryHandler(struct IFFHandle *iff, LONG type, LONG id, LONG position, struct Hook *handler, APTR object);
LONG  ExitHandler(struct IFFHandle *iff, LONG type, LONG id, LONG position, struct Hook *handler, APTR object);

/* The declarations below apply to every chunk of the file (the default context). The arrays hold
 * numPairs pairs {type, id}. */
LONG  PropChunk(struct IFFHandle *iff, LONG type, LONG id);
LONG  PropChunks(struct IFFHandle *iff, const LONG *propArray, LONG numPairs);
LONG  StopChunk(struct IFFHandle *iff, LONG type, LONG id);
LONG  StopChunks(struct IFFHandle *iff, const LONG *propArray, LONG numPairs);
LONG  CollectionChunk(struct IFFHandle *iff, LONG type, LONG id);
LONG  CollectionChunks(struct IFFHandle *iff, const LONG *propArray, LONG numPairs);
LONG  StopOnExit(struct IFFHandle *iff, LONG type, LONG id);

struct StoredProperty *FindProp(const struct IFFHandle *iff, LONG type, LONG id);
struct CollectionItem *FindCollection(const struct IFFHandle *iff, LONG type, LONG id);

struct ContextNode *CurrentChunk(const struct IFFHandle *iff);
/* NULL for the file's outermost chunk. */
struct ContextNode *ParentChunk(const struct ContextNode *contextNode);

LONG  GoodID(LONG id);
LONG  GoodType(LONG type);
/* Writes the four characters and a NUL into buf (5 bytes); answers buf. */
STRPTR IDtoStr(LONG id, STRPTR buf);

PLAT_EXTERN_C_END

#endif
