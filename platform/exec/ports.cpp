// Message ports. mp_MsgList is a real exec List, changed only under the exec lock, so code that walks it
// under Forbid sees a consistent list.
#include "exec/internal.h"

#include <algorithm>
#include <vector>

namespace rt {
namespace {
// Passes messages between tasks by linking them into a port's list and signalling the port's task.
// PutMsg and ReplyMsg both go through putLocked; the receiver sleeps in WaitPort and takes
// messages off with GetMsg, in order of arrival. The vector here serves lookups by task and is
// separate from the public, named list that AddPort and FindPort use. The helpers in namespace rt,
// apart from PortsReset, take no lock and expect the caller to hold it.
std::vector<struct MsgPort *> g_ports;   // made by CreateMsgPort (under the exec lock)

void putLocked(struct MsgPort *port, struct Message *msg, UBYTE type) {
    msg->mn_Node.ln_Type = type;
    // Linked before the signal goes out, so the woken task finds the message. The message is not
    // copied: it must stay valid and on no other list until it is taken off.
    AddTail(&port->mp_MsgList, &msg->mn_Node);
    if ((port->mp_Flags & PF_ACTION) == PA_SIGNAL && port->mp_SigTask)
        Signal(static_cast<struct Task *>(port->mp_SigTask), 1u << port->mp_SigBit);
}
} // namespace

void RegisterPort(struct MsgPort *port) { g_ports.push_back(port); }

void UnregisterPort(struct MsgPort *port) {
    auto it = std::find(g_ports.begin(), g_ports.end(), port);
    if (it != g_ports.end()) g_ports.erase(it);
}

int CountMessages(struct MsgPort *port) {
    int n = 0;
    // The list ends at a node with a null successor, so an empty list counts 0. The null test on m
    // also covers a list header that is all zero.
    for (struct Node *m = port->mp_MsgList.lh_Head; m && m->ln_Succ; m = m->ln_Succ) ++n;
    return n;
}

// The callback must not create or delete ports, as that would change the vector during the walk.
void ForEachPortOf(struct Task *task, const std::function<void(struct MsgPort *)> &f) {
    for (struct MsgPort *p : g_ports)
        if (p->mp_SigTask == task) f(p);
}

void PortsReset() {
    ExecGuard g;
    g_ports.clear();
    g_ports.shrink_to_fit();
}

} // namespace rt

extern "C" {

struct MsgPort *CreateMsgPort(void) {
    // The signal bit belongs to the calling task, which is therefore the one that must wait on
    // this port.
    BYTE sig = AllocSignal(-1);
    if (sig < 0) return nullptr;
    auto *port = static_cast<struct MsgPort *>(AllocMem(sizeof(struct MsgPort), MEMF_PUBLIC | MEMF_CLEAR));
    if (!port) {
        FreeSignal(sig);
        return nullptr;
    }
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_Flags = PA_SIGNAL;
    port->mp_SigBit = static_cast<UBYTE>(sig);
    port->mp_SigTask = FindTask(nullptr);
    NewList(&port->mp_MsgList);
    port->mp_MsgList.lh_Type = NT_MESSAGE;
    rt::ExecGuard g;
    rt::RegisterPort(port);
    return port;
}

void DeleteMsgPort(struct MsgPort *port) {
    if (!port) return;
    {
        rt::ExecGuard g;
        rt::UnregisterPort(port);
        if (SysBase)   // still public: take it off the list rather than leave a dangling node there
            for (struct Node *n = SysBase->PortList.lh_Head; n->ln_Succ; n = n->ln_Succ)
                if (n == &port->mp_Node) {
                    rt_Debug("DeleteMsgPort: public port '%s' was not removed\n", n->ln_Name ? n->ln_Name : "");
                    Remove(n);
                    break;
                }
        if (!IsListEmpty(&port->mp_MsgList))
            rt_Debug("DeleteMsgPort: port %p still holds %d messages\n", static_cast<void *>(port),
                     rt::CountMessages(port));
    }
    // FreeSignal works on the calling task's bits, so the bit is given back only when the port's
    // own task deletes it.
    if ((port->mp_Flags & PF_ACTION) == PA_SIGNAL && port->mp_SigTask == FindTask(nullptr))
        FreeSignal(port->mp_SigBit);
    FreeMem(port, sizeof(struct MsgPort));
}

void AddPort(struct MsgPort *port) {
    if (!port || !SysBase) return;
    rt::ExecGuard g;
    port->mp_Node.ln_Type = NT_MSGPORT;
    // Enqueue sorts by node priority, so name and priority must be set before this call.
    Enqueue(&SysBase->PortList, &port->mp_Node);
}

void RemPort(struct MsgPort *port) {
    if (!port) return;
    rt::ExecGuard g;
    Remove(&port->mp_Node);
}

struct MsgPort *FindPort(CONST_STRPTR name) {
    if (!name || !SysBase) return nullptr;
    // The lock ends with the return. A caller that needs the port to stay must hold Forbid across
    // the find and the use.
    rt::ExecGuard g;
    return reinterpret_cast<struct MsgPort *>(FindName(&SysBase->PortList, name));
}

void PutMsg(struct MsgPort *port, struct Message *message) {
    if (!port || !message) return;
    rt::ExecGuard g;
    rt::putLocked(port, message, NT_MESSAGE);
}

struct Message *GetMsg(struct MsgPort *port) {
    if (!port) return nullptr;
    rt::ExecGuard g;
    return reinterpret_cast<struct Message *>(RemHead(&port->mp_MsgList));
}

void ReplyMsg(struct Message *message) {
    if (!message) return;
    rt::ExecGuard g;
    if (!message->mn_ReplyPort) {
        message->mn_Node.ln_Type = NT_FREEMSG;
        return;
    }
    rt::putLocked(message->mn_ReplyPort, message, NT_REPLYMSG);
}

struct Message *WaitPort(struct MsgPort *port) {
    if (!port) return nullptr;
    // Loops because the bit can be left over from a message already fetched. A message that
    // arrives between the check and Wait leaves the bit set, so Wait returns at once. The message
    // returned stays queued for GetMsg.
    for (;;) {
        {
            rt::ExecGuard g;
            if (!IsListEmpty(&port->mp_MsgList)) return reinterpret_cast<struct Message *>(port->mp_MsgList.lh_Head);
        }
        Wait(1u << port->mp_SigBit);
    }
}

} // extern "C"
