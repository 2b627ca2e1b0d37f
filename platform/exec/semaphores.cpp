// Signal semaphores: exclusive (recursive) and shared. The fields are kept under the exec lock; a task
// that must sleep queues a request on its stack and waits through Wait(SIGF_SINGLE).
#include "exec/internal.h"

namespace {

// Grants semaphores in queue order, with ownership handed over by the releasing task. A count of 0
// means free; a positive count means exclusive when an owner is set, and shared when it is null. A
// task that cannot enter queues a Request in sleepFor; the last release runs grantWaiters, which
// fills in owner and count for the waiter before signalling it, so it wakes already holding the
// semaphore. Since that happens under one lock, a free semaphore has an empty queue and newcomers
// cannot overtake.
struct Request {
    struct SemaphoreRequest sr;   // first: queued on ss_WaitQueue
    bool shared;
    bool granted;
};

struct List *queueOf(struct SignalSemaphore *s) { return reinterpret_cast<struct List *>(&s->ss_WaitQueue); }

bool isShared(const struct SignalSemaphore *s) { return s->ss_NestCount > 0 && !s->ss_Owner; }

// With the semaphore free, hand it to the head of the queue: one exclusive waiter or every leading shared one.
void grantWaiters(struct SignalSemaphore *s) {
    struct List *q = queueOf(s);
    while (!IsListEmpty(q)) {
        auto *r = reinterpret_cast<Request *>(q->lh_Head);
        // With readers A and B, writer C and reader D queued, A and B raise the count to 2, C
        // finds it nonzero and stops the loop, and D stays behind C.
        if (!r->shared) {
            if (s->ss_NestCount) return;
            s->ss_Owner = r->sr.sr_Waiter;
            s->ss_NestCount = 1;
        } else {
            if (s->ss_Owner) return;
            ++s->ss_NestCount;
        }
        RemHead(q);
        --s->ss_QueueCount;
        r->granted = true;
        // The request lives on the waiter's stack, yet r is still valid on the next line: the
        // waiter must retake the exec lock, held here, before it can return.
        Signal(r->sr.sr_Waiter, SIGF_SINGLE);
        if (!r->shared) return;
    }
}

void sleepFor(struct SignalSemaphore *s, bool shared) {
    // The granted flag decides when to stop, not the signal alone, because SIGF_SINGLE may also be
    // set for another reason.
    Request r {};
    r.sr.sr_Waiter = FindTask(nullptr);
    r.shared = shared;
    AddTail(queueOf(s), reinterpret_cast<struct Node *>(&r.sr.sr_Link));
    ++s->ss_QueueCount;
    while (!r.granted) Wait(SIGF_SINGLE);   // drops and retakes the exec lock
}

} // namespace

extern "C" {

void InitSemaphore(struct SignalSemaphore *sem) {
    if (!sem) return;
    sem->ss_Link.ln_Type = NT_SIGNALSEM;
    sem->ss_NestCount = 0;
    sem->ss_Owner = nullptr;
    sem->ss_QueueCount = 0;
    NewList(queueOf(sem));
}

void ObtainSemaphore(struct SignalSemaphore *sem) {
    if (!sem) return;
    struct Task *me = FindTask(nullptr);
    rt::ExecGuard g;
    if (sem->ss_NestCount == 0) {
        sem->ss_Owner = me;
        sem->ss_NestCount = 1;
    } else if (sem->ss_Owner == me) {
        ++sem->ss_NestCount;
    } else {
        // Shared holders are not recorded by task. One that wants exclusive access must release
        // first, or it waits for a count that its own hold keeps above zero.
        sleepFor(sem, false);
    }
}

void ObtainSemaphoreShared(struct SignalSemaphore *sem) {
    if (!sem) return;
    struct Task *me = FindTask(nullptr);
    rt::ExecGuard g;
    if (sem->ss_NestCount == 0) {
        sem->ss_Owner = nullptr;
        sem->ss_NestCount = 1;
    } else if (sem->ss_Owner == me || (isShared(sem) && IsListEmpty(queueOf(sem)))) {
        ++sem->ss_NestCount;   // an exclusive owner nests; readers join while no writer waits
    } else {
        sleepFor(sem, true);
    }
}

ULONG AttemptSemaphore(struct SignalSemaphore *sem) {
    if (!sem) return FALSE;
    struct Task *me = FindTask(nullptr);
    rt::ExecGuard g;
    if (sem->ss_NestCount == 0) {
        sem->ss_Owner = me;
        sem->ss_NestCount = 1;
        return TRUE;
    }
    if (sem->ss_Owner == me) {
        ++sem->ss_NestCount;
        return TRUE;
    }
    // Nothing was queued or changed, so the caller has nothing to release.
    return FALSE;
}

ULONG AttemptSemaphoreShared(struct SignalSemaphore *sem) {
    if (!sem) return FALSE;
    struct Task *me = FindTask(nullptr);
    rt::ExecGuard g;
    if (sem->ss_NestCount == 0) {
        sem->ss_Owner = nullptr;
        sem->ss_NestCount = 1;
        return TRUE;
    }
    // The same entry test as in ObtainSemaphoreShared; the two must stay in step.
    if (sem->ss_Owner == me || (isShared(sem) && IsListEmpty(queueOf(sem)))) {
        ++sem->ss_NestCount;
        return TRUE;
    }
    return FALSE;
}

void ReleaseSemaphore(struct SignalSemaphore *sem) {
    if (!sem) return;
    rt::ExecGuard g;
    if (sem->ss_NestCount <= 0) {
        rt_Debug("ReleaseSemaphore: semaphore %p is not held\n", static_cast<void *>(sem));
        return;
    }
    // Exclusive and nested shared holds of an owner use one counter, so each successful obtain
    // needs its own release, in any order.
    if (--sem->ss_NestCount == 0) {
        sem->ss_Owner = nullptr;
        grantWaiters(sem);
    }
}

void AddSemaphore(struct SignalSemaphore *sem) {
    if (!sem || !SysBase) return;
    // Resets owner, count and queue, so the semaphore must not be in use yet. Name and priority
    // are left alone and must be set beforehand for Enqueue and FindSemaphore.
    InitSemaphore(sem);
    rt::ExecGuard g;
    Enqueue(&SysBase->SemaphoreList, &sem->ss_Link);
}

void RemSemaphore(struct SignalSemaphore *sem) {
    if (!sem) return;
    rt::ExecGuard g;
    // Only unlinks it from the public list; holders and waiters carry on as before.
    Remove(&sem->ss_Link);
}

struct SignalSemaphore *FindSemaphore(CONST_STRPTR name) {
    if (!name || !SysBase) return nullptr;
    rt::ExecGuard g;
    return reinterpret_cast<struct SignalSemaphore *>(FindName(&SysBase->SemaphoreList, name));
}

} // extern "C"
