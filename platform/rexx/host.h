// What the rest of the shell calls of the ARexx host: the window loop waits on a host's port and serves
// one command at a time; the library's expunge ends everything.
#pragma once

#include "qvshell_slots.h"

namespace qvs::rexx {

// The signal of the window's host port (0 without a host).
ULONG SignalMask(struct WinContext *wc);
// Takes one message from the window's host port and handles it (the event hook for a command, the
// window's error function for a report); false when the port was empty.
bool ServeOne(struct WinContext *wc, struct QvShellBase *base);
// Stops the gateway, deletes hosts left over, halts every script and waits for it (bounded), removes
// the sockets.
void Shutdown(struct QvShellBase *base);

} // namespace qvs::rexx
