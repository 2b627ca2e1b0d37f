// Tasks and processes as threads, signals and Wait, and exec's boot part (SysBase, the main Process).
#include "boot/bootparts.h"
#include "exec/internal.h"
#include "exec/process_hooks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

struct ExecBase *SysBase = nullptr;

namespace rt {
namespace {

using Clock = std::chrono::steady_clock;

struct ExecBase g_execBase;
std::atomic<bool> g_up {false};
std::atomic<unsigned> g_gen {1};   // bumped at shutdown: older thread-local records are stale
TaskRec *g_main = nullptr;
std::vector<TaskRec *> g_zombies;  // ended processes not yet joined (under the exec lock)

std::mutex g_hookMutex;
std::vector<const ProcessHooks *> g_hooks;

std::mutex g_wdMutex;
ULONG g_wdMillis = 0;
rt_WatchdogFunc g_wdFunc = nullptr;
void *g_wdData = nullptr;

#ifdef SB_SANITIZER_BUILD
constexpr size_t kMinStack = 2u << 20;
#else
constexpr size_t kMinStack = 256u << 10;
#endif

struct Tls {
    TaskRec *rec = nullptr;
    unsigned gen = 0;
    ~Tls();
};
thread_local Tls tl;

std::atomic_ref<ULONG> recvdOf(struct Task *t) { return std::atomic_ref<ULONG>(t->tc_SigRecvd); }

void initRecord(TaskRec *rec, const char *name) {
    rec->name = name ? name : "";
    rec->gen = g_gen.load();
    struct Process *p = &rec->proc;
    struct Task *t = &p->pr_Task;
    t->tc_Node.ln_Type = NT_PROCESS;
    t->tc_Node.ln_Name = rec->name.data();
    t->tc_State = TS_RUN;
    t->tc_SigAlloc = 0xFFFFu;   // bits 0-15 belong to the system
    t->tc_Private = rec;
    NewList(&t->tc_MemEntry);
    struct MsgPort *mp = &p->pr_MsgPort;
    mp->mp_Node.ln_Type = NT_MSGPORT;
    mp->mp_Node.ln_Name = rec->name.data();
    mp->mp_Flags = PA_SIGNAL;
    mp->mp_SigBit = SIGB_DOS;
    mp->mp_SigTask = t;
    NewList(&mp->mp_MsgList);
    p->pr_LocalVars.mlh_Head = reinterpret_cast<struct MinNode *>(&p->pr_LocalVars.mlh_Tail);
    p->pr_LocalVars.mlh_Tail = nullptr;
    p->pr_LocalVars.mlh_TailPred = reinterpret_cast<struct MinNode *>(&p->pr_LocalVars.mlh_Head);
}

Tls::~Tls() {
    if (!rec) return;
    int depth = DropExecLock();
    LockExec();
    // A shutdown since this record was made has freed it already: look at nothing but the generation.
    bool adopted = gen == g_gen.load() && rec->adopted;
    if (adopted) Remove(&rec->proc.pr_Task.tc_Node);
    UnlockExec();
    if (adopted) {
        if (depth) rt_Debug("exec: thread '%s' ended inside Forbid (depth %d)\n", rec->name.c_str(), depth);
        FreeTaskRec(rec);
    }
    rec = nullptr;
}

std::vector<const ProcessHooks *> hooksSnapshot() {
    std::lock_guard<std::mutex> g(g_hookMutex);
    return g_hooks;
}

void reapZombies() {
    std::vector<TaskRec *> done;
    {
        ExecGuard g;
        auto it = std::partition(g_zombies.begin(), g_zombies.end(), [](TaskRec *r) { return !r->created; });
        done.assign(it, g_zombies.end());
        g_zombies.erase(it, g_zombies.end());
    }
    for (TaskRec *r : done) {
        pthread_join(r->thread, nullptr);
        FreeTaskRec(r);
    }
}

// A process left running by a shutdown: its lists and hooks belong to a runtime that is gone, and its
// thread is detached, so it frees its own record.
void endStale(TaskRec *rec) {
    tl.rec = nullptr;
    DropExecLock();
    FreeTaskRec(rec);
}

void endProcess(TaskRec *rec) {
    if (rec->gen != g_gen.load()) return endStale(rec);
    for (const ProcessHooks *h : hooksSnapshot())
        if (h->processEnding) h->processEnding(&rec->proc);
    LockExec();   // on top of whatever Forbid the entry left held
    if (rec->gen != g_gen.load()) return endStale(rec);   // a shutdown came in between
    Remove(&rec->proc.pr_Task.tc_Node);
    rec->proc.pr_Task.tc_State = TS_REMOVED;
    g_zombies.push_back(rec);
    tl.rec = nullptr;
    // From here on this thread no longer touches its record, so the lock (all of it) can go.
    DropExecLock();
}

void *threadMain(void *p) {
    auto *rec = static_cast<TaskRec *>(p);
    tl.rec = rec;
    tl.gen = rec->gen;
    rec->entry(rec->arg);
    endProcess(rec);
    return nullptr;
}

ULONG waitImpl(ULONG set, bool timed, UQUAD micros) {
    TaskRec *rec = CurrentRec();
    if (!rec) {
        rt_Debug("exec: Wait outside a booted runtime\n");
        return 0;
    }
    struct Task *t = &rec->proc.pr_Task;
    auto recvd = recvdOf(t);
    if (ULONG got = recvd.load() & set) {
        recvd.fetch_and(~got);
        return got;
    }
    if (set == 0 && !timed) {
        rt_Debug("exec: Wait(0) by '%s' would never return\n", rec->name.c_str());
        return 0;
    }
    ULONG wdMillis;
    rt_WatchdogFunc wdFunc;
    void *wdData;
    {
        std::lock_guard<std::mutex> g(g_wdMutex);
        wdMillis = g_wdMillis;
        wdFunc = g_wdFunc;
        wdData = g_wdData;
    }
    int depth = DropExecLock();
    const auto start = Clock::now();
    const auto deadline = timed ? start + std::chrono::microseconds(micros) : Clock::time_point::max();
    const auto wdAt = wdFunc ? start + std::chrono::milliseconds(wdMillis) : Clock::time_point::max();
    bool wdFired = false;
    ULONG got = 0;
    {
        std::unique_lock<std::mutex> lk(rec->sigMutex);
        std::atomic_ref<ULONG>(t->tc_SigWait).store(set);
        bool slept = false;
        for (;;) {
            if (recvd.load() & set) break;
            if (!slept) rec->sleeps.fetch_add(1);
            slept = true;
            std::atomic_ref<UBYTE>(t->tc_State).store(TS_WAIT);   // only while it really sleeps
            auto until = std::min(deadline, wdFired ? Clock::time_point::max() : wdAt);
            if (until == Clock::time_point::max()) {
                rec->sigCv.wait(lk);
                continue;
            }
            if (rec->sigCv.wait_until(lk, until) != std::cv_status::timeout) continue;
            auto now = Clock::now();
            if (recvd.load() & set) break;
            if (timed && now >= deadline) break;
            if (!wdFired && now >= wdAt) {
                wdFired = true;
                lk.unlock();
                wdFunc(t, set, wdData);
                lk.lock();
            }
        }
        // running again before the signals are taken: an observer (the test kit's Settle) must never see a
        // waiting task with nothing signalled while it is in fact about to run
        std::atomic_ref<UBYTE>(t->tc_State).store(TS_RUN);
        got = recvd.fetch_and(~set) & set;
        std::atomic_ref<ULONG>(t->tc_SigWait).store(0);
    }
    RetakeExecLock(depth);
    return got;
}

bool execInit(int argc, char **argv) {
    std::memset(&g_execBase, 0, sizeof g_execBase);
    struct ExecBase *b = &g_execBase;
    b->LibNode.lib_Node.ln_Type = NT_LIBRARY;
    b->LibNode.lib_Node.ln_Name = const_cast<char *>("exec.library");
    b->LibNode.lib_Version = 45;
    b->LibNode.lib_OpenCnt = 1;
    for (struct List *l : {&b->MemList, &b->ResourceList, &b->DeviceList, &b->IntrList, &b->LibList, &b->PortList,
                           &b->TaskReady, &b->TaskWait, &b->SemaphoreList})
        NewList(l);
    b->DeviceList.lh_Type = NT_DEVICE;
    b->LibList.lh_Type = NT_LIBRARY;
    b->PortList.lh_Type = NT_MSGPORT;
    b->SemaphoreList.lh_Type = NT_SIGNALSEM;
    SysBase = b;

    const char *name = "Scribora";
    if (argc > 0 && argv && argv[0] && *argv[0]) {
        const char *slash = std::strrchr(argv[0], '/');
        name = slash ? slash + 1 : argv[0];
    }
    g_main = new TaskRec;
    initRecord(g_main, name);
    g_main->isMain = true;
    g_main->proc.pr_WindowPtr = nullptr;
    {
        ExecGuard g;
        AddTail(&b->TaskReady, &g_main->proc.pr_Task.tc_Node);
    }
    b->ThisTask = &g_main->proc.pr_Task;
    tl.rec = g_main;
    tl.gen = g_main->gen;
    g_up = true;
    return true;
}

void execShutdown() {
    // Give processes that are about to end a moment, then name the ones still running.
    auto until = Clock::now() + std::chrono::seconds(2);
    for (;;) {
        bool others = false;
        {
            ExecGuard g;
            for (struct Node *n = g_execBase.TaskReady.lh_Head; n->ln_Succ; n = n->ln_Succ) {
                TaskRec *r = RecOf(reinterpret_cast<struct Task *>(n));
                if (r && !r->isMain && !r->adopted) others = true;
            }
        }
        if (!others || Clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reapZombies();
    {
        ExecGuard g;
        struct Node *n = g_execBase.TaskReady.lh_Head;
        while (n->ln_Succ) {
            struct Node *next = n->ln_Succ;
            TaskRec *r = RecOf(reinterpret_cast<struct Task *>(n));
            if (r && r->adopted) {
                Remove(n);
                FreeTaskRec(r);
            } else if (r && !r->isMain) {
                // Still running: its record must stay, and it is no longer joined.
                rt_Debug("exec: process '%s' still running at shutdown\n", r->name.c_str());
                Remove(n);
                n->ln_Succ = n->ln_Pred = n;   // a later Remove by anyone stays inside the node
                if (r->created) pthread_detach(r->thread);
            }
            n = next;
        }
        for (TaskRec *r : g_zombies) {   // ended but never started-flagged: cannot happen after a full create
            pthread_join(r->thread, nullptr);
            FreeTaskRec(r);
        }
        g_zombies.clear();
        g_gen.fetch_add(1);
        g_up = false;
    }
    PortsReset();
    DevicesReset();
    {
        std::lock_guard<std::mutex> g(g_hookMutex);
        g_hooks.clear();
    }
    {
        std::lock_guard<std::mutex> g(g_wdMutex);
        g_wdMillis = 0;
        g_wdFunc = nullptr;
        g_wdData = nullptr;
    }
    ResetExecLock();
    FreeTaskRec(g_main);
    g_main = nullptr;
    tl.rec = nullptr;
    SysBase = nullptr;
    std::memset(&g_execBase, 0, sizeof g_execBase);
    DebugReset();
}

} // namespace

void WakeTask(TaskRec *rec) {
    { std::lock_guard<std::mutex> g(rec->sigMutex); }   // orders the signals before a waiter's check
    rec->sigCv.notify_one();   // only the task itself waits on it
}

TaskRec *CurrentRec() {
    if (tl.rec && tl.gen == g_gen.load()) return tl.rec;
    if (!g_up.load()) return nullptr;
    auto *rec = new TaskRec;
    initRecord(rec, "thread");
    rec->adopted = true;
    {
        ExecGuard g;
        AddTail(&SysBase->TaskReady, &rec->proc.pr_Task.tc_Node);
    }
    tl.rec = rec;
    tl.gen = rec->gen;
    return rec;
}

void AddProcessHooks(const ProcessHooks *hooks) {
    if (!hooks) return;
    std::lock_guard<std::mutex> g(g_hookMutex);
    if (std::find(g_hooks.begin(), g_hooks.end(), hooks) == g_hooks.end()) g_hooks.push_back(hooks);
}

} // namespace rt

RT_BOOT_PART(exec, rt::BOOT_EXEC, rt::execInit, rt::execShutdown);

extern "C" {

struct Task *FindTask(CONST_STRPTR name) {
    if (!name) {
        rt::TaskRec *r = rt::CurrentRec();
        return r ? &r->proc.pr_Task : nullptr;
    }
    if (!SysBase) return nullptr;
    rt::ExecGuard g;
    return reinterpret_cast<struct Task *>(FindName(&SysBase->TaskReady, name));
}

BYTE SetTaskPri(struct Task *task, LONG priority) {
    if (!task) return 0;
    rt::ExecGuard g;
    BYTE old = task->tc_Node.ln_Pri;
    task->tc_Node.ln_Pri = static_cast<BYTE>(std::clamp<LONG>(priority, -128, 127));
    return old;
}

struct Process *rt_CreateProcess(CONST_STRPTR name, void (*entry)(APTR arg), APTR arg, ULONG stackSize) {
    if (!entry || !rt::g_up.load()) return nullptr;
    rt::TaskRec *parent = rt::CurrentRec();
    rt::reapZombies();
    auto *rec = new rt::TaskRec;
    rt::initRecord(rec, name ? name : "process");
    rec->entry = entry;
    rec->arg = arg;
    rec->proc.pr_StackSize = static_cast<LONG>(std::max<size_t>(stackSize, rt::kMinStack));
    rec->proc.pr_CLI = parent ? parent->proc.pr_CLI : 0;
    rec->proc.pr_WindowPtr = nullptr;
    auto hooks = rt::hooksSnapshot();
    for (const rt::ProcessHooks *h : hooks)
        if (h->childCreated) h->childCreated(parent ? &parent->proc : nullptr, &rec->proc);

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    size_t stack = std::max<size_t>(stackSize, rt::kMinStack);
    stack = (stack + 65535) & ~static_cast<size_t>(65535);
    pthread_attr_setstacksize(&attr, stack);
    rt::LockExec();
    AddTail(&SysBase->TaskReady, &rec->proc.pr_Task.tc_Node);
    int rc = pthread_create(&rec->thread, &attr, rt::threadMain, rec);
    if (rc == 0) rec->created = true;   // the child cannot be reaped before this: reaping takes the lock
    else Remove(&rec->proc.pr_Task.tc_Node);
    rt::UnlockExec();
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        rt_Debug("rt_CreateProcess: no thread for '%s' (error %d)\n", rec->name.c_str(), rc);
        for (const rt::ProcessHooks *h : hooks)
            if (h->processEnding) h->processEnding(&rec->proc);
        rt::FreeTaskRec(rec);
        return nullptr;
    }
    return &rec->proc;
}

BYTE AllocSignal(LONG signalNum) {
    rt::TaskRec *rec = rt::CurrentRec();
    if (!rec) return -1;
    struct Task *t = &rec->proc.pr_Task;
    ULONG alloc = t->tc_SigAlloc;
    if (signalNum == -1) {
        for (int b = 31; b >= 16; --b)
            if (!(alloc & (1u << b))) {
                signalNum = b;
                break;
            }
        if (signalNum == -1) {
            rt_Debug("AllocSignal: task '%s' has no free signal\n", rec->name.c_str());
            return -1;
        }
    } else if (signalNum < 0 || signalNum > 31 || (alloc & (1u << signalNum))) {
        rt_Debug("AllocSignal(%d): not free for task '%s'\n", static_cast<int>(signalNum), rec->name.c_str());
        return -1;
    }
    ULONG bit = 1u << signalNum;
    t->tc_SigAlloc = alloc | bit;
    rt::recvdOf(t).fetch_and(~bit);
    return static_cast<BYTE>(signalNum);
}

void FreeSignal(LONG signalNum) {
    if (signalNum < 16 || signalNum > 31) return;   // -1 (none) and the system's bits stay
    rt::TaskRec *rec = rt::CurrentRec();
    if (!rec) return;
    rec->proc.pr_Task.tc_SigAlloc &= ~(1u << signalNum);
}

void Signal(struct Task *task, ULONG signalSet) {
    if (!task) return;
    const ULONG had = rt::recvdOf(task).fetch_or(signalSet);
    rt::TaskRec *rec = rt::RecOf(task);
    if (!rec) return;
    // A waiter publishes its mask before it checks the signals (both sequentially consistent), so either it
    // sees these signals or this sees it waiting for them. Signals it had already are its waker's to wake.
    if ((had & signalSet) == signalSet) return;
    if (!(std::atomic_ref<ULONG>(task->tc_SigWait).load() & signalSet)) return;
    if (!rt::DeferWake(rec)) rt::WakeTask(rec);
}

ULONG Wait(ULONG signalSet) { return rt::waitImpl(signalSet, false, 0); }

ULONG rt_WaitTimeout(ULONG signalSet, UQUAD micros) { return rt::waitImpl(signalSet, true, micros); }

ULONG SetSignal(ULONG newSignals, ULONG signalSet) {
    rt::TaskRec *rec = rt::CurrentRec();
    if (!rec) return 0;
    auto recvd = rt::recvdOf(&rec->proc.pr_Task);
    ULONG old = recvd.load();
    while (!recvd.compare_exchange_weak(old, (old & ~signalSet) | (newSignals & signalSet))) {
    }
    return old;
}

void rt_SetWaitWatchdog(ULONG millis, rt_WatchdogFunc func, void *data) {
    std::lock_guard<std::mutex> g(rt::g_wdMutex);
    rt::g_wdMillis = millis;
    rt::g_wdFunc = millis ? func : nullptr;
    rt::g_wdData = data;
}

// While it lasts, the task waits for any signal it has not had yet (Signal's wake-up meets no waiter and does
// nothing): a message put on one of its ports shows as one it has to run for.
void rt_HostWait(BOOL begin) {
    rt::TaskRec *rec = rt::CurrentRec();
    if (!rec) return;
    struct Task *t = &rec->proc.pr_Task;
    if (begin) {
        rec->sleeps.fetch_add(1);
        std::atomic_ref<ULONG>(t->tc_SigWait).store(~rt::recvdOf(t).load());
        std::atomic_ref<UBYTE>(t->tc_State).store(TS_WAIT);
    } else {
        std::atomic_ref<UBYTE>(t->tc_State).store(TS_RUN);
        std::atomic_ref<ULONG>(t->tc_SigWait).store(0);
    }
}

ULONG rt_TaskSleeps(struct Task *task) {
    rt::TaskRec *rec = rt::RecOf(task);
    return rec ? rec->sleeps.load() : 0;
}

void rt_DumpTasks(void) {
    if (!SysBase) return;
    std::vector<std::string> lines;
    char buf[256];
    {
        rt::ExecGuard g;
        for (struct Node *n = SysBase->TaskReady.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto *t = reinterpret_cast<struct Task *>(n);
            auto *p = reinterpret_cast<struct Process *>(t);
            std::snprintf(buf, sizeof buf, "task '%s' state %u waits 0x%08x received 0x%08x pr_MsgPort %d",
                          n->ln_Name ? n->ln_Name : "", std::atomic_ref<UBYTE>(t->tc_State).load(),
                          std::atomic_ref<ULONG>(t->tc_SigWait).load(), rt::recvdOf(t).load(),
                          rt::CountMessages(&p->pr_MsgPort));
            lines.emplace_back(buf);
            rt::ForEachPortOf(t, [&](struct MsgPort *mp) {
                std::snprintf(buf, sizeof buf, "  port '%s' signal %u: %d messages",
                              mp->mp_Node.ln_Name ? mp->mp_Node.ln_Name : "", mp->mp_SigBit, rt::CountMessages(mp));
                lines.emplace_back(buf);
            });
        }
    }
    for (const std::string &l : lines) rt_Debug("%s\n", l.c_str());
}

} // extern "C"
