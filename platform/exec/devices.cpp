// OpenDevice/CloseDevice and the I/O calls over the built-in devices of the layer.
#include "exec/devices.h"
#include "exec/internal.h"

#include <cstring>
#include <string>
#include <vector>

namespace rt {
namespace {
// Routes I/O requests to registered devices through their DeviceOps. OpenDevice puts the device in
// io_Device; beginIO, AbortIO and CloseDevice look that pointer up in g_devices under the exec
// lock, copy the ops and call them after leaving their own guard. A request carries its own state:
// beginIO sets ln_Type to NT_MESSAGE, and NT_REPLYMSG means done. IOF_QUICK decides whether WaitIO
// returns at once or sleeps on the reply port.
struct DevRec {
    struct Device dev {};   // first: a Device * is a DevRec *
    DeviceOps ops {};
    std::string name;
};
std::vector<DevRec *> g_devices;   // under the exec lock

// Compares addresses without reading through d, so an unknown pointer just gives nullptr. The
// caller holds the exec lock.
DevRec *recOf(struct Device *d) {
    for (DevRec *r : g_devices)
        if (&r->dev == d) return r;
    return nullptr;
}
} // namespace

struct Device *RegisterDevice(const char *name, const DeviceOps *ops) {
    if (!name || !ops || !SysBase) return nullptr;
    auto *r = new DevRec;
    r->name = name;
    r->ops = *ops;
    r->dev.dd_Library.lib_Node.ln_Type = NT_DEVICE;
    // Points into the record's own string, so the record must stay at its address while listed;
    // g_devices holds pointers, and its growth moves no record.
    r->dev.dd_Library.lib_Node.ln_Name = r->name.data();
    r->dev.dd_Library.lib_Version = 45;
    ExecGuard g;
    g_devices.push_back(r);
    AddTail(&SysBase->DeviceList, &r->dev.dd_Library.lib_Node);
    return &r->dev;
}

void UnregisterDevice(struct Device *device) {
    DevRec *r = nullptr;
    {
        ExecGuard g;
        r = recOf(device);
        if (!r) return;
        // Unlinked and erased under one hold of the lock, so no lookup finds the device in only
        // one of the two places.
        Remove(&r->dev.dd_Library.lib_Node);
        std::erase(g_devices, r);
    }
    delete r;
}

void DevicesReset() {
    ExecGuard g;
    for (DevRec *r : g_devices) delete r;
    g_devices.clear();
    g_devices.shrink_to_fit();
}

void ReplyIO(struct IORequest *io) {
    if (io->io_Flags & IOF_QUICK) {
        // CheckIO and WaitIO read ln_Type under the same lock. A quick request is only marked and
        // never reaches the reply port.
        ExecGuard g;
        io->io_Message.mn_Node.ln_Type = NT_REPLYMSG;
        return;
    }
    ReplyMsg(&io->io_Message);
}

} // namespace rt

extern "C" {

BYTE OpenDevice(CONST_STRPTR devName, IPTR unitNumber, struct IORequest *ioRequest, ULONG flags) {
    if (!ioRequest) return IOERR_OPENFAIL;
    ioRequest->io_Device = nullptr;
    ioRequest->io_Unit = nullptr;
    rt::DeviceOps ops {};
    struct Device *dev = nullptr;
    if (devName && SysBase) {
        rt::ExecGuard g;
        dev = reinterpret_cast<struct Device *>(FindName(&SysBase->DeviceList, devName));
        // A node linked by AddDevice has no DevRec and therefore no ops; it counts as not found
        // and the open ends in IOERR_OPENFAIL.
        if (rt::DevRec *r = dev ? rt::recOf(dev) : nullptr) ops = r->ops;
        else dev = nullptr;
    }
    if (!dev || !ops.open) {
        ioRequest->io_Error = IOERR_OPENFAIL;
        return IOERR_OPENFAIL;
    }
    ioRequest->io_Device = dev;   // before open: the device may look at it
    BYTE err = ops.open(ioRequest, unitNumber, flags);
    if (err) {
        // With io_Device null again, a later CloseDevice or AbortIO on this request returns early.
        ioRequest->io_Device = nullptr;
        ioRequest->io_Error = err;
        return err;
    }
    ioRequest->io_Error = 0;
    rt::ExecGuard g;
    ++dev->dd_Library.lib_OpenCnt;
    return 0;
}

void CloseDevice(struct IORequest *ioRequest) {
    if (!ioRequest || !ioRequest->io_Device) return;
    rt::DeviceOps ops {};
    {
        rt::ExecGuard g;
        rt::DevRec *r = rt::recOf(ioRequest->io_Device);
        if (!r) return;
        ops = r->ops;
        if (r->dev.dd_Library.lib_OpenCnt) --r->dev.dd_Library.lib_OpenCnt;
    }
    // The device still sees io_Device and io_Unit here; they are cleared afterwards, which makes a
    // second CloseDevice do nothing.
    if (ops.close) ops.close(ioRequest);
    ioRequest->io_Device = nullptr;
    ioRequest->io_Unit = nullptr;
}

void AddDevice(struct Device *device) {
    if (!device || !SysBase) return;
    rt::ExecGuard g;
    device->dd_Library.lib_Node.ln_Type = NT_DEVICE;
    AddTail(&SysBase->DeviceList, &device->dd_Library.lib_Node);
}

void RemDevice(struct Device *device) {
    if (!device) return;
    rt::ExecGuard g;
    Remove(&device->dd_Library.lib_Node);
}

struct IORequest *CreateIORequest(struct MsgPort *port, ULONG size) {
    // mn_Length has 16 bits and DeleteIORequest frees by it: 65535 still fits, while 65536 would
    // be stored as 0.
    if (!port || size < sizeof(struct IORequest) || size > 0xFFFFu) return nullptr;
    auto *io = static_cast<struct IORequest *>(AllocMem(size, MEMF_PUBLIC | MEMF_CLEAR));
    if (!io) return nullptr;
    io->io_Message.mn_Node.ln_Type = NT_REPLYMSG;   // not in use
    io->io_Message.mn_ReplyPort = port;
    io->io_Message.mn_Length = static_cast<UWORD>(size);
    return io;
}

void DeleteIORequest(struct IORequest *ioReq) {
    if (!ioReq) return;
    FreeMem(ioReq, ioReq->io_Message.mn_Length);
}

static bool beginIO(struct IORequest *io) {
    rt::DeviceOps ops {};
    {
        rt::ExecGuard g;
        rt::DevRec *r = io->io_Device ? rt::recOf(io->io_Device) : nullptr;
        if (r) ops = r->ops;
    }
    {
        rt::ExecGuard g;
        // Must come before ops.beginIO: the device may finish the request inside that call or on
        // another thread, and marking it later would overwrite NT_REPLYMSG and leave WaitIO
        // sleeping.
        io->io_Message.mn_Node.ln_Type = NT_MESSAGE;
    }
    if (!ops.beginIO) {
        io->io_Error = IOERR_NOCMD;
        // A request nobody can serve is still completed, so a following WaitIO gets IOERR_NOCMD
        // instead of waiting.
        rt::ReplyIO(io);
        return false;
    }
    ops.beginIO(io);
    return true;
}

BYTE DoIO(struct IORequest *ioRequest) {
    if (!ioRequest) return IOERR_NOCMD;
    // If the device leaves IOF_QUICK set, WaitIO returns io_Error at once; if it clears the flag,
    // WaitIO sleeps until the reply.
    ioRequest->io_Flags = IOF_QUICK;
    beginIO(ioRequest);
    return WaitIO(ioRequest);
}

void SendIO(struct IORequest *ioRequest) {
    if (!ioRequest) return;
    ioRequest->io_Flags = 0;
    beginIO(ioRequest);
}

// Only tests for completion; a replied request stays on its port until WaitIO or the port's reader
// takes it off.
struct IORequest *CheckIO(struct IORequest *ioRequest) {
    if (!ioRequest) return nullptr;
    if (ioRequest->io_Flags & IOF_QUICK) return ioRequest;
    rt::ExecGuard g;
    return ioRequest->io_Message.mn_Node.ln_Type == NT_REPLYMSG ? ioRequest : nullptr;
}

BYTE WaitIO(struct IORequest *ioRequest) {
    if (!ioRequest) return IOERR_NOCMD;
    if (ioRequest->io_Flags & IOF_QUICK) return ioRequest->io_Error;
    struct MsgPort *port = ioRequest->io_Message.mn_ReplyPort;
    // The port's signal may belong to another message, so each wake-up tests this request's own
    // type again.
    for (;;) {
        {
            rt::ExecGuard g;
            if (ioRequest->io_Message.mn_Node.ln_Type == NT_REPLYMSG) {
                if (port) {   // take it off the reply port if it is still there
                    // The request may already have been taken off the port, and Remove on an
                    // unlinked node would write through stale neighbours; hence the search first.
                    for (struct Node *n = port->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ)
                        if (n == &ioRequest->io_Message.mn_Node) {
                            Remove(n);
                            break;
                        }
                }
                return ioRequest->io_Error;
            }
        }
        if (!port) {
            rt_Debug("WaitIO: request %p has no reply port\n", static_cast<void *>(ioRequest));
            return ioRequest->io_Error;
        }
        Wait(1u << port->mp_SigBit);
    }
}

LONG AbortIO(struct IORequest *ioRequest) {
    if (!ioRequest || !ioRequest->io_Device) return -1;
    rt::DeviceOps ops {};
    {
        rt::ExecGuard g;
        if (ioRequest->io_Message.mn_Node.ln_Type == NT_REPLYMSG) return -1;   // already done
        rt::DevRec *r = rt::recOf(ioRequest->io_Device);
        if (r) ops = r->ops;
    }
    // Called outside the guard, so the request may complete between the check above and this call;
    // abortIO has to cope with one it no longer finds.
    return ops.abortIO ? ops.abortIO(ioRequest) : -1;
}

} // extern "C"
