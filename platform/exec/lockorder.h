// The layer's lock order. The exec lock (Forbid/Disable) is outermost. Inside it, in this order: intuition's
// lock, a Layer_Info's lock, a layer's lock; below those only leaf mutexes that never call out. No inner lock
// is ever held while waiting for the exec lock: a thread inside Forbid may call intuition, layers and
// graphics, and they never wait for it in turn.
//
// The inner locks report their first level and their release here (per thread). When a thread that holds one
// is about to wait for the exec lock, exec writes a debug line naming the lock, the function that took it and
// the exec call that would wait: that path can deadlock against a task inside Forbid.
#pragma once

#include "exec/srcloc.h"
#include <string>

namespace rt {

void InnerLockTaken(const void *lock, const char *name, const rt::SourceLoc &where);
void InnerLockReleased(const void *lock);
bool InnerLockHeld();                                    // by the calling thread
void ReportExecWait(const rt::SourceLoc &waiter);  // exec: the caller is about to wait for its lock
void LockOrderReset();                                    // shutdown: lines already written may come again

// "MoveSizeLayer" from a source location's function signature.
std::string FunctionName(const rt::SourceLoc &where);

} // namespace rt
