// Running commands now or later: cmd_RunNow hands a command to the window's command hook at once; cmd_Defer
// copies it, with its strings and buffers, into one queue node that the window's attention event drains.
#include "app/cmd.h"
#include "app/window.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// seen-kind bits of the sizing walk
constexpr ULONG kSeenLength = 0x1, kSeenBuffer = 0x2;
// No single deferred argument is larger than this; a longer length cannot be meant.
constexpr LONG kMaxPacked = 0x01000000;

constexpr LONG round4(LONG n) { return (n + 3) & ~3; }

struct CTAppData *dataOf(struct WinContext *wc) {
    return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
}

} // namespace

LONG cmd_ArgSize(IPTR arg, ULONG kind, LONG size, ULONG *seen) {
    if (size < 0) return -1;
    if (arg == 0) return size;   // a zero word adds nothing and is not seen
    switch (kind) {
    case CARG_LENGTH: {
        if (*seen & kSeenLength) return -1;
        *seen |= kSeenLength;
        const SIPTR length = SIPTR(arg);
        if (length < 0 || length > kMaxPacked || size > kMaxPacked) return -1;
        return size + round4(LONG(length));
    }
    case CARG_BUFFER:
        if (*seen & kSeenBuffer) return -1;
        *seen |= kSeenBuffer;
        return size;
    case CARG_STRING: {
        const size_t length = std::strlen(reinterpret_cast<const char *>(arg));
        if (length >= size_t(kMaxPacked) || size > kMaxPacked) return -1;
        return size + round4(LONG(length) + 1);
    }
    case CARG_NODEFER:
        return -1;
    default:
        return size;
    }
}

LONG cmd_ArgsSize(ULONG descriptor, IPTR a1, IPTR a2, IPTR a3) {
    const IPTR args[3] = {a1, a2, a3};
    ULONG seen = 0;
    LONG size = 0;
    for (int i = 0; i < 3 && size >= 0; ++i) size = cmd_ArgSize(args[i], CMDDESC_ARG(descriptor, i + 1), size, &seen);
    if (size < 0) return -1;
    // a buffer needs its length and a length its buffer
    if (seen == kSeenLength || seen == kSeenBuffer) return -1;
    return size;
}

UBYTE *cmd_CopyArg(ULONG kind, IPTR arg, IPTR *slot, LONG length, UBYTE *packed) {
    *slot = arg;
    if (arg == 0) return packed;
    switch (kind) {
    case CARG_BUFFER:
        if (length < 1) {
            *slot = 0;
            return packed;
        }
        std::memcpy(packed, reinterpret_cast<const void *>(arg), size_t(length));
        *slot = IPTR(packed);
        return packed + round4(length);
    case CARG_STRING: {
        const LONG n = LONG(std::strlen(reinterpret_cast<const char *>(arg))) + 1;
        std::memcpy(packed, reinterpret_cast<const void *>(arg), size_t(n));
        *slot = IPTR(packed);
        return packed + round4(n);
    }
    case CARG_NODEFER:
        *slot = 0;
        return nullptr;
    default:
        return packed;
    }
}

UBYTE *cmd_CopyArgs(UBYTE *packed, ULONG descriptor, IPTR a1, IPTR a2, IPTR a3, IPTR *slots) {
    const IPTR args[3] = {a1, a2, a3};
    LONG length = -1;
    for (int i = 0; i < 3; ++i)
        if (CMDDESC_ARG(descriptor, i + 1) == CARG_LENGTH) {
            length = LONG(args[i]);
            break;
        }
    for (int i = 0; i < 3 && packed; ++i)
        packed = cmd_CopyArg(CMDDESC_ARG(descriptor, i + 1), args[i], &slots[i], length, packed);
    return packed;
}

LONG cmd_RunNow(struct WinContext *wc, ULONG command, IPTR a1, IPTR a2, IPTR a3) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return 0;
    struct CommandMsg msg = {command, a1, a2, a3};
    return LONG(InvokeHook(&ad->ad_CmdHook, wc, &msg));
}

void cmd_Defer(struct WinContext *wc, ULONG command, IPTR a1, IPTR a2, IPTR a3) {
    struct CTAppData *ad = dataOf(wc);
    // A number past the table has no descriptor to size its arguments by (it can come by IPC).
    if (command >= CMD_COUNT) {
        rt_Debug("[Scribora] %s: command %lu refused\n", "cmd_Defer", (unsigned long)command);
        return;
    }
    if (!ad || !ad->DeferredCmdQueue.lh_TailPred) return;   // no window, or its queue is not made yet
    const ULONG descriptor = CommandDescTable[command].cd_Descriptor;
    const LONG packed = cmd_ArgsSize(descriptor, a1, a2, a3);
    if (packed < 0) return;
    struct Node *node = AllocNode(ULONG(sizeof(struct CommandMsg) + size_t(packed)));
    if (!node) return;
    auto *dc = reinterpret_cast<struct DeferredCmd *>(node->ln_Name);
    dc->dc_Msg.cm_Command = command;
    cmd_CopyArgs(dc->dc_Packed, descriptor, a1, a2, a3, &dc->dc_Msg.cm_Arg1);
    AddTail(&ad->DeferredCmdQueue, node);
    wc->wc_Attention |= ATTN_DEFERREDCMD;
}

void cmd_DrainQueue(struct WinContext *wc, struct CTAppData *ad) {
    if (!ad || !ad->DeferredCmdQueue.lh_TailPred) return;
    ULONG highest = 0;
    // Commands queued while the drain runs run in it too; the bound keeps one that queues itself from
    // holding the window: what is left waits for the next attention.
    for (LONG run = 0;; ++run) {
        if (run == CMD_DRAIN_LIMIT) {
            if (!IsListEmpty(&ad->DeferredCmdQueue)) {
                wc->wc_Attention |= ATTN_DEFERREDCMD;
                rt_Debug("[Scribora] %s: %ld commands run, the rest waits\n", "cmd_DrainQueue", long(run));
            }
            return;
        }
        struct Node *node = RemHead(&ad->DeferredCmdQueue);
        if (!node) return;
        auto *dc = reinterpret_cast<struct DeferredCmd *>(node->ln_Name);
        const ULONG command = dc->dc_Msg.cm_Command;
        const ULONG cls = command < CMD_COUNT ? CMDDESC_CLASS(CommandDescTable[command].cd_Descriptor) : 0;
        if (cls >= highest) {
            highest = cls;
            InvokeHook(&ad->ad_CmdHook, wc, &dc->dc_Msg);
        }
        FreeNode(node);
    }
}
