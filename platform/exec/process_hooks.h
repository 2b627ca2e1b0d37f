// Calls other modules make when a platform process starts and ends (dos copies and unlocks the current
// directory through them). Register from your boot part's init: exec forgets the hooks at shutdown.
#pragma once

struct Process;

namespace rt {

struct ProcessHooks {
    // In the parent thread, before the child runs (parent is NULL when the creator has no record).
    void (*childCreated)(struct Process *parent, struct Process *child);
    // In the ending thread, after its entry returned and before its record goes away.
    void (*processEnding)(struct Process *p);
};

// Adding the same record twice adds it once.
void AddProcessHooks(const ProcessHooks *hooks);

} // namespace rt
