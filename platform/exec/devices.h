// Built-in devices: a module registers its device from its boot part's init (exec forgets every device at
// shutdown). OpenDevice finds it by name on SysBase->DeviceList.
#pragma once

#include "plat/exec.h"

namespace rt {

struct DeviceOps {
    // Sets io_Unit (and anything else of the request); answers 0 or an error for io_Error.
    BYTE (*open)(struct IORequest *io, IPTR unit, ULONG flags);
    void (*close)(struct IORequest *io);
    // The usual protocol: complete at once and leave IOF_QUICK as it is, or clear IOF_QUICK, queue the
    // request and finish it later with rt::ReplyIO (from any thread).
    void (*beginIO)(struct IORequest *io);
    // Answers 0 when the request was found and will be replied with IOERR_ABORTED.
    LONG (*abortIO)(struct IORequest *io);
};

// Copies the name and ops; answers the Device record on SysBase->DeviceList (NULL when not booted).
struct Device *RegisterDevice(const char *name, const DeviceOps *ops);
void UnregisterDevice(struct Device *device);

// Finishes a request: with IOF_QUICK still set it only marks it done, else it replies it.
void ReplyIO(struct IORequest *io);

} // namespace rt
