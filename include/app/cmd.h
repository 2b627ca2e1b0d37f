/* Numbered commands of a document window: the message the command hook gets, the descriptor table that says
 * how each command's arguments are copied when it is deferred, and the window's queue of deferred commands. */
#ifndef SB_APP_CMD_H
#define SB_APP_CMD_H

#include <stddef.h>
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;

#define CMD_COUNT 330

/* a few command numbers the window core runs itself */
#define CMD_OPEN          2
#define CMD_SAVE          3
#define CMD_CLOSE         13
#define CMD_NEWSECTION    44
#define CMD_REMOVESECTION 54
#define CMD_TOOLMODE      57
#define CMD_USERMENUITEM  166
#define CMD_DEFINESTYLES  184
#define CMD_EXPORTPDF     327
#define CMD_SAVETARGET    329

/* What the command hook receives (h_Entry(hook = the window data, object = the WinContext, message)). */
struct CommandMsg {
    ULONG cm_Command;
    IPTR  cm_Arg1;
    IPTR  cm_Arg2;
    IPTR  cm_Arg3;
};
PLAT_STATIC_ASSERT(offsetof(struct CommandMsg, cm_Arg1) == 8, "cm_Arg1 at 8");
PLAT_STATIC_ASSERT(sizeof(struct CommandMsg) == 32, "CommandMsg is 32 bytes");

/* The payload of one queued command (a shell node's ln_Name points at it): the message, then the copies of
 * its string and buffer arguments, each on a 4-byte boundary of the packed area. */
struct DeferredCmd {
    struct CommandMsg dc_Msg;
    UBYTE             dc_Packed[];
};

/* argument kinds (descriptor bits 4-7, 8-11, 12-15 for arguments 1, 2, 3) */
#define CARG_NONE    0
#define CARG_FLAG    1
#define CARG_VALUE   2
#define CARG_LENGTH  3
#define CARG_BUFFER  4
#define CARG_STRING  5
#define CARG_NODEFER 6

#define CMDDESC_CLASS(d)    ((d) & 0xF)
#define CMDDESC_ARG(d, n)   (((d) >> (4 * (n))) & 0xF)   /* n = 1, 2, 3 */

/* undo kinds besides the undo action numbers */
#define UNDOKIND_NONE  0        /* not undoable: the open step is discarded first */
#define UNDOKIND_KEEP  0xFFFF   /* leaves the undo state alone */

struct CommandDesc {
    ULONG cd_Descriptor;
    UWORD cd_UndoKind;
    UWORD cd_Reserved;
};
PLAT_STATIC_ASSERT(sizeof(struct CommandDesc) == 8, "CommandDesc is 8 bytes");

extern const struct CommandDesc CommandDescTable[CMD_COUNT];

/* ATTN_ flags of wc_Attention */
#define ATTN_CLOSEMODELESS1 0x1
#define ATTN_CLOSEMODELESS2 0x2
#define ATTN_CLOSEMODELESS3 0x10
#define ATTN_DEFERREDCMD    0x100

/* One drain runs at most this many commands; the rest wait for the next attention. */
#define CMD_DRAIN_LIMIT 1000

LONG cmd_RunNow(struct WinContext *wc, ULONG command, IPTR a1, IPTR a2, IPTR a3);
void cmd_Defer(struct WinContext *wc, ULONG command, IPTR a1, IPTR a2, IPTR a3);
void cmd_DrainQueue(struct WinContext *wc, struct CTAppData *ad);

/* internal steps of cmd_Defer, open for the tests */
LONG  cmd_ArgsSize(ULONG descriptor, IPTR a1, IPTR a2, IPTR a3);
LONG  cmd_ArgSize(IPTR arg, ULONG kind, LONG size, ULONG *seen);
UBYTE *cmd_CopyArgs(UBYTE *packed, ULONG descriptor, IPTR a1, IPTR a2, IPTR a3, IPTR *slots);
UBYTE *cmd_CopyArg(ULONG kind, IPTR arg, IPTR *slot, LONG length, UBYTE *packed);

PLAT_EXTERN_C_END

#endif
