// The restricted scripts' sandbox: a seccomp filter on the calling thread only.
#pragma once

namespace qvs::sandbox {

// Shuts file opens, sockets, connections, directory changes, exec and process creation on this thread for
// good (EPERM). False when the filter cannot be installed.
bool LockDownThisThread();

} // namespace qvs::sandbox
