// What the shell's sources share: the per-base state and small helpers.
#pragma once

#include "qvshell_slots.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace qvs {

struct Instances;   // instance/instance.h: applications, launches, IPC ports, sockets
struct GuiState;    // gui/guiobjects.cpp: the GUI classes and the objects alive

// Everything the library keeps lives here, made at init and freed at expunge (a library file stays mapped
// in test builds, so no static may carry state from one load to the next).
struct State {
    struct SignalSemaphore classLock;     // LockShellList(1): the class list and every class's counts
    struct SignalSemaphore appLock;       // LockShellList(2)
    struct List classes;                  // public classes (AddShellClass)
    struct ShellClass *rootClass;
    struct Hook iffHook;                  // InitIFFasStream
    bool dosOpened;                       // qb_DOSBase came from OpenLibrary
    // Busy pointers: per window, the count and the input classes taken away while it is above 0.
    struct Busy {
        ULONG count = 0;
        ULONG blocked = 0;
    };
    std::mutex busyLock;
    std::map<struct Window *, Busy> busy;
    Instances *instances = nullptr;       // InitInstances / FreeInstances
    // Tool-window handlers; a semaphore, because creating one happens under Forbid (it waits through Wait).
    struct SignalSemaphore toolLock;
    std::vector<struct ToolWindowHandler *> toolHandlers;
    // Modeless requesters alive, so a slot holding anything else is left alone.
    std::mutex modelessLock;
    std::set<struct WinContext *> modeless;
    GuiState *gui = nullptr;              // InitGuiClasses / FreeGuiClasses
    void *engine = nullptr;               // the requester engine's (gui/engine.h: InitGui / FreeGui)
};

inline State &state(struct QvShellBase *base) { return *static_cast<State *>(base->qb_Private); }

// Set-up and tear-down of each part, called by the library frame.
bool InitObjects(struct QvShellBase *base);
void FreeObjects(struct QvShellBase *base);
void InitTables(struct QvShellBase *base);
void InitIFFHook(struct QvShellBase *base);
bool InitInstances(struct QvShellBase *base);
void FreeInstances(struct QvShellBase *base);   // ends listeners and proxies, frees what is left
void FreeToolHandlers(struct QvShellBase *base);   // handlers nobody deleted

// DoShellMethodA on a requester object (a list's 0x211-0x213): its kind's method. False: no such object.
bool RequesterObjectMethod(struct QvShellBase *base, APTR object, APTR message, IPTR *result);

// Pool blocks for the shell's own records (nodes, classes, streams): exec memory, cleared.
APTR AllocClear(IPTR size);
void FreeBlock(APTR block);

} // namespace qvs
