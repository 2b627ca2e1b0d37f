// IPC ports, "qvIPCM" messages and processes.
#include "instance/instance.h"

#include <cstring>

namespace qvs {

namespace {

// NewIPCMsg stores this pointer in ln_Name; IsIPCMsg compares the text, not the address.
const char kIPCName[] = "qvIPCM";

// msg has to stay the first member: callers hold a pointer to msg, and FreeIPCMsgBlock casts that
// pointer straight back to the block.
struct IPCBlock {
    struct qvIPCM msg;
    ULONG magic;
};

// The program's entry takes no argument, so qvs_StartProcess passes it as the process argument and
// it is cast back and called here.
void plainEntry(APTR arg) { reinterpret_cast<void (*)(void)>(arg)(); }

} // namespace

bool IsIPCMsg(const struct Message *m) {
    return m && m->mn_Node.ln_Name && std::strcmp(m->mn_Node.ln_Name, kIPCName) == 0;
}

bool InList(const struct List *list, const struct Node *node) {
    // The tail node of an exec list has a null ln_Succ, so the walk ends there without comparing
    // it, and an empty list gives false. Only addresses are compared; node itself is not read.
    for (const struct Node *n = list->lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        if (n == node) return true;
    return false;
}

struct qvIPCM *NewIPCMsg(struct MsgPort *replyPort, ULONG command, UQUAD a0, UQUAD a1, UQUAD a2, UQUAD a3) {
    auto *b = static_cast<IPCBlock *>(AllocClear(sizeof(IPCBlock)));
    if (!b) return nullptr;
    b->magic = kIPCMagic;
    struct qvIPCM *m = &b->msg;
    m->im_Message.mn_Node.ln_Type = NT_MESSAGE;
    m->im_Message.mn_Node.ln_Name = const_cast<char *>(kIPCName);
    m->im_Message.mn_ReplyPort = replyPort;
    // The length covers the message alone, not the magic behind it.
    m->im_Message.mn_Length = sizeof(struct qvIPCM);
    m->im_Command = command;
    m->im_Arg0 = a0;
    m->im_Arg1 = a1;
    m->im_Arg2 = a2;
    m->im_Arg3 = a3;
    return m;
}

void FreeIPCMsgBlock(struct qvIPCM *m) {
    if (!m) return;
    auto *b = reinterpret_cast<IPCBlock *>(m);
    if (b->magic != kIPCMagic) {
        rt_Debug("qvshell: FreeIPCMsg: %p is not a message of SendIPCMsg; left alone", static_cast<void *>(m));
        return;
    }
    b->magic = 0;
    FreeBlock(b);
}

// Looks the address up in the set without reading the port, so a pointer to a port already deleted
// may be asked about. The answer holds only while the caller keeps DisposeIPCPort from running.
bool PortLive(struct QvShellBase *base, struct MsgPort *port) {
    return port && instances(base).ipcPorts.count(port) != 0;
}

// Queued requests are answered with im_Res1 1 (not done); replies to messages sent from this port can no
// longer reach their sender and are freed.
void DisposeIPCPort(struct QvShellBase *base, struct MsgPort *port) {
    if (!port) return;
    // Forbid spans everything from the erase to DeleteMsgPort, so no other task can queue a
    // message between the last GetMsg and the deletion.
    Forbid();
    instances(base).ipcPorts.erase(port);
    for (struct ShellApp *app : instances(base).apps)
        if (AppExt *x = ext(app))
            for (auto &l : x->launches)
                if (l->pir.pir_Port == port) l->portGone = true;
    while (struct Message *m = GetMsg(port)) {
        // A reply must not be answered again: its mn_ReplyPort may be this very port, and it would
        // come back to the loop endlessly. A request this port sent to itself is answered below,
        // returns here as NT_REPLYMSG and is then freed.
        if (m->mn_Node.ln_Type == NT_REPLYMSG) {
            if (IsIPCMsg(m)) FreeIPCMsgBlock(reinterpret_cast<struct qvIPCM *>(m));
            continue;
        }
        if (IsIPCMsg(m)) reinterpret_cast<struct qvIPCM *>(m)->im_Res1 = 1;
        if (m->mn_ReplyPort) ReplyMsg(m);
    }
    DeleteMsgPort(port);
    Permit();
}

} // namespace qvs

extern "C" struct MsgPort *qvs_CreateIPCPort(APTR, IPTR, IPTR, struct QvShellBase *base) {
    struct MsgPort *port = CreateMsgPort();
    if (!port) return nullptr;
    Forbid();
    qvs::instances(base).ipcPorts.insert(port);
    Permit();
    return port;
}

extern "C" void qvs_DeleteIPCPort(struct MsgPort *port, struct QvShellBase *base) { qvs::DisposeIPCPort(base, port); }

extern "C" struct qvIPCM *qvs_SendIPCMsg(struct ShellLaunchBlock *, struct MsgPort *replyPort, struct MsgPort *dest,
                                         ULONG command, UQUAD arg0, UQUAD arg1, UQUAD arg2, UQUAD arg3,
                                         struct QvShellBase *) {
    if (!dest) return nullptr;
    struct qvIPCM *m = qvs::NewIPCMsg(replyPort, command, arg0, arg1, arg2, arg3);
    if (!m) return nullptr;
    // From here the receiver may write im_Res1 and reply at any moment. The returned pointer
    // serves to recognise the reply, and a caller that gave a reply port frees the message after
    // that reply.
    PutMsg(dest, &m->im_Message);
    return m;
}

extern "C" void qvs_FreeIPCMsg(struct qvIPCM *message, struct QvShellBase *) { qvs::FreeIPCMsgBlock(message); }

// rt_CreateProcess returns once the process and its pr_MsgPort exist; the stack has the layer's minimum.
extern "C" struct Process *qvs_StartProcess(CONST_STRPTR name, IPTR, APTR entry, ULONG stackSize,
                                            struct QvShellBase *) {
    if (!entry) return nullptr;
    return rt_CreateProcess(name ? name : "process", qvs::plainEntry, entry, stackSize);
}
