// The clock service and timer.device. The clock is real (local time since 1 January 1978) unless a test
// froze it; a frozen clock moves only with rt_ClockAdvance, and timer requests follow it. Pending requests
// keep their due time in the clock's current domain (virtual micros while frozen, monotonic otherwise)
// and are converted when the clock is frozen or thawed.
#include "boot/bootparts.h"
#include "exec/devices.h"
#include "plat/timer.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {
namespace {

// Answers time queries and holds timer requests until they fall due, with the clock state and the
// waiting list behind one mutex, g_m. timerBeginIO either replies at once or queues the request;
// the worker thread replies to it when real time gets there, while under a frozen clock
// rt_ClockFreeze and rt_ClockAdvance do so on the caller's thread. Whoever takes a request off
// g_pending under the lock is the one who may reply to it, and does so after unlocking, so a
// request is not answered twice. Shutdown joins the thread before it clears the list and
// unregisters the device.
constexpr QUAD kEpochOffset = 252460800;   // 1970-01-01 to 1978-01-01 in seconds
constexpr UQUAD kMillion = 1000000;

std::mutex g_m;
// Wakes the worker when a request is queued, the clock changes between real and frozen, or
// shutdown begins.
std::condition_variable g_cv;
bool g_frozen = false;
UQUAD g_frozenMicros = 0;

// The request belongs to the program that sent it; the list only borrows the pointer, so an entry
// must be gone before the request is freed.
struct Pending {
    struct TimeRequest *req;
    UQUAD due;
};
std::vector<Pending> g_pending;   // under g_m
std::thread g_thread;
bool g_stop = false;
struct Device *g_device = nullptr;
// Indexed by unit number. timerBeginIO gets the number back by subtracting the array's start from
// io_Unit.
struct Unit g_units[5];

// Waits are measured on this clock because setting the system's date does not move it.
UQUAD monoNow() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<UQUAD>(ts.tv_sec) * kMillion + static_cast<UQUAD>(ts.tv_nsec) / 1000;
}

UQUAD realSysMicros() {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    struct tm lt;
    localtime_r(&secs, &lt);
    // tm_gmtoff is the zone's offset east of UTC, -18000 for five hours west. The epoch offset is
    // 2922 days (eight years with two leap days) of 86400 s.
    QUAD local = static_cast<QUAD>(secs) + lt.tm_gmtoff - kEpochOffset;
    // A date before 1978 becomes 0, since a negative value would turn into a huge one when made
    // unsigned below.
    if (local < 0) local = 0;
    return static_cast<UQUAD>(local) * kMillion + static_cast<UQUAD>(ts.tv_nsec) / 1000;
}

UQUAD nowLocked() { return g_frozen ? g_frozenMicros : realSysMicros(); }

UQUAD toMicros(const struct TimeVal &tv) { return static_cast<UQUAD>(tv.tv_secs) * kMillion + tv.tv_micro; }

void fromMicros(UQUAD us, struct TimeVal *tv) {
    tv->tv_secs = static_cast<ULONG>(us / kMillion);
    tv->tv_micro = static_cast<ULONG>(us % kMillion);
}

// Removes the requests that are due now (in the current domain).
std::vector<struct TimeRequest *> takeDueLocked() {
    std::vector<struct TimeRequest *> due;
    UQUAD now = g_frozen ? g_frozenMicros : monoNow();
    // Requests still waiting move to the front, and one due exactly now counts as due. The
    // partition is stable, so due requests come out in the order they were queued, not sorted by
    // due time.
    auto it = std::stable_partition(g_pending.begin(), g_pending.end(), [now](const Pending &p) { return p.due > now; });
    for (auto i = it; i != g_pending.end(); ++i) due.push_back(i->req);
    g_pending.erase(it, g_pending.end());
    return due;
}

// Call this with g_m released: the mutex is not recursive, so a reply that led back into the timer
// on this thread would block.
void complete(const std::vector<struct TimeRequest *> &done) {
    for (struct TimeRequest *r : done) {
        r->tr_node.io_Error = 0;
        ReplyIO(&r->tr_node);
    }
}

void timerThread() {
    std::unique_lock<std::mutex> lk(g_m);
    while (!g_stop) {
        auto due = takeDueLocked();
        if (!due.empty()) {
            lk.unlock();
            complete(due);
            lk.lock();
            // The list and the clock may have changed while the lock was open, so everything is
            // looked at afresh.
            continue;
        }
        if (g_frozen || g_pending.empty()) {
            // While frozen, the calls that move the clock do the replying, so there is no time to
            // wait for. A spurious wake-up is harmless because the loop tests everything again.
            g_cv.wait(lk);
            continue;
        }
        UQUAD next = std::min_element(g_pending.begin(), g_pending.end(),
                                      [](const Pending &a, const Pending &b) { return a.due < b.due; })->due;
        UQUAD now = monoNow();
        // If the due time passed since the check above, the wait is skipped and the next round
        // collects the request. A nearer request queued meanwhile ends the wait early through
        // g_cv.
        if (next > now) g_cv.wait_for(lk, std::chrono::microseconds(next - now));
    }
}

BYTE timerOpen(struct IORequest *io, IPTR unit, ULONG) {
    if (unit > UNIT_WAITECLOCK) return IOERR_OPENFAIL;
    // A length of 0 means the sender did not state one and is accepted; a stated length must cover
    // the whole TimeRequest, because timerBeginIO casts to it.
    if (io->io_Message.mn_Length && io->io_Message.mn_Length < sizeof(struct TimeRequest)) return IOERR_OPENFAIL;
    io->io_Unit = &g_units[unit];
    return 0;
}

// A request still queued would be replied into freed memory once its owner deletes it: drop it.
void timerClose(struct IORequest *io) {
    std::lock_guard<std::mutex> g(g_m);
    // Compares addresses only, so closing a request that is not queued simply finds nothing.
    auto it = std::find_if(g_pending.begin(), g_pending.end(), [io](const Pending &p) { return &p.req->tr_node == io; });
    if (it == g_pending.end()) return;
    g_pending.erase(it);
    rt_Debug("timer.device: CloseDevice with its request still pending; dropped\n");
}

void timerBeginIO(struct IORequest *io) {
    auto *tr = reinterpret_cast<struct TimeRequest *>(io);
    switch (io->io_Command) {
    case TR_GETSYSTIME:
        // GetSysTime locks g_m itself, so it must not be called with the lock held.
        GetSysTime(&tr->tr_time);
        io->io_Error = 0;
        ReplyIO(io);
        return;
    case TR_ADDREQUEST: {
        IPTR unit = static_cast<IPTR>(io->io_Unit - g_units);
        bool absolute = unit == UNIT_WAITUNTIL || unit == UNIT_WAITECLOCK;
        UQUAD t = toMicros(tr->tr_time);
        std::unique_lock<std::mutex> lk(g_m);
        UQUAD delay;
        if (absolute) {
            // An absolute time is compared with the visible clock and turned into a delay. Frozen
            // at 100 s, a request for 103 s gets a delay of 3 s; a time already past gets 0.
            UQUAD now = nowLocked();
            delay = t > now ? t - now : 0;
        } else {
            delay = t;
        }
        if (delay == 0) {
            lk.unlock();
            io->io_Error = 0;
            ReplyIO(io);
            return;
        }
        // Clearing the quick flag tells the sender that a reply will follow. It has to happen
        // under the lock, since the worker may reply as soon as the lock is free.
        io->io_Flags &= static_cast<UBYTE>(~IOF_QUICK);
        g_pending.push_back({tr, (g_frozen ? g_frozenMicros : monoNow()) + delay});
        lk.unlock();
        g_cv.notify_all();
        return;
    }
    default:
        io->io_Error = IOERR_NOCMD;
        ReplyIO(io);
        return;
    }
}

// Returns -1 when the request is not queued, for instance because it was already answered.
// Otherwise it is taken off the list first, so the worker can no longer reply to it.
LONG timerAbortIO(struct IORequest *io) {
    {
        std::lock_guard<std::mutex> g(g_m);
        auto it = std::find_if(g_pending.begin(), g_pending.end(),
                               [io](const Pending &p) { return &p.req->tr_node == io; });
        if (it == g_pending.end()) return -1;
        g_pending.erase(it);
    }
    io->io_Error = IOERR_ABORTED;
    ReplyIO(io);
    return 0;
}

bool clockInit(int, char **) {
    tzset();   // localtime_r need not look at TZ again, and the test kit sets it before boot
    std::lock_guard<std::mutex> g(g_m);
    g_frozen = false;
    g_frozenMicros = 0;
    return true;
}

void clockShutdown() {
    std::lock_guard<std::mutex> g(g_m);
    g_frozen = false;
    g_frozenMicros = 0;
}

bool timerInit(int, char **) {
    static const DeviceOps ops = {timerOpen, timerClose, timerBeginIO, timerAbortIO};
    g_device = RegisterDevice(TIMERNAME, &ops);
    if (!g_device) return false;
    {
        std::lock_guard<std::mutex> g(g_m);
        // An earlier shutdown must not stop the new thread, so the flag is reset before the thread
        // starts.
        g_stop = false;
    }
    g_thread = std::thread(timerThread);
    return true;
}

void timerShutdown() {
    {
        std::lock_guard<std::mutex> g(g_m);
        // Set under the lock, so the worker cannot miss the notification between testing g_stop
        // and going to sleep.
        g_stop = true;
    }
    g_cv.notify_all();
    // Joined without holding g_m, because the worker must take the mutex again to leave its wait.
    if (g_thread.joinable()) g_thread.join();
    std::lock_guard<std::mutex> g(g_m);
    if (!g_pending.empty()) rt_Debug("timer.device: %zu requests still pending at shutdown\n", g_pending.size());
    // Requests left here are forgotten without a reply.
    g_pending.clear();
    g_pending.shrink_to_fit();
    g_stop = false;
    if (g_device) UnregisterDevice(g_device);
    g_device = nullptr;
}

} // namespace
} // namespace rt

RT_BOOT_PART(clock, rt::BOOT_CLOCK, rt::clockInit, rt::clockShutdown);
RT_BOOT_PART(timer, rt::BOOT_TIMER, rt::timerInit, rt::timerShutdown);

extern "C" {

void GetSysTime(struct TimeVal *dest) {
    if (!dest) return;
    UQUAD now;
    {
        std::lock_guard<std::mutex> g(rt::g_m);
        now = rt::nowLocked();
    }
    rt::fromMicros(now, dest);
}

void rt_ClockNow(struct TimeVal *dest) { GetSysTime(dest); }

UQUAD rt_MonotonicMicros(void) { return rt::monoNow(); }

void rt_ClockFreeze(ULONG secondsSince1978, ULONG micros) {
    std::vector<struct TimeRequest *> due;
    {
        std::lock_guard<std::mutex> g(rt::g_m);
        UQUAD target = static_cast<UQUAD>(secondsSince1978) * rt::kMillion + micros;
        // A wait with 3 s left, frozen at 100 s, becomes due at 103 s. If the clock is already
        // frozen, due times stay as they are and only the clock jumps.
        if (!rt::g_frozen) {   // pending real waits keep what is left of them
            UQUAD mono = rt::monoNow();
            for (auto &p : rt::g_pending) p.due = target + (p.due > mono ? p.due - mono : 0);
        }
        rt::g_frozen = true;
        rt::g_frozenMicros = target;
        due = rt::takeDueLocked();
    }
    // The worker may be in a timed wait computed from real time; waking it makes it see the frozen
    // clock.
    rt::g_cv.notify_all();
    rt::complete(due);
}

void rt_ClockAdvance(ULONG seconds, ULONG micros) {
    std::vector<struct TimeRequest *> due;
    {
        std::lock_guard<std::mutex> g(rt::g_m);
        if (!rt::g_frozen) {
            rt_Debug("rt_ClockAdvance: the clock is not frozen\n");
            return;
        }
        rt::g_frozenMicros += static_cast<UQUAD>(seconds) * rt::kMillion + micros;
        due = rt::takeDueLocked();   // replied before Advance returns, so tests see them at once
    }
    rt::complete(due);
}

void rt_ClockThaw(void) {
    {
        std::lock_guard<std::mutex> g(rt::g_m);
        if (!rt::g_frozen) return;
        // The reverse conversion: due at 100.002 s with the clock frozen at 100.001 s leaves 1000
        // micros, counted from the monotonic clock's present value.
        UQUAD mono = rt::monoNow();
        for (auto &p : rt::g_pending)
            p.due = mono + (p.due > rt::g_frozenMicros ? p.due - rt::g_frozenMicros : 0);
        rt::g_frozen = false;
    }
    // Under the frozen clock the worker sleeps without a time limit, so it must be woken to start
    // timing the converted waits.
    rt::g_cv.notify_all();
}

BOOL rt_ClockIsFrozen(void) {
    std::lock_guard<std::mutex> g(rt::g_m);
    return rt::g_frozen ? TRUE : FALSE;
}

void AddTime(struct TimeVal *dest, const struct TimeVal *src) {
    if (!dest || !src) return;
    // Going through total micros carries any excess into the seconds, even if an input had
    // tv_micro of a million or more.
    rt::fromMicros(rt::toMicros(*dest) + rt::toMicros(*src), dest);
}

void SubTime(struct TimeVal *dest, const struct TimeVal *src) {
    if (!dest || !src) return;
    UQUAD a = rt::toMicros(*dest), b = rt::toMicros(*src);
    // Times are unsigned, so subtracting a later time gives 0 instead of wrapping round.
    rt::fromMicros(a > b ? a - b : 0, dest);
}

// Gives -1 when dest is the later time and 1 when it is the earlier, so 10.9 s against 1.2 s is
// -1. Both pointers must be valid.
LONG CmpTime(const struct TimeVal *dest, const struct TimeVal *src) {
    UQUAD a = rt::toMicros(*dest), b = rt::toMicros(*src);
    return a == b ? 0 : (a > b ? -1 : 1);
}

} // extern "C"
