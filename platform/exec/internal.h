// exec internals shared by the exec sources (and the layer's tests).
#pragma once

#include "plat/exec.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <pthread.h>
#include "exec/srcloc.h"
#include <string>

namespace rt {

// The exec lock behind Forbid/Disable: mutex + owner + depth, so that Wait can drop the whole nesting
// and a task ending inside Forbid can be released for. It is the outermost lock of the layer
// (exec/lockorder.h); `at` names the caller when it would wait for it under an inner lock.
void LockExec(const rt::SourceLoc &at = rt::SourceLoc::current());
void UnlockExec();
int DropExecLock();              // releases the caller's whole depth; answers it (0 if not held)
void RetakeExecLock(int depth, const rt::SourceLoc &at = rt::SourceLoc::current());
int ExecLockDepth();             // the caller's depth
bool ForbidWithin(UQUAD micros); // Forbid, or false after `micros` of real time
void ResetExecLock();            // shutdown

struct ExecGuard {
    explicit ExecGuard(const rt::SourceLoc &at = rt::SourceLoc::current()) { LockExec(at); }
    ~ExecGuard() { UnlockExec(); }
    ExecGuard(const ExecGuard &) = delete;
    ExecGuard &operator=(const ExecGuard &) = delete;
};

// The layer's record of a task. Every task is a full Process (pr_Result2 and pr_MsgPort always exist).
struct TaskRec {
    struct Process proc {};
    std::mutex sigMutex;
    std::condition_variable sigCv;
    std::string name;
    pthread_t thread {};
    bool created = false;   // pthread_create returned: the thread may be joined
    bool adopted = false;   // a thread the layer did not start, given a record on first use
    bool isMain = false;
    unsigned gen = 0;
    std::atomic<ULONG> sleeps {0};   // times it went to sleep in Wait (rt_TaskSleeps)
    void (*entry)(APTR) = nullptr;
    APTR arg = nullptr;
};

// Signal's wake-up of a waiting task: done at once, or, while the caller holds the exec lock, kept until
// it has released it (DeferWake answers whether it was kept).
void WakeTask(TaskRec *rec);
bool DeferWake(TaskRec *rec);
void FreeTaskRec(TaskRec *rec);   // every record is freed through it: it waits for wake-ups in flight

TaskRec *CurrentRec();   // creates a record for a foreign thread; NULL when not booted
inline TaskRec *RecOf(struct Task *t) { return t ? static_cast<TaskRec *>(t->tc_Private) : nullptr; }

// ports made by CreateMsgPort, for the task dump (under the exec lock)
void RegisterPort(struct MsgPort *port);
void UnregisterPort(struct MsgPort *port);
int CountMessages(struct MsgPort *port);   // under the exec lock
void ForEachPortOf(struct Task *task, const std::function<void(struct MsgPort *)> &f);   // under the exec lock
void PortsReset();

void DevicesReset();
void DebugReset();

} // namespace rt
